#include "commands/ChTextDgState.h"

#include "support/Fixture.h"

#include <fstream>

namespace {

class ChTextDgStateTest : public LumenarchTest {
protected:
    std::string Write(const char* name, const std::string& bytes) {
        const std::filesystem::path p = ProgramDir / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
};

// The memo's lines are the table's rows: a last line break makes no empty row, an empty line
// between rows is a row, CR LF ends a line as LF does.
TEST_F(ChTextDgStateTest, TableRowsAreTheMemoLines) {
    const struct {
        const char* Name;
        const char* Text;
        std::vector<std::string> Rows;
    } cases[] = {
        {"empty", "", {}},
        {"one", "A", {"A"}},
        {"last break", "A\nB\n", {"A", "B"}},
        {"empty row", "A\n\nB", {"A", "", "B"}},
        {"windows", "A\r\nB\r\n", {"A", "B"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TableRows(c.Text), c.Rows) << c.Name;
    }
}

// A table file reads as UTF-8 when it is, else as Windows-1250; a missing or binary file is
// refused and the rows stay as they were.
TEST_F(ChTextDgStateTest, TableFilesInEitherEncodingAndRefusedOnes) {
    std::vector<std::string> rows = {"kept"};
    EXPECT_FALSE(ReadTableFile((ProgramDir / "none.txt").string(), rows));
    EXPECT_FALSE(ReadTableFile(Write("bin.txt", std::string("A\0B\n", 4)), rows));
    EXPECT_EQ(rows, std::vector<std::string>{"kept"});

    ASSERT_TRUE(ReadTableFile(Write("utf8.txt", "\xEF\xBB\xBF\xC5\xA0t\xC3\xADtek\n"), rows));
    EXPECT_EQ(rows, std::vector<std::string>{"Štítek"}) << "UTF-8 with its byte-order mark";
    ASSERT_TRUE(ReadTableFile(Write("ansi.txt", "\x8At\xEDtek\r\n\x9Akoda\r\n"), rows));
    EXPECT_EQ(rows, (std::vector<std::string>{"Štítek", "škoda"})) << "Windows-1250";
}

} // namespace
