// The quick reading of plain decimal numbers against the general evaluator: the same value for
// every text it takes, and no answer for the texts it must leave to the evaluator.
#include "model/TypedInput.h"

#include <gtest/gtest.h>
#include <random>

namespace {

TEST(PlainDecimal, ReadsTheValueTheEvaluatorReads) {
    std::mt19937_64 rng(777);
    std::uniform_int_distribution<int> digits(1, 18);
    std::uniform_int_distribution<int> digit(0, 9);
    for (int i = 0; i < 100000; ++i) {
        const int n = digits(rng);
        std::uniform_int_distribution<int> point(-1, n - 2);
        const int at = point(rng);
        std::string text = i % 3 == 0 ? "-" : "";
        for (int k = 0; k < n; ++k) {
            text += static_cast<char>('0' + digit(rng));
            if (k == at) {
                text += i % 2 == 0 ? '.' : ',';
            }
        }
        Extended quick = 0;
        ASSERT_TRUE(ReadPlainDecimal(text, quick)) << text;
        // "0+" (or "0" before a "-") takes the evaluator's general way, exactly.
        Extended general = 0;
        ASSERT_TRUE(EvalExpr((text[0] == '-' ? "0" : "0+") + text, general, false)) << text;
        ASSERT_EQ(quick, general) << text;
        ASSERT_FALSE(std::signbit(quick) && quick == 0) << text;
    }
}

TEST(PlainDecimal, LeavesOtherTextsToTheEvaluator) {
    for (const char* text : {"", "-", "1.", ".5", "1..2", "1,2.3", "1e5", " 1", "1 ", "+1", "--1",
                             "1-2", "1234567890123456789", "x"}) {
        Extended r = 42;
        EXPECT_FALSE(ReadPlainDecimal(text, r)) << text;
        EXPECT_EQ(r, 42) << text;
    }
    Extended r = 0;
    EXPECT_TRUE(EvalExpr("1.", r, false));
    EXPECT_EQ(r, 1);
    EXPECT_TRUE(EvalExpr("5 mm", r, false));
    EXPECT_EQ(r, 5);
}

} // namespace
