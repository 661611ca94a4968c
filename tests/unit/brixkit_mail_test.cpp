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

TEST_F(BrixkitMailTest, TheListNamesEveryMailRoutineWithItsArguments) {
  ASSERT_EQ(Run({"--list"}), 0);
  for (const char* line :
       {"CountMail -> Long\n", "GetMailSender index:Long -> String\n",
        "FindTabbedMailbox -> window\n", "CountMailTab3 -> Long\n", "OpenMailTab2 index:Long\n",
        "DeleteMailTab1 index:Long\n", "ListMailSubjectsTab3 -> list entries\n",
        "DeleteDuplicateMail showProgress:Boolean\n",
        "DeleteDuplicateMailTab1 showProgress:Boolean\n", "KeepMailFromSender name:String\n",
        "SendMail recipient:String subject:String body:String\n", "FindSendWindow -> window\n",
        "ForwardMail recipient:String body:String signSubject:Boolean\n",
        "CountMailErrors -> Long\n", "GetMailErrorName index:Long -> String\n",
        "CloseMailWindows\n", "IsScreenNameAlive screenName:String -> Boolean\n"}) {
    EXPECT_NE(out.find(line), std::string::npos) << line;
  }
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
