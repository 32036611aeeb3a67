// The program's start-up and shut-down steps: their order through the log, the command-line
// parameter, the deferred start-up, resizing and the decision to close.
#include "ViewFixture.h"
#include "mainwin/Main.h"
#include "mainwin/Texts.h"
#include "model/IntFont.h"
#include "model/TextParams.h"
#include "model/UniLog.h"
#include "tools/ToolLibFile.h"
#include "tools/ToolTypeFile.h"

#include <algorithm>
#include <fstream>
#include <regex>

namespace fs = std::filesystem;

// Each test starts from the view that ViewTest prepares, before any form exists, so a test can set
// Glob or write files into ProgramDir first and see them take effect in FormCreate or FormShow.
class MainLifeTest : public ViewTest {
protected:
    TStartEnv Env() const { return {ProgramDir.string(), "/work/dir", 96}; }

    // Runs creation and showing in that order but not the deferred part: Timer2 is left enabled,
    // and a test that needs the final view calls Timer2Timer itself.
    void StartUp(const std::vector<std::string>& params = {}) {
        FormCreate(Env());
        FormShow(params);
    }

    // Position of the first log line equal to msg; -1 when there is none.
    static long Where(const std::string& msg) {
        // The lines are kept in a local so that both iterators and the subtraction below belong to
        // one container.
        const auto lines = LogMessages();
        const auto it = std::find(lines.begin(), lines.end(), msg);
        // Because -1 lies below each real index, a less-than between two positions also holds when
        // the first line is missing; the start-up test therefore checks separately that each step
        // was logged.
        return it == lines.end() ? -1 : static_cast<long>(it - lines.begin());
    }
};

TEST_F(MainLifeTest, StartUpRunsItsStepsInOrder) {
    StartUp();
    const auto lines = LogMessages();
    ASSERT_FALSE(lines.empty());
    // Only the shape of the date is checked, digits and dots over the whole line, so the test
    // gives the same result on any day.
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(-----\[\d\d\.\d\d\.\d{4}\]-----)")))
        << lines[0];
    EXPECT_EQ(lines[1], "Sys:LumenArch  (2.5 beta 12) START");
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test; the rest of the line depends on the machine.
    EXPECT_EQ(lines[2].rfind("Sys:Os version=", 0), 0u);
    const std::vector<long> order = {
        Where("Sys:Load Comset.cfg"), Where("Sys:Init Params"), Where("Sys:Init Language (czech)"),
        Where("Sys:Init Tool types"), Where("Sys:Init View"),
    };
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Indices 0 to 2 are the three header lines checked above, so a step must stand at 3 or
        // later. The same bound rejects the -1 of a missing step.
        EXPECT_GE(order[i], 3) << "step " << i;
        if (i > 0) {
            EXPECT_LT(order[i - 1], order[i]) << "step " << i;
        }
    }
    EXPECT_TRUE(MainForm.Ready);
    EXPECT_TRUE(MainForm.Timer2Enabled);
    EXPECT_EQ(MainForm.Caption, "LumenArch  (2.5 beta 12)");
    EXPECT_EQ(MainForm.ComLine2, "?>");
    // This is the second field of Env, carried through the start-up.
    EXPECT_EQ(Glob.IniDirOpenSave, "/work/dir");
    EXPECT_EQ(MainForm.Timer1Interval, 5 * 60000);
    EXPECT_TRUE(TMainVars.FileSaved);
    EXPECT_EQ(MainForm.PanelDraw.Caption, Glob.TabLayer[LayerOrig].Name);
    EXPECT_EQ(MainForm.PanelSnap.Caption, "1.0000");
    EXPECT_EQ(MainForm.PanelOrtho.Caption, StrOff);
    // A first start shows the limits with their margins.
    EXPECT_LT(Glob.ZoomMin.x, Glob.MinLim.x);
    EXPECT_GT(Glob.ZoomMax.x, Glob.MaxLim.x);
}

