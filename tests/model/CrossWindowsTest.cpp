#include "model/CrossWindows.h"

#include "model/Entity.h"
#include "model/Geom.h"
#include "model/PlineDir.h"
#include "model/PlineTestShapes.h"
#include "support/Fixture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using PlineTest::Shape;
using PlineTest::Straight;

class CrossWindowsTest : public DrawingListTest {
protected:
    void TearDown() override {
        ListFree(CutFirst, CutLast);
        DrawingListTest::TearDown();
    }

    Adresa Add(const Shape& s) {
        Adresa a = EntNewPline(1, s.start, s.v);
        ListAppend(a, First, Last);
        return a;
    }

    // The windows of the polylines under keys 0, 1, 2 ... in order.
    static TCrossingWindows WindowsOf(const std::vector<Adresa>& Recs) {
        std::vector<std::pair<std::size_t, const TPlineRec*>> live;
        for (Adresa r : Recs) {
            live.emplace_back(live.size(), AsPline(r));
        }
        std::optional<TCrossingWindows> w = TCrossingWindows::Build(live);
        EXPECT_TRUE(w.has_value());
        return std::move(*w);
    }

    // Cuts the polyline under Key at X on segment Sect, in place or through the builder, and
    // tells the windows; its pieces get the keys Next, Next + 1.
    std::vector<std::size_t> CutAt(TCrossingWindows& W, std::size_t Key, const Shape& S,
                                   const Osy& X, TSegRef Sect, bool Kept, std::size_t Next) {
        Adresa rec = EntNewPline(1, S.start, S.v);
        ListAppend(rec, CutFirst, CutLast);
        const TPlineRec& p = *AsPline(rec);
        const TCrossingWindows::TParent parent{Key, p.Start, p.V.back().P, p.V.size(), Kept};
        if (Kept) {
            TEnPline::BreakKeptPlineOnPoint(X, rec, Sect, CutFirst, CutLast);
        } else {
            TEnPline::BreakPlineOnPoint(X, rec, Sect, CutFirst, CutLast);
        }
        std::vector<std::pair<std::size_t, const TPlineRec*>> made;
        std::vector<std::size_t> keys;
        for (Adresa r = CutFirst; r != nullptr; r = r->Next) {
            keys.push_back(Next + made.size());
            made.emplace_back(keys.back(), AsPline(r));
        }
        W.Cut(parent, made);
        return keys;
    }

    // The list the cuts are made in.
    Adresa CutFirst = nullptr;
    Adresa CutLast = nullptr;
};

