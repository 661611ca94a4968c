// brixkit's command line: the routines it offers, how it reads their
// arguments, and what it prints, against the substitute client.
#include "cli/brixkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "aol/core/chat_send.h"
#include "aol/core/client_lock.h"
#include "aol/core/instant_message.h"
#include "aol/core/wait_limits.h"
#include "cli/help.h"
#include "cli/routine.h"
#include "cli/shell_text.h"
#include "client_fixture.h"
#include "kit_run.h"

namespace {

using platform::Hwnd;
using substitute::Received;
using testing_support::ClientFixture;

using testing_support::Kit;
using testing_support::KitRun;

KitRun Batch(const std::string& input, const std::vector<std::string>& args = {"--batch"}) {
  return Kit(args, input);
}

std::string Hex(Hwnd window) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%x", window);
  return hex;
}

class BrixkitTest : public ClientFixture {
 protected:
  void TearDown() override { aol::Limits() = aol::WaitLimits{}; }
  Hwnd SignedOnInRoom() {
    StartClient();
    AsClient([](auto& c) { return c.account().SignOn(); });
    return OpenRoom("Lobby", {"Zed", "BrixUser", "Zo\u00EB"});
  }
};

TEST_F(BrixkitTest, EveryRoutineIsOfferedOnceWithItsAreaAndALine) {
  std::set<std::string> names;
  for (const cli::Routine& routine : cli::AllRoutines()) {
    EXPECT_TRUE(names.insert(std::string(routine.name)).second) << routine.name;
    EXPECT_FALSE(routine.about.summary.empty()) << routine.name;
    EXPECT_FALSE(routine.about.no_client.empty()) << routine.name;
  }
  for (const char* name :
       {"FindChatRoom", "ChatSend", "Keyword", "EnterRoom2", "EnterRoom21", "EnterRoom61",
        "InstantMessage", "CheckOnline", "GetScreenName", "CountRoomMembers", "AddRoomToListBox",
        "AddRoomToComboBox", "WaitForChatRoom", "FindMessageWindow", "FindImWindow", "GetImText",
        "GetLastImMessage", "GetImSender", "SendImReply", "FindMemberWindow", "ClickMemberCheckbox",
        "ClickMemberCheckboxByName",
        // text styling
        "ReplaceText", "SwapText", "CountLines", "GetLine", "ReverseText", "DoubleCharacters",
        "GetCharacter", "ExtractBeforeColon", "ExtractAfterTab", "ReplaceBarsWithBrokenBars",
        "RemoveSpaces", "ReplaceSlashesWithBraces", "ReplaceSlashesWithParentheses",
        "ReplaceSlashesWithBrackets", "ReplaceBracketsWithSlashes", "PadBarsWithSemicolons",
        "PadBarsWithDashes", "PadBarsWithWaves", "CurlBarCorners", "CurveSlashes", "CurveOutlines",
        "StraightenOutlines", "DotOutlines", "ShadeOutlines", "DecorateOverlineStars",
        "DecorateOverlineQuotes", "DecorateOverlineDegrees", "DecorateOverlineDegreeTicks",
        "DecorateOverlineNotch", "DecorateOverlineCurlyQuotes", "DecorateOverlineOrdinals",
        "DecorateOverlineZigzag", "DecorateOverlineFigure", "DecorateUnderlineHook",
        "DecorateUnderlineCommas", "DecorateUnderlineHats", "DecorateUnderlineExclaims",
        "DecorateUnderlineCedillas", "MirrorText", "FlipText", "WidenText", "IndentLines",
        "UnindentLines", "SendChatLines",
        // window utilities
        "ShowWin", "HideWin", "CloseWin", "SetText", "ClickWin", "PressSpace", "GetText",
        "GetCaption", "GetListText"}) {
    EXPECT_EQ(names.count(name), 1u) << name;
  }
  // Those on the program's own window stay out.
  for (const char* name : {"SetAlwaysAbove", "ClearAlwaysAbove", "DragForm"}) {
    EXPECT_EQ(names.count(name), 0u) << name;
  }
}

TEST_F(BrixkitTest, TheListGroupsRoutinesByAreaWithALineOnEach) {
  const KitRun run = Kit({"--list"});
  EXPECT_EQ(run.status, 0);
  // The areas in order, each routine under its own.
  std::vector<std::string> headings;
  std::istringstream lines(run.out);
  std::string line;
  std::set<std::string> listed;
  while (std::getline(lines, line)) {
    if (!line.empty() && line[0] != ' ' && line.back() == ':') headings.push_back(line);
    // A routine's line; a long summary goes on in lines of its own, further in.
    if (line.rfind("  ", 0) == 0 && line[2] != ' ') {
      listed.insert(line.substr(2, line.find(' ', 2) - 2));
    }
  }
  EXPECT_EQ(headings,
            (std::vector<std::string>{"Chat:", "Instant Messages:", "Menus, toolbar and keywords:",
                                      "Mail:", "Account:", "Text:", "Windows:"}));
  EXPECT_EQ(listed.size(), cli::AllRoutines().size());
  for (const char* expected :
       {"Chat:\n  FindChatRoom                   the open chat room's window\n",
        "  GetScreenName                  the screen name signed on\n",
        "  DecorateOverlineStars          upper edges of 3 macrons get stars\n",
        "Windows:\n  ShowWin                        shows a window\n"}) {
    EXPECT_NE(run.out.find(expected), std::string::npos) << expected;
  }
}

