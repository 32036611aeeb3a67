#include "cam/UniCAMFill.h"
#include "model/Geom.h"
#include "model/Intersect.h"
#include "model/PlineBuild.h"
#include "model/SegIndex.h"
#include "model/UniLog.h"
#include "model/UniPline.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr Extended CoincideDist = 0.0001L;
// The strokes are laid out over the outer contour's box widened by this on every side, and
// tested against the box widened by the half of it.
constexpr Extended LayoutMargin = 1;
constexpr Extended TestMargin = 0.5L;
constexpr Extended NoStrokeNear = 1000000;

Osy AlongStroke(Adresa Stroke, Extended T) {
    const Osy a = TEnPline::StartPt(Stroke);
    const Osy b = TEnPline::EndPt(Stroke);
    return {a.x + (b.x - a.x) * T, a.y + (b.y - a.y) * T};
}

bool InBox(const Osy& P, const Osy& Min, const Osy& Max) {
    return P.x >= Min.x && P.x <= Max.x && P.y >= Min.y && P.y <= Max.y;
}

// The segments of the boundary contours in an index of their boxes, so that a stroke is tested
// only against the segments its box touches. Without an index (a box not finite) every segment
// is tested.
class TBoundarySegments {
public:
    explicit TBoundarySegments(Adresa BoundFirst) {
        std::vector<std::pair<TBoxXY, std::size_t>> boxes;
        bool finite = true;
        for (Adresa c = BoundFirst; c != nullptr; c = c->Next) {
            const TPlineRec& p = *AsPline(c);
            for (std::size_t k = 0; k < p.V.size(); ++k) {
                const std::optional<TBoxXY> box = SegSlackBoxOf(p, k);
                finite = finite && box.has_value();
                boxes.emplace_back(box.value_or(TBoxXY{}), Segs.size());
                Segs.push_back({&p, k});
            }
        }
        if (finite) {
            Index.emplace(boxes);
        }
    }

    // Crossings of the straight A -> B with every segment, other than A and B, nearest A first.
    std::vector<Osy> Crossings(const Osy& A, const Osy& B) {
        std::vector<Osy> x;
        const auto cross = [&](const TSeg& g) {
            const TPlineRec& p = *g.Pline;
            const Osy s = TEnPline::SegmentStart(p, g.K);
            Osy i[2];
            const int n = IsStraight(p.V[g.K].Angle)
                              ? IntersectLineLine(A, B, s, p.V[g.K].P, i[0], i[1])
                              : IntersectLineArc(A, B, s, p.V[g.K].P, p.V[g.K].Angle, i[0], i[1]);
            for (int j = 0; j < n; ++j) {
                if (!SamePoint(i[j], A) && !SamePoint(i[j], B)) {
                    x.push_back(i[j]);
                }
            }
        };
        const std::optional<TBoxXY> stroke = SegSlackBox(A, B, 0);
        if (Index && stroke) {
            Index->Query(*stroke, Keys);
            for (const std::size_t k : Keys) {
                cross(Segs[k]);
            }
        } else {
            for (const TSeg& g : Segs) {
                cross(g);
            }
        }
        std::sort(x.begin(), x.end(),
                  [&A](const Osy& p, const Osy& q) { return Dist(A, p) < Dist(A, q); });
        return x;
    }

private:
    struct TSeg {
        const TPlineRec* Pline;
        std::size_t K;
    };
    std::vector<TSeg> Segs;
    std::optional<TBoxIndex> Index;
    std::vector<std::size_t> Keys;
};

// The pieces of the boundary by their boxes, in list order: BreakPlineOnPoint appends the two
// halves of a piece at the end of the list, so ascending keys are the list's order and the first
// piece found through X is the one a walk of the list finds.
class TBoundaryPieces {
public:
    TBoundaryPieces(Adresa& BoundFirst, Adresa& BoundLast) : First(BoundFirst), Last(BoundLast) {
        for (Adresa c = First; c != nullptr; c = c->Next) {
            Add(c);
        }
    }

    // Splits the piece that passes through X there, unless X already ends it.
    void SplitAt(const Osy& X) {
        Index.Query({X, X}, Keys);
        for (const std::size_t k : Keys) {
            Adresa c = Pieces[k];
            TSegRef seg = 0;
            if (TEnPline::DistPoint(c, X, seg) > Epsilon) {
                continue;
            }
            if (!SamePoint(X, TEnPline::StartPt(c)) && !SamePoint(X, TEnPline::EndPt(c))) {
                Break(c, k, seg, X);
            }
            return;
        }
    }

private:
    // The piece's box, widened by the distance within which a point counts as on it.
    static TBoxXY BoxOf(Adresa c) {
        Osy mn;
        Osy mx;
        TEnPline::Envelope(c, mn, mx);
        return {{mn.x - Epsilon, mn.y - Epsilon}, {mx.x + Epsilon, mx.y + Epsilon}};
    }

