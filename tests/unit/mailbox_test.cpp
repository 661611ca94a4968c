// Counting and reading the client's mailbox, in both of its forms.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "aol/toolkit/mailbox.h"
#include "mail_fixture.h"

namespace {

using platform::Hwnd;
using testing_support::ExpectTrace;
using testing_support::MailFixture;
namespace tk = aol::toolkit;

class MailboxTest : public MailFixture {};

TEST_F(MailboxTest, AnEntrySplitsIntoSenderAndSubjectAtItsFirstTwoTabs) {
  const struct {
    std::string entry;
    std::string sender;
    std::string subject;
  } cases[] = {
      {"a\tb\tc", "b", "c"},
      {"x\t\ty", "", "y"},
      {"no tab at all", "", "no tab at all"},
      {"one\ttab", "", "one\ttab"},
      {"05/17/99\tZed\tre:\tmore\ttabs", "Zed", "re:\tmore\ttabs"},
      {"05/17/99\tZed\t", "Zed", ""},
      {"\t\t", "", ""},
      {"", "", ""},
      // The client hands an entry out up to its first NUL, as Windows copies it.
      {std::string("d\tZed\tHi\0there", 15), "Zed", "Hi"},
      {std::string("d\tZ\0ed\tHi", 9), "", "d\tZ"},
      {"d\tZoë\t€uro ·• ‰", "Zoë", "€uro ·• ‰"},
      // The client is an ANSI program: it holds Windows' look-alikes.
      {"d\tŁukasz\tΩmega", "Lukasz", "Omega"},
  };
  for (const auto& c : cases) {
    const Hwnd mailbox = OpenPlain({"first\tFirst\tentry", c.entry});
    EXPECT_EQ(tk::CountMail(), 2);
    EXPECT_EQ(tk::GetMailSender(1), c.sender) << c.entry;
    EXPECT_EQ(tk::GetMailSubject(1), c.subject) << c.entry;
    EXPECT_EQ(tk::GetMailSender(0), "First");
    CloseWindow(mailbox);
  }
}

TEST_F(MailboxTest, AnIndexOutsideTheListReadsNothing) {
  OpenPlain({"d\tA\tone", "d\tB\ttwo", "d\tC\tthree"});
  for (const int index : {-1, 3, 4, INT_MAX, INT_MIN}) {
    EXPECT_EQ(tk::GetMailSender(index), "") << index;
    EXPECT_EQ(tk::GetMailSubject(index), "") << index;
  }
  EXPECT_EQ(tk::GetMailSubject(2), "three");
}

TEST_F(MailboxTest, AReaderWalksThePathThenAsksCountLengthAndText) {
  const Hwnd mailbox = OpenPlain({"d\tA\tone", "d\tB\ttwo"});
  const Hwnd list = sim.FindWindowEx(mailbox, 0, "_AOL_Tree");
  const Hwnd mdi = client->mdi();
  sim.ClearCalls();
  EXPECT_EQ(tk::GetMailSubject(1), "two");
  ExpectTrace(
      Trace({{client->frame(), "frame"}, {mdi, "mdi"}, {mailbox, "mailbox"}, {list, "list"}}),
      {
          "FindWindow AOL Frame25",
          "FindWindowEx frame MDIClient",
          "FindWindowEx mdi AOL Child \"Incoming/Saved Mail\"",
          "FindWindowEx mailbox _AOL_Tree",
          "Send list 0x18B w=0",
          "Send list 0x18A w=1",
          "Send list 0x189 w=1 \"d\tB\ttwo\"",
      });
  // The buffer is one longer than the entry's seven characters.
  EXPECT_EQ(ProgramCalls().back().numbers, (std::vector<std::int64_t>{8}));
  sim.ClearCalls();
  EXPECT_EQ(tk::GetMailSender(5), "");
  // Outside the list only the count is asked.
  ExpectTrace(Trace({{list, "list"}}, true), {"Send list 0x18B w=0"});
}

TEST_F(MailboxTest, WithoutTheMailboxOrTheClientEverythingIsEmpty) {
  EXPECT_EQ(tk::CountMail(), 0);
  EXPECT_EQ(tk::GetMailSubject(0), "");
  OpenRoom("Lobby", {"Zed"});
  EXPECT_EQ(tk::CountMail(), 0);
  EXPECT_EQ(tk::GetMailSubject(0), "");
  EXPECT_EQ(tk::GetMailSender(0), "");
  const Hwnd empty = OpenPlain({});
  EXPECT_EQ(tk::CountMail(), 0);
  EXPECT_EQ(tk::GetMailSubject(0), "");
  CloseWindow(empty);
  EXPECT_EQ(tk::FindTabbedMailbox(), 0u);
  EXPECT_EQ(tk::CountMailTab1(), 0);
  EXPECT_EQ(tk::GetMailSenderTab1(0), "");
}

TEST_F(MailboxTest, FiveThousandEntriesAndOneOf64KilobytesAreReadWhole) {
  std::vector<std::string> entries;
  for (int k = 0; k < 5000; ++k)
    entries.push_back("d\tSender " + std::to_string(k) + "\tSubject " + std::to_string(k));
  const std::string long_subject(65536, 'q');
  entries[2500] = "d\tLong\t" + long_subject;
  OpenPlain(entries);
  EXPECT_EQ(tk::CountMail(), 5000);
  EXPECT_EQ(tk::GetMailSubject(4999), "Subject 4999");
  EXPECT_EQ(tk::GetMailSender(0), "Sender 0");
  EXPECT_EQ(tk::GetMailSubject(2500), long_subject);
  EXPECT_EQ(tk::GetMailSubject(5000), "");
}

TEST_F(MailboxTest, TheTabbedMailboxIsTheFirstWindowWithATabControlAndAPage) {
  const Hwnd older = OpenTabbed({{"d\tA\told"}});
  // In front of it: a window with a tab control but no page, which is no mailbox.
  const Hwnd no_page = ClientWindow("Preferences", {"_AOL_TabControl", "_AOL_Icon"});
  EXPECT_EQ(tk::FindTabbedMailbox(), older);
  const Hwnd newer = OpenTabbed({{"d\tB\tnew"}});
  EXPECT_EQ(tk::FindTabbedMailbox(), newer);
  EXPECT_EQ(tk::GetMailSubjectTab1(0), "new");
  BringToFront(older);
  EXPECT_EQ(tk::FindTabbedMailbox(), older);
  EXPECT_EQ(tk::GetMailSenderTab1(0), "A");
  EXPECT_NE(no_page, 0u);
}

TEST_F(MailboxTest, EachPageIsCountedOnItsOwnAndAMissingPageCountsNothing) {
  const struct {
    std::vector<std::vector<std::string>> pages;
    int tab1, tab2, tab3;
  } cases[] = {
      {{{"d\tA\t1", "d\tA\t2", "d\tA\t3"}, {"d\tB\t1"}, {"d\tC\t1", "d\tC\t2"}}, 3, 1, 2},
      // Two pages: the third walks to page 0.
      {{{"d\tA\t1", "d\tA\t2"}, {"d\tB\t1", "d\tB\t2", "d\tB\t3", "d\tB\t4"}}, 2, 4, 0},
      // One page: a chain of page lookups that ran out would start over at
      // page 1 and count it again.
      {{{"d\tA\t1", "d\tA\t2", "d\tA\t3", "d\tA\t4", "d\tA\t5"}}, 5, 0, 0},
      {{{}}, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const Hwnd mailbox = OpenTabbed(c.pages);
    EXPECT_EQ(tk::CountMailTab1(), c.tab1);
    EXPECT_EQ(tk::CountMailTab2(), c.tab2);
    EXPECT_EQ(tk::CountMailTab3(), c.tab3);
    CloseWindow(mailbox);
  }
}

TEST_F(MailboxTest, TabReadersReadPageOneWhicheverPageIsShown) {
  OpenTabbed({{"d\tZed\tfirst page", "x\t\tno sender"}, {"d\tQuorv\tsecond page"}}, 2);
  EXPECT_EQ(tk::GetMailSenderTab1(0), "Zed");
  EXPECT_EQ(tk::GetMailSubjectTab1(0), "first page");
  EXPECT_EQ(tk::GetMailSenderTab1(1), "");
  EXPECT_EQ(tk::GetMailSubjectTab1(1), "no sender");
  EXPECT_EQ(tk::GetMailSubjectTab1(2), "");
  EXPECT_EQ(tk::GetMailSubjectTab1(-1), "");
}

}  // namespace
