#include "model/TypedInput.h"

#include "mainwin/FormState.h"
#include "model/Geom.h"
#include "support/Fixture.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

using TypedInputTest = LumenarchTest;

constexpr Extended Tol = 1e-12L;
constexpr const char* Echo = "Délka>";
const Osy Base{10, 10};

TEST_F(TypedInputTest, EvalExprAppliesOperatorsStrictlyLeftToRight) {
    struct Case {
        const char* Input;
        Extended Value;
    };
    const Case cases[] = {
        {"5", 5},
        {"2,5", 2.5},
        {"10/4", 2.5},
        {"2+3*4", 20}, // (2+3)*4, no
                       // precedence
        {"10-2-3", 5}, // (10-2)-3, not 10-(2-3)
        {"8/2/2", 2},  // (8/2)/2, not 8/(2/2)
        {"-5*2", -10}, // a leading minus subtracts from 0
        {"-2-3", -5},
        {"1,5*2+0,25", 3.25},
        {"12 mm", 12}, // everything from the first blank is
                       // dropped
        {"2 +3", 2},
        {"1e3", 1000},
        {"2.5E2", 250},
        {".5+5.", 5.5},
        {"0/5", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Input);
        MainForm.ComLine2 = Echo;
        Extended res = -1;
        ASSERT_TRUE(EvalExpr(c.Input, res, true));
        EXPECT_NEAR(res, c.Value, Tol);
        EXPECT_EQ(MainForm.ComLine2, Echo);
    }
}

TEST_F(TypedInputTest, EvalExprRejectsMalformedInputAndMarksTheEcho) {
    const char* cases[] = {
        "",
        "+5",   // a plus cannot be a sign
        "2*-3", // an operator followed by a minus leaves an empty operand
        "--5",
        " 5",   // the leading blank cuts the whole text
        "1e-3", // the minus splits the operand into "1e" and "3"
        "5/0",
        "abc",
        "3+",
        "1e",
        ".",
        "5..5",
        "inf",
        "nan",
        "0x10",
        "1e5000",        // beyond the range of Extended
        "1e4000*1e4000", // overflows while evaluating
    };
    for (const char* input : cases) {
        SCOPED_TRACE(input);
        Extended res = 0;
        MainForm.ComLine2 = std::string(Echo) + input;
        EXPECT_FALSE(EvalExpr(input, res, false));
        EXPECT_EQ(MainForm.ComLine2, std::string(Echo) + input);
        EXPECT_FALSE(EvalExpr(input, res, true));
        EXPECT_EQ(MainForm.ComLine2, std::string(Echo) + input + " = INVALID");
    }
}

TEST_F(TypedInputTest, DivisionByLessThanTheToleranceIsInvalid) {
    std::string below, above;
    FloatToTrimText(Epsilon / 2, below);
    FloatToTrimText(Epsilon * 2, above);
    Extended res = 0;
    EXPECT_FALSE(EvalExpr("1/" + below, res, false));
    ASSERT_TRUE(EvalExpr("1/" + above, res, false));
    EXPECT_NEAR(res, 1 / (Epsilon * 2), 1e-3L);
}

TEST_F(TypedInputTest, FirstOperatorPosFindsTheEarliestOfTheFour) {
    EXPECT_EQ(FirstOperatorPos(""), 0);
    EXPECT_EQ(FirstOperatorPos("12.5"), 0);
    EXPECT_EQ(FirstOperatorPos("-5"), 1);
    EXPECT_EQ(FirstOperatorPos("3*4-2+1/5"), 2);
    EXPECT_EQ(FirstOperatorPos("10/4*2"), 3);
}

