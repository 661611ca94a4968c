// A client that stops answering midway through a long mail list: every
// routine that reads the list ends within one send bound, sends the client
// nothing more after the message it left unanswered, and keeps what it had.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "aol/toolkit/mail_lists.h"
#include "aol/toolkit/mailbox.h"
#include "mail_fixture.h"

namespace {

using platform::Hwnd;
using testing_support::MailFixture;
namespace tk = aol::toolkit;

using Texts = std::vector<std::string>;

// The client hangs when asked for the length of this entry.
constexpr int kHangsAt = 3;

struct HungCase {
  const char* name;
  std::function<void(Hwnd list_box, Hwnd progress)> run;
  Texts listed;  // what the caller's list box holds afterwards
};

void PrintTo(const HungCase& c, std::ostream* os) { *os << c.name; }

class MailHungClientTest : public MailFixture, public ::testing::WithParamInterface<HungCase> {};

TEST_P(MailHungClientTest, EndsWithinOneSendBoundAndSendsNothingMoreAfterNoAnswer) {
  MakeCallerWindow();
  // Fifty mails from one sender, no two alike: every weeder reads on past
  // entry 3 if the client lets it, and deletes nothing.
  Texts entries;
  for (int n = 0; n < 50; ++n) entries.push_back("d\tZed\tsubject " + std::to_string(n));
  OpenPlain(entries);
  OpenTabbed({entries, entries, entries});
  client->script().hang_at_entry = kHangsAt;
  aol::Limits().message_handled = 2.0;

  sim.ClearCalls();
  const double start = sim.Now();
  GetParam().run(list_box, progress);
  // One send bound, and the small steps of its yields.
  EXPECT_LE(sim.Now() - start, 2.5);

  // The message left unanswered is the length of entry 3; after it the
  // client is sent nothing at all, above all not the entry's text.
  const auto calls = ProgramCalls();
  std::size_t unanswered = calls.size();
  for (std::size_t k = 0; k < calls.size(); ++k) {
    if (calls[k].name == "SendMessage" && calls[k].msg == platform::kLbGetTextLen &&
        calls[k].w == kHangsAt) {
      unanswered = k;
      break;
    }
  }
  ASSERT_LT(unanswered, calls.size()) << "entry 3 was never asked for";
  for (std::size_t k = unanswered + 1; k < calls.size(); ++k) {
    const auto window = sim.Inspect(calls[k].window);
    const bool to_client = window && window->pid == client_pid;
    EXPECT_FALSE(calls[k].name == "SendMessage" && to_client)
        << "sent 0x" << std::hex << calls[k].msg << " after the client stopped answering";
  }
  EXPECT_EQ(ListBoxItems(), GetParam().listed);
}

const Texts kFirstThree{"1)   subject 0", "2)   subject 1", "3)   subject 2"};

INSTANTIATE_TEST_SUITE_P(
    TwelveRoutines, MailHungClientTest,
    ::testing::Values(
        HungCase{
            "GetMailSender", [](Hwnd, Hwnd) { EXPECT_EQ(tk::GetMailSender(kHangsAt), ""); }, {}},
        HungCase{
            "GetMailSubject", [](Hwnd, Hwnd) { EXPECT_EQ(tk::GetMailSubject(kHangsAt), ""); }, {}},
        HungCase{"GetMailSenderTab1",
                 [](Hwnd, Hwnd) { EXPECT_EQ(tk::GetMailSenderTab1(kHangsAt), ""); },
                 {}},
        HungCase{"GetMailSubjectTab1",
                 [](Hwnd, Hwnd) { EXPECT_EQ(tk::GetMailSubjectTab1(kHangsAt), ""); },
                 {}},
        HungCase{"ListMailSubjects", [](Hwnd box, Hwnd) { tk::ListMailSubjects(box); },
                 kFirstThree},
        HungCase{"ListMailSubjectsTab1", [](Hwnd box, Hwnd) { tk::ListMailSubjectsTab1(box); },
                 kFirstThree},
        HungCase{"ListMailSubjectsTab2", [](Hwnd box, Hwnd) { tk::ListMailSubjectsTab2(box); },
                 kFirstThree},
        HungCase{"ListMailSubjectsTab3", [](Hwnd box, Hwnd) { tk::ListMailSubjectsTab3(box); },
                 kFirstThree},
        HungCase{"DeleteDuplicateMail",
                 [](Hwnd, Hwnd progress) { tk::DeleteDuplicateMail(progress, true); },
                 {}},
        HungCase{"DeleteDuplicateMailTab1",
                 [](Hwnd, Hwnd progress) { tk::DeleteDuplicateMailTab1(progress, true); },
                 {}},
        HungCase{
            "DeleteMailFromSender", [](Hwnd, Hwnd) { tk::DeleteMailFromSender("Nobody"); }, {}},
        HungCase{"KeepMailFromSender", [](Hwnd, Hwnd) { tk::KeepMailFromSender("Zed"); }, {}}),
    [](const ::testing::TestParamInfo<HungCase>& info) { return std::string(info.param.name); });

}  // namespace
