#include "mainwin/Osnap.h"

#include "mainwin/Redraw.h"
#include "mainwin/ViewPrim.h"
#include "model/EntIndex.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/Intersect.h"
#include "model/SegIndex.h"
#include "model/UniPline.h"

#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// A candidate this far from the cursor or farther is never the nearest one chosen.
constexpr Extended ChoiceFarDistance = 10000;

// The search box around the cursor is widened by this beyond the aperture, for the round-off of
// the distances against the boxes.
constexpr Extended QueryBoxSlack = Epsilon;

constexpr std::size_t SlotCount = 7; // slots 1..6, numbered as the marker kinds

struct TNearPair {
    Extended& D1;
    Extended& D2;
    Adresa& A1;
    Adresa& A2;
};

const Osy& Cursor() {
    return TMainVars.PosMouse;
}

bool LayerShown(std::uint8_t layer) {
    return layer < LayerCount && Glob.TabLayer[layer].Show;
}

// The distance by which entity a competes for the nearest pair; nullopt when it does not take
// part at all.
std::optional<Extended> PairDistance(Adresa a, bool SkipPointsTexts, Extended ap) {
    if (!LayerShown(a->Layer)) {
        return std::nullopt;
    }
    Extended d = 0;
    switch (a->Kind) {
    case ekPoint:
        if (SkipPointsTexts) {
            return std::nullopt;
        }
        d = Dist(AsPoint(a)->P, Cursor());
        break;
    case ekPline: {
        TSegRef seg = 0;
        d = TEnPline::DistPoint(a, Cursor(), seg);
        break;
    }
    case ekText:
        if (SkipPointsTexts) {
            return std::nullopt;
        }
        return Dist(AsText(a)->Par.Origin, Cursor());
    default:
        return std::nullopt;
    }
    if (!(d <= ap)) {
        return std::nullopt;
    }
    return d;
}

// One entity's turn in the nearest-pair search. A second search over the same drawing meets the
// pair's own entities again at their own distances; taking the nearest one again as "second"
// would leave the pair holding one entity twice and lose the second nearest.
void TakePart(Adresa a, bool SkipPointsTexts, Extended ap, TNearPair& pair) {
    if (a == pair.A1 || a == pair.A2) {
        return;
    }
    const std::optional<Extended> d = PairDistance(a, SkipPointsTexts, ap);
    if (!d) {
        return;
    }
    if (*d < pair.D1) {
        pair.D2 = pair.D1;
        pair.A2 = pair.A1;
        pair.D1 = *d;
        pair.A1 = a;
    } else if (*d < pair.D2) {
        pair.D2 = *d;
        pair.A2 = a;
    }
}

void WalkList(Adresa first, bool SkipPointsTexts, Extended ap, TNearPair& pair) {
    for (Adresa a = first; a != nullptr; a = a->Next) {
        if (a->Kind == ekGroup) {
            WalkList(AsGroup(a)->First, SkipPointsTexts, ap, pair);
        } else {
            TakePart(a, SkipPointsTexts, ap, pair);
        }
    }
}

const TPlineRec* PlineWithSegments(Adresa a) {
    if (a == nullptr || a->Kind != ekPline || AsPline(a)->V.empty()) {
        return nullptr;
    }
    return AsPline(a);
}

bool ProjectToSegment(const Osy& Pt, const Osy& Q, const TVertex& v, Extended& D, Osy& F) {
    return IsStraight(v.Angle) ? ProjectToLine(Pt, Q, v.P, D, F)
                               : ProjectToArc(Pt, Q, v.P, v.Angle, D, F);
}

// The segment onto which the cursor projects within the segment at the smallest distance; the
// first segment when it projects onto none.
TSegRef NearestProjectedSegment(const TPlineRec& p) {
    Extended best = OsnapFarDistance;
    TSegRef nearest = 0;
    for (TSegRef k = 0; k < p.V.size(); ++k) {
        Extended d = 0;
        Osy f;
        if (ProjectToSegment(Cursor(), TEnPline::SegmentStart(p, k), p.V[k], d, f) && d < best) {
            best = d;
            nearest = k;
        }
    }
    return nearest;
}

// The segment nearest to the cursor by the polyline's own distance.
TSegRef NearestSegment(Adresa a) {
    TSegRef seg = 0;
    TEnPline::DistPoint(a, Cursor(), seg);
    return seg;
}

// Keeps Q when it is strictly nearer to the cursor than the best so far.
struct TNearestPoint {
    Extended D = 0;
    Osy P;
    bool Found = false;
    void Offer(const Osy& Q) {
        const Extended d = Dist(Q, Cursor());
        if (!Found || d < D) {
            D = d;
            P = Q;
            Found = true;
        }
    }
};

