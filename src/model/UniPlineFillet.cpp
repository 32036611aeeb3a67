#include "model/Geom.h"
#include "model/Intersect.h"
#include "model/PlineBuild.h"
#include "model/PlineFillet.h"
#include "model/PlineOffset.h"
#include "model/UniPline.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

using TEnPline::SegmentStart;

struct TSeg {
    Osy S;
    Osy E;
    Extended Alfa = 0;
};

// The corners of a polyline of n segments: corner k < n - 1 is the end of segment k, corner
// n - 1 the start point of a closed one (between its last and first segments).
using TCorner = std::size_t;

// Crossing of the segments' offsets by R on the side Side, when it can be a fillet centre: the
// second of two crossings (the one nearer the corner along the first segment), and not where
// the offsets merely meet end to start, as those of tangent segments do.
bool CentreOnSide(const TSeg& A, const TSeg& B, Extended R, Extended Side, Osy& C) {
    TSeg oa;
    TSeg ob;
    UniPline::OffsSect(A.S, A.E, A.Alfa, Side, R, oa.S, oa.E, oa.Alfa);
    UniPline::OffsSect(B.S, B.E, B.Alfa, Side, R, ob.S, ob.E, ob.Alfa);
    Osy i1;
    Osy i2;
    const int n = IntersectSegments(oa.S, oa.E, oa.Alfa, ob.S, ob.E, ob.Alfa, i1, i2);
    if (n == 0) {
        return false;
    }
    C = n == 2 ? i2 : i1;
    return !SamePoint(C, oa.E) && !SamePoint(C, ob.S);
}

// Foot F of the centre C on the segment; false unless it lies on the segment at distance R, as
// the tangent point of a fillet must.
bool TangentPoint(const Osy& C, const TSeg& A, Extended R, Osy& F) {
    Extended d = 0;
    const bool on = IsStraight(A.Alfa) ? ProjectToLine(C, A.S, A.E, d, F)
                                       : ProjectToArc(C, A.S, A.E, A.Alfa, d, F);
    return on && std::fabs(d - R) <= Epsilon;
}

// The signed sweep about C from S to P, turning the way of Alfa and at most |Alfa|. A point a
// little outside that range (round-off of a foot) counts as the nearer end rather than as
// nearly a full turn, and P on S gives 0.
Extended SweepAbout(const Osy& C, const Osy& S, Extended Alfa, const Osy& P) {
    return SamePoint(S, P) ? 0 : SweepWithin(DirAngle(C, P) - DirAngle(C, S), Alfa);
}

// The sweep of the arc segment A from its start up to P on it.
Extended ArcPartTo(const TSeg& A, const Osy& P) {
    Osy c;
    Extended r = 0;
    ArcCenter(A.S, A.E, A.Alfa, c, r);
    return SweepAbout(c, A.S, A.Alfa, P);
}

// The segments of the polyline that have a length: a zero-length segment of damaged input would
// otherwise hide the corner between its neighbours.
std::vector<TSeg> SegmentsWithLength(const TPlineRec& p) {
    std::vector<TSeg> segs;
    for (TSegRef k = 0; k < p.V.size(); ++k) {
        const Osy s = SegmentStart(p, k);
        if (!SamePoint(s, p.V[k].P)) {
            segs.push_back({s, p.V[k].P, p.V[k].Angle});
        }
    }
    return segs;
}

bool EndsMeet(const TPlineRec& p) {
    return !p.V.empty() && Dist(p.Start, p.V.back().P) <= Epsilon;
}

// One corner of the rebuild between Cur and Next. Filleted (true): Cur is written up to the
// tangent point, the arc (or chamfer) follows, and Next then starts at the other tangent point
// with what is left of it. Otherwise Cur is written whole and the corner stays sharp.
bool AddCorner(TSeg& Cur, TSeg& Next, Extended Radius, bool Chamfer, bool Fillet,
               std::vector<TVertex>& Out) {
    Osy fs;
    Osy fe;
    Extended fa = 0;
    if (Fillet && TEnPline::GenFillet(Radius, Cur.S, Cur.E, Cur.Alfa, Next.S, Next.E, Next.Alfa, fs,
                                      fe, fa)) {
        Out.push_back({Cur.Alfa, fs});
        Out.push_back({Chamfer ? 0 : (Radius < 0 ? -fa : fa), fe});
        Next.S = fe;
        return true;
    }
    Out.push_back({Cur.Alfa, Cur.E});
    return false;
}

