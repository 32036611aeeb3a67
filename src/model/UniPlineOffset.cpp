#include "model/Geom.h"
#include "model/Global.h"
#include "model/Intersect.h"
#include "model/PlineBuild.h"
#include "model/PlineCross.h"
#include "model/PlineOffset.h"
#include "model/SegIndex.h"
#include "model/SegNear.h"
#include "model/UniPline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <queue>
#include <vector>

namespace {

using TEnPline::SegmentStart;

// A cleaned piece closer to the source than the offset distance less this is thrown away: the
// margin keeps pieces that lie at the distance up to round-off.
constexpr Extended NearMargin = 0.00001L;
// Half-size of the window, in offset distances, in which a cleaned offset is restarted at the
// vertex nearest to the source's start.
constexpr Extended StartWindowFactor = 1.01L;
// A nearness limit above this many mean segment box sizes is asked of the hierarchy of boxes:
// the grid would list a square of many cells.
constexpr double TreeSpan = 4;

bool IsPline(Adresa adr) {
    return adr != nullptr && adr->Kind == ekPline;
}

// A turn brought into [-pi, pi] by one correction.
Extended Turn(Extended t) {
    if (t > Pi) {
        t -= TwoPi;
    } else if (t < -Pi) {
        t += TwoPi;
    }
    return t;
}

// A recomputed arc angle with the sign of the arc it was cut from; a sliver within Epsilon of
// nothing is nothing (a full turn would be the wrong reading of it).
Extended SignedLike(Extended angle, Extended old) {
    return std::fabs(angle) <= Epsilon ? 0 : TurnLike(angle, old);
}

// The part of s up to X, which lies on it. The arc's geometry is the one its crossing was found
// with.
Extended AngleUpTo(const TSegment& s, const Osy& X) {
    if (s.Straight) {
        return 0;
    }
    return SignedLike(DirAngle(s.Arc().C, X) - s.Arc().S, s.Alfa);
}

// The part of s from X, which lies on it, to its end.
Extended AngleFrom(const TSegment& s, const Osy& X) {
    if (s.Straight) {
        return 0;
    }
    return SignedLike(s.Arc().E - DirAngle(s.Arc().C, X), s.Alfa);
}

// s lengthened at its end by Len: a line along itself, an arc along its circle.
TSegment LengthenedEnd(const TSegment& s, Extended Len) {
    if (s.Straight) {
        return {s.A, PolarOsy(s.B, Len, DirAngle(s.A, s.B)), s.Alfa};
    }
    const TArcGeom& g = s.Arc();
    const Extended d = std::copysign(Len / g.R, s.Alfa);
    return {s.A, PolarOsy(g.C, g.R, g.E + d), s.Alfa + d};
}

// s lengthened at its start by Len.
TSegment LengthenedStart(const TSegment& s, Extended Len) {
    if (s.Straight) {
        return {PolarOsy(s.A, Len, DirAngle(s.B, s.A)), s.B, s.Alfa};
    }
    const TArcGeom& g = s.Arc();
    const Extended d = std::copysign(Len / g.R, s.Alfa);
    return {PolarOsy(g.C, g.R, g.S - d), s.B, s.Alfa + d};
}

// Of the n crossings x1, x2 of two segments at a corner P, the one nearer P, which keeps most of
// both segments; none when n is 0.
std::optional<Osy> CornerCrossing(int n, const Osy& x1, const Osy& x2, const Osy& P) {
    if (n == 0) {
        return std::nullopt;
    }
    return n == 2 && Dist(x2, P) < Dist(x1, P) ? x2 : x1;
}

// Appends the segment before up to the crossing X (UpTo its arc angle there) and the next one,
// ending at End, from X on (Rest its arc angle from there).
void AppendFrom(const Osy& X, Extended UpTo, const Osy& End, Extended Rest, Osy& OS,
                Extended& OAlfa) {
    PlineAddVertex(X, Epsilon, UpTo);
    PlineAddVertex(End, Epsilon, Rest);
    OS = X;
    OAlfa = Rest;
}

// Appends prev up to and next from their crossing; false (nothing appended) when they do not
// cross.
bool AppendTrimmed(const TSegment& prev, const TSegment& next, const Osy& P, Osy& OS,
                   Extended& OAlfa) {
    TCrossingPoints c;
    const std::optional<Osy> x =
        CornerCrossing(IntersectSegments(prev, next, c.P1, c.P2), c.P1, c.P2, P);
    if (!x) {
        return false;
    }
    AppendFrom(*x, AngleUpTo(prev, *x), next.B, AngleFrom(next, *x), OS, OAlfa);
    return true;
}

// AppendTrimmed of the lines A1 -> B1 and A2 -> B2, found from their ends alone: the same
// crossing, without preparing the segments, which serves only arcs and the quick rejections of
// lines that the crossing test makes again.
bool AppendTrimmedLines(const Osy& A1, const Osy& B1, const Osy& A2, const Osy& B2, const Osy& P,
                        bool Right, Osy& OS, Extended& OAlfa) {
    TCrossingPoints c;
    // On the inside of the turn the two lines cross (unless one is too short), on the outside
    // they leave a gap that the quick rejections tell at once.
    const Extended turn = (B1.x - A1.x) * (B2.y - A2.y) - (B1.y - A1.y) * (B2.x - A2.x);
    const bool inside = Right ? turn < 0 : turn > 0;
    const int n = inside ? IntersectCrossingLines(A1, B1, A2, B2, c.P1, c.P2)
                         : IntersectLineLine(A1, B1, A2, B2, c.P1, c.P2);
    const std::optional<Osy> x = CornerCrossing(n, c.P1, c.P2, P);
    if (!x) {
        return false;
    }
    AppendFrom(*x, 0, B2, 0, OS, OAlfa);
    return true;
}

// Bridges the gap PE -> OS about the source vertex P: an arc of radius Dist on the offset's
// side, or, past a half turn, two lines through P. Gap: DirAngle(P, OS) - DirAngle(P, PE).
void Bridge(const Osy& OS, bool Right, const Osy& P, Extended Gap) {
    Extended t = Gap;
    if (std::fabs(t) <= Epsilon) {
        return;
    }
    if (Right && t < 0) {
        t += TwoPi;
    } else if (!Right && t > 0) {
        t -= TwoPi;
    }
    if (std::fabs(t) - Pi <= Epsilon) {
        PlineAddVertex(OS, Epsilon, t);
    } else {
        PlineAddVertex(P, Epsilon, 0);
        PlineAddVertex(OS, Epsilon, 0);
    }
}

// The side of an offset, with the sine and cosine that turn a direction of travel to it: worked
// out once for all the segments of a trace.
struct TSide {
    explicit TSide(Extended side) : Angle(side) { SinCos(side, Sin, Cos); }
    Extended Angle;
    Extended Sin = 0;
    Extended Cos = 0;
};

// OffsSect on the side Side. Geom: the arc's geometry as ArcGeomOf gives it, when known already.
void OffsSectOn(const Osy& S, const Osy& E, Extended Alfa, const TArcGeom* Geom, const TSide& Side,
                Extended Dist, Osy& OS, Osy& OE, Extended& OAlfa) {
    OAlfa = Alfa;
    if (IsStraight(Alfa)) {
        OAlfa = 0;
        // The segment's direction turned by Side, as a vector: no angle needed. A segment of no
        // length points along +X, as its DirAngle would.
        Osy u{1, 0};
        if (!SamePoint(S, E)) {
            const Extended len = ::Dist(S, E);
            u = {(E.x - S.x) / len, (E.y - S.y) / len};
        }
        const Osy n{u.x * Side.Cos - u.y * Side.Sin, u.x * Side.Sin + u.y * Side.Cos};
        OS = {S.x + Dist * n.x, S.y + Dist * n.y};
        OE = {E.x + Dist * n.x, E.y + Dist * n.y};
        return;
    }
    Osy c;
    Extended r = 0;
    if (Geom != nullptr) {
        c = Geom->C;
        r = Geom->R;
    } else {
        ArcCenter(S, E, Alfa, c, r);
    }
    const bool outer = (Side.Angle < 0 && Alfa > 0) || (Side.Angle > 0 && Alfa < 0);
    const Extended r2 = outer ? r + Dist : r - Dist;
    if (r > Epsilon) {
        // The ends' radii scaled to the new radius, through the centre when it is negative.
        const Extended k = r2 / r;
        OS = {c.x + (S.x - c.x) * k, c.y + (S.y - c.y) * k};
        OE = {c.x + (E.x - c.x) * k, c.y + (E.y - c.y) * k};
    } else {
        const Extended a0 = Geom != nullptr ? Geom->S : ArcStartAngle(S, E, Alfa);
        OS = PolarOsy(c, r2, a0);
        OE = PolarOsy(c, r2, a0 + Alfa);
    }
    if (r2 < Epsilon) {
        OAlfa = 0; // collapsed past the centre: the chord of what is left
    }
}

// Leaves the build buffer idle without making a record.
void DropBuild() {
    Adresa first = nullptr;
    Adresa last = nullptr;
    PlineEnd(0, first, last);
    ListFree(first, last);
}

// Traces the raw offset of the source's segments into the build buffer, joining each to the
// one before. Segments with coincident ends have no direction and give no offset. False when
// no segment gave one (the buffer is then idle). Segs: the source's segments prepared, whose
// arcs' centres and radii serve the offsets.
bool TraceRaw(const TPlineRec& src, const std::vector<TSegment>& Segs, Extended Side,
              Extended Dist) {
    const bool right = Side < 0;
    const TSide side(Side);
    bool started = false;
    for (std::size_t k = 0; k < src.V.size(); ++k) {
        const Osy s = SegmentStart(src, k);
        const TVertex& v = src.V[k];
        if (SamePoint(s, v.P)) {
            continue;
        }
        Osy os;
        Osy oe;
        Extended oa = 0;
        const TSegment& seg = Segs[k];
        OffsSectOn(s, v.P, v.Angle, seg.Straight ? nullptr : &seg.Arc(), side, Dist, os, oe, oa);
        if (!started) {
            PlineBegin(os);
            started = PlineAddVertex(oe, Epsilon, oa);
        } else {
            UniPline::OffsSectJoin(os, oe, oa, right, s, Dist);
        }
    }
    if (!started && PlineBuilding()) {
        DropBuild();
    }
    return started;
}

// Closes the raw offset of a closed source: its first segment is joined once more behind the
// last at the closing corner P, and the loop then starts where that join left the first
// segment. False (the buffer idle) when too little is left to close.
bool CloseRaw(bool Right, const Osy& P, Extended Dist) {
    if (PlineBuildCount() < 2) {
        DropBuild();
        return false;
    }
    const TVertex first = PlineBuildVertex(0);
    Osy os = PlineBuildStart();
    Osy oe = first.P;
    Extended oa = first.Angle;
    UniPline::OffsSectJoin(os, oe, oa, Right, P, Dist);
    if (PlineBuildCount() >= 2 && PlineLastVertex().P == first.P) {
        PlineSetStart(PlinePointBeforeLast());
        PlineBuildVertex(0).Angle = PlineLastVertex().Angle;
        PlineDropLastVertex();
    } else {
        // The closing join cut the first segment away whole: the loop starts at its end.
        std::vector<TVertex> rest;
        for (std::size_t i = 1; i < PlineBuildCount(); ++i) {
            rest.push_back(PlineBuildVertex(i));
        }
        PlineBegin(first.P);
        PlineAddVertices(rest, 0, rest.size(), Epsilon);
    }
    if (PlineBuildCount() < 2) {
        DropBuild();
        return false;
    }
    return true;
}

// The source's segments, prepared once, with their boxes (or, where these cannot be queried, an
// index of them): its self-crossing test and the cleaning share them.
struct TPreparedSource {
    explicit TPreparedSource(const TPlineRec& p) : Prep(p) {
        if (!Prep.Queryable()) {
            Index = SegmentIndex(Prep);
        }
    }

