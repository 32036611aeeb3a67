// The file number format against the C library's exact conversion: fixed point with 18
// significant digits, trailing zeros cut, at least one decimal.
#include "model/TypedInput.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace {

std::string Reference(long double v) {
    char buf[128];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 17);
    const char* e = std::find(buf, r.ptr, 'e');
    int exponent = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), r.ptr, exponent);
    const int decimals = std::max(0, 17 - exponent);
    r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    std::string s(buf, r.ptr);
    if (s.find('.') == std::string::npos) {
        return s + ".0";
    }
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') {
        s += '0';
    }
    return s;
}

TEST(TrimText, SmallCasesAsTheFormatWritesThem) {
    const struct {
        long double v;
        const char* text;
    } cases[] = {
        {10, "10.0"},       {0, "0.0"},     {-2.5L, "-2.5"},
        {0.1L, "0.1"},      {90, "90.0"},   {1234.1L, "1234.1"},
        {1e-5L, "0.00001"}, {-0.0L, "0.0"}, {123456789012345678.0L, "123456789012345678.0"}};
    for (const auto& c : cases) {
        EXPECT_EQ(FloatTrimmed(c.v), c.text) << static_cast<double>(c.v);
    }
}

// Random values over the magnitudes of drawings and beyond, with the arithmetic the program
// produces (angles in degrees, sums of mm): every one as the exact conversion writes it.
TEST(TrimText, AgreesWithTheExactConversion) {
    std::mt19937_64 rng(12345);
    std::uniform_real_distribution<double> mant(-1, 1);
    std::uniform_int_distribution<int> exp10(-14, 19);
    for (int i = 0; i < 200000; ++i) {
        const long double v =
            static_cast<long double>(mant(rng)) * std::pow(10.0L, exp10(rng)) / 3.0L;
        ASSERT_EQ(FloatTrimmed(v), Reference(v)) << i;
    }
    for (long double v : {9.9999999999999999999L, 99999999999999999.5L, 0.99999999999999999999L,
                          1e-10L, 1e17L, 1.5707963267948966192L * 57.295779513082320877L}) {
        EXPECT_EQ(FloatTrimmed(v), Reference(v));
    }
}

} // namespace
