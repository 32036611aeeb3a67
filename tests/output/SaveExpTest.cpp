#include "mainwin/Texts.h"
#include "model/Geom.h"
#include "model/UniPline.h"
#include "output/OutFixture.h"
#include "output/OutTexts.h"
#include "output/UniKorvoGraph.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

const Lines Head = {"IN; PA; PU;", "!MC 0;", "DR 0;"};
const Lines Tail = {"!OP;", "!JF;"};

class SaveExpTest : public OutTest {
protected:
    std::filesystem::path Hp() const { return ProgramDir / "out" / "job.hp"; }
    Lines Export(bool all = true) {
        Written = SaveEXP(Hp().string(), all);
        return ProgramLines(Hp());
    }
    // The lines between the head and the tail.
    Lines Body(bool all = true) {
        const Lines l = Export(all);
        if (l.size() < Head.size() + Tail.size() ||
            !std::equal(Head.begin(), Head.end(), l.begin()) ||
            !std::equal(Tail.begin(), Tail.end(), l.end() - 2)) {
            ADD_FAILURE() << "no head or tail";
            return l;
        }
        return Lines(l.begin() + 3, l.end() - 2);
    }
    // The engraver tool of the worked example: V60, one pass of 0.2 mm at 20000 rpm, plunge
    // feed 2, feed 15, object by object.
    static TTool& V60(int la) {
        TTool& t = SetTool(la, 0.5L, {{0.2L, 2, 15, 20000}});
        t.JmNastroje = "V60";
        return t;
    }
    bool Written = false;
};

// An empty drawing, and one whose only objects lie on a hidden layer or off the tool layers.
TEST_F(SaveExpTest, NothingToEngraveGivesFiveLines) {
    const Lines five = {"IN; PA; PU;", "!MC 0;", "DR 0;", "!OP;", "!JF;"};
    EXPECT_EQ(Export(), five);
    EXPECT_TRUE(Written);
    V60(2);
    AddSquare(2, {0, 0}, 10);
    Glob.TabLayer[2].Show = false;
    AddSquare(68, {0, 0}, 10);
    EXPECT_EQ(Export(), five);
    EXPECT_EQ(LogMessages().back(), "Sys:Save Exp End");
}

// The worked example: a square of side 10 at the origin with V60 and a travel height of 5 mm.
TEST_F(SaveExpTest, TheSquareOfTheExample) {
    V60(1);
    AddSquare(1, {0, 0}, 10);
    EXPECT_EQ(Export(),
              (Lines{"IN; PA; PU;", "!MC 0;", "DR 0;", "!LB T1=V60;", "!MC 1;",
                     "VS 15; !VZ 2; !PZ 20,500;", "PA0,0;", "PD;", "PA400,0;", "PA400,400;",
                     "PA0,400;", "PA0,0;", "PU;", "!MC 0;", "!OP;", "!JF;"}));
    const Lines log = LogMessages();
    EXPECT_EQ(log[log.size() - 2], "Sys:Save EXP Start (" + Hp().string() + ")");
}

