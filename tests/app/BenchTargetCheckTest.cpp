// The benchmarks' decision on a target, and the slowdown factor a run can be
// given to see which targets a slower program would fail.

// The benchmarks are no library of their own: their header is taken from
// beside them.
#include "../../bench/BenchTargetCheck.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct FactorCase {
    const char *Text;
    std::optional<double> Factor;
};

TEST(BenchTargetCheckTest, ReadsTheFactorOrRefusesIt)
{
    const FactorCase cases[] = {
        {nullptr, 1.0},         {"", 1.0},
        {"1.3", 1.3},           {"2", 2.0},
        {"0.5", 0.5},           {"1,3", std::nullopt},
        {"1.3x", std::nullopt}, {" 1.3", std::nullopt},
        {"abc", std::nullopt},  {"0", std::nullopt},
        {"-1.3", std::nullopt}, {"inf", std::nullopt},
        {"nan", std::nullopt},
    };
    for (const FactorCase &c : cases) {
        SCOPED_TRACE(c.Text ? c.Text : "(unset)");
        EXPECT_EQ(ParseSlowerFactor(c.Text), c.Factor);
    }
}

struct DecisionCase {
    double Ratio;
    double Target;
    double Slower;
    bool Met;
};

TEST(BenchTargetCheckTest, OurSideIsSlowedBeforeTheComparison)
{
    const DecisionCase cases[] = {
        {1.0, 1.25, 1.0, true},    // met as measured
        {1.0, 1.25, 1.3, false},   // a 1.3x slowdown fails it: the target guards
        {0.9, 1.25, 1.3, true},    // one it would pass: the target is too loose
        {1.0, 1.3, 1.3, true},     // at most the target meets it
        {1.26, 1.25, 1.0, false},  // over it fails as measured
        {2.0, 1.25, 0.5, true},    // a factor below 1 makes ours faster
    };
    for (const DecisionCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Ratio << " against " << c.Target << " slowed " << c.Slower);
        EXPECT_EQ(RatioMeetsTarget(c.Ratio, c.Target, c.Slower), c.Met);
    }
}

}  // namespace
