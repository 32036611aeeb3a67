#include "model/TypedInput.h"

#include "mainwin/FormState.h"
#include "model/Geom.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

constexpr const char* InvalidMark = " = INVALID";
constexpr const char* Operators = "+-*/";
// Enough for the 64-bit mantissa of Extended, few enough that a value typed with up to 18
// digits (1234.1) is written back as typed instead of as its binary neighbour.
constexpr int SignificantDigits = 18;
// The platform's general number format.
constexpr int GeneralDigits = 15;
// A number format's decimals, and the largest value times 10^decimals that is rounded to a whole
// number of 64 bits.
constexpr int MaxFormatDecimals = 18;
constexpr Extended MaxScaledDecimal = 9e18L;

void CommaToPoint(std::string& s) {
    std::replace(s.begin(), s.end(), ',', '.');
}

// An unsigned decimal number with an optional exponent; a sign cannot reach here because "+"
// and "-" always split the text as operators.
bool ReadOperand(const std::string& text, Extended& value) {
    // from_chars would also take "inf" and "nan".
    const char first = text.empty() ? '\0' : text.front();
    if (!((first >= '0' && first <= '9') || first == '.')) {
        return false;
    }
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    return ec == std::errc{} && ptr == end;
}

std::string OperandBefore(const std::string& s, int p) {
    return p == 0 ? s : s.substr(0, static_cast<std::size_t>(p - 1));
}

bool ApplyOperator(char op, Extended operand, Extended& res) {
    switch (op) {
    case '*':
        res *= operand;
        break;
    case '+':
        res += operand;
        break;
    case '-':
        res -= operand;
        break;
    default:
        if (operand < Epsilon) {
            return false;
        }
        res /= operand;
    }
    return true;
}

bool Evaluate(std::string s, Extended& res) {
    CommaToPoint(s);
    s = s.substr(0, s.find(' '));
    int p = FirstOperatorPos(s);
    if (p == 1 && s.front() == '-') {
        res = 0;
    } else if (!ReadOperand(OperandBefore(s, p), res)) {
        return false;
    }
    while (p != 0) {
        const char op = s[static_cast<std::size_t>(p - 1)];
        s.erase(0, static_cast<std::size_t>(p));
        p = FirstOperatorPos(s);
        Extended operand = 0;
        if (!ReadOperand(OperandBefore(s, p), operand) || !ApplyOperator(op, operand, res)) {
            return false;
        }
    }
    // An overflow would otherwise hand infinity to the geometry as if it had been typed.
    return std::isfinite(res);
}

bool IsBlankOrControl(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

void TrimBlanks(std::string& s) {
    const auto first = std::find_if_not(s.begin(), s.end(), IsBlankOrControl);
    const auto last = std::find_if_not(s.rbegin(), s.rend(), IsBlankOrControl).base();
    s = first < last ? std::string(first, last) : std::string();
}

bool TakePrefix(std::string& s, char prefix) {
    if (s.empty() || s.front() != prefix) {
        return false;
    }
    s.erase(0, 1);
    return true;
}

int DecimalExponent(Extended value) {
    char buf[64];
    const auto sci = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific,
                                   SignificantDigits - 1);
    const char* e = std::find(buf, sci.ptr, 'e');
    int exponent = 0;
    // from_chars takes no "+" sign.
    std::from_chars(e + (e[1] == '+' ? 2 : 1), sci.ptr, exponent);
    return exponent;
}

// Powers of ten up to 10^18, each exact in Extended (5^18 < 2^64).
constexpr int ShortDecimals = 18;
const std::array<Extended, ShortDecimals + 1> Pow10 = [] {
    std::array<Extended, ShortDecimals + 1> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i) {
        p[i] = p[i - 1] * 10;
    }
    return p;
}();