    void Add(Adresa c) {
        const TBoxXY box = BoxOf(c);
        Index.Insert(box, Pieces.size());
        Boxes.push_back(box);
        Pieces.push_back(c);
    }

    void Break(Adresa c, std::size_t k, TSegRef seg, const Osy& X) {
        Index.Remove(Boxes[k], k);
        Adresa before = c == Last ? c->Prev : Last;
        TEnPline::BreakPlineOnPoint(X, c, seg, First, Last);
        for (Adresa n = before != nullptr ? before->Next : First; n != nullptr; n = n->Next) {
            Add(n);
        }
    }

    Adresa& First;
    Adresa& Last;
    TBoxIndex Index;
    std::vector<Adresa> Pieces; // by key; a broken piece's key is not queried again
    std::vector<TBoxXY> Boxes;
    std::vector<std::size_t> Keys;
};

void DeleteStrokesIf(Adresa& First, Adresa& Last, const auto& Pred) {
    for (Adresa s = First; s != nullptr;) {
        Adresa next = s->Next;
        if (Pred(s)) {
            EntDelete(s, First, Last);
        }
        s = next;
    }
}

// The starts of the strokes still to be linked, for the join's search of the nearest one: a grid
// of cells about as many as the strokes, searched ring by ring outwards from the end point. Ties
// go to the stroke first in the list, as a walk of the list would find it.
class TStrokeStarts {
public:
    explicit TStrokeStarts(Adresa First) {
        for (Adresa s = First; s != nullptr; s = s->Next) {
            Seq.emplace(s, Strokes.size());
            Strokes.push_back({s, TEnPline::StartPt(s), true});
        }
        if (Strokes.empty()) {
            return;
        }
        Min = Max = Strokes.front().P;
        for (const TStart& t : Strokes) {
            Min = {std::min(Min.x, t.P.x), std::min(Min.y, t.P.y)};
            Max = {std::max(Max.x, t.P.x), std::max(Max.y, t.P.y)};
        }
        const Extended side = std::max(Max.x - Min.x, Max.y - Min.y);
        if (!(side < MaxSide)) {
            // Starts far apart or not finite: every query walks them all.
            Plain = true;
            Live = Strokes.size();
            return;
        }
        const auto perSide = static_cast<long long>(std::sqrt(static_cast<double>(Strokes.size())));
        Cell = std::max(side / static_cast<Extended>(std::max(1LL, perSide)), MinCell);
        Cols = CellOf(Max.x, Min.x) + 1;
        Rows = CellOf(Max.y, Min.y) + 1;
        Cells.resize(static_cast<std::size_t>(Cols * Rows));
        for (std::size_t i = 0; i < Strokes.size(); ++i) {
            const TStart& t = Strokes[i];
            Cells[static_cast<std::size_t>(CellOf(t.P.y, Min.y) * Cols + CellOf(t.P.x, Min.x))]
                .push_back(i);
        }
        Live = Strokes.size();
    }

    void Remove(Adresa s) {
        const auto it = Seq.find(s);
        if (it != Seq.end() && Strokes[it->second].Live) {
            Strokes[it->second].Live = false;
            --Live;
        }
    }

