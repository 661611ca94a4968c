// Filling a caller's list box: no repaint per entry, one repaint at the end,
// whichever way the fill ends; a box that is not on screen is left alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "aol/toolkit/chat_roster.h"
#include "aol/toolkit/mail_lists.h"
#include "files/persistence.h"
#include "mail_fixture.h"

namespace {

using platform::Hwnd;
using testing_support::ExpectTrace;
using testing_support::MailFixture;
namespace tk = aol::toolkit;

using Texts = std::vector<std::string>;

Texts Mails(int count) {
  Texts out;
  for (int k = 0; k < count; ++k) out.push_back("d\tZed\tsubject " + std::to_string(k));
  return out;
}

Texts Members(int count) {
  Texts out;
  for (int k = 0; k < count; ++k) out.push_back("member" + std::to_string(k));
  return out;
}

class ListFillTest : public MailFixture {
 public:
  // What the table's rows set up and fill.
  using MailFixture::client;
  using MailFixture::list_box;
  using MailFixture::OpenPlain;
  using MailFixture::OpenRoom;
  using MailFixture::OpenTabbed;
  using MailFixture::sim;

 protected:
  void SetUp() override {
    MailFixture::SetUp();
    MakeCallerWindow();
    second_list = sim.CreateWindow({"ListBox", "", progress, {0, 200, 200, 280}, 8});
  }
  std::uint64_t Paints(Hwnd box) const { return sim.Inspect(box)->paints; }

