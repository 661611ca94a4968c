// Opening, deleting, listing and weeding the client's mailbox.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "aol/toolkit/mail_lists.h"
#include "aol/toolkit/mailbox.h"
#include "mail_fixture.h"

namespace {

using platform::Hwnd;
using testing_support::ExpectTrace;
using testing_support::MailFixture;
using testing_support::Received;
namespace tk = aol::toolkit;

using Texts = std::vector<std::string>;

class MailListsTest : public MailFixture {
 protected:
  // The captions the program gave its progress window, in order.
  std::vector<std::string> Captions() const {
    std::vector<std::string> out;
    for (const auto& call : ProgramCalls()) {
      if (call.name == "SendMessage" && call.window == progress &&
          call.msg == platform::kWmSetText) {
        out.push_back(call.text);
      }
    }
    return out;
  }
  int PressesOn(Hwnd button) const {
    int presses = 0;
    for (const auto& call : ProgramCalls()) {
      presses += call.name == "SendMessage" && call.window == button &&
                 call.msg == platform::kWmLButtonDown;
    }
    return presses;
  }
};

TEST_F(MailListsTest, OpenSelectsTheEntryAndPostsEnterSoTheClientOpensIt) {
  const struct {
    void (*open)(int);
    const char* mailbox;
    std::string entry;
  } cases[] = {
      {tk::OpenMail, "plain", "d\tPlain\tsecond"},
      {tk::OpenMailTab1, "tab1", "d\tOne\tsecond"},
      {tk::OpenMailTab2, "tab2", "d\tTwo\tsecond"},
      {tk::OpenMailTab3, "tab3", "d\tThree\tsecond"},
  };
  OpenPlain({"d\tPlain\tfirst", "d\tPlain\tsecond"});
  OpenTabbed({{"d\tOne\tfirst", "d\tOne\tsecond"},
              {"d\tTwo\tfirst", "d\tTwo\tsecond"},
              {"d\tThree\tfirst", "d\tThree\tsecond"}});
  for (const auto& c : cases) {
    c.open(1);
    sim.RunFor(1);
    EXPECT_EQ(Logged(Received::Kind::kMailOpened).back(), std::string(c.mailbox) + " | " + c.entry);
  }
  EXPECT_EQ(Logged(Received::Kind::kMailOpened).size(), 4u);
  // Each opened a reading window captioned with its subject.
  EXPECT_EQ(ClientWindows("second").size(), 4u);
}

TEST_F(MailListsTest, OpenPostsTheKeysAfterASentSelection) {
  const Hwnd mailbox = OpenPlain({"d\tA\tone", "d\tB\ttwo", "d\tC\tthree"});
  const Hwnd list = Child(mailbox, "_AOL_Tree");
  sim.ClearCalls();
  tk::OpenMail(2);
  ExpectTrace(Trace({{list, "list"}}, true), {
                                                 "Send list 0x18B w=0",
                                                 "Send list 0x186 w=2",
                                                 "Post list 0x100 w=13",
                                                 "Post list 0x101 w=13",
                                             });
  // Nothing opens before the client gets to its messages.
  EXPECT_TRUE(Logged(Received::Kind::kMailOpened).empty());
  sim.RunFor(1);
  EXPECT_EQ(Logged(Received::Kind::kMailOpened), (Texts{"plain | d\tC\tthree"}));
}

TEST_F(MailListsTest, AnIndexOutsideTheListSelectsAndPressesNothing) {
  const Hwnd mailbox = OpenPlain({"d\tA\tone", "d\tB\ttwo"});
  OpenTabbed({{"d\tA\tone", "d\tB\ttwo"}});
  const Hwnd list = Child(mailbox, "_AOL_Tree");
  for (const int index : {-1, 2, INT_MAX, INT_MIN}) {
    sim.ClearCalls();
    tk::OpenMail(index);
    tk::OpenMailTab1(index);
    tk::OpenMailTab3(index);
    tk::DeleteMail(index);
    tk::DeleteMailTab1(index);
    for (const auto& call : ProgramCalls()) {
      const bool acts = call.name == "PostMessage" || call.msg == platform::kLbSetCurSel ||
                        call.msg == platform::kWmLButtonDown;
      EXPECT_FALSE(acts) << index << ": " << call.name << " 0x" << std::hex << call.msg;
    }
  }
  sim.RunFor(1);
  EXPECT_TRUE(Logged(Received::Kind::kMailOpened).empty());
  EXPECT_TRUE(Logged(Received::Kind::kMailDeleted).empty());
  EXPECT_NE(list, 0u);
}

TEST_F(MailListsTest, DeleteSelectsThenPressesTheMailboxsDeleteButton) {
  const Hwnd mailbox = OpenPlain({"d\tA\tone", "d\tB\ttwo", "d\tC\tthree"});
  const Hwnd list = Child(mailbox, "_AOL_Tree");
  const Hwnd fourth = Child(mailbox, "_AOL_Icon", 4);
  sim.ClearCalls();
  tk::DeleteMail(1);
  ExpectTrace(Trace({{list, "list"}, {fourth, "4th button"}}, true),
              {
                  "Send list 0x18B w=0",
                  "Send list 0x186 w=1",
                  "Send 4th button 0x201 w=0",
                  "Send 4th button 0x202 w=0",
              });
  EXPECT_EQ(client->mailboxes().PlainEntries(), (Texts{"d\tA\tone", "d\tC\tthree"}));
  EXPECT_EQ(Logged(Received::Kind::kMailDeleted), (Texts{"plain | d\tB\ttwo"}));
}

TEST_F(MailListsTest, DeleteTab1PressesTheSeventhButtonOfTheMailboxWindow) {
  const Hwnd mailbox = OpenTabbed({{"d\tA\tone", "d\tB\ttwo"}, {"d\tC\tthree"}});
  const Hwnd seventh = Child(mailbox, "_AOL_Icon", 7);
  sim.ClearCalls();
  tk::DeleteMailTab1(0);
  EXPECT_EQ(PressesOn(seventh), 1);
  EXPECT_EQ(client->mailboxes().TabEntries(1), (Texts{"d\tB\ttwo"}));
  EXPECT_EQ(client->mailboxes().TabEntries(2), (Texts{"d\tC\tthree"}));
}

TEST_F(MailListsTest, AMailboxWithTooFewButtonsHasNoDeleteButtonToPress) {
  // Two buttons left: a chain of four lookups would come round to the first
  // ("Read") and open the mail instead of deleting it.
  const Hwnd mailbox = OpenPlain({"d\tA\tone", "d\tA\tone"});
  for (int n = 5; n >= 3; --n) CloseWindow(Child(mailbox, "_AOL_Icon", n));
  ASSERT_EQ(Child(mailbox, "_AOL_Icon", 3), 0u);
  tk::DeleteMail(0);
  MakeCallerWindow();
  tk::DeleteDuplicateMail(progress, true);
  sim.RunFor(1);
  EXPECT_TRUE(Logged(Received::Kind::kMailOpened).empty());
  EXPECT_EQ(client->mailboxes().PlainEntries(), (Texts{"d\tA\tone", "d\tA\tone"}));
  // The weeder gave up after the one press that deleted nothing, caption back.
  EXPECT_EQ(sim.Inspect(progress)->text, "Brix Progress");
}

TEST_F(MailListsTest, ListingAppendsNumberedSubjectsAfterWhatTheListHolds) {
  OpenPlain({"d\tA\tHello", "one\ttab", "d\tB\t€uro\tand tab"});
  OpenTabbed({{"d\tA\tpage one"}, {}, {"d\tC\tx", "d\tC\ty"}});
  MakeCallerWindow();
  sim.SendMessageText(list_box, platform::kLbAddString, 0, "kept");
  tk::ListMailSubjects(list_box);
  EXPECT_EQ(ListBoxItems(), (Texts{"kept", "1)   Hello", "2)   one\ttab", "3)   €uro\tand tab"}));
  const struct {
    void (*list)(Hwnd);
    Texts items;
  } cases[] = {
      {tk::ListMailSubjectsTab1, {"1)   page one"}},
      {tk::ListMailSubjectsTab2, {}},
      {tk::ListMailSubjectsTab3, {"1)   x", "2)   y"}},
  };
  for (const auto& c : cases) {
    sim.SendMessage(list_box, platform::kLbResetContent, 0, 0);
    c.list(list_box);
    EXPECT_EQ(ListBoxItems(), c.items);
  }
}

TEST_F(MailListsTest, ListingWithoutAMailboxAddsNothingAndFiveThousandEntriesAddFiveThousand) {
  MakeCallerWindow();
  tk::ListMailSubjects(list_box);
  tk::ListMailSubjectsTab1(list_box);
  EXPECT_TRUE(ListBoxItems().empty());
  Texts entries;
  for (int k = 0; k < 5000; ++k) entries.push_back("d\tS\tSubject " + std::to_string(k));
  OpenPlain(entries);
  tk::ListMailSubjects(list_box);
  const Texts items = ListBoxItems();
  ASSERT_EQ(items.size(), 5000u);
  EXPECT_EQ(items.front(), "1)   Subject 0");
  EXPECT_EQ(items.back(), "5000)   Subject 4999");
}

TEST_F(MailListsTest, ListingEndsAtTheListsRealEndOrWhenItsWindowGoesWithNoBlankEntry) {
  // The count is the client's word. A list that claims 2^31 - 1 entries
  // but holds three answers LB_ERR past them; a mailbox the user closes
  // midway answers nothing at all (0, "") from then on.
  const struct {
    const char* name;
    void (*list)(Hwnd);
    bool tabbed;
    long long claims;
    int closes_at;
    Texts items;
  } cases[] = {
      {"plain, claims",
       tk::ListMailSubjects,
       false,
       2147483647,
       -1,
       {"1)   a", "2)   b", "3)   c"}},
      {"tab 1, claims",
       tk::ListMailSubjectsTab1,
       true,
       2147483647,
       -1,
       {"1)   a", "2)   b", "3)   c"}},
      {"plain, closed", tk::ListMailSubjects, false, -1, 1, {"1)   a"}},
      {"tab 3, closed", tk::ListMailSubjectsTab3, true, -1, 2, {"1)   a", "2)   b"}},
      {"plain, closed at once", tk::ListMailSubjects, false, -1, 0, {}},
  };
  MakeCallerWindow();
  const Texts mails{"d\tZed\ta", "d\tZed\tb", "d\tZed\tc"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Hwnd mailbox = c.tabbed ? OpenTabbed({mails, mails, mails}) : OpenPlain(mails);
    client->script().mail_claims = c.claims;
    client->script().close_at_entry = c.closes_at;
    sim.SendMessage(list_box, platform::kLbResetContent, 0, 0);
    c.list(list_box);
    EXPECT_EQ(ListBoxItems(), c.items);
    client->script().mail_claims = -1;
    client->script().close_at_entry = -1;
    if (sim.IsWindow(mailbox)) CloseWindow(mailbox);
  }
}

TEST_F(MailListsTest, DuplicateWeedingDeletesLaterCopiesAndShowsEachPairCompared) {
  const struct {
    Texts entries;
    Texts left;
    Texts captions;  // with progress shown
  } cases[] = {
      {{"1\tA\tx", "2\tA\tx", "3\tA\tx"},
       {"1\tA\tx"},
       {"Checking #0 with #1", "Checking #0 with #1", "Checking #0 with #1", "Checking #0 with #2",
        "Brix Progress"}},
      // Letter case of the subject counts.
      {{"1\tA\tx", "2\tA\tX"}, {"1\tA\tx", "2\tA\tX"}, {"Checking #0 with #1", "Brix Progress"}},
      {{"1\tA\tx", "2\tB\tx", "3\tA\tx", "4\tB\tx", "5\tA\tx"},
       {"1\tA\tx", "2\tB\tx"},
       {"Checking #0 with #1", "Checking #0 with #2", "Checking #0 with #2", "Checking #0 with #3",
        "Checking #0 with #3", "Checking #0 with #4", "Checking #1 with #2", "Checking #1 with #2",
        "Checking #1 with #3", "Checking #1 with #4", "Brix Progress"}},
      // An entry without a sender ends the weeding at once, caption put back.
      {{"no sender", "1\tA\tx", "2\tA\tx"}, {"no sender", "1\tA\tx", "2\tA\tx"}, {"Brix Progress"}},
  };
  MakeCallerWindow();
  for (const auto& c : cases) {
    const Hwnd mailbox = OpenPlain(c.entries);
    sim.ClearCalls();
    tk::DeleteDuplicateMail(progress, true);
    EXPECT_EQ(client->mailboxes().PlainEntries(), c.left);
    EXPECT_EQ(Captions(), c.captions);
    EXPECT_EQ(sim.Inspect(progress)->text, "Brix Progress");
    CloseWindow(mailbox);
  }
}

TEST_F(MailListsTest, MailArrivingWhileTheWeederDeletesStartsTheWeedingOverWithNoMailLost) {
  MakeCallerWindow();
  OpenPlain({"1\tA\tx", "2\tA\tx", "3\tB\ty", "4\tA\tx", "5\tC\tz"});
  // New mail comes in just as the client deletes the first copy: every
  // entry moves one place down, the one compared with the others too, into
  // the place of its first copy. Weeding on by index would take it for its
  // own copy and delete every A/x there is; starting over from the list as
  // it now stands deletes the one copy left.
  bool arrived = false;
  client->OnReceive([&](const Received& r) {
    if (r.kind != Received::Kind::kMailDeleted || arrived) return;
    arrived = true;
    client->mailboxes().Arrive("0\tN\tnew");
  });
  tk::DeleteDuplicateMail(progress, false);
  EXPECT_EQ(client->mailboxes().PlainEntries(),
            (Texts{"0\tN\tnew", "1\tA\tx", "3\tB\ty", "5\tC\tz"}));
  EXPECT_EQ(Logged(Received::Kind::kMailDeleted), (Texts{"plain | 2\tA\tx", "plain | 4\tA\tx"}));
  EXPECT_EQ(sim.Inspect(progress)->text, "Brix Progress");
}

TEST_F(MailListsTest, AnEntryDeletedWhileMailArrivesNeverCostsTheLastCopy) {
  // 1A and 3A are copies. As the weeder reads entry 2 (3A) for the first
  // time, the user deletes entry 0 (1A) and new mail arrives at the top:
  // the list's length stays 3, entry 2 is still A/x, but entry 0 is no
  // longer the one compared with it. 3A is now the only A/x there is.
  MakeCallerWindow();
  OpenPlain({"1\tA\tx", "2\tB\ty", "3\tA\tx"});
  client->script().user_deletes_at = 2;
  client->script().user_deletes = 0;
  client->script().mail_arrives_at = 2;
  client->script().mail_arrives = "0\tN\tnew";
  tk::DeleteDuplicateMail(progress, true);
  EXPECT_EQ(client->script().user_deletes_at, -1) << "the user never acted";
  EXPECT_TRUE(Logged(Received::Kind::kMailDeleted).empty());
  EXPECT_EQ(client->mailboxes().PlainEntries(), (Texts{"0\tN\tnew", "2\tB\ty", "3\tA\tx"}));
  EXPECT_EQ(sim.Inspect(progress)->text, "Brix Progress");
}

TEST_F(MailListsTest, DuplicateWeedingOfAListThatNeverHoldsStillEnds) {
  // New mail arrives before every press: each pass finds the list changed
  // and starts over, a bounded number of times.
  MakeCallerWindow();
  OpenPlain({"1\tA\tx", "2\tA\tx"});
  int arrivals = 0;
  sim.RegisterClass("BrixPouringHost", [&](Hwnd w, const platform::Message& m) {
    if (m.id == platform::kWmSetText && m.text.rfind("Checking #", 0) == 0) {
      ++arrivals;
      auto scope = sim.AsProcess(client_pid);
      client->mailboxes().Arrive("0\tN\tnew " + std::to_string(arrivals));
    }
    return sim.DefWindowProc(w, m);
  });
  platform::WindowSpec spec{"BrixPouringHost", "Brix Progress", 0, {10, 10, 300, 300}};
  spec.title_bar = true;
  const Hwnd caption = sim.CreateWindow(spec);
  tk::DeleteDuplicateMail(caption, true);
  EXPECT_GT(arrivals, 1);
  EXPECT_LE(arrivals, 20);
  EXPECT_EQ(sim.Inspect(caption)->text, "Brix Progress");
}

TEST_F(MailListsTest, DuplicateWeedingReadsEachEntryOnceNotOncePerPair) {
  MakeCallerWindow();
  Texts entries;
  for (int k = 0; k < 40; ++k) entries.push_back("d\tS" + std::to_string(k) + "\tx");
  entries.push_back("d\tS7\tx");
  OpenPlain(entries);
  sim.ClearCalls();
  tk::DeleteDuplicateMail(progress, true);
  EXPECT_EQ(client->mailboxes().PlainEntries().size(), 40u);
  int texts = 0;
  for (const auto& call : ProgramCalls()) texts += call.msg == platform::kLbGetText;
  // What the weeding needs: each entry read a few times at most (as the
  // entry compared with the rest, sender and subject; once as a later
  // entry), and each copy a few more times around its deletion. Pair by
  // pair it would be over 800 reads for these 41 entries.
  const int mails = 41;
  const int copies = 1;
  EXPECT_LE(texts, 3 * mails + 3 * copies);
  EXPECT_GE(texts, mails);
}

TEST_F(MailListsTest, DuplicateWeedingWithoutProgressOnlyPutsTheCaptionBack) {
  MakeCallerWindow();
  OpenPlain({"1\tA\tx", "2\tA\tx", "3\tB\ty"});
  sim.ClearCalls();
  tk::DeleteDuplicateMail(progress, false);
  EXPECT_EQ(client->mailboxes().PlainEntries(), (Texts{"1\tA\tx", "3\tB\ty"}));
  EXPECT_EQ(Captions(), (Texts{"Brix Progress"}));
}

TEST_F(MailListsTest, DuplicateWeedingOfOneEntryTouchesTheCaptionOnlyInTheTabbedForm) {
  MakeCallerWindow();
  OpenPlain({"1\tA\tx"});
  OpenTabbed({{"1\tA\tx"}});
  sim.ClearCalls();
  tk::DeleteDuplicateMail(progress, true);
  for (const auto& call : ProgramCalls()) {
    EXPECT_NE(call.window, progress) << "the plain weeder read or set the caption: " << call.name;
  }
  sim.ClearCalls();
  tk::DeleteDuplicateMailTab1(progress, true);
  EXPECT_EQ(Captions(), (Texts{"Brix Progress"}));
}

TEST_F(MailListsTest, DuplicateWeedingOfAListClaimingTwoBillionEntriesReadsOnlyWhatItNeeds) {
  // A list that answers LB_GETCOUNT with 2^31 - 1: the weeder must not make
  // room for every entry claimed before reading the first.
  const struct {
    std::string first;  // entry 0
    std::string rest;   // every later entry
    Texts captions;
    int presses;  // on the fourth button, which here deletes nothing
  } cases[] = {
      {"no sender", "d\tA\tx", {"Brix Progress"}, 0},
      {"d\tA\tx", "d\tA\tx", {"Checking #0 with #1", "Brix Progress"}, 1},
  };
  MakeCallerWindow();
  for (const auto& c : cases) {
    const Hwnd mailbox = ClientWindow(
        "Incoming/Saved Mail", {"_AOL_Tree", "_AOL_Icon", "_AOL_Icon", "_AOL_Icon", "_AOL_Icon"});
    const Hwnd tree = Child(mailbox, "_AOL_Tree");
    {
      auto scope = sim.AsProcess(client_pid);
      client->core().SetHandler(tree, [&](Hwnd w, const platform::Message& m) -> platform::LResult {
        const std::string& text = m.w == 0 ? c.first : c.rest;
        switch (m.id) {
          case platform::kLbGetCount:
            return 2147483647;
          case platform::kLbGetTextLen:
            return static_cast<platform::LResult>(text.size());
          case platform::kLbGetText:
            if (m.reply != nullptr) *m.reply = text;
            return static_cast<platform::LResult>(text.size());
          default:
            return sim.DefWindowProc(w, m);
        }
      });
    }
    sim.ClearCalls();
    tk::DeleteDuplicateMail(progress, true);
    EXPECT_EQ(Captions(), c.captions) << c.first;
    EXPECT_EQ(PressesOn(Child(mailbox, "_AOL_Icon", 4)), c.presses) << c.first;
    CloseWindow(mailbox);
  }
}

TEST_F(MailListsTest, TabbedDuplicateWeedingWorksOnPageOneWithItsOwnCaptions) {
  MakeCallerWindow();
  OpenTabbed({{"1\tA\tx", "2\tA\tx"}, {"1\tA\tx", "2\tA\tx"}});
  sim.ClearCalls();
  tk::DeleteDuplicateMailTab1(progress, true);
  EXPECT_EQ(client->mailboxes().TabEntries(1), (Texts{"1\tA\tx"}));
  EXPECT_EQ(client->mailboxes().TabEntries(2), (Texts{"1\tA\tx", "2\tA\tx"}));
  EXPECT_EQ(Captions(), (Texts{"Now checking #0 for match with #1",
                               "Now checking #0 for match with #1", "Brix Progress"}));
  // No tabbed mailbox: the caption is read and nothing else happens.
  CloseWindow(tk::FindTabbedMailbox());
  sim.ClearCalls();
  tk::DeleteDuplicateMailTab1(progress, true);
  EXPECT_TRUE(Captions().empty());
}

TEST_F(MailListsTest, SenderWeedersCompareIgnoringCaseOnPageOne) {
  const struct {
    void (*weed)(std::string_view);
    std::string name;
    Texts entries;
    Texts left;
  } cases[] = {
      {tk::DeleteMailFromSender,
       "zed",
       {"1\tZed\ta", "2\tQuorv\tb", "3\tZED\tc", "4\tzEd\td"},
       {"2\tQuorv\tb"}},
      {tk::DeleteMailFromSender,
       "Nobody",
       {"1\tZed\ta", "2\tQuorv\tb"},
       {"1\tZed\ta", "2\tQuorv\tb"}},
      // An empty name is the sender of an entry with no sender field.
      {tk::DeleteMailFromSender,
       "",
       {"1\tZed\ta", "no sender", "2\tQuorv\tb"},
       {"1\tZed\ta", "2\tQuorv\tb"}},
      {tk::KeepMailFromSender,
       "ZED",
       {"1\tZed\ta", "2\tQuorv\tb", "3\tzed\tc", "4\tMo\td"},
       {"1\tZed\ta", "3\tzed\tc"}},
      // Every sender differs: all go, and the weeder ends past the end.
      {tk::KeepMailFromSender, "Nobody", {"1\tZed\ta", "2\tQuorv\tb", "3\tMo\tc"}, {}},
      // The first entry with no sender ends it.
      {tk::KeepMailFromSender,
       "Zed",
       {"1\tMo\ta", "no sender", "2\tQuorv\tb"},
       {"no sender", "2\tQuorv\tb"}},
  };
  for (const auto& c : cases) {
    const Hwnd mailbox = OpenTabbed({c.entries, {"9\tMo\tpage two"}});
    c.weed(c.name);
    EXPECT_EQ(client->mailboxes().TabEntries(1), c.left) << c.name;
    EXPECT_EQ(client->mailboxes().TabEntries(2), (Texts{"9\tMo\tpage two"}));
    CloseWindow(mailbox);
  }
}

TEST_F(MailListsTest, SenderWeedersSelectYieldPressYieldPerDeletion) {
  const Hwnd mailbox = OpenTabbed({{"1\tZed\ta", "2\tQuorv\tb"}});
  const Hwnd list = Child(Child(Child(mailbox, "_AOL_TabControl"), "_AOL_TabPage"), "_AOL_Tree");
  const Hwnd seventh = Child(mailbox, "_AOL_Icon", 7);
  sim.ClearCalls();
  tk::DeleteMailFromSender("Zed");
  std::vector<std::string> acts;
  for (const std::string& line : Trace({{list, "list"}, {seventh, "7th button"}})) {
    if (line == "Yield" || line.find("0x186") != std::string::npos ||
        line.find("7th button") != std::string::npos) {
      acts.push_back(line);
    }
  }
  ExpectTrace(acts, {"Send list 0x186 w=0", "Yield", "Send 7th button 0x201 w=0",
                     "Send 7th button 0x202 w=0", "Yield"});
  EXPECT_EQ(client->mailboxes().TabEntries(1), (Texts{"2\tQuorv\tb"}));
}

TEST_F(MailListsTest, PageOneRoutinesDeleteNothingWhileAnotherPageShows) {
  // The client's seventh button deletes the selection of the page it shows.
  // With page 2 showing and one of its mails selected (OpenMailTab2 leaves
  // it so, as does the user), no page-1 routine may press it.
  const struct {
    const char* name;
    std::function<void()> run;
  } cases[] = {
      {"DeleteMailTab1", [] { tk::DeleteMailTab1(0); }},
      {"DeleteMailFromSender", [] { tk::DeleteMailFromSender("Zed"); }},
      {"KeepMailFromSender", [] { tk::KeepMailFromSender("Quorv"); }},
      {"DeleteDuplicateMailTab1", [this] { tk::DeleteDuplicateMailTab1(progress, false); }},
  };
  MakeCallerWindow();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Hwnd mailbox = OpenTabbed(
        {{"1\tZed\ta", "2\tZed\ta", "3\tMo\tb"}, {"8\tQuorv\tpage two", "9\tZed\tpage two"}}, 2);
    tk::OpenMailTab2(0);
    sim.RunFor(1);
    c.run();
    sim.RunFor(1);
    EXPECT_TRUE(Logged(Received::Kind::kMailDeleted).empty());
    EXPECT_EQ(client->mailboxes().TabEntries(1), (Texts{"1\tZed\ta", "2\tZed\ta", "3\tMo\tb"}));
    EXPECT_EQ(client->mailboxes().TabEntries(2), (Texts{"8\tQuorv\tpage two", "9\tZed\tpage two"}));
    CloseWindow(mailbox);
    for (const Hwnd reader : ClientWindows("page two")) CloseWindow(reader);
  }
}

