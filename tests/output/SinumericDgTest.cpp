/*
 * Exercises the state behind the Sinumeric export dialog without a window: a job is built from
 * tools and points, the show and close functions run, and the tests read the dialog's fields, the
 * log and the messages. Showing lists the layers and carries the settings from Glob into
 * SinumericDialog; closing carries them back and logs the choice. The setup sheet is checked first
 * as lines in memory, then as a saved file. Those tests add tools and objects before the show, so
 * the dialog opens on the finished job.
 */
#include "mainwin/Texts.h"
#include "output/OutFixture.h"
#include "output/SinumericDgState.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

class SinumericDgTest : public OutTest {
protected:
    // Sets up a layer's tool with its key, the pair of Tnum and Dnum, and a name and note made
    // from the layer number: layer 2 gives "D2" and "note 2". The returned reference lets a case
    // change one more field, such as ToolType.
    static TTool& Tool(int la, int Tnum, int Dnum, std::initializer_list<TPassDef> passes) {
        TTool& t = SetTool(la, 2, passes);
        t.Tnum = Tnum;
        t.Dnum = Dnum;
        t.JmNastroje = "D" + std::to_string(la);
        t.Poznamka = "note " + std::to_string(la);
        return t;
    }
};

// Listed are the shown layers with objects whose tool has a number, a correction and a milling
// type; the colour changes with the tool key.
TEST_F(SinumericDgTest, TheGridListsTheMachinedLayersColouredByToolKey) {
    Tool(1, 1, 1, {{1, 2, 10, 1000}});
    Tool(2, 1, 1, {{1, 2, 10, 1000}});
    Tool(3, 2, 1, {{1, 2, 10, 1000}});
    // Layers 4 to 7 each miss one condition for the grid: tool number 0, tool type 3, a hidden
    // layer, and, for layer 7, no object, since the loop below passes over it.
    Tool(4, 0, 1, {{1, 2, 10, 1000}});
    Tool(5, 5, 1, {{1, 2, 10, 1000}}).ToolType = 3;
    Tool(6, 6, 1, {{1, 2, 10, 1000}});
    Glob.TabLayer[6].Show = false;
    Tool(7, 7, 1, {{1, 2, 10, 1000}});
    Tool(8, 1, 1, {{1, 2, 10, 1000}});
    for (int la : {1, 2, 3, 4, 5, 6, 8}) {
        AddPoint(la, {0, 0});
    }
    SinumericDgShow();
    const std::vector<TSinumericRow>& rows = SinumericDialog.Rows;
    // Must stop the test on a mismatch: the loop indexes expected by the number of rows, so a
    // fifth row would read past its end.
    ASSERT_EQ(rows.size(), 4u);
    // Layers 1 and 2 share key 1/1 and so a colour; layer 3 with key 2/1 turns green, and layer 8,
    // back at 1/1, is yellow again.
    const std::vector<std::pair<int, int>> expected = {
        {1, SinumRowYellow}, {2, SinumRowYellow}, {3, SinumRowGreen}, {8, SinumRowYellow}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].Layer, expected[i].first) << i;
        EXPECT_EQ(rows[i].Color, expected[i].second) << i;
    }
    EXPECT_EQ(LogMessages().back(), "Sys:SinumericOutDg Open");
}

