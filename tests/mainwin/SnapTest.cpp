// Grid snap, ortho, the view-mode switches and the snap-step commands.
#include "mainwin/Snap.h"

#include "ViewFixture.h"
#include "mainwin/Texts.h"

namespace {

// Checks how the cursor position is corrected and how the snap steps change. ApplyCursorModes
// alters the point it is given: grid snap comes first, then ortho relative to TMainVars.PickPoint,
// and the menu checks and Mouse.Move decide whether either acts. The step commands change
// Glob.SnapDist or Glob.ASnapDist by a factor of ten within limits and write the status panel's
// caption. All of this is global state, which a test sets before the call.
constexpr double Tol = 1e-12;

// EXPECT_NEAR works in double, so the wider Extended values are narrowed first.
double D(Extended v) {
    return static_cast<double>(v);
}

} // namespace

using SnapTest = ViewTest;

TEST_F(SnapTest, SnapStepUpStopsAtOneHundred) {
    ComSnapUp();
    EXPECT_EQ(Glob.SnapDist, (Osy{10, 10}));
    EXPECT_EQ(MainForm.PanelSnap.Caption, "10.0000");
    ComSnapUp();
    EXPECT_EQ(Glob.SnapDist, (Osy{100, 100}));
    // The step began at 1, so 100 is reached after two calls; the third must change nothing.
    ComSnapUp();
    EXPECT_EQ(Glob.SnapDist, (Osy{100, 100}));
    EXPECT_EQ(MainForm.PanelSnap.Caption, "100.0000");
}

TEST_F(SnapTest, SnapStepDownStopsAtOneTenThousandth) {
    for (int i = 0; i < 4; ++i) {
        ComSnapDn();
    }
    // Four steps down from 1 give 0.0001. Powers of ten below 1 have no exact binary form, hence
    // the tolerance.
    EXPECT_NEAR(D(Glob.SnapDist.x), 0.0001, Tol);
    EXPECT_NEAR(D(Glob.SnapDist.y), 0.0001, Tol);
    EXPECT_EQ(MainForm.PanelSnap.Caption, "0.0001");
    const Osy smallest = Glob.SnapDist;
    ComSnapDn();
    // Compared exactly, because at the limit the command must not touch the value at all.
    EXPECT_EQ(Glob.SnapDist, smallest);
}

TEST_F(SnapTest, StepCommandsDoNothingWhileTheirSwitchIsOff) {
    MainForm.SnapOnMnu = false;
    MainForm.ASnapOnMnu = false;
    ComSnapUp();
    ComSnapDn();
    ComASnapUp();
    ComASnapDn();
    EXPECT_EQ(Glob.SnapDist, (Osy{1, 1}));
    EXPECT_EQ(Glob.ASnapDist, 1);
}

TEST_F(SnapTest, AngleSnapStepsAndTheirTexts) {
    MainForm.ASnapOnMnu = true;
    ComASnapUp();
    EXPECT_EQ(Glob.ASnapDist, 10);
    EXPECT_EQ(MainForm.PanelASnap.Caption, "10.0");
    ComASnapUp();
    ComASnapUp();
    EXPECT_EQ(Glob.ASnapDist, 100);
    ComASnapDn();
    EXPECT_EQ(Glob.ASnapDist, 10);
    EXPECT_EQ(MainForm.PanelASnap.Caption, "  10.0");
}

TEST_F(SnapTest, GridSnapMovesToTheNearestLatticeLinesFromAnOffsetStart) {
    Glob.SnapStart = {0.5L, 0};
    Glob.SnapDist = {1, 1};
    Osy p{2.2L, 3.6L};
    ApplyCursorModes(p);
    // Lattice lines lie at 0.5 + k in x: (2.2 - 0.5) / 1 = 1.7 rounds to 2, which gives 2.5. In y
    // the start is 0, so 3.6 goes to 4.
    EXPECT_NEAR(D(p.x), 2.5, Tol);
    EXPECT_NEAR(D(p.y), 4, Tol);

    // Halfway between two lines goes to the even multiple of the step.
    Glob.SnapStart = {0, 0};
    for (const auto& [in, out] : std::vector<std::pair<Extended, Extended>>{
             {0.5L, 0}, {1.5L, 2}, {2.5L, 2}, {-0.5L, 0}, {-1.5L, -2}}) {
        EXPECT_EQ(GridSnapPoint({in, 0}).x, out) << D(in);
    }
}