    // The stroke whose start lies nearest E, null when none is left (or none is nearer than
    // NoStrokeNear).
    Adresa Nearest(const Osy& E) const {
        if (Live == 0) {
            return nullptr;
        }
        Extended bestDist = NoStrokeNear;
        std::size_t best = Strokes.size();
        const auto take = [&](std::size_t i) {
            const TStart& t = Strokes[i];
            if (!t.Live) {
                return;
            }
            const Extended d = Dist(E, t.P);
            if (d < bestDist || (d == bestDist && best < Strokes.size() && i < best)) {
                bestDist = d;
                best = i;
            }
        };
        if (Plain || !(std::fabs(E.x - Min.x) < MaxSide && std::fabs(E.y - Min.y) < MaxSide)) {
            for (std::size_t i = 0; i < Strokes.size(); ++i) {
                take(i);
            }
            return best < Strokes.size() ? Strokes[best].S : nullptr;
        }
        const long long cx = CellOf(E.x, Min.x);
        const long long cy = CellOf(E.y, Min.y);
        // The rings nearer E than the grid's own cells hold nothing.
        const auto outside = [](long long c, long long n) {
            return c < 0 ? -c : (c >= n ? c - n + 1 : 0);
        };
        const long long first = std::max(outside(cx, Cols), outside(cy, Rows));
        const long long last = first + std::max(Cols, Rows);
        for (long long r = first; r <= last; ++r) {
            // Everything in ring r and beyond lies at least r - 1 cells from E.
            if (best < Strokes.size() && bestDist < static_cast<Extended>(r - 1) * Cell) {
                break;
            }
            for (long long y = std::max(0LL, cy - r); y <= std::min(Rows - 1, cy + r); ++y) {
                const auto cell = [&](long long x) {
                    if (x >= 0 && x < Cols) {
                        for (const std::size_t i : Cells[static_cast<std::size_t>(y * Cols + x)]) {
                            take(i);
                        }
                    }
                };
                if (y == cy - r || y == cy + r) {
                    for (long long x = std::max(0LL, cx - r); x <= std::min(Cols - 1, cx + r);
                         ++x) {
                        cell(x);
                    }
                } else {
                    cell(cx - r);
                    cell(cx + r);
                }
            }
        }
        return best < Strokes.size() ? Strokes[best].S : nullptr;
    }

private:
    struct TStart {
        Adresa S;
        Osy P;
        bool Live;
    };
    static constexpr Extended MinCell = 0.001L;
    static constexpr Extended MaxSide = 1e9L;

    long long CellOf(Extended v, Extended from) const {
        return static_cast<long long>(std::floor((v - from) / Cell));
    }

    std::vector<TStart> Strokes;
    std::unordered_map<Adresa, std::size_t> Seq;
    std::vector<std::vector<std::size_t>> Cells;
    Osy Min{};
    Osy Max{};
    Extended Cell = 1;
    long long Cols = 0;
    long long Rows = 0;
    std::size_t Live = 0;
    bool Plain = false;
};

// The boundary pieces by their start points, for the join's search of the piece between two
// stroke ends: hashed by the start rounded to KeyCell, which is wider than the coincidence
// tolerance, so a point's neighbours lie in at most four cells. Ties go to the piece first in
// the list, as a walk of the list would find it.
class TPieceStarts {
public:
    explicit TPieceStarts(Adresa First) {
        for (Adresa c = First; c != nullptr; c = c->Next) {
            const std::size_t i = Pieces.size();
            Pieces.push_back({c, true});
            Seq.emplace(c, i);
            const Osy p = TEnPline::StartPt(c);
            if (Keyed(p)) {
                Cells[Key(p.x, p.y)].push_back(i);
            } else {
                Odd.push_back(i);
            }
        }
    }

    // The piece that runs from E to P, or the one from P to E turned round; null when none.
    Adresa Link(const Osy& E, const Osy& P) {
        if (Adresa c = Find(E, P); c != nullptr) {
            return c;
        }
        Adresa c = Find(P, E);
        if (c != nullptr) {
            TEnPline::ChangeDir(c);
        }
        return c;
    }

    void Remove(Adresa c) {
        if (const auto it = Seq.find(c); it != Seq.end()) {
            Pieces[it->second].Live = false;
        }
    }

private:
    struct TPiece {
        Adresa C;
        bool Live;
    };
    using TKey = std::pair<long long, long long>;
    struct TKeyHash {
        std::size_t operator()(const TKey& k) const {
            return std::hash<long long>()(k.first) * 31 + std::hash<long long>()(k.second);
        }
    };
    static constexpr Extended KeyCell = 1e-6L;
    // Farther out (or not finite) a start is no key of a cell; it is looked at every time.
    static constexpr Extended MaxKeyed = 1e9L;

    static bool Keyed(const Osy& p) {
        return std::fabs(p.x) < MaxKeyed && std::fabs(p.y) < MaxKeyed;
    }

    static long long Round(Extended v) { return static_cast<long long>(std::floor(v / KeyCell)); }
    static TKey Key(Extended x, Extended y) { return {Round(x), Round(y)}; }

    Adresa Find(const Osy& From, const Osy& To) const {
        std::size_t best = Pieces.size();
        const auto take = [&](const std::vector<std::size_t>& candidates) {
            for (const std::size_t i : candidates) {
                const TPiece& p = Pieces[i];
                if (p.Live && i < best && SamePoint(TEnPline::StartPt(p.C), From) &&
                    SamePoint(TEnPline::EndPt(p.C), To)) {
                    best = i;
                }
            }
        };
        if (Keyed(From)) {
            for (long long x = Round(From.x - Epsilon); x <= Round(From.x + Epsilon); ++x) {
                for (long long y = Round(From.y - Epsilon); y <= Round(From.y + Epsilon); ++y) {
                    if (const auto it = Cells.find({x, y}); it != Cells.end()) {
                        take(it->second);
                    }
                }
            }
        }
        take(Odd);
        return best < Pieces.size() ? Pieces[best].C : nullptr;
    }