// One rebuild with the corners marked in Sharp left sharp; the corners it filleted are marked in
// Filleted. Returns the record, or null.
Adresa RebuildOnce(Adresa adr, Extended Radius, bool Chamfer, const std::vector<bool>& Sharp,
                   std::vector<bool>& Filleted) {
    const TPlineRec& p = *AsPline(adr);
    std::vector<TSeg> segs = SegmentsWithLength(p);
    const std::size_t n = segs.size();
    std::vector<TVertex> out;
    for (TCorner k = 0; k + 1 < n; ++k) {
        Filleted[k] = AddCorner(segs[k], segs[k + 1], Radius, Chamfer, !Sharp[k], out);
    }
    Osy start = segs.front().S;
    if (EndsMeet(p)) {
        // The closing corner joins the last segment to the first one as it has been written.
        TSeg first{start, out.front().P, out.front().Angle};
        Filleted[n - 1] = AddCorner(segs.back(), first, Radius, Chamfer, !Sharp[n - 1], out);
        start = first.S;
        out.front().Angle = first.Alfa;
    } else {
        out.push_back({segs.back().Alfa, segs.back().E});
    }
    PlineBegin(start);
    PlineAddVertices(out, 0, out.size(), Epsilon);
    Adresa first = nullptr;
    Adresa last = nullptr;
    Adresa rec = PlineEnd(adr->Layer, first, last);
    if (rec != nullptr && rec->Kind != ekPline) {
        ListFree(first, last);
        return nullptr;
    }
    return rec;
}

// The polyline rebuilt with the corner Only filleted, or every corner when there is none. A
// closed outline stays closed: fillets that would leave nothing of it but two segments running
// back over each other (a chamfer that uses up both its segments of a triangle, which then lies
// on the third) are not made, and those corners stay sharp.
Adresa Rebuild(Adresa adr, Extended Radius, bool Chamfer, std::optional<TCorner> Only) {
    const std::size_t n = SegmentsWithLength(*AsPline(adr)).size();
    std::vector<bool> sharp(n, false);
    if (Only) {
        std::fill(sharp.begin(), sharp.end(), true);
        sharp[*Only] = false;
    }
    for (;;) {
        std::vector<bool> filleted(n, false);
        Adresa rec = RebuildOnce(adr, Radius, Chamfer, sharp, filleted);
        const bool collapsed = rec != nullptr && EndsMeet(*AsPline(adr)) &&
                               TEnPline::OpenPline(rec) &&
                               std::find(filleted.begin(), filleted.end(), true) != filleted.end();
        if (!collapsed) {
            return rec;
        }
        Adresa last = rec;
        ListFree(rec, last);
        // Every round leaves at least one more corner sharp, so this ends.
        for (std::size_t k = 0; k < n; ++k) {
            sharp[k] = sharp[k] || filleted[k];
        }
    }
}

// Clears the selected bit; true when the polyline has a corner to fillet.
bool DeselectWithCorners(Adresa adr) {
    if (adr == nullptr || adr->Kind != ekPline) {
        return false;
    }
    adr->Flags &= static_cast<std::uint8_t>(~FlagSelected);
    return SegmentsWithLength(*AsPline(adr)).size() >= 2;
}

} // namespace

namespace TEnPline {

bool GenFillet(Extended Radius, const Osy& S1, const Osy& E1, Extended& Alfa1, const Osy& S2,
               const Osy& E2, Extended& Alfa2, Osy& FS, Osy& FE, Extended& FAlfa) {
    const TSeg a{S1, E1, Alfa1};
    const TSeg b{S2, E2, Alfa2};
    if (SamePoint(a.S, a.E) || SamePoint(b.S, b.E)) {
        return false;
    }
    const Extended r = std::fabs(Radius);
    Osy c;
    Extended side = HalfPi;
    if (!CentreOnSide(a, b, r, side, c)) {
        side = -HalfPi;
        if (!CentreOnSide(a, b, r, side, c)) {
            return false;
        }
    }
    Osy fs;
    Osy fe;
    if (!TangentPoint(c, a, r, fs) || !TangentPoint(c, b, r, fe)) {
        return false;
    }
    // The arc turns towards its centre: counter-clockwise about a centre on the left. Its sign
    // comes from that side, not from the shorter way round, so that an arc of more than a half
    // turn (and an arc segment trimmed to one) keeps its way.
    FAlfa = SweepAbout(c, fs, side > 0 ? TwoPi : -TwoPi, fe);
    if (!IsStraight(a.Alfa)) {
        Alfa1 = ArcPartTo(a, fs);
    }
    if (!IsStraight(b.Alfa)) {
        Alfa2 = b.Alfa - ArcPartTo(b, fe);
    }
    FS = fs;
    FE = fe;
    return true;
}

Adresa FilletAll(Adresa adr, Extended Radius, bool Chamfer) {
    if (!DeselectWithCorners(adr)) {
        return nullptr;
    }
    return Rebuild(adr, Radius, Chamfer, std::nullopt);
}

Adresa FilletOne(Adresa adr, Extended Radius, const Osy& Pt, bool Chamfer) {
    if (!DeselectWithCorners(adr)) {
        return nullptr;
    }
    const TPlineRec& p = *AsPline(adr);
    const std::vector<TSeg> segs = SegmentsWithLength(p);
    const std::size_t n = segs.size();
    // The start point first, so that it wins on equal distances, then the corners in order.
    TCorner best = n - 1;
    Extended bestDist = Dist(Pt, segs.front().S);
    for (TCorner k = 0; k + 1 < n; ++k) {
        const Extended d = Dist(Pt, segs[k].E);
        if (d < bestDist) {
            best = k;
            bestDist = d;
        }
    }
    if (best == n - 1 && !EndsMeet(p)) {
        return nullptr;
    }
    return Rebuild(adr, Radius, Chamfer, best);
}

} // namespace TEnPline