TEST_F(BrixkitTest, HelpTellsArgumentsResultWaitsWithTheirBoundsAndTheNoClientCase) {
  const std::string im =
      "brixkit InstantMessage screenName:String message:String\n"
      "  Sends an Instant Message.\n"
      "  Opens the client's Send Instant Message window for the screen name, types\n"
      "  the message and presses send. When the client refuses with its message box,\n"
      "  the box is dismissed and the window closed. Only the window its own link\n"
      "  opened, addressed to the screen name, and a box that came after its send are\n"
      "  touched: the user's own Instant Message windows and boxes stay as they are.\n"
      "Arguments:\n"
      "  screenName:String      a member's screen name\n"
      "  message:String         the text to send\n"
      "Prints: nothing\n"
      "Waits:\n"
      "  the Send Instant Message window, with its text box and nine buttons: up to\n"
      "  10 s\n"
      "  the window to close or the client's message box to refuse the message: up to\n"
      "  10 s\n"
      "No client: brixkit does not run it: it says so on standard error and ends with\n"
      "exit status 3. Called from a program: Types nothing: with no toolbar there is\n"
      "no keyword box, and no window is waited for.\n";
  EXPECT_EQ(Kit({"help", "InstantMessage"}).out, im);
  EXPECT_EQ(Kit({"instantmessage", "--help"}).out, im);
  EXPECT_EQ(Kit({"--wait", "3", "help", "PickIcon3Down2"}).out,
            "brixkit PickIcon3Down2\n"
            "  Toolbar button 3: Down twice.\n"
            "  Clicks toolbar button 3 and walks the popup menu it opens with the keys\n"
            "  named above, then Enter; the client acts on the entry in its own time. The\n"
            "  mouse cursor is moved out of the way meanwhile and put back afterwards.\n"
            "Arguments: none\n"
            "Prints: nothing\n"
            "Waits:\n"
            "  the popup menu to show after the button's click: up to 5 s\n"
            "  the popup to close after the keys, before the cursor is put back: up to 2 s\n"
            "No client: brixkit does not run it: it says so on standard error and ends with\n"
            "exit status 3. Called from a program: Returns at once, the cursor untouched.\n");
  const std::string stars = Kit({"help", "DecorateOverlineStars"}).out;
  EXPECT_NE(stars.find("Steps:\n  \"\u00AF\u00AF\u00AF\" -> \"`**\u00AF\"\n"), std::string::npos)
      << stars;
  EXPECT_NE(stars.find("Waits: for nothing\nNo client: Needs no client.\n"), std::string::npos);
  const std::string lines = Kit({"help", "SendChatLines"}).out;
  EXPECT_NE(lines.find("  a pause after each line sent: 0.7 s, fixed\n"), std::string::npos)
      << lines;
  EXPECT_NE(Kit({"help", "ShowWin"}).out.find("  window:Handle          a window handle"),
            std::string::npos);

  const KitRun unknown = Kit({"help", "Nope"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.err, "brixkit: no routine named \"Nope\" (brixkit --list shows them all)\n");
}

TEST_F(BrixkitTest, VersionAndHelpTellTheSameVersionAndTheExitStatuses) {
  const KitRun version = Kit({"--version"});
  EXPECT_EQ(version.status, 0);
  std::smatch m;
  ASSERT_TRUE(std::regex_match(version.out, m, std::regex("brixkit ([0-9]+\\.[0-9]+\\.[0-9]+)\n")))
      << version.out;
  const std::string help = Kit({"--help"}).out;
  EXPECT_EQ(help.rfind("brixkit " + m[1].str() + ": ", 0), 0u) << help;
  EXPECT_NE(help.find("usage: brixkit"), std::string::npos);
  EXPECT_NE(help.find("Exit status:\n  0    the routine ran"), std::string::npos);
  EXPECT_NE(help.find("  3    when no client runs"), std::string::npos);
  EXPECT_EQ(Kit({"help"}).out, help);
}

TEST_F(BrixkitTest, TheCommittedRoutineDocsAreWhatBrixkitDocsMakes) {
  std::ifstream file(std::string(BRIX_SOURCE_DIR) + "/docs/routines.md", std::ios::binary);
  ASSERT_TRUE(file) << "docs/routines.md is missing: make it with brixkit docs";
  std::stringstream committed;
  committed << file.rdbuf();
  const KitRun docs = Kit({"docs"});
  EXPECT_EQ(docs.status, 0);
  EXPECT_EQ(docs.out, cli::RoutinesMarkdown(aol::WaitLimits{}));
  if (committed.str() != docs.out) {
    std::ofstream("routines.md.new", std::ios::binary) << docs.out;
    ADD_FAILURE() << "docs/routines.md is stale: brixkit docs makes it; the fresh text is in "
                     "routines.md.new here, to copy over it";
  }
  for (const cli::Routine& routine : cli::AllRoutines()) {
    EXPECT_NE(docs.out.find("\n### " + std::string(routine.name) + "\n"), std::string::npos)
        << routine.name;
  }
}

TEST_F(BrixkitTest, UsageErrorsSayWhatIsWrongOnOneLineAndReachNoClient) {
  StartClient();
  OpenRoom("Lobby", {"Zed"});
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{}, "brixkit: no routine given (brixkit --list shows them all)\n"},
      {{"Nope"}, "brixkit: no routine named \"Nope\" (brixkit --list shows them all)\n"},
      {{"ChatSend"}, "brixkit: ChatSend takes (text:String), got 0 arguments\n"},
      {{"GetScreenName", "x"}, "brixkit: GetScreenName takes no arguments, got 1 argument\n"},
      {{"ClickMemberCheckbox", "1.5"},
       "brixkit: index must be a Long, got \"1.5\"; ClickMemberCheckbox takes (index:Long) (a "
       "Long is a whole number of 32 bits)\n"},
      {{"ClickMemberCheckbox", "2147483648"},
       "brixkit: index must be a Long, got \"2147483648\"; ClickMemberCheckbox takes (index:Long) "
       "(a Long is a whole number of 32 bits)\n"},
      {{"ClickMemberCheckbox", ""},
       "brixkit: index must be a Long, got \"\"; ClickMemberCheckbox takes (index:Long) (a Long "
       "is a whole number of 32 bits)\n"},
      {{"AddRoomToListBox", "yes"},
       "brixkit: includeSelf must be a Boolean, got \"yes\"; AddRoomToListBox takes "
       "(includeSelf:Boolean) (true or false)\n"},
      {{"--wait"}, "brixkit: --wait needs a number of seconds\n"},
      {{"--wait", "soon", "GetScreenName"},
       "brixkit: --wait takes seconds from 0 to 86400, got \"soon\"\n"},
      {{"--colour", "GetScreenName"},
       "brixkit: unknown option --colour (brixkit --help tells the options)\n"},
      {{"--json", "ChatSend"}, "brixkit: ChatSend takes (text:String), got 0 arguments\n"},
      {{"--json", "--wait", "-1", "ChatSend", "hi"},
       "brixkit: --wait takes seconds from 0 to 86400, got \"-1\"\n"},
      {{"--batch", "ChatSend", "hi"},
       "brixkit: --batch reads its calls from standard input, one a line; got \"ChatSend\" "
       "after it\n"},
      {{"status", "now"}, "brixkit: status takes no arguments\n"},
      {{"help", "ChatSend", "ChatSend"}, "brixkit: help takes one routine's name\n"},
      // Handles, typed in hex as brixkit prints them.
      {{"SetText", "0xZZ", "hi"},
       "brixkit: window must be a Handle, got \"0xZZ\"; SetText takes (window:Handle "
       "text:String) (a window handle in hex, as brixkit prints one: 0x1a2b or 1a2b)\n"},
      {{"SetText", "0x", "hi"},
       "brixkit: window must be a Handle, got \"0x\"; SetText takes (window:Handle "
       "text:String) (a window handle in hex, as brixkit prints one: 0x1a2b or 1a2b)\n"},
      {{"ShowWin", "0x100000000"},
       "brixkit: window must be a Handle, got \"0x100000000\"; ShowWin takes (window:Handle) (a "
       "window handle in hex, as brixkit prints one: 0x1a2b or 1a2b)\n"},
      {{"ShowWin", "-1"},
       "brixkit: window must be a Handle, got \"-1\"; ShowWin takes (window:Handle) (a window "
       "handle in hex, as brixkit prints one: 0x1a2b or 1a2b)\n"},
      {{"ShowWin", " 0x10"},
       "brixkit: window must be a Handle, got \" 0x10\"; ShowWin takes (window:Handle) (a window "
       "handle in hex, as brixkit prints one: 0x1a2b or 1a2b)\n"},
      {{"GetLine", "a", "two"},
       "brixkit: lineNumber must be a Long, got \"two\"; GetLine takes (text:String "
       "lineNumber:Long) (a Long is a whole number of 32 bits)\n"},
      {{"SwapText", "a", "b"},
       "brixkit: SwapText takes (text:String first:String second:String), got 2 arguments\n"},
  };
  for (const auto& c : cases) {
    sim.ClearCalls();
    const KitRun run = Kit(c.args);
    EXPECT_EQ(run.status, 2) << c.err;
    EXPECT_EQ(run.err, c.err);
    if (c.args.empty() || c.args[0] != "--json") {
      EXPECT_EQ(run.out, "");
    }
    EXPECT_TRUE(ProgramCalls().empty()) << c.err;  // checked before anything is sent
  }
  // With --json the problem is a JSON object on standard output as well.
  EXPECT_EQ(Kit({"--json", "ChatSend"}).out,
            "{\"error\":\"ChatSend takes (text:String), got 0 arguments\"}\n");
  EXPECT_EQ(Kit({"--json", "--wait", "-1", "ChatSend", "hi"}).out,
            "{\"error\":\"--wait takes seconds from 0 to 86400, got \\\"-1\\\"\"}\n");
}

