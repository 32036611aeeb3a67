// Invariants of the transforms typed on the command line, over one table of entities: a move and
// its way back, four quarter turns, a mirror twice, a scale and its inverse and a resize to the
// own size give the geometry back; every operation still names only records the drawing holds.
#include "commands/EditCmds.h"
#include "commands/EditCmdsFixture.h"
#include "model/IntFont.h"
#include "model/TypedInput.h"
#include "model/UniPoint.h"
#include "model/UniText.h"
#include "services/SetDgCfg.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unordered_set>

namespace {

// Four quarter turns and a scale and its inverse round off at a few tens of millimetres.
constexpr Extended GeomTol = 1e-9L;

struct TEntityCase {
    const char* name;
    std::function<Adresa()> make; // appends the entity to the drawing
    bool hasArea;                 // a box of width and height, so SCALE and SIZE apply
};

// Every point of the entity and its members, in order; a text by its origin and height.
void CollectPoints(Adresa a, std::vector<Extended>& out) {
    const auto add = [&out](const Osy& p) {
        out.push_back(p.x);
        out.push_back(p.y);
    };
    switch (a->Kind) {
    case ekPoint:
        add(AsPoint(a)->P);
        break;
    case ekPline:
        add(AsPline(a)->Start);
        for (const TVertex& v : AsPline(a)->V) {
            add(v.P);
            out.push_back(v.Angle);
        }
        break;
    case ekSpace:
        for (const TVertex3D& v : AsSpace(a)->V) {
            out.insert(out.end(), {v.P.x, v.P.y, v.P.z, v.Angle});
        }
        break;
    case ekGroup:
        for (Adresa m = AsGroup(a)->First; m != nullptr; m = m->Next) {
            CollectPoints(m, out);
        }
        break;
    case ekText:
        add(AsText(a)->Par.Origin);
        out.push_back(AsText(a)->Par.Vyska);
        break;
    default:
        break;
    }
}

void CollectRecords(Adresa first, std::unordered_set<Adresa>& out) {
    for (Adresa a = first; a != nullptr; a = a->Next) {
        out.insert(a);
        if (a->Kind == ekGroup) {
            CollectRecords(AsGroup(a)->First, out);
        }
    }
}

class EditInvariantTest : public EditCmdsTest {
protected:
    void SetUp() override {
        EditCmdsTest::SetUp();
        LoadInternalFont();
    }

    static Adresa Text(const char* font, std::uint8_t justify) {
        WorkText = ParText{};
        WorkText.Text = "AB";
        WorkText.Vyska = 10;
        WorkText.WidthFactor = 1;
        WorkText.Origin = {20, 30};
        WorkText.JmFontu = font;
        WorkText.Justify = justify;
        return TEnText::Add(1, TMainVars.DataStart, TMainVars.DataEnd, false);
    }

    static Adresa Group(std::vector<Adresa> members) {
        Adresa first = nullptr;
        Adresa last = nullptr;
        for (Adresa m : members) {
            ListRemove(m, TMainVars.DataStart, TMainVars.DataEnd);
            ListAppend(m, first, last);
        }
        Adresa g = EntNewGroup(1, first, last, static_cast<int>(members.size()));
        ListAppend(g, TMainVars.DataStart, TMainVars.DataEnd);
        return g;
    }

    static std::vector<TEntityCase> Cases() {
        auto& s = TMainVars.DataStart;
        auto& e = TMainVars.DataEnd;
        return {
            {"point",
             [&] {
                 TEnPoint::Add({3, 4}, 1, s, e);
                 return e;
             },
             false},
            {"line",
             [&] {
                 return TEnPline::LineAdd({1, 2}, {11, 2}, 1, s, e);
             },
             false},
            {"arc",
             [&] {
                 return TEnPline::ArcAdd({0, 0}, {10, 0}, 1.2L, 1, s, e);
             },
             true},
            {"closed polyline",
             [&] {
                 return TEnPline::RectangleAdd({5, 5}, {25, 15}, 1, s, e);
             },
             true},
            {"nested group",
             [&] {
                 Adresa inner = Group({TEnPline::RectangleAdd({0, 0}, {4, 3}, 1, s, e)});
                 return Group({TEnPline::LineAdd({10, 10}, {20, 15}, 1, s, e), inner});
             },
             true},
            {"SHP text", [] { return Text(InternalFontName, 0); }, true},
            {"TrueType text", [] { return Text("DejaVu Sans", JustifyTrueType); }, true},
            {"3-D polyline",
             [&] {
                 Adresa a = EntNewSpace(1, {0, 0, 0},
                                        {{0, {0, 0, 0}}, {0, {10, 0, -1}}, {0, {10, 5, -2}}});
                 ListAppend(a, s, e);
                 return a;
             },
             true},
        };
    }

