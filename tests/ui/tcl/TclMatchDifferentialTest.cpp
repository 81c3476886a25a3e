#include <gtest/gtest.h>

#include <random>

#include "tests/ui/tcl/TclMatchOracle.h"

using namespace orvo;

// The page interpreter's glob and regular expression matching answers as plain Jim's does, on a
// fixed series of random commands (the fuzz target explores further).
TEST(TclMatchDifferentialTest, MatchersAnswerAsPlainJim) {
    TclMatchOracle oracle;
    std::mt19937 random(20261212);
    const TclMatchOracle::Choose choose = [&random](unsigned count) {
        return static_cast<unsigned>(random() % count);
    };
    int failures = 0;
    for (int i = 0; i < 20000 && failures < 10; ++i) {
        const std::string difference = oracle.compare(TclMatchOracle::makeCommand(choose));
        EXPECT_EQ(difference, "");
        failures += difference.empty() ? 0 : 1;
    }
}
