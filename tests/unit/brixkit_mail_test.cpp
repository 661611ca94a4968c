// brixkit's mail routines over the simulated desktop: what they print and
// what the client got.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/brixkit.h"
#include "mail_fixture.h"

namespace {

using testing_support::MailFixture;
using testing_support::Received;
using Lines = std::vector<std::string>;

class BrixkitMailTest : public MailFixture {
 protected:
  int Run(const std::vector<std::string>& args) {
    out.clear();
    err.clear();
    return cli::RunBrixkit(args, out, err);
  }
  std::string out;
  std::string err;
};

TEST_F(BrixkitMailTest, TheListAndHelpNameEveryMailRoutineWithItsArguments) {
  ASSERT_EQ(Run({"--list"}), 0);
  const std::string mail = out.substr(out.find("\nMail:\n"));
  for (const char* name :
       {"CountMail", "GetMailSender", "FindTabbedMailbox", "CountMailTab3", "OpenMailTab2",
        "DeleteMailTab1", "ListMailSubjectsTab3", "DeleteDuplicateMail", "DeleteDuplicateMailTab1",
        "KeepMailFromSender", "SendMail", "FindSendWindow", "ForwardMail", "CountMailErrors",
        "GetMailErrorName", "CloseMailWindows", "IsScreenNameAlive"}) {
    EXPECT_NE(mail.find("\n  " + std::string(name) + " "), std::string::npos) << name;
  }
  for (const auto& [name, usage] : std::vector<std::pair<std::string, std::string>>{
           {"GetMailSender", "brixkit GetMailSender index:Long\n"},
           {"ListMailSubjectsTab3", "brixkit ListMailSubjectsTab3\n"},
           {"DeleteDuplicateMail", "brixkit DeleteDuplicateMail showProgress:Boolean\n"},
           {"SendMail", "brixkit SendMail recipient:String subject:String body:String\n"},
           {"ForwardMail",
            "brixkit ForwardMail recipient:String body:String signSubject:Boolean\n"},
           {"IsScreenNameAlive", "brixkit IsScreenNameAlive screenName:String\n"}}) {
    ASSERT_EQ(Run({"help", name}), 0);
    EXPECT_EQ(out.rfind(usage, 0), 0u) << out;
  }
  ASSERT_EQ(Run({"help", "ListMailSubjects"}), 0);
  EXPECT_NE(out.find("Prints: the entries, one a line\n"), std::string::npos) << out;
  ASSERT_EQ(Run({"help", "IsScreenNameAlive"}), 0);
  EXPECT_NE(out.find("  the client's \"Error\" window with its text: up to 60 s\n"),
            std::string::npos)
      << out;
}

TEST_F(BrixkitMailTest, StatusTellsWhetherAMailboxIsOpen) {
  ASSERT_EQ(Run({"status"}), 0);
  EXPECT_EQ(out, "client: running\nsigned on: nobody\nchat room: none\nmailbox: none\n");
  OpenPlain({"d\tZed\tHello"});
  ASSERT_EQ(Run({"status"}), 0);
  EXPECT_EQ(out,
            "client: running\nsigned on: nobody\nchat room: none\n"
            "mailbox: open (Incoming/Saved Mail)\n");
  ASSERT_EQ(Run({"--json", "status"}), 0);
  EXPECT_EQ(out, "{\"client\":true,\"screenName\":null,\"chatRoom\":null,\"mailbox\":true}\n");
}

TEST_F(BrixkitMailTest, StatusTellsATabbedMailboxToo) {
  OpenTabbed({{"d\tZed\tHello"}});
  ASSERT_EQ(Run({"status"}), 0);
  EXPECT_EQ(out, "client: running\nsigned on: nobody\nchat room: none\nmailbox: open (tabbed)\n");
}

TEST_F(BrixkitMailTest, JsonGivesTheEntriesOfTheList) {
  OpenPlain({"d\tZed\tHello", "d\tMo\t\u20acuro"});
  ASSERT_EQ(Run({"--json", "ListMailSubjects"}), 0);
  EXPECT_EQ(out,
            "{\"routine\":\"ListMailSubjects\",\"arguments\":{},\"result\":null,"
            "\"entries\":[\"1)   Hello\",\"2)   \u20acuro\"],\"client\":true}\n");
}

TEST_F(BrixkitMailTest, ListingPrintsTheEntriesItAppended) {
  OpenPlain({"d\tZed\tHello", "d\tMo\t€uro"});
  ASSERT_EQ(Run({"ListMailSubjects"}), 0);
  EXPECT_EQ(out, "1)   Hello\n2)   €uro\n");
  ASSERT_EQ(Run({"getmailsender", "1"}), 0);
  EXPECT_EQ(out, "Mo\n");
}

TEST_F(BrixkitMailTest, TheWeederGetsAWindowOfBrixkitsOwnForProgress) {
  OpenPlain({"1\tZed\tHi", "2\tZed\tHi", "3\tMo\tHi"});
  sim.ClearCalls();
  ASSERT_EQ(Run({"DeleteDuplicateMail", "true"}), 0);
  EXPECT_EQ(client->mailboxes().PlainEntries(), (Lines{"1\tZed\tHi", "3\tMo\tHi"}));
  // Its captions went to brixkit's own window, and came back to "brixkit".
  Lines captions;
  for (const auto& call : ProgramCalls()) {
    if (call.name == "SendMessage" && call.msg == platform::kWmSetText)
      captions.push_back(call.text);
  }
  EXPECT_EQ(captions, (Lines{"Checking #0 with #1", "Checking #0 with #1", "Checking #0 with #2",
                             "Checking #1 with #2", "brixkit"}));
}

TEST_F(BrixkitMailTest, UsageErrorsReachNothing) {
  OpenPlain({"d\tZed\tHello"});
  sim.ClearCalls();
  EXPECT_EQ(Run({"OpenMail"}), 2);
  EXPECT_EQ(err, "brixkit: OpenMail takes (index:Long), got 0 arguments\n");
  EXPECT_EQ(Run({"OpenMail", "2147483648"}), 2);
  EXPECT_EQ(Run({"DeleteDuplicateMail", "yes"}), 2);
  EXPECT_EQ(Run({"SendMail", "Zed", "Hi"}), 2);
  for (const auto& call : ProgramCalls()) EXPECT_NE(call.name, "SendMessage");
  sim.RunFor(1);
  EXPECT_TRUE(Logged(Received::Kind::kMailOpened).empty());
}

}  // namespace
