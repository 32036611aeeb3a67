#include "cam/UniCAM.h"
#include "cam/UniCAMFill.h"
#include "model/EntityOps.h"
#include "model/Geom.h"
#include "model/Intersect.h"
#include "model/Nesting.h"
#include "model/PlineBuild.h"
#include "model/SegIndex.h"
#include "model/UniLog.h"
#include "model/UniPline.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Corner margin of the spike test: a corner only just past the limit leaves too little
// material to be worth an excursion.
constexpr Extended CornerMargin = Pi / 12;

// Δ of two directions brought into [-pi, pi].
Extended TurnBetween(Extended In, Extended Out) {
    Extended d = Out - In;
    if (d > Pi) {
        d -= TwoPi;
    } else if (d < -Pi) {
        d += TwoPi;
    }
    return d;
}

void CopyList(Adresa From, Adresa& ToFirst, Adresa& ToLast) {
    for (Adresa a = From; a != nullptr; a = a->Next) {
        TEnPline::CopyIdent(a, ToFirst, ToLast);
    }
}

// Where the straight ray E -> R first meets a segment of the polylines from First: the nearest
// crossing beyond E. False when it meets none.
struct TRayHit {
    Adresa Pline = nullptr;
    TSegRef Seg = 0;
    Osy P;
};
bool FirstHit(const Osy& E, const Osy& R, Adresa First, TRayHit& Hit) {
    Extended best = Dist(E, R) + Epsilon;
    bool found = false;
    for (Adresa c = First; c != nullptr; c = c->Next) {
        if (c->Kind != ekPline) {
            continue;
        }
        const TPlineRec& p = *AsPline(c);
        for (std::size_t k = 0; k < p.V.size(); ++k) {
            Osy i[2];
            const int n = IntersectSegments(E, R, 0, TEnPline::SegmentStart(p, k), p.V[k].P,
                                            p.V[k].Angle, i[0], i[1]);
            for (int j = 0; j < n; ++j) {
                const Extended d = Dist(E, i[j]);
                if (d > Epsilon && d < best) {
                    best = d;
                    Hit = {c, static_cast<TSegRef>(k), i[j]};
                    found = true;
                }
            }
        }
    }
    return found;
}

// The run along the pieces (each taken in its own direction, end to start) from From until To:
// its vertices and length. False when the pieces do not lead there.
bool WalkPieces(Adresa First, const Osy& From, const Osy& To, std::vector<TVertex>& V,
                Extended& Length) {
    V.clear();
    Length = 0;
    Osy cur = From;
    const int limit = ListCount(First);
    for (int steps = 0; steps < limit; ++steps) {
        Adresa next = nullptr;
        for (Adresa a = First; a != nullptr && next == nullptr; a = a->Next) {
            if (SamePoint(TEnPline::StartPt(a), cur) && !AsPline(a)->V.empty()) {
                next = a;
            }
        }
        if (next == nullptr) {
            return false;
        }
        const TPlineRec& p = *AsPline(next);
        V.insert(V.end(), p.V.begin(), p.V.end());
        Length += TEnPline::Length(next);
        cur = p.V.back().P;
        if (SamePoint(cur, To)) {
            return true;
        }
    }
    return false;
}

// The vertices of the run Start -> V walked backwards: from the last point to Start.
std::vector<TVertex> Reversed(const Osy& Start, const std::vector<TVertex>& V) {
    std::vector<TVertex> r;
    r.reserve(V.size());
    for (std::size_t k = V.size(); k-- > 0;) {
        r.push_back({-V[k].Angle, k == 0 ? Start : V[k - 1].P});
    }
    return r;
}