TEST_F(SnapTest, GridSnapStaysOffWhileSelectingOrWithObjectSnap) {
    Glob.SnapDist = {1, 1};
    for (TMouseMove move : {mmSel, mmWin}) {
        TMainVars.Mouse.Move = move;
        Osy p{2.2L, 3.6L};
        ApplyCursorModes(p);
        EXPECT_EQ(p, (Osy{2.2L, 3.6L})) << int(move);
    }
    TMainVars.Mouse.Move = mmLine;
    // Automatic object snap switches off both corrections: the point stays as it was although grid
    // snap and ortho are on.
    TMainVars.Mouse.OsnapAuto.Enabled = true;
    MainForm.OrthoOnMnu = true;
    Osy p{2.2L, 3.6L};
    ApplyCursorModes(p);
    EXPECT_EQ(p, (Osy{2.2L, 3.6L}));
}

TEST_F(SnapTest, OrthoPutsTheCursorOnTheNearerAxisThroughThePickPoint) {
    MainForm.SnapOnMnu = false;
    MainForm.OrthoOnMnu = true;
    TMainVars.Mouse.Move = mmLine;
    TMainVars.PickPoint = {0, 0};
    struct Case {
        Osy in, out;
    };
    // The larger offset from the pick point is kept and the other falls back to the pick point:
    // for (-4, -7) the 7 wins and x becomes 0. Equal offsets, as in (5, 5), keep x.
    for (const Case& k : {Case{{10, 3}, {10, 0}}, Case{{3, 10}, {0, 10}}, Case{{5, 5}, {5, 0}},
                          Case{{-4, -7}, {0, -7}}}) {
        Osy p = k.in;
        ApplyCursorModes(p);
        EXPECT_EQ(p, k.out) << D(k.in.x) << " " << D(k.in.y);
    }
    // The crosshair and the window modes are not held to the axes.
    for (TMouseMove move : {mmCross, mmWin, mmRect, mmSel}) {
        TMainVars.Mouse.Move = move;
        Osy p{10, 3};
        ApplyCursorModes(p);
        EXPECT_EQ(p, (Osy{10, 3})) << int(move);
    }
}

TEST_F(SnapTest, OrthoActsAfterGridSnap) {
    MainForm.OrthoOnMnu = true;
    TMainVars.Mouse.Move = mmLine;
    TMainVars.PickPoint = {0.3L, 0};
    Osy p{4.4L, 1.2L};
    ApplyCursorModes(p);
    // Snapped to (4, 1) first, then held on the horizontal through the pick point.
    EXPECT_EQ(p, (Osy{4, 0}));
}

TEST_F(SnapTest, SwitchesToggleTheirMenuChecksAndTheStatusLine) {
    // Repaint requests are dropped until the form is ready, and the count at the end needs one to
    // get through.
    MainForm.Ready = true;
    ComSnap();
    EXPECT_FALSE(MainForm.SnapOnMnu);
    EXPECT_EQ(MainForm.PanelSnap.Caption, StrOff);
    ComOrtho();
    EXPECT_TRUE(MainForm.OrthoOnMnu);
    EXPECT_EQ(MainForm.PanelOrtho.Caption, StrOn);
    ComASnap();
    EXPECT_TRUE(MainForm.ASnapOnMnu);
    EXPECT_EQ(MainForm.PanelASnap.Caption, "1.0");
    // Only the increase is checked, so repaints caused by the earlier switches do not matter.
    const int before = Host.Repaints;
    ComGrid();
    EXPECT_FALSE(MainForm.GridOnMnu);
    EXPECT_EQ(Host.Repaints, before + 1);
}
