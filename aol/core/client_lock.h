// One routine at a time per client, across our processes. The idler,
// brixkit, a batch and any program using the toolkit each drive the same
// client through its windows: two routines at once would fill each other's
// windows and press each other's buttons. Each routine that opens or
// presses anything takes the client's turn first, within its own bound;
// reading routines need none.
#pragma once

#include <optional>
#include <string>

#include "aol/core/window_path.h"
#include "platform/platform.h"

namespace aol {

// The name of the turn of the client running as process `client`.
std::string ClientTurnName(platform::Pid client);

// The client's turn, held for one scope. Waits up to `bound` seconds for
// whoever holds it, handling the thread's messages meanwhile (a handler of
// the caller's may run inside the wait, as in any other wait here). Without a running
// client there is nobody to share with: the turn is had at once. A thread
// that holds the turn may take it again (a routine calling another).
class ClientTurn {
 public:
  explicit ClientTurn(double bound);
  ClientTurn(const ClientTurn&) = delete;
  ClientTurn& operator=(const ClientTurn&) = delete;
  // Whether the routine may go on: false when the bound passed first, and
  // the routine then does nothing.
  bool held() const { return !lock_ || lock_->held(); }

 private:
  // The routine acts on the client whose turn it took, even when another
  // client comes to the front meanwhile.
  std::optional<FramePin> pin_;
  std::optional<platform::NamedMutexLock> lock_;
};

}  // namespace aol
