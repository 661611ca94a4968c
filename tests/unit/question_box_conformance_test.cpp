// The question box over the simulated desktop: each answer must be the one
// Windows gives (the same scenarios run under Wine from
// tests/wine/question_box_conformance.cpp).
#include <gtest/gtest.h>

#include "platform/sim/sim_platform.h"
#include "tests/conformance/question_box_scenarios.h"

namespace {

TEST(QuestionBoxConformance, TheSimulatedDesktopAnswersAsWindows) {
  platform::sim::SimPlatform sim;
  const auto results = conformance::RunQuestionBoxScenarios(sim);
  ASSERT_GT(results.size(), 10u);
  for (const auto& result : results) EXPECT_EQ(result.got, result.expected) << result.name;
  EXPECT_TRUE(sim.TopLevelWindows().empty());
}

}  // namespace
