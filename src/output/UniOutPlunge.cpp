/*
 * Writes the moves by which one pass enters the material and then follows the polyline at the pass
 * depth. The vertical plunge, the pocket helix and the ramp finish with CutAtDepth, while the
 * contour helix descends along the path itself and needs WriteSpiralFinish for the stretch it left
 * above the depth. TSpiralEnd carries the point where that descent ended from the helix to the
 * finish and then to WriteSpiralReturn, in that order. Ramp geometry comes from RampLegs and
 * RampMap both when the entry point is computed and when the ramp is written, so both must be
 * given the same sZ and eZ.
 */
#include "output/UniOutPlunge.h"

#include "model/Geom.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "model/UniPline.h"
#include "output/OutTexts.h"
#include "output/UniOutSpiral.h"
#include "tools/ToolPasses.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Plunge angles are set in degrees, while arc sweeps and directions are in radians.
constexpr Extended DegToRad = Pi / 180;
// Out direction of a segment that has no successor.
constexpr Extended NoNextDirection = -10;
// A ramp rest shorter than this (mm) starts at the polyline's start point.
constexpr Extended MinRampRest = 0.01L;

std::string StrategyLog(const char* head, int Kind, const char* tail, const TOutRun& Run,
                        Adresa Adr, int Pass) {
    return std::string(head) + std::to_string(Kind) + tail + AdrText(Adr) +
           ", La:" + std::to_string(Run.CurLayer) + ", Pass:" + std::to_string(Pass);
}

// The tangent at the end of an arc is its chord direction plus half the signed sweep. A quarter
// turn from (1,0) to (0,1) about the origin has a chord at 135 degrees and arrives at 135 + 45 =
// 180.
Extended ArrivingDir(const Osy& S, const TVertex& v) {
    return NormalizedAngle(DirAngle(S, v.P) + v.Angle / 2);
}

// The path-mode call before segment i of the cut at depth.
void SegmentPathMode(TOutRun& Run, const TPlineRec& p, std::size_t i, const Osy& S) {
    if (!Run.Out.UsesPathMode()) {
        return;
    }
    Extended out = NoNextDirection;
    if (i + 1 < p.V.size()) {
        const TVertex& n = p.V[i + 1];
        // The tangent at the start of an arc is the chord direction minus half the sweep: the same
        // quarter turn leaves at 135 - 45 = 90 degrees.
        out = NormalizedAngle(DirAngle(p.V[i].P, n.P) - n.Angle / 2);
    }
    Run.Out.PathMode(i == 0, ArrivingDir(S, p.V[i]), out);
}

// One segment at the height in force, straight or arc.
void CutSegment(TOutRun& Run, const Osy& S, const Osy& E, Extended Alfa, bool Straight) {
    if (Straight) {
        Run.Out.XY(false, E);
    } else {
        Run.Out.Arc(S, E, Alfa);
    }
}

// The whole polyline at the pass depth from its start. PathModes: the corner rule runs before
// each segment (not on the traverse after a helical entry).
void CutAtDepth(TOutRun& Run, const TPlineRec& p, Osy& Entry, Osy& EndPoint,
                bool PathModes = true) {
    // Entry serves as the start point of each segment, so it must equal the polyline's start on
    // the way in; it ends on the last vertex.
    for (std::size_t i = 0; i < p.V.size(); ++i) {
        const TVertex& v = p.V[i];
        if (PathModes) {
            SegmentPathMode(Run, p, i, Entry);
        }
        EndPoint = v.P;
        CutSegment(Run, Entry, v.P, v.Angle, IsStraight(v.Angle));
        Entry = EndPoint;
    }
}

Osy3D At(const Osy& p, Extended z) {
    return {p.x, p.y, z};
}

// One element of a ramp leg: the path from the polyline's start over a given length.
struct RPMap {
    bool isArc = false;
    // End point of the element; it begins at the Pt of the element before it.
    Osy Pt;
    // Signed sweep in the forward direction of the path; walking back negates it.
    Extended Alfa = 0;
};

