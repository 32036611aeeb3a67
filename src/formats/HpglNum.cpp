#include "formats/HpglNum.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Beyond these a product cannot round into the 32-bit range; the bounds keep llrint defined.
constexpr Extended LowestSteps = std::numeric_limits<std::int32_t>::min() - 0.5L;
constexpr Extended HighestSteps = std::numeric_limits<std::int32_t>::max() + 0.5L;

} // namespace

bool HpglSteps(Extended Mm, Extended PerMm, long& Steps) {
    const Extended v = Mm * PerMm;
    if (!(v >= LowestSteps && v <= HighestSteps)) {
        return false;
    }
    const long long n = RoundHalfEven(v);
    if (n < std::numeric_limits<std::int32_t>::min() ||
        n > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    Steps = static_cast<long>(n);
    return true;
}

std::string HpglPa(long X, long Y) {
    return "PA" + std::to_string(X) + "," + std::to_string(Y) + ";";
}
