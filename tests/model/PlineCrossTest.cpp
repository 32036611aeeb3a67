#include "model/PlineCross.h"

#include "model/Entity.h"
#include "model/Geom.h"
#include "model/Intersect.h"
#include "model/PlineOffset.h"
#include "model/PlineTestShapes.h"
#include "model/SegIndex.h"
#include "model/UniPline.h"
#include "support/Fixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using PlineTest::ExpectIdenticalLists;
using PlineTest::Shape;
using PlineTest::Straight;

constexpr Extended PosTol = 1e-9L;
constexpr Extended LenTol = 1e-7L;

// What DivideBothWays found: how many pieces, and whether the polyline's own test found a
// crossing.
struct TDivided {
    int Pieces = 0;
    bool Found = false;
};

class PlineCrossTest : public LumenarchTest {
protected:
    void TearDown() override {
        ListFree(First, Last);
        ListFree(RefFirst, RefLast);
        LumenarchTest::TearDown();
    }

    static Adresa Add(const Shape& s, Adresa& first, Adresa& last, std::uint8_t layer = 3) {
        Adresa a = EntNewPline(layer, s.start, s.v);
        ListAppend(a, first, last);
        TEnPline::FindDir(a);
        return a;
    }
    Adresa Add(const Shape& s) { return Add(s, First, Last); }

    // Appends a clone of every record of the list from first to the list to/toLast.
    static void CloneInto(Adresa first, Adresa& to, Adresa& toLast) {
        for (Adresa r = first; r != nullptr; r = r->Next) {
            ListAppend(EntClone(r), to, toLast);
        }
    }

    static std::vector<Adresa> Records(Adresa first) {
        std::vector<Adresa> out;
        for (Adresa r = first; r != nullptr; r = r->Next) {
            out.push_back(r);
        }
        return out;
    }

    static Extended TotalLength(Adresa first) {
        Extended l = 0;
        for (Adresa r = first; r != nullptr; r = r->Next) {
            l += TEnPline::Length(r);
        }
        return l;
    }

    static bool SameGeometry(Adresa a, Adresa b) {
        const TPlineRec& pa = *AsPline(a);
        const TPlineRec& pb = *AsPline(b);
        if (!SamePoint(pa.Start, pb.Start) || pa.V.size() != pb.V.size()) {
            return false;
        }
        for (std::size_t k = 0; k < pa.V.size(); ++k) {
            if (!SamePoint(pa.V[k].P, pb.V[k].P) ||
                std::fabs(pa.V[k].Angle - pb.V[k].Angle) > PosTol) {
                return false;
            }
        }
        return true;
    }

    static void ExpectSameLists(Adresa a, Adresa b) {
        const std::vector<Adresa> ra = Records(a);
        const std::vector<Adresa> rb = Records(b);
        ASSERT_EQ(ra.size(), rb.size());
        for (std::size_t i = 0; i < ra.size(); ++i) {
            EXPECT_TRUE(SameGeometry(ra[i], rb[i])) << "piece " << i;
        }
    }

    // Whether a cut at X on segment k would only leave a speck: X is the start of the first
    // segment or the end of the last, within Epsilon or, beside an arc of enormous radius, the
    // round-off of points on it (1e-17 of the radius). Divide leaves such a piece as it is.
    static bool CutLeavesSpeck(const TPlineRec& p, const Osy& X, TSegRef k) {
        const TVertex& v = p.V[k];
        Extended tol = Epsilon;
        if (!IsStraight(v.Angle)) {
            Osy c;
            Extended r = 0;
            ArcCenter(TEnPline::SegmentStart(p, k), v.P, v.Angle, c, r);
            tol = std::max(tol, 1e-17L * r);
        }
        const auto near = [&](const Osy& E) { return SamePoint(X, E) || Dist(X, E) <= tol; };
        return (k == 0 && near(p.Start)) || (k + 1 == p.V.size() && near(p.V.back().P));
    }

    // The self-crossing division as a plain loop: test the pieces from the head, cut the first
    // one that crosses itself (unless the cut would only leave a speck), start again; at most
    // 4 n^2 + 16 cuts for n segments. Slow, but it fixes the order to compare with.
    static void ReferenceDivide(Adresa adr, Adresa& first, Adresa& last) {
        TEnPline::CopyIdent(adr, first, last);
        const std::size_t n = AsPline(adr)->V.size();
        std::size_t cuts = 0;
        for (bool again = true; again && cuts < 4 * n * n + 16;) {
            again = false;
            for (Adresa r = first; r != nullptr; r = r->Next) {
                Osy p1;
                Osy p2;
                TSegRef seg = 0;
                if (TEnPline::LoopTest(r, p1, p2, seg) > 0 &&
                    !CutLeavesSpeck(*AsPline(r), p1, seg)) {
                    TEnPline::BreakPlineOnPoint(p1, r, seg, first, last);
                    ++cuts;
                    again = true;
                    break;
                }
            }
        }
    }

    // Divide of the polyline s, and DivideFound given the first crossing that its own test
    // found on its prepared segments, each compared bit for bit with the plain loop. Long: s is
    // cut in place and its prepared segments have their grid.
    TDivided DivideBothWays(const Shape& s, bool Long = false) {
        ListFree(First, Last);
        ListFree(RefFirst, RefLast);
        Adresa src = Add(s);
        Adresa again = EntClone(src);
        ReferenceDivide(src, RefFirst, RefLast);
        Osy x1;
        Osy x2;
        TSegRef xs = 0;
        const bool crosses = TEnPline::LoopTest(src, x1, x2, xs) > 0;
        // Found simple exactly where the test finds no crossing, and then it is the record itself.
        EXPECT_EQ(TEnPline::DivideProvingSimple(src, First, Last), !crosses);
        if (!crosses) {
            EXPECT_TRUE(First == src && Last == src);
        }
        ExpectIdenticalLists(First, RefFirst);
        TDivided d{ListCount(First), false};
        Adresa af = again;
        Adresa al = again;
        const TPreparedSegments prep(*AsPline(again));
        if (Long) {
            EXPECT_TRUE(TEnPline::KeepsEveryVertex(*AsPline(again)));
            EXPECT_TRUE(prep.Grid.has_value());
        }
        Osy p1;
        Osy p2;
        TSegRef seg = 0;
        if (TEnPline::LoopTestPrepared(again, prep, p1, p2, seg) > 0) {
            TEnPline::DivideFound(again, prep, p1, seg, af, al);
            ExpectIdenticalLists(af, RefFirst);
            d.Found = true;
        }
        ListFree(af, al);
        return d;
    }

    // The pieces of rec cut at x on segment sect, in order, linked into no list.
    static std::vector<Adresa> PiecesOfCut(Adresa rec, const Osy& x, TSegRef sect) {
        Adresa tf = nullptr;
        Adresa tl = nullptr;
        ListAppend(rec, tf, tl);
        TEnPline::BreakPlineOnPoint(x, rec, sect, tf, tl);
        std::vector<Adresa> pieces;
        while (tf != nullptr) {
            Adresa p = tf;
            ListRemove(p, tf, tl);
            pieces.push_back(p);
        }
        return pieces;
    }