void OfferCrossings(const TPlineRec& p1, TSegRef i, const TPlineRec& p2, TSegRef j,
                    TNearestPoint& nearest) {
    Osy i1;
    Osy i2;
    const int n =
        IntersectSegments(TEnPline::SegmentStart(p1, i), p1.V[i].P, p1.V[i].Angle,
                          TEnPline::SegmentStart(p2, j), p2.V[j].P, p2.V[j].Angle, i1, i2);
    if (n >= 1) {
        nearest.Offer(i1);
    }
    if (n >= 2) {
        nearest.Offer(i2);
    }
}

// Every pair in the order i, then j ascending; a long second polyline gets a box index first so
// that only pairs whose boxes touch are tried (the others cannot cross).
void OfferAllCrossings(const TPlineRec& p1, const TPlineRec& p2, TNearestPoint& nearest) {
    std::optional<TBoxIndex> index;
    if (p2.V.size() > IndexMinSegments) {
        index = SegmentIndex(p2);
    }
    std::vector<std::size_t> keys;
    for (TSegRef i = 0; i < p1.V.size(); ++i) {
        const std::optional<TBoxXY> box =
            index ? SegSlackBox(TEnPline::SegmentStart(p1, i), p1.V[i].P, p1.V[i].Angle)
                  : std::nullopt;
        if (!box) {
            for (TSegRef j = 0; j < p2.V.size(); ++j) {
                OfferCrossings(p1, i, p2, j, nearest);
            }
            continue;
        }
        index->Query(*box, keys);
        for (std::size_t j : keys) {
            OfferCrossings(p1, i, p2, j, nearest);
        }
    }
}

void ArcCentre(const Osy& Q, const TVertex& v, Osy& C, Extended& R) {
    ArcCenter(Q, v.P, v.Angle, C, R);
}

// The two tangent points lie on the circle over the diameter From-centre; its four quarters
// are met with the arc in turn.
bool TangentPoints(const Osy& Q, const TVertex& v, const Osy& From, Osy& T1, Osy& T2, int& n) {
    Osy c;
    Extended r = 0;
    ArcCentre(Q, v, c, r);
    if (!(Dist(From, c) - r > Epsilon)) {
        return false;
    }
    const Osy m{(From.x + c.x) / 2, (From.y + c.y) / 2};
    const Extended rm = Dist(m, c);
    n = 0;
    for (int k = 0; k < 4; ++k) {
        const Osy s = PolarOsy(m, rm, k * HalfPi);
        const Osy e = PolarOsy(m, rm, (k + 1) * HalfPi);
        Osy i1;
        Osy i2;
        const int found = IntersectArcArc(s, e, HalfPi, Q, v.P, v.Angle, i1, i2);
        if (found >= 2) {
            T1 = i1;
            T2 = i2;
            n = 2;
            return true;
        }
        // A tangent point on the border of two quarters is met by both.
        if (found == 1 && (n == 0 || !SamePoint(i1, T1))) {
            (n == 0 ? T1 : T2) = i1;
            n = std::min(n + 1, 2);
        }
    }
    return n > 0;
}

bool SlotFilled(const Osy& p) {
    return !(p == OsnapNoPoint);
}

// The choice among the filled slots: a centre unless another candidate lies within the
// aperture, else the nearest candidate (the lower slot on equal distance). 0 for none.
std::uint8_t ChooseSlot(const std::array<Osy, SlotCount>& slot, Extended ap) {
    if (SlotFilled(slot[OsnapSymbCentre])) {
        for (std::uint8_t k = OsnapSymbMiddle; k <= OsnapSymbIntersection; ++k) {
            if (SlotFilled(slot[k]) && Dist(slot[k], Cursor()) <= ap) {
                return k;
            }
        }
        return OsnapSymbCentre;
    }
    std::uint8_t chosen = OsnapSymbNone;
    Extended best = ChoiceFarDistance;
    for (std::uint8_t k = OsnapSymbCentre; k <= OsnapSymbIntersection; ++k) {
        if (SlotFilled(slot[k]) && Dist(slot[k], Cursor()) < best) {
            best = Dist(slot[k], Cursor());
            chosen = k;
        }
    }
    return chosen;
}

// Finder of a mode that tries A1 and then A2.
template <typename F>
bool FirstOfPair(Adresa A1, Adresa A2, Osy& P, F finder) {
    return (A1 != nullptr && finder(A1, P)) || (A2 != nullptr && finder(A2, P));
}

} // namespace

Extended OsnapAperture() {
    const Extended ap = Glob.OsnapSize / (2 * Glob.BoduNaMm);
    // A zoom without a scale cannot give a distance; nothing lies within it then.
    return std::isfinite(ap) ? ap : 0;
}

void NearestTwoEntities(Adresa StartAdr, bool SkipPointsTexts, Extended& D1, Extended& D2,
                        Adresa& A1, Adresa& A2) {
    TNearPair pair{D1, D2, A1, A2};
    WalkList(StartAdr, SkipPointsTexts, OsnapAperture(), pair);
}