// The usual case of a typed or computed value with few decimals: for some d up to 6,
// |Value| * 10^d lies so close to a whole number n below 10^17 that Value lies within a quarter
// unit of its 18th digit of n / 10^d (the product's own rounding, 2^-64 relative, is far less);
// then n / 10^d, which has at most 17 digits, is what rounding Value to 18 digits gives, and
// its text is n with the point d digits from the end.
bool ShortTrimText(Extended Value, std::string& S) {
    constexpr int MaxDecimals = 6;
    constexpr Extended Limit = 1e17L;
    // Below a quarter unit of the 18th digit of any number under p's next power of ten.
    constexpr Extended Closeness = 2.5e-19L;
    const Extended a = std::fabs(Value);
    for (int d = 0; d <= MaxDecimals; ++d) {
        const Extended p = a * Pow10[static_cast<std::size_t>(d)];
        if (!(p < Limit)) {
            return false;
        }
        const auto n = static_cast<unsigned long long>(p + 0.5L);
        if (n == 0 || !(std::fabs(p - static_cast<Extended>(n)) <= p * Closeness)) {
            continue;
        }
        if (static_cast<Extended>(n) >= Limit) {
            return false;
        }
        char digits[32];
        const auto r = std::to_chars(digits, digits + sizeof digits, n);
        const auto len = static_cast<int>(r.ptr - digits);
        S.assign(Value < 0 ? "-" : "");
        if (d == 0) {
            S.append(digits, r.ptr);
            S += ".0";
        } else if (len > d) {
            S.append(digits, static_cast<std::size_t>(len - d));
            S += '.';
            S.append(r.ptr - d, r.ptr);
        } else {
            S += "0.";
            S.append(static_cast<std::size_t>(d - len), '0');
            S.append(digits, r.ptr);
        }
        // A product that came out whole only at a later d ends in zeros.
        S.erase(S.find_last_not_of('0') + 1);
        if (S.back() == '.') {
            S += '0';
        }
        return true;
    }
    return false;
}

// FloatToTrimText without the C library's conversions, exact for the magnitudes drawings use:
// |Value| = m * 2^e with a 64-bit m, scaled by 10^d = 5^d * 2^d in 128-bit integers and rounded
// half to even, as the exact conversion rounds. False for magnitudes outside 1e-10 .. 1e17,
// which the general conversion takes.
__extension__ typedef unsigned __int128 TWide;

bool FastTrimText(Extended Value, std::string& S) {
    constexpr int MaxScale = 27; // 5^27 * 2^64 still fits 128 bits
    constexpr int Digits = SignificantDigits;
    const Extended a = std::fabs(Value);
    if (!(a >= 1e-10L && a < 1e17L)) {
        return false;
    }
    // a = m * 2^e2 with the 64-bit mantissa of the x87 extended type, read from its bytes: the
    // mantissa with its explicit integer bit, then sign and biased exponent.
    static_assert(std::numeric_limits<Extended>::digits == 64);
    constexpr int ExponentBias = 16383;
    constexpr int MantissaBits = 64;
    unsigned long long m = 0;
    std::uint16_t signExp = 0;
    std::memcpy(&m, &a, sizeof m);
    std::memcpy(&signExp, reinterpret_cast<const char*>(&a) + sizeof m, sizeof signExp);
    const int k = (signExp & 0x7FFF) - ExponentBias + 1; // a = (m / 2^64) * 2^k
    const int e2 = k - MantissaBits;
    static const std::array<unsigned long long, MaxScale + 1> pow5 = [] {
        std::array<unsigned long long, MaxScale + 1> p{};
        p[0] = 1;
        for (std::size_t i = 1; i < p.size(); ++i) {
            p[i] = p[i - 1] * 5;
        }
        return p;
    }();
    constexpr unsigned long long Low = 100000000000000000ULL; // 10^17
    constexpr unsigned long long High = Low * 10;
    // floor(log10(2^(k-1))), the decimal exponent of a or one below it; the loop corrects it.
    constexpr int Log10Of2Q18 = 78913; // log10(2) * 2^18
    int exponent = ((k - 1) * Log10Of2Q18) >> 18;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int d = Digits - 1 - exponent;
        if (d < 0 || d > MaxScale) {
            return false;
        }
        const TWide n = static_cast<TWide>(m) * pow5[static_cast<std::size_t>(d)];
        const int shift = d + e2;
        TWide q = 0;
        if (shift >= 0) {
            if (shift >= 64 || (n >> (127 - shift)) != 0) {
                return false;
            }
            q = n << shift;
        } else {
            if (-shift >= 127) {
                return false;
            }
            q = n >> -shift;
            const TWide rem = n - (q << -shift);
            const TWide half = static_cast<TWide>(1) << (-shift - 1);
            if (rem > half || (rem == half && (q & 1) != 0)) {
                ++q;
            }
        }
        if (q >= High) {
            ++exponent;
            continue;
        }
        if (q < Low) {
            --exponent;
            continue;
        }
        // Two digits per division: the divisions form one chain of dependent steps.
        static const std::array<char, 200> pairs = [] {
            std::array<char, 200> p{};
            for (std::size_t i = 0; i < 100; ++i) {
                p[2 * i] = static_cast<char>('0' + i % 10);
                p[2 * i + 1] = static_cast<char>('0' + i / 10);
            }
            return p;
        }();
        char digits[24];
        int len = 0;
        for (auto v = static_cast<unsigned long long>(q); v != 0; v /= 100) {
            const std::size_t two = 2 * (v % 100);
            digits[len++] = pairs[two];
            digits[len++] = pairs[two + 1];
        }
        while (len > 1 && digits[len - 1] == '0') {
            --len; // the pair of the leading digit may add a zero in front
        }
        // digits holds the number backwards; the point stands d digits from its end.
        char text[64];
        char* w = text;
        if (Value < 0) {
            *w++ = '-';
        }
        if (len <= d) {
            *w++ = '0';
            *w++ = '.';
            for (int z = len; z < d; ++z) {
                *w++ = '0';
            }
        }
        for (int i = len - 1; i >= 0; --i) {
            *w++ = digits[i];
            if (i == d && i > 0) {
                *w++ = '.';
            }
        }
        if (d == 0) {
            *w++ = '.';
            *w++ = '0';
        }
        // Trailing zeros of the decimals go, one stays after the point.
        while (w[-1] == '0' && w[-2] != '.') {
            --w;
        }
        S.assign(text, w);
        return true;
    }
    return false;
}

