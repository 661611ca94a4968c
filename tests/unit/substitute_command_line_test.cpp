// The substitute's command line as a Windows user meets it, and its File >
// Exit: help from the one table of options, a bad option told on standard
// error, each in a window when there is no console to take it.
#include "substitute/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aol/toolkit/menu_commands.h"
#include "client_fixture.h"
#include "platform/sim/sim_console.h"

namespace {

using platform::Hwnd;
using platform::StdStream;
using platform::sim::SimConsole;
using testing_support::ClientFixture;

bool NoFiles(const std::string&, std::string&) { return false; }

// The text with Windows line ends, as a file or pipe gets it.
std::string CrLf(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

class SubstituteCommandLineTest : public ClientFixture {
 protected:
  struct Outcome {
    std::optional<int> status;
    std::string out;
    std::string err;
    std::string box;  // the message box's text, "" when none showed
  };
  // Reads `arguments` as the program does; a message box is closed by a
  // click on its OK a second after it shows.
  Outcome Read(const std::vector<std::string>& arguments, bool has_streams = true) {
    SimConsole console(false, false, false);
    if (!has_streams) {
      console.Remove(StdStream::kOutput);
      console.Remove(StdStream::kError);
    }
    Outcome outcome;
    sim.At(sim.Now() + 1.0, [&] {
      const Hwnd box = sim.FindWindow("#32770", std::string_view("aol-substitute"));
      if (box == 0) return;
      outcome.box =
          sim.Inspect(sim.FindWindowEx(box, sim.FindWindowEx(box, 0, "Static"), "Static"))->text;
      sim.UserClick(sim.FindWindowEx(box, 0, "Button", std::string_view("OK")));
    });
    substitute::Scenario scenario;
    outcome.status = substitute::ReadCommandLine(sim, console, arguments, scenario, NoFiles);
    sim.RunFor(1.5);  // the click, if no box was waited for, runs while `outcome` lives
    for (const auto& piece : console.ByteWrites(StdStream::kOutput)) outcome.out += piece;
    for (const auto& piece : console.ByteWrites(StdStream::kError)) outcome.err += piece;
    EXPECT_EQ(sim.FindWindow("#32770", std::string_view("aol-substitute")), 0u);
    return outcome;
  }
};

TEST_F(SubstituteCommandLineTest, HelpListsEveryOptionALineEach) {
  for (const std::vector<std::string>& ask : std::vector<std::vector<std::string>>{
           {"--help"}, {"/?"}, {"-h"}, {"--room", "Lobby", "/?"}}) {
    const Outcome outcome = Read(ask);
    EXPECT_EQ(outcome.status, 0) << ask[0];
    EXPECT_EQ(outcome.out, CrLf(substitute::HelpText())) << ask[0];
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.box, "");
  }
  const std::string help = substitute::HelpText();
  for (const char* line : {
           "  --screen-name NAME        the signed-on user (default BrixUser)\n",
           "  --answer-delay SECONDS    how long an availability answer takes\n",
           "  --im-window-delay SECONDS how long the IM window takes to open\n",
           "  --tab-entry PAGE:TEXT     a tabbed-mailbox entry on page 1-3, as the list\n"
           "                            holds it whole\n",
           "  --log PATH                where to write what the client receives\n",
           "  --scenario PATH           read more options from a file\n",
       }) {
    EXPECT_NE(help.find(line), std::string::npos) << line;
  }
  std::size_t option_lines = 0;
  for (std::size_t at = help.find("\n  --"); at != std::string::npos;
       at = help.find("\n  --", at + 1)) {
    ++option_lines;
  }
  EXPECT_EQ(option_lines, std::size(substitute::kOptions));
  // An 80-column console takes every line whole.
  std::size_t start = 0;
  for (std::size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1) {
    EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
  }
}

// Started from Explorer: no console, so the help comes in a window of its
// own that fits a small screen whole, its text scrolling inside, and a
// click on OK closes it.
TEST_F(SubstituteCommandLineTest, WithNoConsoleTheHelpShowsInAWindowThatFitsTheScreen) {
  sim.SetScreenSize({800, 600});
  SimConsole console(false, false, false);
  console.Remove(StdStream::kOutput);
  console.Remove(StdStream::kError);
  std::optional<platform::sim::WindowState> shown, text;
  sim.At(sim.Now() + 1.0, [&] {
    const Hwnd window = sim.FindWindow("AolSubstituteHelp", std::string_view("aol-substitute"));
    if (window == 0) {  // a message box instead: closed, so the test ends and fails
      const Hwnd box = sim.FindWindow("#32770");
      sim.UserClick(sim.FindWindowEx(box, 0, "Button", std::string_view("OK")));
      return;
    }
    shown = sim.Inspect(window);
    text = sim.Inspect(sim.FindWindowEx(window, 0, "Edit"));
    sim.UserClick(sim.FindWindowEx(window, 0, "Button", std::string_view("OK")));
  });
  substitute::Scenario scenario;
  EXPECT_EQ(substitute::ReadCommandLine(sim, console, {"/?"}, scenario, NoFiles), 0);
  ASSERT_TRUE(shown.has_value());
  EXPECT_GE(shown->window_rect.left, 0);
  EXPECT_GE(shown->window_rect.top, 0);
  EXPECT_LE(shown->window_rect.right, 800);
  EXPECT_LE(shown->window_rect.bottom, 600);
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(text->text, CrLf(substitute::HelpText()));
  EXPECT_EQ(sim.FindWindow("AolSubstituteHelp"), 0u);
  EXPECT_EQ(sim.FindWindow("#32770"), 0u);
}

TEST_F(SubstituteCommandLineTest, ABadOptionIsToldWithItsLineAndTheUsageOnStandardErrorOrInABox) {
  const std::string usage =
      "usage: aol-substitute.exe [--OPTION VALUE]...\n"
      "       aol-substitute.exe --help | -h | /?     every option, a line each\n"
      "A scenario file (--scenario FILE) holds one \"OPTION = VALUE\" a line.\n";
  const struct {
    std::vector<std::string> arguments;
    std::string told;
  } cases[] = {
      {{"--colour", "red"}, "aol-substitute: unknown option --colour\n" + usage},
      {{"--answer-delay", "soon"},
       "aol-substitute: answer-delay: not a number of seconds: soon\n"
       "  --answer-delay SECONDS    how long an availability answer takes\n" +
           usage},
      {{"--room", "Lobby", "--member"},
       "aol-substitute: --member needs a value\n"
       "  --member NAME             adds a member to the room opened last\n" +
           usage},
      {{"Lobby"}, "aol-substitute: expected an option, got Lobby\n" + usage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    const Outcome outcome = Read(c.arguments);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, CrLf(c.told));
    EXPECT_EQ(outcome.box, "");
    EXPECT_EQ(outcome.out, "");
    const Outcome from_explorer = Read(c.arguments, false);
    EXPECT_EQ(from_explorer.status, 2);
    EXPECT_EQ(from_explorer.box, c.told);
  }
}

TEST_F(SubstituteCommandLineTest, GoodOptionsStartTheClient) {
  const Outcome outcome = Read({"--room", "Lobby", "--member", "Zed"});
  EXPECT_EQ(outcome.status, std::nullopt);
  EXPECT_EQ(outcome.err + outcome.out + outcome.box, "");
}

TEST(SubstituteOptions, EveryOptionOfTheTableHasItsHandlerAndNoOtherIsTaken) {
  for (const substitute::OptionHelp& option : substitute::kOptions) {
    const std::string name(option.usage.substr(0, option.usage.find(' ')));
    substitute::Scenario scenario;
    const std::string error = substitute::ParseArguments({"--" + name, "x"}, scenario, NoFiles);
    EXPECT_EQ(error.find("unknown option"), std::string::npos) << name << ": " << error;
    EXPECT_NE(option.about, "") << name;
  }
  substitute::Scenario scenario;
  EXPECT_EQ(substitute::ParseArguments({"--help", "x"}, scenario, NoFiles),
            "unknown option --help");
}

class FileExitTest : public ClientFixture {};

TEST_F(FileExitTest, ExitClosesTheClientAndNoOtherEntryDoes) {
  StartClient();
  const Hwnd frame = client->frame();
  aol::toolkit::RunMenuByPosition(0, 0);  // &New
  sim.RunFor(1);
  EXPECT_TRUE(sim.IsWindow(frame));
  aol::toolkit::RunMenuByPosition(0, 7);  // E&xit, after two separators
  sim.RunFor(1);
  EXPECT_FALSE(sim.IsWindow(frame));
}

}  // namespace