    TPreparedSegments Prep;
    std::optional<TBoxIndex> Index;
};

// What the cleaning asks of the source: is a point one of its points, is a point nearer to it
// than a limit. Both answered through indexes, so that a long source is not walked per query.
class TSourceTest {
public:
    TSourceTest(Adresa src, const TPreparedSource& prep)
        : Src(src), Segs(prep.Prep.Segs), Boxes(prep.Prep.Boxes),
          Prepared(prep.Prep.Queryable() ? &prep.Prep : nullptr),
          Index(prep.Index ? &*prep.Index : nullptr) {
        // A source of a few segments is looked through box by box: nothing to gain.
        if (prep.Prep.Boxed() && Boxes.size() > IndexMinSegments) {
            TreeWanted = true;
            double size = 0;
            for (const TBoxXY& b : Boxes) {
                size += static_cast<double>((b.Max.x - b.Min.x) + (b.Max.y - b.Min.y));
            }
            TreeFrom = TreeSpan * size / (2 * static_cast<double>(Boxes.size()));
        }
        if (Prepared != nullptr && Prepared->Grid) {
            Grid = &*Prepared->Grid;
        }
        if (!PointsBySegments()) {
            const TPlineRec& p = *AsPline(src);
            Points.push_back(p.Start);
            for (const TVertex& v : p.V) {
                Points.push_back(v.P);
            }
            std::sort(Points.begin(), Points.end(),
                      [](const Osy& a, const Osy& b) { return a.x < b.x; });
        }
    }

