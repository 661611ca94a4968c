// A client that stops answering: a scenario can make the substitute hang a
// given time after it starts, its thread stuck in a very long sleep, or
// freeze for a while and then go on. The sleep comes from one of its own
// timers, so the same code hangs as a Windows program and in the simulated
// desktop; Windows soon deems it hung. What was sent to it meanwhile waits
// in its queue and is handled when it wakes, as the real client's would be.
#include <algorithm>

#include "substitute/substitute_client.h"

namespace substitute {
void SubstituteClient::HangAfter(double seconds) {
  // A timer even for 0, so the hang starts in the client's message loop.
  core_.After(std::max(seconds, 0.001), [this] { core_.StopAnswering(); });
}

void SubstituteClient::HangFor(double start, double seconds) {
  core_.After(std::max(start, 0.001), [this, seconds] { core_.StopAnsweringFor(seconds); });
}

}  // namespace substitute