    // The mutual cutting as a plain loop over the box list, restarted after every cut.
    static void ReferenceTrunc(Adresa& first, Adresa& last) {
        std::vector<Adresa> boxes = Records(first);
        for (Adresa r : boxes) {
            ListRemove(r, first, last);
        }
        auto cut = [&](Adresa rec, const Osy& x, TSegRef sect) {
            for (Adresa p : PiecesOfCut(rec, x, sect)) {
                boxes.push_back(p);
            }
        };
        while (!boxes.empty()) {
            bool restarted = false;
            Adresa ra = boxes.front();
            for (std::size_t b = 1; b < boxes.size() && !restarted; ++b) {
                Adresa rb = boxes[b];
                TSegRef s1 = 0;
                TSegRef s2 = 0;
                Osy x;
                if (!TEnPline::CrossTestSect(ra, rb, s1, s2, x)) {
                    continue;
                }
                const bool endA =
                    SamePoint(x, TEnPline::StartPt(ra)) || SamePoint(x, TEnPline::EndPt(ra));
                const bool endB =
                    SamePoint(x, TEnPline::StartPt(rb)) || SamePoint(x, TEnPline::EndPt(rb));
                if (!endA) {
                    boxes.erase(boxes.begin());
                    cut(ra, x, s1);
                }
                if (!endB) {
                    std::erase(boxes, rb);
                    cut(rb, x, s2);
                }
                restarted = !endA || !endB;
            }
            if (!restarted) {
                boxes.erase(boxes.begin());
                ListAppend(ra, first, last);
            }
        }
    }

    // The mutual cutting as the plain box-list loop, restarted at the head after every cut, with
    // the rules of the pass: the partners of the head are the later boxes that touch its box
    // widened by Epsilon; a crossing point that is an end point of a polyline, or where cutting
    // would only leave a speck, does not cut that one; the head's pieces go to the end of the box
    // list before the partner's. Slow, but it fixes the pieces and their order to compare with.
    // Returns how many cuts it made.
    static int PlainTrunc(Adresa& first, Adresa& last) {
        struct TBox {
            Adresa Rec;
            TBoxXY Box;
        };
        const auto boxOf = [](Adresa r) {
            TBoxXY b;
            TEnPline::Envelope(r, b.Min, b.Max);
            return TBox{r, b};
        };
        std::vector<TBox> boxes;
        for (Adresa r : Records(first)) {
            ListRemove(r, first, last);
            boxes.push_back(boxOf(r));
        }
        const auto cut = [&](Adresa rec, const Osy& x, TSegRef sect) {
            for (Adresa p : PiecesOfCut(rec, x, sect)) {
                boxes.push_back(boxOf(p));
            }
        };
        const auto cuts = [](Adresa r, const Osy& x, TSegRef sect) {
            return !SamePoint(x, TEnPline::StartPt(r)) && !SamePoint(x, TEnPline::EndPt(r)) &&
                   !CutLeavesSpeck(*AsPline(r), x, sect);
        };
        // Far more cuts than the crossings of random lists need: a loop going round in circles.
        constexpr int MaxCuts = 20000;
        int cutsMade = 0;
        while (!boxes.empty()) {
            if (cutsMade > MaxCuts) {
                ADD_FAILURE() << "the plain loop does not end";
                for (const TBox& b : boxes) {
                    ListAppend(b.Rec, first, last);
                }
                return cutsMade;
            }
            const TBox a = boxes.front();
            const TBoxXY wide{{a.Box.Min.x - Epsilon, a.Box.Min.y - Epsilon},
                              {a.Box.Max.x + Epsilon, a.Box.Max.y + Epsilon}};
            bool restarted = false;
            for (std::size_t k = 1; k < boxes.size() && !restarted; ++k) {
                const TBox b = boxes[k];
                TSegRef s1 = 0;
                TSegRef s2 = 0;
                Osy x;
                if (!BoxesTouchAsQueried(wide, b.Box) ||
                    !TEnPline::CrossTestSect(a.Rec, b.Rec, s1, s2, x)) {
                    continue;
                }
                const bool cutA = cuts(a.Rec, x, s1);
                const bool cutB = cuts(b.Rec, x, s2);
                if (cutA) {
                    boxes.erase(boxes.begin());
                    cut(a.Rec, x, s1);
                }
                if (cutB) {
                    std::erase_if(boxes, [&](const TBox& e) { return e.Rec == b.Rec; });
                    cut(b.Rec, x, s2);
                }
                restarted = cutA || cutB;
                cutsMade += restarted ? 1 : 0;
            }
            if (!restarted) {
                boxes.erase(boxes.begin());
                ListAppend(a.Rec, first, last);
            }
        }
        return cutsMade;
    }

    Adresa First = nullptr;
    Adresa Last = nullptr;
    Adresa RefFirst = nullptr;
    Adresa RefLast = nullptr;
};

// A straight baseline of 50 segments along y = 0 from (0, 0) to (100, 0), up to (100, 5) and
// back in a zigzag of 49 segments, each crossing the baseline once inside one of its segments.
Shape ZigzagOverBaseline() {
    std::vector<Osy> pts;
    for (int i = 0; i <= 50; ++i) {
        pts.push_back({Extended(2 * i), 0});
    }
    pts.push_back({100, 5});
    for (int k = 0; k <= 48; ++k) {
        pts.push_back({Extended(99 - 2 * k), k % 2 == 0 ? Extended(-3) : Extended(5)});
    }
    return Straight(pts);
}

TEST_F(PlineCrossTest, DivideCutsTheFigureEightIntoItsThreePiecesInPlace) {
    Adresa before = Add(Straight({{-5, -5}, {-4, -5}}));
    Adresa eight = Add(Straight({{0, 0}, {2, 2}, {2, 0}, {0, 2}, {0, 0}}));
    Adresa after = Add(Straight({{5, 5}, {6, 5}}));
    TEnPline::Divide(eight, First, Last);

    const std::vector<Adresa> r = Records(First);
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r.front(), before);
    EXPECT_EQ(r.back(), after);
    ASSERT_EQ(AsPline(r[1])->V.size(), 1u);
    EXPECT_TRUE(SamePoint(AsPline(r[1])->Start, {0, 0}));
    EXPECT_TRUE(SamePoint(AsPline(r[1])->V[0].P, {1, 1}));
    const Adresa tri = r[2];
    const Adresa rest = r[3];
    EXPECT_TRUE(SamePoint(AsPline(tri)->Start, {1, 1}));
    ASSERT_EQ(AsPline(tri)->V.size(), 3u);
    EXPECT_TRUE(SamePoint(AsPline(tri)->V[0].P, {2, 2}));
    EXPECT_TRUE(SamePoint(AsPline(tri)->V[1].P, {2, 0}));
    EXPECT_TRUE(SamePoint(AsPline(tri)->V[2].P, {1, 1}));
    EXPECT_EQ(PlineTest::State(tri) & DirClosed, DirClosed);
    EXPECT_TRUE(SamePoint(AsPline(rest)->Start, {1, 1}));
    ASSERT_EQ(AsPline(rest)->V.size(), 2u);
    EXPECT_TRUE(SamePoint(AsPline(rest)->V[0].P, {0, 2}));
    EXPECT_TRUE(SamePoint(AsPline(rest)->V[1].P, {0, 0}));
    EXPECT_EQ(PlineTest::State(rest), 0);
}