// The number of segments a leg over length T takes: up to the one at whose end the running
// length reaches T, and the next one too when it reaches T exactly there.
std::size_t RampSegmentCount(const TPlineRec& p, Extended T) {
    Extended s = 0;
    Osy S = p.Start;
    for (std::size_t i = 0; i < p.V.size(); ++i) {
        s += TEnPline::SegmentLength(S, p.V[i]);
        S = p.V[i].P;
        // A length of 0 also ends here with one segment, which RampMap then cuts to nothing,
        // leaving the leg at the start point.
        if (i == 0 && s >= T) {
            return 1;
        }
        if (s >= T) {
            // For segments of 10 each, T = 15 gives 2 and T = 20 gives 3. The third is then cut to
            // zero length by RampMap, and the walks skip it.
            return s == T && i + 1 < p.V.size() ? i + 2 : i + 1;
        }
    }
    return p.V.size();
}

// The leg over length T from the start. Cut: the last segment may end the leg inside it.
std::vector<RPMap> RampMap(const TPlineRec& p, Extended T, bool Cut) {
    // Element 0 holds only the start point, so the map is never empty and the walks begin at index
    // 1.
    std::vector<RPMap> map{{false, p.Start, 0}};
    const std::size_t n = RampSegmentCount(p, T);
    Extended s = 0;
    Osy S = p.Start;
    for (std::size_t i = 0; i < n; ++i) {
        const TVertex& v = p.V[i];
        const Extended len = TEnPline::SegmentLength(S, v);
        RPMap e{!IsStraight(v.Angle), v.P, v.Angle};
        // The leg ends inside this segment, T - s from its beginning. On an arc that length
        // becomes a sweep: 5 left at radius 10 is 0.5 rad, with the sign of the whole arc.
        if (len > T - s && Cut) {
            if (!e.isArc) {
                e.Pt = PolarOsy(S, T - s, DirAngle(S, v.P));
            } else {
                Osy C;
                Extended R = 0;
                ArcCenter(S, v.P, v.Angle, C, R);
                e.Alfa = std::copysign((T - s) / R, v.Angle);
                e.Pt = PolarOsy(C, R, DirAngle(C, S) + e.Alfa);
            }
        } else {
            s += len;
        }
        map.push_back(e);
        S = v.P;
    }
    return map;
}

Extended ElementLength(const RPMap& e, const Osy& prev) {
    if (!e.isArc || IsStraight(e.Alfa)) {
        return Dist(prev, e.Pt);
    }
    // The centre is found from the reversed arc, end to beginning with the sweep negated, which is
    // the same circle.
    Osy C;
    Extended R = 0;
    ArcCenter(e.Pt, prev, -e.Alfa, C, R);
    return R * std::fabs(e.Alfa);
}

// Back along the leg to the start, descending at the ramp angle; never below eZ.
void DescendingWalk(TOutRun& Run, const std::vector<RPMap>& map, Extended tanA, Extended eZ,
                    Extended& Z) {
    Osy3D E3 = At(map.back().Pt, Z);
    for (std::size_t i = map.size() - 1; i >= 1; --i) {
        const RPMap& e = map[i];
        const Osy& prev = map[i - 1].Pt;
        if (SamePoint(e.Pt, prev)) {
            continue;
        }
        // Height lost is path length times slope, so a 10 long element at slope 0.1 drops by 1. Z
        // is the caller's variable and carries the height reached into the next leg.
        Z = std::fmax(Z - ElementLength(e, prev) * tanA, eZ);
        const Osy3D P3 = At(prev, Z);
        if (e.isArc && !IsStraight(e.Alfa)) {
            Run.Out.HelixArc(E3, P3, -e.Alfa);
        } else {
            Run.Out.XYZ(false, P3);
        }
        E3 = P3;
    }
}

// Follows the leg away from the start without changing height, so that the next descent can begin
// at its far end.
void ForwardWalk(TOutRun& Run, const std::vector<RPMap>& map) {
    for (std::size_t i = 1; i < map.size(); ++i) {
        if (SamePoint(map[i].Pt, map[i - 1].Pt)) {
            continue;
        }
        CutSegment(Run, map[i - 1].Pt, map[i].Pt, map[i].Alfa,
                   !map[i].isArc || IsStraight(map[i].Alfa));
    }
}

struct TRampLegs {
    // Length of one full leg, at most the length of the path.
    Extended RL = 0;
    Extended tanA = 0;
    // Number of legs the descent needs, usually not whole; the fraction becomes a shorter first
    // leg.
    Extended q = 0;
};