    // Whether the source's points are looked for as its prepared segments' ends.
    bool PointsBySegments() const { return Prepared != nullptr && !Segs.empty(); }

    bool IsSourcePoint(const Osy& X) const {
        if (PointsBySegments()) {
            return Prepared->HasEnd(X);
        }
        auto it = std::lower_bound(Points.begin(), Points.end(), X.x - Epsilon,
                                   [](const Osy& a, Extended x) { return a.x < x; });
        for (; it != Points.end() && it->x <= X.x + Epsilon; ++it) {
            if (SamePoint(*it, X)) {
                return true;
            }
        }
        return false;
    }

    // True when a double bound shows every segment that NearerThan(Pt, Limit) asks about
    // surely not nearer, for the point Pt that M stands for; false tells nothing. The grid or
    // the index is asked for the boxes about M widened by its bound: all those about Pt, and
    // maybe a few more, which can only make the answer false more often.
    bool SurelyNotNearer(const TBoundedPointD& M, Extended Limit) {
        const TPlineRec& p = *AsPline(Src);
        const Extended r = std::max<Extended>(Limit, 0);
        if ((Prepared == nullptr && Index == nullptr) || (TreeWanted && r > TreeFrom)) {
            return false;
        }
        if ((p.DirFlags & DirClosed) == 0 && !::SurelyNotNearerPoint(M, p.Start, Limit)) {
            return false;
        }
        // The box about M widened by its bound and by the round-off of this double arithmetic,
        // which is below a part in 10^15 of the sizes: it holds the box about Pt.
        const double w = static_cast<double>(r) * (1 + 1e-15) + 2 * M.Err;
        const double gx = 1e-15 * (std::fabs(M.P.x) + w);
        const double gy = 1e-15 * (std::fabs(M.P.y) + w);
        const std::array<double, 4> box = {M.P.x - w - gx, M.P.y - w - gy, M.P.x + w + gx,
                                           M.P.y + w + gy};
        const auto surely = [&](std::size_t k) { return ::SurelyNotNearer(M, Segs[k], Limit); };
        if (Grid != nullptr) {
            return Grid->AllNear(box, surely);
        }
        const TBoxXY near{{box[0], box[1]}, {box[2], box[3]}};
        if (Prepared != nullptr) {
            Prepared->Query(near, Keys);
        } else {
            Index->Query(near, Keys);
        }
        return std::all_of(Keys.begin(), Keys.end(), surely);
    }