TEST_F(TypedInputTest, ParseCoordInputReadsAbsoluteRelativeAndPolarPoints) {
    struct Case {
        const char* Input;
        Osy Point;
    };
    const Extended diag = 10 + 10 / std::sqrt(2.0L);
    const Case cases[] = {
        {"3 4", {3, 4}},        {"3,5 4", {3.5, 4}},   {"2*3 10/4", {6, 2.5}},
        {"1 2 3", {1, 2}},      // a further blank ends the second number
        {" \t3 4\r\n", {3, 4}}, // blanks and control characters at both ends
        {"@3 4", {13, 14}},     {"@-3 -4", {7, 6}},    {"@ 3 4", {13, 14}},
        {"<10 90", {10, 20}},   {"<2 180", {8, 10}},   {"<10 45", {diag, diag}},
        {"<5 -90", {10, 5}},    {"< 10 90", {10, 20}}, {"@<10 90", {10, 20}},
        {"@<2 180", {8, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Input);
        MainForm.ComLine2 = Echo;
        Osy res;
        ASSERT_TRUE(ParseCoordInput(c.Input, Base, res));
        EXPECT_NEAR(res.x, c.Point.x, Tol);
        EXPECT_NEAR(res.y, c.Point.y, Tol);
        EXPECT_EQ(MainForm.ComLine2, Echo);
    }
}

// "@<" used to add Base to the distance and the angle before the polar conversion, so
// "@<10 90" from (10, 10) landed at distance 20, 100 degrees. The polar form measures from Base
// exactly once, with or without "@"; the relative form still adds Base.
TEST_F(TypedInputTest, RelativePolarInputMeasuresFromTheBaseOnce) {
    const struct { Extended D, A; } cases[] = {{10, 90}, {2, 180}, {7.5, 30}, {3, 300}};
    for (const auto& c : cases) {
        std::string d, a;
        FloatToTrimText(c.D, d);
        FloatToTrimText(c.A, a);
        SCOPED_TRACE(d + " at " + a);
        Osy polar, relativePolar;
        ASSERT_TRUE(ParseCoordInput("<" + d + " " + a, Base, polar));
        ASSERT_TRUE(ParseCoordInput("@<" + d + " " + a, Base, relativePolar));
        EXPECT_NEAR(Dist(Base, relativePolar), c.D, Tol);
        EXPECT_NEAR(DirAngle(Base, relativePolar), c.A / 180 * Pi, Tol);
        EXPECT_NEAR(relativePolar.x, polar.x, Tol);
        EXPECT_NEAR(relativePolar.y, polar.y, Tol);
    }
    Osy relative;
    ASSERT_TRUE(ParseCoordInput("@10 90", Base, relative));
    EXPECT_EQ(relative, (Osy{20, 100}));
}

TEST_F(TypedInputTest, ParseCoordInputRejectsMalformedInputAndKeepsTheResult) {
    struct Case {
        const char* Input;
        bool MarksEcho; // a number was evaluated and found invalid
    };
    const Case cases[] = {
        {"", false},
        {"3,4", false}, // the comma is a decimal point, so there is no blank
        {"@", false},
        {"@<", false},
        {"<", false},
        {"   ", false},
        {"3  4", true}, // the second number begins with a blank
        {"3 ", false},  // the trailing blank is trimmed away
        {"abc 4", true},
        {"3 abc", true},
        {"abc def", true}, // marked once: the second number is
                           // not read
        {" @3 4", true},   // "@" counts only in front
        {"@@3 4", true},
        {"<<10 90", true},
        {"3 5/0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Input);
        MainForm.ComLine2 = Echo;
        Osy res{99, 99};
        EXPECT_FALSE(ParseCoordInput(c.Input, Base, res));
        EXPECT_EQ(res, (Osy{99, 99}));
        EXPECT_EQ(MainForm.ComLine2, std::string(Echo) + (c.MarksEcho ? " = INVALID" : ""));
    }
}

TEST_F(TypedInputTest, FloatToTrimTextWritesTheShortestFixedPointText) {
    struct Case {
        Extended Value;
        std::string Text;
    };
    const Case cases[] = {
        {100, "100.0"},
        {0.125L, "0.125"},
        {-0.5L, "-0.5"},
        {-3, "-3.0"},
        {2.5L, "2.5"},
        {0, "0.0"},
        {-0.0L, "0.0"},
        // The nearest Extended is 1234.0999999999999999778, which a fixed 18-decimal format
        // would write out in full.
        {1234.1L, "1234.1"},
        {123456789.123456789L, "123456789.123456789"},
        {1.0L / 3, "0.333333333333333333"},
        {-2.0L / 3, "-0.666666666666666667"},
        {1e-7L, "0.0000001"},
        {1e-30L, "0." + std::string(29, '0') + "1"},
        {1e20L, "100000000000000000000.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        std::string s = "stale";
        FloatToTrimText(c.Value, s);
        EXPECT_EQ(s, c.Text);
    }
}

TEST_F(TypedInputTest, FloatToTrimTextReadsBackThroughEvalExpr) {
    const Extended values[] = {1234.1L, -0.1L, 1.0L / 7, 1e-12L, -98765.4321L, 6.02e23L, Pi};
    for (const Extended v : values) {
        std::string s;
        FloatToTrimText(v, s);
        SCOPED_TRACE(s);
        EXPECT_EQ(s.find_first_of("eE,"), std::string::npos);
        Extended back = 0;
        ASSERT_TRUE(EvalExpr(s, back, false));
        EXPECT_NEAR(back, v, std::fabs(v) * 1e-17L);
    }
}

// A subnormal value was written with thousands of decimals that EvalExpr refuses as out of
// range, and so was the smallest normal value rounded down to 15 digits: both number formats
// write values that near zero as zero. Four times the smallest normal value still reads back.
TEST_F(TypedInputTest, SubnormalValuesAreWrittenAsZero) {
    const Extended least = std::numeric_limits<Extended>::min();
    const Extended tiny = std::numeric_limits<Extended>::denorm_min();
    for (const Extended v : {tiny, -tiny, least / 2, least, -least}) {
        EXPECT_EQ(FloatTrimmed(v), "0.0");
        EXPECT_EQ(FloatToGeneralText(v), "0");
    }
    const Extended small = 4 * least;
    for (const std::string& s : {FloatTrimmed(small), FloatToGeneralText(small)}) {
        Extended back = 0;
        ASSERT_TRUE(EvalExpr(s, back, false)) << s.size() << " characters";
        EXPECT_NEAR(back, small, small * 1e-14L);
    }
}

TEST_F(TypedInputTest, UpperAsciiTouchesOnlyAsciiLetters) {
    std::string r;
    UpperAscii("čaj 1b", r);
    EXPECT_EQ(r, "čAJ 1B");
    UpperAscii("az{`@AZ", r);
    EXPECT_EQ(r, "AZ{`@AZ");
    // "čaj" in Windows-1250: the byte 0xE8 is not an ASCII letter.
    UpperAsciiAnsi("\xE8"
                   "aj",
                   r);
    EXPECT_EQ(r, "\xE8"
                 "AJ");
}

TEST_F(TypedInputTest, BoolToLowerText) {
    std::string s;
    BoolToLowerText(true, s);
    EXPECT_EQ(s, "true");
    BoolToLowerText(false, s);
    EXPECT_EQ(s, "false");
}

} // namespace

// The settings' number formats (DecNum of DIST, DimDecForm of the dimensions) share one routine;
// values and formats beyond what a 64-bit rounding holds must still give a readable number.
TEST_F(TypedInputTest, FormatDecimalKeepsToTheFormatAndNeverOverflows) {
    struct TCase {
        const char* Name;
        Extended Value;
        const char* Format;
        const char* Text;
    };
    const TCase cases[] = {
        {"three decimals", 5, "0.000", "5.000"},
        {"angle", 53.130102354L, "0.000", "53.130"},
        {"negative", -1, "0.000", "-1.000"},
        {"minus zero dropped", -0.0001L, "0.000", "0.000"},
        {"optional decimal", 1.5L, "0.0#", "1.5"},
        {"no point", 2.5L, "0", "2"},
        {"huge value", 1e20L, "0.000", "100000000000000000000.0"},
        {"too many decimals", 0.5L, "0.0000000000000000000000000", "0.500000000000000000"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(FormatDecimal(c.Value, c.Format), c.Text) << c.Name;
    }
}