TRampLegs RampLegs(Adresa Adr, const TToolPlunge& pl, Extended sZ, Extended eZ) {
    const Extended Ltot = TEnPline::Length(Adr);
    TRampLegs r;
    r.RL = pl.RampLength;
    // A length that is not set, or is longer than the path, means a ramp over the whole path.
    if (r.RL <= Epsilon || r.RL > Ltot) {
        r.RL = Ltot;
    }
    r.tanA = std::tan(pl.RampAngle * DegToRad);
    // Descending from 1 to -4 on 20 long legs at slope 0.1 loses 2 per leg, so q is 2.5: a first
    // leg of 10 that drops 1, then two full legs that drop 2 each.
    r.q = (sZ - eZ) / (r.RL * r.tanA);
    return r;
}

// The path from the start to where the ramp from sZ to eZ begins: the start alone when the first
// leg is shorter than MinRampRest.
std::vector<RPMap> RampStartMap(const TOutRun& Run, Adresa Adr, int Kind, Extended sZ,
                                Extended eZ) {
    const TPlineRec& p = *AsPline(Adr);
    const TToolPlunge& pl = Run.Tool().Material.Zapich[static_cast<std::size_t>(Kind)];
    const TRampLegs legs = RampLegs(Adr, pl, sZ, eZ);
    // This has to match the rest in WriteRampPlunge, whose first descent starts at the far end of
    // that short leg.
    const Extended r = (legs.q - std::trunc(legs.q)) * legs.RL;
    return r < MinRampRest ? std::vector<RPMap>{{false, p.Start, 0}} : RampMap(p, r, true);
}

// The contour helix: lap after lap along the path, descending at the spiral angle to eZ.
void WriteContourHelix(TOutRun& Run, const TPlineRec& p, Adresa Adr, int Kind, int Pass,
                       Extended sZ, Extended eZ, Osy& Entry, Osy& EndPoint, TSpiralEnd& End) {
    const TTool& tool = Run.Tool();
    const TToolPlunge& pl = tool.Material.Zapich[static_cast<std::size_t>(Kind)];
    const Extended posuv = tool.Pruchod[Pass].Posuv;
    Run.Out.Feed(true, PlungeFeed(tool, Pass, Kind));
    Extended A = pl.SpiralAngle;
    const Extended Ltot = TEnPline::Length(Adr);
    Extended Hr = Ltot * std::tan(A * DegToRad);
    const Extended Ap = tool.Material.Tech.Ap;
    // When one lap would descend more than Ap, the angle is flattened so that a lap loses exactly
    // Ap. A 200 long path with Ap 2 gets a slope of 0.01, about 0.57 degrees.
    if (Kind != pkCont && Hr > Ap) {
        Hr = Ap;
        A = std::atan(Ap / Ltot) / DegToRad;
    }
    // Laps needed, rounded up by adding 1 before the truncation: 2.4 gives 3 laps and 0.4 gives 1.
    // A whole number above 1 gains a further lap, which runs entirely at eZ.
    Extended r = (sZ - eZ) / Hr;
    if (r < 1) {
        r = 1;
    }
    if (r > 1) {
        r += 1;
    }
    const auto laps = static_cast<long long>(std::trunc(r));
    const Extended tanA = std::tan(A * DegToRad);
    const Extended cotA = std::tan((90 - A) * DegToRad);
    Extended Z = sZ;
    // Each lap begins at the Entry left by the previous one, which is the path's start only
    // because the path is closed.
    for (long long lap = 0; lap < laps; ++lap) {
        for (std::size_t i = 0; i < p.V.size(); ++i) {
            const TVertex& v = p.V[i];
            const Osy S = Entry;
            SegmentPathMode(Run, p, i, S);
            EndPoint = v.P;
            // A height within the tolerance of eZ is eZ: the next segment must not descend
            // below the pass depth.
            if (std::fabs(Z - eZ) <= Epsilon) {
                Z = eZ;
            }
            // Path length still needed to reach eZ at this slope; 0 once the depth is reached,
            // which keeps the split below from happening again.
            const Extended t = std::fabs(eZ - Z) * cotA;
            const Extended len = TEnPline::SegmentLength(S, v);
            const Extended Zn = Z == eZ ? eZ : std::fmax(Z - len * tanA, eZ);
            if (IsStraight(v.Angle)) {
                // The depth is reached inside this segment, so it is split at P: sloping up to P,
                // level at the cutting feed after it. If eZ is reached exactly at the vertex there
                // is no split and End stays unset.
                if (len > t && t > Epsilon) {
                    const Osy P = PolarOsy(S, t, DirAngle(S, v.P));
                    Run.Out.XYZ(false, At(P, eZ));
                    Run.Out.Feed(false, posuv);
                    Run.Out.XY(false, v.P);
                    End = {true, P, i, 0};
                    Z = eZ;
                } else {
                    Run.Out.XYZ(false, At(v.P, Zn));
                    Z = Zn;
                }
            } else {
                Osy C;
                Extended R = 0;
                ArcCenter(S, v.P, v.Angle, C, R);
                if (len > t && t > Epsilon && Z != eZ) {
                    // Sweep from the segment's beginning to P. It is kept in End so that the
                    // finish can cut exactly this part of the arc, and the return can run it
                    // backwards.
                    const Extended beta = std::copysign(t / R, v.Angle);
                    const Osy P = PolarOsy(C, R, DirAngle(C, S) + beta);
                    Run.Out.HelixArc(At(S, Z), At(P, eZ), beta);
                    Run.Out.HelixArc(At(P, eZ), At(v.P, eZ), v.Angle - beta);
                    End = {true, P, i, beta};
                    Z = eZ;
                } else {
                    Run.Out.HelixArc(At(S, Z), At(v.P, Zn), v.Angle);
                    Z = Zn;
                }
            }
            Entry = EndPoint;
        }
    }
    Run.Out.Feed(false, posuv);
}

} // namespace

