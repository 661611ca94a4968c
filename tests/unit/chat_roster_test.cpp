// The chat room's members, read out of the client's memory.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "aol/core/wait_limits.h"
#include "aol/toolkit/chat_roster.h"
#include "aol/toolkit/member_window.h"
#include "aol/toolkit/screen_name.h"
#include "client_fixture.h"

namespace {

using platform::Hwnd;
using platform::sim::CallRecord;
using testing_support::ClientFixture;
using Names = std::vector<std::string>;

class ChatRosterTest : public ClientFixture {
 protected:
  void SetUp() override {
    StartClient();
    AsClient([](auto& c) { return c.account().SignOn(); });  // signed on as BrixUser
  }
  Hwnd Room(const Names& members) { return OpenRoom("Lobby", members); }
  Names ListedBy(bool include_self) {
    const Hwnd list = OwnControl("ListBox");
    aol::toolkit::AddRoomToListBox(list, include_self);
    return Entries(list);
  }
};

TEST_F(ChatRosterTest, MembersAreListedInOrderAndTheUserOnlyWhenAsked) {
  Room({"Zed", "BrixUser", "Quorv"});
  EXPECT_EQ(ListedBy(false), (Names{"Zed", "Quorv"}));
  EXPECT_EQ(ListedBy(true), (Names{"Zed", "BrixUser", "Quorv"}));
  EXPECT_EQ(aol::toolkit::CountRoomMembers(), 3);
}

TEST_F(ChatRosterTest, NamesAreReadAsTheClientStoresThem) {
  // Sixteen characters fill the name's bytes with no zero after them; a
  // longer one is read as its first sixteen; Windows-1252 letters come back.
  Room({"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOPQR", "Zo\u00EB", "a b"});
  EXPECT_EQ(ListedBy(true), (Names{"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP", "Zo\u00EB", "a b"}));
}

TEST_F(ChatRosterTest, EachEntryIsItsItemDataThenTwoReadsOfFourAndSixteenBytes) {
  Room({"Zed"});
  sim.ClearCalls();
  ListedBy(true);
  std::vector<CallRecord> reads;
  for (const CallRecord& call : ProgramCalls()) {
    if (call.name == "ReadProcessMemory" ||
        (call.name == "SendMessage" && call.msg == platform::kLbGetItemData)) {
      reads.push_back(call);
    }
  }
  ASSERT_EQ(reads.size(), 3u);
  EXPECT_EQ(reads[0].w, 0u);  // the entry's position
  const auto record = static_cast<std::int64_t>(reads[0].result);
  ASSERT_EQ(reads[1].numbers.size(), 3u);
  EXPECT_EQ(reads[1].numbers[1], record + 24);  // the name pointer B at A + 24...
  EXPECT_EQ(reads[1].numbers[2], 4);
  EXPECT_EQ(reads[2].numbers[1], record + 32 + 6);  // ...and the name at B + 6
  EXPECT_EQ(reads[2].numbers[2], 16);
}

TEST_F(ChatRosterTest, TheProcessIsOpenedForReadingOnlyAndClosedOnce) {
  Room({"Zed", "Quorv"});
  sim.ClearCalls();
  ListedBy(false);
  std::vector<std::int64_t> opened;
  std::vector<std::int64_t> closed;
  std::vector<std::int64_t> masks;
  for (const CallRecord& call : ProgramCalls()) {
    if (call.name == "OpenProcess") {
      ASSERT_EQ(call.numbers.size(), 3u);
      masks.push_back(call.numbers[0]);
      EXPECT_EQ(call.numbers[1], 0);  // not inheritable
      EXPECT_EQ(call.numbers[2], client_pid);
      opened.push_back(call.result);
    }
    if (call.name == "CloseHandle" && !call.numbers.empty()) closed.push_back(call.numbers[0]);
  }
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NE(opened[0], 0);
  EXPECT_EQ(closed, opened);
  // Whatever else the mask holds, it lets us read the client's memory and
  // nothing that writes to it, runs code in it, or changes or ends it.
  const std::int64_t mask = masks.at(0);
  EXPECT_EQ(mask & 0x10, 0x10) << "PROCESS_VM_READ";
  const struct {
    const char* right;
    std::int64_t bits;
  } forbidden[] = {
      {"PROCESS_TERMINATE", 0x1},
      {"PROCESS_CREATE_THREAD", 0x2},
      {"PROCESS_SET_SESSIONID", 0x4},
      {"PROCESS_VM_OPERATION", 0x8},
      {"PROCESS_VM_WRITE", 0x20},
      {"PROCESS_DUP_HANDLE", 0x40},
      {"PROCESS_CREATE_PROCESS", 0x80},
      {"PROCESS_SET_QUOTA", 0x100},
      {"PROCESS_SET_INFORMATION", 0x200},
      {"PROCESS_SUSPEND_RESUME", 0x800},
      {"DELETE", 0x10000},
      {"WRITE_DAC", 0x40000},
      {"WRITE_OWNER", 0x80000},
      {"MAXIMUM_ALLOWED", 0x2000000},
      {"GENERIC_ALL", 0x10000000},
      {"GENERIC_EXECUTE", 0x20000000},
      {"GENERIC_WRITE", 0x40000000},
  };
  for (const auto& f : forbidden) {
    EXPECT_EQ(mask & f.bits, 0) << f.right << " in the mask 0x" << std::hex << mask;
  }
}

TEST_F(ChatRosterTest, EntriesThatLeadToNoNameGiveEmptyNames) {
  const Hwnd room = Room({"Zed"});
  AsClient([&](auto& c) {
    c.rooms().AddBrokenEntry(room, substitute::BrokenEntry::kZero);
    c.rooms().AddBrokenEntry(room, substitute::BrokenEntry::kUnreadable);
    c.rooms().AddBrokenEntry(room, substitute::BrokenEntry::kGarbageName);
    return 0;
  });
  EXPECT_EQ(ListedBy(false), (Names{"Zed", "", "", ""}));
  EXPECT_EQ(aol::toolkit::CountRoomMembers(), 4);
}

TEST_F(ChatRosterTest, WithNobodySignedOnEmptyNamesCountAsTheUsersOwn) {
  // GetScreenName gives "" without a welcome window: an unreadable entry is
  // then the user's own and only listed with include_self.
  CloseWindow(client->account().welcome_window());
  const Hwnd room = Room({"Zed", "BrixUser"});
  AsClient([&](auto& c) {
    c.rooms().AddBrokenEntry(room, substitute::BrokenEntry::kUnreadable);
    return 0;
  });
  EXPECT_EQ(ListedBy(false), (Names{"Zed", "BrixUser"}));
  EXPECT_EQ(ListedBy(true), (Names{"Zed", "BrixUser", ""}));
}

TEST_F(ChatRosterTest, AMemberWhoLeavesWhileTheListIsReadLeavesAnEmptyNameAndTheListEndsSooner) {
  client->script().member_leaves = "Quorv";
  const Hwnd room = Room({"Zed", "Quorv", "Sam"});
  // Quorv's record is freed right after his address was handed out: his
  // name reads empty. The list shrinks under the count taken before, and
  // the place the count still had for a third entry is past its end now:
  // there is no one there to list.
  EXPECT_EQ(ListedBy(true), (Names{"Zed", ""}));
  EXPECT_EQ(client->rooms().Members(room), (Names{"Zed", "Sam"}));
}

TEST_F(ChatRosterTest, AListClaimingMoreEntriesThanItHoldsIsReadToItsRealEndOnly) {
  // The client's list answers LB_GETCOUNT with the claim, and LB_ERR for a
  // place past the three entries it holds. Each routine reads the three
  // and learns of the end from the fourth: no more item-data messages.
  const long long claims[] = {1000, 2147483647};
  Room({"Zed", "BrixUser", "Quorv"});
  const auto item_data_reads = [&] {
    int n = 0;
    for (const CallRecord& call : ProgramCalls()) {
      n += call.name == "SendMessage" && call.msg == platform::kLbGetItemData ? 1 : 0;
    }
    return n;
  };
  for (long long claim : claims) {
    SCOPED_TRACE(claim);
    client->script().roster_claims = claim;
    EXPECT_EQ(aol::toolkit::CountRoomMembers(), claim);  // the client's word, as asked
    sim.ClearCalls();
    const double start = sim.Now();
    // The smaller claim first: without a bound it fails here, in a moment,
    // instead of reading two billion places below.
    ASSERT_EQ(ListedBy(false), (Names{"Zed", "Quorv"}));
    ASSERT_LE(item_data_reads(), 4);

    const Hwnd combo = OwnControl("ComboBox");
    sim.ClearCalls();
    aol::toolkit::AddRoomToComboBox(combo, true);
    EXPECT_EQ(Entries(combo), (Names{"Zed", "BrixUser", "Quorv"}));
    EXPECT_EQ(TextOf(combo), "Zed");
    EXPECT_LE(item_data_reads(), 4);

    sim.ClearCalls();
    aol::toolkit::ClickMemberCheckboxByName("Nobody");
    EXPECT_LE(item_data_reads(), 4);
    EXPECT_LT(sim.Now() - start, 1.0);
  }
}

TEST_F(ChatRosterTest, AClientThatStopsAnsweringMidListEndsTheReadingAtOnce) {
  // The client hangs when asked for entry 3's item data. Each routine keeps
  // the names it had, costs one send bound, and sends the client nothing
  // more (not even the user's name for the next entry).
  Names members;
  for (int k = 0; k < 50; ++k) members.push_back("member" + std::to_string(k));
  Room(members);
  client->script().hang_at_entry = 3;
  sim.ClearCalls();
  const double start = sim.Now();
  EXPECT_EQ(ListedBy(true), (Names{"member0", "member1", "member2"}));
  EXPECT_LE(sim.Now() - start, 2.5);
  const auto calls = ProgramCalls();
  std::size_t unanswered = calls.size();
  for (std::size_t k = 0; k < calls.size(); ++k) {
    if (calls[k].name == "SendMessage" && calls[k].msg == platform::kLbGetItemData &&
        calls[k].w == 3) {
      unanswered = k;
      break;
    }
  }
  ASSERT_LT(unanswered, calls.size()) << "entry 3 was never asked for";
  for (std::size_t k = unanswered + 1; k < calls.size(); ++k) {
    const auto window = sim.Inspect(calls[k].window);
    EXPECT_FALSE(calls[k].name == "SendMessage" && window && window->pid == client_pid)
        << "sent 0x" << std::hex << calls[k].msg << " after the client stopped answering";
  }

  // The next routine call speaks to the client again, and pays one bound.
  const double again = sim.Now();
  aol::toolkit::ClickMemberCheckboxByName("member40");
  EXPECT_LE(sim.Now() - again, 2.5);
}

TEST_F(ChatRosterTest, ARoomClosedMidReadEndsTheReadingWithNoBlankName) {
  // The user closes the room just as its list hands out entry 1's item
  // data. A list window that has gone answers 0, not LB_ERR: entry 1's
  // record and every later "entry" lead to no name.
  const struct {
    int closes_at;
    Names listed;
  } cases[] = {
      {0, {}},
      {1, {"Zed"}},
      {2, {"Zed", "Quorv"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.closes_at);
    const Hwnd room = Room({"Zed", "Quorv", "Mo", "Ann"});
    client->script().close_at_entry = c.closes_at;
    EXPECT_EQ(ListedBy(true), c.listed);
    EXPECT_FALSE(sim.IsWindow(room));
    client->script().close_at_entry = -1;
  }
}

TEST_F(ChatRosterTest, ListingTwiceDoublesAndNothingIsRemoved) {
  Room({"Zed", "Quorv"});
  const Hwnd list = OwnControl("ListBox");
  sim.SendMessageText(list, platform::kLbAddString, 0, "mine");
  aol::toolkit::AddRoomToListBox(list, false);
  aol::toolkit::AddRoomToListBox(list, false);
  EXPECT_EQ(Entries(list), (Names{"mine", "Zed", "Quorv", "Zed", "Quorv"}));
}

TEST_F(ChatRosterTest, TheComboShowsItsFirstEntryWhichMayBeAnOlderOne) {
  Room({"Zed", "Quorv"});
  const Hwnd fresh = OwnControl("ComboBox");
  aol::toolkit::AddRoomToComboBox(fresh, false);
  EXPECT_EQ(Entries(fresh), (Names{"Zed", "Quorv"}));
  EXPECT_EQ(TextOf(fresh), "Zed");

  const Hwnd used = OwnControl("ComboBox");
  sim.SendMessageText(used, platform::kCbAddString, 0, "older");
  aol::toolkit::AddRoomToComboBox(used, true);
  EXPECT_EQ(Entries(used), (Names{"older", "Zed", "Quorv"}));
  EXPECT_EQ(TextOf(used), "older");
}

TEST_F(ChatRosterTest, AClientThatWillNotBeReadAddsNothingButTheComboStillShowsItsFirst) {
  Room({"Zed"});
  sim.SetProcessReadable(client_pid, false);
  EXPECT_EQ(ListedBy(true), Names{});
  const Hwnd combo = OwnControl("ComboBox");
  sim.SendMessageText(combo, platform::kCbAddString, 0, "older");
  aol::toolkit::AddRoomToComboBox(combo, true);
  EXPECT_EQ(Entries(combo), Names{"older"});
  EXPECT_EQ(TextOf(combo), "older");
  EXPECT_EQ(aol::toolkit::CountRoomMembers(), 1);  // counting reads no memory
}

TEST_F(ChatRosterTest, WithoutARoomNothingIsReadAndTheComboIsLeftAlone) {
  OpenWindow("Welcome, BrixUser!", {"_AOL_Static"});
  const Hwnd list = OwnControl("ListBox");
  const Hwnd combo = OwnControl("ComboBox");
  sim.SendMessageText(combo, platform::kCbAddString, 0, "older");
  sim.SendMessageText(combo, platform::kWmSetText, 0, "typed");
  sim.ClearCalls();
  aol::toolkit::AddRoomToListBox(list, true);
  aol::toolkit::AddRoomToComboBox(combo, true);
  EXPECT_EQ(aol::toolkit::CountRoomMembers(), 0);
  EXPECT_EQ(Entries(list), Names{});
  EXPECT_EQ(TextOf(combo), "typed");
  for (const CallRecord& call : ProgramCalls()) EXPECT_NE(call.name, "OpenProcess");
}

TEST_F(ChatRosterTest, ARoomOfAThousandIsReadWhole) {
  Names members;
  for (int k = 0; k < 1000; ++k) members.push_back("member" + std::to_string(k));
  Room(members);
  EXPECT_EQ(aol::toolkit::CountRoomMembers(), 1000);
  EXPECT_EQ(ListedBy(true), members);
}

// The client keeps one set of bytes for a name: its welcome caption and its
// member record agree, look-alikes and all, so the user is still passed over.
struct NameOutsideTheCodePage {
  std::string name;
  std::string shown;
};

class ChatRosterNameOutsideTheCodePageTest
    : public ClientFixture,
      public ::testing::WithParamInterface<NameOutsideTheCodePage> {};

TEST_P(ChatRosterNameOutsideTheCodePageTest, TheUsersOwnEntryHoldsTheBytesHisWelcomeCaptionShows) {
  const NameOutsideTheCodePage& c = GetParam();
  {
    auto scope = sim.AsProcess(client_pid);
    client = std::make_unique<substitute::SubstituteClient>(sim, c.name);
    client->account().SignOn();
  }
  OpenRoom("Lobby", {"Zed", c.name});
  EXPECT_EQ(aol::toolkit::GetScreenName(), c.shown);
  const Hwnd without = OwnControl("ListBox");
  aol::toolkit::AddRoomToListBox(without, false);
  EXPECT_EQ(Entries(without), (Names{"Zed"}));
  const Hwnd with = OwnControl("ListBox");
  aol::toolkit::AddRoomToListBox(with, true);
  EXPECT_EQ(Entries(with), (Names{"Zed", c.shown}));
}

INSTANTIATE_TEST_SUITE_P(
    LookAlikesAndNone, ChatRosterNameOutsideTheCodePageTest,
    ::testing::Values(NameOutsideTheCodePage{"\u03A9mega \u0141uk", "Omega Luk"},  // look-alikes
                      NameOutsideTheCodePage{"Ann \u5C71", "Ann ?"}));             // none to be had

class ChatRosterWithoutClientTest : public ClientFixture {};

TEST_F(ChatRosterWithoutClientTest, NothingHappensAndTheCountIsZero) {
  const Hwnd list = OwnControl("ListBox");
  aol::toolkit::AddRoomToListBox(list, true);
  EXPECT_EQ(Entries(list), Names{});
  EXPECT_EQ(aol::toolkit::CountRoomMembers(), 0);
}

}  // namespace
