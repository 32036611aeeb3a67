#include "tools/ToolPasses.h"

#include "mainwin/Texts.h"
#include "model/Geom.h"
#include "model/UniLog.h"
#include "platform/Ui.h"
#include "tools/ToolData.h"

#include <cmath>
#include <limits>

namespace {

constexpr int MsgEdgeTooShort = 31;

// The profile of a tool as a solid of revolution: upper diameter A, lower diameter B (the flat
// bottom), full cone angle C in radians, corner radius D. A field its type does not use is 0.
struct TProfile {
    Extended A = 0;
    Extended B = 0;
    Extended C = 0;
    Extended D = 0;
};

TProfile ToolProfile(const TTool& t, const TToolType& type) {
    TProfile p;
    p.A = type.GeoEnaDHorni ? t.HorniPrumer : 0;
    p.B = type.GeoEnaDSpodni ? t.SpodniPrumer : 0;
    p.C = type.GeoEnaU ? t.UhelSpicky * Pi / 180 : 0;
    p.D = type.GeoEnaR ? t.Radius : 0;
    if (t.ToolType == CylindricalToolType) {
        p.A = p.B;
    }
    return p;
}

// r(d), heights measured upwards from the tool's lowest point: the corner arc ends at height E
// (radius F there) and the cone flank reaches the upper diameter at height H.
Extended RadiusAt(const TProfile& p, Extended d) {
    const Extended half = p.C / 2;
    const Extended E = p.D * (1 - std::sin(half));
    const Extended F = p.B / 2 + p.D * std::cos(half);
    const Extended upper = p.A / 2;
    Extended H = 0;
    if (p.C == 0) {
        // A vertical flank never reaches a wider upper diameter and is already past a narrower one.
        constexpr Extended inf = std::numeric_limits<Extended>::infinity();
        H = upper > F ? -inf : (upper < F ? inf : E);
    } else {
        H = E + (upper - F) * std::cos(half) / std::sin(half);
    }
    if (d < Epsilon) {
        return p.B / 2;
    }
    if (d > H - Epsilon) {
        return upper;
    }
    if (d < E - Epsilon) {
        return p.B / 2 + std::sqrt(p.D * p.D - (p.D - d) * (p.D - d));
    }
    return F + (d - E) * std::tan(half);
}

// Index of the deepest pass in use (the highest one whose depth is set); 0 when none.
int DeepestPass(const TToolPasses& P) {
    for (int i = ToolPassCount; i >= 1; --i) {
        if (P[i].Hloubka > -Epsilon) {
            return i;
        }
    }
    return 0;
}

// Depth of the highest pass that is not exactly -1.0; 0 when every pass is.
Extended FinalDepth(const TTool& t) {
    for (int i = ToolPassCount; i >= 1; --i) {
        if (t.Pruchod[i].Hloubka != UnusedDepth) {
            return t.Pruchod[i].Hloubka;
        }
    }
    return 0;
}

// Index of the pass in use that cuts deepest (the first of equal ones); 0 when none is in use.
// The table may hold its depths in any order: the bottom of the cut is the greatest of them, not
// the last one.
int DeepestCutPass(const TToolPasses& P) {
    int best = 0;
    for (int i = 1; i <= ToolPassCount; ++i) {
        if (P[i].Hloubka > -Epsilon && (best == 0 || P[i].Hloubka > P[best].Hloubka)) {
            best = i;
        }
    }
    return best;
}

} // namespace

bool ToolDistLa(int Num, Extended& Dist, Extended Hloubka, bool TmpCopy) {
    if (!TToolArr::InRange(Num)) {
        return false;
    }
    const TTool& t = ToolTable(TmpCopy)[Num];
    Extended d = Hloubka;
    if (Hloubka == DeepestPassDepth) {
        const int deepest = DeepestCutPass(t.Pruchod);
        if (deepest == 0) {
            return false;
        }
        d = t.Pruchod[deepest].Hloubka;
    }
    // A drawing or a shortened tool-type file can name a type that does not exist.
    if (t.ToolType < 0 || static_cast<std::size_t>(t.ToolType) >= Glob.MillToolType.size()) {
        return false;
    }
    Dist = RadiusAt(ToolProfile(t, Glob.MillToolType[static_cast<std::size_t>(t.ToolType)]), d);
    return true;
}

bool MaxDepth(std::uint8_t La, Extended& MaxDepth, bool TmpCopy) {
    MaxDepth = 0;
    if (!TToolArr::InRange(La)) {
        return false;
    }
    const TToolPasses& P = ToolTable(TmpCopy)[La].Pruchod;
    const int deepest = DeepestCutPass(P);
    if (deepest == 0) {
        return false;
    }
    MaxDepth = P[deepest].Hloubka;
    return true;
}

