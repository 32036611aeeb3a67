#include "model/Geom.h"
#include "model/Intersect.h"
#include "model/PlineBuild.h"
#include "model/PlineFlat.h"
#include "model/SegIndex.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "model/UniPline.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using TEnPline::SegmentStart;

// The deviation the centre line flattens its source with.
constexpr Extended AxisFlatDeviation = 0.001L;

// Longest probe at a corner, in probe lengths of an end (2 x MaxDist). The probe that reaches
// the corner of the offset by 2 x MaxDist grows as 1 / |cos h| and is unbounded at a turn of a
// half turn; ten lengths still reach that corner for every turn up to about 168 degrees.
constexpr Extended AxisMaxProbeRatio = 10;

// Most chords one arc is split into: a deviation far below the radius would otherwise ask for
// more points than memory holds. A full circle of 100 m radius needs about 22 000 at 0.001 mm.
constexpr long long MaxArcChords = 100000;

constexpr const char* ArcToLineDeviationErr = "Err:ArcToLine: deviation must be above 0 (";
constexpr const char* ArcToLineChordsErr = "Err:ArcToLine: deviation too small for the arcs (";
constexpr const char* AxisWidthErr = "Err:Axis: stroke half width must be above 0 (";

void LogValueErr(const char* Text, Extended Value) {
    LogAdd(Text + FloatTrimmed(Value) + ")");
}

// Chords for the arc Q -> v within OS; above MaxArcChords when too many.
long long ChordCount(const Osy& Q, const TVertex& v, Extended OS) {
    Osy c;
    Extended r = 0;
    ArcCenter(Q, v.P, v.Angle, c, r);
    if (!(OS < r)) {
        return 1;
    }
    // The largest chord angle 2 arccos(1 - OS/R), written as 4 arcsin(sqrt(OS / 2R)) to avoid
    // the cancellation in 1 - OS/R when OS is far below R.
    const Extended s = 4 * std::asin(std::sqrt(OS / (2 * r)));
    const Extended n = std::ceil(std::fabs(v.Angle) / s);
    return n > static_cast<Extended>(MaxArcChords) ? MaxArcChords + 1 : static_cast<long long>(n);
}

bool ChordsWithinLimit(const TPlineRec& p, Extended OS) {
    for (TSegRef k = 0; k < p.V.size(); ++k) {
        if (!IsStraight(p.V[k].Angle) &&
            ChordCount(SegmentStart(p, k), p.V[k], OS) > MaxArcChords) {
            return false;
        }
    }
    return true;
}

// The arc Q -> v appended to the build as n equal chords; the last ends on v.P itself, so a
// closed outline stays closed.
void AddChords(const Osy& Q, const TVertex& v, long long n) {
    Osy c;
    Extended r = 0;
    ArcCenter(Q, v.P, v.Angle, c, r);
    const Extended a0 = ArcStartAngle(Q, v.P, v.Angle);
    const Extended step = v.Angle / static_cast<Extended>(n);
    for (long long k = 1; k < n; ++k) {
        PlineAddVertex(PolarOsy(c, r, a0 + static_cast<Extended>(k) * step), Epsilon, 0);
    }
    PlineAddVertex(v.P, Epsilon, 0);
}

// Ends the build into First/Last; a build without a segment is dropped, appending nothing.
Adresa FinishPline(std::uint8_t Layer, Adresa& First, Adresa& Last) {
    if (PlineBuildCount() > 0) {
        return PlineEnd(Layer, First, Last);
    }
    Adresa f = nullptr;
    Adresa l = nullptr;
    PlineEnd(Layer, f, l);
    ListFree(f, l);
    return nullptr;
}

Osy MidPoint(const Osy& A, const Osy& B) {
    return {(A.x + B.x) / 2, (A.y + B.y) / 2};
}

// A limiting polyline of Axis: its segments, prepared once for the many probes, and their
// index (none for a short one, whose segments are all tested).
struct TLimit {
    std::vector<TSegment> Segs;
    std::optional<TBoxIndex> Index;
};

std::vector<TLimit> LimitsOf(Adresa LimStart) {
    std::vector<TLimit> limits;
    for (Adresa l = LimStart; l != nullptr; l = l->Next) {
        if (l->Kind != ekPline) {
            continue;
        }
        TLimit lim{SegmentsOf(*AsPline(l)), std::nullopt};
        if (lim.Segs.size() >= IndexMinSegments) {
            lim.Index = SegmentIndex(lim.Segs);
        }
        limits.push_back(std::move(lim));
    }
    return limits;
}

// The probes of one running Axis: their side, length and the limiting polylines.
struct TProbe {
    std::vector<TLimit> Limits;
    Extended Side; // -pi/2 right of the direction of travel, +pi/2 left
    Extended MaxDist;
    mutable std::vector<std::size_t> Near;

    // Shortens O -> B to its crossing with the limit segment S when they cross; crossings at O
    // itself are ignored, so a limit passing through the vertex does not cut its probe to
    // nothing.
    static void Cut(const Osy& O, Osy& B, const TSegment& S) {
        Osy i1;
        Osy i2;
        // Two crossings come ordered along the probe, so B only ever moves towards O.
        const int n = IntersectSegments(TSegment(O, B, 0), S, i1, i2);
        if (n >= 1 && !SamePoint(i1, O)) {
            B = i1;
        } else if (n == 2 && !SamePoint(i2, O)) {
            B = i2;
        }
    }

