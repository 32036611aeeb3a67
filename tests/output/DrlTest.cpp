#include "mainwin/Texts.h"
#include "model/Geom.h"
#include "model/UniPline.h"
#include "output/OutFixture.h"
#include "output/OutTexts.h"
#include "output/UniDRL.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

class DrlTest : public OutTest {
protected:
    std::filesystem::path Drl() const { return ProgramDir / "out" / "holes.drl"; }
    Lines Export(bool all = true) const {
        SaveDRL(Drl().string(), all);
        return ProgramLines(Drl());
    }
    static Adresa Circle(Osy c, Extended dia, int layer = 68) {
        Adresa f = nullptr;
        Adresa l = nullptr;
        Adresa a = TEnPline::CircleAdd(c, dia / 2, static_cast<std::uint8_t>(layer), f, l);
        ListConcat(TMainVars.DataStart, TMainVars.DataEnd, f, l);
        return a;
    }
    void WriteDrl(const std::string& bytes) const {
        std::ofstream(Drl(), std::ios::binary) << bytes;
    }
    struct TPointAt {
        Extended X, Y;
        int Layer;
    };
    // The points LoadDRL appends, in drawing order.
    std::vector<TPointAt> Import() const {
        Osy mn{-7, -7};
        Osy mx{7, 7};
        LoadDRL(Drl().string(), mn, mx);
        EXPECT_EQ(mn, (Osy{-7, -7}));
        EXPECT_EQ(mx, (Osy{7, 7}));
        std::vector<TPointAt> pts;
        for (Adresa a = TMainVars.DataStart; a != nullptr; a = a->Next) {
            EXPECT_EQ(a->Kind, ekPoint);
            if (a->Kind == ekPoint) {
                pts.push_back({AsPoint(a)->P.x, AsPoint(a)->P.y, a->Layer});
            }
        }
        return pts;
    }
};

// Only full circles are holes: a rectangle, an arc that is no full circle and a point are not;
// a circle in a group is, whatever its layer or the layer's shown flag.
TEST_F(DrlTest, OnlyCirclesBecomeHoles) {
    EXPECT_EQ(Export(), (Lines{"%", "M30"}));
    AddSquare(1, {0, 0}, 10);
    AddPoint(1, {5, 5});
    AddPline(2, {2, 0}, {{Pi, {0, 0}}});
    EXPECT_EQ(Export(), (Lines{"%", "M30"}));
    Adresa f = nullptr;
    Adresa l = nullptr;
    TEnPline::CircleAdd({10, 20}, 1, 5, f, l);
    Glob.TabLayer[5].Show = false;
    ListAppend(EntNewGroup(5, f, l, 1), TMainVars.DataStart, TMainVars.DataEnd);
    EXPECT_EQ(Export(), (Lines{"T1 vrtak 2.0", "%", "T1", "X001000Y002000", "M30"}));
    EXPECT_EQ(LogMessages().back(), "Sys:Save DRL End");
}

// Diameters 3, 0.8 and 0.8: the tools by diameter; the quicksort leaves the third circle
// before the second (worked by hand: the middle pivot swaps the first and last entries).
TEST_F(DrlTest, HolesSortedByDiameterWithTheirTools) {
    Circle({1, 1}, 3);
    Circle({2, 2}, 0.8L);
    Circle({3, 3}, 0.8L);
    EXPECT_EQ(Export(), (Lines{"T1 vrtak 0.8", "T2 vrtak 3.0", "%", "T1", "X000300Y000300",
                               "X000200Y000200", "T2", "X000100Y000100", "M30"}));
}

// Centres and diameters round half to even: 12.5 and 37.5 hundredths give 12 and 38, the
// header's 1.25 mm gives 1.2.
TEST_F(DrlTest, CodesRoundHalfToEven) {
    Circle({0.125L, 0.375L}, 1.25L);
    EXPECT_EQ(Export(), (Lines{"T1 vrtak 1.2", "%", "T1", "X000012Y000038", "M30"}));
}

// Only selected entities, and inside a selected group only the selected children.
TEST_F(DrlTest, TheSelectionOnly) {
    Circle({1, 1}, 1)->Flags |= FlagSelected;
    Circle({2, 2}, 1);
    Adresa f = nullptr;
    Adresa l = nullptr;
    TEnPline::CircleAdd({3, 3}, 1, 1, f, l);
    TEnPline::CircleAdd({4, 4}, 1, 1, f, l)->Flags |= FlagSelected;
    Adresa g = EntNewGroup(1, f, l, 2);
    g->Flags |= FlagSelected;
    ListAppend(g, TMainVars.DataStart, TMainVars.DataEnd);
    const Lines l2 = Export(false);
    EXPECT_EQ(l2, (Lines{"T1 vrtak 1.0", "T2 vrtak 2.0", "%", "T1", "X000100Y000100", "T2",
                         "X000400Y000400", "M30"}));
}

