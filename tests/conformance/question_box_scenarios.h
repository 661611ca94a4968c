// The question box (Yes and No) written once over platform::Platform and run
// on both sides: over the simulated desktop (a unit test) and over the real
// Windows calls under Wine (tests/wine/question_box_conformance.cpp). The
// expected answers are what Windows' MessageBox with Yes and No gives.
#pragma once

#include <vector>

#include "platform/platform.h"
#include "tests/conformance/conformance.h"

namespace conformance {

// Registers the class "BrixConfAsker" in the calling program (a second run
// reuses it) and destroys every window it made.
std::vector<ConformanceResult> RunQuestionBoxScenarios(platform::Platform& platform);

}  // namespace conformance