    bool NearerThan(const Osy& Pt, Extended Limit) {
        const TPlineRec& p = *AsPline(Src);
        if (Prepared == nullptr && Index == nullptr) {
            TSegRef seg = 0;
            return TEnPline::DistPoint(Src, Pt, seg) < Limit;
        }
        if ((p.DirFlags & DirClosed) == 0 && Dist(p.Start, Pt) < Limit) {
            return true;
        }
        // Every segment nearer than Limit has a point, and so its box, within Limit of Pt.
        const Extended r = std::max<Extended>(Limit, 0);
        const TBoxXY near{{Pt.x - r, Pt.y - r}, {Pt.x + r, Pt.y + r}};
        if (TreeWanted && r > TreeFrom && std::isfinite(Pt.x) && std::isfinite(Pt.y) &&
            std::isfinite(Limit) && NearTree().Built()) {
            // A limit that spans many segments: the segments whose boxes lie within Limit of
            // Pt, and of those only the ones that the square about Pt gives, are asked. The
            // same segments as the grid's, far fewer looked at.
            return Tree->Any(Pt, Limit, [&](std::size_t k) {
                return BoxesTouchAsQueried(Boxes[k], near) && SegmentNearer(Pt, Segs[k], Limit);
            });
        }
        if (Prepared != nullptr) {
            Prepared->Query(near, Keys);
        } else {
            Index->Query(near, Keys);
        }
        return std::any_of(Keys.begin(), Keys.end(),
                           [&](std::size_t k) { return SegmentNearer(Pt, Segs[k], Limit); });
    }

private:
    // The hierarchy of the source's boxes, built when a limit first asks for it: offsets by
    // less than a few segment sizes, the usual case, never do.
    const TNearTree& NearTree() {
        if (!Tree) {
            Tree.emplace(Boxes);
        }
        return *Tree;
    }

    Adresa Src;
    // The source's points sorted by x, unless PointsBySegments.
    std::vector<Osy> Points;
    const std::vector<TSegment>& Segs;
    const std::vector<TBoxXY>& Boxes;
    // Whether the source has boxes enough for the hierarchy (NearTree).
    bool TreeWanted = false;
    std::optional<TNearTree> Tree;
    // From this limit on, the tree is asked instead of the grid or the index: some times the
    // segments' mean box size.
    double TreeFrom = 0;
    const TPreparedSegments* Prepared;
    const TBoxIndex* Index;
    // The grid of the prepared segments, when they have one.
    const TBoxGrid* Grid = nullptr;
    std::vector<std::size_t> Keys;
};

bool TouchesSource(Adresa piece, const TSourceTest& src) {
    const TPlineRec& p = *AsPline(piece);
    if (src.IsSourcePoint(p.Start)) {
        return true;
    }
    return std::any_of(p.V.begin(), p.V.end(),
                       [&](const TVertex& v) { return src.IsSourcePoint(v.P); });
}

bool NearSource(Adresa piece, TSourceTest& src, Extended Limit) {
    const TPlineRec& p = *AsPline(piece);
    for (std::size_t k = 0; k < p.V.size(); ++k) {
        // Most midpoints of a piece at the offset distance are told far enough in double; the
        // long-double midpoint and tests decide the rest, as they would decide all.
        const Osy s = SegmentStart(p, k);
        const std::optional<TBoundedPointD> md = ArcMidPointD(s, p.V[k].P, p.V[k].Angle);
        if (md && src.SurelyNotNearer(*md, Limit)) {
            continue;
        }
        Osy m;
        ArcMidPoint(s, p.V[k].P, p.V[k].Angle, m);
        if (src.NearerThan(m, Limit)) {
            return true;
        }
    }
    return false;
}

// What the self-crossing test of a raw offset found, on its segments prepared: its first
// crossing P1 on segment Seg, or none (Found 0). The segments' boxes serve only the division at
// a crossing found.
struct TRawTest {
    explicit TRawTest(Adresa raw)
        : Raw(raw), Prep(*AsPline(raw), TPreparedSegments::TReachBoxesLater{}) {
        Found = TEnPline::LoopTestPrepared(raw, Prep, P1, P2, Seg);
        if (Found > 0) {
            Prep.Complete();
        }
    }
    Adresa Raw;
    TPreparedSegments Prep;
    int Found = 0;
    Osy P1;
    Osy P2;
    TSegRef Seg = 0;
};

// The cleaning of a raw offset: cut at all its crossings (with Guides too, which are then
// dropped), then drop the pieces that run through a source point or come nearer to the source
// than the offset distance. False when nothing is left. Tested: what the self-crossing test of
// the raw offset found, when it has been run (a raw offset found simple is not divided: that
// would only replace it by a copy). Prep: the source's prepared segments. Guides: records on a
// layer of their own, other than the raw offset's.
bool CleanPieces(Adresa src, const TPreparedSource& Prep, Extended Dist, Adresa& First,
                 Adresa& Last, const TRawTest* Tested, Adresa GuidesFirst = nullptr,
                 Adresa GuidesLast = nullptr) {
    std::vector<Adresa> raw;
    for (Adresa r = First; r != nullptr; r = r->Next) {
        raw.push_back(r);
    }
    const std::uint8_t layer = First != nullptr ? First->Layer : 0;
    // The pieces of the tested raw offset take their segments for the mutual cutting from its
    // prepared ones.
    std::vector<TEnPline::TPieceOffset> offsets;
    bool found = false;
    for (Adresa r : raw) {
        if (Tested == nullptr || r != Tested->Raw) {
            TEnPline::Divide(r, First, Last);
        } else if (Tested->Found > 0) {
            TEnPline::DivideFound(r, Tested->Prep, Tested->P1, Tested->Seg, First, Last, &offsets);
            found = true;
        }
    }
    ListConcat(First, Last, GuidesFirst, GuidesLast);
    if (found) {
        TEnPline::PlineTruncOfPieces(First, Last, Tested->Prep.Segs, offsets);
    } else {
        TEnPline::PlineTrunc(First, Last);
    }
    TSourceTest test(src, Prep);
    for (Adresa r = First; r != nullptr;) {
        Adresa next = r->Next;
        if (!IsPline(r) || r->Layer != layer || TouchesSource(r, test) ||
            NearSource(r, test, Dist - NearMargin)) {
            EntDelete(r, First, Last);
        }
        r = next;
    }
    return First != nullptr;
}

// What bounds the band within Dist of an open source besides the raw offset asked for: the raw
// offset of the other side and the round ends, circles of radius Dist about the end points. A
// piece of the raw offset can only come nearer to the source by crossing one of these (or the
// raw offset itself), so cut there, every piece lies wholly at the distance or wholly nearer.
// They go on the layer Layer, which the raw offset does not use. Segs: the source's prepared
// segments.
void OpenGuides(const TPlineRec& src, const std::vector<TSegment>& Segs, Extended Side,
                Extended Dist, std::uint8_t Layer, Adresa& First, Adresa& Last) {
    if (TraceRaw(src, Segs, -Side, Dist)) {
        PlineEnd(Layer, First, Last);
    }
    for (const Osy& c : {src.Start, src.V.back().P}) {
        const Osy east{c.x + Dist, c.y};
        const Osy west{c.x - Dist, c.y};
        ListAppend(EntNewPline(Layer, east, {{Pi, west}, {Pi, east}}), First, Last);
    }
}

// ---- Joining of pieces ---------------------------------------------------------------------

// The pieces of the list In numbered in list order (new pieces go to the end, so the numbers
// keep the order), with indexes of their start and end points.
class TPieceSet {
public:
    TPieceSet(Adresa& First, Adresa& Last) : InFirst(First), InLast(Last) {
        for (Adresa r = First; r != nullptr; r = r->Next) {
            Register(r);
        }
    }

