// brixkit as Windows users meet it: the console's own wide text, help asked
// the Windows way, Ctrl+Z and Ctrl-C, and a routine called with no client.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "aol/core/wait_limits.h"
#include "cli/brixkit.h"
#include "cli/help.h"
#include "client_fixture.h"
#include "kit_run.h"
#include "platform/console.h"
#include "platform/sim/sim_console.h"

namespace {

using platform::StdStream;
using platform::sim::SimConsole;
using testing_support::ClientFixture;

using testing_support::Kit;
using testing_support::KitRun;

// brixkit over the simulated standard streams, as its main program wires it.
int KitOnConsole(SimConsole& console, const std::vector<std::string>& args) {
  platform::ConsoleReader in_buffer(console);
  platform::ConsoleWriter out_buffer(console, StdStream::kOutput);
  platform::ConsoleWriter err_buffer(console, StdStream::kError);
  std::istream in(&in_buffer);
  std::ostream out(&out_buffer);
  std::ostream err(&err_buffer);
  const int status = cli::RunBrixkit(args, in, out, err);
  out.flush();
  err.flush();
  return status;
}

std::u16string Joined(const std::vector<std::u16string>& pieces) {
  std::u16string all;
  for (const auto& piece : pieces) all += piece;
  return all;
}

std::string Joined(const std::vector<std::string>& pieces) {
  std::string all;
  for (const auto& piece : pieces) all += piece;
  return all;
}

// A simulated desktop with no client: the routines here need none.
class ConsoleText : public ClientFixture {};
class BrixkitHelp : public ClientFixture {};
class BrixkitBatch : public ClientFixture {};

// ---- The console's own text --------------------------------------------------

TEST_F(ConsoleText, AConsoleGetsWideCharactersAndAPipeGetsUtf8Bytes) {
  {
    SimConsole console(false, true, true);
    EXPECT_EQ(KitOnConsole(console, {"ReverseText", "caf\u00E9 \u03A9"}), 0);
    EXPECT_EQ(Joined(console.WideWrites(StdStream::kOutput)), u"\u03A9 \u00E9fac\n");
    EXPECT_EQ(console.misdirected, 0);
  }
  {
    SimConsole console(false, false, false);
    EXPECT_EQ(KitOnConsole(console, {"ReverseText", "caf\u00E9 \u03A9"}), 0);
    EXPECT_EQ(Joined(console.ByteWrites(StdStream::kOutput)),
              "\xCE\xA9 \xC3\xA9"
              "fac\r\n");
    EXPECT_EQ(console.misdirected, 0);
  }
  {
    // Standard error to a console, standard output to a file.
    SimConsole console(false, false, true);
    EXPECT_EQ(KitOnConsole(console, {"NoSuch\u00E9"}), 2);
    EXPECT_EQ(Joined(console.WideWrites(StdStream::kError)),
              u"brixkit: no routine named \"NoSuch\u00E9\" (brixkit --list shows them all)\n");
    EXPECT_TRUE(console.ByteWrites(StdStream::kOutput).empty());
    EXPECT_EQ(console.misdirected, 0);
  }
}

TEST_F(ConsoleText, ACharacterCutBetweenTwoWritesReachesTheConsoleWhole) {
  SimConsole console(false, true, false);
  platform::ConsoleWriter writer(console, StdStream::kOutput);
  std::ostream out(&writer);
  // U+00E9 is C3 A9, U+1F600 is F0 9F 98 80: each cut after its first byte(s).
  out << "caf\xC3" << std::flush << "\xA9 \xF0\x9F" << std::flush << "\x98\x80!" << std::flush;
  const std::vector<std::u16string> expected = {u"caf", u"\u00E9 ", u"\U0001F600!"};
  EXPECT_EQ(console.WideWrites(StdStream::kOutput), expected);
}

TEST_F(ConsoleText, TypedLinesAreReadAsUtf8EvenWhenAPairComesInTwoReads) {
  SimConsole console(true, false, false);
  console.Type(u"caf\u00E9 \U0001F600\r\n\u001A\r\n");
  console.longest_read = 6;  // "caf\u00E9 " and the pair's first half, then the rest
  platform::ConsoleReader reader(console);
  std::istream in(&reader);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, "caf\xC3\xA9 \xF0\x9F\x98\x80\r");
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, "\x1A\r");
  EXPECT_FALSE(std::getline(in, line));
  EXPECT_EQ(console.misdirected, 0);
}