TEST_F(BrixkitTest, ResultsPrintAsTheirKindAndRoutinesMatchIgnoringCase) {
  const Hwnd room = SignedOnInRoom();
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"FindChatRoom"}, Hex(room) + "\n"},
      {{"findchatroom"}, Hex(room) + "\n"},
      {{"FindImWindow"}, "0\n"},
      {{"GetScreenName"}, "BrixUser\n"},
      {{"CountRoomMembers"}, "3\n"},
      {{"AddRoomToListBox", "false"}, "Zed\nZo\u00EB\n"},
      {{"ADDROOMTOLISTBOX", "TRUE"}, "Zed\nBrixUser\nZo\u00EB\n"},
      {{"AddRoomToComboBox", "false"}, "Zed\nZo\u00EB\n"},
      {{"ClickMemberCheckbox", "-1"}, ""},
      {{"ChatSend", "--not an option"}, ""},
      {{"ChatSend", "--", "--help"}, ""},
      {{"GetCaption", Hex(room)}, "Lobby\n"},
      {{"GetCaption", Hex(room).substr(2)}, "Lobby\n"},
      {{"GetCaption", "0X" + Hex(room).substr(2)}, "Lobby\n"},
      {{"GetCaption", "0"}, "\n"},
  };
  for (const auto& c : cases) {
    const KitRun run = Kit(c.args);
    EXPECT_EQ(run.status, 0) << c.args[0];
    EXPECT_EQ(run.out, c.out) << c.args[0];
    EXPECT_EQ(run.err, "");
  }
  EXPECT_EQ(client->Transcript(room), (std::vector<std::string>{"--not an option", "--help"}));
}

