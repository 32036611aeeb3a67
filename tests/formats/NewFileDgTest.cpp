// The new-job wizard: the stock outline by shape and origin, the sizes it refuses, the material
// page's tool list and the recent drawing it opens instead.
#include "formats/NewFileDg.h"

#include "formats/MdfFixture.h"
#include "formats/NewFileDgState.h"
#include "formats/UniMDF.h"
#include "mainwin/FormState.h"
#include "model/Geom.h"
#include "model/UniLog.h"
#include "model/UniPline.h"
#include "services/SetDgFileHist.h"
#include "support/ModalAnswer.h"
#include "support/Pictures.h"

#include <QTest>
#include <fstream>

namespace {

// Drives the wizard's handler functions directly and checks what they leave in the shared state:
// the wizard's own fields, the job's globals, the list of drawn objects, the messages shown and
// the log. A normal run is show, then OK once for each page, where false means the wizard stays
// open and true means it is done. Because that state outlives a single pass, the looping tests
// clear the parts they count before each round. The later fixtures put two saved drawings in the
// recent list, then repeat the main paths through the real Qt form. Lengths are compared within
// this tolerance.
constexpr Extended Tol = 1e-12L;

// Fills only the name and the ID; the other fields keep their defaults.
TMaterial Material(const char* Name, int Mid) {
    TMaterial m;
    m.Jmeno = Name;
    m.MID = Mid;
    return m;
}

// Holds the walk to the stock page and the log search that the derived fixtures also inherit.
class NewFileDgTest : public MdfTest {
protected:
    // Page 0 to page 2 with the shape, origin and size texts of the case.
    static void ToStockPage(int Shape, int Origin, const std::string& X, const std::string& Y,
                            const std::string& Z) {
        // A fresh show starts at page 0, so two OKs, both answered with false, lead to page 2. The
        // ASSERT below needs a function returning void and leaves only this helper, not the test
        // that called it.
        NewFileShow();
        EXPECT_FALSE(NewFileOk());
        EXPECT_FALSE(NewFileOk());
        ASSERT_EQ(NewFileDialog.Page, NewFilePageStock);
        NewFileStockShapeClick(Shape);
        NewFileOriginClick(Origin);
        // The texts go straight into the wizard's fields, unparsed; they are read as numbers only
        // when the final OK is given.
        NewFileDialog.EditStockX = X;
        NewFileDialog.EditStockY = Y;
        NewFileDialog.EditStockZ = Z;
    }

