// The menu and sleep scenarios over the simulated desktop: each answer must
// be the one Windows gives (the same scenarios run under Wine from
// tests/wine/menu_conformance.cpp).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/sim/sim_platform.h"
#include "tests/conformance/menu_scenarios.h"

namespace {

using platform::sim::SimPlatform;

TEST(MenuConformance, TheSimulatedDesktopAnswersAsWindows) {
  SimPlatform sim;
  const auto results = conformance::RunMenuScenarios(sim);
  ASSERT_FALSE(results.empty());
  std::set<std::string> names;
  for (const auto& result : results) {
    EXPECT_EQ(result.got, result.expected) << result.name;
    EXPECT_TRUE(names.insert(result.name).second) << "named twice: " << result.name;
  }
  EXPECT_TRUE(sim.TopLevelWindows().empty());
}

}  // namespace