// A circle of radius 5 about (20, 10), four quarter arcs from (25, 10): each an AA line about
// the centre in plotter units with its 90 degrees (as FloatToTrimText prints them, compared as
// a number) and no closing ";"; a point is a dot.
TEST_F(SaveExpTest, ArcsAndPoints) {
    V60(1);
    Adresa f = nullptr;
    Adresa l = nullptr;
    TEnPline::CircleAdd({20, 10}, 5, 1, f, l);
    ListConcat(TMainVars.DataStart, TMainVars.DataEnd, f, l);
    AddPline(1, {0, 0}, {{-HalfPi, {10, 10}}});
    AddPoint(1, {-1.5L, 2.5L});
    const Lines b = Body();
    ASSERT_EQ(b.size(), 22u);
    EXPECT_EQ(Lines(b.begin(), b.begin() + 5),
              (Lines{"!LB T1=V60;", "!MC 1;", "VS 15; !VZ 2; !PZ 20,500;", "PA1000,400;", "PD;"}));
    const std::string aa = "AA800,400,";
    for (int i = 5; i < 9; ++i) {
        ASSERT_EQ(b[i].rfind(aa, 0), 0u) << b[i];
        EXPECT_NEAR(std::strtod(b[i].c_str() + aa.size(), nullptr), 90, 1e-12) << b[i];
    }
    EXPECT_EQ(b[9], "PU;");
    // The clockwise quarter from (0, 0) to (10, 10) about (10, 0).
    EXPECT_EQ(Lines(b.begin() + 10, b.begin() + 14),
              (Lines{"!MC 1;", "VS 15; !VZ 2; !PZ 20,500;", "PA0,0;", "PD;"}));
    ASSERT_EQ(b[14].rfind("AA400,0,", 0), 0u);
    EXPECT_NEAR(std::strtod(b[14].c_str() + 8, nullptr), -90, 1e-12);
    EXPECT_EQ(Lines(b.begin() + 15, b.end()), (Lines{"PU;", "!MC 1;", "VS 15; !VZ 2; !PZ 20,500;",
                                                     "PA-60,100;", "PD;", "PU;", "!MC 0;"}));
}