    // The first piece still there at or after seq, in list order; nullopt past the last one.
    std::optional<std::size_t> FromOn(std::size_t seq) const {
        while (seq < Recs.size() && Recs[seq] == nullptr) {
            ++seq;
        }
        return seq < Recs.size() ? std::optional(seq) : std::nullopt;
    }
    std::optional<std::size_t> After(std::size_t seq) const { return FromOn(seq + 1); }
    bool Has(std::size_t seq) const { return seq < Recs.size() && Recs[seq] != nullptr; }
    // Numbers are handed out in order; those below this one are every piece there ever was.
    std::size_t SeqEnd() const { return Recs.size(); }
    Adresa Rec(std::size_t seq) const { return Recs.at(seq); }

    // The pieces that start (or end) at X, in list order.
    std::vector<std::size_t> StartingAt(const Osy& X) const { return At(Starts, X, true); }
    std::vector<std::size_t> EndingAt(const Osy& X) const { return At(Ends, X, false); }

    void Delete(std::size_t seq) {
        Adresa r = Unregister(seq);
        EntDelete(r, InFirst, InLast);
    }

    // Joins piece q behind piece p into a new record made from p (layer and flags included)
    // and deletes both. A closed result gets its direction and goes to Out; an open one goes
    // to the end of In and its number is returned.
    std::optional<std::size_t> Join(std::size_t p, std::size_t q, Adresa& OutFirst,
                                    Adresa& OutLast) {
        Adresa joined = EntClone(Rec(p));
        std::vector<TVertex>& v = AsPline(joined)->V;
        const std::vector<TVertex>& tail = AsPline(Rec(q))->V;
        v.insert(v.end(), tail.begin(), tail.end());
        Delete(p);
        Delete(q);
        if (!TEnPline::OpenPline(joined)) {
            // A whole outline: its self-crossing test boxes the arcs by their reach, and works
            // out their geometry only for the pairs that need it.
            const TPreparedSegments prep(*AsPline(joined), TPreparedSegments::TReachBoxesLater{});
            TEnPline::FindDirPrepared(joined, &prep);
            ListAppend(joined, OutFirst, OutLast);
            return std::nullopt;
        }
        ListAppend(joined, InFirst, InLast);
        return Register(joined);
    }

private:
    // End points by their x: a piece is added or removed at every join, far cheaper so than
    // in a tree of boxes. A point with a coordinate that is not a number is left out: it is
    // the same point as no other.
    class TPointIndex {
    public:
        void Insert(const Osy& X, std::size_t Seq) {
            if (!std::isnan(X.x) && !std::isnan(X.y)) {
                ByX.emplace(X.x, std::pair(X.y, Seq));
            }
        }
        void Remove(const Osy& X, std::size_t Seq) {
            if (std::isnan(X.x) || std::isnan(X.y)) {
                return;
            }
            auto [it, end] = ByX.equal_range(X.x);
            while (it != end && it->second.second != Seq) {
                ++it;
            }
            if (it != end) {
                ByX.erase(it);
            }
        }
        // The points within Epsilon of X on both axes, as the bounds X -/+ Epsilon round.
        std::vector<std::size_t> Near(const Osy& X) const {
            const Osy lo{X.x - Epsilon, X.y - Epsilon};
            const Osy hi{X.x + Epsilon, X.y + Epsilon};
            std::vector<std::size_t> keys;
            for (auto it = ByX.lower_bound(lo.x); it != ByX.end() && it->first <= hi.x; ++it) {
                const Extended y = it->second.first;
                if (lo.y <= y && y <= hi.y) {
                    keys.push_back(it->second.second);
                }
            }
            std::sort(keys.begin(), keys.end());
            return keys;
        }