// The spike into the corner E: E, R2 (ahead along the incoming tangent), along the limiting
// contour back to R1 (behind E along the outgoing tangent), E; as the vertices after E. False
// when a ray meets no limiting contour within Step.
bool BuildSpike(const Osy& E, Extended AlfaIn, Extended AlfaOut, Extended Step, Adresa& HFirst,
                Adresa& HLast, std::vector<TVertex>& Spike) {
    TRayHit h1;
    if (!FirstHit(E, PolarOsy(E, Step, AlfaOut + Pi), HFirst, h1)) {
        return false;
    }
    // The limiting contour keeps a whole copy; the contour itself is cut into the pieces.
    Adresa pf = nullptr;
    Adresa pl = nullptr;
    TEnPline::CopyIdent(h1.Pline, HFirst, HLast);
    ListRemove(h1.Pline, HFirst, HLast);
    ListAppend(h1.Pline, pf, pl);
    TEnPline::BreakPlineOnPoint(h1.P, h1.Pline, h1.Seg, pf, pl);
    TRayHit h2;
    if (!FirstHit(E, PolarOsy(E, Step, AlfaIn), pf, h2)) {
        ListFree(pf, pl);
        return false;
    }
    TEnPline::BreakPlineOnPoint(h2.P, h2.Pline, h2.Seg, pf, pl);
    // The limiting contour is closed: of its two ways between the crossings, the corner's is
    // the shorter one.
    std::vector<TVertex> forward;
    std::vector<TVertex> backward;
    Extended lf = 0;
    Extended lb = 0;
    const bool viaForward = WalkPieces(pf, h1.P, h2.P, forward, lf);
    const bool viaBackward = WalkPieces(pf, h2.P, h1.P, backward, lb);
    ListFree(pf, pl);
    if (!viaForward && !viaBackward) {
        return false;
    }
    Spike.clear();
    Spike.push_back({0, h2.P});
    if (viaBackward && (!viaForward || lb <= lf)) {
        Spike.insert(Spike.end(), backward.begin(), backward.end());
    } else {
        const std::vector<TVertex> r = Reversed(h1.P, forward);
        Spike.insert(Spike.end(), r.begin(), r.end());
    }
    Spike.push_back({0, E});
    return true;
}

bool EndsCentreLine(const Osy& E, Adresa LineFirst) {
    for (Adresa l = LineFirst; l != nullptr; l = l->Next) {
        if (SamePoint(E, TEnPline::StartPt(l)) || SamePoint(E, TEnPline::EndPt(l))) {
            return true;
        }
    }
    return false;
}

// The contours of a region (outer contour first) with their boxes, measured once: a contour
// lies inside one of them only when its reference point lies in that one's box, so the many
// contours of a level are measured only against the few contours near them.
class TRegionBoxes {
public:
    explicit TRegionBoxes(const TGroupRec& Region) {
        for (Adresa c = Region.First; c != nullptr; c = c->Next) {
            TContour k{c, {}, {}};
            TEnPline::Envelope(c, k.Min, k.Max);
            Contours.push_back(k);
        }
    }

    // Whether Outer lies inside the region's outer contour and inside none of its islands.
    bool InMaterial(Adresa Outer) const {
        Osy m;
        ContourRefPoint(Outer, m);
        const auto inside = [&](const TContour& k) {
            return EntityOps::InBox(m, k.Min, k.Max) && TEnPline::PlineInside(Outer, k.C);
        };
        return !Contours.empty() && inside(Contours.front()) &&
               std::none_of(Contours.begin() + 1, Contours.end(), inside);
    }

private:
    struct TContour {
        Adresa C;
        Osy Min;
        Osy Max;
    };
    std::vector<TContour> Contours;
};

// Spikes the contours of the full-step group F inside the half-step group H; the results go to
// R. False when a spike met no limiting contour.
bool SpikeRegion(const TGroupRec& F, const TGroupRec& H, Extended FlatR, Extended Step,
                 Adresa LineFirst, Adresa& RFirst, Adresa& RLast) {
    Adresa hf = nullptr;
    Adresa hl = nullptr;
    CopyList(H.First, hf, hl);
    bool ok = true;
    for (Adresa c = F.First; c != nullptr && ok; c = c->Next) {
        Adresa spiked = AddCorners(c, hf, hl, FlatR, Step, c == F.First, LineFirst);
        if (spiked == nullptr) {
            ok = false;
        } else {
            ListAppend(spiked, RFirst, RLast);
        }
    }
    ListFree(hf, hl);
    return ok;
}