TEST_F(MainLifeTest, SettingsFileIsReadAfterTheLayerDefaults) {
    // Binary mode keeps the \r\n line ends as written. The file has to exist before StartUp, which
    // reads it.
    std::ofstream(ProgramDir / "Default.cfg", std::ios::binary)
        << "Ver=2.5 beta 12\r\nSETUP\r\n  PACKED\r\n  GridDistX=5\r\n  "
           "Layer68=Orig,1,16777215,0\r\n  ProgramFont=DejaVu Serif\r\n  ProgramFontSize=13\r\n"
           "ENDSETUP\r\n";
    StartUp();
    const long loaded = Where("Sys:Load CFG (" + (ProgramDir / "Default.cfg").string() + ")");
    EXPECT_LT(Where("Sys:Init View"), loaded);
    // The program font of the settings is applied as soon as they are read.
    EXPECT_GT(Where("Sys:Font:DejaVu Serif Size:13"), loaded);
    // 5 replaces the 10 that holds when there is no settings file.
    EXPECT_EQ(Glob.GridDist.x, 5);
    EXPECT_TRUE(Glob.TabLayer[LayerOrig].Show);
    // The file gives the colour in decimal: 16777215 is 0xFFFFFF.
    EXPECT_EQ(Glob.TabLayer[LayerOrig].Color, 0xFFFFFF);
    EXPECT_EQ(Glob.TabLayer[LayerOrig].Name, "Orig") << "names come from the layer table";
}

TEST_F(MainLifeTest, WithoutSettingsFileTheStartUpDefaultsHold) {
    StartUp();
    // Where compares whole lines, so this also checks the path in the message; 0 or more means
    // that the line is there.
    EXPECT_GE(Where("Err:FAILED Load CFG, file not found (" +
                    (ProgramDir / "Default.cfg").string() + ")"),
              0);
    EXPECT_EQ(Glob.GridDist, (Osy{10, 10}));
    EXPECT_EQ(Glob.MaxLim, (Osy{300, 200}));
    EXPECT_EQ(Glob.LayerDraw, LayerOrig);
    EXPECT_FALSE(Glob.TabLayer[LayerOrig].Show);
    EXPECT_EQ(Glob.ViewPanelOps, 0);
    EXPECT_FALSE(Glob.ShowNewFileDg);
}

TEST_F(MainLifeTest, FileHistoryIsReadWithoutParameters) {
    StartUp();
    // This comparison fails for a missing history line too, since -1 is not greater than any
    // result of Where.
    EXPECT_GT(Where("Sys:Load file history Start"), Where("Sys:Init View"));
}

TEST_F(MainLifeTest, FileHistoryIsNotReadWhenADrawingIsOpened) {
    // The test creates no such file: the name alone is enough to make the start-up skip the
    // history.
    StartUp({"Plan.MDF"});
    EXPECT_EQ(Where("Sys:Load file history Start"), -1);
}

TEST_F(MainLifeTest, NothingIsRepaintedUntilTheFormIsShown) {
    FormCreate(Env());
    EXPECT_EQ(Host.Repaints, 0);
    EXPECT_TRUE(Host.Canvas.Drawn.empty());
    FormShow({});
    ComRedraw();
    EXPECT_GT(Host.Repaints, 0);
    EXPECT_FALSE(Host.Canvas.Drawn.empty());
}

TEST_F(MainLifeTest, SecondShowingDoesNothing) {
    StartUp();
    const auto before = LogMessages();
    // On a first showing this parameter would switch debug mode on, so an unchanged log and a
    // false Debug show that it was not even evaluated.
    FormShow({"debug"});
    EXPECT_EQ(LogMessages(), before);
    EXPECT_FALSE(MainForm.Debug);
}

