/*
 * Checks the values that the globals, the main form and the operation list hold at a start without
 * a settings file. The tests read them as the LumenarchTest fixture leaves them; only the one on
 * derived values changes globals, and it then calls ResetGlobals itself. A default changed in the
 * program has to be changed here too.
 */
#include "mainwin/FormState.h"
#include "model/Global.h"
#include "support/Fixture.h"

#include <filesystem>

namespace {

using StartDefaultsTest = LumenarchTest;

// A first start without a settings file: black view, dark grey outside the 300 x 200 limits, a
// red 10 mm grid, grid and snap checked, ortho not, layer "Orig" active, operation panel hidden.
TEST_F(StartDefaultsTest, FirstStartShowsTheDefaultView) {
    EXPECT_EQ(Glob.BackColor, 0x000000);
    // Colours are 0x00BBGGRR, so this is blue 0x50, green 0x50 and red 0x48, and the grid's
    // 0x0000FF below is red, not blue.
    EXPECT_EQ(Glob.OutLimColor, 0x505048);
    // The outer parentheses are needed: without them the macro would split its arguments at the
    // comma inside the braces.
    EXPECT_EQ(Glob.MinLim, (Osy{0, 0}));
    EXPECT_EQ(Glob.MaxLim, (Osy{300, 200}));
    EXPECT_EQ(Glob.GridColor, 0x0000FF);
    EXPECT_EQ(Glob.GridDist, (Osy{10, 10}));
    EXPECT_TRUE(MainForm.GridOnMnu);
    EXPECT_TRUE(MainForm.SnapOnMnu);
    EXPECT_FALSE(MainForm.OrthoOnMnu);
    EXPECT_EQ(Glob.LayerDraw, LayerOrig);
    EXPECT_EQ(Glob.ViewPanelOps, 0);
}

// Values that are set from other values or from the run, not by a constant.
TEST_F(StartDefaultsTest, DerivedValuesFollowTheirSources) {
    EXPECT_EQ(TMainVars.LastColor, Glob.BackColor);
    // Worked out at run time, as the expected folder depends on where the tests are started.
    const std::string workDir = std::filesystem::current_path().string();
    EXPECT_EQ(Glob.IniDirOpenSave, workDir);
    EXPECT_EQ(Glob.IniDirExpImp, workDir);
    // A colour other than the default shows the order inside ResetGlobals: if LastColor were taken
    // before BackColor is reset, it would end as 0x123456 instead of 0x000000.
    Glob.BackColor = 0x123456;
    TMainVars.LastColor = 0;
    ResetGlobals();
    EXPECT_EQ(TMainVars.LastColor, 0x000000);
}

TEST_F(StartDefaultsTest, UndoHistoryAndCommandStateStartEmpty) {
    EXPECT_EQ(Glob.MaxUndo, 4);
    EXPECT_EQ(Glob.MaxFileHist, 10);
    EXPECT_EQ(TMainVars.ComCnt, -1);
    EXPECT_TRUE(TMainVars.LastCom.empty());
    EXPECT_EQ(TMainVars.IndexList, 1);
    for (const std::string& line : TMainVars.ArrList) {
        EXPECT_TRUE(line.empty());
    }
    EXPECT_EQ(TOpList.LastLa, 1);
    EXPECT_EQ(TOpList.LastTID, -1);
}

TEST_F(StartDefaultsTest, SettingsOfLaterSubsystemsHaveTheirStartValues) {
    EXPECT_EQ(Glob.AutoSave, 5);
    // The L suffix matters in these exact comparisons: 0.00625 has no exact binary form, so a
    // double literal could differ from the long double value.
    EXPECT_EQ(Glob.OSExplode, 0.00625L);
    EXPECT_TRUE(Glob.CheckUpdates);
    EXPECT_TRUE(Glob.SaveBakFiles);
    EXPECT_TRUE(Glob.ReadMdfCfg);
    EXPECT_TRUE(Glob.DefMatToNewTool);
    EXPECT_FALSE(Glob.ShowNewFileDg);
    // Fails when any one of these is on, without telling which; the && groups below likewise fail
    // when any one is off.
    EXPECT_FALSE(Glob.AutoApplyToolOpen || Glob.AutoRegen || Glob.AutoLayNum ||
                 Glob.AutoLayRecalc || Glob.CopyCamOps);
    EXPECT_TRUE(Glob.OpCamOp);
    EXPECT_FALSE(Glob.OpEdit || Glob.OpRegen);
    EXPECT_TRUE(Glob.OpShowContours && Glob.OpShowPockets && Glob.OpShowSurfaces &&
                Glob.OpShowDrill);
    EXPECT_EQ(Glob.GuiStyle, "Windows");
    EXPECT_EQ(Glob.ProgramFont, "Tahoma");
    EXPECT_EQ(Glob.ProgramFontSize, 15);
    EXPECT_EQ(Glob.SmallTool, 1);
    EXPECT_EQ(Glob.ToolLoc, 0);
    EXPECT_EQ(Glob.MID, 0);
    EXPECT_EQ(Glob.JobType, 0);
    EXPECT_EQ(Glob.StockOrigin, 1);
    EXPECT_EQ(Glob.StockSize, (Osy3D{0, 0, 0}));
    EXPECT_EQ(Glob.SinumLineCountInc, 10);
    EXPECT_EQ(Glob.SinumArcErr, 0.01L);
    EXPECT_EQ(Glob.ErrorConv, 0.01L);
    EXPECT_EQ(Glob.InputFiltr, 0.1L);
    EXPECT_EQ(Glob.SpolParObr.VelUnit, MmPerSec);
}

} // namespace
