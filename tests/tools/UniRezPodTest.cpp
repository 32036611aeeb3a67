// The cutting-conditions calculator over the texts of the shared edits.
#include "tools/UniRezPod.h"

#include "model/Geom.h"
#include "model/TypedInput.h"
#include "support/Fixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

using UniRezPodTest = LumenarchTest;

// A tool of 6 mm with two teeth, 0.05 mm per tooth, every edit enabled, texts as given.
TRezPodFields Fields(const std::map<TRezPodValue, std::string>& texts, TVelUnit unit) {
    TRezPodFields f;
    f.VelUnit = unit;
    const std::map<TRezPodValue, std::string> base = {
        {rpD, "6"},   {rpR, "0"},     {rpU, "0"},        {rpV, "0"},     {rpDh, "6"},
        {rpB, "20"},  {rpZ, "2"},     {rpNmax, "24000"}, {rpN, "10000"}, {rpVc, "100"},
        {rpVf, "10"}, {rpFz, "0.05"}, {rpFn, "0.1"},     {rpAp, "1"},    {rpAe, "3"},
    };
    for (const auto& [v, t] : base) {
        f.Edits[v].Text = t;
    }
    for (const auto& [v, t] : texts) {
        f.Edits[v].Text = t;
    }
    return f;
}

struct TCalcCase {
    const char* Name;
    std::map<TRezPodValue, std::string> Typed;
    TVelUnit Unit;
    int Field;
    std::map<TRezPodValue, std::string> Expected;
};

// Worked by hand: vc = pi D n / 1000, n = 1000 vc / (pi D), vf = fz z n (mm/min), fn = vf / n,
// fz = fn / z; mm/s shows vf / 60.
const std::vector<TCalcCase> CalcCases = {
    {"n gives vc and vf", {{rpN, "10000"}}, MmPerMin, rfN, {{rpVc, "188.496"}, {rpVf, "1000"}}},
    {"vc gives a whole n and vf from the unrounded n",
     {{rpVc, "150"}},
     MmPerMin,
     rfVc,
     {{rpN, "7958"}, {rpVf, "795.775"}}},
    {"vf shown in mm/s", {{rpVc, "150"}}, MmPerSec, rfVc, {{rpN, "7958"}, {rpVf, "13.263"}}},
    {"fn gives fz and vf", {{rpFn, "0.2"}}, MmPerMin, rfFn, {{rpFz, "0.1"}, {rpVf, "2000"}}},
    {"vf gives fn and fz",
     {{rpVf, "600"}, {rpN, "12000"}, {rpZ, "3"}},
     MmPerMin,
     rfVf,
     {{rpFn, "0.05"}, {rpFz, "0.017"}}},
    {"vf typed in mm/s", {{rpVf, "10"}}, MmPerSec, rfVf, {{rpFn, "0.06"}, {rpFz, "0.03"}}},
    {"fz gives fn and vf", {{rpFz, "0,1"}}, MmPerMin, rfFz, {{rpFn, "0.2"}, {rpVf, "2000"}}},
    {"an expression is worked left to right",
     {{rpN, "5000*2"}},
     MmPerMin,
     rfN,
     {{rpVc, "188.496"}, {rpVf, "1000"}}},
    {"n of 0 changes nothing", {{rpN, "0"}}, MmPerMin, rfN, {{rpVc, "100"}, {rpVf, "10"}}},
    {"vc that is text changes nothing", {{rpVc, "abc"}}, MmPerMin, rfVc, {{rpN, "10000"}}},
    {"no teeth: nothing derived from n",
     {{rpZ, "0"}},
     MmPerMin,
     rfN,
     {{rpVc, "100"}, {rpVf, "10"}}},
    {"the maximum speed derives nothing", {{rpNmax, "30000"}}, MmPerMin, rfNmax, {{rpVc, "100"}}},
    {"an ae in mm being typed is kept", {{rpAe, "1."}}, MmPerMin, rfAe, {{rpAe, "1."}}},
    {"an ae in mm with four decimals", {{rpAe, "1,23456"}}, MmPerMin, rfAe, {{rpAe, "1.235"}}},
};

TEST_F(UniRezPodTest, DerivesTheOtherValuesFromTheChangedOne) {
    for (const TCalcCase& c : CalcCases) {
        TRezPodFields f = Fields(c.Typed, c.Unit);
        RecalcRezPodFields(f, c.Field);
        for (const auto& [v, text] : c.Expected) {
            EXPECT_EQ(f.Edits[v].Text, text) << c.Name << ", value " << int(v);
        }
    }
}

TEST_F(UniRezPodTest, DisabledEditsCountAsZero) {
    TRezPodFields f = Fields({}, MmPerMin);
    f.Edits[rpZ].Enabled = false;
    RecalcRezPodFields(f, rfN);
    EXPECT_EQ(f.Edits[rpVc].Text, "100");
    EXPECT_EQ(f.Edits[rpVf].Text, "10");
    EXPECT_FALSE(f.Edits[rpZ].LabelRed.has_value()) << "a disabled edit's label keeps its colour";

    // Without the maximum speed every n is beyond it.
    f = Fields({}, MmPerMin);
    f.Edits[rpNmax].Enabled = false;
    RecalcRezPodFields(f, rfN);
    EXPECT_EQ(f.Edits[rpN].LabelRed, true);
    EXPECT_EQ(f.Edits[rpNmax].LabelRed, true);
}