TEST_F(BrixkitTest, TextRoutinesPrintTheTextTheyGiveBack) {
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      // In-out texts: the changed text is printed.
      {{"DecorateOverlineStars", "\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF"},
       "`**\u00AF`**\u00AF\u00AF\n"},
      {{"ReplaceText", "Hello HELLO", "hello", "x"}, "x x\n"},
      {{"SwapText", "a/b\\c", "/", "\\"}, "a\\b/c\n"},
      {{"FlipText", "_/"}, "\u00AF\\\n"},
      {{"IndentLines", "a\r\nb"}, " a\r\n b\n"},
      {{"UnindentLines", " a\r\n b"}, "a\r\nb\n"},
      {{"ShadeOutlines", "    |"}, " .:;\u00A6\n"},
      // Values in, values out.
      {{"CountLines", "a\r\nb\r\n"}, "3\n"},
      {{"GetLine", "a\r\nb\r\nc", "2"}, "b\n"},
      {{"GetCharacter", "abc", "4"}, "\n"},
      {{"MirrorText", "ab/\r\n(x"}, "\\ba\r\nx)\n"},
      {{"WidenText", "ab\r\nc"}, "aabb\r\ncc\n"},
      {{"ExtractAfterTab", "Name:\thello"}, "hello\n"},
  };
  for (const auto& c : cases) {
    sim.ClearCalls();
    const KitRun run = Kit(c.args);
    EXPECT_EQ(run.status, 0) << c.args[0];
    EXPECT_EQ(run.out, c.out) << c.args[0];
    // No client needed, none asked (two of them let waiting messages through).
    for (const auto& call : ProgramCalls()) EXPECT_EQ(call.name, "Yield") << c.args[0];
  }
}