    // The entity, the only one in the drawing, selected and the command's inputs typed.
    static void Run(Adresa a, std::initializer_list<const char*> lines) {
        a->Flags |= FlagSelected;
        for (const char* l : lines) {
            Enter(l);
        }
    }

    static void ExpectSame(const std::vector<Extended>& got, const std::vector<Extended>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(static_cast<double>(got[i]), static_cast<double>(want[i]), GeomTol)
                << "value " << i;
        }
    }

    static std::vector<Extended> Points() {
        std::vector<Extended> out;
        CollectPoints(TMainVars.DataStart, out);
        return out;
    }

    static void ExpectLinksHeld() {
        std::unordered_set<Adresa> held;
        CollectRecords(TMainVars.DataStart, held);
        for (int k = 0; k < TOpList.CamCnt; ++k) {
            for (Adresa a : Parents(k)) {
                EXPECT_TRUE(held.contains(a)) << "operation " << k << " names a record not held";
            }
            EXPECT_EQ(Parents(k).size(), 1u);
        }
    }
};

TEST_F(EditInvariantTest, TransformAndBackRestoresEveryKind) {
    struct TRoundTrip {
        const char* name;
        bool needsArea;
        std::vector<std::vector<const char*>> commands;
    };
    const std::vector<TRoundTrip> trips = {
        {"move and back", false, {{"M", "", "0 0", "@10 -5"}, {"M", "", "0 0", "@-10 5"}}},
        {"four quarter turns",
         false,
         {{"RO", "", "7 3", "90"},
          {"RO", "", "7 3", "90"},
          {"RO", "", "7 3", "90"},
          {"RO", "", "7 3", "90"}}},
        {"mirror twice", false, {{"MI", "", "1 1", "4 9"}, {"MI", "", "1 1", "4 9"}}},
        {"scale and inverse", true, {{"SC", "", "2 3", "4"}, {"SC", "", "2 3", "0.25"}}},
    };
    for (const TEntityCase& c : Cases()) {
        for (const TRoundTrip& t : trips) {
            if (t.needsArea && !c.hasArea) {
                continue;
            }
            SCOPED_TRACE(std::string(c.name) + ", " + t.name);
            Restart();
            LoadInternalFont();
            // The selected object itself turns and mirrors, no copy of it.
            SetDialogCtl.RBtnRotLeave = false;
            SetDialogCtl.RBtnMirLeave = false;
            const Adresa a = c.make();
            AddOp({a}, {});
            const std::vector<Extended> before = Points();
            for (const auto& lines : t.commands) {
                Run(TMainVars.DataStart, {});
                for (const char* l : lines) {
                    Enter(l);
                }
                EXPECT_TRUE(Idle());
            }
            ExpectSame(Points(), before);
            ExpectLinksHeld();
        }
    }
}

TEST_F(EditInvariantTest, SizeToTheOwnSizeKeepsTheGeometryAndTheLinks) {
    for (const TEntityCase& c : Cases()) {
        if (!c.hasArea) {
            continue;
        }
        SCOPED_TRACE(c.name);
        Restart();
        LoadInternalFont();
        const Adresa a = c.make();
        AddOp({a}, {});
        Osy lo;
        Osy hi;
        ASSERT_TRUE(EntityOps::Envelope(a, lo, hi));
        const std::string size = FloatTrimmed(hi.x - lo.x) + " " + FloatTrimmed(hi.y - lo.y);
        Run(a, {"SI", ""});
        Enter(size);
        EXPECT_TRUE(Idle());
        // An arc may come back split into pieces of the same circle: the box is what must hold.
        Osy lo2;
        Osy hi2;
        ASSERT_TRUE(EntityOps::Envelope(TMainVars.DataStart, lo2, hi2));
        ExpectSame({lo2.x, lo2.y, hi2.x, hi2.y}, {lo.x, lo.y, hi.x, hi.y});
        EXPECT_EQ(TMainVars.DataStart, TMainVars.DataEnd);
        // A polyline is replaced by its scaled record: the operation names the new one.
        ExpectLinksHeld();
    }
}

} // namespace