// A value so near the smallest normal one, or below it, that its rounded decimal text could
// fall below it: it would take thousands of digits and read back as out of range, so it is
// written as the zero it nearly is.
bool NearlyZero(Extended Value) {
    return std::fabs(Value) < 2 * std::numeric_limits<Extended>::min();
}

} // namespace

bool ReadInteger(const std::string& Text, std::int32_t& Value) {
    std::size_t b = Text.find_first_not_of(' ');
    const std::size_t e = Text.find_last_not_of(' ');
    if (b == std::string::npos) {
        return false;
    }
    if (Text[b] == '+') {
        ++b;
    }
    const char* first = Text.data() + b;
    const char* last = Text.data() + e + 1;
    const auto r = std::from_chars(first, last, Value);
    return r.ec == std::errc() && r.ptr == last;
}

// The usual case of a number to read: an optional "-", digits and decimals after a point or a
// comma, 18 digits at most. n / 10^d of two exact values is rounded once, as the decimal
// conversion rounds, so the result is the one Evaluate gives.
bool ReadPlainDecimal(std::string_view s, Extended& res) {
    std::size_t i = s.size() > 0 && s[0] == '-' ? 1 : 0;
    const bool negative = i == 1;
    unsigned long long n = 0;
    int digits = 0;
    int decimals = -1;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            if (++digits > ShortDecimals) {
                return false;
            }
            n = n * 10 + static_cast<unsigned long long>(c - '0');
            if (decimals >= 0) {
                ++decimals;
            }
        } else if ((c == '.' || c == ',') && decimals < 0 && digits > 0) {
            decimals = 0;
        } else {
            return false;
        }
    }
    if (digits == 0 || decimals == 0) {
        return false;
    }
    const Extended x =
        static_cast<Extended>(n) / Pow10[static_cast<std::size_t>(std::max(decimals, 0))];
    // A leading "-" subtracts from 0, so "-0" is +0.
    res = negative ? 0 - x : x;
    return true;
}

int FirstOperatorPos(const std::string& S) {
    const std::size_t pos = S.find_first_of(Operators);
    return pos == std::string::npos ? 0 : static_cast<int>(pos) + 1;
}

bool EvalExpr(std::string S, Extended& Res, bool ShowInvalid) {
    if (ReadPlainDecimal(S, Res) || Evaluate(std::move(S), Res)) {
        return true;
    }
    if (ShowInvalid) {
        MainForm.ComLine2 += InvalidMark;
    }
    return false;
}

