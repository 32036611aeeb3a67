#include "model/Nesting.h"

#include "PlineTestShapes.h"
#include "model/Entity.h"
#include "model/EntityOps.h"
#include "model/Geom.h"
#include "model/UniPline.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace PlineTest;

constexpr std::uint8_t GroupLayer = 7;
constexpr const char* NoOuterLog =
    "Err:NestContours: contours crossing or duplicated, each left in a group of its own";

// The axis-parallel square from (x0, y0) to (x1, y1), starting at (x0, y0) along the bottom
// (counter-clockwise) or up the left side (clockwise): its reference point is the middle of that
// first side.
Shape Square(Extended x0, Extended y0, Extended x1, Extended y1, bool Clockwise = false) {
    if (Clockwise) {
        return Straight({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}});
    }
    return Straight({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
}

Shape Circle(const Osy& C, Extended R) {
    Shape s{{C.x + R, C.y}, {}};
    for (int k = 1; k <= 4; ++k) {
        s.v.push_back({HalfPi, PolarOsy(C, R, k * HalfPi)});
    }
    s.v.back().P = s.start;
    return s;
}

using Groups = std::vector<std::vector<int>>;

std::string GroupsText(const Groups& g) {
    std::string s;
    for (const auto& grp : g) {
        s += "(";
        for (std::size_t i = 0; i < grp.size(); ++i) {
            s += (i ? " " : "") + std::to_string(grp[i]);
        }
        s += ")";
    }
    return s;
}

class NestingTest : public ListTest {
protected:
    // The contours appended to the list in order, their direction state made stale so that
    // nesting has to find it.
    std::vector<Adresa> MakeAll(const std::vector<Shape>& shapes) {
        std::vector<Adresa> recs;
        for (const Shape& s : shapes) {
            Adresa a = MakePline(s, First, Last, 1);
            AsPline(a)->DirFlags = 0;
            recs.push_back(a);
        }
        return recs;
    }

    // The result as input indices per group; checks on the way that the list holds only groups
    // on GroupLayer, that each record given appears exactly once, and the flags.
    Groups Read(const std::vector<Adresa>& recs, const std::string& name) {
        std::map<Adresa, int> index;
        for (std::size_t i = 0; i < recs.size(); ++i) {
            index[recs[i]] = static_cast<int>(i);
        }
        std::vector<int> seen(recs.size(), 0);
        Groups out;
        Adresa prev = nullptr;
        for (Adresa g = First; g != nullptr; prev = g, g = g->Next) {
            EXPECT_EQ(g->Prev, prev) << name;
            if (g->Kind != ekGroup) {
                ADD_FAILURE() << name << ": a record that is not a group";
                continue;
            }
            EXPECT_EQ(g->Layer, GroupLayer) << name;
            EXPECT_EQ(g->Flags, FlagNew) << name;
            EXPECT_EQ(g->SavedFlags, 0) << name;
            const TGroupRec& grp = *AsGroup(g);
            EXPECT_EQ(grp.Count, ListCount(grp.First)) << name;
            std::vector<int> members;
            for (Adresa c = grp.First; c != nullptr; c = c->Next) {
                const auto it = index.find(c);
                if (it == index.end()) {
                    ADD_FAILURE() << name << ": a record that was not in the input";
                    continue;
                }
                ++seen[static_cast<std::size_t>(it->second)];
                members.push_back(it->second);
                if (c == grp.First) {
                    EXPECT_EQ(c->Flags, FlagSelected) << name << ": outer " << it->second;
                } else {
                    EXPECT_FALSE(EntityOps::IsSelected(c)) << name << ": island " << it->second;
                }
            }
            EXPECT_EQ(grp.Last, members.empty() ? nullptr : recs[members.back()]) << name;
            out.push_back(members);
        }
        EXPECT_EQ(Last, prev) << name;
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i], 1) << name << ": contour " << i << " placed " << seen[i] << " times";
        }
        return out;
    }
};

