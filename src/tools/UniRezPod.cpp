#include "tools/UniRezPod.h"

#include "model/Geom.h"
#include "model/TypedInput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

constexpr Extended SecondsPerMinute = 60;
constexpr int RezPodDecimals = 3;

// Which page of the tool dialog shows each value.
constexpr std::array<int, RezPodValueCount> PageOf = {
    RezPodPageGeo,  RezPodPageGeo,  RezPodPageGeo,  RezPodPageGeo,  RezPodPageGeo,
    RezPodPageGeo,  RezPodPageGeo,  RezPodPageTech, RezPodPageTech, RezPodPageTech,
    RezPodPageTech, RezPodPageTech, RezPodPageTech, RezPodPageTech, RezPodPageTech};

// The values of one calculation: 0 for a disabled edit or a text that does not evaluate.
using TValues = std::array<Extended, RezPodValueCount>;

bool Valid(int v, const TValues& x, bool apPercent) {
    switch (v) {
    case rpAp: {
        // A depth of cut beyond the cutting edge cannot be cut in one pass (D and B are read
        // before ap; either unknown leaves the test out).
        const Extended apMm = apPercent ? x[rpD] / 100 * x[rpAp] : x[rpAp];
        return x[rpAp] > 0 && (!(x[rpD] > 0) || !(x[rpB] > 0) || apMm <= x[rpB]);
    }
    case rpR:
    case rpU:
    case rpV:
        return x[static_cast<std::size_t>(v)] >= 0;
    case rpN:
        // Compared with nmax as read: with the maximum disabled every n is out of range.
        return x[rpN] > 0 && x[rpN] <= x[rpNmax];
    default:
        return x[static_cast<std::size_t>(v)] > 0;
    }
}

void ReadRezPodFields(TRezPodFields& F, TValues& x) {
    for (int v = 0; v < RezPodValueCount; ++v) {
        TRezPodEdit& e = F.Edits[static_cast<std::size_t>(v)];
        if (!e.Enabled) {
            continue;
        }
        Extended value = 0;
        const bool evaluates = EvalExpr(e.Text, value, false);
        if (evaluates) {
            x[static_cast<std::size_t>(v)] = value;
        }
        const bool ok = evaluates && Valid(v, x, F.ApPercent);
        e.LabelRed = !ok;
        if (!ok) {
            F.PageFlags[static_cast<std::size_t>(PageOf[static_cast<std::size_t>(v)])] = true;
        }
        if (ok && v == rpVf && F.VelUnit == MmPerSec) {
            x[rpVf] *= SecondsPerMinute;
        }
    }
}

void CheckMaxSpindleSpeed(TRezPodFields& F, const TValues& x) {
    Extended n = 0;
    const bool evaluates = EvalExpr(F.Edits[rpN].Text, n, false);
    F.Edits[rpNmax].LabelRed = !evaluates || x[rpNmax] < n;
}

void Put(TRezPodFields& F, TRezPodValue v, Extended value) {
    F.Edits[v].Text = RezPodText(value);
}

// vf is worked in mm/min; the edit shows it in the feed unit of the job.
void PutVf(TRezPodFields& F, Extended vfPerMin) {
    Put(F, rpVf, F.VelUnit == MmPerSec ? vfPerMin / SecondsPerMinute : vfPerMin);
}

// A value's own text in the calculator's format, but only when that says something else: a
// text being typed ("1.") is not cut back under the cursor.
void Normalise(TRezPodFields& F, TRezPodValue v, Extended value) {
    Extended shown = 0;
    const std::string text = RezPodText(value);
    if (!EvalExpr(text, shown, false) || shown != value) {
        F.Edits[v].Text = text;
    }
}

bool Positive(const TValues& x, std::initializer_list<TRezPodValue> vs) {
    for (TRezPodValue v : vs) {
        if (!(x[v] > 0)) {
            return false;
        }
    }
    return true;
}

