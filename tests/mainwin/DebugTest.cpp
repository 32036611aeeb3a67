// The debug panel: the layout values of its click, the mouse read-out only in debug mode, the
// selected count and the memos' switch.
#include "mainwin/Debug.h"

#include "ViewFixture.h"
#include "model/EntityOps.h"

class DebugTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        SetView(400, 300, {-2.5L, 10}, 1.25L);
        MainForm.Debug = true;
    }
};

TEST_F(DebugTest, ClickShowsTheLayoutValuesAndRepaints) {
    MainForm.OpsPanel = {true, true, 137};
    MainForm.LayPanel = {true, false, 104}; // collapsed: its strip
    MainForm.IconsPanel = {true, true, 45};
    MainForm.ComPanelHeight = 76;
    Glob.ZoomMax = {317.5L, 250};
    Glob.OknoStart = {137.75L, 45.5L}; // the click recomputes them after it has shown them
    Glob.Okno = {253.9L, 179.2L};
    PanelDebugClick();
    EXPECT_EQ(MainForm.LabOpsWidth, "OpsW:137");
    EXPECT_EQ(MainForm.LabLayWidth, "LayW:10");
    EXPECT_EQ(MainForm.LabIcoHeight, "IcoH:45");
    EXPECT_EQ(MainForm.LabComHeight, "ComH:76");
    EXPECT_EQ(MainForm.LabOknoStart, "okno start X:137 Y:45");
    EXPECT_EQ(MainForm.LabOkno, "okno X:253 Y:179");
    EXPECT_EQ(MainForm.LabBoduNaMm, "PxPerMm:1.25");
    EXPECT_EQ(MainForm.LabZoomR, "ZoomR:2");
    EXPECT_EQ(MainForm.LabZoomMax, "ZoomMax X:317.5 Y:250");
    EXPECT_EQ(MainForm.LabZoomMin, "ZoomMin X:-2.5 Y:10");
    EXPECT_GT(Host.Repaints, 0); // the resizes repaint as well
    // The view rectangle now follows the panels: 400 - 137 - 10 wide, 300 - 76 - 45 high.
    EXPECT_EQ(Glob.Okno, (Osy{253, 179}));
}

TEST_F(DebugTest, MouseReadOutOnlyInDebugMode) {
    TMainVars.NewPosPix = {12, 345};
    PanelDebugMouseMove();
    EXPECT_EQ(MainForm.LabMosPosPX, "X12 Y345");
    MainForm.Debug = false;
    TMainVars.NewPosPix = {1, 2};
    PanelDebugMouseMove();
    EXPECT_EQ(MainForm.LabMosPosPX, "X12 Y345");
}

TEST_F(DebugTest, ButtonsCountTheSelectionAndSwitchTheMemos) {
    for (Osy p : {Osy{1, 1}, Osy{2, 2}, Osy{3, 3}}) {
        ListAppend(EntNewPoint(1, p), TMainVars.DataStart, TMainVars.DataEnd);
    }
    EntityOps::ToggleSelected(TMainVars.DataStart);
    EntityOps::ToggleSelected(TMainVars.DataEnd);
    SbtnCntSelClick();
    EXPECT_EQ(MainForm.PanelSelect.Caption, "2");

    MainForm.CursorHidden = true;
    SpeedButton4Click();
    EXPECT_FALSE(MainForm.MemoDebugEnabled);
    EXPECT_FALSE(MainForm.CursorHidden);
    SpeedButton4Click();
    EXPECT_TRUE(MainForm.MemoDebugEnabled);
}
