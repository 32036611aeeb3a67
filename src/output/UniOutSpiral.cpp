#include "output/UniOutSpiral.h"

#include "model/Geom.h"

#include <cmath>

namespace {

constexpr Extended Quarter = 90;
constexpr Extended FullTurnDeg = 360;
constexpr Extended DegToRad = Pi / 180;
// Phases within this many degrees of a quarter boundary lie on it: a height that is a whole
// number of quarter pitches must not leave an arc of no length from round-off.
constexpr Extended PhaseSnap = 1e-9L;

// Phase of a height in degrees, [0, 360), snapped to the quarter boundaries.
Extended Phase(Extended Z, Extended Pitch) {
    const Extended t = std::fabs(Z / Pitch);
    Extended a = (t - std::floor(t)) * FullTurnDeg;
    const Extended b = std::nearbyint(a / Quarter) * Quarter;
    if (std::fabs(a - b) <= PhaseSnap) {
        a = b;
    }
    return a >= FullTurnDeg ? 0 : a;
}

bool OnBoundary(Extended a) {
    return std::fmod(a, Quarter) == 0;
}

struct THelix {
    Osy C;
    Extended R = 0;
    Extended S = 1; // +1 counter-clockwise
};

Osy3D PointAt(const THelix& h, Extended aDeg, Extended z) {
    // Quarter boundaries, where most helix points lie, are exact without trigonometry.
    if (std::fmod(aDeg, Quarter) == 0) {
        static constexpr Extended Cos[4] = {1, 0, -1, 0};
        static constexpr Extended Sin[4] = {0, 1, 0, -1};
        const auto q = static_cast<std::size_t>(
            (static_cast<long long>(std::nearbyint(h.S * aDeg / Quarter)) % 4 + 4) % 4);
        return {h.C.x + h.R * Cos[q], h.C.y + h.R * Sin[q], z};
    }
    const Osy p = PolarOsy(h.C, h.R, h.S * aDeg * DegToRad);
    return {p.x, p.y, z};
}

// The way of a helix: forward from a0 to a point on a1's radius, through every quarter boundary
// on the way, the height moving evenly with the angle.
void WriteSweep(TOutRun& Run, const THelix& h, Extended a0, Extended a1, Extended W, Extended H0,
                Extended H1) {
    Extended D = a1 - a0;
    D += FullTurnDeg * std::nearbyint((W - D) / FullTurnDeg);
    if (D < 0) {
        D += FullTurnDeg;
    }
    Osy3D cur = PointAt(h, a0, H0);
    if (D <= PhaseSnap) {
        Run.Out.XYZ(false, PointAt(h, a1, H1));
        return;
    }
    Extended a = a0;
    const Extended end = a0 + D;
    Extended next = (std::floor(a / Quarter) + 1) * Quarter;
    while (next < end - PhaseSnap) {
        const Osy3D p = PointAt(h, next, H0 + (H1 - H0) * (next - a0) / D);
        Run.Out.HelixArc(cur, p, h.S * (next - a) * DegToRad);
        cur = p;
        a = next;
        next += Quarter;
    }
    Run.Out.HelixArc(cur, PointAt(h, a1, H1), h.S * (end - a) * DegToRad);
}

} // namespace

Extended SpiralRadius(const TTool& Tool) {
    const TToolPlunge& pl = Tool.Material.Zapich[pkPoint];
    return pl.SpiralRadPercent ? Tool.SpodniPrumer * pl.SpiralRad / 200 : pl.SpiralRad / 2;
}

void WriteSpiral(TOutRun& Run, bool MoveToStart, bool ReturnToCentre, const Osy& Centre,
                 Extended ZA, Extended ZB, Extended Pitch) {
    const TTool& tool = Run.Tool();
    const TToolPlunge& pl = tool.Material.Zapich[pkPoint];
    const bool down = pl.SpiralDownStep;
    const THelix h{Centre, SpiralRadius(tool), pl.SpiralLeft == down ? 1.0L : -1.0L};
    const Extended H0 = down ? ZA : ZB;
    const Extended H1 = down ? ZB : ZA;
    const Extended a0 = Phase(H0, Pitch);
    const Extended a1 = Phase(H1, Pitch);
    const Extended W = (ZA - ZB) / Pitch * FullTurnDeg;
    // The boundary above a0 (index q0, at 90 (q0 - 1)) and the piece up to it; the piece from
    // the boundary below a1.
    const int q0 = a0 == 0 ? 1 : static_cast<int>(std::ceil(a0 / Quarter)) % 4 + 1;
    const Extended d0 = a0 == 0 ? 0 : (q0 == 1 ? FullTurnDeg : Quarter * (q0 - 1)) - a0;
    const Extended d1 = a1 - std::floor(a1 / Quarter) * Quarter;
    const bool part0 = !OnBoundary(a0);
    const bool part1 = !OnBoundary(a1);
    const Extended Wq = W - (part0 ? d0 : 0) - (part1 ? d1 : 0);
    const long long n = RoundHalfEven(Wq) / 90;
    // The pieces end at a1 only when the boundary after the last whole quarter is a1's own. A
    // rising helix's phase falls as it climbs, so its end does not follow from its start by
    // the sweep: the pieces' last arc would leave the circle. It walks its way instead.
    const long long endQuarter = static_cast<long long>(std::floor(a1 / Quarter)) % 4;
    const bool piecesReachEnd = (q0 - 1 + n) % 4 == endQuarter;

    Run.Out.Z(false, down ? Run.PrevDepth : ZB);
    // The Sinumerik helix stops exactly on its straight moves and runs its arcs as one path,
    // whatever the corner setting says.
    const bool modes = Run.Out.UsesPathMode();
    if (MoveToStart) {
        if (modes) {
            Run.Out.Line(ExactStopBlock);
        }
        const Osy3D s = PointAt(h, a0, H0);
        Run.Out.XY(false, {s.x, s.y});
    }
    if (modes) {
        Run.Out.Line(ContinuousPathBlock);
    }
    const Extended step = down ? -Pitch / 4 : Pitch / 4;
    if (n > 1 && piecesReachEnd) {
        Osy3D cur = PointAt(h, a0, H0);
        if (part0) {
            const Extended z = H0 + step * 4 * d0 / FullTurnDeg;
            const Osy3D p = PointAt(h, Quarter * (q0 - 1), z);
            Run.Out.HelixArc(cur, p, h.S * d0 * DegToRad);
            cur = p;
        }
        for (long long k = q0; k < q0 + n; ++k) {
            const Osy3D p = PointAt(h, Quarter * static_cast<Extended>(k), cur.z + step);
            Run.Out.HelixArc(cur, p, h.S * Quarter * DegToRad);
            cur = p;
        }
        if (part1) {
            Run.Out.HelixArc(cur, PointAt(h, a1, H1), h.S * d1 * DegToRad);
        }
    } else {
        // Up to about three quarters of a turn one arc from start to end would not describe
        // the sweep either: the way is walked quarter by quarter to the end height on the circle.
        WriteSweep(Run, h, a0, a1, std::fabs(W), H0, H1);
    }
    if (ReturnToCentre) {
        if (modes) {
            Run.Out.Line(ExactStopBlock);
        }
        Run.Out.XY(false, Centre);
    }
}