void Recalculate(TRezPodFields& F, int Field, TValues& x) {
    switch (Field) {
    case rfN:
        if (x[rpN] > 0 && Positive(x, {rpD, rpZ})) {
            Put(F, rpVc, Pi * x[rpD] * x[rpN] / 1000);
            PutVf(F, x[rpFz] * x[rpZ] * x[rpN]);
        }
        break;
    case rfVc:
        if (x[rpVc] > 0 && Positive(x, {rpN, rpD, rpZ})) {
            const Extended n = x[rpVc] * 1000 / (Pi * x[rpD]);
            // Rounded as Extended: the speed of a tiny diameter lies beyond 64-bit integers.
            Put(F, rpN, std::nearbyint(n));
            PutVf(F, x[rpFz] * x[rpZ] * n);
        }
        break;
    case rfFz:
        if (x[rpFz] > 0 && Positive(x, {rpN, rpD, rpZ})) {
            const Extended vf = x[rpFz] * x[rpZ] * x[rpN];
            Put(F, rpFn, vf / x[rpN]);
            PutVf(F, vf);
        }
        break;
    case rfFn:
        if (x[rpFn] > 0 && Positive(x, {rpN, rpZ})) {
            const Extended fz = x[rpFn] / x[rpZ];
            Put(F, rpFz, fz);
            PutVf(F, fz * x[rpZ] * x[rpN]);
        }
        break;
    case rfVf:
        CheckMaxSpindleSpeed(F, x);
        if (x[rpVf] > 0 && Positive(x, {rpN, rpZ})) {
            const Extended fn = x[rpVf] / x[rpN];
            Put(F, rpFn, fn);
            Put(F, rpFz, fn / x[rpZ]);
        }
        break;
    case rfAp:
        // Checked against the cutting edge by every reading (Valid).
        break;
    case rfAe:
        if (x[rpAe] > 0 && Positive(x, {rpD})) {
            const Extended aeMm = F.AePercent ? x[rpD] / 100 * x[rpAe] : 0;
            if (aeMm < x[rpD]) {
                Normalise(F, rpAe, x[rpAe]);
            }
        }
        break;
    default:
        break;
    }
}

} // namespace

const std::array<TRezPodNames, RezPodValueCount> RezPodNames = {{
    {"EditToolDSpodni", "LabToolDSpodni"},
    {"EditToolR", "LabToolR"},
    {"EditToolU", "LabToolU"},
    {"EditToolV", "LabToolV"},
    {"EditToolDHorni", "LabToolDHorni"},
    {"EditToolBrit", "LabToolBrit"},
    {"EditToolPocetBritu", "LabToolPocetBritu"},
    {"EditToolMaxSpindleSpeed", "LabToolMaxSpindleSpeed"},
    {"EditToolN", "LabToolN"},
    {"EditToolVc", "LabToolVc"},
    {"EditToolVf", "LabToolVf"},
    {"EditToolFz", "LabToolFz"},
    {"EditToolFn", "LabToolFn"},
    {"EditToolAp", "LabToolAp"},
    {"EditToolAe", "LabToolAe"},
}};

std::string RezPodText(Extended Value) {
    // Sized by the value: a huge one has hundreds of integer digits.
    const int length = std::snprintf(nullptr, 0, "%.*Lf", RezPodDecimals, Value);
    std::string s(static_cast<std::size_t>(std::max(length, 0)), '\0');
    std::snprintf(s.data(), s.size() + 1, "%.*Lf", RezPodDecimals, Value);
    while (!s.empty() && s.back() == '0') {
        s.pop_back();
    }
    if (!s.empty() && s.back() == '.') {
        s.pop_back();
    }
    return s == "-0" ? "0" : s;
}

void RecalcRezPodFields(TRezPodFields& F, int Field) {
    TValues x{};
    F.PageFlags = {};
    for (TRezPodEdit& e : F.Edits) {
        e.LabelRed.reset();
    }
    ReadRezPodFields(F, x);
    CheckMaxSpindleSpeed(F, x);
    Recalculate(F, Field, x);
    CheckMaxSpindleSpeed(F, x);
}

void RecalcRezPodAllFields(TRezPodFields& F) {
    for (int k = 0; k < RezPodFieldCount; ++k) {
        RecalcRezPodFields(F, k);
    }
}