TEST_F(ConsoleText, ATypedBatchTakesAccentsAndEndsAtCtrlZ) {
  SimConsole console(true, false, false);
  console.Type(u"ReverseText caf\u00E9\r\n\u001A\r\nReverseText never\r\n");
  EXPECT_EQ(KitOnConsole(console, {"--batch"}), 0);
  EXPECT_EQ(Joined(console.ByteWrites(StdStream::kOutput)),
            "{\"line\":1,\"routine\":\"ReverseText\",\"arguments\":{\"text\":\"caf\xC3\xA9\"},"
            "\"result\":\"\xC3\xA9"
            "fac\"}\r\n");
  EXPECT_TRUE(console.ByteWrites(StdStream::kError).empty());
}

// A file or pipe gets Windows line ends: a LF alone gets its CR, a CR LF
// already there (a text that holds one) stays as it is, even when the CR
// and the LF come in two writes.
TEST_F(ConsoleText, AFileOrPipeGetsCrLfLineEnds) {
  SimConsole console(false, false, false);
  platform::ConsoleWriter writer(console, StdStream::kOutput);
  std::ostream out(&writer);
  out << "one\ntwo\r\nthree\r" << std::flush << "\nfour\n\n" << std::flush;
  EXPECT_EQ(Joined(console.ByteWrites(StdStream::kOutput)), "one\r\ntwo\r\nthree\r\nfour\r\n\r\n");
  // A console takes the characters as they are: it starts a new line on LF.
  SimConsole shown(false, true, false);
  platform::ConsoleWriter to_console(shown, StdStream::kOutput);
  std::ostream on_screen(&to_console);
  on_screen << "one\ntwo\n" << std::flush;
  EXPECT_EQ(Joined(shown.WideWrites(StdStream::kOutput)), u"one\ntwo\n");
}

// ---- Help the Windows way and Ctrl+Z -------------------------------------------

TEST_F(BrixkitHelp, EveryWayOfAskingGivesTheHelp) {
  const std::string help = cli::HelpText();
  const std::vector<std::vector<std::string>> asks = {
      {"--help"}, {"-h"}, {"/?"}, {"help"}, {"help", "help"}, {"HELP", "Help"}, {"--json", "/?"}};
  for (const auto& ask : asks) {
    const KitRun run = Kit(ask);
    EXPECT_EQ(run.status, 0) << ask[0];
    EXPECT_EQ(run.out, help) << ask[0];
    EXPECT_EQ(run.err, "") << ask[0];
  }
  const std::string routine = Kit({"help", "ReverseText"}).out;
  ASSERT_EQ(routine.rfind("brixkit ReverseText text:String\n", 0), 0u) << routine;
  for (const char* ask : {"--help", "-h", "/?"}) EXPECT_EQ(Kit({"reversetext", ask}).out, routine);
  // After -- they are the routine's text.
  EXPECT_EQ(Kit({"ReverseText", "--", "/?"}).out, "?/\n");
}

TEST_F(BrixkitHelp, HelpTellsEveryExitStatus) {
  const std::string help = cli::HelpText();
  for (const char* told :
       {"  2    for a usage error", "  3    when no client runs",
        "  4    when Ctrl-C or Ctrl-Break interrupted it after it had asked the client",
        "  130  when Ctrl-C or Ctrl-Break interrupted it before anything reached the",
        "Ctrl+Z then Enter ends a typed batch"}) {
    EXPECT_NE(help.find(told), std::string::npos) << told;
  }
}