TEST_F(BrixkitTest, SendChatLinesTypesEachLongEnoughLineIntoTheRoom) {
  const Hwnd room = SignedOnInRoom();
  const double start = sim.Now();
  const KitRun run = Kit({"SendChatLines", "first line\r\nabc\r\nthird line"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(client->Transcript(room), (std::vector<std::string>{"first line", "third line"}));
  EXPECT_GE(sim.Now() - start, 1.4);  // 0.7 s after each line sent
}

TEST_F(BrixkitTest, WindowUtilitiesActOnTheWindowTheHandleNames) {
  StartClient();
  const Hwnd window = OpenWindow("Scratch", {"_AOL_Edit"});
  const Hwnd edit = sim.FindWindowEx(window, 0, "_AOL_Edit");
  ASSERT_NE(edit, 0u);
  EXPECT_EQ(Kit({"SetText", Hex(edit), "typed \u00E9"}).status, 0);
  EXPECT_EQ(Kit({"GetText", Hex(edit)}).out, "typed \u00E9\n");
  // A show or hide reaches the client's window when the client next handles messages.
  EXPECT_EQ(Kit({"HideWin", Hex(window)}).status, 0);
  sim.Yield();
  EXPECT_FALSE(sim.IsWindowVisible(window));
  EXPECT_EQ(Kit({"ShowWin", Hex(window)}).status, 0);
  sim.Yield();
  EXPECT_TRUE(sim.IsWindowVisible(window));
  EXPECT_EQ(Kit({"CloseWin", Hex(window)}).status, 0);
  sim.RunFor(0.1);
  EXPECT_FALSE(sim.IsWindow(window));
}

// Another of our programs (a second brixkit, a batch, the idler) driving
// the same client holds its turn.
class BrixkitTurnTest : public BrixkitTest {
 protected:
  void HoldTheTurn() {
    holder = sim.CreateProcess("another brixkit");
    auto scope = sim.AsProcess(holder);
    turn = sim.OpenNamedMutex(aol::ClientTurnName(client_pid));
    ASSERT_TRUE(sim.WaitForMutex(turn, 0));
  }
  void ReleaseTheTurnAt(double time) {
    sim.At(time, [this] {
      auto scope = sim.AsProcess(holder);
      sim.ReleaseMutex(turn);
    });
  }
  platform::Pid holder = 0;
  std::uint32_t turn = 0;
};

TEST_F(BrixkitTurnTest, ARoutineThatActsWaitsItsBoundForTheTurnThenDoesNothingAndSaysSo) {
  const Hwnd room = SignedOnInRoom();
  HoldTheTurn();
  aol::Limits().message_handled = 1.5;
  double start = sim.Now();
  KitRun run = Kit({"ChatSend", "hello"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "brixkit: ChatSend did nothing: another program drove the client for 1.5 s, its "
            "bound\n");
  EXPECT_NEAR(sim.Now() - start, 1.5, 0.01);
  // A routine that waits on the client waits for the turn as long.
  start = sim.Now();
  run = Kit({"--wait", "3", "--json", "InstantMessage", "Zed", "hi"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out,
            "{\"routine\":\"InstantMessage\",\"error\":\"InstantMessage did nothing: another "
            "program drove the client for 3 s, its bound\"}\n");
  EXPECT_NEAR(sim.Now() - start, 3.0, 0.01);
  run = Batch("ChatSend one\nGetScreenName\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find("{\"line\":1,\"error\":\"ChatSend did nothing"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("{\"line\":2,\"routine\":\"GetScreenName\""), std::string::npos)
      << run.out;
  EXPECT_TRUE(client->Transcript(room).empty());
  for (const Received& r : client->Log()) {
    EXPECT_NE(r.kind, Received::Kind::kKeyword) << r.text;
  }
  // Reading needs no turn: it answers at once.
  start = sim.Now();
  run = Kit({"GetScreenName"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "BrixUser\n");
  EXPECT_LT(sim.Now() - start, 0.1);
}

TEST_F(BrixkitTurnTest, ARoutineGoesOnOnceTheTurnIsFreedWithinItsBound) {
  const Hwnd room = SignedOnInRoom();
  HoldTheTurn();
  ReleaseTheTurnAt(sim.Now() + 1.0);
  const double start = sim.Now();
  const KitRun run = Kit({"ChatSend", "hello"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_GE(sim.Now() - start, 1.0);
  EXPECT_EQ(client->Transcript(room), (std::vector<std::string>{"hello"}));
}

TEST_F(BrixkitTurnTest, TheIdlersOwnSendsWaitForTheTurnToo) {
  const Hwnd room = SignedOnInRoom();
  HoldTheTurn();
  aol::Limits().message_handled = 0.5;
  aol::Limits().window_appears = 0.5;
  aol::ChatSend("from the idler");
  aol::InstantMessage("$IM_OFF", "Brix Idler");
  sim.RunFor(1);
  EXPECT_TRUE(client->Transcript(room).empty());
  for (const Received& r : client->Log()) {
    EXPECT_NE(r.kind, Received::Kind::kKeyword) << r.text;
  }
}

TEST_F(BrixkitTest, JsonGivesOneObjectWithTypedResultArgumentsAndEntries) {
  const Hwnd room = SignedOnInRoom();
  client->script().online = {"Zed"};
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"--json", "GetScreenName"},
       "{\"routine\":\"GetScreenName\",\"arguments\":{},\"result\":\"BrixUser\",\"client\":true}"
       "\n"},
      {{"--json", "FindChatRoom"},
       "{\"routine\":\"FindChatRoom\",\"arguments\":{},\"result\":\"" + Hex(room) +
           "\",\"client\":true}\n"},
      {{"--json", "FindImWindow"},
       "{\"routine\":\"FindImWindow\",\"arguments\":{},\"result\":\"0\",\"client\":true}\n"},
      {{"--json", "CountRoomMembers"},
       "{\"routine\":\"CountRoomMembers\",\"arguments\":{},\"result\":3,\"client\":true}\n"},
      {{"--json", "CheckOnline", "Zed"},
       "{\"routine\":\"CheckOnline\",\"arguments\":{\"screenName\":\"Zed\"},\"result\":true,"
       "\"client\":true}\n"},
      {{"--json", "AddRoomToListBox", "false"},
       "{\"routine\":\"AddRoomToListBox\",\"arguments\":{\"includeSelf\":false},\"result\":null,"
       "\"entries\":[\"Zed\",\"Zo\u00EB\"],\"client\":true}\n"},
      {{"--json", "PickToolbarMenuItem", "99", "Down,Enter"},
       "{\"routine\":\"PickToolbarMenuItem\",\"arguments\":{\"button\":99,\"keys\":[40,13]},"
       "\"result\":null,\"client\":true}\n"},
      {{"--json", "GetLine", "say \"hi\"\\\r\nx\ty", "1"},
       "{\"routine\":\"GetLine\",\"arguments\":{\"text\":\"say \\\"hi\\\"\\\\\\r\\nx\\ty\","
       "\"lineNumber\":1},\"result\":\"say \\\"hi\\\"\\\\\"}\n"},
      {{"--json", "GetCaption", Hex(room).substr(2)},
       "{\"routine\":\"GetCaption\",\"arguments\":{\"window\":\"" + Hex(room) +
           "\"},\"result\":\"Lobby\"}\n"},
  };
  for (const auto& c : cases) {
    const KitRun run = Kit(c.args);
    EXPECT_EQ(run.status, 0) << c.args[1];
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");
  }
}

TEST_F(BrixkitTest, JsonTellsWhenNoClientRan) {
  const KitRun run = Kit({"--json", "GetScreenName"});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.out,
            "{\"routine\":\"GetScreenName\",\"arguments\":{},\"result\":null,\"client\":false}\n");
}

TEST(BrixkitJson, StringsAreEscapedAndAlwaysValid) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"", "\"\""},
      {"plain", "\"plain\""},
      {"\"q\" \\b/", "\"\\\"q\\\" \\\\b/\""},
      {"\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
      {std::string("\x00\x01\x1f\x7f", 4), "\"\\u0000\\u0001\\u001f\x7f\""},
      {"Zo\u00EB \u20AC \U0001F600", "\"Zo\u00EB \u20AC \U0001F600\""},
      // Bytes that are not UTF-8: each becomes U+FFFD.
      {"a\xff"
       "b",
       "\"a\\ufffdb\""},
      {"\xc3", "\"\\ufffd\""},                                   // cut short
      {"\xc0\xaf", "\"\\ufffd\\ufffd\""},                        // overlong "/"
      {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},             // a surrogate
      {"\xf4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},  // past U+10FFFF
      {"\x80x", "\"\\ufffdx\""},
  };
  for (const auto& c : cases) EXPECT_EQ(cli::JsonString(c.in), c.out) << c.out;
}

TEST(BrixkitWords, ALineSplitsAsAShellSplitsIt) {
  using Words = std::vector<std::string>;
  const struct {
    std::string line;
    Words words;
  } cases[] = {
      {"", {}},
      {"   \t ", {}},
      {"# a comment", {}},
      {"ChatSend hi  # then a comment", {"ChatSend", "hi"}},
      {"ChatSend a#b", {"ChatSend", "a#b"}},
      {"ChatSend 'it''s' \"two words\"", {"ChatSend", "its", "two words"}},
      {"x 'a \\ b' \"c \\\" \\\\ \\n $d\"", {"x", "a \\ b", "c \" \\ \\n $d"}},
      {"x a\\ b \\'c", {"x", "a b", "'c"}},
      {"x '' \"\"", {"x", "", ""}},
      {"x $'a\\r\\nb\\t\\x41\\101\\'\\\\'", {"x", "a\r\nb\tAA'\\"}},
      {"x pre'quoted'post", {"x", "prequotedpost"}},
      {"x $HOME `cmd`", {"x", "$HOME", "`cmd`"}},
  };
  for (const auto& c : cases) {
    std::string problem;
    EXPECT_EQ(cli::SplitWords(c.line, problem), c.words) << c.line;
    EXPECT_EQ(problem, "") << c.line;
  }
  const struct {
    std::string line;
    std::string problem;
  } bad[] = {
      {"ChatSend 'open", "a ' quote is not closed"},
      {"ChatSend \"open", "a \" quote is not closed"},
      {"ChatSend \"a\\\"", "a \" quote is not closed"},
      {"ChatSend $'open", "a $' quote is not closed"},
      {"ChatSend end\\", "the line ends in a backslash (a call is one line)"},
  };
  for (const auto& c : bad) {
    std::string problem;
    EXPECT_TRUE(cli::SplitWords(c.line, problem).empty()) << c.line;
    EXPECT_EQ(problem, c.problem) << c.line;
  }
}

TEST_F(BrixkitTest, ABatchRunsEveryLineInOrderAndGoesOnPastAUsageError) {
  const Hwnd room = SignedOnInRoom();
  sim.ClearCalls();
  const KitRun run = Batch(
      "# what the room has\n"
      "GetScreenName\n"
      "\n"
      "ChatSend 'hello there'\r\n"
      "GetLine \"one two\" x\n"
      "ChatSend 'unclosed\n"
      "  countroommembers   # a comment\n"
      "--json GetScreenName\n"
      "--wait 1 ChatSend second\n"
      "ChatSend \xff\n"
      "status\n"
      "Nope\n"
      "--wait\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(
      run.out,
      "{\"line\":2,\"routine\":\"GetScreenName\",\"arguments\":{},\"result\":\"BrixUser\","
      "\"client\":true}\n"
      "{\"line\":4,\"routine\":\"ChatSend\",\"arguments\":{\"text\":\"hello there\"},"
      "\"result\":null,\"client\":true}\n"
      "{\"line\":5,\"error\":\"lineNumber must be a Long, got \\\"x\\\"; GetLine takes "
      "(text:String lineNumber:Long) (a Long is a whole number of 32 bits)\"}\n"
      "{\"line\":6,\"error\":\"a ' quote is not closed\"}\n"
      "{\"line\":7,\"routine\":\"CountRoomMembers\",\"arguments\":{},\"result\":3,"
      "\"client\":true}\n"
      "{\"line\":8,\"error\":\"a batch line takes only --wait before its routine, got --json\"}\n"
      "{\"line\":9,\"routine\":\"ChatSend\",\"arguments\":{\"text\":\"second\"},"
      "\"result\":null,\"client\":true}\n"
      "{\"line\":10,\"error\":\"line 10 is not UTF-8 text (byte 10)\"}\n"
      "{\"line\":11,\"client\":true,\"screenName\":\"BrixUser\",\"chatRoom\":\"Lobby\","
      "\"mailbox\":false}\n"
      "{\"line\":12,\"error\":\"no routine named \\\"Nope\\\" (brixkit --list shows them "
      "all)\"}\n"
      "{\"line\":13,\"error\":\"--wait needs a number of seconds\"}\n");
  EXPECT_EQ(client->Transcript(room), (std::vector<std::string>{"hello there", "second"}));
  // A line's --wait is its own.
  EXPECT_DOUBLE_EQ(aol::Limits().window_appears, 10.0);
}

// A line that runs out of memory (here a platform call that cannot get its
// memory) gets an error object of its own, and the batch goes on; a single
// call that does says so on one line instead of ending brixkit.
TEST_F(BrixkitTest, ALineThatRunsOutOfMemoryGetsAnErrorAndTheBatchGoesOn) {
  const Hwnd room = SignedOnInRoom();
  sim.FailNextCall("SendMessage");
  const KitRun run = Batch("ChatSend first\n--wait 1 ChatSend second\nChatSend third\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out,
            "{\"line\":1,\"error\":\"line 1 ran out of memory\"}\n"
            "{\"line\":2,\"routine\":\"ChatSend\",\"arguments\":{\"text\":\"second\"},"
            "\"result\":null,\"client\":true}\n"
            "{\"line\":3,\"routine\":\"ChatSend\",\"arguments\":{\"text\":\"third\"},"
            "\"result\":null,\"client\":true}\n");
  EXPECT_EQ(client->Transcript(room), (std::vector<std::string>{"second", "third"}));
  EXPECT_DOUBLE_EQ(aol::Limits().window_appears, 10.0);

  sim.FailNextCall("SendMessage");
  const KitRun single = Kit({"ChatSend", "fourth"});
  EXPECT_EQ(single.status, 2);
  EXPECT_EQ(single.err, "brixkit: stopped: out of memory\n");
}

TEST_F(BrixkitTest, ABatchWithoutErrorsEndsWithZeroAndAnEmptyOneToo) {
  EXPECT_EQ(Batch("ReverseText abc\nCountLines ''\n").out,
            "{\"line\":1,\"routine\":\"ReverseText\",\"arguments\":{\"text\":\"abc\"},"
            "\"result\":\"cba\"}\n"
            "{\"line\":2,\"routine\":\"CountLines\",\"arguments\":{\"text\":\"\"},\"result\":0}\n");
  EXPECT_EQ(Batch("ReverseText abc\n").status, 0);
  EXPECT_EQ(Batch("").status, 0);
  EXPECT_EQ(Batch("").out, "");
}

TEST_F(BrixkitTest, EachCallOfABatchGetsListsOfItsOwn) {
  SignedOnInRoom();
  const KitRun run =
      Batch("AddRoomToListBox false\nAddRoomToComboBox true\nAddRoomToListBox false\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "{\"line\":1,\"routine\":\"AddRoomToListBox\",\"arguments\":{\"includeSelf\":false},"
            "\"result\":null,\"entries\":[\"Zed\",\"Zo\u00EB\"],\"client\":true}\n"
            "{\"line\":2,\"routine\":\"AddRoomToComboBox\",\"arguments\":{\"includeSelf\":true},"
            "\"result\":null,\"entries\":[\"Zed\",\"BrixUser\",\"Zo\u00EB\"],\"client\":true}\n"
            "{\"line\":3,\"routine\":\"AddRoomToListBox\",\"arguments\":{\"includeSelf\":false},"
            "\"result\":null,\"entries\":[\"Zed\",\"Zo\u00EB\"],\"client\":true}\n");
}

TEST_F(BrixkitTest, ABatchWaitBoundsEveryLine) {
  StartClient();
  client->script().ignore_im_links = true;
  const double start = sim.Now();
  const KitRun run = Batch("CheckOnline Zed\nCheckOnline Mo\n", {"--wait", "0.5", "--batch"});
  EXPECT_EQ(run.status, 0);
  EXPECT_LT(sim.Now() - start, 1.5);
  EXPECT_GE(sim.Now() - start, 1.0);
}

// Lines made as they are read, each one only after the answer to the line
// before has been written: a batch that read ahead, or kept its answers
// back, would meet a line too early.
class LinesOnDemand : public std::streambuf {
 public:
  LinesOnDemand(std::size_t lines, std::ostringstream& answers)
      : lines_(lines), answers_(answers) {}
  std::size_t early = 0;  // lines asked for before the answer to the one before

 protected:
  int_type underflow() override {
    if (made_ == lines_) return traits_type::eof();
    // Each answer makes the output longer.
    const auto written = answers_.tellp();
    if (made_ > 0 && written == written_) ++early;
    written_ = written;
    line_ = "ReverseText line" + std::to_string(made_++) + "\n";
    setg(line_.data(), line_.data(), line_.data() + line_.size());
    return traits_type::to_int_type(line_[0]);
  }

 private:
  std::size_t lines_;
  std::ostringstream& answers_;
  std::size_t made_ = 0;
  std::streampos written_ = 0;
  std::string line_;
};

TEST_F(BrixkitTest, ABatchOfTenThousandLinesIsReadAndAnsweredOneLineAtATime) {
  std::ostringstream out;
  std::ostringstream err;
  LinesOnDemand source(10000, out);
  std::istream in(&source);
  EXPECT_EQ(cli::RunBrixkit({"--batch"}, in, out, err), 0);
  EXPECT_EQ(source.early, 0u);
  const std::string all = out.str();
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 10000);
  EXPECT_NE(all.find("{\"line\":10000,\"routine\":\"ReverseText\",\"arguments\":{\"text\":"
                     "\"line9999\"},\"result\":\"9999enil\"}\n"),
            std::string::npos);
}

TEST_F(BrixkitTest, ABatchLineOfAMegabyteWorks) {
  const std::string big(1 << 20, 'x');
  const KitRun run = Batch("CountLines $'" + big + "\\r\\n'\nGetCharacter " + big + "b 1048577\n");
  EXPECT_EQ(run.status, 0);
  ASSERT_GT(run.out.size(), 2 * big.size());
  EXPECT_EQ(
      run.out.rfind("{\"line\":1,\"routine\":\"CountLines\",\"arguments\":{\"text\":\"xxx", 0), 0u);
  EXPECT_NE(run.out.find(big + "\\r\\n\"},\"result\":2}\n{\"line\":2,"), std::string::npos);
  const std::string end = "xxxxb\",\"position\":1048577},\"result\":\"b\"}\n";
  EXPECT_EQ(run.out.substr(run.out.size() - end.size()), end);
}

TEST_F(BrixkitTest, StatusTellsTheClientWhoIsOnAndTheRoom) {
  {
    const KitRun none = Kit({"status"});
    EXPECT_EQ(none.status, 3);
    EXPECT_EQ(none.out, "client: not running\n");
    EXPECT_EQ(Kit({"--json", "status"}).out, "{\"client\":false}\n");
    EXPECT_EQ(Kit({"--json", "status"}).status, 3);
  }
  StartClient();
  const KitRun bare = Kit({"status"});
  EXPECT_EQ(bare.status, 0);
  EXPECT_EQ(bare.out, "client: running\nsigned on: nobody\nchat room: none\nmailbox: none\n");
  EXPECT_EQ(Kit({"--json", "STATUS"}).out,
            "{\"client\":true,\"screenName\":null,\"chatRoom\":null,\"mailbox\":false}\n");
  AsClient([](auto& c) { return c.account().SignOn(); });
  OpenRoom("Town Square", {"Zed"});
  EXPECT_EQ(Kit({"status"}).out,
            "client: running\nsigned on: BrixUser\nchat room: Town Square\nmailbox: none\n");
}

TEST_F(BrixkitTest, ResultsPrintAsTrueOrFalse) {
  StartClient();
  client->script().online = {"Zed"};
  EXPECT_EQ(Kit({"CheckOnline", "Zed"}).out, "true\n");
  EXPECT_EQ(Kit({"CheckOnline", "Nobody"}).out, "false\n");
}

TEST_F(BrixkitTest, WaitBoundsEveryWaitOnTheClient) {
  StartClient();
  client->script().ignore_im_links = true;
  const double start = sim.Now();
  const KitRun run = Kit({"--wait", "1.5", "CheckOnline", "Zed"});
  EXPECT_EQ(run.out, "false\n");
  EXPECT_GE(sim.Now() - start, 1.5);
  EXPECT_LT(sim.Now() - start, 1.7);
  // Every bound a routine's help names is one that --wait sets.
  for (const cli::Routine& routine : cli::AllRoutines()) {
    for (const cli::Wait& wait : routine.about.waits) {
      if (wait.bound == nullptr) continue;
      EXPECT_DOUBLE_EQ(aol::Limits().*wait.bound, 1.5) << routine.name << ": " << wait.what;
    }
  }
}

TEST_F(BrixkitTest, WaitBoundsThePopupClosingToo) {
  StartClient();
  // Down alone picks nothing: the popup stays up, and only the bound on its
  // closing ends the wait.
  const double start = sim.Now();
  const KitRun run = Kit({"--wait", "0.5", "PickToolbarMenuItem", "3", "Down"});
  EXPECT_EQ(run.status, 0);
  EXPECT_GE(sim.Now() - start, 0.5);
  EXPECT_LT(sim.Now() - start, 1.2);
  EXPECT_TRUE(sim.IsWindowVisible(sim.FindWindow("#32768")));  // still up: the bound ended it
}

}  // namespace