TEST_F(MainLifeTest, CommandLineParameter) {
    struct Case {
        const char* name;
        std::vector<std::string> params;
        bool debug, opens, history;
    };
    // Debug mode needs the lower-case text anywhere in the parameter, while the drawing extension
    // is accepted in either case. The history is read for no parameter or for plain "debug";
    // "mydebug.txt" switches debug on and still suppresses the history.
    const std::vector<Case> cases = {
        {"none", {}, false, false, true},
        {"debug", {"debug"}, true, false, true},
        {"debug inside a longer text", {"mydebug.txt"}, true, false, false},
        {"drawing in capitals", {"Plan.MDF"}, false, true, false},
        {"drawing with a folder", {"/jobs/plate.mdf"}, false, true, false},
        {"other file", {"notes.txt"}, false, false, false},
        {"Debug is case-sensitive", {"DEBUG"}, false, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(IsDebugMode(k.params), k.debug);
        EXPECT_EQ(OpensDrawing(k.params), k.opens);
        EXPECT_EQ(ReadsFileHistory(k.params), k.history);
    }
    // The table tests the three decisions alone; this run shows that the debug decision reaches
    // the form and its panels.
    StartUp({"mydebug.txt"});
    EXPECT_TRUE(MainForm.Debug);
    EXPECT_TRUE(MainForm.PanelDebugVisible);
    EXPECT_TRUE(MainForm.LabMosPosPXVisible);
}

TEST_F(MainLifeTest, DeferredStartUpMaximisesStylesAndZoomsToTheLimits) {
    StartUp();
    // This corner lies beyond the default limits of 300 x 200, so the later check against MinLim
    // can pass only if Timer2Timer has really zoomed.
    Glob.ZoomMin = {500, 500};
    Host.Calls.clear();
    Timer2Timer();
    // The timer switches itself off, so the deferred steps run once.
    EXPECT_FALSE(MainForm.Timer2Enabled);
    ASSERT_FALSE(Host.Calls.empty());
    EXPECT_EQ(std::count(Host.Calls.begin(), Host.Calls.end(), "Maximise"), 1);
    EXPECT_EQ(Host.Styles, std::vector<std::string>{"Windows"});
    EXPECT_TRUE(TMainVars.StyleType);
    EXPECT_LT(Glob.ZoomMin.x, Glob.MinLim.x);
    EXPECT_EQ(Glob.ZoomIndex, 0);
}

TEST_F(MainLifeTest, StyleFileNamesTheGuiStyle) {
    ReadStyleFile();
    EXPECT_EQ(Glob.GuiStyle, "Windows");
    // Only the first line counts and its \r is dropped, so "Auric\r\n" gives "Auric". Without the
    // file the style is "Windows", as checked above.
    std::ofstream(ProgramDir / "Style") << "Auric\r\nsecond line\n";
    ReadStyleFile();
    EXPECT_EQ(Glob.GuiStyle, "Auric");
    StartUp();
    Timer2Timer();
    EXPECT_FALSE(TMainVars.StyleType); // a dark style takes the dark images
}

TEST_F(MainLifeTest, ResizeRepaintsWithTheFormsOwnPaintSilenced) {
    StartUp();
    Host.Calls.clear();
    Host.NotCmdAtPaint.clear();
    FormResize();
    // A single true entry means that the form was painted once, with NotCmd set; the next check
    // shows that the flag is cleared again afterwards.
    EXPECT_EQ(Host.NotCmdAtPaint, std::vector<bool>{true});
    EXPECT_FALSE(MainForm.NotCmd);
    const std::vector<std::string> expected = {"RepaintView", "PaintForm", "RepaintView"};
    EXPECT_EQ(Host.Calls, expected);
}

TEST_F(MainLifeTest, LayerScrollBoxNeverGrowsBeyondItsLimit) {
    // 500 - 40 - 29 leaves 431. For a height of 20 the same sum is -49, which is raised to 0, and
    // 5000 is cut to the limit.
    EXPECT_EQ(LayerScrollBoxHeight(500, 40), 500 - 40 - 29);
    EXPECT_EQ(LayerScrollBoxHeight(5000, 40), ScrollBoxLayMaxHeight);
    EXPECT_EQ(LayerScrollBoxHeight(20, 40), 0);
    MainForm.ClientHeight = 3000;
    FormResize();
    EXPECT_EQ(MainForm.ScrollBoxLayHeight, ScrollBoxLayMaxHeight);
    EXPECT_EQ(MainForm.SpBtnLoHiTop, MainForm.ScrollBoxLayTop + ScrollBoxLayMaxHeight + 3);
}

TEST_F(MainLifeTest, AutosaveIntervalFollowsTheSetting) {
    // The value must be set before FormCreate, which derives the timer interval from it; the
    // default setting gives 5 * 60000.
    Glob.AutoSave = 0;
    FormCreate(Env());
    EXPECT_EQ(MainForm.Timer1Interval, 0);
}

// Choosing to save at exit used to close the program even when the save failed or was
// cancelled, and the drawing was lost.
TEST_F(MainLifeTest, UnsavedDrawingClosesOnlyAfterASuccessfulSave) {
    StartUp();
    struct Case {
        const char* name;
        bool saved;
        int answer;
        bool saveSucceeds;
        bool closes;
        int saves;
    };
    // The saved drawing is paired with mrCancel on purpose: it closes all the same, because no
    // question is asked and the answer stays unused.
    const std::vector<Case> cases = {
        {"saved drawing", true, mrCancel, false, true, 0},
        {"save succeeds", false, mrYes, true, true, 1},
        {"save fails or is cancelled", false, mrYes, false, false, 1},
        {"quit without saving", false, mrNo, false, true, 0},
        {"back to the program", false, mrCancel, false, false, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TMainVars.FileSaved = k.saved;
        Ui.Messages.clear();
        // Assigning a new list drops an answer that the previous case left unused.
        Ui.Answers = {k.answer};
        int saves = 0;
        // The save is passed in as a function, so the test can count its calls and choose its
        // result without writing a drawing.
        const bool closes = FormCloseQuery([&] {
            ++saves;
            return k.saveSucceeds;
        });
        EXPECT_EQ(closes, k.closes);
        EXPECT_EQ(saves, k.saves);
        EXPECT_EQ(Ui.Messages.size(), k.saved ? 0u : 1u);
        if (!k.saved) {
            EXPECT_EQ(Ui.Messages[0], "Uložit soubor ?");
        }
        EXPECT_TRUE(MainForm.Ready); // deciding changes nothing of the running program
    }
}

TEST_F(MainLifeTest, ClosingFreesTheDrawingAndWritesToolFilesAndTheLog) {
    StartUp();
    // With an entity in the list, the null DataStart checked below shows that closing emptied it.
    ListAppend(EntNewPoint(LayerOrig, {1, 1}), TMainVars.DataStart, TMainVars.DataEnd);
    FormClose();
    EXPECT_FALSE(MainForm.Ready);
    EXPECT_FALSE(MainForm.Timer1Enabled);
    EXPECT_EQ(TMainVars.DataStart, nullptr);
    EXPECT_TRUE(fs::exists(ToolLibFileName()));
    EXPECT_TRUE(fs::exists(ToolTypeFileName()));
    EXPECT_EQ(LogMessages().back(), "Lumenarch END");
    std::ifstream log(ProgramDir / "Logs" / LogFileName());
    std::string line, last;
    // Reading on to the end keeps the last line that is not empty, so trailing blank lines do not
    // hide the closing message.
    while (std::getline(log, line)) {
        if (!line.empty()) {
            last = line;
        }
    }
    EXPECT_NE(last.find("Lumenarch END"), std::string::npos);
}

// The tool library and tool types are written only at exit; when their files could not be
// written (the program folder full or read-only) the session's tool changes were lost with a
// log line that itself may never reach the disk. Each failed file is now named to the user,
// and the close still goes ahead with the old files untouched.
TEST_F(MainLifeTest, ToolFilesThatCannotBeWrittenAtExitAreNamedToTheUser) {
    StartUp();
    // The order matters: messages are compared by index, the tool library first and the tool types
    // second.
    const std::vector<fs::path> files = {ToolLibFileName(), ToolTypeFileName()};
    for (const fs::path& f : files) {
        // Removing a path that does not exist is no error, so this works whether or not the
        // start-up has written the file.
        fs::remove(f);
        fs::create_directory(f); // nothing can be renamed over it
        std::ofstream(f / "keep") << "user data";
    }
    Ui.Messages.clear();
    FormClose();
    EXPECT_FALSE(MainForm.Ready);
    EXPECT_EQ(LogMessages().back(), "Lumenarch END");
    ASSERT_EQ(Ui.Messages.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(Ui.Messages[i], Msg[MsgNotWritten] + "\r\n" + files[i].string());
        // The file inside shows that the folder was not deleted to make room for the tool file.
        EXPECT_TRUE(fs::exists(files[i] / "keep"));
    }
}

// A larger window used to keep the old window corner, so the clipping left the new area empty.
TEST_F(MainLifeTest, ResizedViewKeepsItsCornerAndScaleAndShowsTheNewArea) {
    StartUp();
    Timer2Timer(); // zoomed to the limits on the final view
    const Osy corner = Glob.ZoomMin;
    const Extended scale = Glob.BoduNaMm;
    const Osy top = Glob.ZoomMax;
    const Osy okno = Glob.Okno;
    FormResize(); // same size: the window stays exactly as it is
    EXPECT_EQ(Glob.ZoomMax, top);
    MainForm.ClientWidth += 200;
    MainForm.ClientHeight += 100;
    FormResize();
    EXPECT_EQ(Glob.Okno, (Osy{okno.x + 200, okno.y + 100}));
    EXPECT_EQ(Glob.ZoomMin, corner);
    EXPECT_EQ(Glob.BoduNaMm, scale);
    // Added pixels divided by the scale give the added world length: at 4 pixels per millimetre,
    // 200 pixels would add 50 mm.
    EXPECT_NEAR(static_cast<double>(Glob.ZoomMax.x - top.x), static_cast<double>(200 / scale),
                1e-9);
    EXPECT_NEAR(static_cast<double>(Glob.ZoomMax.y - top.y), static_cast<double>(100 / scale),
                1e-9);
}

// The font folder is walked with its sub-folders; hidden entries and other files are passed
// over, and the built-in font keeps slot 0 for the text style.
TEST_F(MainLifeTest, StartUpLoadsTheFontFolderAfterTheBuiltInFont) {
    const fs::path fonts = ProgramDir / "FONT";
    const fs::path fixture = fs::path(LUMENARCH_TEST_DATA) / "shp" / "rules.shp";
    fs::create_directories(fonts / "more");
    fs::create_directories(fonts / ".hidden");
    fs::copy_file(fixture, fonts / "Top.SHP");
    fs::copy_file(fixture, fonts / "more" / "nested.shp");
    fs::copy_file(fixture, fonts / ".hidden" / "skipped.shp");
    std::ofstream(fonts / "readme.txt") << "not a font";

    // FormShow is not needed here, as the fonts are loaded during creation.
    FormCreate(Env());

    EXPECT_NE(Where("Sys:Load SHP font (Top.SHP)"), -1);
    EXPECT_NE(Where("Sys:Load SHP font (nested.shp)"), -1);
    EXPECT_EQ(Where("Sys:Load SHP font (skipped.shp)"), -1);
    EXPECT_EQ(Where("Sys:Load SHP font (readme.txt)"), -1);
    // The file on disk is Top.SHP, so finding it under this name shows that the lookup ignores
    // case.
    EXPECT_NE(FindFont("TOP.SHP"), nullptr);
    EXPECT_NE(FindFont("nested.shp"), nullptr);
    EXPECT_EQ(FontSlot(0).Name, "MF01.SHP");
    EXPECT_EQ(TextStyle.JmFontu, "MF01.SHP");
    EXPECT_EQ(DimTextStyle.JmFontu, "MF01.SHP");
}