TEST_F(MailListsTest, APageSwitchBetweenTheSelectionAndThePressDeletesNothing) {
  // Page 1 shows while a page-1 routine selects its entry; right then the
  // user clicks the tab of page 2, where one of its mails is selected. The
  // delete button now deletes page 2's selection: it must not be pressed.
  const struct {
    const char* name;
    std::function<void()> run;
  } cases[] = {
      {"DeleteMailTab1", [] { tk::DeleteMailTab1(0); }},
      {"DeleteMailFromSender", [] { tk::DeleteMailFromSender("Zed"); }},
      {"KeepMailFromSender", [] { tk::KeepMailFromSender("Quorv"); }},
      {"DeleteDuplicateMailTab1", [this] { tk::DeleteDuplicateMailTab1(progress, false); }},
  };
  MakeCallerWindow();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Hwnd mailbox = OpenTabbed(
        {{"1\tZed\ta", "2\tZed\ta", "3\tMo\tb"}, {"8\tQuorv\tpage two", "9\tZed\tpage two"}}, 1);
    tk::OpenMailTab2(0);
    sim.RunFor(1);
    client->script().switch_page_at_select = 2;
    c.run();
    sim.RunFor(1);
    EXPECT_EQ(client->script().switch_page_at_select, -1) << "the user never switched";
    EXPECT_TRUE(Logged(Received::Kind::kMailDeleted).empty());
    EXPECT_EQ(client->mailboxes().TabEntries(1), (Texts{"1\tZed\ta", "2\tZed\ta", "3\tMo\tb"}));
    EXPECT_EQ(client->mailboxes().TabEntries(2), (Texts{"8\tQuorv\tpage two", "9\tZed\tpage two"}));
    CloseWindow(mailbox);
    for (const Hwnd reader : ClientWindows("page two")) CloseWindow(reader);
  }
}

