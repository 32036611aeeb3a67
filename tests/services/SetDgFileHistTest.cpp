// The file history: adding, its bound, the file it is kept in, the rows of the new-job dialog,
// and the save that must not overwrite a list it has not read.
#include "services/SetDgFileHist.h"

#include "model/Global.h"
#include "platform/SafeFile.h"
#include "support/Fixture.h"
#include "tools/ToolSection.h"

#include <fstream>

namespace {

class FileHistTest : public LumenarchTest {
protected:
    void WriteHistory(const std::vector<std::string>& lines) {
        std::ofstream out(FileHistFileName(), std::ios::binary);
        for (const std::string& l : lines) {
            out << l << "\r\n";
        }
    }

    static std::vector<std::string> Paths(int first, int last) {
        std::vector<std::string> p;
        for (int i = first; i <= last; ++i) {
            p.push_back("/jobs/d" + std::to_string(i) + ".mdf");
        }
        return p;
    }
};

TEST_F(FileHistTest, AddingKeepsOrderAndBound) {
    for (const std::string& p : Paths(1, 10)) {
        AddToFileHist(p);
    }
    AddToFileHist("/jobs/d3.mdf");
    EXPECT_EQ(FileHistList, Paths(1, 10)) << "a path held already keeps its place";
    AddToFileHist("/jobs/D3.mdf");
    EXPECT_EQ(FileHistList.back(), "/jobs/D3.mdf") << "another letter case is another entry";
    EXPECT_EQ(FileHistList.front(), "/jobs/d2.mdf") << "the oldest went";
    EXPECT_EQ(FileHistList.size(), 10u);
    // A lowered bound does not shorten a longer list.
    Glob.MaxFileHist = 4;
    AddToFileHist("/jobs/new.mdf");
    EXPECT_EQ(FileHistList.size(), 10u);
    EXPECT_EQ(FileHistList.back(), "/jobs/new.mdf");
}

TEST_F(FileHistTest, FileRoundTripAndLongFiles) {
    WriteHistory(Paths(1, 14));
    LoadFileHist();
    EXPECT_EQ(FileHistList, Paths(5, 14)) << "the newest lines of a long file stay";
    ASSERT_TRUE(FileHistToFile(FileHistFileName()));
    FileHistList.clear();
    FileToFileHist(FileHistFileName());
    EXPECT_EQ(FileHistList, Paths(5, 14));
    const auto log = LogMessages();
    EXPECT_NE(std::find(log.begin(), log.end(), "Sys:Save file history End"), log.end());
    // An empty line becomes one empty entry.
    FileHistList.clear();
    WriteHistory({"", "/a.mdf", ""});
    LoadFileHist();
    EXPECT_EQ(FileHistList, (std::vector<std::string>{"", "/a.mdf"}));
}

// Linux file names may hold any character; the history file's code page lacks some (a
// diameter sign), which it keeps as escapes, and Czech letters stay bytes of the code page.
TEST_F(FileHistTest, NamesOutsideTheCodePageComeBack) {
    const std::vector<std::string> names = {"/díly/Ø20 příruba.mdf", "/jobs/→ Ω.mdf",
                                            "/jobs/plain.mdf"};
    FileHistList = names;
    ASSERT_TRUE(FileHistToFile(FileHistFileName()));
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(FileHistFileName(), bytes));
    EXPECT_NE(bytes.find("/d\xEDly/\\U+00D820 p\xF8\xEDruba.mdf\r\n"), std::string::npos);
    FileHistList.clear();
    FileToFileHist(FileHistFileName());
    EXPECT_EQ(FileHistList, names);
}

TEST_F(FileHistTest, MissingFileIsLogged) {
    AddToFileHist("/kept.mdf");
    LoadFileHist();
    EXPECT_EQ(LogMessages().back(), "Err:Load file history FAILED, file not found");
    EXPECT_EQ(FileHistList, std::vector<std::string>{"/kept.mdf"});
}

TEST_F(FileHistTest, DialogRowsNewestFirstWithTheMissingMark) {
    const std::string here = (ProgramDir / "here.mdf").string();
    std::ofstream(here) << "x";
    AddToFileHist("/a/plan.mdf");
    AddToFileHist("/b/plan.mdf");
    AddToFileHist(here);
    EXPECT_EQ(FileHistToEdit(true),
              (std::vector<std::string>{here, "( CHYBA ) /b/plan.mdf", "( CHYBA ) /a/plan.mdf"}));
    EXPECT_EQ(FileHistToEdit(false),
              (std::vector<std::string>{"here.mdf", "( CHYBA ) plan.mdf", "( CHYBA ) plan.mdf"}));
    EXPECT_EQ(FileHistIndexOfRow(0), 2);
    EXPECT_EQ(FileHistIndexOfRow(2), 0);
    EXPECT_EQ(FileHistIndexOfRow(3), -1);
    EXPECT_EQ(FileHistIndexOfRow(-1), -1);
}

// A start that opened a drawing did not read the history, and its first save wrote the short
// list over the stored one.
TEST_F(FileHistTest, SavingReadsTheStoredListFirst) {
    WriteHistory(Paths(1, 3));
    RecordSavedFile("/jobs/new.mdf");
    std::vector<std::string> expected = Paths(1, 3);
    expected.push_back("/jobs/new.mdf");
    EXPECT_EQ(FileHistList, expected);
    TFileLines lines;
    ASSERT_TRUE(LoadFileLines(FileHistFileName(), lines));
    EXPECT_EQ(lines, expected);
    // Read once: the next save does not add the stored lines again.
    RecordSavedFile("/jobs/d1.mdf");
    EXPECT_EQ(FileHistList, expected);
}

} // namespace
