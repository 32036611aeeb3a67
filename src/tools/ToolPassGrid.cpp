/*
 * Converts between the numeric pass table and its text rows, and computes depths, a cone angle and
 * helix diameters from typed values. Whole rows are read through ReadRow alone, so one rule
 * decides which rows count and feeds are converted in one place. Stored feeds are per second, and
 * the text must be read back with the unit it was written in. Functions that return false leave
 * their output argument as it was.
 */
#include "tools/ToolPassGrid.h"

#include "model/Geom.h"
#include "model/TypedInput.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace {

constexpr Extended SecondsPerMinute = 60;
// Stands for UnusedDepth in the plunge column; PlungeFeed then takes the feed from the material's
// plunge data.
constexpr const char* NoPlungeFeed = "?";
enum TGridColumn : std::uint8_t { gcPass, gcDepth, gcPlunge, gcFeed, gcSpeed };

Extended Shown(Extended feed, TVelUnit unit) {
    return unit == MmPerMin ? feed * SecondsPerMinute : feed;
}

// A row's pass in stored units, or nothing when the row ends the table.
std::optional<TToolPass> ReadRow(const TPassGridRow& row, TVelUnit unit) {
    TToolPass p;
    if (!EvalExpr(row[gcDepth], p.Hloubka, false) || !EvalExpr(row[gcFeed], p.Posuv, false) ||
        !EvalExpr(row[gcSpeed], p.Otacky, false)) {
        return std::nullopt;
    }
    if (row[gcPlunge] == NoPlungeFeed) {
        p.Zapich = UnusedDepth;
    } else if (!EvalExpr(row[gcPlunge], p.Zapich, false)) {
        return std::nullopt;
    }
    if (p.Hloubka < -Epsilon || p.Posuv < -Epsilon || p.Otacky < -Epsilon) {
        return std::nullopt;
    }
    if (unit == MmPerMin) {
        p.Posuv /= SecondsPerMinute;
        // The UnusedDepth marker is negative and must stay exact, since it is later compared for
        // equality.
        if (p.Zapich > 0) {
            p.Zapich /= SecondsPerMinute;
        }
    }
    return p;
}

} // namespace

void NumberPassGrid(TPassGrid& Grid) {
    for (std::size_t r = 0; r < Grid.size(); ++r) {
        // Clears the whole row, so no text of an earlier table survives in a pass now unused.
        Grid[r] = {};
        Grid[r][gcPass] = std::to_string(r + 1) + ".";
    }
}

void PassesToGrid(const TToolPasses& P, TVelUnit Unit, TPassGrid& Grid) {
    NumberPassGrid(Grid);
    for (int i = 1; i <= ToolPassCount; ++i) {
        const TToolPass& p = P[i];
        if (!(p.Hloubka > -Epsilon)) {
            continue;
        }
        TPassGridRow& row = Grid[static_cast<std::size_t>(i - 1)];
        row[gcDepth] = FloatToGeneralText(p.Hloubka);
        row[gcPlunge] =
            p.Zapich == UnusedDepth ? NoPlungeFeed : FloatToGeneralText(Shown(p.Zapich, Unit));
        row[gcFeed] = FloatToGeneralText(Shown(p.Posuv, Unit));
        row[gcSpeed] = FloatToGeneralText(p.Otacky);
    }
}

void GridToPasses(const TPassGrid& Grid, TVelUnit Unit, TToolPasses& P) {
    for (TToolPass& p : P) {
        p = {UnusedDepth, UnusedDepth, SameFeedMarker, SameSpeedMarker};
    }
    for (std::size_t r = 0; r < Grid.size(); ++r) {
        const std::optional<TToolPass> p = ReadRow(Grid[r], Unit);
        if (!p) {
            break;
        }
        P[static_cast<int>(r) + 1] = *p;
    }
}

bool ConstIncrementPasses(const TPassGrid& Grid, TVelUnit Unit, TToolPasses& P) {
    int last = 0;
    std::optional<TToolPass> end;
    // Searches from the bottom up and stops before row 0, which supplies only the starting depth.
    // Hence last is at least 1 and can divide below.
    for (int r = ToolPassCount - 1; r >= 1 && !end; --r) {
        end = ReadRow(Grid[static_cast<std::size_t>(r)], Unit);
        last = r;
    }
    if (!end) {
        return false;
    }
    Extended first = 0;
    if (!EvalExpr(Grid[0][gcDepth], first, false)) {
        first = 0;
    }
    // With last = 3 and an end depth of 8, no first depth gives 2, 4, 6, 8; a first depth of 5
    // gives 5, 6, 7, 8. Passes after last + 1 keep their contents.
    for (int i = 0; i <= last; ++i) {
        const Extended depth = first < Epsilon ? (i + 1) * end->Hloubka / (last + 1)
                                               : first + (end->Hloubka - first) * i / last;
        P[i + 1] = {depth, end->Zapich, end->Posuv, end->Otacky};
    }
    return true;
}

bool ConeAngleFromHeight(const TTool& T, Extended& Angle) {
    const Extended A = T.HorniPrumer;
    const Extended B = T.SpodniPrumer;
    const Extended V = T.VyskaKuzele;
    const Extended R = T.Radius;
    if (A / 2 - B / 2 - R < -Epsilon) {
        return false;
    }
    const Extended w = (A - B) / 2;
    // Distance from the centre of the corner arc, at radius B / 2 and height R, to the upper rim.
    const Extended L = std::sqrt((V - R) * (V - R) + w * w);
    // The flank touches the corner arc only from outside it: no cone for L <= R (M = 0).
    if (!(L - R > Epsilon)) {
        return false;
    }
    const Extended alpha = DirAngle({0, 0}, {w, V - R});
    const Extended M = std::sqrt(L * L - R * R);
    // Angle at the rim between the line to the arc centre and the tangent flank; zero for a sharp
    // corner.
    const Extended beta = std::atan(R / M);
    // The factor 20 doubles the half angle and scales to tenths before rounding: 45 degrees
    // becomes 900, then 90.0.
    Angle = static_cast<Extended>(RoundHalfEven((Pi / 2 - alpha - beta) * 20 * 180 / Pi)) / 10;
    return true;
}

bool HelixToHoleDia(Extended D1, Extended d, bool Percent, Extended& D2) {
    if (!(D1 > 0) || (Percent && !(d > 0))) {
        return false;
    }
    // For d = 10, 50 percent gives 10 + 5 = 15, and HoleToHelixDia turns 15 back into 50.
    D2 = d + (Percent ? d * D1 / 100 : D1);
    return true;
}

bool HoleToHelixDia(Extended D2, Extended d, bool Percent, Extended& D1) {
    if (!(D2 - d > 0) || (Percent && !(d > 0))) {
        return false;
    }
    D1 = Percent ? (D2 - d) * 100 / d : D2 - d;
    return true;
}