    private:
        std::multimap<Extended, std::pair<Extended, std::size_t>> ByX;
    };

    std::size_t Register(Adresa r) {
        const std::size_t seq = Recs.size();
        Recs.push_back(r);
        Starts.Insert(TEnPline::StartPt(r), seq);
        Ends.Insert(TEnPline::EndPt(r), seq);
        return seq;
    }

    Adresa Unregister(std::size_t seq) {
        Adresa r = Recs.at(seq);
        Starts.Remove(TEnPline::StartPt(r), seq);
        Ends.Remove(TEnPline::EndPt(r), seq);
        Recs[seq] = nullptr;
        return r;
    }

    std::vector<std::size_t> At(const TPointIndex& index, const Osy& X, bool start) const {
        std::vector<std::size_t> keys = index.Near(X);
        std::erase_if(keys, [&](std::size_t k) {
            const Adresa r = Recs.at(k);
            return !SamePoint(start ? TEnPline::StartPt(r) : TEnPline::EndPt(r), X);
        });
        return keys;
    }

    Adresa& InFirst;
    Adresa& InLast;
    // By number; null once deleted or joined.
    std::vector<Adresa> Recs;
    TPointIndex Starts;
    TPointIndex Ends;
};

// Which piece, if any, to join behind the given one.
using TChooser = std::function<std::optional<std::size_t>(const TPieceSet&, std::size_t)>;

// Joins until no piece has a continuation the chooser takes, always at the first such piece
// in list order, as a scan restarted from the head after each join would. A piece found
// without continuation stays so until a new piece starts where it ends, so only those are
// looked at again. Every join removes a piece, so this ends.
void JoinAll(TPieceSet& set, const TChooser& choose, Adresa& OutFirst, Adresa& OutLast) {
    // The pieces still to be looked at, smallest number first: a number may be queued again
    // after it was taken out, and is then passed over unless it was put back since.
    std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> queue;
    std::vector<bool> open(set.SeqEnd(), false);
    const auto reopen = [&](std::size_t seq) {
        if (seq >= open.size()) {
            open.resize(seq + 1, false);
        }
        if (!open[seq]) {
            open[seq] = true;
            queue.push(seq);
        }
    };
    for (std::optional<std::size_t> seq = set.FromOn(0); seq; seq = set.After(*seq)) {
        reopen(*seq);
    }
    while (!queue.empty()) {
        const std::size_t cur = queue.top();
        queue.pop();
        if (!open[cur]) {
            continue;
        }
        const std::optional<std::size_t> q = choose(set, cur);
        open[cur] = false;
        if (!q) {
            continue;
        }
        open[*q] = false;
        if (const std::optional<std::size_t> joined = set.Join(cur, *q, OutFirst, OutLast)) {
            reopen(*joined);
            for (std::size_t e : set.EndingAt(TEnPline::StartPt(set.Rec(*joined)))) {
                reopen(e);
            }
        }
    }
}

void MoveClosed(Adresa& InFirst, Adresa& InLast, Adresa& OutFirst, Adresa& OutLast) {
    for (Adresa r = InFirst; r != nullptr;) {
        Adresa next = r->Next;
        if (IsPline(r) && !TEnPline::OpenPline(r)) {
            ListRemove(r, InFirst, InLast);
            ListAppend(r, OutFirst, OutLast);
        }
        r = next;
    }
}

// A list of at most one piece: there is nothing to prune it against or join it with, only
// moving it when it is closed.
bool AtMostOne(Adresa First) {
    return First == nullptr || First->Next == nullptr;
}

std::optional<std::size_t> FirstOther(const std::vector<std::size_t>& seqs, std::size_t a,
                                      std::size_t b) {
    for (std::size_t s : seqs) {
        if (s != a && s != b) {
            return s;
        }
    }
    return std::nullopt;
}

// Of two pieces starting at one point, the one that no other piece continues is a dead branch
// of the cleaned offset. Deleting pieces never gives a piece a new partner, so a piece once
// found without one needs no second look: the cursor only moves forward.
void PruneBranches(TPieceSet& set) {
    std::optional<std::size_t> a = set.FromOn(0);
    const auto after = [&set](std::size_t s) { return set.After(s); };
    while (a) {
        const Adresa ra = set.Rec(*a);
        std::optional<std::size_t> b;
        for (std::size_t s : set.StartingAt(TEnPline::StartPt(ra))) {
            if (s > *a) {
                b = s;
                break;
            }
        }
        if (!b) {
            a = after(*a);
            continue;
        }
        const Adresa rb = set.Rec(*b);
        const std::optional<std::size_t> ca =
            FirstOther(set.StartingAt(TEnPline::EndPt(ra)), *a, *b);
        const std::optional<std::size_t> cb =
            FirstOther(set.StartingAt(TEnPline::EndPt(rb)), *a, *b);
        if (ca && (!cb || *ca <= *cb)) {
            set.Delete(*b);
            continue;
        }
        const std::optional<std::size_t> next = after(*a);
        set.Delete(*a);
        if (!ca && !cb) {
            set.Delete(*b);
        }
        a = next && set.Has(*next) ? next : (next ? after(*next) : std::nullopt);
    }
}

// Of two open pieces that end at one point, the one that no other piece leads into is a dead
// branch too, when the other one has a piece before it: a bubble of the cleaning (two short
// pieces running beside a true one) would otherwise lend its end to the chain and leave the
// outline open. True when a piece was deleted.
bool PruneMergingBranch(TPieceSet& set) {
    for (std::optional<std::size_t> seq = set.FromOn(0); seq; seq = set.After(*seq)) {
        const std::size_t a = *seq;
        const Adresa ra = set.Rec(a);
        if (!TEnPline::OpenPline(ra)) {
            continue;
        }
        for (std::size_t b : set.EndingAt(TEnPline::EndPt(ra))) {
            if (b == a || !TEnPline::OpenPline(set.Rec(b))) {
                continue;
            }
            const bool aLed = FirstOther(set.EndingAt(TEnPline::StartPt(ra)), a, b).has_value();
            const bool bLed =
                FirstOther(set.EndingAt(TEnPline::StartPt(set.Rec(b))), a, b).has_value();
            if (aLed != bLed) {
                set.Delete(aLed ? b : a);
                return true;
            }
        }
    }
    return false;
}

} // namespace