// An 80-column console wraps a longer line mid-word: help, the list and
// every routine's help stay within 80 characters a line.
TEST_F(BrixkitHelp, EveryLineFitsAnEightyColumnConsole) {
  std::vector<std::string> texts{Kit({"--help"}).out, Kit({"--list"}).out};
  for (const char* routine : {"InstantMessage", "SendMail", "AddRoomToListBox", "ClickToolbarIcon",
                              "FindMailDeleteItem", "ReverseText"}) {
    const KitRun run = Kit({"help", routine});
    if (run.status == 0) texts.push_back(run.out);
  }
  ASSERT_GE(texts.size(), 4u);
  for (const std::string& text : texts) {
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      std::size_t characters = 0;
      for (std::size_t k = start; k < end; ++k) {
        characters += (static_cast<unsigned char>(text[k]) & 0xC0) != 0x80 ? 1 : 0;
      }
      EXPECT_LE(characters, 80u) << text.substr(start, end - start);
    }
  }
}

// A script reading standard output gets JSON whatever went wrong, with the
// same status as without --json.
TEST_F(BrixkitHelp, WithJsonEveryFailureIsAJsonObjectOnStandardOutputToo) {
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out;
  } cases[] = {
      {{"--json", "NoSuchRoutine"},
       2,
       "{\"error\":\"no routine named \\\"NoSuchRoutine\\\" (brixkit --list shows them "
       "all)\"}\n"},
      {{"--json", "ReverseText"}, 2, ""},
      {{"--json", "--colour"},
       2,
       "{\"error\":\"unknown option --colour (brixkit --help tells the options)\"}\n"},
      {{"--json"}, 2, "{\"error\":\"no routine given (brixkit --list shows them all)\"}\n"},
      {{"--json", "help", "Nothing"},
       2,
       "{\"error\":\"no routine named \\\"Nothing\\\" (brixkit --list shows them all)\"}\n"},
  };
  for (const auto& c : cases) {
    const KitRun run = Kit(c.args);
    EXPECT_EQ(run.status, c.status) << c.args.back();
    if (!c.out.empty()) {
      EXPECT_EQ(run.out, c.out) << c.args.back();
    }
    EXPECT_EQ(run.out.rfind("{\"error\":", 0), 0u) << run.out;
    EXPECT_NE(run.err, "") << c.args.back();
    // The same failure without --json: the same status, nothing on standard output.
    std::vector<std::string> plain(c.args.begin() + 1, c.args.end());
    const KitRun without = Kit(plain);
    EXPECT_EQ(without.status, c.status);
    EXPECT_EQ(without.out, "");
  }
}

TEST_F(BrixkitBatch, ALineOfCtrlZEndsTheBatchAsTheEndOfInputDoes) {
  const KitRun run = Kit({"--batch"}, "ReverseText ab\r\n\x1a\r\nReverseText cd\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "{\"line\":1,\"routine\":\"ReverseText\",\"arguments\":{\"text\":\"ab\"},"
            "\"result\":\"ba\"}\n");
  // Only a line that is the character alone ends it.
  const KitRun inside = Kit({"--batch"}, "ReverseText $'a\\x1a'\n");
  EXPECT_EQ(inside.status, 0);
  EXPECT_NE(inside.out.find("\"result\":\"\\u001aa\""), std::string::npos) << inside.out;
}

// ---- A missing client -----------------------------------------------------------

class NoClientTest : public ClientFixture {
 protected:
  void TearDown() override { aol::Limits() = aol::WaitLimits{}; }
  // What the program sent or posted to any window but its own.
  int MessagesOut() const {
    int n = 0;
    for (const auto& call : ProgramCalls()) {
      n += call.name == "SendMessage" || call.name == "SendMessageText" ||
           call.name == "PostMessage";
    }
    return n;
  }
};

TEST_F(NoClientTest, ARoutineThatNeedsTheClientDoesNothingSaysSoAndEndsWith3) {
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"ChatSend", "hi"}, "brixkit: no client is running; ChatSend did nothing\n"},
      {{"GetScreenName"}, "brixkit: no client is running; GetScreenName did nothing\n"},
      {{"addroomtolistbox", "false"},
       "brixkit: no client is running; AddRoomToListBox did nothing\n"},
      {{"--wait", "30", "WaitForChatRoom", "Lobby"},
       "brixkit: no client is running; WaitForChatRoom did nothing\n"},
      {{"SendChatLines", "a long enough line"},
       "brixkit: no client is running; SendChatLines did nothing\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    sim.ClearCalls();
    const double before = sim.Now();
    const KitRun run = Kit(c.args);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(MessagesOut(), 0);
    EXPECT_LT(sim.Now() - before, 0.1);  // nothing waited for
  }
}

