// Finding the chat room among the client's windows and typing a line into it.
#include <gtest/gtest.h>

#include "aol/core/chat_send.h"
#include "aol/core/find_chat_room.h"
#include "aol/core/wait_limits.h"
#include "aol/core/window_path.h"
#include "client_fixture.h"

namespace {

using platform::Hwnd;
using testing_support::ClientFixture;

class ChatRoomTest : public ClientFixture {};

TEST_F(ChatRoomTest, WithTwoRoomsTheFrontOneIsFound) {
  StartClient();
  const Hwnd older = OpenRoom("Lobby");
  const Hwnd newer = OpenRoom("Town Square");
  EXPECT_EQ(aol::FindChatRoom(), newer);
  BringToFront(older);
  EXPECT_EQ(aol::FindChatRoom(), older);
}

TEST_F(ChatRoomTest, WindowsThatOnlyLookLikeARoomAreSkipped) {
  StartClient();
  const Hwnd room = OpenRoom("Lobby");
  // In front of the room: windows lacking one of the four children.
  OpenWindow("No label", {"RICHCNTL", "RICHCNTL", "_AOL_Listbox", "_AOL_Icon"});
  OpenWindow("No list", {"RICHCNTL", "_AOL_Icon", "_AOL_Static"});
  OpenWindow("Send Instant Message", {"RICHCNTL", "RICHCNTL", "_AOL_Icon", "_AOL_Static"});
  EXPECT_EQ(aol::FindChatRoom(), room);
}

TEST_F(ChatRoomTest, EveryCandidateGetsAllFourLookupsInOrder) {
  StartClient();
  OpenWindow("Mail", {"_AOL_Icon"});
  const Hwnd room = OpenRoom("Lobby");
  BringToFront(sim.FindWindowEx(client->mdi(), room, "AOL Child"));
  sim.ClearCalls();
  EXPECT_EQ(aol::FindChatRoom(), room);
  std::vector<std::string> classes;
  for (const auto& call : ProgramCalls()) classes.push_back(call.text);
  EXPECT_EQ(classes, (std::vector<std::string>{
                         "AOL Frame25", "MDIClient", "AOL Child", "RICHCNTL", "_AOL_Listbox",
                         "_AOL_Icon", "_AOL_Static",  // the mail window
                         "AOL Child", "RICHCNTL", "_AOL_Listbox", "_AOL_Icon", "_AOL_Static"}));
}

TEST_F(ChatRoomTest, NoRoomOrNoClientGivesZero) {
  EXPECT_EQ(aol::FindChatRoom(), 0u);  // no client at all
  StartClient();
  OpenWindow("Welcome, BrixUser!", {"_AOL_Icon", "_AOL_Static"});
  EXPECT_EQ(aol::FindChatRoom(), 0u);
}

TEST_F(ChatRoomTest, WithoutARoomALineGoesNowhere) {
  // No client at all: both messages go to handle 0, and no handler runs.
  sim.ClearCalls();
  auto dispatched = sim.DispatchCount();
  aol::ChatSend("into the void");
  std::vector<platform::sim::CallRecord> sends;
  for (const auto& call : ProgramCalls()) {
    if (call.name == "SendMessage") sends.push_back(call);
  }
  ASSERT_EQ(sends.size(), 2u);
  for (const auto& send : sends) {
    EXPECT_EQ(send.window, 0u);
    EXPECT_EQ(send.result, 0);
  }
  EXPECT_EQ(sim.DispatchCount(), dispatched);
  // A client without a room receives nothing, and its windows keep their text.
  StartClient();
  const Hwnd welcome = OpenWindow("Welcome, BrixUser!", {"RICHCNTL", "RICHCNTL", "_AOL_Icon"});
  dispatched = sim.DispatchCount();
  aol::ChatSend("into the void");
  EXPECT_EQ(sim.DispatchCount(), dispatched);
  EXPECT_TRUE(client->Log().empty());
  for (Hwnd box = 0; (box = sim.FindWindowEx(welcome, box, "RICHCNTL")) != 0;) {
    EXPECT_EQ(sim.Inspect(box)->text, "");
  }
}

TEST_F(ChatRoomTest, WithTwoRoomsTheLineGoesToTheFrontOne) {
  StartClient();
  const Hwnd older = OpenRoom("Lobby");
  const Hwnd newer = OpenRoom("Town Square");
  aol::ChatSend("to the front");
  BringToFront(older);
  aol::ChatSend("to the lobby");
  EXPECT_EQ(client->Transcript(newer), std::vector<std::string>{"to the front"});
  EXPECT_EQ(client->Transcript(older), std::vector<std::string>{"to the lobby"});
}

TEST_F(ChatRoomTest, WithoutARoomEveryClientWindowIsTestedExactlyOnce) {
  StartClient();
  const Hwnd mail = OpenWindow("Mail", {"_AOL_Icon"});
  const Hwnd welcome = OpenWindow("Welcome, BrixUser!", {"RICHCNTL", "_AOL_Static"});
  const Hwnd im =
      OpenWindow("Send Instant Message", {"RICHCNTL", "RICHCNTL", "_AOL_Icon", "_AOL_Static"});
  const Hwnd mdi = client->mdi();
  const Hwnd frame = client->frame();
  sim.ClearCalls();
  EXPECT_EQ(aol::FindChatRoom(), 0u);
  struct Row {
    Hwnd parent;
    Hwnd after;
    const char* cls;
  };
  // Front to back: the IM window, the welcome window, the mail window. The
  // end of the chain (0) is tested too, but nothing is looked up under 0:
  // that would search the desktop's windows.
  const std::vector<Row> expected = {
      {0, 0, "AOL Frame25"},        {frame, 0, "MDIClient"},   {mdi, 0, "AOL Child"},
      {im, 0, "RICHCNTL"},          {im, 0, "_AOL_Listbox"},   {im, 0, "_AOL_Icon"},
      {im, 0, "_AOL_Static"},       {mdi, im, "AOL Child"},    {welcome, 0, "RICHCNTL"},
      {welcome, 0, "_AOL_Listbox"}, {welcome, 0, "_AOL_Icon"}, {welcome, 0, "_AOL_Static"},
      {mdi, welcome, "AOL Child"},  {mail, 0, "RICHCNTL"},     {mail, 0, "_AOL_Listbox"},
      {mail, 0, "_AOL_Icon"},       {mail, 0, "_AOL_Static"},  {mdi, mail, "AOL Child"},
  };
  const auto calls = ProgramCalls();
  ASSERT_EQ(calls.size(), expected.size());
  for (std::size_t k = 0; k < calls.size(); ++k) {
    EXPECT_EQ(calls[k].window, expected[k].parent) << "call " << k;
    EXPECT_EQ(calls[k].window2, expected[k].after) << "call " << k;
    EXPECT_EQ(calls[k].text, expected[k].cls) << "call " << k;
  }
}

TEST_F(ChatRoomTest, ALineReachesTheRoomAsExactWindows1252Bytes) {
  StartClient();
  const Hwnd room = OpenRoom("Lobby");
  aol::ChatSend(".·´`°·• Brix Idler");
  ASSERT_EQ(client->TranscriptBytes(room).size(), 1u);
  EXPECT_EQ(client->TranscriptBytes(room)[0],
            "\x2E\xB7\xB4\x60\xB0\xB7\x95\x20\x42\x72\x69\x78\x20\x49\x64\x6C\x65\x72");
}

TEST_F(ChatRoomTest, SendingReplacesWhatStoodInTheEntryBoxAndEmptyLinesStillGoOut) {
  StartClient();
  const Hwnd room = OpenRoom("Lobby");
  const Hwnd history = sim.FindWindowEx(room, 0, "RICHCNTL");
  const Hwnd entry = sim.FindWindowEx(room, history, "RICHCNTL");
  sim.UserType(entry, "half-typed");
  sim.Yield();
  aol::ChatSend("hello");
  aol::ChatSend("");
  aol::ChatSend("€ and Ω");
  // The client is ANSI: Windows hands it the look-alike for Ω.
  EXPECT_EQ(client->Transcript(room), (std::vector<std::string>{"hello", "", "€ and O"}));
}

TEST_F(ChatRoomTest, ChatSendMakesExactlyTheTwoMessagesToTheEntryBox) {
  StartClient();
  const Hwnd room = OpenRoom("Lobby");
  const Hwnd history = sim.FindWindowEx(room, 0, "RICHCNTL");
  const Hwnd entry = sim.FindWindowEx(room, history, "RICHCNTL");
  sim.ClearCalls();
  aol::ChatSend("hi");
  std::vector<platform::sim::CallRecord> sends;
  for (const auto& call : ProgramCalls()) {
    if (call.name == "SendMessage") sends.push_back(call);
  }
  ASSERT_EQ(sends.size(), 2u);
  EXPECT_EQ(sends[0].window, entry);
  EXPECT_EQ(sends[0].msg, platform::kWmSetText);
  EXPECT_EQ(sends[0].text, "hi");
  EXPECT_EQ(sends[1].window, entry);
  EXPECT_EQ(sends[1].msg, platform::kWmChar);
  EXPECT_EQ(sends[1].w, 13u);
  EXPECT_EQ(sends[1].l, 0);
}

TEST_F(ChatRoomTest, AHungClientCostsEachMessageTheBoundAndReceivesNothing) {
  StartClient();
  const Hwnd room = OpenRoom("Lobby");
  aol::Limits().message_handled = 1.5;
  sim.Hang(client_pid, 60);
  double start = sim.Now();
  aol::ChatSend("first");
  EXPECT_DOUBLE_EQ(sim.Now() - start, 3.0);  // two messages, 1.5 s each
  sim.RunFor(5);                             // hung 8 s now: Windows deems it hung
  start = sim.Now();
  aol::ChatSend("second");
  EXPECT_NEAR(sim.Now() - start, 0.2, 1e-9);  // a tenth of a second each
  EXPECT_TRUE(client->Transcript(room).empty());
  aol::Limits() = aol::WaitLimits();
}

TEST_F(ChatRoomTest, PathsWalkFromTheFrame) {
  StartClient();
  EXPECT_EQ(
      (aol::AolWindowPath{{"AOL Toolbar"}, {"_AOL_Toolbar"}, {"_AOL_Combobox"}, {"Edit"}}.Walk()),
      client->keyword_box());
  const Hwnd inner =
      sim.FindWindowEx(sim.FindWindowEx(client->frame(), 0, "AOL Toolbar"), 0, "_AOL_Toolbar");
  Hwnd third = 0;
  for (int k = 0; k < 3; ++k) third = sim.FindWindowEx(inner, third, "_AOL_Icon");
  EXPECT_EQ((aol::AolWindowPath{{"AOL Toolbar"}, {"_AOL_Toolbar"}, {"_AOL_Icon", {}, 3}}.Walk()),
            third);
  EXPECT_EQ(aol::NthChild(inner, "_AOL_Icon", 11), 0u);  // ten buttons: the eleventh is none
  EXPECT_EQ(aol::NthChild(inner, "_AOL_Icon", 12), aol::NthChild(inner, "_AOL_Icon", 1));
}

}  // namespace