// Feeds are held to 1..35 in VS and !VZ, halves rounded to even; a pass at spindle speed 0
// turns the motor off. Mended: a plunge feed of -1 takes the plunge settings of the object's
// kind, as in the other writers.
TEST_F(SaveExpTest, PassHeaders) {
    struct TCase {
        const char* Name;
        TPassDef Pass;
        Lines Header;
    };
    const std::vector<TCase> cases = {
        {"within the range", {0.5L, 2, 10, 1000}, {"!MC 1;", "VS 10; !VZ 2; !PZ 50,500;"}},
        {"below 1", {0.5L, 0.2L, 0.4L, 1000}, {"!MC 1;", "VS 1; !VZ 1; !PZ 50,500;"}},
        {"above 35", {0.5L, 100, 50, 1000}, {"!MC 1;", "VS 35; !VZ 35; !PZ 50,500;"}},
        {"halves to even", {0.125L, 2.5L, 3.5L, 1000}, {"!MC 1;", "VS 4; !VZ 2; !PZ 12,500;"}},
        {"spindle off", {1, 2, 10, 0}, {"!MC 0;", "VS 10; !VZ 2; !PZ 100,500;"}},
        {"plunge feed from the settings",
         {1, -1, 20, 1000},
         {"!MC 1;", "VS 20; !VZ 5; !PZ 100,500;"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        TTool& t = SetTool(1, 1, {c.Pass});
        // Open paths plunge at 25 % of the feed, points at 3 mm/s.
        t.Material.Zapich[pkOpen].FeedPercent = true;
        t.Material.Zapich[pkOpen].FeedPct = 25;
        t.Material.Zapich[pkPoint].FeedPercent = false;
        t.Material.Zapich[pkPoint].FeedTime = 3;
        AddPline(1, {0, 0}, {{0, {1, 0}}});
        const Lines b = Body();
        ASSERT_GE(b.size(), 3u);
        EXPECT_EQ(Lines(b.begin() + 1, b.begin() + 3), c.Header);
    }
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    AddPoint(1, {0, 0});
    EXPECT_EQ(Body()[2], "VS 20; !VZ 3; !PZ 100,500;");
}

// Pass by pass: each pass's header, then every object; object by object: each object with all
// its passes. The !LB label keeps the tool name on its line and without its own ";".
TEST_F(SaveExpTest, BothOrders) {
    TTool& t = SetTool(3, 1, {{0.5L, 2, 10, 1000}, {1, 2, 10, 1000}});
    t.JmNastroje = "V;60\r\nfine";
    AddPoint(3, {1, 0});
    AddPoint(3, {2, 0});
    const Lines p1 = {"!MC 1;", "VS 10; !VZ 2; !PZ 50,500;"};
    const Lines p2 = {"!MC 1;", "VS 10; !VZ 2; !PZ 100,500;"};
    const Lines o1 = {"PA40,0;", "PD;", "PU;"};
    const Lines o2 = {"PA80,0;", "PD;", "PU;"};
    const auto cat = [](std::initializer_list<Lines> parts) {
        Lines all = {"!LB T3=V60  fine;"};
        for (const Lines& p : parts) {
            all.insert(all.end(), p.begin(), p.end());
        }
        all.push_back("!MC 0;");
        return all;
    };
    EXPECT_EQ(Body(), cat({p1, o1, p2, o1, p1, o2, p2, o2}));
    t.Obrob = CelyPruchod;
    EXPECT_EQ(Body(), cat({p1, o1, o2, p2, o1, o2}));
    // Nothing selected: the passes' headers, no geometry.
    EXPECT_EQ(Body(false), cat({p1, p2}));
    t.Obrob = CelyObjekt;
    EXPECT_EQ(Body(false), cat({}));
}

// A layer whose tool has no pass: pass by pass the export stops with its log line, the target
// as it was; object by object only its label and motor line are written. Mended: both are
// listed in the message at the end, object by object with its log line too.
TEST_F(SaveExpTest, ALayerWithoutPasses) {
    SetTool(2, 1, {});
    AddSquare(2, {0, 0}, 1);
    EXPECT_EQ(Body(), (Lines{"!LB T2=Tool 2;", "!MC 0;"}));
    EXPECT_TRUE(Written);
    Lines log = LogMessages();
    EXPECT_NE(std::find(log.begin(), log.end(), "Err:No pass in layer (La:2)"), log.end());
    EXPECT_EQ(Ui.Messages,
              Lines{std::string(MsgObjectsNotWritten) + "\n" + RefuseNoPass + " (La:2)"});
    Glob.Tool[2].Obrob = CelyPruchod;
    std::ofstream(Hp(), std::ios::binary) << "old\r\n";
    Ui.Messages.clear();
    EXPECT_EQ(Export(), Lines{"old"});
    EXPECT_FALSE(Written);
    EXPECT_EQ(Ui.Messages,
              Lines{std::string(MsgObjectsNotWritten) + "\n" + RefuseNoPass + " (La:2)"});
    log = LogMessages();
    EXPECT_EQ(Lines(log.end() - 2, log.end()),
              (Lines{"Err:No pass in layer (La:2)", "Sys:Save Exp End"}));
    EXPECT_FALSE(std::filesystem::exists(ProgramDir / "TEMP.$$$"));
}

// A 3-D polyline gives its horizontal segments; a group its children, whatever the group's own
// layer; an object beyond the machine's numbers is left out and listed.
TEST_F(SaveExpTest, SpacesGroupsAndLimits) {
    V60(1);
    AddSpace(1, {0, 0, 0}, {{0, {10, 0, 0}}, {0, {10, 0, -1}}, {0, {10, 10, -1}}});
    Adresa f = nullptr;
    Adresa l = nullptr;
    ListAppend(EntNewPoint(1, {1, 1}), f, l);
    ListAppend(EntNewPoint(68, {2, 2}), f, l);
    ListAppend(EntNewGroup(68, f, l, 2), TMainVars.DataStart, TMainVars.DataEnd);
    Adresa far = AddPoint(1, {6e7L, 0});
    const Lines b = Body();
    const Lines header = {"!MC 1;", "VS 15; !VZ 2; !PZ 20,500;"};
    Lines want = {"!LB T1=V60;"};
    want.insert(want.end(), header.begin(), header.end());
    for (const char* s : {"PA0,0;", "PD;", "PA400,0;", "PA400,400;", "PU;"}) {
        want.push_back(s);
    }
    want.insert(want.end(), header.begin(), header.end());
    for (const char* s : {"PA40,40;", "PD;", "PU;", "!MC 0;"}) {
        want.push_back(s);
    }
    EXPECT_EQ(b, want);
    EXPECT_EQ(Ui.Messages, Lines{std::string(MsgObjectsNotWritten) + "\n" + RefuseBeyondNumbers +
                                 " (Adr:" + AdrText(far) + ", La:1)"});
}

} // namespace
