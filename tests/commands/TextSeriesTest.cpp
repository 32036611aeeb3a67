// The text-series special: a file per value of a number series or per table line, each with the
// placeholder of the drawing's first text holding it replaced, and the drawing left as it was.
#include "commands/TextSeries.h"

#include "commands/FileCmds.h"
#include "formats/HPOut.h"
#include "formats/UniMDF.h"
#include "mainwin/Texts.h"
#include "model/Global.h"
#include "model/TextParams.h"
#include "model/UniText.h"
#include "platform/Ui.h"
#include "support/Fixture.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

namespace fs = std::filesystem;

namespace {

class TextSeriesTest : public LumenarchTest {
protected:
    void SetUp() override {
        LumenarchTest::SetUp();
        FileForms() = {};
    }
    void TearDown() override {
        FileForms() = {};
        LumenarchTest::TearDown();
    }

    static Adresa Text(const std::string& text, Osy at = {10, 20}, std::uint8_t layer = 68) {
        WorkText = TextStyle;
        WorkText.Text = text;
        WorkText.Vyska = 5;
        WorkText.Origin = at;
        return TEnText::Add(layer, TMainVars.DataStart, TMainVars.DataEnd, false);
    }
    static TPexlinParams Series(const char* replaced = "XX") {
        TPexlinParams p;
        p.EditReplaced = replaced;
        return p;
    }
    static TPexlinParams Table(const char* rows, const char* first = "1") {
        TPexlinParams p = Series();
        p.RBtnNumber = false;
        p.Table = rows;
        p.EditFirst = first;
        return p;
    }
    // The texts of a written drawing file, in list order; nullopt when it cannot be read.
    static std::optional<std::vector<std::string>> TextsOf(const fs::path& file) {
        TMdfFile f;
        if (!fs::exists(file) || !ReadMdf(file.string(), f)) {
            return std::nullopt;
        }
        std::vector<std::string> out;
        for (Adresa a = f.First; a != nullptr; a = a->Next) {
            if (a->Kind == ekText) {
                out.push_back(AsText(a)->Par.Text);
            }
        }
        return out;
    }
    // The series files in the program folder, by name.
    std::vector<std::string> Written() const {
        std::vector<std::string> out;
        for (const fs::directory_entry& e : fs::directory_iterator(ProgramDir)) {
            const std::string name = e.path().filename().string();
            if (name.starts_with("AA_")) {
                out.push_back(name);
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    using Texts = std::vector<std::string>;
};

// The Part's case: SN XX with 0001, 1, 3 gives AA_1 to AA_3 holding SN 0001 to SN 0003, and the
// drawing still shows SN XX, unchanged and still saved.
TEST_F(TextSeriesTest, NumberSeriesWritesAFilePerValueAndKeepsTheDrawing) {
    Adresa t = Text("SN XX");
    TMainVars.FileSaved = true;
    EXPECT_EQ(PexlinOutput(Series(), false), 3);
    EXPECT_EQ(Written(), (Texts{"AA_1.MDF", "AA_2.MDF", "AA_3.MDF"}));
    EXPECT_EQ(TextsOf(ProgramDir / "AA_1.MDF"), Texts{"SN 0001"});
    EXPECT_EQ(TextsOf(ProgramDir / "AA_2.MDF"), Texts{"SN 0002"});
    EXPECT_EQ(TextsOf(ProgramDir / "AA_3.MDF"), Texts{"SN 0003"});
    EXPECT_EQ(TMainVars.DataStart, t);
    EXPECT_EQ(TMainVars.DataEnd, t);
    EXPECT_EQ(AsText(t)->Par.Text, "SN XX");
    EXPECT_TRUE(TMainVars.FileSaved);
    EXPECT_TRUE(Ui.Messages.empty());
}

// The first number's length is the width; longer numbers are not cut, and a sign stays in front.
TEST_F(TextSeriesTest, NumbersArePaddedToTheFirstNumbersWidth) {
    const struct {
        std::int64_t Value;
        std::size_t Width;
        const char* Text;
    } cases[] = {{1, 4, "0001"}, {12, 1, "12"}, {10000, 4, "10000"}, {-1, 3, "-01"}, {0, 0, "0"}};
    for (const auto& c : cases) {
        EXPECT_EQ(SeriesNumber(c.Value, c.Width), c.Text) << c.Value << " width " << c.Width;
    }
    Text("N=XX");
    TPexlinParams p = Series();
    p.EditStart = "8";
    p.EditEnd = "12";
    p.EditInkrement = "2";
    EXPECT_EQ(PexlinOutput(p, false), 3);
    EXPECT_EQ(TextsOf(ProgramDir / "AA_1.MDF"), Texts{"N=8"});
    EXPECT_EQ(TextsOf(ProgramDir / "AA_2.MDF"), Texts{"N=10"});
    EXPECT_EQ(TextsOf(ProgramDir / "AA_3.MDF"), Texts{"N=12"});
}

// Only the first occurrence in the first top-level text that holds the placeholder changes; a
// text in a group or one that does not hold it stays as it is; a long result is cut to 255.
TEST_F(TextSeriesTest, OnlyTheFirstOccurrenceInTheFirstTextIsReplaced) {
    Text("plain", {0, 0});
    Text("A XX XX", {0, 10});
    Text("B XX", {0, 20});
    TPexlinParams p = Series();
    p.EditEnd = "1";
    EXPECT_EQ(PexlinOutput(p, false), 1);
    EXPECT_EQ(TextsOf(ProgramDir / "AA_1.MDF"), (Texts{"plain", "A 0001 XX", "B XX"}));

    const std::string longer(300, 'x');
    EXPECT_EQ(MakeSeriesText("XX", "XX", longer), std::string(MaxTextChars, 'x'));
    EXPECT_EQ(MakeSeriesText("abc", "XX", "1"), "abc");
}

// A table of three lines with the first file number 5 writes AA_5 to AA_7; a line that would
// leave no text writes no file and uses up its number.
TEST_F(TextSeriesTest, TableLinesWriteAFileEachFromTheFirstNumber) {
    Text("XX");
    EXPECT_EQ(PexlinOutput(Table("Jan\nŠtěpán\nEva\n", "5"), false), 3);
    EXPECT_EQ(Written(), (Texts{"AA_5.MDF", "AA_6.MDF", "AA_7.MDF"}));
    EXPECT_EQ(TextsOf(ProgramDir / "AA_6.MDF"), Texts{"Štěpán"});

    fs::remove(ProgramDir / "AA_5.MDF");
    fs::remove(ProgramDir / "AA_6.MDF");
    fs::remove(ProgramDir / "AA_7.MDF");
    EXPECT_EQ(PexlinOutput(Table("A\n\nC"), false), 2);
    EXPECT_EQ(Written(), (Texts{"AA_1.MDF", "AA_3.MDF"}));
    EXPECT_EQ(TextsOf(ProgramDir / "AA_3.MDF"), Texts{"C"});
    EXPECT_EQ(AsText(TMainVars.DataStart)->Par.Text, "XX");
}

// Each bad field gets its message and no file is written; a last number below the first writes
// nothing without a message; a series beyond 9999 files is refused before the first.
TEST_F(TextSeriesTest, BadFieldsAreRefusedBeforeAnyFile) {
    Text("SN XX");
    const auto with = [](void (*change)(TPexlinParams&)) {
        TPexlinParams p = Series();
        change(p);
        return p;
    };
    const std::string tenThousandRows = [] {
        std::string s;
        for (int i = 0; i < 10000; ++i) {
            s += "r\n";
        }
        return s;
    }();
    const struct {
        const char* Name;
        TPexlinParams P;
        int Message; // 0: none
    } cases[] = {
        {"empty placeholder", Series(""), 57},
        {"no text holds it", Series("YY"), 57},
        {"empty name", with([](TPexlinParams& p) { p.EditName = " "; }), 101},
        {"file number abc", with([](TPexlinParams& p) { p.EditFirst = "abc"; }), 58},
        {"first number abc", with([](TPexlinParams& p) { p.EditStart = "abc"; }), 59},
        {"first number 1.5", with([](TPexlinParams& p) { p.EditStart = "1.5"; }), 59},
        {"increment 0", with([](TPexlinParams& p) { p.EditInkrement = "0"; }), 60},
        {"increment -1", with([](TPexlinParams& p) { p.EditInkrement = "-1"; }), 60},
        {"last empty", with([](TPexlinParams& p) { p.EditEnd = ""; }), 61},
        {"last below first", with([](TPexlinParams& p) { p.EditEnd = "0"; }), 0},
        {"10000 numbers", with([](TPexlinParams& p) { p.EditEnd = "10000"; }), 61},
        {"the 32-bit range", with([](TPexlinParams& p) {
             p.EditStart = "-2147483648";
             p.EditEnd = "2147483647";
         }),
         61},
        {"10000 table rows", Table(tenThousandRows.c_str()), 51},
    };
    for (const auto& c : cases) {
        Ui.Messages.clear();
        EXPECT_EQ(PexlinOutput(c.P, false), 0) << c.Name;
        EXPECT_EQ(Ui.Messages, c.Message == 0 ? Texts{} : Texts{Msg[c.Message]}) << c.Name;
        EXPECT_TRUE(Written().empty()) << c.Name;
        EXPECT_EQ(AsText(TMainVars.DataStart)->Par.Text, "SN XX") << c.Name;
    }
}

// The files go to the folder of the last file chosen in a file dialog, else the program folder.
TEST_F(TextSeriesTest, FilesGoToTheFolderOfTheLastChosenFile) {
    EXPECT_EQ(SeriesFileName("AA", 1, false), ProgramDir / "AA_1.MDF");
    const fs::path jobs = ProgramDir / "jobs";
    fs::create_directory(jobs);
    Ui.FileNames.push_back((jobs / "rows.txt").string());
    std::string chosen;
    ASSERT_TRUE(TheUi().OpenFileDialog("", Glob.ProgramDir, chosen));
    EXPECT_EQ(SeriesFileName("AA", 7, true), jobs / "AA_7.PLT");
    Text("XX");
    EXPECT_EQ(PexlinOutput(Series(), false), 3);
    EXPECT_TRUE(fs::exists(jobs / "AA_3.MDF"));
    EXPECT_TRUE(Written().empty());
}

// A file that cannot be written ends the series after its message, and the drawing shows the
// placeholder again; the files before it stay written.
TEST_F(TextSeriesTest, AFailedWriteEndsTheSeriesWithTheTextRestored) {
    Adresa t = Text("SN XX");
    fs::create_directory(ProgramDir / "AA_2.MDF"); // a folder where the file should go
    TMainVars.FileSaved = true;
    EXPECT_EQ(PexlinOutput(Series(), false), 1);
    EXPECT_EQ(TextsOf(ProgramDir / "AA_1.MDF"), Texts{"SN 0001"});
    EXPECT_FALSE(fs::exists(ProgramDir / "AA_3.MDF"));
    EXPECT_EQ(Ui.Messages, Texts{Msg[MsgNotWritten]});
    EXPECT_EQ(AsText(t)->Par.Text, "SN XX");
    EXPECT_TRUE(TMainVars.FileSaved);
}

// PLT: the export dialog is shown with its skew field, and with one file per letter each value
// goes to AA_1A.PLT and so on; a cancelled dialog writes nothing.
TEST_F(TextSeriesTest, PlotterSeriesUsesTheExportDialogAndItsLetters) {
    Glob.TabLayer[1].Show = true;
    HPOutDgStartTable();
    Text("SN XX", {10, 20}, 1);
    bool skewShown = false;
    int answer = mrCancel;
    FileForms().HpglOutput = [&] {
        skewShown = HPOutputDialog.PexlinVisible;
        return answer;
    };
    EXPECT_EQ(PexlinOutput(Series(), true), 0);
    EXPECT_TRUE(skewShown);
    EXPECT_TRUE(Written().empty());

    answer = mrOk;
    HPOutputDialog.ChBoxOnlyOne = false;
    EXPECT_EQ(PexlinOutput(Series(), true), 3);
    EXPECT_EQ(Written(), (Texts{"AA_1A.PLT", "AA_2A.PLT", "AA_3A.PLT"}));
    EXPECT_GT(fs::file_size(ProgramDir / "AA_1A.PLT"), 0U);
    EXPECT_EQ(AsText(TMainVars.DataStart)->Par.Text, "SN XX");
}

} // namespace