 public:
  Hwnd second_list = 0;
};

// One way a fill ends: the client set up for it, the fill, and how many
// entries each box it filled holds afterwards.
struct WayOut {
  const char* name;
  std::function<void(ListFillTest&)> setup;
  std::function<std::vector<Hwnd>(ListFillTest&)> fill;
  std::size_t entries;
};

void PrintTo(const WayOut& c, std::ostream* os) { *os << c.name; }

class ListFillWayOutTest : public ListFillTest, public ::testing::WithParamInterface<WayOut> {};

TEST_P(ListFillWayOutTest, NoPaintWhileFillingThenOnePaintShowingEveryEntry) {
  const WayOut& c = GetParam();
  c.setup(*this);
  sim.Yield();  // whatever waited for a paint before the fill has had it
  const std::uint64_t before[] = {Paints(list_box), Paints(second_list)};
  const std::vector<Hwnd> boxes = c.fill(*this);
  for (std::size_t b = 0; b < boxes.size(); ++b) {
    SCOPED_TRACE(b);
    const auto box = sim.Inspect(boxes[b]);
    // Without the mend every entry was painted, the fill yielding between them.
    EXPECT_EQ(box->paints, before[b]) << "painted while filling";
    EXPECT_TRUE(box->needs_paint) << "not marked for its paint at the end";
    EXPECT_TRUE(box->redraw);
    EXPECT_EQ(box->items.size(), c.entries);
  }
  sim.Yield();
  for (std::size_t b = 0; b < boxes.size(); ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(Paints(boxes[b]), before[b] + 1);
    EXPECT_FALSE(sim.Inspect(boxes[b])->needs_paint);
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryFillingRoutine, ListFillWayOutTest,
    ::testing::Values(
        WayOut{"ListMailSubjects, the whole list", [](ListFillTest& t) { t.OpenPlain(Mails(30)); },
               [](ListFillTest& t) {
                 tk::ListMailSubjects(t.list_box);
                 return std::vector<Hwnd>{t.list_box};
               },
               30},
        WayOut{"ListMailSubjectsTab3, the whole page",
               [](ListFillTest& t) {
                 t.OpenTabbed({Mails(2), Mails(3), Mails(12)});
               },
               [](ListFillTest& t) {
                 tk::ListMailSubjectsTab3(t.list_box);
                 return std::vector<Hwnd>{t.list_box};
               },
               12},
        WayOut{"ListMailSubjects, past the list's real end",
               [](ListFillTest& t) {
                 t.OpenPlain(Mails(5));
                 t.client->script().mail_claims = 1000;
               },
               [](ListFillTest& t) {
                 tk::ListMailSubjects(t.list_box);
                 return std::vector<Hwnd>{t.list_box};
               },
               5},
        WayOut{"ListMailSubjectsTab1, the mailbox closed midway",
               [](ListFillTest& t) {
                 t.OpenTabbed({Mails(20), {}, {}});
                 t.client->script().close_at_entry = 7;
               },
               [](ListFillTest& t) {
                 tk::ListMailSubjectsTab1(t.list_box);
                 return std::vector<Hwnd>{t.list_box};
               },
               7},
        WayOut{"ListMailSubjects, a client that stops answering",
               [](ListFillTest& t) {
                 t.OpenPlain(Mails(20));
                 t.client->script().hang_at_entry = 4;
               },
               [](ListFillTest& t) {
                 tk::ListMailSubjects(t.list_box);
                 return std::vector<Hwnd>{t.list_box};
               },
               4},
        WayOut{"AddRoomToListBox, the whole room",
               [](ListFillTest& t) { t.OpenRoom("Lobby", Members(23)); },
               [](ListFillTest& t) {
                 tk::AddRoomToListBox(t.list_box, true);
                 return std::vector<Hwnd>{t.list_box};
               },
               23},
        WayOut{"AddRoomToListBox, past the roster's real end",
               [](ListFillTest& t) {
                 t.OpenRoom("Lobby", Members(6));
                 t.client->script().roster_claims = 1000;
               },
               [](ListFillTest& t) {
                 tk::AddRoomToListBox(t.list_box, true);
                 return std::vector<Hwnd>{t.list_box};
               },
               6},
        WayOut{"AddRoomToListBox, a client that stops answering",
               [](ListFillTest& t) {
                 t.OpenRoom("Lobby", Members(23));
                 t.client->script().hang_at_entry = 3;
               },
               [](ListFillTest& t) {
                 tk::AddRoomToListBox(t.list_box, true);
                 return std::vector<Hwnd>{t.list_box};
               },
               3},
        WayOut{"LoadListBox, the whole file",
               [](ListFillTest& t) { t.sim.PutFile("C:\\names.txt", "a\r\nb\r\nc\r\nd\r\n"); },
               [](ListFillTest& t) {
                 files::LoadListBox("C:\\names.txt", t.list_box);
                 return std::vector<Hwnd>{t.list_box};
               },
               4},
        WayOut{"LoadListBox, the program closing midway",
               [](ListFillTest& t) {
                 t.sim.PutFile("C:\\names.txt", "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n");
                 // The loader yields before each line: the third is loaded
                 // and the program closes in the yield before the fourth.
                 t.sim.At(t.sim.Now() + 0.0045, [&t] { t.sim.PostQuitMessage(0); });
               },
               [](ListFillTest& t) {
                 files::LoadListBox("C:\\names.txt", t.list_box);
                 return std::vector<Hwnd>{t.list_box};
               },
               3},
        WayOut{"LoadListBoxPair, both boxes",
               [](ListFillTest& t) { t.sim.PutFile("C:\\pair.txt", "a*1\r\nb*2\r\nc*3\r\n"); },
               [](ListFillTest& t) {
                 files::LoadListBoxPair("C:\\pair.txt", t.list_box, t.second_list);
                 return std::vector<Hwnd>{t.list_box, t.second_list};
               },
               3}),
    [](const ::testing::TestParamInfo<WayOut>& info) {
      return "Case" + std::to_string(info.index);
    });

TEST_F(ListFillTest, RedrawGoesOffBeforeTheFirstEntryAndComesBackWithOneRedrawAfterTheLast) {
  OpenPlain(Mails(3));
  sim.ClearCalls();
  tk::ListMailSubjects(list_box);
  std::vector<std::string> got;
  for (const auto& call : ProgramCalls()) {
    if (call.window != list_box) continue;
    if (call.name == "SendMessage") {
      got.push_back(MessageLine(call, "box"));
    } else {
      got.push_back(call.name +
                    (call.numbers.empty() ? "" : " " + std::to_string(call.numbers[0])));
    }
  }
  ExpectTrace(got, {
                       "IsWindowVisible",
                       "Send box 0xB w=0",
                       "Send box 0x180 w=0 \"1)   subject 0\"",
                       "Send box 0x180 w=0 \"2)   subject 1\"",
                       "Send box 0x180 w=0 \"3)   subject 2\"",
                       "Send box 0xB w=1",
                       // RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN
                       "RedrawWindow 1157",
                   });
}

TEST_F(ListFillTest, ABoxNotOnScreenIsFilledWithItsRedrawLeftAlone) {
  // A hidden window, and a window whose owner turned its redraw off
  // (DefWindowProc clears its visible bit): nothing is painted either way,
  // and the owner's redraw must still be off afterwards.
  OpenRoom("Lobby", Members(5));
  const struct {
    const char* name;
    std::function<void()> hide;
  } cases[] = {
      {"hidden", [&] { sim.ShowWindow(progress, platform::kSwHide); }},
      {"redraw off", [&] { sim.SendMessage(progress, platform::kWmSetRedraw, 0, 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim.ShowWindow(progress, platform::kSwShow);
    sim.SendMessage(list_box, platform::kLbResetContent, 0, 0);
    sim.Yield();
    c.hide();
    const std::uint64_t before = Paints(list_box);
    sim.ClearCalls();
    tk::AddRoomToListBox(list_box, true);
    sim.Yield();
    EXPECT_EQ(Entries(list_box).size(), 5u);
    EXPECT_EQ(Paints(list_box), before);
    EXPECT_FALSE(sim.Inspect(progress)->visible);
    for (const auto& call : ProgramCalls()) {
      EXPECT_FALSE(call.name == "RedrawWindow" ||
                   (call.name == "SendMessage" && call.msg == platform::kWmSetRedraw))
          << call.name << " on a box not on screen";
    }
  }
}

TEST_F(ListFillTest, AFillThatAddsNothingLeavesTheBoxAlone) {
  OpenPlain({});
  OpenRoom("Lobby", {});
  sim.ClearCalls();
  tk::ListMailSubjects(list_box);
  tk::AddRoomToListBox(list_box, true);
  files::LoadListBox("C:\\missing.txt", list_box);
  for (const auto& call : ProgramCalls()) {
    EXPECT_NE(call.window, list_box) << call.name << " 0x" << std::hex << call.msg;
  }
}

TEST_F(ListFillTest, AComboBoxHasItsRedrawBackOnAfterTheFill) {
  // A combo box's list is not on screen while it fills, but its redraw is
  // turned off and on like a list box's: it must not stay off.
  OpenRoom("Lobby", Members(4));
  const Hwnd combo = sim.CreateWindow({"ComboBox", "", progress, {0, 0, 200, 200}, 9});
  sim.ClearCalls();
  tk::AddRoomToComboBox(combo, true);
  EXPECT_EQ(Entries(combo).size(), 4u);
  EXPECT_TRUE(sim.Inspect(combo)->redraw);
  int offs = 0;
  int ons = 0;
  for (const auto& call : ProgramCalls()) {
    if (call.window != combo || call.name != "SendMessage" || call.msg != platform::kWmSetRedraw) {
      continue;
    }
    (call.w == 0 ? offs : ons)++;
  }
  EXPECT_EQ(offs, 1);
  EXPECT_EQ(ons, 1);
  EXPECT_EQ(TextOf(combo), "member0");
}

}  // namespace