TEST_F(NestingTest, GroupsOuterContoursWithTheirDirectIslands) {
    struct Case {
        const char* name;
        std::vector<Shape> contours;
        Groups groups;
    };
    const Shape a = Square(0, 0, 100, 100);
    const Shape b = Square(10, 10, 90, 90);
    const Shape c = Square(20, 20, 80, 80);
    const Shape d = Square(30, 30, 70, 70);
    const std::vector<Case> cases = {
        {"one contour", {a}, {{0}}},
        {"two disjoint squares, in input order",
         {Square(0, 0, 10, 10), Square(20, 0, 30, 10)},
         {{0}, {1}}},
        // C lies two levels down: it goes back and is the outer contour of pass 2, whose groups
        // come first.
        {"A contains B contains C", {a, b, c}, {{2}, {0, 1}}},
        {"the same given innermost first", {c, b, a}, {{0}, {2, 1}}},
        {"four levels", {a, b, c, d}, {{2, 3}, {0, 1}}},
        {"two islands in input order",
         {a, Square(10, 10, 20, 20), Square(50, 50, 60, 60)},
         {{0, 1, 2}}},
        {"islands listed before their outer", {Square(10, 10, 20, 20), a}, {{1, 0}}},
        {"separate outers, each with its island, interleaved",
         {Square(0, 0, 10, 10), Square(20, 0, 30, 10), Square(22, 2, 28, 8), Square(2, 2, 8, 8)},
         {{0, 3}, {1, 2}}},
        {"clockwise outer, counter-clockwise and clockwise islands",
         {Square(0, 0, 100, 100, true), Square(10, 10, 20, 20), Square(50, 50, 60, 60, true)},
         {{0, 1, 2}}},
        {"circles: the island's reference point lies on its first arc",
         {Circle({0, 0}, 50), Circle({0, 0}, 20), Circle({0, 0}, 10)},
         {{2}, {0, 1}}},
        // Only the first segment's midpoint counts: (10, 5) lies inside although the rest of
        // the island pokes out of the square.
        {"an island that crosses its outer",
         {Square(0, 0, 20, 20), Straight({{5, 5}, {15, 5}, {15, 30}, {5, 30}, {5, 5}})},
         {{0, 1}}},
        // Each island is tested against those still in the group: the first of two
        // counter-clockwise duplicates lies inside the second and goes back, then the second
        // lies inside nothing left and stays.
        {"duplicated counter-clockwise islands",
         {a, Square(10, 10, 20, 20), Square(10, 10, 20, 20), Square(50, 50, 60, 60)},
         {{1}, {0, 2, 3}}},
        {"a square inside an open outline stays alone",
         {Straight({{0, 0}, {100, 0}, {100, 100}, {0, 100}}), Square(10, 10, 20, 20)},
         {{0}, {1}}},
    };
    for (const Case& k : cases) {
        ListFree(First, Last);
        const std::vector<Adresa> recs = MakeAll(k.contours);
        NestContours(First, Last, GroupLayer);
        EXPECT_EQ(GroupsText(Read(recs, k.name)), GroupsText(k.groups)) << k.name;
        // The direction state is found afresh: 1 counter-clockwise, 3 clockwise, 0 open.
        for (std::size_t i = 0; i < recs.size(); ++i) {
            const Extended area = SignedArea(recs[i]);
            const bool open = !SamePoint(AsPline(recs[i])->Start, AsPline(recs[i])->V.back().P);
            const std::uint8_t want = open ? 0 : area > 0 ? DirClosed : DirClosed | DirClockwise;
            EXPECT_EQ(State(recs[i]), want) << k.name << ": contour " << i;
        }
    }
}

TEST_F(NestingTest, EmptyListStaysEmpty) {
    NestContours(First, Last, GroupLayer);
    EXPECT_EQ(First, nullptr);
    EXPECT_EQ(Last, nullptr);
}

