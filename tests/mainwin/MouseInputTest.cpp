#include "mainwin/MouseInput.h"

#include "commands/Dispatcher.h"
#include "mainwin/Osnap.h"
#include "mainwin/ViewFixture.h"
#include "mainwin/ViewMap.h"
#include "model/Entity.h"
#include "model/Selection.h"
#include "model/UniPline.h"

#include <string>
#include <vector>

namespace {

constexpr Extended Tol = 1e-9L;

class MouseInputTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // 4 pixels per millimetre: quarter millimetres fall on whole pixels.
        SetView(400, 300, {0, 0}, 4);
    }

    // The pointer moves over the world point P; the repaint finds the cursor.
    static void MoveOver(const Osy& P) { FormMouseMove(PixelX(P.x), PixelY(P.y)); }

    static void Click(const Osy& P, TMouseButton Button = TMouseButton::Left) {
        MoveOver(P);
        FormMouseDown(Button);
        FormMouseUp(Button);
    }

    static void Type(const std::string& text) {
        for (const char c : text) {
            FormKeyPress(static_cast<char32_t>(c));
        }
        FormKeyPress(KeyEnter);
    }

    static void SetDown(TMouseDown Down) {
        TMainVars.Mouse.Down = Down;
        TMainVars.Mouse.NextDown = Down;
    }

    // A stand-in for a command that takes what a click enters; it records every input.
    std::vector<std::string> Inputs;
    void RegisterRecorder(const std::string& keyword, const std::string& prompt, TMouseDown Down) {
        RegisterComProc(keyword, [this, prompt, Down] {
            if (TMainVars.ComCnt > 0) {
                Inputs.push_back(TMainVars.Command[static_cast<std::size_t>(TMainVars.ComCnt)]);
                TMainVars.Command[1] =
                    TMainVars.Command[static_cast<std::size_t>(TMainVars.ComCnt)];
                TMainVars.ComCnt = 1;
            }
            MainForm.ComLine2 = prompt;
            TMainVars.Mouse.NextMove = mmCross;
            TMainVars.Mouse.NextDown = Down;
        });
    }
};