// The points of the polyline at most Spacing apart along it: its start, every vertex and points
// between them.
std::vector<Osy> SamplePoints(const TPlineRec& p, Extended Spacing) {
    std::vector<Osy> pts{p.Start};
    for (TSegRef k = 0; k < p.V.size(); ++k) {
        const Osy q = TEnPline::SegmentStart(p, k);
        const TVertex& v = p.V[k];
        const auto n = static_cast<long long>(std::ceil(TEnPline::SegmentLength(q, v) / Spacing));
        Osy c;
        Extended r = 0;
        Extended a0 = 0;
        if (!IsStraight(v.Angle)) {
            ArcCenter(q, v.P, v.Angle, c, r);
            a0 = ArcStartAngle(q, v.P, v.Angle);
        }
        for (long long j = 1; j < n; ++j) {
            const Extended t = static_cast<Extended>(j) / static_cast<Extended>(n);
            pts.push_back(IsStraight(v.Angle)
                              ? Osy{q.x + (v.P.x - q.x) * t, q.y + (v.P.y - q.y) * t}
                              : PolarOsy(c, r, a0 + v.Angle * t));
        }
        pts.push_back(v.P);
    }
    return pts;
}

// Whether every point of the half-step region H lies within Reach of the spiked full-step
// contours from RFirst or of the centre lines from LineFirst. Where the full-step offset lost a
// part of the region (an island or a narrowing cut it off) no full-step contour runs along the
// half-step one there, and the spikes do not clear the material between the two.
bool HalfStepServed(const TGroupRec& H, Adresa RFirst, Adresa LineFirst, Extended Reach) {
    std::vector<std::pair<const TPlineRec*, TSegRef>> segs;
    std::vector<std::pair<TBoxXY, std::size_t>> boxes;
    for (Adresa list : {RFirst, LineFirst}) {
        for (Adresa c = list; c != nullptr; c = c->Next) {
            const TPlineRec& p = *AsPline(c);
            for (TSegRef k = 0; k < p.V.size(); ++k) {
                if (const auto b = SegSlackBoxOf(p, k)) {
                    boxes.emplace_back(*b, segs.size());
                    segs.emplace_back(&p, k);
                }
            }
        }
    }
    const TBoxIndex index(boxes);
    std::vector<std::size_t> near;
    for (Adresa h = H.First; h != nullptr; h = h->Next) {
        for (const Osy& q : SamplePoints(*AsPline(h), Reach / 2)) {
            index.Query({{q.x - Reach, q.y - Reach}, {q.x + Reach, q.y + Reach}}, near);
            const bool served = std::any_of(near.begin(), near.end(), [&](std::size_t i) {
                return TEnPline::DistSegment(*segs[i].first, segs[i].second, q) <= Reach;
            });
            if (!served) {
                return false;
            }
        }
    }
    return true;
}

// How far a half-step contour lies from the full-step contour it was made with: half a step
// along the sides, more at a corner that turns by less than the spike limit (the corners that
// turn by more get spikes reaching the half-step contour); a step at most.
Extended HalfStepReach(Extended FlatR, Extended Step) {
    const Extended c = std::cos(CornerLimitAngle(FlatR, Step) / 2);
    return std::min(Step, Step / 2 / std::max(c, Extended{0.5L})) + Epsilon;
}

// Nests contours that Simple tells self-crossing tests have found not to cross themselves.
void NestOffsets(Adresa& First, Adresa& Last, std::uint8_t La, bool Simple) {
    if (Simple) {
        NestSimpleContours(First, Last, La);
    } else {
        NestContours(First, Last, La);
    }
}

// The trimming offsets of the group at Dist, the collapsed pieces dropped, with what the chain
// of offsets hands on (as OffsetOffsets takes and gives it).
void ChainedOffsets(Adresa Group, Extended Dist, std::uint8_t La, Adresa& First, Adresa& Last,
                    TEnPline::TOffsetProof& Proof) {
    Adresa rf = nullptr;
    Adresa rl = nullptr;
    OffsetOffsets(true, AsGroup(Group)->First, Dist, La, First, Last, rf, rl, Proof);
    ListFree(rf, rl);
}

void OffsetGroups(Adresa Group, Extended Dist, std::uint8_t La, Adresa& First, Adresa& Last,
                  TEnPline::TOffsetProof& Proof) {
    ChainedOffsets(Group, Dist, La, First, Last, Proof);
    NestOffsets(First, Last, La, Proof.ResultSimple);
}