void WriteVerticalPlunge(TOutRun& Run, Adresa Adr, int Kind, int Pass, Osy& Entry, Osy& EndPoint) {
    if (Run.Debug) {
        LogAdd(StrategyLog("Out:Vertical:", Kind, " plunge (Adr:", Run, Adr, Pass));
    }
    const TTool& tool = Run.Tool();
    // The plunge feed must be in force before the Z move, and the cutting feed replaces it before
    // the first move along the path.
    Run.Out.Feed(true, PlungeFeed(tool, Pass, Kind));
    Run.Out.ExactStop();
    Run.Out.Z(false, Run.CurDepth);
    Run.Out.Feed(false, tool.Pruchod[Pass].Posuv);
    CutAtDepth(Run, *AsPline(Adr), Entry, EndPoint);
}

void WriteSpiralPlunge(TOutRun& Run, Adresa Adr, int Kind, int Pass, Extended sZ, Extended eZ,
                       Osy& Entry, Osy& EndPoint, TSpiralEnd& End) {
    if (Run.Debug) {
        LogAdd(StrategyLog("Out:Spiral:", Kind, " Pline (Adr:", Run, Adr, Pass));
    }
    // Cleared first, because an unset End tells the finish to cut the whole path.
    End = {};
    const TPlineRec& p = *AsPline(Adr);
    if (Kind != pkPockRough) {
        WriteContourHelix(Run, p, Adr, Kind, Pass, sZ, eZ, Entry, EndPoint, End);
        return;
    }
    const TTool& tool = Run.Tool();
    const Extended F = PlungeFeed(tool, Pass, Kind);
    // The helix runs at the plunge feed, not at whatever feed was written last.
    Run.Out.Feed(true, F);
    // The helix is given PrevDepth, not sZ, as its top; the Z move after it brings the tool to eZ
    // before the path is cut.
    WriteSpiral(Run, true, true, Entry, Run.PrevDepth, Run.CurDepth,
                tool.Material.Zapich[pkPockRough].SpiralPitch);
    Run.Out.Feed(true, F);
    Run.Out.Z(false, eZ);
    Run.Out.Feed(false, tool.Pruchod[Pass].Posuv);
    CutAtDepth(Run, p, Entry, EndPoint, false);
}

// Entry must be the path's start, where the last lap of the helix ended. With End in segment 2,
// segments 0 and 1 are cut whole and segment 2 only up to End.Pt, because the last lap was already
// at depth beyond it.
void WriteSpiralFinish(TOutRun& Run, Adresa Adr, int Pass, const TSpiralEnd& End, Osy& Entry,
                       Osy& EndPoint) {
    const TPlineRec& p = *AsPline(Adr);
    Run.Out.Feed(false, Run.Tool().Pruchod[Pass].Posuv);
    for (std::size_t i = 0; i < p.V.size(); ++i) {
        const TVertex& v = p.V[i];
        SegmentPathMode(Run, p, i, Entry);
        if (End.Set && End.Vertex == i) {
            CutSegment(Run, Entry, End.Pt, End.Alfa, IsStraight(v.Angle));
            EndPoint = End.Pt;
            Entry = EndPoint;
            return;
        }
        EndPoint = v.P;
        CutSegment(Run, Entry, v.P, v.Angle, IsStraight(v.Angle));
        Entry = EndPoint;
    }
}

