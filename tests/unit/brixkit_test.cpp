// brixkit's command line: the routines it offers, how it reads their
// arguments, and what it prints, against the substitute client.
#include "cli/brixkit.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "aol/core/wait_limits.h"
#include "cli/routine.h"
#include "client_fixture.h"

namespace {

using platform::Hwnd;
using testing_support::ClientFixture;

struct KitRun {
  int status;
  std::string out;
  std::string err;
};

KitRun Kit(const std::vector<std::string>& args) {
  KitRun run{0, "", ""};
  run.status = cli::RunBrixkit(args, run.out, run.err);
  return run;
}

class BrixkitTest : public ClientFixture {
 protected:
  void TearDown() override { aol::Limits() = aol::WaitLimits{}; }
};

TEST_F(BrixkitTest, EveryRoutineOfTheChatAndCoreToolkitIsOfferedOnce) {
  std::set<std::string> names;
  for (const cli::Routine& routine : cli::AllRoutines()) {
    EXPECT_TRUE(names.insert(std::string(routine.name)).second) << routine.name;
  }
  for (const char* name : {"FindChatRoom",
                           "ChatSend",
                           "Keyword",
                           "EnterRoom2",
                           "EnterRoom21",
                           "EnterRoom61",
                           "InstantMessage",
                           "CheckOnline",
                           "GetScreenName",
                           "CountRoomMembers",
                           "AddRoomToListBox",
                           "AddRoomToComboBox",
                           "WaitForChatRoom",
                           "FindMessageWindow",
                           "FindImWindow",
                           "GetImText",
                           "GetLastImMessage",
                           "GetImSender",
                           "SendImReply",
                           "FindMemberWindow",
                           "ClickMemberCheckbox",
                           "ClickMemberCheckboxByName"}) {
    EXPECT_EQ(names.count(name), 1u) << name;
  }
}

TEST_F(BrixkitTest, TheListGivesEachRoutineWithItsArgumentsAndWhatItPrints) {
  const KitRun run = Kit({"--list"});
  EXPECT_EQ(run.status, 0);
  for (const char* line :
       {"GetScreenName -> String\n", "CountRoomMembers -> Long\n",
        "CheckOnline screenName:String -> Boolean\n", "FindChatRoom -> window\n",
        "ChatSend text:String\n", "InstantMessage screenName:String message:String\n",
        "AddRoomToComboBox includeSelf:Boolean -> combo entries\n",
        "ClickMemberCheckbox index:Long\n"}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line;
  }
  EXPECT_NE(Kit({"--help"}).out.find("usage: brixkit"), std::string::npos);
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
  };
  for (const auto& c : cases) {
    sim.ClearCalls();
    const KitRun run = Kit(c.args);
    EXPECT_EQ(run.status, 2) << c.err;
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(ProgramCalls().empty()) << c.err;  // checked before anything is sent
  }
}

TEST_F(BrixkitTest, ResultsPrintAsTheirKindAndRoutinesMatchIgnoringCase) {
  StartClient();
  AsClient([](auto& c) { return c.account().SignOn(); });
  const Hwnd room = OpenRoom("Lobby", {"Zed", "BrixUser", "Zo\u00EB"});
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%x\n", room);
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"FindChatRoom"}, hex},
      {{"findchatroom"}, hex},
      {{"FindImWindow"}, "0\n"},
      {{"GetScreenName"}, "BrixUser\n"},
      {{"CountRoomMembers"}, "3\n"},
      {{"AddRoomToListBox", "false"}, "Zed\nZo\u00EB\n"},
      {{"ADDROOMTOLISTBOX", "TRUE"}, "Zed\nBrixUser\nZo\u00EB\n"},
      {{"AddRoomToComboBox", "false"}, "Zed\nZo\u00EB\n"},
      {{"ClickMemberCheckbox", "-1"}, ""},
      {{"ChatSend", "--not an option"}, ""},
  };
  for (const auto& c : cases) {
    const KitRun run = Kit(c.args);
    EXPECT_EQ(run.status, 0) << c.args[0];
    EXPECT_EQ(run.out, c.out) << c.args[0];
    EXPECT_EQ(run.err, "");
  }
  EXPECT_EQ(client->Transcript(room), std::vector<std::string>{"--not an option"});
}

TEST_F(BrixkitTest, ABooleanResultPrintsAsTrueOrFalse) {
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
  EXPECT_DOUBLE_EQ(aol::Limits().window_appears, 1.5);
  EXPECT_DOUBLE_EQ(aol::Limits().client_answers, 1.5);
  EXPECT_DOUBLE_EQ(aol::Limits().mail_sends, 1.5);
}

}  // namespace
