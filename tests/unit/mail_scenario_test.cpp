// The substitute's mail options, scenario files and log lines.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "aol/toolkit/mailbox.h"
#include "mail_fixture.h"
#include "substitute/scenario.h"

namespace {

using substitute::Scenario;
using testing_support::MailFixture;
using testing_support::Received;
using Lines = std::vector<std::string>;

bool NoFiles(const std::string&, std::string&) { return false; }

TEST(MailScenarioTest, MailOptionsFillBothMailboxesWithTheirEscapes) {
  Scenario s;
  ASSERT_EQ(substitute::ParseArguments({"--mail",
                                        "Zed|Hello",
                                        "--mail",
                                        "Mo|a|b",
                                        "--mail-entry",
                                        "no\\ttab\\0x\\\\y",
                                        "--mail",
                                        "Ü\\x23|\\x23 one",
                                        "--tab-mail",
                                        "2:Quorv|Hi",
                                        "--tab-entry",
                                        "3:raw",
                                        "--tab-shown",
                                        "2",
                                        "--compose-buttons",
                                        "13",
                                        "--compose-buttons-at-first",
                                        "4",
                                        "--mail-send-delay",
                                        "2.5",
                                        "--unreachable",
                                        "Nobody"},
                                       s, NoFiles),
            "");
  EXPECT_EQ(s.mail.plain, (Lines{"05/17/99\tZed\tHello", "05/17/99\tMo\ta|b",
                                 std::string("no\ttab\0x\\y", 10), "05/17/99\tÜ#\t# one"}));
  EXPECT_TRUE(s.mail.tabs[0].empty());
  EXPECT_EQ(s.mail.tabs[1], (Lines{"05/17/99\tQuorv\tHi"}));
  EXPECT_EQ(s.mail.tabs[2], (Lines{"raw"}));
  EXPECT_EQ(s.mail.tab_shown, 2);
  EXPECT_EQ(s.script.compose_buttons, 13);
  EXPECT_EQ(s.script.compose_buttons_at_first, 4);
  EXPECT_DOUBLE_EQ(s.script.mail_send_delay, 2.5);
  EXPECT_EQ(s.script.unreachable.count("Nobody"), 1u);
}

TEST(MailScenarioTest, ListsThatChangeUnderTheReader) {
  Scenario s;
  EXPECT_EQ(s.script.mail_claims, -1);  // none of it unless asked
  EXPECT_EQ(s.script.close_at_entry, -1);
  EXPECT_EQ(s.script.user_deletes_at, -1);
  EXPECT_EQ(s.script.mail_arrives_at, -1);
  EXPECT_EQ(s.script.switch_page_at_select, -1);
  ASSERT_EQ(substitute::ParseArguments({"--mail-claims", "2147483647", "--close-at-entry", "4",
                                        "--user-deletes-at-entry", "2=0", "--mail-arrives-at-entry",
                                        "2=Zed|new\\x23", "--switch-page-at-select", "2"},
                                       s, NoFiles),
            "");
  EXPECT_EQ(s.script.mail_claims, 2147483647);
  EXPECT_EQ(s.script.close_at_entry, 4);
  EXPECT_EQ(s.script.user_deletes_at, 2);
  EXPECT_EQ(s.script.user_deletes, 0);
  EXPECT_EQ(s.script.mail_arrives_at, 2);
  EXPECT_EQ(s.script.mail_arrives.substr(s.script.mail_arrives.find('\t')), "\tZed\tnew#");
  EXPECT_EQ(s.script.switch_page_at_select, 2);
}

TEST(MailScenarioTest, MailMistakesAreReported) {
  const struct {
    std::vector<std::string> args;
    const char* complaint;
  } cases[] = {
      {{"--mail", "no bar"}, "SENDER|SUBJECT"},
      {{"--mail-entry", "bad \\q escape"}, "bad escape"},
      {{"--mail-entry", "ends in \\"}, "bad escape"},
      {{"--mail-entry", "short \\x2"}, "bad escape"},
      {{"--tab-mail", "4:Zed|Hi"}, "page from 1 to 3"},
      {{"--tab-mail", "Zed|Hi"}, "page from 1 to 3"},
      {{"--tab-entry", "0:x"}, "page from 1 to 3"},
      {{"--tab-pages", "5"}, "page from 1 to 3"},
      {{"--compose-buttons", "-1"}, "from 0 to 64"},
      {{"--compose-buttons", "65"}, "from 0 to 64"},
      {{"--plain-mailbox", "maybe"}, "yes or no"},
      {{"--compose-delay", "later"}, "not a number"},
      {{"--tab-mail", "3:Zed|Hi", "--tab-pages", "2"},
       "tab-pages 2 leaves out the mail given for page 3"},
      {{"--tab-pages", "1", "--tab-entry", "2:x"},
       "tab-pages 1 leaves out the mail given for page 2"},
      {{"--mail-claims", "-1"}, "count from 0 to 2147483647"},
      {{"--close-at-entry", "x"}, "close-at-entry wants an entry from 0"},
      {{"--user-deletes-at-entry", "3"}, "N=M"},
      {{"--user-deletes-at-entry", "3=-1"}, "N=M"},
      {{"--mail-arrives-at-entry", "3=Zed"}, "N=SENDER|SUBJECT"},
      {{"--switch-page-at-select", "4"}, "page from 1 to 3"},
  };
  for (const auto& c : cases) {
    Scenario s;
    const std::string error = substitute::ParseArguments(c.args, s, NoFiles);
    EXPECT_NE(error.find(c.complaint), std::string::npos) << c.args[1] << ": " << error;
  }
}

TEST(MailScenarioTest, MailLogLinesNameTheirKind) {
  const struct {
    Received::Kind kind;
    const char* line;
  } cases[] = {
      {Received::Kind::kMailOpened, "MAIL-OPENED\t1.000\tplain\t64095A6564096869\td\tZed\thi"},
      {Received::Kind::kMailDeleted, "MAIL-DELETED\t1.000\tplain\t64095A6564096869\td\tZed\thi"},
      {Received::Kind::kMailSent, "MAIL-SENT\t1.000\tplain\t64095A6564096869\td\tZed\thi"},
      {Received::Kind::kMailForwarded,
       "MAIL-FORWARDED\t1.000\tplain\t64095A6564096869\td\tZed\thi"},
      {Received::Kind::kMailRefused, "MAIL-REFUSED\t1.000\tplain\t64095A6564096869\td\tZed\thi"},
      {Received::Kind::kMailDiscarded,
       "MAIL-DISCARDED\t1.000\tplain\t64095A6564096869\td\tZed\thi"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(substitute::FormatLogLine({c.kind, 0, "d\tZed\thi", 1.0, "plain"}, ""), c.line);
  }
}

class MailScenarioClientTest : public MailFixture {};

TEST_F(MailScenarioClientTest, AScenarioOpensTheMailboxesItFills) {
  Scenario s;
  ASSERT_EQ(substitute::ParseArguments(
                {"--mail", "Zed|One", "--tab-mail", "2:Mo|Two", "--tab-entry", "1:x\\ty\\tz"}, s,
                NoFiles),
            "");
  {
    auto scope = sim.AsProcess(client_pid);
    substitute::ApplyScenario(s, *client);
  }
  EXPECT_EQ(aol::toolkit::CountMail(), 1);
  EXPECT_EQ(aol::toolkit::GetMailSubject(0), "One");
  EXPECT_EQ(aol::toolkit::CountMailTab1(), 1);
  EXPECT_EQ(aol::toolkit::GetMailSenderTab1(0), "y");
  EXPECT_EQ(aol::toolkit::CountMailTab2(), 1);
  EXPECT_EQ(aol::toolkit::CountMailTab3(), 0);  // two pages: the last used
}

TEST_F(MailScenarioClientTest, EmptyMailboxesOpenOnlyWhenAsked) {
  Scenario none;
  Scenario both;
  ASSERT_EQ(substitute::ParseArguments({"--plain-mailbox", "yes", "--tabbed-mailbox", "yes"}, both,
                                       NoFiles),
            "");
  {
    auto scope = sim.AsProcess(client_pid);
    substitute::ApplyScenario(none, *client);
  }
  EXPECT_EQ(aol::toolkit::FindTabbedMailbox(), 0u);
  EXPECT_TRUE(ClientWindows("Incoming/Saved Mail").empty());
  {
    auto scope = sim.AsProcess(client_pid);
    substitute::ApplyScenario(both, *client);
  }
  EXPECT_NE(aol::toolkit::FindTabbedMailbox(), 0u);
  EXPECT_EQ(ClientWindows("Incoming/Saved Mail").size(), 1u);
  EXPECT_EQ(aol::toolkit::CountMail(), 0);
}

}  // namespace