void NearestTwoIndexed(const TEntIndex& Index, bool SkipPointsTexts, Extended& D1, Extended& D2,
                       Adresa& A1, Adresa& A2) {
    const Extended ap = OsnapAperture();
    const Extended reach = ap + QueryBoxSlack;
    const Osy& c = Cursor();
    std::vector<Adresa> found;
    Index.Query({{c.x - reach, c.y - reach}, {c.x + reach, c.y + reach}}, !SkipPointsTexts, found);
    TNearPair pair{D1, D2, A1, A2};
    for (Adresa a : found) {
        TakePart(a, SkipPointsTexts, ap, pair);
    }
}

bool SnapIntersection(Adresa A1, Adresa A2, Osy& P) {
    const TPlineRec* p1 = PlineWithSegments(A1);
    const TPlineRec* p2 = PlineWithSegments(A2);
    if (p1 == nullptr || p2 == nullptr) {
        return false;
    }
    TNearestPoint nearest;
    OfferAllCrossings(*p1, *p2, nearest);
    if (nearest.Found) {
        P = nearest.P;
    }
    return nearest.Found;
}

bool SnapCentre(Adresa A, Osy& P) {
    if (A == nullptr) {
        return false;
    }
    switch (A->Kind) {
    case ekPoint:
        P = AsPoint(A)->P;
        return true;
    case ekText:
        P = AsText(A)->Par.Origin;
        return true;
    case ekPline:
        break;
    default:
        return false;
    }
    const TPlineRec& p = *AsPline(A);
    Extended best = 0;
    bool found = false;
    for (TSegRef k = 0; k < p.V.size(); ++k) {
        const TVertex& v = p.V[k];
        if (IsStraight(v.Angle)) {
            continue;
        }
        const Osy q = TEnPline::SegmentStart(p, k);
        Osy mid;
        ArcMidPoint(q, v.P, v.Angle, mid);
        const Extended d = Dist(mid, Cursor());
        if (!found || d < best) {
            Extended r = 0;
            ArcCentre(q, v, P, r);
            best = d;
            found = true;
        }
    }
    return found;
}

bool SnapMidpoint(Adresa A, Osy& P) {
    if (A == nullptr || A->Kind != ekPline) {
        return false;
    }
    const TPlineRec& p = *AsPline(A);
    if (p.V.empty()) {
        P = p.Start;
        return true;
    }
    const TSegRef k = NearestProjectedSegment(p);
    ArcMidPoint(TEnPline::SegmentStart(p, k), p.V[k].P, p.V[k].Angle, P);
    return true;
}

bool SnapEndpoint(Adresa A, Osy& P) {
    if (A == nullptr || A->Kind != ekPline) {
        return false;
    }
    const TPlineRec& p = *AsPline(A);
    const Extended ap = OsnapAperture();
    TNearestPoint vertex;
    const auto offerVertex = [&](const Osy& q) {
        if (Dist(q, Cursor()) < ap) {
            vertex.Offer(q);
        }
    };
    offerVertex(p.Start);
    for (const TVertex& v : p.V) {
        offerVertex(v.P);
    }
    if (vertex.Found) {
        P = vertex.P;
        return true;
    }
    if (p.V.empty()) {
        P = p.Start;
        return true;
    }
    const TSegRef k = NearestProjectedSegment(p);
    const Osy q = TEnPline::SegmentStart(p, k);
    const Osy& e = p.V[k].P;
    P = Dist(q, Cursor()) < Dist(e, Cursor()) ? q : e;
    return true;
}

bool SnapPerpendicular(Adresa A, const Osy& From, Osy& P) {
    const TPlineRec* p = PlineWithSegments(A);
    if (p == nullptr) {
        return false;
    }
    const TSegRef k = NearestSegment(A);
    const Osy q = TEnPline::SegmentStart(*p, k);
    const TVertex& v = p->V[k];
    Extended d = 0;
    if (IsStraight(v.Angle)) {
        return ProjectToLine(From, q, v.P, d, P);
    }
    if (ProjectToArc(From, q, v.P, v.Angle, d, P)) {
        return true;
    }
    // The far side of the circle, seen from From through the centre.
    Osy c;
    Extended r = 0;
    ArcCentre(q, v, c, r);
    const Osy opposite = PolarOsy(From, Dist(From, c) + r, DirAngle(From, c));
    Osy onCircle;
    if (ProjectToArc(opposite, q, v.P, v.Angle, d, onCircle)) {
        P = opposite;
        return true;
    }
    return false;
}