void DepthToTool(Extended Depth, std::uint8_t La, bool TmpCopy) {
    if (Depth <= Epsilon || !TToolArr::InRange(La)) {
        return;
    }
    TTool& s = ToolTable(TmpCopy)[La];
    const TToolTech& tech = s.Material.Tech;
    const Extended step = tech.ApPercent ? s.SpodniPrumer / 100 * tech.Ap : tech.Ap;
    // No table can be built from a step of zero or below.
    if (!(step > 0)) {
        return;
    }
    Extended n = Depth / step;
    const Extended whole = std::floor(n);
    const bool rem = n - whole > Epsilon;
    if (n == 0 || n > ToolPassCount) {
        return;
    }
    TToolPasses P = s.Pruchod;
    if (n <= 1) {
        P[1].Hloubka = Depth;
    } else {
        const int k = static_cast<int>(whole);
        for (int i = 1; i <= k; ++i) {
            // The markers mean "as the previous pass" only in a pass that comes into use here:
            // a pass in use keeps a typed 8888 rpm or 0.888 mm/s.
            const bool comesIntoUse = !(P[i].Hloubka > -Epsilon);
            P[i].Hloubka = i * step;
            if (i > 1 && comesIntoUse && P[i].Posuv == SameFeedMarker) {
                P[i].Posuv = P[i - 1].Posuv;
            }
            if (i > 1 && comesIntoUse && P[i].Otacky == SameSpeedMarker) {
                P[i].Otacky = P[i - 1].Otacky;
            }
            if (P[i].Otacky > tech.MaxN) {
                P[i].Otacky = tech.MaxN;
            }
        }
        if (rem) {
            P[k + 1] = {Depth, P[k].Zapich, P[k].Posuv, P[k].Otacky};
        }
    }
    if (rem) {
        n += 1;
    }
    for (int i = static_cast<int>(std::floor(n)) + 1; i <= ToolPassCount; ++i) {
        P[i] = {UnusedDepth, UnusedDepth, SameFeedMarker, SameSpeedMarker};
    }
    s.Pruchod = P;
}

bool CheckToolPasses(int La) {
    if (!TToolArr::InRange(La)) {
        return true;
    }
    const TTool& t = ToolCopy[La];
    const int last = DeepestPass(t.Pruchod);
    bool fits = true;
    Extended prev = 0;
    for (int i = 1; i <= last; ++i) {
        // An increment equal to the edge length fits.
        if (t.DelkaBritu < t.Pruchod[i].Hloubka - prev - Epsilon) {
            fits = false;
        }
        prev = t.Pruchod[i].Hloubka;
    }
    if (!fits) {
        LogAdd("Err:Edge length too short");
        TheUi().ShowMessage(Msg[MsgEdgeTooShort]);
    }
    return fits;
}

Extended PlungeFeed(const TTool& Tool, int Pass, int Kind) {
    const TToolPass& pass = Tool.Pruchod[Pass];
    if (pass.Zapich != UnusedDepth || Kind < 0 || Kind >= PlungeKindCount) {
        return pass.Zapich;
    }
    const TToolPlunge& pl = Tool.Material.Zapich[static_cast<std::size_t>(Kind)];
    return pl.FeedPercent ? pass.Posuv / 100 * pl.FeedPct : pl.FeedTime;
}

bool CompareTool(const TTool& La1, const TTool& La2) {
    return La1.JmNastroje == La2.JmNastroje && La1.MatNastroje == La2.MatNastroje &&
           La1.Tnum == La2.Tnum && La1.Dnum == La2.Dnum && La1.ToolType == La2.ToolType &&
           La1.SpodniPrumer == La2.SpodniPrumer && La1.Radius == La2.Radius &&
           La1.UhelSpicky == La2.UhelSpicky && La1.VyskaKuzele == La2.VyskaKuzele &&
           La1.HorniPrumer == La2.HorniPrumer && La1.DelkaBritu == La2.DelkaBritu &&
           La1.PocetBritu == La2.PocetBritu;
}

bool ComparePlunge(const TPlungeObjects& Pl1, const TPlungeObjects& Pl2) {
    // The surface kind shapes no plunge of a path and is not compared.
    for (int k = pkPoint; k <= pkPockFin; ++k) {
        const TToolPlunge& a = Pl1[static_cast<std::size_t>(k)];
        const TToolPlunge& b = Pl2[static_cast<std::size_t>(k)];
        if (a.Method != b.Method || a.SpiralRad != b.SpiralRad || a.TangAngle != b.TangAngle ||
            a.TangRad != b.TangRad || a.TangEntry != b.TangEntry || a.TangExit != b.TangExit ||
            a.TangCenter != b.TangCenter || a.TangRadPercent != b.TangRadPercent) {
            return false;
        }
    }
    return true;
}

bool CompareDepth(const TTool& Dp1, const TTool& Dp2) {
    return FinalDepth(Dp1) == FinalDepth(Dp2);
}
