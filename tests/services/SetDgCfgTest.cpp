// The settings block: its layout in "Default.cfg", every key read back in both layer forms, the
// limits, the damaged and odd blocks the reader meets, and the settings a drawing may not set.
#include "services/SetDgCfg.h"

#include "cam/ContourDgState.h"
#include "commands/UndoRing.h"
#include "mainwin/LayerTable.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/TextParams.h"
#include "support/Fixture.h"
#include "tools/ToolFileText.h"
#include "tools/ToolSection.h"
#include "tools/ToolSectionFixture.h"

#include <fstream>
#include <functional>

namespace {

// Checks the settings block by writing the global settings to text, reading text back into them,
// and comparing either the settings or the text written a second time. Most of it works on strings
// in memory through the fixture's helpers; only the layout test and the last test go through
// files. The settings live in global records and dialog control records shared by the whole
// program, so a test that loops over cases calls ResetGlobals and then SetUp before each one. The
// tables of cases pair an input with a check that runs right after the read.
class SetDgCfgTest : public LumenarchTest {
protected:
    // The looping tests call this by hand after ResetGlobals, on top of the framework's own call,
    // so it must bear being run several times in one test.
    void SetUp() override {
        LumenarchTest::SetUp();
        // The layer, direction and order-view defaults of the first showing.
        InitView();
    }

    // Packed puts each layer on one line, as name, show, colour, apply after a PACKED line;
    // otherwise each layer takes four lines.
    static std::string Block(bool packed) {
        std::string out;
        GlobalCfgToText(out, packed);
        return out;
    }

    // The text comes from memory, and "test.cfg" is only the name passed along with it. The
    // default source accepts every key; TCfgSource::Drawing holds back those a drawing may not
    // set.
    static void Read(const std::string& text, TCfgSource source = TCfgSource::DefaultCfg) {
        LinesToGlobalCfg(SplitFileLines(text), "test.cfg", source);
    }

    // A block with the given key lines and nothing else.
    static void ReadKeys(const std::string& keys, TCfgSource source = TCfgSource::DefaultCfg) {
        // Each key line must bring its own CR LF, because ENDSETUP is joined on directly and would
        // otherwise become part of the last value.
        Read("SETUP\r\n" + keys + "ENDSETUP\r\n", source);
    }