// The shown controls come from the settings, the hidden ones too (a close stores them back);
// an item out of range from a settings block is item 0.
TEST_F(SinumericDgTest, ShowTakesEveryControlFromTheSettings) {
    Glob.SinumStopMode = 2;
    Glob.SinumArcErr = 0.05L;
    Glob.SinumArcToLines = true;
    Glob.SinumVer = 1;
    Glob.SinumLineCountInc = 25;
    SinumericDgShow();
    EXPECT_EQ(SinumericDialog.RGroupStopMode, 2);
    EXPECT_EQ(SinumericDialog.EditArcErr, "0.05");
    EXPECT_TRUE(SinumericDialog.ChBoxArcToLines);
    EXPECT_EQ(SinumericDialog.CboxSinumVer, 1);
    EXPECT_EQ(SinumericDialog.EditInkrement, "25");
    // Closing with untouched controls must give back the same settings, so the texts "0.05" and
    // "25" have to survive the way there and back.
    SinumericDgClose();
    EXPECT_EQ(Glob.SinumStopMode, 2);
    EXPECT_EQ(Glob.SinumArcErr, 0.05L);
    EXPECT_TRUE(Glob.SinumArcToLines);

    // One value below the first item and two past the last. The close then stores the corrected 0,
    // so the bad value does not stay in the settings.
    for (const int bad : {-1, 7, 255}) {
        Glob.SinumVer = bad;
        Glob.SinumTChange = bad;
        Glob.SinumProgStopType = bad;
        Glob.SinumStopMode = bad;
        SinumericDgShow();
        EXPECT_EQ(SinumericDialog.CboxSinumVer, 0) << bad;
        EXPECT_EQ(SinumericDialog.CboxSinumTChange, 0) << bad;
        EXPECT_EQ(SinumericDialog.CboxProgStopType, 0) << bad;
        EXPECT_EQ(SinumericDialog.RGroupStopMode, 0) << bad;
        SinumericDgClose();
        EXPECT_EQ(Glob.SinumVer, 0) << bad;
        EXPECT_EQ(Glob.SinumStopMode, 0) << bad;
    }
}

// No show comes first here: the close works on the controls as they stand, and the cases write to
// them directly.
TEST_F(SinumericDgTest, CloseStoresWhatReadsAndLogsTheChoice) {
    SinumericDialog.ChBoxLineCount = true;
    SinumericDgClose();
    EXPECT_EQ(LogMessages().back(), "Sys:SinumericOutDg Close (Offset:G54 BlockNum:true NumIncr:10 "
                                    "ProgStopEveryLa:false ProgStopMode:M0 PathMode:Auto)");
    EXPECT_TRUE(Glob.SinumLineCountUse);

    struct TCase {
        const char* Text;
        int Stored;
    };
    // A text that gives no positive int leaves the setting at 10: letters, zero, a negative, or
    // 3000000000, which is above the int limit of 2147483647. A fraction is cut off, so "1.5"
    // stores 1.
    for (const TCase& c : std::vector<TCase>{{"20", 20},
                                             {"abc", 10},
                                             {"1.5", 1},
                                             {"0", 10},
                                             {"-5", 10},
                                             {"3000000000", 10},
                                             {"2147483647", 2147483647}}) {
        // Set afresh for each case; otherwise a refused text would keep the number stored by the
        // case before it.
        Glob.SinumLineCountInc = 10;
        SinumericDialog.EditInkrement = c.Text;
        SinumericDgClose();
        EXPECT_EQ(Glob.SinumLineCountInc, c.Stored) << c.Text;
    }
    // The arc error has to be above zero as well, so "0" is refused just like a negative or a text
    // without a number.
    for (const char* kept : {"0", "-1", "x"}) {
        Glob.SinumArcErr = 0.02L;
        SinumericDialog.EditArcErr = kept;
        SinumericDgClose();
        EXPECT_EQ(Glob.SinumArcErr, 0.02L) << kept;
    }
    // Items count from 0, so item 3 is the fourth offset, G54 + 3 = G57. The text is built
    // straight from the controls, with no close needed.
    SinumericDialog.ZeroPoint = 3;
    SinumericDialog.ChBoxProgStop = true;
    SinumericDialog.CboxProgStopType = 1;
    SinumericDialog.RGroupStopMode = 2;
    SinumericDialog.EditInkrement = "5";
    EXPECT_EQ(SinumericDgCloseText(), "Offset:G57 BlockNum:true NumIncr:5 ProgStopEveryLa:true "
                                      "ProgStopMode:M1 PathMode:Cont G64");
}