    std::vector<TPiece> Pieces;
    std::unordered_map<Adresa, std::size_t> Seq;
    std::unordered_map<TKey, std::vector<std::size_t>, TKeyHash> Cells;
    std::vector<std::size_t> Odd; // starts that are not Keyed
};

// The islands of one meander by their boxes widened by Epsilon, so that a stroke is tested only
// against the islands whose box holds its point at a tenth of its length. Boxes that are not
// finite are no index: then every island is tested.
class TIslandBoxes {
public:
    explicit TIslandBoxes(Adresa First) {
        std::vector<std::pair<TBoxXY, std::size_t>> boxes;
        for (Adresa i = First; i != nullptr; i = i->Next) {
            Osy mn;
            Osy mx;
            TEnPline::Envelope(i, mn, mx);
            const TBoxXY box{{mn.x - Epsilon, mn.y - Epsilon}, {mx.x + Epsilon, mx.y + Epsilon}};
            Finite = Finite && std::isfinite(box.Min.x) && std::isfinite(box.Min.y) &&
                     std::isfinite(box.Max.x) && std::isfinite(box.Max.y);
            boxes.emplace_back(box, Islands.size());
            Islands.push_back({i, box});
        }
        if (Finite) {
            Index = TBoxIndex(boxes);
        }
    }

    // Whether the stroke's points at a tenth and at nine tenths of its length both lie inside
    // one island.
    bool HoldsStroke(Adresa s) {
        const Osy p1 = AlongStroke(s, 0.1L);
        const Osy p9 = AlongStroke(s, 0.9L);
        const auto holds = [&](std::size_t k) {
            const TIsland& i = Islands[k];
            return InBox(p1, i.Box.Min, i.Box.Max) && TEnPline::PointInside(i.Adr, p1) &&
                   TEnPline::PointInside(i.Adr, p9);
        };
        if (!Finite) {
            for (std::size_t k = 0; k < Islands.size(); ++k) {
                if (holds(k)) {
                    return true;
                }
            }
            return false;
        }
        Index.Query({p1, p1}, Keys);
        return std::any_of(Keys.begin(), Keys.end(), holds);
    }

private:
    struct TIsland {
        Adresa Adr;
        TBoxXY Box;
    };
    std::vector<TIsland> Islands;
    TBoxIndex Index;
    std::vector<std::size_t> Keys;
    bool Finite = true;
};

void AddVertices(Adresa A) {
    const TPlineRec& p = *AsPline(A);
    PlineAddVertices(p.V, 0, p.V.size(), Epsilon);
}

} // namespace

bool PointsCoincide(const Osy& A, const Osy& B) {
    return Dist(A, B) < CoincideDist;
}

void SplitStrokes(Adresa& BoundFirst, Adresa& BoundLast, Adresa& StrokeFirst, std::uint8_t La,
                  Adresa& StrokeLast) {
    Adresa outFirst = nullptr;
    Adresa outLast = nullptr;
    std::vector<Osy> cuts;
    TBoundarySegments segments(BoundFirst);
    while (StrokeFirst != nullptr) {
        Adresa s = StrokeFirst;
        const Osy a = TEnPline::StartPt(s);
        const Osy b = TEnPline::EndPt(s);
        EntDelete(s, StrokeFirst, StrokeLast);
        if (PointsCoincide(a, b)) {
            continue;
        }
        // The pieces of one stroke stay together and in its order.
        Osy from = a;
        for (const Osy& x : segments.Crossings(a, b)) {
            cuts.push_back(x);
            if (!PointsCoincide(from, x)) {
                TEnPline::LineAdd(from, x, La, outFirst, outLast);
                from = x;
            }
        }
        if (!PointsCoincide(from, b)) {
            TEnPline::LineAdd(from, b, La, outFirst, outLast);
        }
    }
    StrokeFirst = outFirst;
    StrokeLast = outLast;
    TBoundaryPieces pieces(BoundFirst, BoundLast);
    for (const Osy& x : cuts) {
        pieces.SplitAt(x);
    }
}

