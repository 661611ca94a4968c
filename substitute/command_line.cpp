#include "substitute/command_line.h"

#include <algorithm>

namespace substitute {

namespace {

// An option's lines as --help shows them: "--name VALUE", then what it
// does from a column of its own, wrapped to fit an 80-column console (a
// long name has the text start on the next line).
std::string OptionLine(const OptionHelp& option) {
  constexpr std::size_t kColumn = 28;
  constexpr std::size_t kWidth = 79;
  std::string out;
  std::string line = "  --" + std::string(option.usage);
  if (line.size() + 1 > kColumn) {
    out = line + "\n";
    line.clear();
  }
  line.append(kColumn - line.size(), ' ');
  std::string_view about = option.about;
  while (!about.empty()) {
    const std::size_t space = about.find(' ');
    const std::string_view word = about.substr(0, space);
    about.remove_prefix(space == std::string_view::npos ? about.size() : space + 1);
    if (line.size() > kColumn && line.size() + 1 + word.size() > kWidth) {
      out += line + "\n";
      line.assign(kColumn, ' ');
    } else if (line.size() > kColumn) {
      line += ' ';
    }
    line += word;
  }
  return out + line + "\n";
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

// Waits for the user to close `window`.
void WaitWhileOpen(platform::Platform& os, platform::Hwnd window) {
  while (window != 0 && os.IsWindow(window) && !os.Closing()) os.WaitUntil(os.Now() + 0.25);
}

std::string WithWindowsLineEnds(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// The help in a window of its own, for a program started with no console:
// a message box as tall as the help runs off the screen. This one fits the
// screen, scrolls, keeps the columns in letters of one width, and closes
// with a click on OK or on its close box.
void ShowHelpWindow(platform::Platform& os, const std::string& text) {
  constexpr std::uint32_t kOk = 1;
  os.RegisterClass(kHelpWindowClass, [&os](platform::Hwnd window, const platform::Message& m) {
    if (m.id == platform::kWmCommand && (m.w & 0xFFFF) == kOk) {
      os.DestroyWindow(window);
      return platform::LResult{0};
    }
    return os.DefWindowProc(window, m);
  });
  std::size_t columns = 0, rows = 0, start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    columns = std::max(columns, end - start);
    ++rows;
  }
  // The fixed font is 8 by 16 pixels at 96 DPI; room for the scroll bar,
  // the margins and the button, and never more than the screen.
  const platform::Size screen = os.GetScreenSize();
  const int dpi = std::max(96, os.GetScreenDpi());
  const int width = std::min(screen.width - 40, static_cast<int>(columns) * 8 * dpi / 96 + 48);
  const int height = std::min(screen.height - 80, static_cast<int>(rows) * 16 * dpi / 96 + 64);
  const int left = (screen.width - width) / 2;
  const int top = std::max(40, (screen.height - height) / 2);
  platform::WindowSpec frame{std::string(kHelpWindowClass),
                             std::string(kProgramName),
                             0,
                             {left, top, left + width, top + height}};
  frame.title_bar = true;
  const platform::Hwnd window = os.CreateWindow(frame);
  if (window == 0) return;
  const int button = 28 * dpi / 96;
  platform::WindowSpec box{std::string(platform::kEditClass),
                           WithWindowsLineEnds(text),
                           window,
                           {8, 8, width - 8, height - button - 16}};
  box.multi_line = box.read_only = box.fixed_pitch = box.tab_stop = true;
  os.CreateWindow(box);
  platform::WindowSpec ok{std::string(platform::kButtonClass),
                          "OK",
                          window,
                          {width - 8 - 90 * dpi / 96, height - button - 8, width - 8, height - 8}};
  ok.id = kOk;
  ok.tab_stop = true;
  os.SetFocus(os.CreateWindow(ok));
  WaitWhileOpen(os, window);
}

}  // namespace

std::string Usage() {
  return "usage: aol-substitute.exe [--OPTION VALUE]...\n"
         "       aol-substitute.exe --help | -h | /?     every option, a line each\n"
         "A scenario file (--scenario FILE) holds one \"OPTION = VALUE\" a line.\n";
}

std::string HelpText() {
  std::string text =
      "aol-substitute: a stand-in for the chat client, to try Brix Idler and brixkit\n"
      "without it\n";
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
    // Started from Explorer, a windowed program has no standard output: the
    // help goes into a window then.
    if (!console.WriteBytes(platform::StdStream::kOutput, WithWindowsLineEnds(help))) {
      ShowHelpWindow(os, help);
    }
    return 0;
  }
  std::string at_fault;
  const std::string problem = ParseArguments(arguments, scenario, read_file, &at_fault);
  if (problem.empty()) return std::nullopt;
  std::string told = "aol-substitute: " + problem + "\n";
  if (const OptionHelp* option = FindOption(at_fault)) told += OptionLine(*option);
  told += Usage();
  if (!console.WriteBytes(platform::StdStream::kError, WithWindowsLineEnds(told))) {
    WaitWhileOpen(os, os.ShowMessageBox(0, told, kProgramName));
  }
  return kBadOption;
}

}  // namespace substitute
