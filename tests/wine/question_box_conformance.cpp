// The question box over the real Windows calls: run it under Wine on Xvfb
// (or on Windows). Prints one line per check and then "N passed, M failed";
// exits non-zero when anything failed. The same scenarios run over the
// simulated desktop in tests/unit/question_box_conformance_test.cpp.
#include <cstdio>

#include "platform/win32/win32_platform.h"
#include "tests/conformance/question_box_scenarios.h"

int main() {
  platform::Win32Platform win;
  const auto results = conformance::RunQuestionBoxScenarios(win);
  int passed = 0;
  int failed = 0;
  for (const auto& result : results) {
    if (result.passed()) {
      ++passed;
      std::printf("PASS %s\n", result.name.c_str());
    } else {
      ++failed;
      std::printf("FAIL %s  (got %s, want %s)\n", result.name.c_str(), result.got.c_str(),
                  result.expected.c_str());
    }
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  std::fflush(stdout);
  return failed == 0 && passed > 0 ? 0 : 1;
}
