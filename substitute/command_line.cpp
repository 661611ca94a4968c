#include "substitute/command_line.h"

#include <algorithm>

namespace substitute {

namespace {

// An option's line as --help shows it: "--name VALUE", then what it does.
std::string OptionLine(const OptionHelp& option) {
  static const std::size_t kColumn = [] {
    std::size_t widest = 0;
    for (const OptionHelp& o : kOptions) widest = std::max(widest, o.usage.size());
    return widest + 2;
  }();
  std::string line = "  --" + std::string(option.usage);
  line.append(kColumn + 4 - line.size(), ' ');
  return line + std::string(option.about) + "\n";
}

// Whether an option's place holds a wish for help (every option takes one
// value, so options stand at every other place).
bool AsksForHelp(const std::vector<std::string>& arguments) {
  for (std::size_t k = 0; k < arguments.size(); k += 2) {
    const std::string& word = arguments[k];
    if (word == "--help" || word == "-h" || word == "/?") return true;
  }
  return false;
}

// Shows a message box and waits for the user to close it.
void ShowAndWait(platform::Platform& os, const std::string& text) {
  const platform::Hwnd box = os.ShowMessageBox(0, text, kProgramName);
  while (box != 0 && os.IsWindow(box) && !os.Closing()) os.WaitUntil(os.Now() + 0.25);
}

}  // namespace

std::string Usage() {
  return "usage: aol-substitute.exe [--OPTION VALUE]...\n"
         "       aol-substitute.exe --help | -h | /?     every option, a line each\n"
         "A scenario file (--scenario FILE) holds one \"OPTION = VALUE\" a line.\n";
}

std::string HelpText() {
  std::string text =
      "aol-substitute: a stand-in for the chat client, to try Brix Idler and brixkit without "
      "it\n";
  text += Usage();
  text += "\nOptions:\n";
  for (const OptionHelp& option : kOptions) text += OptionLine(option);
  return text;
}

std::optional<int> ReadCommandLine(
    platform::Platform& os, platform::Console& console, const std::vector<std::string>& arguments,
    Scenario& scenario, const std::function<bool(const std::string&, std::string&)>& read_file) {
  if (AsksForHelp(arguments)) {
    const std::string help = HelpText();
    // A windowed program started from Explorer or cmd has no standard
    // output: the help goes into a box then.
    if (!console.WriteBytes(platform::StdStream::kOutput, help)) ShowAndWait(os, help);
    return 0;
  }
  std::string at_fault;
  const std::string problem = ParseArguments(arguments, scenario, read_file, &at_fault);
  if (problem.empty()) return std::nullopt;
  std::string told = "aol-substitute: " + problem + "\n";
  if (const OptionHelp* option = FindOption(at_fault)) told += OptionLine(*option);
  told += Usage();
  console.WriteBytes(platform::StdStream::kError, told);
  ShowAndWait(os, told);
  return kBadOption;
}

}  // namespace substitute