bool ParseCoordInput(const std::string& S, const Osy& Base, Osy& Res) {
    std::string s = S;
    if (s.empty()) {
        return false;
    }
    const bool relative = TakePrefix(s, '@');
    if (relative && s.empty()) {
        return false;
    }
    const bool polar = TakePrefix(s, '<');
    CommaToPoint(s);
    TrimBlanks(s);
    const std::size_t blank = s.find(' ');
    if (blank == std::string::npos) {
        return false;
    }
    Osy typed;
    if (!EvalExpr(s.substr(0, blank), typed.x, true) ||
        !EvalExpr(s.substr(blank + 1), typed.y, true)) {
        return false;
    }
    // The polar form always measures from Base, so "@<d a" is the same point as "<d a"; adding
    // Base to d and a first would move both the distance and the angle.
    if (polar) {
        Res = PolarOsy(Base, typed.x, typed.y / 180 * Pi);
    } else if (relative) {
        AddOsy(typed, Base, Res);
    } else {
        Res = typed;
    }
    return true;
}

void FloatToTrimText(Extended Value, std::string& S) {
    // Zero is written without a sign whatever its origin.
    if (Value == 0 || NearlyZero(Value)) {
        Value = 0;
    }
    if (ShortTrimText(Value, S) || FastTrimText(Value, S)) {
        return;
    }
    char buf[64];
    if (!std::isfinite(Value)) {
        const auto r = std::to_chars(buf, buf + sizeof buf, Value);
        S.assign(buf, r.ptr);
        return;
    }
    const int exponent = DecimalExponent(Value);
    const int decimals = std::max(0, SignificantDigits - 1 - exponent);
    // Sign, integer digits, point and decimals.
    S.assign(static_cast<std::size_t>(std::max(exponent, 0) + decimals + 4), '\0');
    const auto r =
        std::to_chars(S.data(), S.data() + S.size(), Value, std::chars_format::fixed, decimals);
    S.resize(static_cast<std::size_t>(r.ptr - S.data()));
    if (S.find('.') == std::string::npos) {
        S += ".0";
        return;
    }
    S.erase(S.find_last_not_of('0') + 1);
    if (S.back() == '.') {
        S += '0';
    }
}

std::string FormatDecimal(Extended Value, const std::string& Format) {
    int decimals = 0;
    int required = 0;
    const std::size_t point = Format.find('.');
    if (point != std::string::npos) {
        for (std::size_t i = point + 1; i < Format.size() && decimals < MaxFormatDecimals; ++i) {
            if (Format[i] == '0') {
                ++decimals;
                required = decimals;
            } else if (Format[i] == '#') {
                ++decimals;
            }
        }
    }
    long long scale = 1;
    for (int i = 0; i < decimals; ++i) {
        scale *= 10;
    }
    const Extended scaled = Value * scale;
    std::string s;
    if (!(std::fabs(scaled) < MaxScaledDecimal)) {
        // Beyond the whole numbers the rounding can hold: written as it is.
        FloatToTrimText(Value, s);
        return s;
    }
    const long long n = RoundHalfEven(scaled);
    const long long whole = n < 0 ? -n : n;
    std::string frac = std::to_string(whole % scale + scale).substr(1);
    while (static_cast<int>(frac.size()) > required && frac.back() == '0') {
        frac.pop_back();
    }
    s = (n < 0 ? "-" : "") + std::to_string(whole / scale);
    return frac.empty() ? s : s + "." + frac;
}

std::string FloatToGeneralText(Extended Value) {
    if (Value == 0 || NearlyZero(Value)) {
        return "0";
    }
    char buf[64];
    const auto g =
        std::to_chars(buf, buf + sizeof buf, Value, std::chars_format::general, GeneralDigits);
    const char* e = std::find(buf, g.ptr, 'e');
    if (e == g.ptr) {
        return std::string(buf, g.ptr);
    }
    int exponent = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), g.ptr, exponent);
    const int decimals = std::max(0, GeneralDigits - 1 - exponent);
    std::string s(static_cast<std::size_t>(std::max(exponent, 0) + decimals + 4), '\0');
    const auto r =
        std::to_chars(s.data(), s.data() + s.size(), Value, std::chars_format::fixed, decimals);
    s.resize(static_cast<std::size_t>(r.ptr - s.data()));
    if (s.find('.') != std::string::npos) {
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') {
            s.pop_back();
        }
    }
    return s;
}

std::string TrimBlanksAndControls(const std::string& S) {
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    std::size_t b = 0;
    std::size_t e = S.size();
    while (b < e && blank(S[b])) {
        ++b;
    }
    while (e > b && blank(S[e - 1])) {
        --e;
    }
    return S.substr(b, e - b);
}

void UpperAscii(const std::string& S, std::string& R) {
    R = S;
    for (char& c : R) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
}

void BoolToLowerText(bool B, std::string& S) {
    S = B ? "true" : "false";
}