TEST_F(UniRezPodTest, InvalidValuesColourTheirLabelAndPage) {
    struct TCase {
        const char* Name;
        std::map<TRezPodValue, std::string> Typed;
        std::vector<TRezPodValue> Red;
        bool GeoPage, TechPage;
    } cases[] = {
        {"all valid", {}, {}, false, false},
        {"n above the maximum, values still derived", {{rpN, "30000"}}, {rpN, rpNmax}, false, true},
        {"a geometry value that is text", {{rpDh, "abc"}}, {rpDh}, true, false},
        {"a negative radius", {{rpR, "-1"}}, {rpR}, true, false},
        {"a radius of 0 is valid, a diameter of 0 is not",
         {{rpR, "0"}, {rpD, "0"}},
         {rpD},
         true,
         false},
        {"a number beyond 32 bits is just large", {{rpNmax, "99999999999"}}, {}, false, false},
        {"ap beyond the cutting edge", {{rpAp, "3"}, {rpB, "2"}}, {rpAp}, false, true},
        {"ap within the cutting edge", {{rpAp, "2"}, {rpB, "2"}}, {}, false, false},
        {"vf of 0", {{rpVf, "0"}}, {rpVf}, false, true},
    };
    for (const TCase& c : cases) {
        TRezPodFields f = Fields(c.Typed, MmPerMin);
        RecalcRezPodFields(f, rfN);
        for (int v = 0; v < RezPodValueCount; ++v) {
            const bool red =
                std::find(c.Red.begin(), c.Red.end(), static_cast<TRezPodValue>(v)) != c.Red.end();
            EXPECT_EQ(f.Edits[static_cast<std::size_t>(v)].LabelRed, red)
                << c.Name << ", value " << v;
        }
        EXPECT_EQ(f.PageFlags[RezPodPageGeo], c.GeoPage) << c.Name;
        EXPECT_EQ(f.PageFlags[RezPodPageTech], c.TechPage) << c.Name;
        EXPECT_FALSE(f.PageFlags[2] || f.PageFlags[3]) << c.Name;
    }
    // The derived values of an n beyond the maximum are still written.
    TRezPodFields f = Fields({{rpN, "30000"}}, MmPerMin);
    RecalcRezPodFields(f, rfN);
    EXPECT_EQ(f.Edits[rpVf].Text, "3000");
}

TEST_F(UniRezPodTest, ApInPercentIsAShareOfTheDiameter) {
    // 50 % of 6 mm is 3 mm: beyond an edge of 2, within one of 4.
    TRezPodFields f = Fields({{rpAp, "50"}, {rpB, "2"}}, MmPerMin);
    f.ApPercent = true;
    RecalcRezPodFields(f, rfAp);
    EXPECT_EQ(f.Edits[rpAp].LabelRed, true);
    f.Edits[rpB].Text = "4";
    RecalcRezPodFields(f, rfAp);
    EXPECT_EQ(f.Edits[rpAp].LabelRed, false);
    EXPECT_EQ(f.Edits[rpAp].Text, "50");
}

TEST_F(UniRezPodTest, AllFieldsDeriveFromSpeedAndFeedPerTooth) {
    TRezPodFields f = Fields({{rpN, "9999.6"}, {rpVc, "1"}, {rpVf, "1"}, {rpFn, "1"}}, MmPerMin);
    RecalcRezPodAllFields(f);
    // vc comes from the typed n (pi 6 9999.6 / 1000), before n is rewritten whole.
    EXPECT_EQ(f.Edits[rpN].Text, "10000");
    EXPECT_EQ(f.Edits[rpVc].Text, "188.488");
    EXPECT_EQ(f.Edits[rpFn].Text, "0.1");
    EXPECT_EQ(f.Edits[rpFz].Text, "0.05");
    EXPECT_EQ(f.Edits[rpVf].Text, "1000");
}

// A tiny diameter (typed as a quotient: a minus sign would be an operator) gives a spindle speed
// far beyond 64-bit integers: it is still written whole and as its own value (within the
// rounding to whole turns and three decimals), and so is the feed rate derived from it.
TEST_F(UniRezPodTest, HugeSpeedsOfTinyDiametersAreWrittenAsTheirValues) {
    const std::pair<const char*, Extended> diameters[] = {
        {"1/1e300", 1e-300L}, {"1/1e16", 1e-16L}, {"0.000001", 1e-6L}};
    for (const auto& [typed, d] : diameters) {
        TRezPodFields f = Fields({{rpD, typed}}, MmPerMin);
        RecalcRezPodFields(f, rfVc);
        const Extended n = 100 * 1000 / (Pi * d);
        Extended shownN = 0;
        Extended shownVf = 0;
        ASSERT_TRUE(EvalExpr(f.Edits[rpN].Text, shownN, false)) << typed;
        ASSERT_TRUE(EvalExpr(f.Edits[rpVf].Text, shownVf, false)) << typed;
        EXPECT_EQ(f.Edits[rpN].Text.find_first_not_of("0123456789"), std::string::npos)
            << typed << ": " << f.Edits[rpN].Text;
        EXPECT_NEAR(shownN / n, 1, 1e-9L) << typed;
        EXPECT_NEAR(shownVf / (0.05L * 2 * n), 1, 1e-9L) << typed;
    }
}

TEST_F(UniRezPodTest, NumberFormat) {
    const std::pair<Extended, const char*> cases[] = {
        {0, "0"},      {1000, "1000"},  {0.0166666L, "0.017"},
        {2.5L, "2.5"}, {-0.0001L, "0"}, {795.7747L, "795.775"}};
    for (const auto& [v, text] : cases) {
        EXPECT_EQ(RezPodText(v), text);
    }
    // Every digit of a value of hundreds of digits (a power of two reads back exactly).
    Extended back = 0;
    ASSERT_TRUE(EvalExpr(RezPodText(std::ldexp(1.0L, 1000)), back, false));
    EXPECT_EQ(back, std::ldexp(1.0L, 1000));
}

} // namespace
