// The centre-point specials: points at the centres of circles by diameter range, and short closed
// polylines moved to a layer and marked at their middle.
#include "commands/CircleCentres.h"
#include "commands/ShortContours.h"
#include "mainwin/LayerTable.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/UniPline.h"
#include "support/Fixture.h"

#include <cmath>
#include <vector>

namespace {

class CentrePointsTest : public LumenarchTest {
protected:
    void SetUp() override {
        LumenarchTest::SetUp();
        InitView(); // the layer names T1..T64
    }
    static Adresa Circle(Extended x, Extended y, Extended r) {
        return TEnPline::CircleAdd({x, y}, r, 1, TMainVars.DataStart, TMainVars.DataEnd);
    }
    static Adresa Rect(Extended x1, Extended y1, Extended x2, Extended y2, std::uint8_t layer = 1) {
        return TEnPline::RectangleAdd({x1, y1}, {x2, y2}, layer, TMainVars.DataStart,
                                      TMainVars.DataEnd);
    }
    static std::vector<Adresa> Drawing() {
        std::vector<Adresa> out;
        for (Adresa a = TMainVars.DataStart; a != nullptr; a = a->Next) {
            out.push_back(a);
        }
        return out;
    }
    // The points of the drawing as (layer, x, y), in list order.
    struct Pt {
        int layer;
        Extended x, y;
        bool operator==(const Pt& o) const {
            return layer == o.layer && std::fabs(x - o.x) < 1e-9 && std::fabs(y - o.y) < 1e-9;
        }
    };
    static std::vector<Pt> Points() {
        std::vector<Pt> out;
        for (Adresa a : Drawing()) {
            if (a->Kind == ekPoint) {
                out.push_back({a->Layer, AsPoint(a)->P.x, AsPoint(a)->P.y});
            }
        }
        return out;
    }
    static void Row(int n, const char* min, const char* max) {
        ZeltraCells.Min[static_cast<std::size_t>(n)] = min;
        ZeltraCells.Max[static_cast<std::size_t>(n)] = max;
    }
};

// Rows are inclusive at both ends; a circle in two rows gets a point for each; malformed rows
// and reversed ranges count for nothing.
TEST_F(CentrePointsTest, CirclesGetAPointPerMatchingRowOnItsLayer) {
    Adresa small = Circle(10, 10, 1.5); // diameter 3
    Circle(50, 20, 2);                  // diameter 4
    Row(5, "3", "3");
    Row(6, "2,5", "3.5");
    Row(7, "4", "2");    // Max < Min
    Row(8, "abc", "10"); // not a number
    Row(9, "", "10");    // empty
    Row(10, "1+3", "4"); // an expression: exactly 4
    TMainVars.FileSaved = true;
    EXPECT_EQ(ZeltraOk(), 3);
    EXPECT_EQ(Points(), (std::vector<Pt>{{5, 10, 10}, {6, 10, 10}, {10, 50, 20}}));
    EXPECT_EQ(Drawing().size(), 5U);
    EXPECT_EQ(Drawing()[0], small); // the circles stay where they were, unchanged
    EXPECT_EQ(small->Layer, 1);
    EXPECT_FALSE(TMainVars.FileSaved);
}

TEST_F(CentrePointsTest, CirclesIgnoreRectanglesAndGroupedCircles) {
    Rect(0, 0, 3, 3);
    Adresa first = nullptr;
    Adresa last = nullptr;
    TEnPline::CircleAdd({20, 20}, 1.5, 1, first, last);
    ListAppend(EntNewGroup(1, first, last, 1), TMainVars.DataStart, TMainVars.DataEnd);
    Row(1, "0", "100");
    TMainVars.FileSaved = true;
    EXPECT_EQ(ZeltraOk(), 0);
    EXPECT_TRUE(Points().empty());
    EXPECT_TRUE(TMainVars.FileSaved);
}

// MaxLen is a strict bound; open polylines, whatever their length, are left alone. The point
// lies at the middle of the envelope, arcs included.
TEST_F(CentrePointsTest, ShortClosedPolylinesMoveAndGetACentrePoint) {
    Adresa three = Rect(0, 0, 0.75, 0.75, 9);       // length 3
    Adresa short1 = Rect(10, 10, 10.745, 10.75, 9); // length 2.99
    Adresa open = TEnPline::LineAdd({20, 0}, {21, 0}, 9, TMainVars.DataStart, TMainVars.DataEnd);
    TMainVars.FileSaved = true;
    EXPECT_EQ(OxbridOk(), 1); // the defaults: shorter than 3, to T1, points on T2
    EXPECT_EQ(three->Layer, 9);
    EXPECT_EQ(short1->Layer, 1);
    EXPECT_EQ(open->Layer, 9);
    EXPECT_EQ(Points(), (std::vector<Pt>{{2, 10.3725, 10.375}}));
    EXPECT_FALSE(TMainVars.FileSaved);

    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    // A circle of diameter 2 (length 2 pi) drawn as two half arcs from (30, 0).
    Adresa circle = EntNewPline(9, {30, 0}, {{Pi, {32, 0}}, {Pi, {30, 0}}});
    ListAppend(circle, TMainVars.DataStart, TMainVars.DataEnd);
    OxbridFields.EditMaxLen = "7";
    EXPECT_EQ(OxbridOk(), 1);
    EXPECT_EQ(Points(), (std::vector<Pt>{{2, 31, 0}}));
    EXPECT_EQ(circle->Layer, 1);
}

TEST_F(CentrePointsTest, ShortContoursFindLayersByNameAmongTheFirstSixteen) {
    Glob.TabLayer[5].Name = "Vrtani";
    Glob.TabLayer[17].Name = "Daleko";
    struct Case {
        const char* dest;
        const char* point;
        const char* maxLen;
        int result;
        int destLayer;
        const char* message;
    };
    const Case cases[] = {
        {"t3", "t4", "3", 1, 3, nullptr},
        {"vrtani", "T4", "3", 1, 5, nullptr},
        {"T5", "T4", "3", -1, 0, "Špatné jméno hladiny"}, // renamed: T5 is no name now
        {"T3", "Daleko", "3", -1, 0, "Špatné jméno hladiny"},
        {"T3", "T4", "abc", -1, 0, "Špatné zadání císla"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dest + std::string("/") + c.point + "/" + c.maxLen);
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        Ui.Messages.clear();
        Adresa r = Rect(0, 0, 0.5, 0.5, 9);
        OxbridFields = {c.maxLen, c.dest, c.point};
        EXPECT_EQ(OxbridOk(), c.result);
        if (c.message != nullptr) {
            EXPECT_EQ(Ui.Messages, std::vector<std::string>{c.message});
            EXPECT_EQ(Drawing(), std::vector<Adresa>{r});
            EXPECT_EQ(r->Layer, 9);
        } else {
            EXPECT_TRUE(Ui.Messages.empty());
            EXPECT_EQ(r->Layer, c.destLayer);
            EXPECT_EQ(Points(), (std::vector<Pt>{{4, 0.25, 0.25}}));
        }
    }
}

} // namespace