    // Matches a whole line exactly, anywhere in the log, so it proves that a line was written but
    // not when.
    static bool HasLine(const std::string& line) {
        const auto log = LogMessages();
        return std::find(log.begin(), log.end(), line) != log.end();
    }
};

struct StockCase {
    const char* Name;
    int Shape;
    // Codes run in rows of three from the lower left: 1 is left down, 5 the centre, 9 right top.
    // Code 8 is the middle of the top row, so a 100 by 50 box spans -50 to 50 in x and -50 to 0 in
    // y.
    int Origin;
    Osy Min, Max; // the outline's envelope
};

// The origin code names the point of the stock that lies at (0, 0).
const StockCase StockCases[] = {
    {"BoxLeftDown", NewFileStockBox, 1, {0, 0}, {100, 50}},
    {"BoxCenter", NewFileStockBox, 5, {-50, -25}, {50, 25}},
    {"BoxRightTop", NewFileStockBox, 9, {-100, -50}, {0, 0}},
    {"BoxMidTop", NewFileStockBox, 8, {-50, -50}, {50, 0}},
    {"CylinderLeftDown", NewFileStockCylinder, 1, {0, 0}, {40, 40}},
    {"CylinderCenter", NewFileStockCylinder, 5, {-20, -20}, {20, 20}},
    {"CylinderRightMid", NewFileStockCylinder, 6, {-40, -20}, {0, 20}},
};

// Runs the wizard once per case and checks the object drawn, then the sizes stored with the job.
TEST_F(NewFileDgTest, TheStockOutlineLiesOnTheMaterialLayerWhereTheOriginPutsIt) {
    for (const StockCase& c : StockCases) {
        SCOPED_TRACE(c.Name);
        // The outline is added to the list, so the old one has to go or the count of 1 below fails
        // from the second case on.
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        // Four boxes with a Z of 10 come before the cylinders, which expect a third size of 0;
        // without this reset the 10 would still be remembered.
        ResetNewFileDg();
        const bool box = c.Shape == NewFileStockBox;
        // For a cylinder X is the diameter and Y the length. The 120 therefore never shows in the
        // outline, whose envelope is 40 by 40.
        ToStockPage(c.Shape, c.Origin, box ? "100" : "40", box ? "50" : "120", "10");
        ASSERT_TRUE(NewFileOk());
        ASSERT_EQ(ListCount(TMainVars.DataStart), 1);
        Adresa a = TMainVars.DataStart;
        ASSERT_EQ(a->Kind, ekPline);
        EXPECT_EQ(a->Layer, LayerMat);
        const TPlineRec& p = *AsPline(a);
        EXPECT_TRUE(p.DirFlags & DirClosed);
        // A rectangle of four sides, a circle of four quarter arcs.
        ASSERT_EQ(p.V.size(), 4u);
        // The closing side is a real vertex that returns to the start, not just implied by the
        // closed flag.
        EXPECT_NEAR(p.V.back().P.x, p.Start.x, Tol);
        EXPECT_NEAR(p.V.back().P.y, p.Start.y, Tol);
        for (const TVertex& v : p.V) {
            // Both sides are negated, so this asks for straight sides only in a box and arcs only
            // in a cylinder.
            EXPECT_EQ(!IsStraight(v.Angle), !box);
        }
        Osy mn, mx;
        // The envelope has to follow the arcs: a centred cylinder of 40 must give -20 to 20 on
        // both axes.
        TEnPline::Envelope(a, mn, mx);
        EXPECT_NEAR(mn.x, c.Min.x, Tol);
        EXPECT_NEAR(mn.y, c.Min.y, Tol);
        EXPECT_NEAR(mx.x, c.Max.x, Tol);
        EXPECT_NEAR(mx.y, c.Max.y, Tol);
        // A cylinder keeps the third size it had before (0 at first).
        EXPECT_EQ(Glob.StockSize, (box ? Osy3D{100, 50, 10} : Osy3D{40, 120, 0}));
        EXPECT_EQ(Glob.SpolParObr.RozmerPolot, box ? "100x50x10" : "40x120x0");
        EXPECT_EQ(Glob.StockShape, c.Shape);
        EXPECT_EQ(Glob.StockOrigin, c.Origin);
        EXPECT_TRUE(Ui.Messages.empty());
    }
}

// Pins the wording and the order of the log lines for one full pass with a centred box.
TEST_F(NewFileDgTest, TheLogTellsTheChoicesAndTheAcceptedSize) {
    ToStockPage(NewFileStockBox, 5, "100", "50", "10");
    ASSERT_TRUE(NewFileOk());
    // The closing line comes from this call and not from the accepting OK, so it must run before
    // the log is compared.
    NewFileClose();
    const std::vector<std::string> expected = {
        "Sys:NewFileDg Open",
        "Usr:Next",
        "Usr:select material:Výchozí materiál(MID:0)",
        "Usr:Next",
        "Usr:Selet stock:box",
        "Usr:Select origin to:center",
        "Usr:ok",
        "Sys:Stock size X:100 Y:50 Z:10)",
        "Sys:NewFileDg Close",
    };
    const std::vector<std::string> log = LogMessages();
    // Guards the iterator arithmetic below, which would step before the beginning of a log shorter
    // than the nine expected lines.
    ASSERT_GE(log.size(), expected.size());
    // Only the tail is compared, so lines logged before the wizard opened do not matter.
    EXPECT_EQ(std::vector<std::string>(log.end() - static_cast<std::ptrdiff_t>(expected.size()),
                                       log.end()),
              expected);
}

TEST_F(NewFileDgTest, NoStockDrawsNothingAndKeepsTheSizeText) {
    // A box accepted first: its sizes are the wizard's until another is accepted.
    ToStockPage(NewFileStockBox, 1, "100", "50", "10");
    ASSERT_TRUE(NewFileOk());
    // Removes the box just drawn, so that an empty list afterwards shows that the second pass drew
    // nothing.
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    // A marker that no size could produce; finding it again proves the text was not rewritten.
    Glob.SpolParObr.RozmerPolot = "kept";
    // The texts 1, 2 and 3 would be valid sizes, so the check of 100, 50 and 10 below shows they
    // were ignored, not refused.
    ToStockPage(NewFileStockNone, 1, "1", "2", "3");
    ASSERT_TRUE(NewFileOk());
    EXPECT_EQ(TMainVars.DataStart, nullptr);
    EXPECT_EQ(Glob.SpolParObr.RozmerPolot, "kept");
    EXPECT_EQ(Glob.StockSize, (Osy3D{100, 50, 10}));
    // The shape is stored even though its sizes are not.
    EXPECT_EQ(Glob.StockShape, NewFileStockNone);
}

TEST_F(NewFileDgTest, TheOwnShapeKeepsTheLabelsAndPictureAndDrawsNothing) {
    // The cylinder is chosen first, so that its label, picture and hidden Z field are there to be
    // kept.
    ToStockPage(NewFileStockCylinder, 1, "40", "120", "10");
    NewFileStockShapeClick(NewFileStockOwn);
    EXPECT_EQ(NewFileDialog.LabX, "D");
    EXPECT_EQ(NewFileDialog.StockPicture, "ImgStockCylinder.bmp");
    EXPECT_FALSE(NewFileDialog.EditZShown);
    EXPECT_TRUE(NewFileDialog.OriginShown);
    ASSERT_TRUE(NewFileOk());
    EXPECT_EQ(TMainVars.DataStart, nullptr);
    // The typed 40 and 120 are not taken, yet the size text holds the zeros. With no stock at all
    // the text is left alone instead.
    EXPECT_EQ(Glob.SpolParObr.RozmerPolot, "0x0x0");
}

// One refused input; a case has a single bad field, so exactly one message is expected.
struct WrongSize {
    const char* Name;
    int Shape;
    const char* X;
    const char* Y;
    const char* Z;
    // The whole log line, quoting the text as typed and not a parsed value.
    const char* Log;
    const char* Field; // the letter after message 87
};

// X and Y must be above zero and no size may pass 100000 either way, so 100000.5 is just too much.
// The Z cases fail only on text or range, since zero and negative thickness are allowed. The
// cylinders leave Z empty because it is not read, and a bad diameter is still reported as X.
const WrongSize WrongSizes[] = {
    {"BoxXText", NewFileStockBox, "abc", "50", "10", "Err:Wrong number: stock size X (abc)", "X"},
    {"BoxXZero", NewFileStockBox, "0", "50", "10", "Err:Wrong number: stock size X (0)", "X"},
    {"BoxXNegative", NewFileStockBox, "-5", "50", "10", "Err:Wrong number: stock size X (-5)", "X"},
    {"BoxXExponent", NewFileStockBox, "1e9", "50", "10", "Err:Wrong number: stock size X (1e9)",
     "X"},
    {"BoxXDivisionByZero", NewFileStockBox, "1/0", "50", "10",
     "Err:Wrong number: stock size X (1/0)", "X"},
    {"BoxYAbove100m", NewFileStockBox, "100", "100000.5", "10",
     "Err:Wrong number: stock size Y (100000.5)", "Y"},
    {"BoxZBelowMinus100m", NewFileStockBox, "100", "50", "-2e5",
     "Err:Wrong number: stock size Z (-2e5)", "Z"},
    {"BoxYZero", NewFileStockBox, "100", "0", "10", "Err:Wrong number: stock size Y (0)", "Y"},
    {"BoxZText", NewFileStockBox, "100", "50", "abc", "Err:Wrong number: stock size Z (abc)", "Z"},
    {"CylinderDZero", NewFileStockCylinder, "0", "120", "", "Err:Wrong number: stock size X (0)",
     "X"},
    {"CylinderVText", NewFileStockCylinder, "40", "abc", "", "Err:Wrong number: stock size Y (abc)",
     "Y"},
};

TEST_F(NewFileDgTest, AWrongSizeIsRefusedOnTheStockPageWithMessage87) {
    // Goes after the default material, which makes it row 1, the row clicked below.
    Glob.Material.push_back(Material("Ocel", 7));
    for (const WrongSize& c : WrongSizes) {
        SCOPED_TRACE(c.Name);
        ResetNewFileDg();
        Ui.Messages.clear();
        // Values that differ from anything the wizard would store, so the checks at the end can
        // tell which fields were written before the refusal.
        Glob.SpolParObr.RozmerPolot = "before";
        Glob.StockSize = {1, 2, 3};
        Glob.JobType = 2;
        ToStockPage(c.Shape, 9, c.X, c.Y, c.Z);
        // The material is picked while the stock page is showing; the handler takes the row
        // whatever the page.
        NewFileMatClick(1);
        EXPECT_FALSE(NewFileOk());
        // A refusal keeps the user on the page with the bad field, and nothing is drawn.
        EXPECT_EQ(NewFileDialog.Page, NewFilePageStock);
        EXPECT_EQ(TMainVars.DataStart, nullptr);
        ASSERT_EQ(Ui.Messages.size(), 1u);
        EXPECT_EQ(Ui.Messages[0], std::string("Špatně zadaný rozměr polotovaru ") + c.Field);
        EXPECT_TRUE(HasLine(c.Log));
        // What comes before the sizes is stored already; the sizes are not.
        EXPECT_EQ(Glob.StockShape, c.Shape);
        EXPECT_EQ(Glob.StockOrigin, 9);
        // The 2 set above has been replaced by the wizard's own job type, although the OK was
        // refused.
        EXPECT_EQ(Glob.JobType, 0);
        EXPECT_EQ(Glob.MID, 7);
        EXPECT_EQ(Glob.StockSize, (Osy3D{1, 2, 3}));
        EXPECT_EQ(Glob.SpolParObr.RozmerPolot, "before");
    }
}

// Zero and negative values are refused for X and Y but pass for Z, and 100000 shows that the limit
// itself is still allowed.
TEST_F(NewFileDgTest, AThicknessOfZeroOrBelowIsAcceptedAsTyped) {
    for (const char* z : {"0", "-5", "100000"}) {
        SCOPED_TRACE(z);
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        ToStockPage(NewFileStockBox, 1, "100", "50", z);
        EXPECT_TRUE(NewFileOk());
        EXPECT_EQ(ListCount(TMainVars.DataStart), 1);
        // The number must print back as typed: "-5" gives "100x50x-5".
        EXPECT_EQ(Glob.SpolParObr.RozmerPolot, std::string("100x50x") + z);
    }
    EXPECT_TRUE(Ui.Messages.empty());
}

TEST_F(NewFileDgTest, TheToolsOfTheChosenMaterialAreListed) {
    // The IDs are deliberately unlike the row numbers, so a mix-up of row and ID would show: row 1
    // has ID 3, row 2 has ID 5.
    Glob.Material = {Material("Dřevo", 0), Material("Hliník", 3), Material("Sklo", 5)};
    Glob.ToolLib.assign(3, TToolLib{});
    Glob.ToolLib[0].Tool.JmNastroje = "Fréza 2mm";
    Glob.ToolLib[0].Tool.TID = 11;
    // This tool has two records with ID 3 under different names. It must be listed once, and the
    // first of them gives the name in the log.
    Glob.ToolLib[0].Material = {Material("Dřevo", 0), Material("Hliník ostrý", 3),
                                Material("Hliník", 3)};
    Glob.ToolLib[1].Tool.JmNastroje = "Rytec 60°";
    Glob.ToolLib[1].Material = {Material("Dřevo", 0)};
    Glob.ToolLib[2].Tool.JmNastroje = "Fréza 6mm";
    Glob.ToolLib[2].Tool.TID = 13;
    Glob.ToolLib[2].Material = {Material("Hliník", 3)};
    NewFileShow();
    // Entering the material page fills both lists and selects row 0, whose ID 0 matches the first
    // two tools.
    NewFileOk();
    ASSERT_EQ(NewFileDialog.MatRows, (std::vector<std::string>{"Dřevo", "Hliník", "Sklo"}));
    EXPECT_EQ(NewFileDialog.MatRow, 0);
    EXPECT_EQ(NewFileDialog.Tools, (std::vector<std::string>{"Fréza 2mm", "Rytec 60°"}));
    NewFileMatClick(1);
    // Each tool once, in library order; the log names the first record met.
    EXPECT_EQ(NewFileDialog.Tools, (std::vector<std::string>{"Fréza 2mm", "Fréza 6mm"}));
    // The name comes from the tool's own material record, not from the material library, where ID
    // 3 is plain "Hliník".
    EXPECT_TRUE(HasLine("Usr:select material:Hliník ostrý(MID:3)"));
    // No tool has a record with ID 5, so the list shows the placeholder row instead of being
    // empty.
    NewFileMatClick(2);
    EXPECT_EQ(NewFileDialog.Tools, (std::vector<std::string>{NewFileNoTools}));

    // Back and forth keeps the material chosen.
    NewFileBack();
    NewFileOk();
    EXPECT_EQ(NewFileDialog.MatRow, 2);

    // Debug mode adds the IDs to the rows. The page is left and entered again so that the material
    // rows are checked after a refill.
    MainForm.Debug = true;
    NewFileBack();
    NewFileOk();
    NewFileMatClick(1);
    EXPECT_EQ(NewFileDialog.MatRows[1], "Hliník MID:3");
    EXPECT_EQ(NewFileDialog.Tools,
              (std::vector<std::string>{"Fréza 2mm TID:11", "Fréza 6mm TID:13"}));
    NewFileOk();
    // With no stock there are no sizes to check, so the last OK goes through and stores the
    // material.
    NewFileStockShapeClick(NewFileStockNone);
    ASSERT_TRUE(NewFileOk());
    // The stored value is the ID of the chosen row, 3, and not its row number 1.
    EXPECT_EQ(Glob.MID, 3);
}

TEST_F(NewFileDgTest, WithAnEmptyMaterialLibraryTheJobKeepsItsMaterial) {
    Glob.Material.clear();
    // An ID with no library entry behind it; it must survive, as there is no row to take another
    // from.
    Glob.MID = 4;
    NewFileShow();
    NewFileOk();
    EXPECT_TRUE(NewFileDialog.MatRows.empty());
    EXPECT_TRUE(NewFileDialog.Tools.empty());
    NewFileOk();
    // No shape was clicked and no size typed, and the third OK still finishes the wizard.
    ASSERT_TRUE(NewFileOk());
    EXPECT_EQ(Glob.MID, 4);
}

// Adds two saved drawings and an open one that differ in radius or layer, so a test can tell which
// of them is loaded.
class NewFileRecentTest : public NewFileDgTest {
protected:
    void SetUp() override {
        NewFileDgTest::SetUp();
        // Two saved drawings, the newer one with a circle.
        for (const char* name : {"old.mdf", "new.mdf"}) {
            ListFree(TMainVars.DataStart, TMainVars.DataEnd);
            // The first letter of the name picks the radius: "new.mdf" gets 2 and "old.mdf" gets
            // 1, which FirstRadius reads back.
            TEnPline::CircleAdd({5, 5}, name[0] == 'n' ? 2 : 1, 3, TMainVars.DataStart,
                                TMainVars.DataEnd);
            ASSERT_TRUE(SaveMDF(File(name), true, true));
            // The latest addition goes on top, so "new.mdf" becomes row 0 and "old.mdf" row 1.
            AddToFileHist(File(name));
        }
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        // The drawing open when the wizard is shown.
        LineAdd({0, 0}, {1, 1});
    }
    static void LineAdd(const Osy& a, const Osy& b) {
        // Layer 68 marks the open drawing; the saved circles are on layer 3.
        TEnPline::LineAdd(a, b, 68, TMainVars.DataStart, TMainVars.DataEnd);
    }
    // Half the width of the first object's envelope. It is a radius only when a circle is loaded,
    // so callers first open a recent drawing.
    static Extended FirstRadius() {
        Osy mn, mx;
        TEnPline::Envelope(TMainVars.DataStart, mn, mx);
        return (mx.x - mn.x) / 2;
    }
};

TEST_F(NewFileRecentTest, OpeningARecentDrawingNeedsOneInTheList) {
    // SetUp has put two files in the list; the first half of this test needs it empty.
    ResetFileHist();
    NewFileShow();
    EXPECT_FALSE(NewFileDialog.JobOpenEnabled);
    EXPECT_EQ(NewFileDialog.JobType, 0);
    EXPECT_FALSE(NewFileOkIsFinal());
    AddToFileHist(File("new.mdf"));
    // The wizard takes up the changed list when it is shown again.
    NewFileShow();
    EXPECT_TRUE(NewFileDialog.JobOpenEnabled);
    EXPECT_EQ(NewFileDialog.FileRows, (std::vector<std::string>{"new.mdf"}));
    // The switch rewrites the rows at once, without showing the wizard again.
    NewFileFullPathClick(true);
    EXPECT_EQ(NewFileDialog.FileRows, (std::vector<std::string>{File("new.mdf")}));
}

TEST_F(NewFileRecentTest, AClickChoosesTheDrawingAndOkOpensIt) {
    NewFileShow();
    ASSERT_EQ(NewFileDialog.FileRows, (std::vector<std::string>{"new.mdf", "old.mdf"}));
    // Choosing a row also switches the job type to opening, which turns this page's OK into the
    // last step and closes off the other two pages.
    NewFileHistClick(1);
    EXPECT_EQ(NewFileDialog.JobType, NewFileJobOpenExisting);
    EXPECT_TRUE(NewFileOkIsFinal());
    EXPECT_FALSE(NewFilePagesReachable());
    ASSERT_TRUE(NewFileOk());
    // The open line is replaced by the loaded circle, not joined by it; both together would count
    // 2.
    ASSERT_EQ(ListCount(TMainVars.DataStart), 1);
    EXPECT_NEAR(FirstRadius(), 1, Tol);
    // The job takes the file's name without its extension.
    EXPECT_EQ(Glob.JmSouboru, "old");
    EXPECT_TRUE(HasLine("Usr:Select file:" + File("old.mdf")));
    EXPECT_TRUE(HasLine("Usr:select job:open existing"));
}

TEST_F(NewFileRecentTest, ADoubleClickOpensTheDrawingAtOnce) {
    NewFileShow();
    // One call does both the choosing and the OK, and true tells the form that it can close.
    ASSERT_TRUE(NewFileHistDblClick(0));
    ASSERT_EQ(ListCount(TMainVars.DataStart), 1);
    EXPECT_NEAR(FirstRadius(), 2, Tol);
    EXPECT_EQ(Glob.JmSouboru, "new");
    EXPECT_TRUE(HasLine("Usr:Select and Open file:" + File("new.mdf")));
}

// The drawing used to be freed before the recent file was read, so a file gone or damaged since
// left an empty drawing behind.
TEST_F(NewFileRecentTest, AMissingOrDamagedDrawingLeavesTheOpenOneAsItWas) {
    std::filesystem::remove(File("old.mdf"));
    // Row 0 is now a file with unreadable content and row 1 a file that is gone, so the loop
    // covers both kinds of failure.
    std::ofstream(File("new.mdf"), std::ios::binary | std::ios::trunc) << "not a drawing\r\n";
    Glob.JmSouboru = "open";
    for (int row : {0, 1}) {
        SCOPED_TRACE(row);
        NewFileShow();
        // The result is true even though nothing was loaded: the wizard ends and the message tells
        // of the failure.
        EXPECT_TRUE(NewFileHistDblClick(row));
        ASSERT_EQ(ListCount(TMainVars.DataStart), 1);
        // One object on layer 68 is still the line drawn in SetUp.
        EXPECT_EQ(TMainVars.DataStart->Layer, 68);
        EXPECT_EQ(Glob.JmSouboru, "open");
    }
    // The rows date from the second show, when the deleted file was already gone; the damaged one
    // still exists and is not checked here.
    EXPECT_EQ(NewFileDialog.FileRows[1], std::string(FileHistMissingMark) + "old.mdf");
    EXPECT_EQ(Ui.Messages.size(), 2u);
}

TEST_F(NewFileRecentTest, ANameWithoutExtensionOpensItsDrawingFileAndNoRowOpensNothing) {
    ResetFileHist();
    // The list holds "new" while the file on disk is "new.mdf"; the radius of 2 at the end proves
    // that the extension was supplied.
    AddToFileHist((ProgramDir / "new").string());
    NewFileShow();
    // Only the job type is chosen, no row. OK still ends the wizard, leaves the open drawing alone
    // and logs why.
    NewFileJobTypeClick(NewFileJobOpenExisting);
    ASSERT_TRUE(NewFileOk());
    EXPECT_EQ(TMainVars.DataStart->Layer, 68);
    EXPECT_TRUE(HasLine("Err:No recent file chosen, nothing opened"));
    NewFileShow();
    ASSERT_TRUE(NewFileHistDblClick(0));
    EXPECT_NEAR(FirstRadius(), 2, Tol);
}

// The form itself: its buttons walk the pages and show what the handlers left.
class NewFileFormTest : public NewFileRecentTest {
protected:
    void SetUp() override {
        NewFileRecentTest::SetUp();
        // The pictures have to be in place before a form is built, since the tests check its
        // labels for them.
        CopyShippedPictures(ProgramDir);
    }
    // Looks a widget up by its object name, so these names are part of what the tests depend on.
    template <typename T>
    static T& Child(QWidget& form, const char* name) {
        return FormChild<T>(form, name);
    }
};

TEST_F(NewFileFormTest, OkWalksThePagesAndTheStockShapeShowsItsControls) {
    TNewFileDialog form(nullptr);
    form.show();
    auto& pages = Child<QTabWidget>(form, "PageControl1");
    auto& ok = Child<QPushButton>(form, "BitBtnOk");
    auto& back = Child<QPushButton>(form, "BitBtnBack");
    EXPECT_EQ(pages.currentIndex(), NewFilePageJob);
    EXPECT_EQ(ok.text(), QString("Další "));
    EXPECT_FALSE(back.isEnabled());
    EXPECT_FALSE(Child<QLabel>(form, "ImgJobType").pixmap().isNull());
    for (const char* hidden : {"RGrJobType1", "RGrJobType2", "RGrJobType3"}) {
        EXPECT_TRUE(Child<QRadioButton>(form, hidden).isHidden()) << hidden;
    }
    // Opening a recent drawing is offered because SetUp has filled the list.
    EXPECT_TRUE(Child<QRadioButton>(form, "RGrJobType4").isEnabled());

    ok.click();
    EXPECT_EQ(pages.currentIndex(), NewFilePageMat);
    EXPECT_TRUE(back.isEnabled());
    EXPECT_EQ(Child<QListWidget>(form, "LBoxMat").currentRow(), 0);
    ok.click();
    EXPECT_EQ(pages.currentIndex(), NewFilePageStock);
    EXPECT_EQ(ok.text(), QString("  Ok"));
    EXPECT_FALSE(Child<QGroupBox>(form, "GrBoxStockSizeNone").isHidden());
    EXPECT_TRUE(Child<QGroupBox>(form, "GrBoxStockSizeBox").isHidden());
    // The origin buttons stay hidden as long as there is no stock to place.
    EXPECT_TRUE(Child<QRadioButton>(form, "RbtnCenter").isHidden());

    // Index 2 is the cylinder: Z disappears, the X label turns to D and the origin can be chosen.
    Child<QRadioButton>(form, "RGrStockShape2").click();
    EXPECT_FALSE(Child<QGroupBox>(form, "GrBoxStockSizeBox").isHidden());
    EXPECT_TRUE(Child<QLineEdit>(form, "EditStockZ").isHidden());
    EXPECT_EQ(Child<QLabel>(form, "LabX").text(), QString("D"));
    EXPECT_FALSE(Child<QRadioButton>(form, "RbtnCenter").isHidden());
    EXPECT_FALSE(Child<QLabel>(form, "ImgStockShape").pixmap().isNull());
    Child<QRadioButton>(form, "RbtnCenter").click();
    Child<QLineEdit>(form, "EditStockX").setText("40");
    // Going back and forward must not lose the shape, the origin or the typed diameter; the
    // outline checked at the end depends on all three.
    back.click();
    EXPECT_EQ(pages.currentIndex(), NewFilePageMat);
    // The first click returns to the stock page and the second accepts it.
    ok.click();
    ok.click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    Osy mn, mx;
    // The line from SetUp is still first in the list, so the new outline is read from the end. A
    // centred diameter of 40 reaches from -20 to 20.
    TEnPline::Envelope(TMainVars.DataEnd, mn, mx);
    EXPECT_NEAR(mn.x, -20, Tol);
    EXPECT_NEAR(mx.y, 20, Tol);
    EXPECT_EQ(TMainVars.DataEnd->Layer, LayerMat);
}

TEST_F(NewFileFormTest, ChoosingARecentDrawingMakesOkTheLastStep) {
    TNewFileDialog form(nullptr);
    form.show();
    auto& list = Child<QListWidget>(form, "LBoxFileHist");
    auto& pages = Child<QTabWidget>(form, "PageControl1");
    // Moving the current row from code counts as a choice too, so the form must react to the row
    // change and not only to mouse clicks.
    list.setCurrentRow(1);
    EXPECT_TRUE(Child<QRadioButton>(form, "RGrJobType4").isChecked());
    EXPECT_EQ(Child<QPushButton>(form, "BitBtnOk").text(), QString("  Ok"));
    EXPECT_FALSE(pages.isTabEnabled(NewFilePageMat));
    EXPECT_FALSE(pages.isTabEnabled(NewFilePageStock));
    // Switching back to a new job makes the later pages reachable again and OK an intermediate
    // step.
    Child<QRadioButton>(form, "RGrJobType0").click();
    EXPECT_TRUE(pages.isTabEnabled(NewFilePageStock));
    EXPECT_EQ(Child<QPushButton>(form, "BitBtnOk").text(), QString("Další "));
    Child<QCheckBox>(form, "ChBoxFullpath").click();
    EXPECT_EQ(list.item(0)->text().toStdString(), File("new.mdf"));
    // Changing to full paths rewrites the rows but must keep the chosen one.
    EXPECT_EQ(list.currentRow(), 1);

    // A double click on the newer drawing opens it and closes the wizard: a click, then the
    // second press that makes it double, then its release.
    const QPoint row0 = list.visualItemRect(list.item(0)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, row0);
    EXPECT_EQ(list.currentRow(), 0);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, row0);
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, Qt::NoModifier, row0);
    EXPECT_FALSE(form.isVisible());
    EXPECT_NEAR(FirstRadius(), 2, Tol);
    EXPECT_EQ(Glob.JmSouboru, "new");
}

TEST_F(NewFileFormTest, AMissingPictureLeavesItsImageEmpty) {
    // Must happen before the form is built, or the picture could already be loaded.
    std::filesystem::remove(ProgramDir / "Img" / "JobType0.bmp");
    TNewFileDialog form(nullptr);
    form.show();
    EXPECT_TRUE(Child<QLabel>(form, "ImgJobType").pixmap().isNull());
    // One absent file does not keep the other pictures from loading.
    EXPECT_FALSE(Child<QLabel>(form, "ImgStockOrig").pixmap().isNull());
    // Escape dismisses the dialog without any OK, and the closing line must be logged on that way
    // out too.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(LogMessages().back(), "Sys:NewFileDg Close");
}

} // namespace