TEST_F(PlineCrossTest, DivideReplacesASimplePolylineByACopyAtEitherEnd) {
    for (int where = 0; where < 3; ++where) {
        SCOPED_TRACE(where);
        ListFree(First, Last);
        Adresa a = Add(Straight({{0, 0}, {1, 0}}));
        Adresa b = Add(Straight({{0, 5}, {10, 5}, {10, 10}}));
        Adresa c = Add(Straight({{0, 9}, {1, 9}}));
        const Adresa target = where == 0 ? a : (where == 1 ? b : c);
        Adresa keep = EntClone(target);
        TEnPline::Divide(target, First, Last);
        const std::vector<Adresa> r = Records(First);
        ASSERT_EQ(r.size(), 3u);
        EXPECT_TRUE(SameGeometry(r[static_cast<std::size_t>(where)], keep));
        Adresa kf = keep;
        Adresa kl = keep;
        ListFree(kf, kl);
    }
}

TEST_F(PlineCrossTest, DivideOfAManyCrossingPolylineKeepsThePlainOrder) {
    // 100 segments: the index of segment boxes is used; 49 crossings cut both branches.
    Adresa src = Add(ZigzagOverBaseline());
    const Extended len = TEnPline::Length(src);
    ReferenceDivide(src, RefFirst, RefLast);
    TEnPline::Divide(src, First, Last);

    // Cutting both passes through each of the 25 crossings of a downward zigzag segment (the
    // first at x = 99.375, then 95.75 down to 3.75 in steps of 4) leaves no piece crossing
    // itself: each upward crossing then lies between two different pieces.
    EXPECT_EQ(ListCount(First), 1 + 2 * 25);
    EXPECT_NEAR(TotalLength(First), len, LenTol);
    for (Adresa r = First; r != nullptr; r = r->Next) {
        Osy p1;
        Osy p2;
        TSegRef seg = 0;
        EXPECT_EQ(TEnPline::LoopTest(r, p1, p2, seg), 0);
    }
    ExpectSameLists(First, RefFirst);
    // The 24 upward crossings are left for the mutual cutting, two more pieces each.
    TEnPline::PlineTrunc(First, Last);
    EXPECT_EQ(ListCount(First), 1 + 2 * 49);
}

// A random polyline with arcs, most crossing itself many times: a grid walk (shared vertices,
// collinear overlaps, crossings at vertices) or free points, repeated vertices, arcs of all
// sizes up to nearly full turns and of enormous radius; open or closed, short or long enough
// for the index of segment boxes. MayBeGrid false: free points only.
Shape RandomShape(std::mt19937& rng, bool MayBeGrid = true) {
    const auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(rng() % n); };
    static constexpr Extended Angles[] = {0.3L, -0.3L, HalfPi, -HalfPi, 3, -3, 6, 1e-8L, -2e-8L};
    const bool grid = MayBeGrid && pick(2) == 0;
    const auto point = [&]() -> Osy {
        if (grid) {
            return {Extended(pick(6)), Extended(pick(6))};
        }
        return {Extended(pick(100000)) / 9973, Extended(pick(100000)) / 9973};
    };
    Shape s{point(), {}};
    const std::uint32_t n = 3 + (pick(4) == 0 ? pick(60) : pick(12));
    for (std::uint32_t k = 0; k < n; ++k) {
        const Extended a = pick(5) < 2 ? Angles[pick(9)] : 0;
        Osy p = pick(20) == 0 && !s.v.empty() ? s.v.back().P : point();
        if (k + 1 == n && pick(2) == 0) {
            p = s.start;
        }
        s.v.push_back({a, p});
    }
    return s;
}

// Divide proves a polyline simple only where its self-crossing test finds no crossing: one
// that another segment crosses at its start point stays whole, as a cut there would only leave a
// speck, but it is not proved.
TEST_F(PlineCrossTest, DivideProvesOnlyWhatItsSelfCrossingTestFindsSimple) {
    struct Case {
        std::string name;
        Shape shape;
        bool crosses;
        std::size_t pieces;
    };
    const std::vector<Case> cases = {
        {"square", Straight({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}), false, 1},
        // The first segment an arc of radius 1.3e12, crossed 1e-6 after its start: within the
        // round-off of points on it, so the crossing is its start.
        {"crossed at its start",
         {{0, 0}, {{1.5e-9L, {2000, 0}}, {0, {2000, 1}}, {0, {1e-6L, 1}}, {0, {1e-6L, -1}}}},
         true,
         1},
        {"figure eight", Straight({{0, 0}, {2, 2}, {2, 0}, {0, 2}, {0, 0}}), true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Adresa probe = Add(c.shape);
        Osy p1;
        Osy p2;
        TSegRef seg = 0;
        EXPECT_EQ(TEnPline::LoopTest(probe, p1, p2, seg) > 0, c.crosses);
        EXPECT_EQ(DivideBothWays(c.shape).Pieces, c.pieces);
    }
}

// A head piece is tested again only on the pairs its parent's scan did not pass: all of them
// when the cut was on the second segment of the crossing pair (another segment passing through
// the start point), else those with the cut segment. Each against the plain loop.
TEST_F(PlineCrossTest, DivideTestsAHeadOnThePairsItsParentDidNotPass) {
    struct Case {
        std::string name;
        Shape shape;
        int pieces;
    };
    const std::vector<Case> cases = {
        // The last segment runs through the start and is cut there: the head, the closed loop
        // before it, crosses itself at (3, 1), a pair the first scan never reached.
        {"cut on the later segment",
         Straight({{0, 0}, {2, 0}, {4, 2}, {4, 0}, {2, 2}, {-1, 1}, {1, -1}}),
         4},
        // Cut at (3, 1) on segment 2, the first of its pair: the head keeps the two lines
        // before it. The rest is cut at (3, 1) again, then its last piece at (1, 2) on its
        // second segment, and that piece's tail once more.
        {"cut on the first segment",
         Straight({{-2, -1}, {0, 0}, {2, 0}, {4, 2}, {4, 0}, {2, 2}, {0, 2}, {1, 3}, {1, 1}}),
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DivideBothWays(c.shape).Pieces, c.pieces);
    }
}

// Random polylines (RandomShape), each against the plain loop.
TEST_F(PlineCrossTest, DivideMatchesThePlainLoopOnRandomPolylines) {
    std::mt19937 rng(36);
    int cut = 0;
    int found = 0;
    for (int it = 0; it < 3000; ++it) {
        SCOPED_TRACE(it);
        const TDivided d = DivideBothWays(RandomShape(rng));
        cut += d.Pieces > 1 ? 1 : 0;
        found += d.Found ? 1 : 0;
        if (HasFailure()) {
            return;
        }
    }
    // Most of them are cut, some not at all.
    EXPECT_GT(cut, 1500);
    EXPECT_LT(cut, 2990);
    EXPECT_GE(found, cut);
}

// A long polyline (more segments than are scanned pair by pair) without repeated vertices, so
// that Divide cuts it in place, crossing itself many times: a grid walk (crossings at vertices,
// collinear overlaps), free points, or a ring of loops such as a raw offset makes; straight
// segments and arcs of all sizes, open or closed.
Shape LongShape(std::mt19937& rng) {
    const auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(rng() % n); };
    static constexpr Extended Angles[] = {0.3L, -0.3L, HalfPi, -HalfPi, 3, -3, 6, 1e-8L, 0.05L};
    const std::uint32_t kind = pick(3);
    const std::uint32_t n = 33 + pick(120);
    const std::uint32_t loops = 3 + pick(20);
    const auto point = [&](std::uint32_t k) -> Osy {
        if (kind == 0) {
            return {Extended(pick(8)), Extended(pick(8))};
        }
        if (kind == 1) {
            return {Extended(pick(100000)) / 9973, Extended(pick(100000)) / 9973};
        }
        const Extended t = TwoPi * k / n;
        return {50 * std::cos(t) + 4 * std::cos(loops * t),
                50 * std::sin(t) + 4 * std::sin(loops * t)};
    };
    Shape s{point(0), {}};
    for (std::uint32_t k = 1; k <= n; ++k) {
        const Osy p = k == n && pick(2) == 0 ? s.start : point(k % n);
        if (SamePoint(p, s.v.empty() ? s.start : s.v.back().P)) {
            continue;
        }
        s.v.push_back({pick(5) < 2 ? Angles[pick(9)] : 0, p});
    }
    return s;
}