TEST_F(NestingTest, PointsAndOpenPolylinesArePlacedLikeContours) {
    Adresa square = MakePline(Square(0, 0, 10, 10), First, Last, 1);
    Adresa inside = EntNewPoint(1, {5, 5});
    ListAppend(inside, First, Last);
    Adresa outside = EntNewPoint(1, {50, 5});
    ListAppend(outside, First, Last);
    Adresa line = MakePline(Straight({{2, 2}, {4, 4}}), First, Last, 1);
    NestContours(First, Last, GroupLayer);
    EXPECT_EQ(GroupsText(Read({square, inside, outside, line}, "mixed")),
              GroupsText({{0, 1, 3}, {2}}));
}

// Duplicated, crossing and degenerate contours used to leave a pass with no outer contour,
// after which the passes repeated for ever. Each must end with every contour placed once.
TEST_F(NestingTest, DamagedInputEndsWithEveryContourPlacedOnce) {
    // A and B each hold the other's reference point: (10, 5) lies in B, (2, 7) in A.
    const Shape a = Straight({{10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}});
    const Shape b = Square(2, 2, 12, 12, true);
    const Shape big = Square(-50, -50, 50, 50);
    Shape zeroFirst = Square(20, 20, 30, 30);
    zeroFirst.v.insert(zeroFirst.v.begin(), TVertex{0, zeroFirst.start});
    Shape repeated = Square(22, 22, 28, 28);
    repeated.v.insert(repeated.v.begin() + 2, repeated.v[1]);
    struct Case {
        const char* name;
        std::vector<Shape> contours;
        bool stuck; // no contour lies outside all others at some pass
        std::optional<Groups> groups;
    };
    const std::vector<Case> cases = {
        {"crossing pair", {a, b}, true, Groups{{0}, {1}}},
        {"crossing pair inside an outer", {big, a, b}, false, std::nullopt},
        {"crossing pair holding an island", {a, b, Square(4, 4, 6, 6)}, true, std::nullopt},
        // A point on a segment's line counts as left of it: inside a counter-clockwise
        // duplicate, outside a clockwise one.
        {"counter-clockwise duplicates",
         {Square(0, 0, 10, 10), Square(0, 0, 10, 10)},
         true,
         Groups{{0}, {1}}},
        {"clockwise duplicates",
         {Square(0, 0, 10, 10, true), Square(0, 0, 10, 10, true)},
         false,
         Groups{{0}, {1}}},
        {"duplicated outer with islands",
         {big, big, Square(0, 0, 10, 10), Square(20, 0, 30, 10)},
         true,
         std::nullopt},
        {"duplicated islands",
         {big, Square(0, 0, 10, 10), Square(0, 0, 10, 10)},
         false,
         std::nullopt},
        // Repeated vertices (zero-length segments) are passed over: the contours nest like
        // the squares they are.
        {"zero-length segments", {big, zeroFirst, repeated}, false, Groups{{2}, {0, 1}}},
        {"a polyline of one zero-length segment",
         {big, Shape{{1, 1}, {{0, {1, 1}}}}},
         false,
         Groups{{0, 1}}},
    };
    for (const Case& k : cases) {
        ListFree(First, Last);
        const std::size_t logBefore = LogMessages().size();
        const std::vector<Adresa> recs = MakeAll(k.contours);
        NestContours(First, Last, GroupLayer);
        const Groups got = Read(recs, k.name);
        if (k.groups) {
            EXPECT_EQ(GroupsText(got), GroupsText(*k.groups)) << k.name;
        }
        const auto log = LogMessages();
        const bool logged = std::count(log.begin() + static_cast<std::ptrdiff_t>(logBefore),
                                       log.end(), std::string(NoOuterLog)) > 0;
        EXPECT_EQ(logged, k.stuck) << k.name;
    }
}