TEST_F(MouseInputTest, ClickTypesThePointBehindThePromptAndPressesEnter) {
    struct TCase {
        const char* Name;
        bool GridSnap;
        const char* Typed;
    };
    const TCase cases[] = {
        {"grid snap on: the number format of the settings", true, "12.500 7.250"},
        {"grid snap off: six decimals", false, "12.500000 7.250000"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TearDown();
        SetUp();
        Glob.SnapDist = {0.25L, 0.25L};
        MainForm.SnapOnMnu = c.GridSnap;
        Type("LINE");
        // The cursor a little off the snap lattice when grid snap is on.
        Click(c.GridSnap ? Osy{12.5L, 7.3L} : Osy{12.5L, 7.25L});
        EXPECT_EQ(MainForm.ComLine1, std::string("Odkud>") + c.Typed);
        EXPECT_EQ(TMainVars.Command[1], c.Typed);
        EXPECT_EQ(TMainVars.ComCnt, 1);
        EXPECT_EQ(MainForm.ComLine2, "Kam>");
        EXPECT_NEAR(TMainVars.SavePick.x, 12.5L, Tol);
        EXPECT_NEAR(TMainVars.SavePick.y, 7.25L, Tol);
    }
}

TEST_F(MouseInputTest, ClickReplacesWhatWasTypedAndDrawsLikeTyping) {
    MainForm.SnapOnMnu = false;
    Type("LINE");
    Type("1 1");
    for (const char c : std::string("99")) {
        FormKeyPress(static_cast<char32_t>(c));
    }
    Click({5, 1});
    ASSERT_NE(TMainVars.DataEnd, nullptr);
    const TPlineRec& p = *AsPline(TMainVars.DataEnd);
    EXPECT_NEAR(p.Start.x, 1, Tol);
    EXPECT_NEAR(p.V[0].P.x, 5, Tol);
    EXPECT_NEAR(p.V[0].P.y, 1, Tol);
    EXPECT_EQ(MainForm.ComLine1, "Kam>5.000000 1.000000");
}

TEST_F(MouseInputTest, ClickEntersTheSnapPointWhileTheCommandTakesOne) {
    MainForm.SnapOnMnu = false;
    TEnPline::LineAdd({0, 0}, {10, 0}, 1, TMainVars.DataStart, TMainVars.DataEnd);
    Glob.TabLayer[1].Show = true;
    TMainVars.Mouse.OsnapAuto.Enabled = true;
    SpdBtnEndClick(true);
    Type("LINE");
    MoveOver({10.5L, 0.5L});
    // The snap search of a repaint works from the cursor the previous repaint found.
    ComRedraw();
    ASSERT_TRUE(TMainVars.Mouse.OsnapAuto.PointFound);
    FormMouseDown(TMouseButton::Left);
    EXPECT_EQ(MainForm.ComLine1, "Odkud>10.000000 0.000000");

    // With the snap switched off the cursor itself is entered.
    Type("");
    TMainVars.Mouse.OsnapAuto.Enabled = false;
    Type("LINE");
    Click({10.5L, 0.5L});
    EXPECT_EQ(MainForm.ComLine1, "Odkud>10.500000 0.500000");
}

// A middle press used to act as a left click too: during a point step it typed the cursor
// into the command and pressed Enter. It only starts the pan now.
TEST_F(MouseInputTest, MiddleButtonOnlyPans) {
    MainForm.SnapOnMnu = false;
    Type("LINE");
    Type("0 0");
    MoveOver({20, 10});
    FormMouseDown(TMouseButton::Middle);
    EXPECT_EQ(TMainVars.ComCnt, 1);
    EXPECT_EQ(MainForm.ComLine2, "Kam>");
    EXPECT_EQ(TMainVars.DataStart, nullptr);
    EXPECT_NEAR(TMainVars.SavedPosMouse.x, 20, Tol);
    MoveOver({30, 5});
    FormMouseUp(TMouseButton::Middle);
    // Dragged 10 mm right and 5 mm down: the window follows the hand.
    EXPECT_NEAR(Glob.ZoomMin.x, -10, Tol);
    EXPECT_NEAR(Glob.ZoomMin.y, 5, Tol);
    EXPECT_EQ(TMainVars.ComCnt, 1);

    // The left button still enters the point.
    Click({10, 10});
    ASSERT_NE(TMainVars.DataEnd, nullptr);
    EXPECT_NEAR(AsPline(TMainVars.DataEnd)->V[0].P.x, 10, 1e-6L);
}

TEST_F(MouseInputTest, RightClickOnlyPressesEnter) {
    Type("LINE");
    Type("0 0");
    Type("10 0");
    MoveOver({50, 50});
    FormMouseDown(TMouseButton::Right);
    EXPECT_TRUE(TMainVars.ComCnt == -1 && MainForm.ComLine2 == IdlePrompt);
    EXPECT_EQ(ListCount(TMainVars.DataStart), 1);
    EXPECT_EQ(MainForm.ComLine1, "Kam>");
}

TEST_F(MouseInputTest, SizeClickEntersTheNewWidthAndHeight) {
    RegisterRecorder("SIZE", "Rozměr(x y)>", mdSize);
    TMainVars.SavePick = {10, 5};
    Type("SIZE");
    SetDown(mdSize);
    Click({25, 10});
    EXPECT_EQ(Inputs, (std::vector<std::string>{"30.000000 10.000000"}));
    EXPECT_EQ(MainForm.ComLine1, "Rozměr(x y)>30.000000 10.000000");
}

// A selection of no height made the factor a division by zero; such a click enters nothing.
TEST_F(MouseInputTest, ScaleClickOnAFlatSelectionEntersNothing) {
    RegisterRecorder("SCALE", "Měřítko>", mdScale);
    TMainVars.SelEnv1 = {0, 0};
    TMainVars.SelEnv3 = {20, 10};
    Type("SCALE");
    SetDown(mdScale);
    Click({40, 10});
    EXPECT_EQ(Inputs, (std::vector<std::string>{"2.000000 1.000000"}));

    TMainVars.SelEnv3 = {20, 0};
    Click({40, 10});
    EXPECT_EQ(Inputs.size(), 1U);
    EXPECT_EQ(MainForm.ComLine2, "Měřítko>");
}

TEST_F(MouseInputTest, SelectionByPickWindowAndCrossing) {
    Adresa a = TEnPline::LineAdd({1, 1}, {3, 1}, 1, TMainVars.DataStart, TMainVars.DataEnd);
    Adresa b = TEnPline::LineAdd({5, 1}, {20, 1}, 1, TMainVars.DataStart, TMainVars.DataEnd);
    Glob.TabLayer[1].Show = true;
    MainForm.SnapOnMnu = false;
    const auto selected = [](Adresa e) { return (e->Flags & FlagSelected) != 0; };
    const auto drag = [](const Osy& from, const Osy& to) {
        MoveOver(from);
        FormMouseDown(TMouseButton::Left);
        EXPECT_EQ(TMainVars.Mouse.NextMove, mmWin);
        MoveOver(to);
        FormMouseUp(TMouseButton::Left);
        EXPECT_EQ(TMainVars.Mouse.NextMove, mmSel);
    };
    struct TCase {
        const char* Name;
        Osy From, To;
        bool A, B;
    };
    const TCase cases[] = {
        {"a click picks what lies under it", {2, 1}, {2, 1}, true, false},
        {"a drag to the right takes what lies inside", {0, 0}, {10, 5}, true, false},
        {"a drag to the left takes what it touches", {10, 5}, {0, 0}, true, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        a->Flags &= static_cast<std::uint8_t>(~FlagSelected);
        b->Flags &= static_cast<std::uint8_t>(~FlagSelected);
        SetDown(mdSel);
        drag(c.From, c.To);
        EXPECT_EQ(selected(a), c.A);
        EXPECT_EQ(selected(b), c.B);
    }
}

// The live selection highlight takes an entity out of the drawing pass and draws it itself; once
// the pointer leaves it, or the window under the pointer has taken it, the repaint must still
// draw it (the view shows nothing else until the next move).
TEST_F(MouseInputTest, ARepaintDrawsWhatTheSelectionHighlightNoLongerHolds) {
    Adresa a = TEnPline::LineAdd({10, 10}, {30, 10}, 1, TMainVars.DataStart, TMainVars.DataEnd);
    Glob.TabLayer[1].Show = true;
    Glob.SelPreview = true;
    MainForm.SnapOnMnu = false;
    const TPoint from{PixelX(10), PixelY(10)};
    const TPoint to{PixelX(30), PixelY(10)};
    const auto lineDrawn = [&] {
        for (const auto& s : Host.Canvas.Strokes()) {
            if ((s.From == from && s.To == to) || (s.From == to && s.To == from)) {
                return true;
            }
        }
        return false;
    };
    struct TCase {
        const char* Name;
        Osy Press, Release; // a press and a release far apart drag a window
        bool Selected;
    };
    const TCase cases[] = {
        {"the pointer rests on the line, then leaves it", {20, 10}, {70, 60}, false},
        {"a window dragged over the line takes it", {5, 5}, {40, 20}, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        a->Flags &= static_cast<std::uint8_t>(~FlagSelected);
        Glob.HighLightAdrArr.clear();
        SetDown(mdSel);
        TMainVars.Mouse.Move = mmSel;
        TMainVars.Mouse.NextMove = mmSel;
        // The highlight follows the cursor once a repaint has seen the selection mode.
        MainForm.SelPreviewTimerEnabled = false;
        MoveOver(c.Press);
        if (c.Selected) {
            FormMouseDown(TMouseButton::Left);
            MoveOver({35, 15});
            ASSERT_TRUE(HighlightContains(a)) << "the window's highlight holds the line";
            MoveOver(c.Release);
            FormMouseUp(TMouseButton::Left);
        } else {
            ASSERT_TRUE(HighlightContains(a)) << "the pick square's highlight holds the line";
            MoveOver(c.Release);
        }
        EXPECT_EQ((a->Flags & FlagSelected) != 0, c.Selected);
        EXPECT_TRUE(lineDrawn()) << "the last repaint left the line out";
    }
}

TEST_F(MouseInputTest, LeftClickWithoutInputModeOnlyMovesThePickPoint) {
    MainForm.SnapOnMnu = false;
    MainForm.ComLine2 = "?>ab";
    Click({7, 3});
    EXPECT_NEAR(TMainVars.PickPoint.x, 7, Tol);
    EXPECT_NEAR(TMainVars.PickPoint.y, 3, Tol);
    EXPECT_EQ(MainForm.ComLine2, "?>ab");
    EXPECT_EQ(TMainVars.ComCnt, -1);
}

} // namespace