// Given their prepared segments and first crossing, the pieces of long polylines are tested on
// the grid of those segments and take the segments over where they are the whole's own: the
// pieces must still be the plain loop's.
TEST_F(PlineCrossTest, DivideOfPreparedLongPolylinesMatchesThePlainLoop) {
    std::mt19937 rng(38);
    int found = 0;
    int pieces = 0;
    for (int it = 0; it < 300; ++it) {
        SCOPED_TRACE(it);
        const TDivided d = DivideBothWays(LongShape(rng), true);
        found += d.Found ? 1 : 0;
        pieces += d.Found ? d.Pieces : 0;
        if (HasFailure()) {
            return;
        }
    }
    EXPECT_GT(found, 250);
    EXPECT_GT(pieces, 20 * found);
}

TEST_F(PlineCrossTest, DivideEndsOnDamagedInput) {
    struct Case {
        std::string name;
        Shape shape;
    };
    const std::vector<Case> cases = {
        {"duplicate points", Straight({{0, 0}, {4, 0}, {4, 0}, {4, 4}, {2, -2}, {2, -2}})},
        {"runs back over itself", Straight({{0, 0}, {10, 0}, {3, 0}, {8, 0}, {1, 0}})},
        {"closed and crossing at the start",
         Straight({{0, 0}, {4, 0}, {4, 4}, {0, 0}, {-2, 2}, {-2, -2}, {0, 0}})},
        {"many segments through one point",
         Straight({{0, 0}, {2, 2}, {-2, -2}, {2, -2}, {-2, 2}, {0, 2}, {0, -2}, {2, 0}, {-2, 0}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListFree(First, Last);
        Adresa src = Add(c.shape);
        const Extended len = TEnPline::Length(src);
        TEnPline::Divide(src, First, Last);
        ASSERT_NE(First, nullptr);
        EXPECT_NEAR(TotalLength(First), len, LenTol);
    }
}

// Outlines with arcs of enormous radius (angles of 1e-8 over a few millimetres) next to ordinary
// ones: their crossings were computed metres off or found again a hair beyond every cut, and
// Divide made swarms of pieces lying over each other. Each piece count is bounded by the pairs
// of segments; the pieces together are exactly as long as the source.
TEST_F(PlineCrossTest, DivideNearHugeArcsMakesNoSwarm) {
    const std::vector<Shape> cases = {
        {{3.9999999900000000001L, 1},
         {{3, {2, 2.0000009999999999999L}},
          {-0.49999999970000000001L, {0, -1e-08L}},
          {1e-08L, {4.0000000099999999999L, 4.0000010000000000001L}},
          {Pi, {3.0000009999999999999L, 3.0000009999999999999L}},
          {0, {2.0000009999999999999L, 3}},
          {2.9999999900000000001L, {3e-10L, 3.0000000003000000001L}}}},
        {{3, 0},
         {{-0.5L, {3e-10L, 0}},
          {-1e-08L, {0, 3}},
          {-0.5L, {1, 0.99999999000000000001L}},
          {-0.5L, {3.0000009999999999999L, 2}},
          {2.9999999900000000001L, {0, 4.0000000003000000001L}},
          {Pi, {3, 0}}}},
        {{1e-08L, 4},
         {{-1.5707963367948966193L, {1, 3}},
          {3.1415926538897932386L, {1, 1}},
          {-1e-08L, {3.0000000003000000001L, 0.99999999000000000001L}},
          {0, {4, 3}},
          {-HalfPi, {1.00000001L, 1}},
          {3, {3, 1e-06L}}}},
        // A huge arc from (4, 4) to (1, 1) crossed by a quarter arc: one crossing, two cuts.
        {{4.0000000099999999999L, 4.0000000099999999999L},
         {{1e-08L, {1.000001L, 1.000001L}},
          {HalfPi, {2.9999999900000000001L, 4}},
          {0, {4.0000000099999999999L, 4.0000000099999999999L}}}},
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(k);
        ListFree(First, Last);
        Adresa src = Add(cases[k]);
        const Extended length = TEnPline::Length(src);
        const std::size_t n = cases[k].v.size();
        TEnPline::Divide(src, First, Last);
        EXPECT_LE(static_cast<std::size_t>(ListCount(First)), 2 * n * (n - 1) + 1);
        EXPECT_NEAR(TotalLength(First), length, LenTol);
        for (Adresa r = First; r != nullptr; r = r->Next) {
            EXPECT_GT(TEnPline::Length(r), Epsilon);
        }
    }
    EXPECT_EQ(ListCount(First), 3); // the last case: start to crossing, the loop, crossing to end
}

TEST_F(PlineCrossTest, CrossTestSectSkipsCommonEndsAndReportsTheFirstCrossing) {
    Adresa a = Add(Straight({{0, 0}, {10, 0}}));
    Adresa touching = Add(Straight({{10, 0}, {10, 5}}));
    Adresa tee = Add(Straight({{5, 5}, {5, 0}}));
    Adresa crossing = Add(Straight({{-1, -1}, {2, 2}, {3, 2}, {3, -3}}));
    Adresa apart = Add(Straight({{10 + 2 * Epsilon + 1e-10L, 0}, {12, 0}}));
    TSegRef s1 = 99;
    TSegRef s2 = 99;
    Osy x;
    EXPECT_FALSE(TEnPline::CrossTestSect(a, touching, s1, s2, x));
    EXPECT_FALSE(TEnPline::CrossTestSect(a, apart, s1, s2, x));
    ASSERT_TRUE(TEnPline::CrossTestSect(a, tee, s1, s2, x));
    EXPECT_TRUE(SamePoint(x, {5, 0}));
    ASSERT_TRUE(TEnPline::CrossTestSect(a, crossing, s1, s2, x));
    EXPECT_TRUE(SamePoint(x, {0, 0})); // the first segment of the second one crosses first
    EXPECT_EQ(s1, 0u);
    EXPECT_EQ(s2, 0u);
    ASSERT_TRUE(TEnPline::CrossTestSect(crossing, a, s1, s2, x));
    EXPECT_EQ(s1, 0u);

    // A vertex of one met exactly by an end or a vertex of the other counts: it is an end of
    // the segments that meet there, but not of both polylines.
    Adresa bend = Add(Straight({{0, 0}, {4, 0}, {10, 0}}));
    Adresa vee = Add(Straight({{0, 4}, {4, 0}, {8, 4}}));
    for (Adresa other : {Add(Straight({{4, 0}, {4, 5}})), Add(Straight({{4, 5}, {4, 0}})), vee}) {
        ASSERT_TRUE(TEnPline::CrossTestSect(bend, other, s1, s2, x));
        EXPECT_TRUE(SamePoint(x, {4, 0}));
        EXPECT_EQ(s1, 0u);
        ASSERT_TRUE(TEnPline::CrossTestSect(other, bend, s1, s2, x));
        EXPECT_TRUE(SamePoint(x, {4, 0}));
        EXPECT_EQ(s2, 0u);
    }
    EXPECT_FALSE(TEnPline::CrossTestSect(bend, Add(Straight({{0, 0}, {0, 5}})), s1, s2, x));
}

TEST_F(PlineCrossTest, CrossTestSectWithALongPolylineFindsTheFirstPairInScanOrder) {
    // The zigzag has more segments than the direct scan takes; both roles are tried.
    Adresa zig = Add(ZigzagOverBaseline());
    Adresa cutter = Add(Straight({{50.5, -10}, {50.5, 10}, {20.5, 10}, {20.5, -10}}));
    TSegRef s1 = 0;
    TSegRef s2 = 0;
    Osy x;
    ASSERT_TRUE(TEnPline::CrossTestSect(cutter, zig, s1, s2, x));
    EXPECT_EQ(s1, 0u);
    EXPECT_TRUE(SamePoint(x, {50.5, 0})); // the baseline comes first along the zigzag
    EXPECT_EQ(s2, 25u);
    ASSERT_TRUE(TEnPline::CrossTestSect(zig, cutter, s1, s2, x));
    EXPECT_EQ(s1, 10u); // baseline segment 20.5 lies on
    EXPECT_EQ(s2, 2u);
    EXPECT_TRUE(SamePoint(x, {20.5, 0}));
}

TEST_F(PlineCrossTest, PlineTruncCutsAtEveryCrossing) {
    struct Case {
        std::string name;
        std::vector<Shape> shapes;
        int pieces;
    };
    std::vector<Shape> grid;
    for (int i = 0; i < 10; ++i) {
        grid.push_back(Straight({{0, i + 0.5L}, {10, i + 0.5L}}));
        grid.push_back(Straight({{i + 0.5L, 0}, {i + 0.5L, 10}}));
    }
    const std::vector<Case> cases = {
        {"two crossing lines", {Straight({{0, 0}, {10, 10}}), Straight({{0, 10}, {10, 0}})}, 4},
        {"T-junction", {Straight({{0, 0}, {10, 0}}), Straight({{5, 5}, {5, 0}})}, 3},
        {"end to end", {Straight({{0, 0}, {10, 0}}), Straight({{10, 0}, {10, 5}})}, 2},
        {"grid of 10 by 10", grid, 20 * 11},
        {"identical duplicates", {Straight({{0, 0}, {10, 0}}), Straight({{0, 0}, {10, 0}})}, 2},
        {"collinear overlap", {Straight({{0, 0}, {10, 0}}), Straight({{4, 0}, {20, 0}})}, 4},
        {"zero-length segment on a crossing",
         {Straight({{0, 0}, {5, 0}, {5, 0}, {10, 0}}), Straight({{5, -5}, {5, 5}})},
         4},
        {"self-crossing pieces", {ZigzagOverBaseline(), Straight({{30.5, -9}, {30.5, 9}})}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListFree(First, Last);
        ListFree(RefFirst, RefLast);
        Extended len = 0;
        for (const Shape& s : c.shapes) {
            len += TEnPline::Length(Add(s));
            Add(s, RefFirst, RefLast);
        }
        TEnPline::PlineTrunc(First, Last);
        ReferenceTrunc(RefFirst, RefLast);
        if (c.pieces > 0) {
            EXPECT_EQ(ListCount(First), c.pieces);
        }
        EXPECT_NEAR(TotalLength(First), len, LenTol);
        ExpectSameLists(First, RefFirst);
    }
}

// Where two polylines touch at an end point of both, nearly tangentially, they stay within
// Epsilon of each other over a stretch, and the crossings computed between their pieces scatter
// along it: they are that one touch, not new crossings to cut at again and again. A real second
// crossing after a shared end point is still cut.
TEST_F(PlineCrossTest, PlineTruncCutsATouchOnce) {
    // The right offset by 800 of an arc of radius about 2.4e7 m, and the circle of radius 800
    // about the arc's start, which the offset touches at its own start.
    const Osy s{-204, -3074};
    Osy os;
    Osy oe;
    Extended oa = 0;
    UniPline::OffsSect(s, {-2062, 21108}, -1e-6L, -HalfPi, 800, os, oe, oa);
    Add(Shape{os, {{oa, oe}}});
    Add(Shape{{s.x + 800, s.y}, {{Pi, {s.x - 800, s.y}}, {Pi, {s.x + 800, s.y}}}});
    const Extended len = TotalLength(First);
    TEnPline::PlineTrunc(First, Last);
    // Each cut at most once, within the stretch where they touch: 2 mm, as 800 mm of radius
    // lies within Epsilon of its tangent for sqrt(2 * 800 * Epsilon) on either side.
    EXPECT_LE(ListCount(First), 4);
    EXPECT_NEAR(TotalLength(First), len, 1e-12L * len);
    for (Adresa r = First; r != nullptr; r = r->Next) {
        EXPECT_TRUE(TEnPline::Length(r) > 1e-3L || Dist(TEnPline::StartPt(r), os) < 2e-3L);
    }

    // A line from the start of a circle through its centre's height crosses it again at (5, 5).
    ListFree(First, Last);
    Add(Straight({{0, 0}, {10, 10}}));
    Add(Shape{{0, 0}, {{Pi, {0, 10}}, {Pi, {0, 0}}}});
    TEnPline::PlineTrunc(First, Last);
    EXPECT_EQ(ListCount(First), 4);
    int atCrossing = 0;
    for (Adresa r = First; r != nullptr; r = r->Next) {
        atCrossing += SamePoint(TEnPline::StartPt(r), {5, 5}) ? 1 : 0;
    }
    EXPECT_EQ(atCrossing, 2);
}

// Random lists of short polylines of lines and arcs, crossing each other many times: the pieces
// and their order are those of the plain box-list loop.
TEST_F(PlineCrossTest, PlineTruncMatchesThePlainLoopOnRandomLists) {
    std::mt19937 rng(18);
    std::uniform_real_distribution<double> coord(0, 100);
    std::uniform_real_distribution<double> angle(-1.5, 1.5);
    for (int it = 0; it < 150; ++it) {
        SCOPED_TRACE(it);
        ListFree(First, Last);
        ListFree(RefFirst, RefLast);
        const int count = 2 + static_cast<int>(rng() % 20);
        for (int k = 0; k < count; ++k) {
            Shape s{{coord(rng), coord(rng)}, {}};
            for (int j = 0; j < 2; ++j) {
                s.v.push_back(
                    {rng() % 2 == 0 ? Extended(angle(rng)) : 0, {coord(rng), coord(rng)}});
            }
            Add(s);
            Add(s, RefFirst, RefLast);
        }
        TEnPline::PlineTrunc(First, Last);
        ReferenceTrunc(RefFirst, RefLast);
        ExpectSameLists(First, RefFirst);
    }
}

// Lists with many mutual crossings, bit for bit against the plain box-list loop: random
// polylines with arcs side by side, the pieces Divide makes of one (which share their end
// points), and fans of long, nearly parallel chords of a wavy curve, as the offsets make when
// they lengthen shallow corners.
TEST_F(PlineCrossTest, PlineTruncMatchesThePlainLoopBitForBit) {
    std::mt19937 rng(37);
    const auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(rng() % n); };
    std::uniform_real_distribution<double> unit(0, 1);
    int cutCases = 0;
    int uncutCases = 0;
    for (int it = 0; it < 1200; ++it) {
        SCOPED_TRACE(it);
        ListFree(First, Last);
        ListFree(RefFirst, RefLast);
        // Polylines side by side are the slowest for the plain loop: fewer of them.
        const std::uint32_t kind = it % 6 == 0 ? 0 : 1 + it % 2;
        if (kind == 0) {
            const std::uint32_t count = 2 + pick(2);
            for (std::uint32_t k = 0; k < count; ++k) {
                const Shape s = RandomShape(rng, false);
                Add(s, First, Last, static_cast<std::uint8_t>(1 + k % 3));
            }
        } else if (kind == 1) {
            Adresa src = Add(RandomShape(rng));
            TEnPline::Divide(src, First, Last);
        } else {
            // Chords of r = 10 + sin(w t) each lengthened by up to four chords at either end;
            // some bent into shallow arcs.
            const std::uint32_t n = 8 + pick(33);
            const Extended w = 1 + pick(5);
            const auto at = [&](Extended t) {
                const Extended r = 10 + std::sin(w * t);
                return Osy{r * std::cos(t), r * std::sin(t)};
            };
            const Extended step = 1.5L / n;
            for (std::uint32_t k = 0; k < n; ++k) {
                const Osy p = at(k * step);
                const Osy q = at((k + 1) * step);
                const Extended d = Dist(p, q);
                const Osy u{(q.x - p.x) / d, (q.y - p.y) / d};
                const Extended before = 4 * d * unit(rng);
                const Extended after = 4 * d * unit(rng);
                const Extended bend = pick(3) == 0 ? 0.2L * (unit(rng) - 0.5L) : 0;
                Add(Shape{{p.x - before * u.x, p.y - before * u.y},
                          {{bend, {q.x + after * u.x, q.y + after * u.y}}}},
                    First, Last);
            }
        }
        CloneInto(First, RefFirst, RefLast);
        const int before = ListCount(First);
        std::vector<Adresa> recs = Records(First);
        // Cutting nothing it keeps the very records, in the order they were finished.
        const bool none = TEnPline::PlineTruncCutsNone(First, Last);
        EXPECT_EQ(none, PlainTrunc(RefFirst, RefLast) == 0);
        if (none) {
            std::vector<Adresa> after = Records(First);
            std::sort(recs.begin(), recs.end());
            std::sort(after.begin(), after.end());
            EXPECT_EQ(after, recs);
        }
        ExpectIdenticalLists(First, RefFirst);
        cutCases += ListCount(First) > before ? 1 : 0;
        uncutCases += none ? 1 : 0;
        if (HasFailure()) {
            return;
        }
    }
    // Most lists are cut, many of them many times over; some not at all.
    EXPECT_GT(cutCases, 900) << cutCases;
    EXPECT_GT(uncutCases, 0) << uncutCases;
}

// A list made to stress the crossing windows of the mutual cutting, scaled by Scale about
// Origin: fans of long chords nearly parallel (1e-9 to 1e-3 rad apart, some exactly), some
// broken in two on their line or bent into shallow arcs; chords ending on others or touching
// them within 0 to 4 Epsilon; collinear overlaps; arcs crossed many times; and chords with a
// repeated vertex, whose pieces the windows do not track.
std::vector<Shape> WindowStressList(std::mt19937& rng) {
    const auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(rng() % n); };
    std::uniform_real_distribution<double> unit(0, 1);
    const Extended scale = std::pow(10.0L, static_cast<int>(pick(8)) - 3);
    static constexpr Extended Origins[] = {0, 0, 1e3L, -4e4L, 1e5L};
    const Extended origin = Origins[pick(5)] * (scale < 1 ? 1 : scale);
    const auto at = [&](Extended x, Extended y) {
        return Osy{origin + scale * x, origin / 3 + scale * y};
    };
    const Extended theta0 = TwoPi * unit(rng);
    const Osy u{std::cos(theta0), std::sin(theta0)};
    std::vector<Shape> out;
    const std::uint32_t chords = 3 + pick(12);
    for (std::uint32_t k = 0; k < chords; ++k) {
        const Extended tilt =
            pick(6) == 0 ? 0 : (pick(2) == 0 ? -1 : 1) * std::pow(10.0L, -9 + 6 * unit(rng));
        const Extended a = theta0 + tilt;
        const Osy d{std::cos(a), std::sin(a)};
        const Extended through = 10 * (unit(rng) - 0.5L);
        const Extended before = 2 + 10 * unit(rng);
        const Extended after = 2 + 10 * unit(rng);
        const Osy p{through * u.x - before * d.x, through * u.y - before * d.y};
        const Osy q{through * u.x + after * d.x, through * u.y + after * d.y};
        Shape s{at(p.x, p.y), {}};
        const std::uint32_t form = pick(6);
        if (form == 0) {
            const Extended m = unit(rng);
            s.v.push_back({0, at(p.x + m * (q.x - p.x), p.y + m * (q.y - p.y))});
        } else if (form == 1) {
            s.v.push_back({0, s.start}); // a repeated vertex
        }
        const Extended bend = form == 2 ? (unit(rng) - 0.5L) * std::pow(10.0L, -3 * unit(rng)) : 0;
        s.v.push_back({bend, at(q.x, q.y)});
        out.push_back(s);
    }
    // Chords ending on a chord of the fan, or touching it within up to 4 Epsilon across.
    const std::uint32_t touching = pick(6);
    for (std::uint32_t k = 0; k < touching && !out.empty(); ++k) {
        const Shape& host = out[pick(static_cast<std::uint32_t>(out.size()))];
        const Osy e = host.v.back().P;
        const Extended m = unit(rng);
        const Osy on{host.start.x + m * (e.x - host.start.x),
                     host.start.y + m * (e.y - host.start.y)};
        static constexpr Extended Gaps[] = {0, 0.5L, 1, 2, 4};
        const Extended gap = Gaps[pick(5)] * Epsilon * (pick(2) == 0 ? -1 : 1);
        const Osy end{on.x - u.y * gap, on.y + u.x * gap};
        const Extended a = TwoPi * unit(rng);
        const Osy far{end.x + scale * 5 * std::cos(a), end.y + scale * 5 * std::sin(a)};
        out.push_back(pick(2) == 0 ? Shape{end, {{0, far}}} : Shape{far, {{0, end}}});
    }
    // A collinear overlap of a chord.
    if (pick(3) == 0 && !out.empty()) {
        const Shape host = out[pick(static_cast<std::uint32_t>(out.size()))];
        const Osy e = host.v.back().P;
        const Extended m0 = unit(rng) - 0.3L;
        const Extended m1 = unit(rng) + 0.3L;
        const auto on = [&](Extended m) {
            return Osy{host.start.x + m * (e.x - host.start.x),
                       host.start.y + m * (e.y - host.start.y)};
        };
        out.push_back(Shape{on(m0), {{0, on(m1)}}});
    }
    // An arc, or a whole circle, through the fan.
    if (pick(3) == 0) {
        const Extended r = 2 + 6 * unit(rng);
        const Extended sweep = pick(2) == 0 ? Pi : 0.2L + 2.8L * unit(rng);
        const Osy c{scale * (unit(rng) - 0.5L), scale * (unit(rng) - 0.5L)};
        const auto onCircle = [&](Extended t) {
            return at(c.x / scale + r * std::cos(t), c.y / scale + r * std::sin(t));
        };
        const Extended t0 = TwoPi * unit(rng);
        Shape s{onCircle(t0), {{sweep, onCircle(t0 + sweep)}}};
        if (sweep == Pi) {
            s.v.push_back({Pi, s.start});
        }
        out.push_back(s);
    }
    return out;
}

// The crossing windows only spare tests that cannot find a crossing: cut with them from the
// first cut and without them, every list gives the same pieces bit for bit.
TEST_F(PlineCrossTest, PlineTruncWithCrossingWindowsMatchesItWithout) {
    std::mt19937 rng(40);
    constexpr std::size_t Never = std::numeric_limits<std::size_t>::max();
    int cutCases = 0;
    for (int it = 0; it < 2000; ++it) {
        SCOPED_TRACE(it);
        ListFree(First, Last);
        ListFree(RefFirst, RefLast);
        for (const Shape& s : WindowStressList(rng)) {
            Add(s);
            Add(s, RefFirst, RefLast);
        }
        const int before = ListCount(First);
        TEnPline::PlineTruncWindowsAfter(First, Last, 0);
        TEnPline::PlineTruncWindowsAfter(RefFirst, RefLast, Never);
        ExpectIdenticalLists(First, RefFirst);
        cutCases += ListCount(First) > before + 10 ? 1 : 0;
        if (HasFailure()) {
            return;
        }
    }
    // Most lists are cut many times over.
    EXPECT_GT(cutCases, 1000) << cutCases;
}

// A ring of loops such as a raw offset makes, the pieces of which touch where they were cut and
// cross their neighbours: 40 to 160 segments about a circle with 3 to 40 loops, lines and arcs
// (shallow, quarter and half turns), at scales 1e-3 to 1e4 and up to 1e5 from the origin.
Shape LoopRing(std::mt19937& rng) {
    const auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(rng() % n); };
    static constexpr Extended Angles[] = {0.05L, -0.05L, HalfPi, -HalfPi, 3, 1e-8L, 0.3L};
    const Extended scale = std::pow(10.0L, Extended(pick(8)) - 3);
    const Osy origin{scale * pick(100) * (pick(3) == 0 ? 1000 : 1), scale * pick(100)};
    const std::uint32_t n = 40 + pick(121);
    const std::uint32_t loops = 3 + pick(38);
    const Extended depth = 2 + pick(10);
    const auto point = [&](std::uint32_t k) -> Osy {
        const Extended t = TwoPi * k / n;
        return {origin.x + scale * (50 * std::cos(t) + depth * std::cos(loops * t)),
                origin.y + scale * (50 * std::sin(t) + depth * std::sin(loops * t))};
    };
    Shape s{point(0), {}};
    for (std::uint32_t k = 1; k <= n; ++k) {
        s.v.push_back({pick(3) == 0 ? Angles[pick(7)] : 0, k == n ? s.start : point(k)});
    }
    return s;
}

// The pieces DivideFound cuts a polyline into, cut mutually with their segments taken from the
// polyline's prepared ones, against PlineTrunc bit for bit: with the offsets it reported, and with
// offsets that are wrong (one segment off, beyond the end, missing, given for records that are
// not in the list) or prepared segments of another polyline, which may only cost time; so may the
// arcs at the pieces' ends handed on with their geometry when they are another piece's. Half the
// arcs of the whole have their geometry worked out before, half not.
TEST_F(PlineCrossTest, PlineTruncOfDividedPiecesMatchesPlineTrunc) {
    std::mt19937 rng(41);
    const auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(rng() % n); };
    enum { Reported, OneOff, Beyond, SomeMissing, OtherWhole, OthersEndArcs, Variants };
    int cutCases = 0;
    std::size_t arcsHanded = 0;
    for (int it = 0; it < 1500; ++it) {
        SCOPED_TRACE(it);
        ListFree(First, Last);
        ListFree(RefFirst, RefLast);
        const Shape shape = it % 2 == 0 ? RandomShape(rng) : LoopRing(rng);
        const Shape other = LoopRing(rng);
        Adresa src = Add(shape);
        TPreparedSegments prep(*AsPline(src), TPreparedSegments::TReachBoxesLater{});
        Osy p1;
        Osy p2;
        TSegRef seg = 0;
        if (TEnPline::LoopTestPrepared(src, prep, p1, p2, seg) == 0) {
            continue;
        }
        prep.Complete();
        for (std::size_t k = 0; k < prep.Segs.size(); ++k) {
            if (!prep.Segs[k].Straight && pick(2) == 0) {
                prep.Segs[k].Arc();
            }
        }
        std::vector<TEnPline::TPieceOffset> offsets;
        TEnPline::DivideFound(src, prep, p1, seg, First, Last, &offsets);
        ASSERT_EQ(offsets.size(), static_cast<std::size_t>(ListCount(First)));
        for (const TEnPline::TPieceOffset& o : offsets) {
            arcsHanded += o.EndArcCount;
        }
        const int variant = it % Variants;
        Adresa stray = nullptr;
        Adresa strayLast = nullptr;
        if (variant == OneOff) {
            for (TEnPline::TPieceOffset& o : offsets) {
                o.Offset = o.Offset == 0 || pick(2) == 0 ? o.Offset + 1 : o.Offset - 1;
            }
        } else if (variant == Beyond) {
            for (TEnPline::TPieceOffset& o : offsets) {
                o.Offset = pick(2) == 0 ? prep.Segs.size() + pick(3)
                                        : std::numeric_limits<std::size_t>::max() - pick(3);
            }
        } else if (variant == OthersEndArcs) {
            // Each piece gets the end arcs of the one after it.
            for (std::size_t k = 0; k + 1 < offsets.size(); ++k) {
                std::swap(offsets[k].EndArcs, offsets[k + 1].EndArcs);
                std::swap(offsets[k].EndArcCount, offsets[k + 1].EndArcCount);
            }
        } else if (variant == SomeMissing) {
            std::erase_if(offsets, [&](const TEnPline::TPieceOffset&) { return pick(2) == 0; });
            for (int k = 0; k < 3; ++k) {
                offsets.push_back({Add(other, stray, strayLast), pick(50)});
            }
        }
        const TPreparedSegments otherPrep(*AsPline(Add(other, stray, strayLast)));
        CloneInto(First, RefFirst, RefLast);
        const int before = ListCount(First);
        TEnPline::PlineTruncOfPieces(First, Last,
                                     variant == OtherWhole ? otherPrep.Segs : prep.Segs, offsets);
        TEnPline::PlineTrunc(RefFirst, RefLast);
        ListFree(stray, strayLast);
        ExpectIdenticalLists(First, RefFirst);
        cutCases += ListCount(First) > before ? 1 : 0;
        if (HasFailure()) {
            return;
        }
    }
    // Many piece sets are cut again where pieces cross.
    EXPECT_GT(cutCases, 600) << cutCases;
    // Most cuts of arcs hand their new arcs on.
    EXPECT_GT(arcsHanded, 1000u) << arcsHanded;
}