void JoinMeanderStrokes(bool FromFirst, Adresa& StrokeFirst, Adresa& StrokeLast, std::uint8_t La,
                        Adresa& OutFirst, Adresa& OutLast, Adresa& PieceFirst, Adresa& PieceLast) {
    LogAdd("CAM:Mea join Start");
    TStrokeStarts starts(StrokeFirst);
    TPieceStarts pieces(PieceFirst);
    while (StrokeFirst != nullptr) {
        Adresa s = FromFirst ? StrokeFirst : StrokeLast;
        PlineBegin(TEnPline::StartPt(s));
        AddVertices(s);
        Osy e = TEnPline::EndPt(s);
        starts.Remove(s);
        EntDelete(s, StrokeFirst, StrokeLast);
        while (StrokeFirst != nullptr) {
            Adresa best = starts.Nearest(e);
            Adresa piece = best != nullptr ? pieces.Link(e, TEnPline::StartPt(best)) : nullptr;
            if (piece == nullptr) {
                break;
            }
            AddVertices(piece);
            AddVertices(best);
            e = TEnPline::EndPt(best);
            pieces.Remove(piece);
            starts.Remove(best);
            EntDelete(piece, PieceFirst, PieceLast);
            EntDelete(best, StrokeFirst, StrokeLast);
        }
        PlineEnd(La, OutFirst, OutLast);
    }
    LogAdd("CAM:Mea join End");
}

void CreateMeanderPath(Adresa& InFirst, Adresa& InLast, Adresa& OutFirst, std::uint8_t La,
                       Extended Step, Extended Angle, Adresa& OutLast) {
    LogAdd("CAM:Creating meander path Start (La:" + std::to_string(La) + ")");
    if (InFirst == nullptr || Step <= Epsilon) {
        // A stepover of nothing would lay strokes without end.
        LogAdd("Err:Step of meander not above 0");
        ListFree(InFirst, InLast);
        LogAdd("CAM:Creating meander path End");
        return;
    }
    Adresa outer = InFirst;
    Osy mn;
    Osy mx;
    TEnPline::Envelope(outer, mn, mx);
    mn = {mn.x - LayoutMargin, mn.y - LayoutMargin};
    mx = {mx.x + LayoutMargin, mx.y + LayoutMargin};
    const Extended len = Dist(mn, mx);
    const bool low = Angle <= HalfPi;
    const Osy b0 = low ? Osy{mn.x, mx.y} : mn;
    const Osy t = low ? Osy{mx.x, mn.y} : mx;
    const long long n = RoundHalfEven(len * std::sin(Angle - DirAngle(b0, t) + TwoPi) / Step) + 1;
    Adresa sf = nullptr;
    Adresa sl = nullptr;
    for (long long i = 1; i <= n; ++i) {
        const Osy p = PolarOsy(b0, static_cast<Extended>(i - 1) * Step, Angle - HalfPi);
        const Osy f = PolarOsy(p, len, Angle);
        const Osy g = PolarOsy(p, len, Angle + Pi);
        if (i % 2 == 1) {
            TEnPline::LineAdd(g, f, La, sf, sl);
        } else {
            TEnPline::LineAdd(f, g, La, sf, sl);
        }
    }
    Adresa of = nullptr;
    Adresa ol = nullptr;
    TEnPline::CopyIdent(outer, of, ol);
    SplitStrokes(of, ol, sf, La, sl);
    const Osy tmn{mn.x + TestMargin, mn.y + TestMargin};
    const Osy tmx{mx.x - TestMargin, mx.y - TestMargin};
    DeleteStrokesIf(sf, sl, [&](Adresa s) {
        return !InBox(TEnPline::StartPt(s), tmn, tmx) || !InBox(TEnPline::EndPt(s), tmn, tmx) ||
               (!TEnPline::PointInside(outer, AlongStroke(s, 0.1L)) &&
                !TEnPline::PointInside(outer, AlongStroke(s, 0.9L)));
    });
    Adresa bf = nullptr;
    Adresa bl = nullptr;
    for (Adresa i = outer->Next; i != nullptr; i = i->Next) {
        TEnPline::CopyIdent(i, bf, bl);
    }
    if (bf != nullptr) {
        SplitStrokes(bf, bl, sf, La, sl);
    }
    ListConcat(bf, bl, of, ol);
    TIslandBoxes islands(outer->Next);
    DeleteStrokesIf(sf, sl, [&](Adresa s) { return islands.HoldsStroke(s); });
    Adresa pf = nullptr;
    Adresa pl = nullptr;
    JoinMeanderStrokes(true, sf, sl, La, pf, pl, bf, bl);
    JoinMeanderStrokes(false, pf, pl, La, OutFirst, OutLast, bf, bl);
    ListFree(bf, bl);
    ListFree(InFirst, InLast);
    LogAdd("CAM:Creating meander path End");
}