// A record alone in the list is taken without its boxes; beside a far contour it goes through
// the whole test. Either way it becomes the outer record of a group of its own, marked alike.
TEST_F(NestingTest, ALoneRecordIsGroupedAsBesideAFarContour) {
    struct Case {
        const char* name;
        std::function<Adresa()> make;
    };
    const auto pline = [](const Shape& s) { return [s] { return EntNewPline(1, s.start, s.v); }; };
    const std::vector<Case> cases = {
        {"counter-clockwise square", pline(Square(0, 0, 10, 10))},
        {"clockwise square", pline(Square(0, 0, 10, 10, true))},
        {"open polyline", pline(Straight({{0, 0}, {10, 0}, {10, 10}}))},
        {"polyline without a segment", pline(Shape{{3, 4}, {}})},
        {"point",
         [] {
             return EntNewPoint(1, {5, 5});
         }},
        {"group with a selected member",
         [] {
             Adresa m = EntNewPline(1, {0, 0}, {{0, {10, 0}}, {0, {10, 10}}, {0, {0, 0}}});
             m->Flags = FlagSelected;
             return EntNewGroup(1, m, m, 1);
         }},
    };
    // The record's flags, its group's and those of its members, after nesting.
    const auto nested = [&](const Case& c, bool alone) {
        ListFree(First, Last);
        Adresa rec = c.make();
        rec->Flags = FlagNew | FlagSelected;
        ListAppend(rec, First, Last);
        if (!alone) {
            MakePline(Square(500, 500, 510, 510), First, Last, 1);
        }
        NestContours(First, Last, GroupLayer);
        std::string out;
        for (Adresa g = First; g != nullptr; g = g->Next) {
            const TGroupRec& grp = *AsGroup(g);
            if (grp.First != rec) {
                continue;
            }
            out += "group " + std::to_string(g->Kind) + " " + std::to_string(g->Layer) + " " +
                   std::to_string(g->Flags) + " " + std::to_string(grp.Count) + " " +
                   std::to_string(grp.Last == rec) + ", outer " + std::to_string(rec->Flags);
            if (rec->Kind == ekPline) {
                out += " dir " + std::to_string(State(rec));
            }
            if (rec->Kind == ekGroup) {
                for (Adresa m = AsGroup(rec)->First; m != nullptr; m = m->Next) {
                    out += ", member " + std::to_string(m->Flags);
                }
            }
        }
        return out;
    };
    for (const Case& c : cases) {
        const std::string alone = nested(c, true);
        EXPECT_EQ(ListCount(First), 1) << c.name;
        EXPECT_FALSE(alone.empty()) << c.name;
        EXPECT_EQ(alone, nested(c, false)) << c.name;
    }
}

TEST_F(NestingTest, ReferencePointOfEachKind) {
    struct Case {
        const char* name;
        Adresa rec;
        Osy point;
    };
    Adresa arc = EntNewPline(1, {10, 0}, {{HalfPi, {0, 10}}, {0, {0, 0}}});
    Adresa line = EntNewPline(1, {0, 0}, {{0, {4, 2}}, {0, {9, 9}}});
    Adresa bare = EntNewPline(1, {3, 4}, {});
    Adresa point = EntNewPoint(1, {7, 8});
    Adresa space = EntNewSpace(1, {1, 2, 3}, {{0, {5, 5, 5}}});
    const std::vector<Case> cases = {
        {"arc first: the arc's midpoint", arc, PolarOsy({0, 0}, 10, Pi / 4)},
        {"straight first: the chord's midpoint", line, {2, 1}},
        {"no segment: the start point", bare, {3, 4}},
        {"point", point, {7, 8}},
        {"3-D polyline: its start in plan", space, {1, 2}},
    };
    for (const Case& c : cases) {
        ListAppend(c.rec, First, Last);
        Osy p{99, 99};
        ContourRefPoint(c.rec, p);
        EXPECT_NEAR(double(p.x), double(c.point.x), 1e-12) << c.name;
        EXPECT_NEAR(double(p.y), double(c.point.y), 1e-12) << c.name;
    }
}

} // namespace