// Mended: what the format's numbers cannot hold. A centre below 0 or above 655.35 mm, or a
// hundredth diameter, refuses the export with its message and leaves the target as it was; a
// circle too small or too large for a diameter code is left out and listed.
TEST_F(DrlTest, LimitsOfTheFormat) {
    enum TOutcome { Refused, Written, Listed };
    struct TCase {
        const char* Name;
        Osy Centre;
        Extended Dia;
        TOutcome Outcome;
        std::size_t Lines; // of the written file, beside the circle of diameter 1 at (1, 1)
    };
    const TCase cases[] = {
        {"negative x", {-0.01L, 5}, 1, Refused, 0},
        {"negative y rounding to 0", {5, -0.004L}, 1, Written, 6},
        {"x at the top", {655.35L, 5}, 1, Written, 6},
        {"y beyond the top", {5, 655.36L}, 1, Refused, 0},
        {"diameter code 0", {5, 5}, 0.004L, Listed, 5},
        {"diameter beyond the top", {5, 5}, 655.36L, Listed, 5},
        {"largest diameter", {5, 5}, 655.35L, Written, 8},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        Ui.Messages.clear();
        WriteDrl("old\r\n");
        Circle({1, 1}, 1);
        Adresa a = Circle(c.Centre, c.Dia);
        const Lines out = Export();
        switch (c.Outcome) {
        case Refused: {
            EXPECT_EQ(out, Lines{"old"});
            ASSERT_EQ(Ui.Messages.size(), 1u);
            EXPECT_EQ(Ui.Messages[0].rfind(MsgDrlCentreOutOfRange, 0), 0u);
            const Lines log = LogMessages();
            EXPECT_EQ(log[log.size() - 2].rfind("Err:FAILED Save DRL, hole centre beyond", 0), 0u);
        } break;
        case Written:
            EXPECT_EQ(out.size(), c.Lines);
            EXPECT_TRUE(Ui.Messages.empty());
            break;
        case Listed:
            EXPECT_EQ(out, (Lines{"T1 vrtak 1.0", "%", "T1", "X000100Y000100", "M30"}));
            EXPECT_EQ(Ui.Messages, Lines{std::string(MsgObjectsNotWritten) + "\n" +
                                         RefuseDrillDiameter + " (Adr:" + AdrText(a) + ", La:68)"});
            break;
        }
    }
}

// Mended: more than 99 diameters do not fit the tool numbers; 99 do.
TEST_F(DrlTest, AtMost99Diameters) {
    for (int k = 1; k <= 99; ++k) {
        Circle({static_cast<Extended>(k), 1}, k / 10.0L);
    }
    Lines out = Export();
    ASSERT_EQ(out.size(), 99u + 1 + 99 * 2 + 1);
    EXPECT_EQ(out[98], "T99 vrtak 9.9");
    Circle({1, 2}, 10);
    WriteDrl("old\r\n");
    out = Export();
    EXPECT_EQ(out, Lines{"old"});
    EXPECT_EQ(Ui.Messages.back(), std::string(MsgDrlTooManyTools) + "100");
    const Lines log = LogMessages();
    EXPECT_EQ(log[log.size() - 2], "Err:FAILED Save DRL, more than 99 hole diameters (100)");
}

// The sort is by diameter whatever the input, and stays shallow on long runs of one diameter
// and on already sorted tables.
TEST_F(DrlTest, SortOrdersEveryTable) {
    std::mt19937 rng(7);
    for (const int distinct : {1, 2, 20, 65535}) {
        for (const bool presorted : {false, true}) {
            std::vector<TDrillHole> t(200000);
            for (std::size_t i = 0; i < t.size(); ++i) {
                t[i] = {static_cast<std::uint16_t>(rng() % static_cast<unsigned>(distinct)),
                        static_cast<std::uint16_t>(i % 65536), 0};
            }
            if (presorted) {
                std::sort(t.begin(), t.end(),
                          [](const TDrillHole& a, const TDrillHole& b) { return a.Dia < b.Dia; });
            }
            std::vector<int> before(65536);
            for (const TDrillHole& h : t) {
                ++before[h.Dia];
            }
            SortDrillHoles(t);
            EXPECT_TRUE(std::is_sorted(
                t.begin(), t.end(),
                [](const TDrillHole& a, const TDrillHole& b) { return a.Dia < b.Dia; }))
                << distinct;
            for (const TDrillHole& h : t) {
                --before[h.Dia];
            }
            EXPECT_TRUE(std::all_of(before.begin(), before.end(), [](int n) { return n == 0; }));
        }
    }
}