    // Shortens O -> B to its crossing with the limits nearest to O, the segments taken in their
    // order. Segments whose slack boxes lie apart from the probe's cannot meet it, and the probe
    // only shortens, so only those the index finds are tested.
    void ToLimits(const Osy& O, Osy& B) const {
        const std::optional<TBoxXY> box = SegSlackBox(O, B, 0);
        for (const TLimit& l : Limits) {
            if (l.Index && box) {
                l.Index->Query(*box, Near);
                for (const std::size_t k : Near) {
                    Cut(O, B, l.Segs[k]);
                }
            } else {
                for (const TSegment& seg : l.Segs) {
                    Cut(O, B, seg);
                }
            }
        }
    }

    Osy CentreAlong(const Osy& O, Extended Dir, Extended Len) const {
        Osy b = PolarOsy(O, Len, Dir + Side);
        ToLimits(O, b);
        return MidPoint(O, b);
    }

    // At an end the probe leaves square to the segment of direction Dir.
    Osy AtEnd(const Osy& O, Extended Dir) const { return CentreAlong(O, Dir, 2 * MaxDist); }

    // At the vertex V between A -> V and V -> N the probe halves the turn and reaches the
    // corner of the offset by 2 x MaxDist, capped at AxisMaxProbeRatio end probes.
    Osy AtCorner(const Osy& A, const Osy& V, const Osy& N) const {
        const Extended d1 = DirAngle(A, V);
        Extended t = DirAngle(V, N) - d1;
        if (t > Pi) {
            t -= TwoPi;
        } else if (t < -Pi) {
            t += TwoPi;
        }
        const Extended h = t / 2;
        const Extended c = std::fabs(std::cos(h));
        const Extended len =
            c > 1 / AxisMaxProbeRatio ? 2 * MaxDist / c : 2 * MaxDist * AxisMaxProbeRatio;
        return CentreAlong(V, d1 + h, len);
    }
};

// The start point followed by every vertex.
std::vector<Osy> Points(const TPlineRec& p) {
    std::vector<Osy> pts{p.Start};
    for (const TVertex& v : p.V) {
        pts.push_back(v.P);
    }
    return pts;
}

} // namespace

namespace TEnPline {

Adresa ArcToLine(Adresa adr, Extended OS) {
    if (adr == nullptr || adr->Kind != ekPline) {
        return nullptr;
    }
    if (!(OS > 0)) {
        LogValueErr(ArcToLineDeviationErr, OS);
        return nullptr;
    }
    const TPlineRec& p = *AsPline(adr);
    if (!ChordsWithinLimit(p, OS)) {
        LogValueErr(ArcToLineChordsErr, OS);
        return nullptr;
    }
    PlineBegin(p.Start);
    for (TSegRef k = 0; k < p.V.size(); ++k) {
        const TVertex& v = p.V[k];
        if (IsStraight(v.Angle)) {
            PlineAddVertex(v.P, Epsilon, v.Angle);
        } else {
            const Osy q = SegmentStart(p, k);
            AddChords(q, v, ChordCount(q, v, OS));
        }
    }
    Adresa first = nullptr;
    Adresa last = nullptr;
    Adresa flat = FinishPline(adr->Layer, first, last);
    if (flat != nullptr) {
        ListRemove(flat, first, last);
        AsPline(flat)->DirFlags = p.DirFlags;
    }
    return flat;
}

void Axis(Adresa adr, Adresa LimStart, Adresa /*LimEnd*/, bool ToRight, Extended MaxDist,
          std::uint8_t La, Adresa& StartAdr, Adresa& EndAdr) {
    if (!(MaxDist > 0)) {
        LogValueErr(AxisWidthErr, MaxDist);
        return;
    }
    Adresa flat = ArcToLine(adr, AxisFlatDeviation);
    if (flat == nullptr) {
        return;
    }
    const std::vector<Osy> pts = Points(*AsPline(flat));
    const bool closed = !OpenPline(flat);
    Adresa last = flat;
    ListFree(flat, last);

    const TProbe probe{LimitsOf(LimStart), ToRight ? -HalfPi : HalfPi, MaxDist, {}};
    const std::size_t n = pts.size() - 1; // segments
    const Osy first = closed ? probe.AtCorner(pts[n - 1], pts[0], pts[1])
                             : probe.AtEnd(pts[0], DirAngle(pts[0], pts[1]));
    PlineBegin(first);
    for (std::size_t i = 1; i < n; ++i) {
        PlineAddVertex(probe.AtCorner(pts[i - 1], pts[i], pts[i + 1]), Epsilon, 0);
    }
    PlineAddVertex(closed ? first : probe.AtEnd(pts[n], DirAngle(pts[n - 1], pts[n])), Epsilon, 0);
    FinishPline(La, StartAdr, EndAdr);
}

} // namespace TEnPline
