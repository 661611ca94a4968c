#include "aol/core/wait_limits.h"

#include <algorithm>

#include "platform/platform.h"

namespace aol {

WaitLimits& Limits() {
  static WaitLimits limits;
  return limits;
}

namespace {

// The platform asks this bound on every message it sends to another
// program; set as the program starts, before any routine runs.
[[maybe_unused]] const bool g_send_bound_set = [] {
  platform::SetSendBound([] { return Limits().message_handled; });
  return true;
}();

}  // namespace

bool WaitFor(double bound, const std::function<bool()>& ready) {
  platform::Platform& os = platform::Current();
  const double deadline = os.Now() + bound;
  for (;;) {
    // Each pass first handles what is waiting, then looks at the client.
    os.Yield();
    if (ready()) return true;
    if (os.Closing() || os.Now() >= deadline) return false;
    os.WaitUntil(std::min(deadline, os.Now() + Limits().poll_interval));
  }
}

bool WaitWithoutDispatch(double bound, const std::function<bool()>& ready) {
  platform::Platform& os = platform::Current();
  const double deadline = os.Now() + bound;
  for (;;) {
    if (ready()) return true;
    const double left = deadline - os.Now();
    if (os.Closing() || !(left > 0)) return false;
    os.Sleep(std::min(left, Limits().poll_interval));
  }
}

}  // namespace aol
