// A client that stops answering: a scenario can make the substitute hang a
// given time after it starts, its thread stuck in a very long sleep. The
// sleep comes from one of its own timers, so the same code hangs as a
// Windows program and in the simulated desktop; Windows soon deems it hung.
#include <algorithm>

#include "substitute/substitute_client.h"

namespace substitute {
void SubstituteClient::HangAfter(double seconds) {
  // A timer even for 0, so the hang starts in the client's message loop.
  core_.After(std::max(seconds, 0.001), [this] { core_.StopAnswering(); });
}

}  // namespace substitute
