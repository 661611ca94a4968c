// Two clients signed on at once: a routine acts only on the client whose
// turn it took, even when the user brings the other to the front meanwhile.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "aol/core/chat_send.h"
#include "aol/core/client_lock.h"
#include "aol/core/window_path.h"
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

}  // namespace