TEST_F(NoClientTest, RoutinesThatNeedNoClientRunAsEver) {
  const platform::Hwnd own = OwnControl("Edit");
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%x", own);
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"ReverseText", "abc"}, "cba\n"},
      {{"SetText", hex, "set"}, ""},
      {{"GetCaption", "0"}, "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const KitRun run = Kit(c.args);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");
  }
  EXPECT_EQ(TextOf(own), "set");
}

TEST_F(NoClientTest, JsonCarriesClientFalseAndANullResult) {
  const KitRun run = Kit({"--json", "GetMailSubject", "2"});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.out,
            "{\"routine\":\"GetMailSubject\",\"arguments\":{\"index\":2},\"result\":null,"
            "\"client\":false}\n");
  EXPECT_EQ(run.err, "brixkit: no client is running; GetMailSubject did nothing\n");
}

TEST_F(NoClientTest, ABatchMarksEachSuchLineAndEndsWith3UnlessAUsageErrorGives2) {
  const KitRun run = Kit({"--batch"}, "GetScreenName\nReverseText ab\nstatus\n");
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.out,
            "{\"line\":1,\"routine\":\"GetScreenName\",\"arguments\":{},\"result\":null,"
            "\"client\":false}\n"
            "{\"line\":2,\"routine\":\"ReverseText\",\"arguments\":{\"text\":\"ab\"},"
            "\"result\":\"ba\"}\n"
            "{\"line\":3,\"client\":false}\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(Kit({"--batch"}, "GetScreenName\nNoSuchRoutine\n").status, 2);
  EXPECT_EQ(Kit({"--batch"}, "ReverseText ab\n").status, 0);
  EXPECT_EQ(Kit({"--batch"}, "status\n").status, 3);
}

TEST_F(NoClientTest, AClientThatStartsMidBatchIsFoundByTheLinesAfter) {
  StartClient();
  const KitRun run = Kit({"--batch"}, "GetScreenName\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("\"client\":true"), std::string::npos) << run.out;
}

// ---- Ctrl-C and Ctrl-Break ---------------------------------------------------------

class InterruptTest : public ClientFixture {
 protected:
  void SetUp() override {
    StartClient();
    AsClient([](auto& c) { return c.account().SignOn(); });
  }
  void TearDown() override { aol::Limits() = aol::WaitLimits{}; }
  void InterruptAfter(double seconds) {
    sim.At(sim.Now() + seconds, [this] { sim.Interrupt(); });
  }
};

TEST_F(InterruptTest, ARoutineCutShortPrintsNoResultAndEndsWith130) {
  InterruptAfter(1.0);
  const double before = sim.Now();
  const KitRun run = Kit({"--wait", "30", "WaitForChatRoom", "Town Square"});
  EXPECT_EQ(run.status, 130);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "brixkit: interrupted during WaitForChatRoom, before anything reached the client\n");
  EXPECT_LT(sim.Now() - before, 1.5);  // the wait ended at once
}

// What counts as asking the client: any message to its windows but a read.
// (After Ctrl-C, 130 says nothing was asked; reading must not spoil that.)
TEST_F(InterruptTest, ReadsAreNoRequestsAndEverythingElseSentToTheClientIs) {
  const platform::Hwnd room = OpenRoom("Lobby", {"Zed"});
  const platform::Hwnd list = sim.FindWindowEx(room, 0, "_AOL_Listbox");
  const struct {
    const char* what;
    std::function<void()> send;
    bool request;
  } cases[] = {
      {"WM_GETTEXT", [&] { sim.SendMessageGetText(room, 0x000D, 256, 256); }, false},
      {"WM_GETTEXTLENGTH", [&] { sim.SendMessage(room, 0x000E, 0, 0); }, false},
      {"LB_GETCOUNT", [&] { sim.SendMessage(list, 0x018B, 0, 0); }, false},
      {"LB_GETITEMDATA", [&] { sim.SendMessage(list, 0x0199, 0, 0); }, false},
      {"WM_SETTEXT", [&] { sim.SendMessageText(room, 0x000C, 0, "x"); }, true},
      {"LB_SETCURSEL", [&] { sim.SendMessage(list, 0x0186, 0, 0); }, true},
      {"WM_CHAR posted", [&] { sim.PostMessage(room, 0x0102, 'a', 0); }, true},
      {"WM_CLOSE posted", [&] { sim.PostMessage(list, 0x0010, 0, 0); }, true},
  };
  for (const auto& c : cases) {
    const std::uint64_t before = platform::RequestsMade();
    c.send();
    EXPECT_EQ(platform::RequestsMade() - before, c.request ? 1u : 0u) << c.what;
  }
}