bool SnapTangent(Adresa A, const Osy& From, Osy& P) {
    const TPlineRec* p = PlineWithSegments(A);
    if (p == nullptr) {
        return false;
    }
    const TSegRef k = NearestSegment(A);
    const TVertex& v = p->V[k];
    if (IsStraight(v.Angle)) {
        return false;
    }
    Osy t1;
    Osy t2;
    int n = 0;
    if (!TangentPoints(TEnPline::SegmentStart(*p, k), v, From, t1, t2, n)) {
        return false;
    }
    P = n == 2 && Dist(t2, Cursor()) <= Dist(t1, Cursor()) ? t2 : t1;
    return true;
}

bool OsnapSearch(TOsnapScan Scan) {
    TOsnapAuto& os = TMainVars.Mouse.OsnapAuto;
    os.Index = OsnapSymbNone;
    os.PointFound = false;
    if (!os.Enabled || !os.Search) {
        return false;
    }
    std::array<Osy, SlotCount> slot;
    slot.fill(OsnapNoPoint);
    Extended d1 = OsnapFarDistance;
    Extended d2 = OsnapFarDistance;
    Adresa a1 = nullptr;
    Adresa a2 = nullptr;
    const TEntIndex* index = Scan == TOsnapScan::Index ? &DrawingIndex() : nullptr;
    const auto nearest = [&](bool skipPointsTexts) {
        if (index != nullptr) {
            NearestTwoIndexed(*index, skipPointsTexts, d1, d2, a1, a2);
        } else {
            NearestTwoEntities(TMainVars.DataStart, skipPointsTexts, d1, d2, a1, a2);
        }
    };
    const Osy from = TMainVars.PickPoint;
    const auto fromFinder = [&from](bool (*finder)(Adresa, const Osy&, Osy&)) {
        return [&from, finder](Adresa a, Osy& p) { return finder(a, from, p); };
    };
    Osy p;
    if (os.osInt) {
        nearest(true);
        if (a1 != nullptr && a2 != nullptr && SnapIntersection(a1, a2, p)) {
            slot[OsnapSymbIntersection] = p;
        }
    }
    if (os.osCen) {
        nearest(false);
        if (FirstOfPair(a1, a2, p, SnapCentre)) {
            slot[OsnapSymbCentre] = p;
        }
    }
    if (os.osMid) {
        nearest(true);
        if (SnapMidpoint(a1, p)) {
            slot[OsnapSymbMiddle] = p;
        }
    }
    if (os.osEnd) {
        nearest(true);
        if (SnapEndpoint(a1, p)) {
            slot[OsnapSymbEnd] = p;
        }
    }
    if (os.osPer) {
        nearest(true);
        if (FirstOfPair(a1, a2, p, fromFinder(SnapPerpendicular))) {
            slot[OsnapSymbPerp] = p;
        }
    }
    if (os.osTan) {
        nearest(true);
        if (FirstOfPair(a1, a2, p, fromFinder(SnapTangent))) {
            slot[OsnapSymbTangent] = p;
        }
    }
    os.Index = ChooseSlot(slot, OsnapAperture());
    if (os.Index == OsnapSymbNone) {
        os.LastIndex = OsnapSymbNone;
        os.LastPoint = OsnapNoPoint;
        return false;
    }
    os.LastIndex = os.Index;
    os.LastPoint = slot[os.Index];
    os.PointFound = true;
    return true;
}

void DrawOsnap(Canvas& Canv) {
    if (OsnapSearch()) {
        const TOsnapAuto& os = TMainVars.Mouse.OsnapAuto;
        DrawOsnapSymbol(os.LastPoint, os.Index, Canv);
    }
}

void UpdateOsnapNone() {
    TOsnapAuto& os = TMainVars.Mouse.OsnapAuto;
    os.osNone = !(os.osEnd || os.osMid || os.osCen || os.osInt || os.osPer || os.osTan);
}

namespace {

void SetMode(bool TOsnapAuto::*mode, bool Down) {
    TMainVars.Mouse.OsnapAuto.*mode = Down;
    UpdateOsnapNone();
}

} // namespace

void SpdBtnEndClick(bool Down) {
    SetMode(&TOsnapAuto::osEnd, Down);
}
void SpdBtnMidClick(bool Down) {
    SetMode(&TOsnapAuto::osMid, Down);
}
void SpdBtnCenClick(bool Down) {
    SetMode(&TOsnapAuto::osCen, Down);
}
void SpdBtnIntClick(bool Down) {
    SetMode(&TOsnapAuto::osInt, Down);
}
void SpdBtnPerClick(bool Down) {
    SetMode(&TOsnapAuto::osPer, Down);
}
void SpdBtnTanClick(bool Down) {
    SetMode(&TOsnapAuto::osTan, Down);
}

void SbtnOsnapSwitchClick(bool Down) {
    TMainVars.Mouse.OsnapAuto.Enabled = Down;
    ComRedraw();
}