namespace UniPline {

void OffsSect(const Osy& S, const Osy& E, Extended Alfa, Extended Side, Extended Dist, Osy& OS,
              Osy& OE, Extended& OAlfa) {
    OffsSectOn(S, E, Alfa, nullptr, TSide(Side), Dist, OS, OE, OAlfa);
}

void OffsSectJoin(Osy& OS, Osy& OE, Extended& OAlfa, bool Right, const Osy& P, Extended Dist) {
    if (PlineBuildCount() == 0) {
        // Nothing to join to (the segments before were trimmed away): start afresh here.
        PlineSetStart(OS);
        PlineAddVertex(OE, Epsilon, OAlfa);
        return;
    }
    const Osy PE = PlineLastPoint();
    if (SamePoint(PE, OS)) {
        PlineAddVertex(OE, Epsilon, OAlfa);
        return;
    }
    const Osy before = PlinePointBeforeLast();
    const Extended angle = PlineLastVertex().Angle;
    PlineDropLastVertex();
    // Prepared where an arc takes part, else only when the lengthened segments are tried.
    std::optional<TSegment> prev;
    std::optional<TSegment> next;
    if (IsStraight(angle) && IsStraight(OAlfa)
            ? AppendTrimmedLines(before, PE, OS, OE, P, Right, OS, OAlfa)
            : AppendTrimmed(prev.emplace(before, PE, angle), next.emplace(OS, OE, OAlfa), P, OS,
                            OAlfa)) {
        return;
    }
    const Extended gap = DirAngle(P, OS) - DirAngle(P, PE);
    if (std::fabs(Turn(gap)) <= Glob.MinOffsArc) {
        if (!prev) {
            prev.emplace(before, PE, angle);
            next.emplace(OS, OE, OAlfa);
        }
        if (AppendTrimmed(LengthenedEnd(*prev, Dist / 2), LengthenedStart(*next, Dist / 2), P, OS,
                          OAlfa)) {
            return;
        }
    }
    PlineRestoreVertex();
    Bridge(OS, Right, P, gap);
    PlineAddVertex(OE, Epsilon, OAlfa);
}

} // namespace UniPline