void WriteSpiralReturn(TOutRun& Run, Adresa Adr, const TSpiralEnd& End, Osy& EndPoint) {
    if (!End.Set) {
        return;
    }
    const TPlineRec& p = *AsPline(Adr);
    const auto startOf = [&p](std::size_t i) { return i == 0 ? p.Start : p.V[i - 1].P; };
    // The tool stands at End.Pt inside a segment, so the part already cut is reversed first, with
    // its sweep negated.
    CutSegment(Run, End.Pt, startOf(End.Vertex), -End.Alfa, IsStraight(p.V[End.Vertex].Angle));
    // Runs from the segment before End.Vertex down to 0; with End.Vertex 0 there is nothing more
    // to reverse.
    for (std::size_t i = End.Vertex; i-- > 0;) {
        CutSegment(Run, p.V[i].P, startOf(i), -p.V[i].Angle, IsStraight(p.V[i].Angle));
    }
    EndPoint = p.Start;
}

void WriteRampPlunge(TOutRun& Run, Adresa Adr, int Kind, int Pass, Extended sZ, Extended eZ,
                     Osy& Entry, Osy& EndPoint) {
    if (Run.Debug) {
        LogAdd(StrategyLog("Out:Ramp", Kind, " plunge (Adr:", Run, Adr, Pass));
    }
    const TPlineRec& p = *AsPline(Adr);
    const TTool& tool = Run.Tool();
    const TToolPlunge& pl = tool.Material.Zapich[static_cast<std::size_t>(Kind)];
    // On the way in Entry is where the ramp begins; each descent ends at the polyline's start, and
    // the cut at depth must begin there.
    Entry = p.Start;
    const Extended F = PlungeFeed(tool, Pass, Kind);
    if (Run.Debug) {
        LogAdd("OUT:Ramping sZ:" + FloatTrimmed(sZ) + " eZ:" + FloatTrimmed(eZ));
    }
    const TRampLegs legs = RampLegs(Adr, pl, sZ, eZ);
    const auto N = static_cast<long long>(std::trunc(legs.q));
    const Extended rest = legs.RL * (legs.q - std::trunc(legs.q));
    const Extended cotA = 1 / legs.tanA;
    // Whether some height is left to lose; only then may a leg end inside a segment.
    const auto cut = [&](Extended Z) { return std::fabs(eZ - Z) * cotA > Epsilon; };
    Extended Z = sZ;
    // The tool was brought to the far end of this short leg, so the ramp opens with a descent back
    // to the start.
    const std::vector<RPMap> first = RampMap(p, rest, cut(Z));
    if (Run.Debug) {
        Run.Out.Line(RampFirstDescentComment);
    }
    // The legs run at the plunge feed, written as a cutting feed.
    Run.Out.Feed(false, F);
    DescendingWalk(Run, first, legs.tanA, eZ, Z);
    // Built only after the first descent, because cut depends on the height reached by then.
    const std::vector<RPMap> leg = RampMap(p, legs.RL, cut(Z));
    // Each round goes out level and comes back descending, so the tool is at the start again after
    // every leg. With q below 1 there is no round and the first descent does all the work.
    for (long long k = 0; k < N; ++k) {
        ForwardWalk(Run, leg);
        DescendingWalk(Run, leg, legs.tanA, eZ, Z);
    }
    Run.Out.Feed(false, tool.Pruchod[Pass].Posuv);
    // A full pass at depth removes the slope that the descents left along the path.
    CutAtDepth(Run, p, Entry, EndPoint);
}

void CalcRampStart(const TOutRun& Run, Adresa Adr, int Kind, Osy& Start, Extended sZ, Extended eZ) {
    if (Run.Debug) {
        LogAdd("CAM:CalcStart sZ:" + FloatTrimmed(sZ) + " eZ:" + FloatTrimmed(eZ));
    }
    // The last point of the map is the far end of the first leg, the XY to which the tool must be
    // brought before WriteRampPlunge.
    Start = RampStartMap(Run, Adr, Kind, sZ, eZ).back().Pt;
}

void WriteRampReturn(TOutRun& Run, Adresa Adr, int Kind, Extended sZ, Extended eZ) {
    // The tool rises before it moves along the path, because ForwardWalk stays at the height in
    // force.
    Run.Out.Z(false, sZ);
    ForwardWalk(Run, RampStartMap(Run, Adr, Kind, sZ, eZ));
}
