// The edge panels' modes, expanding and collapsing, and the status line.
#include "mainwin/Panels.h"

#include "ViewFixture.h"
#include "mainwin/Texts.h"

// Each test starts with the form ready and the panel modes applied, so Glob.Okno already reflects
// the panels. A later change of mode takes effect through ApplyPanelModes or a panel's own On and
// Off functions.
class PanelsTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        MainForm.Ready = true;
        ApplyPanelModes();
    }
};

TEST_F(PanelsTest, StartUpModesShowLayersIconsAndMenuAndHideOperations) {
    EXPECT_FALSE(MainForm.OpsPanel.Visible);
    EXPECT_TRUE(MainForm.LayPanel.Visible);
    EXPECT_TRUE(MainForm.LayPanel.Expanded);
    EXPECT_TRUE(MainForm.IconsPanel.Expanded);
    EXPECT_TRUE(MainForm.MenuAttached);
    // The layer panel takes 104 of the width of 1008, which leaves 904; the height is 710 - 76 -
    // 45 = 589.
    EXPECT_EQ(Glob.Okno, (Osy{1008 - 104, 710 - 76 - 45}));
    EXPECT_EQ(Glob.OknoStart, (Osy{0, 45}));
}

TEST_F(PanelsTest, AutoHideLayerPanelCollapsesToAStripAndExpandsAgain) {
    // No ApplyPanelModes is needed here, because PanelLayOff looks at the mode itself when it is
    // called.
    Glob.ViewPanelLays = PanelAutoHide;
    const Extended wide = Glob.Okno.x;
    const int repaints = Host.Repaints;
    PanelLayOff();
    EXPECT_FALSE(MainForm.LayPanel.Expanded);
    EXPECT_EQ(EdgePanelSize(MainForm.LayPanel), CollapsedPanelSize);
    // The view gains what the panel gives up: 104 shrinks to a strip of 10, so the width grows
    // from 904 to 998.
    EXPECT_EQ(Glob.Okno.x, wide + 94);
    EXPECT_EQ(Host.Repaints, repaints + 1);
    PanelLayOn();
    EXPECT_EQ(EdgePanelSize(MainForm.LayPanel), 104);
    EXPECT_EQ(Glob.Okno.x, wide);
}

TEST_F(PanelsTest, OnlyAutoHidePanelsCollapse) {
    // None of these panels is in auto-hide mode here, so the calls must not collapse them.
    for (void (*off)() : {PanelOpsOff, PanelLayOff, PanelIconsOff}) {
        off();
    }
    EXPECT_TRUE(MainForm.LayPanel.Expanded);
    EXPECT_TRUE(MainForm.IconsPanel.Expanded);
    // The menu detaches whatever its mode.
    PanelMenuOff();
    EXPECT_FALSE(MainForm.MenuAttached);
    PanelMenuOn();
    EXPECT_TRUE(MainForm.MenuAttached);
}

TEST_F(PanelsTest, HiddenPanelKeepsItsExpansionAndShowsExpandedAgain) {
    Glob.ViewPanelLays = PanelHidden;
    ApplyPanelModes();
    EXPECT_FALSE(MainForm.LayPanel.Visible);
    // Hiding leaves Expanded set, so the panel comes back at its full 104 when it is shown, while
    // the view has the whole 1008 in between.
    EXPECT_TRUE(MainForm.LayPanel.Expanded);
    EXPECT_EQ(Glob.Okno.x, 1008);
    Glob.ViewPanelLays = PanelShown;
    ApplyPanelModes();
    EXPECT_TRUE(MainForm.LayPanel.Visible);
    EXPECT_EQ(Glob.Okno.x, 1008 - 104);
    // An unknown mode changes nothing.
    Glob.ViewPanelLays = 7;
    ApplyPanelModes();
    EXPECT_TRUE(MainForm.LayPanel.Visible);
}

TEST_F(PanelsTest, StatusLineShowsTheSwitchesAndSteps) {
    Glob.TabLayer[Glob.LayerDraw] = {"Orig", true, false, 0x00FF00, 0};
    struct Case {
        const char* name;
        bool snap;
        Extended step;
        const char* text;
    };
    for (const Case& k : {Case{"off", false, 1, "VYP"}, Case{"half", true, 0.5L, "0.5000"},
                          Case{"ten", true, 10, "10.0000"}, Case{"one", true, 1, "1.0000"}}) {
        MainForm.SnapOnMnu = k.snap;
        Glob.SnapDist = {k.step, k.step};
        AktualizaceListy();
        // With snapping off the step is not shown at all; with it on the step is written with four
        // decimals, so 0.5 gives 0.5000.
        EXPECT_EQ(MainForm.PanelSnap.Caption, k.text) << k.name;
    }
    EXPECT_EQ(MainForm.PanelDraw.Caption, "Orig");
    EXPECT_EQ(MainForm.PanelDraw.Color, 0x00FF00);
    EXPECT_EQ(MainForm.PanelOrtho.Caption, "VYP");
    EXPECT_EQ(MainForm.PanelASnap.Caption, "VYP");
    MainForm.OrthoOnMnu = true;
    MainForm.ASnapOnMnu = true;
    Glob.ASnapDist = 15;
    AktualizaceListy();
    EXPECT_EQ(MainForm.PanelOrtho.Caption, "ZAP");
    EXPECT_EQ(MainForm.PanelASnap.Caption, "15.0");
}

TEST_F(PanelsTest, FieldsThatDoNotApplyAreGreyed) {
    struct Case {
        TMouseMove move;
        int snap, ortho;
    };
    for (const Case& k :
         {Case{mmSel, StatusSilver, StatusSilver}, Case{mmWin, StatusSilver, StatusSilver},
          Case{mmCross, StatusWhite, StatusSilver}, Case{mmRect, StatusWhite, StatusSilver},
          Case{mmLine, StatusWhite, StatusWhite}}) {
        // The mode is set without a mouse event, since AktualizaceListy takes the colours from
        // Mouse.Move. Of these modes mmLine uses both fields, mmCross and mmRect snap alone, mmSel
        // and mmWin neither.
        TMainVars.Mouse.Move = k.move;
        AktualizaceListy();
        EXPECT_EQ(MainForm.PanelSnap.Color, k.snap) << int(k.move);
        EXPECT_EQ(MainForm.PanelOrtho.Color, k.ortho) << int(k.move);
    }
}