namespace TEnPline {

void GenOffsetClose(Adresa adr, Extended Dist, bool Inside, bool Analyza, int La, Adresa& OffsStart,
                    Adresa& OffsEnd) {
    TOffsetProof proof;
    GenOffsetCloseChained(adr, Dist, Inside, Analyza, La, OffsStart, OffsEnd, proof);
}

void GenOffsetCloseChained(Adresa adr, Extended Dist, bool Inside, bool Analyza, int La,
                           Adresa& OffsStart, Adresa& OffsEnd, TOffsetProof& Proof) {
    Proof.ResultSimple = false;
    ListFree(OffsStart, OffsEnd);
    if (!IsPline(adr)) {
        return;
    }
    const TPreparedSource prep(*AsPline(adr));
    if (Proof.SourceSimple) {
        FindDirNoCrossing(adr);
    } else {
        FindDirPrepared(adr, &prep.Prep);
    }
    const TPlineRec& src = *AsPline(adr);
    if ((src.DirFlags & DirClosed) == 0 || src.V.empty()) {
        return;
    }
    if (Inside) {
        Osy lo;
        Osy hi;
        EnvelopePrepared(adr, prep.Prep.Segs, lo, hi);
        if (hi.x - lo.x - 2 * Dist < Epsilon || hi.y - lo.y - 2 * Dist < Epsilon) {
            return;
        }
    }
    const bool clockwise = (src.DirFlags & DirClockwise) != 0;
    const Extended side = Inside != clockwise ? HalfPi : -HalfPi;
    if (!TraceRaw(src, prep.Prep.Segs, side, Dist) || !CloseRaw(side < 0, src.V.back().P, Dist)) {
        return;
    }
    // The raw offset turns the way of its source; only whether it is closed and simple is asked.
    Adresa raw = PlineEndWithDir(static_cast<std::uint8_t>(La), src.DirFlags, OffsStart, OffsEnd);
    if (!Analyza) {
        AsPline(raw)->DirFlags = src.DirFlags;
        return;
    }
    std::optional<TRawTest> tested;
    if (!OpenPline(raw)) {
        tested.emplace(raw);
    }
    AsPline(raw)->DirFlags = src.DirFlags;
    if (!CleanPieces(adr, prep, Dist, OffsStart, OffsEnd, tested ? &*tested : nullptr)) {
        return;
    }
    Adresa cf = nullptr;
    Adresa cl = nullptr;
    SpecOffsPlineJoin(OffsStart, OffsEnd, cf, cl);
    ListConcat(OffsStart, OffsEnd, cf, cl);
    for (Adresa r = OffsStart; r != nullptr;) {
        Adresa next = r->Next;
        if (OpenPline(r)) {
            EntDelete(r, OffsStart, OffsEnd);
        }
        r = next;
    }
    const Osy s0 = src.Start;
    const Extended w = StartWindowFactor * Dist;
    const Osy lo{s0.x - w, s0.y - w};
    const Osy hi{s0.x + w, s0.y + w};
    Adresa nf = nullptr;
    Adresa nl = nullptr;
    const bool single = OffsStart == OffsEnd;
    bool keptRaw = false;
    // A result that keeps its start goes over as it is: a copy would be the same.
    for (Adresa r = OffsStart; r != nullptr;) {
        Adresa next = r->Next;
        if (Adresa moved = ChangeStart(r, s0, lo, hi)) {
            ListAppend(moved, nf, nl);
        } else {
            keptRaw = tested && r == tested->Raw;
            ListRemove(r, OffsStart, OffsEnd);
            ListAppend(r, nf, nl);
        }
        r = next;
    }
    // A raw offset found simple is neither cut nor joined: when it is the one result and kept
    // its start, the result is that raw offset, vertex for vertex.
    Proof.ResultSimple = keptRaw && tested->Found == 0 && single;
    ListFree(OffsStart, OffsEnd);
    OffsStart = nf;
    OffsEnd = nl;
}

void GenOffsetOpen(Adresa adr, Extended Dist, bool Right, int La, Adresa& OffsStart,
                   Adresa& OffsEnd) {
    ListFree(OffsStart, OffsEnd);
    if (!IsPline(adr)) {
        return;
    }
    Osy p1;
    Osy p2;
    TSegRef seg = 0;
    const TPreparedSource prep(*AsPline(adr));
    if (LoopTestPrepared(adr, prep.Prep, p1, p2, seg) > 0) {
        return;
    }
    const Extended side = Right ? -HalfPi : HalfPi;
    if (!TraceRaw(*AsPline(adr), prep.Prep.Segs, side, Dist)) {
        return;
    }
    PlineEnd(static_cast<std::uint8_t>(La), OffsStart, OffsEnd);
    Adresa gf = nullptr;
    Adresa gl = nullptr;
    OpenGuides(*AsPline(adr), prep.Prep.Segs, side, Dist, static_cast<std::uint8_t>(La + 1), gf,
               gl);
    if (!CleanPieces(adr, prep, Dist, OffsStart, OffsEnd, nullptr, gf, gl)) {
        return;
    }
    Adresa tf = nullptr;
    Adresa tl = nullptr;
    OffsPlineJoin(false, OffsStart, OffsEnd, tf, tl);
    OffsPlineJoin(true, OffsStart, OffsEnd, tf, tl);
    ListConcat(OffsStart, OffsEnd, tf, tl);
    for (Adresa r = OffsStart; r != nullptr; r = r->Next) {
        FindDir(r);
    }
}

void OffsPlineJoin(bool Cont, Adresa& InStart, Adresa& InEnd, Adresa& OutStart, Adresa& OutEnd) {
    if (AtMostOne(InStart)) {
        MoveClosed(InStart, InEnd, OutStart, OutEnd);
        return;
    }
    TPieceSet set(InStart, InEnd);
    const TChooser choose = [Cont](const TPieceSet& s,
                                   std::size_t cur) -> std::optional<std::size_t> {
        const Adresa rc = s.Rec(cur);
        const Extended endTan = TanEnd(rc);
        std::optional<std::size_t> best;
        Extended bestTurn = 0;
        for (std::size_t q : s.StartingAt(EndPt(rc))) {
            if (q == cur) {
                continue;
            }
            const Extended turn = std::fabs(Turn(endTan - TanStart(s.Rec(q))));
            if (Cont || turn > bestTurn) {
                best = q;
                bestTurn = turn;
            }
        }
        return best;
    };
    JoinAll(set, choose, OutStart, OutEnd);
    MoveClosed(InStart, InEnd, OutStart, OutEnd);
}

void SpecOffsPlineJoin(Adresa& InStart, Adresa& InEnd, Adresa& OutStart, Adresa& OutEnd) {
    if (AtMostOne(InStart)) {
        MoveClosed(InStart, InEnd, OutStart, OutEnd);
        return;
    }
    TPieceSet set(InStart, InEnd);
    do {
        PruneBranches(set);
    } while (PruneMergingBranch(set));
    // Closed pieces are finished outlines: neither extended nor used to extend another.
    const TChooser choose = [](const TPieceSet& s, std::size_t p) -> std::optional<std::size_t> {
        const Adresa rp = s.Rec(p);
        if (!OpenPline(rp)) {
            return std::nullopt;
        }
        for (std::size_t q : s.StartingAt(EndPt(rp))) {
            if (q != p && OpenPline(s.Rec(q))) {
                return q;
            }
        }
        return std::nullopt;
    };
    JoinAll(set, choose, OutStart, OutEnd);
    MoveClosed(InStart, InEnd, OutStart, OutEnd);
}

} // namespace TEnPline