// The centre lines that serve a contour emitted with spikes (K): one of their ends lies on one
// of its points, where the full-step contour was pinched off a thin part. Moved to Out; the
// others stay in L.
void EmitServingCentreLines(Adresa& LFirst, Adresa& LLast, Adresa KFirst, Adresa& OutFirst,
                            Adresa& OutLast) {
    for (Adresa l = LFirst; l != nullptr;) {
        Adresa next = l->Next;
        if (AtContourPoint(TEnPline::StartPt(l), KFirst) ||
            AtContourPoint(TEnPline::EndPt(l), KFirst)) {
            ListRemove(l, LFirst, LLast);
            ListAppend(l, OutFirst, OutLast);
        }
        l = next;
    }
}

} // namespace

Extended CornerLimitAngle(Extended FlatR, Extended Step) {
    if (FlatR <= 0) {
        return 0;
    }
    const Extended s = std::clamp((Step - FlatR) / FlatR, Extended{-1}, Extended{1});
    return std::max(Extended{0}, Pi - 2 * std::asin(s) - CornerMargin);
}

Adresa FilterPline(Adresa Adr) {
    LogAdd("CAM:Filter Start");
    const TPlineRec& p = *AsPline(Adr);
    Adresa f = nullptr;
    Adresa l = nullptr;
    PlineBegin(p.Start);
    for (std::size_t k = 0; k < p.V.size(); ++k) {
        const TVertex& v = p.V[k];
        if (PlineBuildCount() > 0 && IsStraight(v.Angle) && IsStraight(PlineLastVertex().Angle)) {
            const Osy from = PlinePointBeforeLast();
            const Extended last = DirAngle(from, PlineLastPoint());
            const Extended turn = std::fabs(TurnBetween(last, DirAngle(PlineLastPoint(), v.P)));
            if (turn <= Epsilon) {
                PlineLastVertex().P = v.P;
                continue;
            }
        }
        PlineAddVertex(v.P, Epsilon, v.Angle);
    }
    Adresa r = PlineEnd(Adr->Layer, f, l);
    if (r != nullptr) {
        ListRemove(r, f, l);
    }
    LogAdd("CAM:Filter End");
    return r;
}

Adresa AddCorners(Adresa Contour, Adresa& HFirst, Adresa& HLast, Extended FlatR, Extended Step,
                  bool First, Adresa LineFirst) {
    LogAdd("CAM:Adding corner Start");
    const Extended limit = CornerLimitAngle(FlatR, Step);
    const TPlineRec& p = *AsPline(Contour);
    const bool ccw = (p.DirFlags & DirClockwise) == 0;
    const std::size_t n = p.V.size();
    std::vector<std::vector<TVertex>> spikes(n);
    bool any = false;
    for (std::size_t k = 0; k < n; ++k) {
        const Osy P = TEnPline::SegmentStart(p, k);
        const Osy E = p.V[k].P;
        if (EndsCentreLine(E, LineFirst)) {
            continue;
        }
        const TVertex& next = p.V[(k + 1) % n];
        const Extended in = NormalizedAngle(DirAngle(P, E) + p.V[k].Angle / 2);
        const Extended out = NormalizedAngle(DirAngle(E, next.P) - next.Angle / 2);
        const Extended d = TurnBetween(in, out);
        const bool sharp = ccw == First ? d > limit : d < -limit;
        if (!sharp) {
            continue;
        }
        if (!BuildSpike(E, in, out, Step, HFirst, HLast, spikes[k])) {
            LogAdd("CAM:No limiting contour for a corner, exit");
            return nullptr;
        }
        any = true;
    }
    Adresa f = nullptr;
    Adresa l = nullptr;
    if (!any) {
        LogAdd("CAM:No corner created, exit");
        TEnPline::CopyIdent(Contour, f, l);
        Adresa copy = f;
        ListRemove(copy, f, l);
        return copy;
    }
    PlineBegin(p.Start);
    for (std::size_t k = 0; k < n; ++k) {
        PlineAddVertex(p.V[k].P, Epsilon, p.V[k].Angle);
        for (const TVertex& v : spikes[k]) {
            PlineAddVertex(v.P, Epsilon, v.Angle);
        }
    }
    Adresa built = PlineEnd(Contour->Layer, f, l);
    Adresa r = built != nullptr ? FilterPline(built) : nullptr;
    ListFree(f, l);
    LogAdd("CAM:Adding corner End");
    return r;
}

