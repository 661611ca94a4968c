// Two clients signed on at once: a routine acts only on the client whose
// turn it took, even when the user brings the other to the front meanwhile.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "aol/core/chat_send.h"
#include "aol/core/client_lock.h"
#include "aol/core/instant_message.h"
#include "aol/core/keyword.h"
#include "aol/core/wait_limits.h"
#include "aol/core/window_path.h"
#include "aol/toolkit/mail_compose.h"
#include "aol/toolkit/member_window.h"
#include "aol/toolkit/menu_commands.h"
#include "aol/toolkit/room_wait.h"
#include "client_fixture.h"

namespace {

using platform::Hwnd;
using testing_support::ClientFixture;

class TwoClientsTest : public ClientFixture {
 protected:
  void SetUp() override {
    StartClient();
    OpenRoom("Lobby");
    auto scope = sim.AsProcess(other_pid);
    other = std::make_unique<substitute::SubstituteClient>(sim);
    other->OpenChatRoom("Den", {});
  }
  void ToFront(Hwnd frame) {
    platform::Pid pid = 0;
    sim.GetWindowThreadProcessId(frame, &pid);
    auto scope = sim.AsProcess(pid);
    sim.SetWindowPos(frame, platform::kHwndTop, 0, 0, 0, 0,
                     platform::kSwpNoMove | platform::kSwpNoSize);
  }

  platform::Pid other_pid = sim.CreateProcess("other client");
  std::unique_ptr<substitute::SubstituteClient> other;
};

TEST_F(TwoClientsTest, TheClientWhoseTurnWasTakenKeepsTheRoutineWhenTheOtherComesToFront) {
  ToFront(client->frame());
  ASSERT_EQ(aol::FindFrame(), client->frame());
  {
    const aol::ClientTurn turn(1.0);
    ASSERT_TRUE(turn.held());
    ToFront(other->frame());
    EXPECT_EQ(aol::FindFrame(), client->frame());
    aol::ChatSend("to the first");
  }
  EXPECT_EQ(client->AllRoomLineBytes(), (std::vector<std::string>{"to the first"}));
  EXPECT_TRUE(other->AllRoomLineBytes().empty());
  // With the turn given back, the client in front is found again.
  EXPECT_EQ(aol::FindFrame(), other->frame());
}

TEST_F(TwoClientsTest, OnceTheClientWhoseTurnWasTakenHasGoneThereIsNone) {
  ToFront(client->frame());
  const aol::ClientTurn turn(1.0);
  {
    auto scope = sim.AsProcess(client_pid);
    sim.DestroyWindow(client->frame());
  }
  EXPECT_EQ(aol::FindFrame(), 0u);
}

// A program built over the toolkit (no brixkit, no idler around it): each
// routine that opens or presses takes the client's turn itself, and does
// nothing while another of our programs holds it.
TEST_F(TwoClientsTest, ToolkitRoutinesCalledDirectlyWaitForTheTurnAndThenDoNothing) {
  ToFront(client->frame());
  const platform::Pid holder = sim.CreateProcess("another brixkit");
  std::uint32_t mutex = 0;
  {
    auto scope = sim.AsProcess(holder);
    mutex = sim.OpenNamedMutex(aol::ClientTurnName(client_pid));
    ASSERT_TRUE(sim.WaitForMutex(mutex, 0));
  }
  aol::Limits().window_appears = 1;
  const struct {
    const char* name;
    void (*routine)();
  } cases[] = {
      {"Keyword", [] { aol::Keyword("aol://2719:2-2-Den"); }},
      {"CheckOnline", [] { aol::CheckOnline("Zed"); }},
      {"ClickMemberCheckbox", [] { aol::toolkit::ClickMemberCheckbox(0); }},
      {"SendMail", [] { aol::toolkit::SendMail("Zed", "s", "b"); }},
      {"RunMenuByCaption", [] { aol::toolkit::RunMenuByCaption("&copy"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const double start = sim.Now();
    sim.ClearCalls();
    c.routine();
    EXPECT_NEAR(sim.Now() - start, 1.0, 0.01);
    for (const platform::sim::CallRecord& call : ProgramCalls()) {
      EXPECT_NE(call.name, "SendMessage");
      EXPECT_NE(call.name, "PostMessage");
    }
  }
  aol::Limits() = aol::WaitLimits{};
  EXPECT_TRUE(client->Keywords().empty());
  // WaitForChatRoom presses OK on the client's refusal: it too waits for
  // the turn, and a box raised after it gave up is left up.
  aol::Limits().window_appears = 1;
  Hwnd box = 0;
  sim.At(sim.Now() + 1.3, [&] {
    AsClient([&](auto& c) { return box = c.core().ShowMessageBox("You cannot enter that room."); });
  });
  aol::toolkit::WaitForChatRoom("Den");
  sim.RunFor(1);
  aol::Limits() = aol::WaitLimits{};
  EXPECT_NE(box, 0u);
  EXPECT_TRUE(sim.IsWindow(box));
}

}  // namespace