TEST_F(MailListsTest, DuplicateWeedingStartsOverWhenMailArrivesBetweenItsPictureAndThePress) {
  // The copy at index 2 is in the weeder's picture. New mail comes in just
  // before it asks the client about index 2 afresh: index 2 now holds the
  // entry it compares with, the same in sender and subject. Only the list's
  // length tells that the entry there is not the copy. Nothing is pressed
  // then; the weeding starts over and deletes the real copy, at index 3.
  bool arrived = false;
  sim.RegisterClass("BrixArrivalHost", [&](Hwnd w, const platform::Message& m) {
    if (m.id == platform::kWmSetText && m.text == "Checking #1 with #2" && !arrived) {
      arrived = true;
      auto scope = sim.AsProcess(client_pid);
      client->mailboxes().Arrive("0\tN\tnew");
    }
    return sim.DefWindowProc(w, m);
  });
  platform::WindowSpec spec{"BrixArrivalHost", "Brix Progress", 0, {10, 10, 300, 300}};
  spec.title_bar = true;
  const Hwnd caption = sim.CreateWindow(spec);
  OpenPlain({"1\tB\ty", "2\tZed\tHi", "3\tZed\tHi"});
  tk::DeleteDuplicateMail(caption, true);
  ASSERT_TRUE(arrived);
  EXPECT_EQ(Logged(Received::Kind::kMailDeleted), (Texts{"plain | 3\tZed\tHi"}));
  EXPECT_EQ(client->mailboxes().PlainEntries(), (Texts{"0\tN\tnew", "1\tB\ty", "2\tZed\tHi"}));
  EXPECT_EQ(sim.Inspect(caption)->text, "Brix Progress");
}

}  // namespace