// The sheet lists the tools and the passes the writer machines: an empty line before each new
// tool key and after each layer; columns as the heading has them.
TEST_F(SinumericDgTest, TheSetupSheetListsToolsAndPasses) {
    TTool& t1 = Tool(1, 1, 1, {{3, 2, 10, 1000}, {6, 2.5L, 12.5L, 1200}});
    // The leading blanks are dropped in the sheet, which prints "D6" at the start of the name
    // column.
    t1.JmNastroje = "  D6";
    t1.Poznamka = "rough";
    // A gap ends the passes the writer machines: the third entry is not listed.
    t1.Pruchod[3] = {-1, 2, 10, 1000};
    // Valid by itself, this pass shows that the list ends at the gap and does not merely skip it.
    t1.Pruchod[4] = {4, 2, 10, 1000};
    Tool(2, 1, 1, {{1, 1, 5, 800}});
    TTool& t3 = Tool(12, 3, 2, {{0.5L, 1, 5, 24000}});
    // The name is printed whole though it overruns its column, so the depth on that row ends in
    // column 48 and not 43.
    t3.JmNastroje = "a name of thirty characters ok";
    for (int la : {1, 2, 12}) {
        AddPoint(la, {0, 0});
    }
    Glob.SpolParObr.PrejezdNadMat = 5;
    Glob.SpolParObr.PrejezdNadUpin = 20.5L;
    Glob.SpolParObr.PocatekXY = "left front";
    Glob.SpolParObr.RozmerPolot = "100x50x10";
    Glob.SpolParObr.MatPolot = "dural";
    Glob.SpolParObr.Poznamka = "clamp twice";
    SinumericDgShow();
    // One empty line parts layers 1 and 2, which share key 1/1; two stand before layer 12, whose
    // key 3/2 is new. A layer's second pass repeats neither the tool nor the note.
    const Lines expected = {
        "                          NAVODKA",
        "",
        "Soubor:    job.txt",
        "Dne:       27.12.2026",
        "Lumenarch: 2.5 beta 12",
        "",
        "Hlad. Nastroj                        Hloubka Zapich Posuv Otacky  Poznamka",
        "",
        "T1   T1D1 D6                          3.000   2.0   10.0   1000   rough",
        "                                      6.000   2.5   12.5   1200",
        "",
        "T1   T1D1 D2                          1.000   1.0    5.0    800   note 2",
        "",
        "",
        "T3  T3D2 a name of thirty characters ok    0.500   1.0    5.0  24000   note 12",
        "",
        "",
        "Prejezd nad materialem: 5.00",
        "Prejezd nad upinkami:   20.50",
        "Pocatek na stroji:   left front",
        "Rozmer polotovaru:   100x50x10",
        "Material polotovaru: dural",
        "Poznamka:            clamp twice"};
    EXPECT_EQ(SinumericReportLines("job.txt"), expected);
    // The depth ends in column 43, one before its heading's end; the note stands under its
    // heading.
    const std::string& head = expected[6];
    const std::string& first = expected[8];
    // find counts from 0, so adding the text's length gives the column of its last character,
    // counted from 1.
    EXPECT_EQ(first.find("3.000") + 5, 43u);
    EXPECT_EQ(head.find("Hloubka") + 7, 44u);
    EXPECT_EQ(head.find("Poznamka"), first.find("rough"));
}

TEST_F(SinumericDgTest, TheSheetIsSavedThroughTheWriterHelper) {
    Tool(1, 1, 1, {{3, 2, 10, 1000}});
    AddPoint(1, {0, 0});
    SinumericDialog.ExportFile = (ProgramDir / "out" / "PART1.MPF").string();
    SinumericDgShow();
    // Cancelled: nothing but the choice is logged.
    SaveSinumericReport();
    EXPECT_EQ(LogMessages().back(), "Usr:Gen report");
    EXPECT_EQ(Ui.DialogFilters.back(), "Any file (*.*)|*.*");

    const std::filesystem::path sheet = ProgramDir / "out" / "PART1.txt";
    // Queues the answer to the next file dialog; with nothing queued, the call above counted as
    // cancelled.
    Ui.FileNames.push_back(sheet.string());
    SaveSinumericReport();
    EXPECT_EQ(LogMessages().back(), "Sys:Save report file:PART1");
    const Lines lines = ProgramLines(sheet);
    ASSERT_GT(lines.size(), 3u);
    // The sheet names its own file with the extension, while the log line above leaves it out.
    EXPECT_EQ(lines[2], "Soubor:    PART1.txt");

    // A folder that cannot be written: message 25, nothing else changes.
    Ui.FileNames.push_back((ProgramDir / "missing" / "PART1.txt").string());
    SaveSinumericReport();
    EXPECT_EQ(Ui.Messages, Lines{Msg[MsgNotWritten]});
    // Compares with the lines read before the failed save, which shows that the earlier sheet was
    // left as it was.
    EXPECT_EQ(ProgramLines(sheet), lines);
}

} // namespace