namespace {

// CreateOffsets of a group whose members SourceSimple tells do not cross themselves, as the
// level before proved of them.
void OffsetLevels(Adresa Group, Adresa& OutFirst, Adresa& OutLast, std::uint8_t La, Extended FlatR,
                  Extended Step, bool SourceSimple) {
    LogAdd("CAM:Creating offsets Start (La:" + std::to_string(La) + ", Adr:" + AdrText(Group) +
           ", OutAdrStart:" + AdrText(OutFirst) + ", OutAdrEnd:" + AdrText(OutLast) + ")");
    if (Step <= Epsilon) {
        // No stepover would never leave the boundary.
        LogAdd("Err:Step of offsets not above 0");
        LogAdd("CAM:Creating offsets End");
        return;
    }
    if (Step < FlatR - Epsilon) {
        LogAdd("CAM:Simple offsets");
        Adresa of = nullptr;
        Adresa ol = nullptr;
        TEnPline::TOffsetProof proof{SourceSimple, false};
        ChainedOffsets(Group, Step, La, of, ol, proof);
        CopyList(of, OutFirst, OutLast);
        NestOffsets(of, ol, La, proof.ResultSimple);
        for (Adresa g = of; g != nullptr; g = g->Next) {
            OffsetLevels(g, OutFirst, OutLast, La, FlatR, Step, proof.ResultSimple);
        }
        ListFree(of, ol);
        LogAdd("CAM:Creating offsets End");
        return;
    }
    Adresa af = nullptr;
    Adresa al = nullptr;
    TEnPline::TOffsetProof half{SourceSimple, false};
    OffsetGroups(Group, Step / 2, La, af, al, half);
    Adresa of = nullptr;
    Adresa ol = nullptr;
    Adresa pf = nullptr;
    Adresa pl = nullptr;
    TEnPline::TOffsetProof full{SourceSimple, false};
    OffsetOffsets(true, AsGroup(Group)->First, Step, La, of, ol, pf, pl, full);
    NestOffsets(of, ol, La, full.ResultSimple);
    // The thin parts where the full-step offset collapsed get centre lines instead of spikes.
    Adresa lf = nullptr;
    Adresa ll = nullptr;
    CreateCenterLine(pf, lf, La, ll, Step, Step);
    ListFree(pf, pl);
    Adresa kf = nullptr;
    Adresa kl = nullptr;
    for (Adresa h = af; h != nullptr; h = h->Next) {
        const TGroupRec& hg = *AsGroup(h);
        const TRegionBoxes region(hg);
        Adresa rf = nullptr;
        Adresa rl = nullptr;
        bool found = false;
        bool ok = true;
        for (Adresa f = of; f != nullptr && ok; f = f->Next) {
            if (region.InMaterial(AsGroup(f)->First)) {
                found = true;
                ok = SpikeRegion(*AsGroup(f), hg, FlatR, Step, lf, rf, rl);
            }
        }
        if (found && ok) {
            if (!HalfStepServed(hg, rf, lf, HalfStepReach(FlatR, Step))) {
                CopyList(hg.First, OutFirst, OutLast);
            }
            CopyList(rf, kf, kl);
            ListConcat(OutFirst, OutLast, rf, rl);
            for (Adresa f = of; f != nullptr;) {
                Adresa next = f->Next;
                if (region.InMaterial(AsGroup(f)->First)) {
                    OffsetLevels(f, OutFirst, OutLast, La, FlatR, Step, full.ResultSimple);
                    EntDelete(f, of, ol);
                }
                f = next;
            }
        } else {
            ListFree(rf, rl);
            CopyList(hg.First, OutFirst, OutLast);
            OffsetLevels(h, OutFirst, OutLast, La, FlatR, Step, half.ResultSimple);
        }
    }
    EmitServingCentreLines(lf, ll, kf, OutFirst, OutLast);
    ListFree(kf, kl);
    ListFree(lf, ll);
    ListFree(of, ol);
    ListFree(af, al);
    LogAdd("CAM:Creating offsets End");
}

} // namespace

void CreateOffsets(Adresa Group, Adresa& OutFirst, Adresa& OutLast, std::uint8_t La, Extended FlatR,
                   Extended Step) {
    OffsetLevels(Group, OutFirst, OutLast, La, FlatR, Step, false);
}