// The windows tell apart what the boxes cannot: long chords side by side, and a small arc
// beside a long diagonal, whose boxes overlap; and never those that meet, down to a touch
// within a few Epsilon.
TEST_F(CrossWindowsTest, PiecesApartAreToldApartAndPiecesThatMeetNever) {
    struct Case {
        std::string name;
        Shape other;
        bool meet;
    };
    const Shape diagonal = Straight({{0, 0}, {100, 100}});
    const std::vector<Case> cases = {
        {"parallel, 1 apart", Straight({{1, 0}, {101, 100}}), false},
        {"1e-9 rad off, 1e-3 apart", Straight({{0, 1e-3L}, {100, 100 + 1e-3L + 1e-7L}}), false},
        {"crossing", Straight({{0, 100}, {100, 0}}), true},
        {"ending 4 Epsilon off it", Straight({{50 + 4 * Epsilon, 50 - 4 * Epsilon}, {90, 0}}),
         true},
        {"ending on its end", Straight({{100, 100}, {120, 90}}), true},
        {"collinear, 1e-8 beyond its end", Straight({{100 + 1e-8L, 100 + 1e-8L}, {150, 150}}),
         true},
        {"a small arc beside it", Shape{{89, 10}, {{Pi, {91, 10}}}}, false},
        {"a small arc through it", Shape{{49, 50}, {{Pi, {51, 50}}}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListFree(First, Last);
        TCrossingWindows w = WindowsOf({Add(diagonal), Add(c.other)});
        EXPECT_EQ(w.MayMeet(0, 1), c.meet);
        EXPECT_EQ(w.MayMeet(1, 0), c.meet);
        EXPECT_TRUE(w.MayMeet(0, 0));
    }
}

// A piece cut in place is tracked along the part of the chord it keeps: the crossing near the
// chord's start can meet the head piece only. A piece cut through the builder is not tracked
// and may meet anything.
TEST_F(CrossWindowsTest, CutPiecesKeepTheirPartOfTheChordOrAreNotTracked) {
    const Shape diagonal = Straight({{0, 0}, {100, 100}});
    const Shape nearStart = Straight({{0, 40}, {40, 0}});
    const Shape beside = Straight({{1, 0}, {101, 100}});
    TCrossingWindows w = WindowsOf({Add(diagonal), Add(nearStart), Add(beside)});
    ASSERT_TRUE(w.MayMeet(0, 1));
    ASSERT_FALSE(w.MayMeet(0, 2));

    const std::vector<std::size_t> kept = CutAt(w, 0, diagonal, {60, 60}, 0, true, 3);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_TRUE(w.Tracked(kept[0]));
    EXPECT_TRUE(w.Tracked(kept[1]));
    EXPECT_TRUE(w.MayMeet(kept[0], 1));
    EXPECT_FALSE(w.MayMeet(kept[1], 1));
    EXPECT_FALSE(w.MayMeet(1, kept[1]));
    EXPECT_FALSE(w.MayMeet(kept[1], 2));

    ListFree(CutFirst, CutLast);
    const std::vector<std::size_t> built = CutAt(w, 2, beside, {51, 50}, 0, false, 5);
    ASSERT_EQ(built.size(), 2u);
    EXPECT_FALSE(w.Tracked(built[1]));
    EXPECT_TRUE(w.MayMeet(built[1], kept[1])); // as far apart as before
    EXPECT_TRUE(w.MayMeet(kept[1], built[1]));

    // A cut point 20 Epsilon off the chord, within the drift a tracked piece may have: a chord
    // that touches the piece there and runs beside the chord, farther from it than the crossing
    // tests' tolerance, may still meet the piece.
    ListFree(CutFirst, CutLast);
    const Extended off20 = 20 * Epsilon / std::sqrt(2.0L);
    const Osy x{60 - off20, 60 + off20};
    const Shape alongside = Straight({x, {x.x + 10, x.y + 10}});
    TCrossingWindows drifted = WindowsOf({Add(diagonal), Add(alongside)});
    const std::vector<std::size_t> near = CutAt(drifted, 0, diagonal, x, 0, true, 2);
    ASSERT_EQ(near.size(), 2u);
    EXPECT_TRUE(drifted.Tracked(near[0]));
    EXPECT_TRUE(drifted.MayMeet(near[0], 1));
    EXPECT_TRUE(drifted.MayMeet(1, near[1]));

    // A cut point off the chord by more than the drift allowed: that piece is not tracked.
    ListFree(CutFirst, CutLast);
    const std::vector<std::size_t> off = CutAt(w, 1, nearStart, {20, 20 + 1e-3L}, 0, true, 7);
    ASSERT_EQ(off.size(), 2u);
    EXPECT_FALSE(w.Tracked(off[0]));
    EXPECT_FALSE(w.Tracked(off[1]));
}

TEST_F(CrossWindowsTest, DamagedCoordinatesGiveNoWindows) {
    const Adresa a = Add(Straight({{0, 0}, {1, 1}}));
    const Adresa b = Add(Straight({{0, 0}, {std::numeric_limits<Extended>::infinity(), 1}}));
    const Adresa huge = Add(Straight({{0, 0}, {1e200L, 1}}));
    for (Adresa bad : {b, huge}) {
        std::vector<std::pair<std::size_t, const TPlineRec*>> live{{0, AsPline(a)},
                                                                   {1, AsPline(bad)}};
        EXPECT_FALSE(TCrossingWindows::Build(live).has_value());
    }
}

// A long chord crossed by many short ones, the crossings spread along it, bunched at one
// place, or crowded at its ends: once it is cut at every crossing, each of its pieces is
// offered every chord crossing it and each chord every piece it crosses, and the partners
// named are exactly the live pieces MayMeet lets through.
TEST_F(CrossWindowsTest, PartnersOfLongListsAreThoseThatMayMeet) {
    struct Case {
        std::string name;
        std::vector<Extended> at; // where the chords cross the long one
    };
    std::mt19937 rng(18);
    std::uniform_real_distribution<double> unit(0, 1);
    const auto some = [&](int n, Extended from, Extended span) {
        std::vector<Extended> x;
        for (int k = 0; k < n; ++k) {
            x.push_back(from + span * static_cast<Extended>(unit(rng)));
        }
        return x;
    };
    const auto joined = [](std::vector<Extended> a, const std::vector<Extended>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<Case> cases = {
        {"spread", some(200, 1, 998)},
        {"bunched", joined(some(150, 500, 1e-6L), some(40, 1, 998))},
        {"crowded at the ends",
         joined(joined(some(90, 0.001L, 2), some(90, 998, 1.999L)), {0, 1e-7L, 1000})},
        {"the same point", joined(std::vector<Extended>(60, 321.5L), some(30, 300, 50))},
    };
    const Extended length = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListFree(First, Last);
        ListFree(CutFirst, CutLast);
        std::vector<Adresa> recs{Add(Straight({{0, 0}, {length, 0}}))};
        for (Extended x : c.at) {
            const Extended tilt = static_cast<Extended>(unit(rng)) - 0.5L;
            recs.push_back(Add(Straight({{x - tilt, -1}, {x + tilt, 1}})));
        }
        TCrossingWindows w = WindowsOf(recs);
        // The pieces of the long chord with their ranges along it.
        struct Piece {
            std::size_t key;
            Extended from;
            Extended to;
        };
        std::vector<Piece> pieces;
        std::vector<Extended> cuts = c.at;
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        std::size_t tail = 0;
        Extended tailFrom = 0;
        std::size_t next = recs.size();
        for (Extended x : cuts) {
            const std::vector<std::size_t> made =
                CutAt(w, tail, Straight({{tailFrom, 0}, {length, 0}}), {x, 0}, 0, true, next);
            ListFree(CutFirst, CutLast);
            next += made.size();
            ASSERT_FALSE(made.empty());
            if (made.size() == 2) {
                pieces.push_back({made[0], tailFrom, x});
                tailFrom = x;
            }
            tail = made.back();
        }
        pieces.push_back({tail, tailFrom, length});
        std::vector<std::size_t> live;
        for (const Piece& p : pieces) {
            ASSERT_TRUE(w.Tracked(p.key));
            live.push_back(p.key);
        }
        for (std::size_t k = 1; k <= c.at.size(); ++k) {
            live.push_back(k);
        }
        const auto crosses = [&](const Piece& p, std::size_t chord) {
            return c.at[chord - 1] >= p.from && c.at[chord - 1] <= p.to;
        };
        const auto check = [&](std::size_t head, const auto& mustMeet) {
            std::vector<std::size_t> partners;
            w.Partners(head, partners);
            for (std::size_t other : live) {
                const bool named =
                    std::find(partners.begin(), partners.end(), other) != partners.end();
                EXPECT_EQ(named, w.MayMeet(head, other)) << head << " with " << other;
                if (mustMeet(other)) {
                    EXPECT_TRUE(named) << head << " misses " << other;
                }
            }
        };
        for (const Piece& p : pieces) {
            check(p.key, [&](std::size_t other) {
                return other >= 1 && other <= c.at.size() && crosses(p, other);
            });
        }
        for (std::size_t chord = 1; chord <= c.at.size(); ++chord) {
            check(chord, [&](std::size_t other) {
                const auto p = std::find_if(pieces.begin(), pieces.end(),
                                            [other](const Piece& q) { return q.key == other; });
                return p != pieces.end() && crosses(*p, chord);
            });
        }
    }
}

// Ranges overlapping in every way (nested, long ones early, equal starts, points), inserted and
// erased at random: every search names exactly the ranges that reach into its window, in list
// order, as a walk through all of them does.
TEST(RangeListTest, SearchesNameExactlyTheRangesReachingTheWindow) {
    struct Range {
        std::size_t key;
        double t0;
        double t1;
    };
    struct Case {
        std::string name;
        double maxLength; // of the ranges, in a span of 100
        int longEvery;    // every so many a range of half the span (0: none)
    };
    const std::vector<Case> cases = {
        {"short ranges", 2, 0},
        {"short with long ones among them", 2, 7},
        {"points and short ones", 0.5, 0},
        {"long ranges", 60, 3},
    };
    std::mt19937 rng(43);
    std::uniform_real_distribution<double> unit(0, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRangeList list;
        std::vector<Range> live; // in list order
        std::size_t nextKey = 0;
        const auto search = [&](double lo, double hi) {
            std::vector<std::size_t> named;
            list.ForEachMeeting(lo, hi, [&named](std::size_t key) { named.push_back(key); });
            std::vector<std::size_t> reaching;
            for (const Range& r : live) {
                if (r.t0 <= hi && r.t1 >= lo) {
                    reaching.push_back(r.key);
                }
            }
            EXPECT_EQ(named, reaching) << "window " << lo << " .. " << hi;
        };
        for (int step = 0; step < 600; ++step) {
            if (live.empty() || unit(rng) < 0.6) {
                // Starts on a grid now and then, so that some ranges start together.
                double t0 = 100 * unit(rng);
                if (step % 5 == 0) {
                    t0 = std::floor(t0 / 10) * 10;
                }
                const bool isLong = c.longEvery > 0 && step % c.longEvery == 0;
                const double length = isLong ? 50 : c.maxLength * unit(rng) * (step % 4);
                const Range r{nextKey++, t0, t0 + length};
                list.Insert(r.key, r.t0, r.t1);
                const auto at = std::upper_bound(live.begin(), live.end(), r.t0,
                                                 [](double v, const Range& e) { return v < e.t0; });
                live.insert(at, r);
            } else {
                const auto k =
                    static_cast<std::ptrdiff_t>(unit(rng) * static_cast<double>(live.size()));
                const Range r = live[static_cast<std::size_t>(k)];
                list.Erase(r.key, r.t0);
                live.erase(live.begin() + k);
                list.Erase(r.key, r.t0); // gone already: nothing happens
            }
            const double lo = 110 * unit(rng) - 5;
            search(lo, lo + 3 * unit(rng));
            search(lo, lo);
        }
        search(-1e9, 1e9);
    }
}

} // namespace
