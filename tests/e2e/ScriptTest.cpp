// The end-to-end scripts of tests/e2e/scripts: each NAME.script is run on the real main window
// with a fresh program folder and its transcript compared with NAME.expected, section by section
// for the sections the expected file has. LUMENARCH_E2E_PRINT=1 prints every transcript;
// LUMENARCH_E2E_SNAPSHOT=DIR saves the window as it looks at the end of each script as
// DIR/NAME.png.
#include "e2e/ScriptRunner.h"
#include "support/Fixture.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const fs::path ScriptDir = fs::path(LUMENARCH_SOURCE_DIR) / "tests" / "e2e" / "scripts";

std::vector<std::string> ScriptNames() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(ScriptDir, ec)) {
        if (entry.path().extension() == ".script") {
            names.push_back(entry.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        out += line + "\n";
    }
    return out;
}

// A gtest case name: the script's name with every character but letters and digits as "_".
std::string CaseName(const testing::TestParamInfo<std::string>& param) {
    std::string name = param.param;
    std::replace_if(
        name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) == 0; }, '_');
    return name;
}

} // namespace

class ScriptTest : public LumenarchTest, public testing::WithParamInterface<std::string> {};

TEST_P(ScriptTest, TranscriptMatchesExpected) {
    const fs::path script = ScriptDir / (GetParam() + ".script");
    const fs::path expectedFile = ScriptDir / (GetParam() + ".expected");

    TSections actual;
    std::vector<std::string> errors;
    std::string skip;
    {
        ScriptRunner runner(Ui, ProgramDir, ScriptDir / (GetParam() + ".files"));
        ASSERT_TRUE(runner.Started()) << "the main window did not finish its start-up";
        runner.Run(ReadText(script));
        actual = runner.Transcript(LogMessages());
        errors = runner.Errors();
        skip = runner.SkipReason();
        if (const char* dir = std::getenv("LUMENARCH_E2E_SNAPSHOT"); dir != nullptr && *dir != 0) {
            EXPECT_TRUE(runner.SaveSnapshot(fs::path(dir) / (GetParam() + ".png")));
        }
    }
    if (const char* print = std::getenv("LUMENARCH_E2E_PRINT"); print != nullptr && *print == '1') {
        std::cout << "---- " << GetParam() << "\n" << SectionsText(actual);
    }
    if (!skip.empty()) {
        GTEST_SKIP() << skip;
    }
    EXPECT_EQ(Joined(errors), "") << "in " << script;
    ASSERT_TRUE(fs::exists(expectedFile)) << "no " << expectedFile << "; the transcript:\n"
                                          << SectionsText(actual);
    const TSections expected = ParseSections(ReadText(expectedFile));
    EXPECT_FALSE(expected.empty()) << expectedFile << " has no [section]";
    for (const auto& [name, lines] : expected) {
        const auto found = actual.find(name);
        ASSERT_NE(found, actual.end()) << "the transcript has no section [" << name << "]";
        EXPECT_EQ(Joined(found->second), Joined(lines)) << "section [" << name << "]";
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptTest, testing::ValuesIn(ScriptNames()), CaseName);
