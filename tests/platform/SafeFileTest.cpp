#include <filesystem>
#include <fstream>

#include "platform/SafeFile.h"
#include "support/Fixture.h"

namespace {

namespace fs = std::filesystem;

using SafeFileTest = LumenarchTest;

std::string Contents(const fs::path& p) {
    std::string s;
    EXPECT_TRUE(ReadWholeFile(p, s));
    return s;
}

TEST_F(SafeFileTest, ReplacesTheTargetAndLeavesNoTemporaryFile) {
    const fs::path target = ProgramDir / "out.txt";
    std::ofstream(target) << "old";
    ASSERT_TRUE(WriteFileViaTemp(target, "new contents", ProgramDir));
    EXPECT_EQ(Contents(target), "new contents");
    EXPECT_FALSE(fs::exists(ProgramDir / TempFileName));
}

// A temporary file that cannot be made must leave the old target as it was.
TEST_F(SafeFileTest, FailedWriteKeepsTheOldTarget) {
    const fs::path target = ProgramDir / "out.txt";
    std::ofstream(target) << "old";
    const WriteResult r = WriteFileViaTemp(target, "new", ProgramDir / "missing-folder");
    EXPECT_EQ(r.Failure, WriteFailure::TempNotWritten);
    EXPECT_FALSE(r.Message.empty());
    EXPECT_EQ(Contents(target), "old");
}

TEST_F(SafeFileTest, TargetInMissingFolderIsNotReplacedAndTempIsRemoved) {
    const fs::path target = ProgramDir / "no" / "such" / "out.txt";
    const WriteResult r = WriteFileViaTemp(target, "x", ProgramDir);
    EXPECT_FALSE(r);
    EXPECT_FALSE(fs::exists(ProgramDir / TempFileName));
    EXPECT_FALSE(fs::exists(target));
}

} // namespace