// Arcs with an end in common, every way round: circles from tangent there through barely and
// clearly crossing, sweeps from a hair to nearly a full turn, radii and places within the
// shortcut's sizes and beyond them, some with their other ends in common too. Wherever the
// shortcut claims the common end as the only meeting point, the rules as written must report
// nothing else.
TEST_F(PlineCrossTest, ArcsCommonEndShortcutMatchesThePlainRules) {
    static constexpr std::array<Extended, 7> Radii = {2e-3L, 2e-2L, 0.5L, 3, 120, 6e3L, 3e4L};
    static constexpr std::array<Extended, 4> Scales = {1, 800, 9e3L, 3e4L};
    static constexpr std::array<Extended, 9> Sweeps = {1e-4L, 1e-2L, 0.3L, 1.2L, HalfPi,
                                                       2.5L,  Pi,    5,    6.27L};
    // Turns of the second centre's direction from the first's, about the common end: tangent
    // circles at 0 and pi, and a hair off them.
    static constexpr std::array<Extended, 8> Turns = {0,  1e-9L,      1e-6L,      1e-3L,
                                                      Pi, Pi - 1e-6L, Pi + 1e-3L, 2};
    std::mt19937 rng(43);
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    const auto uniform = [&](Extended lo, Extended hi) {
        return lo + (hi - lo) * static_cast<Extended>(rng()) / static_cast<Extended>(rng.max());
    };
    int claimed = 0;
    int declined = 0;
    for (int t = 0; t < 60000; ++t) {
        const Extended scale = Scales[pick(Scales.size())];
        const Osy c{uniform(-scale, scale), uniform(-scale, scale)};
        const Extended r1 = Radii[pick(Radii.size())];
        const Extended r2 = pick(3) == 0 ? r1 : Radii[pick(Radii.size())];
        const Extended dir1 = uniform(0, TwoPi);
        const Extended dir2 = dir1 + (pick(2) == 0 ? Turns[pick(Turns.size())] : uniform(0, TwoPi));
        const Osy c1 = PolarOsy(c, r1, dir1);
        const Osy c2 = PolarOsy(c, r2, dir2);
        // Each arc leaves the common end along its circle by its sweep, either way round.
        const Extended sweep1 = (pick(2) == 0 ? 1 : -1) * Sweeps[pick(Sweeps.size())];
        const Extended sweep2 = (pick(2) == 0 ? 1 : -1) * Sweeps[pick(Sweeps.size())];
        const Osy e1 = PolarOsy(c1, r1, dir1 + Pi + sweep1);
        Osy e2 = PolarOsy(c2, r2, dir2 + Pi + sweep2);
        if (pick(8) == 0) {
            e2 = e1; // a lens: the other ends in common as well
        }
        // 0 both start at c, 1 both end there, 2 end on start, 3 start on end.
        const int way = static_cast<int>(pick(4));
        const bool start1 = way == 0 || way == 3;
        const bool start2 = way == 0 || way == 2;
        const TSegment s1 = start1 ? TSegment(c, e1, sweep1) : TSegment(e1, c, -sweep1);
        const TSegment s2 = start2 ? TSegment(c, e2, sweep2) : TSegment(e2, c, -sweep2);
        Osy common;
        if (!ArcsMeetOnlyAtCommonEnd(s1, s2, common)) {
            ++declined;
            continue;
        }
        ++claimed;
        EXPECT_EQ(common, c) << t;
        Osy i[2];
        const int n = IntersectSegmentsPlain(s1.A, s1.B, s1.Alfa, s2.A, s2.B, s2.Alfa, i[0], i[1]);
        for (int k = 0; k < n; ++k) {
            EXPECT_LE(std::fabs(i[k].x - c.x), CommonEndSlack) << t << " point " << k;
            EXPECT_LE(std::fabs(i[k].y - c.y), CommonEndSlack) << t << " point " << k;
        }
        if (HasFailure()) {
            return;
        }
    }
    // Both answers must be common, or the comparison proves little.
    EXPECT_GT(claimed, 6000) << claimed;
    EXPECT_GT(declined, 30000) << declined;
}

TEST_F(PlineCrossTest, PlineTruncKeepsUncutRecordsAndOtherKinds) {
    Adresa point = EntNewPoint(1, {3, 3});
    ListAppend(point, First, Last);
    Adresa a = Add(Straight({{0, 0}, {10, 0}}));
    Adresa b = Add(Straight({{5, 5}, {5, 0}}));
    Adresa far = Add(Straight({{50, 50}, {60, 50}}));
    TEnPline::PlineTrunc(First, Last);
    const std::vector<Adresa> r = Records(First);
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0], point);
    EXPECT_EQ(r[1], b); // finished first: only a is cut
    EXPECT_EQ(r[2], far);
    EXPECT_NE(r[3], a);
    EXPECT_EQ(r[3]->Layer, 3);
    EXPECT_TRUE(SamePoint(TEnPline::EndPt(r[3]), {5, 0}));
    EXPECT_TRUE(SamePoint(TEnPline::StartPt(r[4]), {5, 0}));
}

} // namespace