    // Every setting the block carries away from its start-up value.
    static void ChangeEverySetting() {
        // A key added to the block needs a line here with a value other than its start-up one:
        // EveryKeyReadsBackInBothLayerForms fails on any key line that still equals the default.
        TGlobRec& g = Glob;
        g.ProgramFont = "DejaVu Sans";
        g.ProgramFontSize = 11;
        g.JobType = 2;
        g.StockShape = 1;
        g.StockOrigin = 3;
        g.StockSize = {100.5L, 200.25L, 12};
        g.MID = 4;
        g.ToolLoc = 2;
        g.SinumStopMode = 1;
        g.SinumVer = 1;
        g.SinumProgStopUse = true;
        g.SinumProgStopType = 2;
        g.SinumLineCountUse = true;
        g.SinumLineCountInc = 5;
        g.SinumTChange = 1;
        // Below 0.00001: written so that it reads back.
        g.SinumArcErr = 0.000002L;
        // The minimum lies below the maximum by far more than 10 on both axes, so the reader
        // neither swaps nor widens these limits and they come back unchanged.
        g.MinLim = {-10, -20};
        g.MaxLim = {410, 320};
        g.BackColor = 1;
        g.OutLimColor = 2;
        g.GridColor = 3;
        g.CrossHairColor = 4;
        g.SelObjColor = 5;
        g.PrevObjColor = 6;
        g.OSnapColor = 7;
        g.PrevSelContColor = 8;
        g.PrevSelSurfColor = 9;
        // All nine opacities differ from each other, so two keys mixed up in the reader would
        // change the text written again.
        g.SelObjOpac = 0.1f;
        g.PrevObjOpac = 0.2f;
        g.RapidsOpac = 0.3f;
        g.CrossHairOpac = 0.4f;
        g.RasterOpac = 0.6f;
        g.OSnapOpac = 0.7f;
        g.ObjOpac = 0.8f;
        g.PrevSelContOpac = 0.9f;
        g.PrevSelSurfOpac = 0.35f;
        g.SelObjWidth = 2;
        g.PrevObjWidth = 3;
        g.RapidsWidth = 4;
        g.ObjWidth = 5;
        g.OsnapWidth = 6;
        g.CrossHairWidth = 7;
        g.RasterWidth = 8;
        g.PrevSelContWidth = 9;
        g.GridStart = {1.5L, 2.5L};
        g.GridDist = {5, 20};
        g.GridType = 1;
        g.SnapStart = {0.5L, 0.25L};
        g.SnapDist = {0.5L, 2};
        g.ASnapDist = 15;
        g.SnapRatio = 5;
        // Values here must already lie within the reader's limits. A SelectSize of 8, for example,
        // would come back as 9, and the round trip would fail although the key was read.
        g.SelectSize = 9;
        g.OsnapSize = 21;
        g.OsnapSymbSize = 12;
        g.ZoomInRatio = 3;
        g.PanRatio = 0.25L;
        g.WheelRatio = 2;
        g.WheelCheck = true;
        g.ZoomCenter = true;
        g.CheckUpdates = false;
        g.CursorType = 1;
        // The setting is a format, but the block holds its count of decimals: this one stands for
        // 4.
        g.DecNum = "0.0000";
        g.JoinTol = 0.02L;
        g.OSExplode = 0.005L;
        g.InputFiltr = 0.2L;
        // Held in radians and written in degrees: Pi / 8 is 22.5, which stays under the 30 degrees
        // the reader cuts to.
        g.MinOffsArc = Pi / 8;
        g.DimGroup = false;
        g.DimLayerKot = false;
        g.DimDecForm = "0.00";
        g.DimArrowLen = 4;
        g.HatchGroup = true;
        g.HatchLayerKot = true;
        // Only the "Leave" buttons are set. The reader has to set their "Del" partners itself,
        // which the round-trip test checks separately.
        SetDialogCtl.RBtnRotLeave = true;
        SetDialogCtl.RBtnMirLeave = false;
        SetDialogCtl.RbtnOffLeave = true;
        g.ContGroup = true;
        g.ManipShowObj = true;
        g.ViewPanelOps = 2;
        g.ViewPanelLays = 2;
        g.ViewPanelIcons = 0;
        g.ViewPanelMenu = 0;
        g.AutoLayNum = true;
        g.AutoRegen = true;
        g.AutoLayRecalc = true;
        g.CopyCamOps = true;
        g.AutoApplyToolOpen = true;
        g.ShowNewFileDg = true;
        g.SaveBakFiles = false;
        g.BakFilesDir = "/home/u/zálohy";
        g.GCodeEd = "/usr/bin/editor";
        g.ReadMdfCfg = false;
        g.DefMatToNewTool = false;
        g.AutoSave = 7;
        g.MaxUndo = 9;
        g.MaxFileHist = 12;
        g.MaxShowLogCount = 500;
        g.TextEnv = false;
        g.SelPreview = false;
        // Show, Apply and Color all change because the four-line form gives each its own line, and
        // one left alone would be reported as unchanged. Flipping the flags works whatever value a
        // layer starts with. The names stay, so their lines are exempt from that check.
        for (int n = 1; n <= LayerOrig; ++n) {
            TLayer& l = g.TabLayer[static_cast<std::size_t>(n)];
            l.Show = !l.Show;
            l.Apply = !l.Apply;
            l.Color = 1000 + n;
        }
        g.LayerDraw = 12;
        for (std::size_t i = 0; i < g.Direct.size(); ++i) {
            g.Direct[i] = {false, static_cast<int>(10 + i)};
        }
        g.Arrow = false;
        g.Sort = {true, false, 11, 12, 13, 14};
        HPInputCtl = {"81", "82"};
        HPOutputCtl = {"83.5", "84.5"};
        g.ErrorConv = 0.05L;
        g.OpShowContours = false;
        g.OpShowPockets = false;
        g.OpShowSurfaces = false;
        TextStyle.JmFontu = "ISO.SHP";
        TextStyle.Vyska = 2.5L;
        TextStyle.WidthFactor = 0.75L;
        TextStyle.Rotate = Pi / 2;
        TextStyle.Zkos = Pi / 12;
        TextStyle.MirrorY = true;
        TextStyle.Justify = 4;
        DimTextStyle.JmFontu = "DIM.SHP";
        DimTextStyle.Vyska = 1.5L;
        DimTextStyle.WidthFactor = 1.25L;
        DimTextStyle.Rotate = Pi;
        DimTextStyle.Zkos = Pi / 6;
        DimTextStyle.MirrorY = true;
        DimTextStyle.Justify = 7;
        ContourCtl.RBtnInside = true;
        ContourCtl.RBtnOutside = false;
        ContourCtl.RBtnSousledne = false;
        ContourCtl.EditPridavek = "0.5";
        ContourCtl.EditDepth = "2.5";
        g.SmallTool = 3;
        FillDialogCtl = {"0.5", "0.25", "45", "0.2", "0.125", false, true, "30", "0.3", "0.1"};
    }
};

// Pins the text of a file saved from the start-up settings. The first four lines and the last one
// are fixed by position; the other keys may stand in any order.
TEST_F(SetDgCfgTest, DefaultCfgLayout) {
    ASSERT_TRUE(SaveDefaultCfg());
    TFileLines lines;
    ASSERT_TRUE(LoadFileLines(DefaultCfgFileName(), lines));
    ASSERT_GT(lines.size(), 10u);
    EXPECT_EQ(lines[0], "Ver=2.5 beta 12");
    EXPECT_EQ(lines[1], "SETUP");
    EXPECT_EQ(lines[2], "  PACKED");
    EXPECT_EQ(lines[3], "  ProgramFont=Tahoma");
    EXPECT_EQ(lines.back(), "ENDSETUP");
    // Compares the whole line, so the two leading blanks count as well.
    const auto has = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    // These samples fix the spelling of keys and the number forms, which differ from key to key:
    // "5.0", "80.000", a decimal comma in "0,03", and colours in decimal, such as 65280 for
    // 0xFF00. Key names such as "Heigth" are part of the format, since the reader skips names it
    // does not know.
    for (const char* line : {"  Layer3=T3,1,65280,0",
                             "  MinOffsArc=15",
                             "  DecNum=3",
                             "  DimDecNum=1",
                             "  SelObjOpac=0.5",
                             "  PrevSelContOpac=0.699999988079071",
                             "  OSExplode=0.00625",
                             "  CheckBoxWheel=FALSE",
                             "  CheckUpdates=TRUE",
                             "  Heigth=5.0",
                             "  Rotate=0.0",
                             "  Direct4Color=16711935",
                             "  SortTextColor=16776960",
                             "  HpExpX=80.000",
                             "  ContInside=FALSE",
                             "  ContOutside=TRUE",
                             "  MeaAllErr=0,03",
                             "  LayerDraw=68",
                             "  DefmatToNewTool=TRUE",
                             "  CrosshairOpac=1"}) {
        EXPECT_TRUE(has(line)) << line;
    }
    // A layer name holding "," would shift the packed fields.
    Glob.TabLayer[3].Name = "a,b";
    EXPECT_NE(Block(true).find("  Layer3=a.b,1,65280,0\r\n"), std::string::npos);
    // The CR LF line ends and the 8-bit code page on disk.
    std::string bytes;
    ReadWholeFile(DefaultCfgFileName(), bytes);
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test. It needs the raw bytes, because the lines loaded above no longer show their line ends.
    EXPECT_EQ(bytes.rfind("Ver=2.5 beta 12\r\nSETUP\r\n  PACKED\r\n", 0), 0u);
}

// Writes the defaults, writes the changed settings, resets, reads the changed text and writes it
// once more. Equal texts prove that a key was read only because its line is first shown to differ
// from the default one.
TEST_F(SetDgCfgTest, EveryKeyReadsBackInBothLayerForms) {
    for (const bool packed : {true, false}) {
        SCOPED_TRACE(packed ? "packed" : "four lines per layer");
        ResetGlobals();
        SetUp();
        const TFileLines defaults = SplitFileLines(Block(packed));
        ChangeEverySetting();
        const std::string written = Block(packed);
        const TFileLines changed = SplitFileLines(written);
        // The loop below uses one index for both lists, so it relies on equal lengths and on line
        // i holding the same key in each.
        ASSERT_EQ(changed.size(), defaults.size());
        // Every key line differs from the defaults, so that a key not read shows below.
        for (std::size_t i = 0; i < changed.size(); ++i) {
            const bool frame = defaults[i] == "SETUP" || defaults[i] == "ENDSETUP" ||
                               defaults[i] == "  PACKED" ||
                               defaults[i].find("Name=") != std::string::npos;
            if (!frame) {
                EXPECT_NE(changed[i], defaults[i]) << "not changed by the fixture";
            }
        }
        // Without this reset the changed values would still be in place, and a key the reader
        // missed would pass unnoticed.
        ResetGlobals();
        SetUp();
        Read(written);
        EXPECT_EQ(Block(packed), written);
        // The text comparison covers what the writer puts out; these look at the dialog buttons
        // themselves, including the partners that ChangeEverySetting did not touch.
        EXPECT_FALSE(SetDialogCtl.RBtnRotDel);
        EXPECT_TRUE(SetDialogCtl.RBtnMirDel);
        EXPECT_TRUE(SetDialogCtl.CheckBoxWheel);
        EXPECT_TRUE(FillDialogCtl.RBtnNesousl);
        EXPECT_TRUE(ContourCtl.RBtnInside);
        EXPECT_FALSE(ContourCtl.RBtnBoth);
        // Layer names are not read back.
        EXPECT_EQ(Glob.TabLayer[5].Name, "T5");
    }
}

// Out-of-range values are corrected rather than refused, and each case names only the keys it
// needs, so the rest keep their start-up values.
TEST_F(SetDgCfgTest, Limits) {
    struct Case {
        const char* name;
        std::string keys;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"pick sizes odd and within 5..31", "  SelectSize=8\r\n  OsnapSize=40\r\n",
         [] {
             // An even size goes up to the next odd one, 8 to 9, while 40 is cut to the upper end,
             // 31.
             EXPECT_EQ(Glob.SelectSize, 9);
             EXPECT_EQ(Glob.OsnapSize, 31);
         }},
        {"pick size below the range", "  SelectSize=1\r\n", [] { EXPECT_EQ(Glob.SelectSize, 5); }},
        {"decimals 0 and 9", "  DecNum=0\r\n  DimDecNum=9\r\n",
         [] {
             // At least one decimal is kept, so 0 gives "0.0". Dimensions stop at four decimals,
             // whereas DecNum may go up to six.
             EXPECT_EQ(Glob.DecNum, "0.0");
             EXPECT_EQ(Glob.DimDecForm, "0.0000");
         }},
        {"decimals 2.5 round half to even, 9 is six", "  DecNum=2.5\r\n  DimDecNum=3,5\r\n",
         [] {
             // 2.5 becomes 2, where rounding halves up would give 3. The value 3,5 becomes 4
             // either way, and also shows that a decimal comma is accepted.
             EXPECT_EQ(Glob.DecNum, "0.00");
             EXPECT_EQ(Glob.DimDecForm, "0.0000");
         }},
        {"six decimals at most", "  DecNum=9\r\n", [] { EXPECT_EQ(Glob.DecNum, "0.000000"); }},
        {"offset arc angle 45 degrees is cut to 30", "  MinOffsArc=45\r\n",
         [] { EXPECT_EQ(Glob.MinOffsArc, Pi / 6); }},
        {"limits swapped", "  MinLimX=300\r\n  MaxLimX=0\r\n",
         [] {
             // The swap needs both ends, so it has to follow the reading of both keys: 300 and 0
             // become 0 and 300. In the next case 50 and 52 are only 2 apart, so the maximum moves
             // to 50 + 10 = 60.
             EXPECT_EQ(Glob.MinLim.x, 0);
             EXPECT_EQ(Glob.MaxLim.x, 300);
         }},
        {"limits widened to 10 from the minimum", "  MinLimY=50\r\n  MaxLimY=52\r\n",
         [] { EXPECT_EQ(Glob.MaxLim.y, 60); }},
        {"snap steps and ratios",
         "  SnapDistX=0\r\n  SnapDistY=500\r\n  ASnapDist=400\r\n"
         "  SnapRatio=0.5\r\n  ZoomInRatio=1000\r\n  WheelRatio=0\r\n  PanRatio=7\r\n",
         [] {
             // The L suffix matters: the comparison is exact, and 0.001 as a double is not the
             // same number as the long double held here.
             EXPECT_EQ(Glob.SnapDist.x, 0.001L);
             EXPECT_EQ(Glob.SnapDist.y, 100);
             EXPECT_EQ(Glob.ASnapDist, 180);
             EXPECT_EQ(Glob.SnapRatio, 1);
             EXPECT_EQ(Glob.ZoomInRatio, 100);
             EXPECT_EQ(Glob.WheelRatio, 1);
             EXPECT_EQ(Glob.PanRatio, 1);
         }},
        {"tolerances, counts, arrow",
         "  JoinTol=0\r\n  OSExplode=5\r\n  GridDistX=-1\r\n"
         "  AutoSave=0\r\n  MaxUndo=1000\r\n  MaxFileHist=1\r\n  DimArrowLen=0\r\n",
         [] {
             EXPECT_EQ(Glob.JoinTol, 0.0001L);
             EXPECT_EQ(Glob.OSExplode, 1);
             // A negative grid step becomes 10, not the nearest small step, unlike the values
             // around it, which are cut to the closer end of their range.
             EXPECT_EQ(Glob.GridDist.x, 10);
             EXPECT_EQ(Glob.AutoSave, 1);
             EXPECT_EQ(Glob.MaxUndo, 100);
             EXPECT_EQ(Glob.MaxFileHist, 2);
             EXPECT_EQ(Glob.DimArrowLen, 0.1L);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetGlobals();
        SetUp();
        ReadKeys(c.keys);
        c.check();
    }
}

// These cases give the whole text to Read instead of using ReadKeys, because the block lines
// themselves are often what is damaged. A check that expects a start-up value means the input was
// ignored.
TEST_F(SetDgCfgTest, DamagedAndOddBlocks) {
    struct Case {
        const char* name;
        std::string text;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"no end line: read to the end of the file", "SETUP\n  GridType=2\n  ObjWidth=3",
         [] {
             EXPECT_EQ(Glob.GridType, 2);
             EXPECT_EQ(Glob.ObjWidth, 3);
         }},
        {"keys in other cases and leading blanks",
         "SETUP\r\ngridtype=2\r\n    OBJWIDTH=3\r\nENDSETUP",
         [] {
             // Key names match in any case and after any of these indents, but the block lines do
             // not: a later case shows that "setup" opens no block.
             EXPECT_EQ(Glob.GridType, 2);
             EXPECT_EQ(Glob.ObjWidth, 3);
         }},
        {"blank before = makes the key unknown; blank after a value spoils it",
         "SETUP\r\n  GridType =2\r\n  ObjWidth=3 \r\n  Arrow=TRUE \r\nENDSETUP",
         [] {
             EXPECT_EQ(Glob.GridType, 0);
             EXPECT_EQ(Glob.ObjWidth, 1);
             // Flags and numbers fail differently. "3 " is no number, so ObjWidth keeps its
             // start-up 1, but "TRUE " is simply not TRUE, so the flag, on at start-up, is turned
             // off.
             EXPECT_FALSE(Glob.Arrow);
         }},
        {"unknown and duplicated keys: the last one stays",
         "SETUP\r\n  Nonsense=1\r\n  GridType=2\r\n  GridType=3\r\nENDSETUP",
         [] { EXPECT_EQ(Glob.GridType, 3); }},
        {"decimal comma, hexadecimal, empty values",
         "SETUP\r\n  JoinTol=0,05\r\n  GridColor=$FF00\r\n  BackColor=0x10\r\n  ObjWidth=\r\n"
         "  PanRatio=\r\n  ProgramFont=\r\nENDSETUP",
         [] {
             EXPECT_EQ(Glob.JoinTol, 0.05L);
             EXPECT_EQ(Glob.GridColor, 0xFF00);
             EXPECT_EQ(Glob.BackColor, 16);
             // An empty number leaves the setting alone: the width stays 1 and the pan ratio 0.1.
             EXPECT_EQ(Glob.ObjWidth, 1);
             EXPECT_EQ(Glob.PanRatio, 0.1L);
             EXPECT_EQ(Glob.ProgramFont, "");
         }},
        {"one-byte values beyond a byte and layers that do not exist are ignored",
         "SETUP\r\n  SelectSize=300\r\n  LayerDraw=200\r\n  JobType=-1\r\n  LayerDraw=69\r\n"
         "  Layer0Show=FALSE\r\n  Layer69Show=FALSE\r\n  Layer07Show=FALSE\r\nENDSETUP",
         [] {
             // 300 does not fit in a byte and is dropped before the limits run; otherwise it would
             // be cut to 31, as 40 is in the Limits test.
             EXPECT_EQ(Glob.SelectSize, 7);
             EXPECT_EQ(Glob.LayerDraw, LayerOrig);
             EXPECT_EQ(Glob.JobType, 0);
             // A layer number with a leading zero is not recognised, so "Layer07Show" does not
             // reach layer 7.
             EXPECT_TRUE(Glob.TabLayer[7].Show);
         }},
        {"lower-case block lines are not the block's", "setup\r\n  GridType=2\r\nENDSETUP",
         [] { EXPECT_EQ(Glob.GridType, 0); }},
        {"a second block is ignored",
         "SETUP\r\n  GridType=2\r\nENDSETUP\r\nSETUP\r\n  GridType=3\r\nENDSETUP",
         [] { EXPECT_EQ(Glob.GridType, 2); }},
        {"PACKED after four-line layer lines switches the later ones",
         "SETUP\r\n  Layer1Show=FALSE\r\n  Layer2=T2,0,5,1\r\n  PACKED\r\n  Layer3=T3,0,6,1\r\n"
         "  Layer4Show=FALSE\r\nENDSETUP",
         [] {
             // The PACKED line takes effect from where it stands. Before it only the four-line
             // keys count, so layer 1 is hidden and the one-line value of layer 2 is ignored;
             // after it the roles are exchanged.
             EXPECT_FALSE(Glob.TabLayer[1].Show);
             EXPECT_TRUE(Glob.TabLayer[2].Show) << "a one-line value before PACKED";
             EXPECT_EQ(Glob.TabLayer[3].Color, 6);
             EXPECT_TRUE(Glob.TabLayer[3].Apply);
             EXPECT_TRUE(Glob.TabLayer[4].Show) << "a four-line key after PACKED";
         }},
        {"short one-line layer values",
         "SETUP\r\n  PACKED\r\n  Layer1=N,0,7\r\n  Layer2=only a name\r\n  Layer3=N,\r\n"
         "  Layer4=N,0,\r\n  Layer5=N,0,8,\r\n  Layer6=a,b,0,9,1\r\nENDSETUP",
         [] {
             // Fields are taken from the left for as long as they last. "N,0,7" sets Show and
             // Color, "N," leaves Show on, and "N,0," hides the layer but leaves its colour at
             // 0xFFFF00.
             EXPECT_FALSE(Glob.TabLayer[1].Show);
             EXPECT_EQ(Glob.TabLayer[1].Color, 7);
             EXPECT_FALSE(Glob.TabLayer[1].Apply);
             EXPECT_TRUE(Glob.TabLayer[2].Show);
             EXPECT_TRUE(Glob.TabLayer[3].Show);
             EXPECT_FALSE(Glob.TabLayer[4].Show);
             EXPECT_EQ(Glob.TabLayer[4].Color, 0xFFFF00);
             EXPECT_EQ(Glob.TabLayer[5].Color, 8);
             EXPECT_FALSE(Glob.TabLayer[5].Apply);
             // A "," in a name of an older file shifts the fields: "b" is the Show flag.
             EXPECT_FALSE(Glob.TabLayer[6].Show);
             // The shift goes on: "0" lands in the colour and "9" in the place of Apply. The
             // writer avoids this by putting "." for a comma in a name.
             EXPECT_EQ(Glob.TabLayer[6].Color, 0);
         }},
        {"contour sides both off, climb set",
         "SETUP\r\n  ContInside=FALSE\r\n  ContOutside=false\r\n  ContSousl=TRUE\r\nENDSETUP",
         [] {
             // Two explicit FALSE values leave no side selected; the reader does not fall back to
             // both. Leaving the keys out, as in the next case, does select both.
             EXPECT_FALSE(ContourCtl.RBtnInside || ContourCtl.RBtnOutside || ContourCtl.RBtnBoth);
             EXPECT_TRUE(ContourCtl.RBtnSousledne);
         }},
        {"without the contour keys both sides and the conventional direction", "SETUP\r\nENDSETUP",
         [] {
             EXPECT_TRUE(ContourCtl.RBtnBoth);
             EXPECT_FALSE(ContourCtl.RBtnSousledne) << "every read starts from it";
         }},
        {"an edit's number is shown in the general format; text is refused",
         "SETUP\r\n  ContAdd=0,50\r\n  ContDepth=abc\r\n  HpImpX=abc\r\nENDSETUP",
         [] {
             // The number is parsed and written anew, so "0,50" shows as "0.5", and "abc" leaves
             // the depth at 1. The HP scale edit takes its text unchecked, "abc" included.
             EXPECT_EQ(ContourCtl.EditPridavek, "0.5");
             EXPECT_EQ(ContourCtl.EditDepth, "1");
             EXPECT_EQ(HPInputCtl.EditXscale, "abc");
         }},
        {"the font name is cut to 37 characters",
         "SETUP\r\n  Font=" + std::string(40, 'x') + "\r\n  DimFont=Písmo\r\nENDSETUP",
         [] {
             EXPECT_EQ(TextStyle.JmFontu, std::string(37, 'x'));
             EXPECT_EQ(DimTextStyle.JmFontu, "Písmo");
         }},
        {"no block at all: nothing read, limits still run", "  GridType=2\r\n  SelectSize=8",
         [] { EXPECT_EQ(Glob.GridType, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetGlobals();
        SetUp();
        // Set before every read so that the cases can show the reader putting it back to false; it
        // ends up true only where the block says ContSousl=TRUE.
        ContourCtl.RBtnSousledne = true;
        Read(c.text);
        c.check();
    }
}

// The float nearest to 0.7 is written with 15 digits, as 0.699999988079071, and the float nearest
// to that text is the same one again, so repeated saving does not drift.
TEST_F(SetDgCfgTest, OpacityReadsBackAsTheSameFloat) {
    Glob.PrevSelContOpac = 0.7f;
    const std::string text = Block(true);
    EXPECT_NE(text.find("  PrevSelContOpac=0.699999988079071\r\n"), std::string::npos);
    // Moved away from 0.7 first, so that only the read can bring it back.
    Glob.PrevSelContOpac = 0;
    Read(text);
    EXPECT_EQ(Glob.PrevSelContOpac, 0.7f);
}

// A received drawing used to name the program the next G-code export runs.
TEST_F(SetDgCfgTest, ProgramsAndFoldersComeFromDefaultCfgOnly) {
    const std::string keys =
        "  GCodeEdit=/tmp/evil\r\n  BakFilesDir=/tmp/elsewhere\r\n  CheckUpdates=FALSE\r\n"
        "  GridType=2\r\n";
    // The drawing is read first, while the three protected settings still hold their start-up
    // values; after the other read they could no longer show that its keys were passed over.
    // GridType proves that the block itself was read.
    ReadKeys(keys, TCfgSource::Drawing);
    EXPECT_EQ(Glob.GCodeEd, "");
    EXPECT_EQ(Glob.BakFilesDir, "");
    EXPECT_TRUE(Glob.CheckUpdates);
    EXPECT_EQ(Glob.GridType, 2) << "the rest of a drawing's block is read";
    ReadKeys(keys, TCfgSource::DefaultCfg);
    EXPECT_EQ(Glob.GCodeEd, "/tmp/evil");
    EXPECT_EQ(Glob.BakFilesDir, "/tmp/elsewhere");
    EXPECT_FALSE(Glob.CheckUpdates);
    // Still written into every block, so that files stay as they were.
    EXPECT_NE(Block(true).find("  GCodeEdit=/tmp/evil\r\n"), std::string::npos);
}

// A lower MaxUndo used to leave the ring index beyond the slots in use.
TEST_F(SetDgCfgTest, AShrunkUndoDepthClearsTheRing) {
    // Seven steps fit in a ring of 10 but not in one of 3. The first read repeats the depth of 10
    // and must keep them; the second shrinks it, which drops every undo step.
    Glob.MaxUndo = 10;
    TMainVars.UndoIndex = 7;
    TMainVars.UndoCount = 7;
    ReadKeys("  MaxUndo=10\r\n");
    EXPECT_EQ(TMainVars.UndoCount, 7) << "an unchanged depth keeps the ring";
    ReadKeys("  MaxUndo=3\r\n");
    EXPECT_EQ(Glob.MaxUndo, 3);
    EXPECT_EQ(TMainVars.UndoCount, 0);
    EXPECT_EQ(TMainVars.UndoIndex, 0);
}

TEST_F(SetDgCfgTest, FilesOnDisk) {
    const std::string file = (ProgramDir / "none.cfg").string();
    // Set to true to show that a missing file still puts the contour direction back to its
    // default, besides logging the error.
    ContourCtl.RBtnSousledne = true;
    FileToGlobalCfg(file, TCfgSource::DefaultCfg);
    EXPECT_EQ(LogMessages().back(), "Err:FAILED Load CFG, file not found (" + file + ")");
    EXPECT_FALSE(ContourCtl.RBtnSousledne);
    // The block is appended: a drawing's header stays, and the reader takes the first block.
    const std::string drawing = (ProgramDir / "a.mdf").string();
    std::ofstream(drawing, std::ios::binary) << "HEADER\r\n";
    // Each save gets its own grid type, 2 and then 3, and 0 is set before the read, so the 2 found
    // afterwards can only come from the first block.
    Glob.GridType = 2;
    ASSERT_TRUE(GlobalCfgToFile(drawing, false));
    Glob.GridType = 3;
    ASSERT_TRUE(GlobalCfgToFile(drawing, true));
    Glob.GridType = 0;
    FileToGlobalCfg(drawing, TCfgSource::Drawing);
    EXPECT_EQ(Glob.GridType, 2);
    EXPECT_EQ(LogMessages().back(), "Sys:Load CFG (" + drawing + ")");
    std::string bytes;
    ReadWholeFile(drawing, bytes);
    // ProgramFont directly after SETUP also shows that passing false wrote the four-line form, as
    // the packed one has its PACKED line in between.
    EXPECT_EQ(bytes.rfind("HEADER\r\nSETUP\r\n  ProgramFont=", 0), 0u);
}

} // namespace
