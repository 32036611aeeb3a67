// Typed numbers and coordinates under fuzzing, and the number text of the program's files: a
// value written reads back as itself.
#include "FuzzEntries.h"
#include "FuzzSupport.h"
#include "model/TypedInput.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace Fuzz {

namespace {

// Text reads back through the typed-number reader as V, within the relative Tol of its digits.
void CheckReadsBack(const std::string& Text, Extended V, Extended Tol) {
    Extended back = 0;
    Check(EvalExpr(Text, back, false), "a written number reads back",
          [&] { return std::to_string(Text.size()) + " characters"; });
    const Extended tol = std::max(std::fabs(V) * Tol, 2 * std::numeric_limits<Extended>::min());
    Check(std::fabs(back - V) <= tol, "a written number reads back as itself",
          [&] { return Pair("value", V, "read", back); });
}

// Both number formats of the program's files: 18 and 15 significant digits.
void CheckWrittenReadsBack(Extended V) {
    CheckReadsBack(FloatTrimmed(V), V, 1e-17L);
    CheckReadsBack(FloatToGeneralText(V), V, 1e-14L);
}

// A finite Extended of any magnitude from ten bytes: sign, exponent and mantissa.
Extended ReadExtended(TBytes& In) {
    std::uint64_t mantissa = 0;
    for (int k = 0; k < 8; ++k) {
        mantissa = mantissa << 8 | In.Byte();
    }
    const int bits = static_cast<std::uint16_t>(In.Int16());
    const int exponent = bits % 32768 - 16383 - 63;
    const Extended v = std::ldexp(static_cast<Extended>(mantissa | 1ULL << 63), exponent);
    return bits >= 32768 ? -v : v;
}

} // namespace

int TypedNumbers(const std::uint8_t* Data, std::size_t Size) {
    StartClean();
    TBytes in(Data, Size);
    const std::uint8_t mode = in.Byte();
    if (mode % 3 == 0) {
        const Extended v = ReadExtended(in);
        if (std::isfinite(v)) {
            CheckWrittenReadsBack(v);
        }
        return 0;
    }
    const std::string text = in.Rest();
    if (mode % 3 == 1) {
        Extended v = 0;
        if (EvalExpr(text, v, true)) {
            Check(std::isfinite(v), "a typed number is finite");
            CheckWrittenReadsBack(v);
        }
        return 0;
    }
    Osy p{7, 7};
    if (ParseCoordInput(text, {-3.5L, 12.25L}, p)) {
        Check(Finite(p), "a typed point is finite");
    }
    return 0;
}

} // namespace Fuzz
