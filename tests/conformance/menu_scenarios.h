// Menu and sleep scenarios written once over platform::Platform and run on
// both sides: natively over the simulated desktop (a unit test) and over the
// real Windows calls under Wine (tests/wine/menu_conformance.cpp). Each
// answer is compared with what Windows gives.
//
// The popup menus are walked by keys posted to their "#32768" window from a
// timer of the program's own: on Windows the menu runs its own message loop
// inside TrackPopupMenu and the timer ticks in it; in the simulated desktop
// TrackPopupMenu returns at once and the ticks come while the scenario waits.
#pragma once

#include <vector>

#include "platform/platform.h"
#include "tests/conformance/conformance.h"

namespace conformance {

// Runs every menu and sleep scenario and returns one result per check.
// Registers the class "BrixConfMenuHost" in the calling program (a second
// run on the same platform reuses it) and destroys every window it made.
std::vector<ConformanceResult> RunMenuScenarios(platform::Platform& platform);

}  // namespace conformance