// Reading: the lines after "%" in hundredths of a millimetre, a coordinate not given kept, T1 to
// T12 the layers, every other tool layer 16; LF, CR LF and bare CR line ends, with or without
// one after the last line.
TEST_F(DrlTest, ReadingHoleLines) {
    struct TCase {
        const char* Name;
        std::string Bytes;
        std::vector<TPointAt> Points;
    };
    const std::vector<TCase> cases = {
        {"a point, then only Y",
         "T1 vrtak 0.8\r\n%\r\nX001000Y002000\r\nY003000\r\nM30\r\n",
         {{10, 20, 68}, {10, 30, 68}}},
        {"T3", "%\nT3\nX000100Y000200\n", {{1, 2, 3}}},
        {"T12 and T13", "%\nT12\nX100\nT13\nX200\n", {{1, 0, 12}, {2, 0, 16}}},
        {"T1C0.8 and T0", "%\nT1C0.8\nX100\nT0\nX200\n", {{1, 0, 16}, {2, 0, 16}}},
        {"decimals and a sign", "%\r\nX12.5Y-3\r\n", {{0.125L, -0.03L, 68}}},
        {"no line end at the end, LF", "%\nX100\nX200", {{1, 0, 68}, {2, 0, 68}}},
        {"no line end at the end, CR LF", "%\r\nX100\r\nX200", {{1, 0, 68}, {2, 0, 68}}},
        {"bare CR line ends", "%\rX100\rX200\r", {{1, 0, 68}, {2, 0, 68}}},
        {"lower case and blanks", "  %  \n\n t2 \n x 300 y 400 \n", {{3, 4, 2}}},
        {"malformed numbers keep the point",
         "%\nX1-2Y100\nX--1\nX1..2Y\nX-Y5\n",
         {{0, 1, 68}, {0, 0.05L, 68}}},
        // Mended: such a number moved the point to 0.
        {"a number beyond any float keeps the coordinate",
         "%\nX100Y200\nX" + std::string(5000, '9') + "Y300\n",
         {{1, 2, 68}, {1, 3, 68}}},
        {"no % line", "T1\nX001000Y002000\n", {}},
        {"empty file", "", {}},
        {"binary bytes", std::string("%\n\x01\xff\x80X1\x00\x02Y2\n", 12), {{0.01L, 0.02L, 68}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        WriteDrl(c.Bytes);
        const std::vector<TPointAt> got = Import();
        ASSERT_EQ(got.size(), c.Points.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].X, c.Points[i].X, 1e-12L) << i;
            EXPECT_NEAR(got[i].Y, c.Points[i].Y, 1e-12L) << i;
            EXPECT_EQ(got[i].Layer, c.Points[i].Layer) << i;
        }
    }
    EXPECT_TRUE(Ui.Messages.empty());
}

// Read points are appended behind the drawing's entities; a missing file is message 29.
TEST_F(DrlTest, ReadingAppendsAndAMissingFileIsReported) {
    Adresa old = AddPoint(1, {9, 9});
    WriteDrl("%\nX100Y100\n");
    Osy mn, mx;
    LoadDRL(Drl().string(), mn, mx);
    ASSERT_EQ(TMainVars.DataStart, old);
    ASSERT_NE(old->Next, nullptr);
    EXPECT_EQ(AsPoint(old->Next)->P, (Osy{1, 1}));
    LoadDRL((ProgramDir / "none.drl").string(), mn, mx);
    EXPECT_EQ(Ui.Messages, Lines{Msg[29]});
    const Lines log = LogMessages();
    EXPECT_EQ(Lines(log.end() - 3, log.end()),
              (Lines{"Sys:Load DRL Start (" + (ProgramDir / "none.drl").string() + ")",
                     "Err:FAILED Load DRL, file not exist", "Sys:Load DRL End"}));
    EXPECT_EQ(ListCount(TMainVars.DataStart), 2);
}

// Written and read back, every circle comes back as a point at its centre (within the format's
// hundredth) on the layer of its tool number, layer 16 beyond T12.
TEST_F(DrlTest, RoundTrip) {
    struct THole {
        Osy C;
        Extended Dia;
    };
    std::vector<THole> holes;
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> pos(0, 600);
    for (int i = 0; i < 300; ++i) {
        // Fourteen diameters: tools T13 and T14 land on layer 16.
        const Extended dia = 0.5L + 0.25L * static_cast<Extended>(rng() % 14);
        holes.push_back({{pos(rng), pos(rng)}, dia});
        Circle(holes.back().C, dia, static_cast<int>(rng() % 68) + 1);
    }
    SaveDRL(Drl().string(), true);
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    const std::vector<TPointAt> got = Import();
    ASSERT_EQ(got.size(), holes.size());
    std::vector<bool> used(holes.size());
    for (const TPointAt& p : got) {
        const auto it = std::find_if(holes.begin(), holes.end(), [&](const THole& h) {
            return !used[static_cast<std::size_t>(&h - holes.data())] &&
                   std::fabs(h.C.x - p.X) <= 0.005L && std::fabs(h.C.y - p.Y) <= 0.005L;
        });
        ASSERT_NE(it, holes.end()) << p.X << " " << p.Y;
        used[static_cast<std::size_t>(it - holes.begin())] = true;
        const int tool = static_cast<int>(std::lround((it->Dia - 0.5L) / 0.25L)) + 1;
        EXPECT_EQ(p.Layer, tool <= 12 ? tool : 16);
    }
}

} // namespace