// A slow client: the keyword has gone to it when Ctrl-C comes, so its IM
// window may still open and the IM go out. Not 130, which says nothing
// happened: 4, with the call as typed.
TEST_F(InterruptTest, OnceTheClientWasAskedTheStatusSaysItMayStillHappen) {
  client->script().im_window_delay = 30.0;
  InterruptAfter(1.0);
  const KitRun run = Kit({"InstantMessage", "Zed", "hello there"});
  EXPECT_EQ(run.status, 4);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "brixkit: interrupted during InstantMessage, after the client was asked:\n"
            "  InstantMessage Zed \"hello there\"\n"
            "brixkit: the client may still do it; check before you try again\n");
  InterruptAfter(1.0);
  const KitRun json = Kit({"--json", "InstantMessage", "Zed", "hello there"});
  EXPECT_EQ(json.status, 4);
  EXPECT_EQ(json.out,
            "{\"routine\":\"InstantMessage\",\"arguments\":{\"screenName\":\"Zed\",\"message\":"
            "\"hello there\"},\"error\":\"interrupted\",\"clientAsked\":true}\n");
}

TEST_F(InterruptTest, ABatchStopsAfterTheRunningLineAndSaysWhichLine) {
  InterruptAfter(1.0);
  const double before = sim.Now();
  const KitRun run = Kit({"--batch"},
                         "ReverseText ab\n"
                         "--wait 30 WaitForChatRoom $'Town Square'\n"
                         "ChatSend never\n");
  EXPECT_EQ(run.status, 130);
  EXPECT_EQ(run.out,
            "{\"line\":1,\"routine\":\"ReverseText\",\"arguments\":{\"text\":\"ab\"},"
            "\"result\":\"ba\"}\n"
            "{\"line\":2,\"error\":\"interrupted\",\"clientAsked\":false}\n");
  EXPECT_EQ(run.err,
            "brixkit: interrupted during line 2, before anything reached the client\n"
            "brixkit: the lines after it did not run\n");
  EXPECT_TRUE(client->AllRoomLineBytes().empty());
  EXPECT_LT(sim.Now() - before, 1.5);  // the running line's wait ended at once
}

TEST_F(InterruptTest, AnInterruptBeforeTheFirstLineRunsNone) {
  sim.Interrupt();  // as if it came while the batch read its input
  const KitRun run = Kit({"--batch"}, "ReverseText ab\n");
  EXPECT_EQ(run.status, 130);
  EXPECT_EQ(run.out, "{\"error\":\"interrupted\",\"clientAsked\":false}\n");
  EXPECT_EQ(run.err, "brixkit: interrupted before the first line\n");
}

TEST_F(InterruptTest, CheckOnlineCutShortStillDismissesTheBoxItOpened) {
  OpenRoom("Lobby", {"Zed"});
  client->script().online = {"Zed"};
  client->script().answer_text_delay = 5.0;  // the box shows; its text comes late
  InterruptAfter(2.0);
  const KitRun run = Kit({"CheckOnline", "Zed"});
  EXPECT_EQ(run.status, 4);  // its keyword had gone to the client
  EXPECT_EQ(run.out, "");
  sim.RunFor(10);
  EXPECT_EQ(sim.FindWindow("#32770", std::string_view("America Online")), 0u);
  EXPECT_TRUE(client->ImWindows().empty());
}

}  // namespace
