#include "platform/SafeFile.h"

#include "support/Fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <utility>
#include <vector>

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

// A program folder that takes no temporary file (its disk full or read-only; here a folder holds
// the file's name) must not keep a drawing from being saved to a place that has room: the target
// is replaced whole, nothing is left beside it, and what stands in the program folder stays.
TEST_F(SafeFileTest, AProgramFolderThatTakesNoTemporaryFileStillLetsTheTargetBeSaved) {
    fs::create_directory(ProgramDir / TempFileName);
    const fs::path dir = ProgramDir / "drawings";
    fs::create_directory(dir);
    const fs::path target = dir / "part.mdf";
    std::ofstream(target) << "old drawing";
    const WriteResult r = WriteFileViaTemp(target, "new drawing", ProgramDir);
    ASSERT_TRUE(r) << r.Message;
    EXPECT_EQ(Contents(target), "new drawing");
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir)) {
        left.push_back(e.path().filename().string());
    }
    EXPECT_EQ(left, (std::vector<std::string>{"part.mdf"}));
    EXPECT_TRUE(fs::is_directory(ProgramDir / TempFileName));
}

TEST_F(SafeFileTest, TargetInMissingFolderIsNotReplacedAndTempIsRemoved) {
    const fs::path target = ProgramDir / "no" / "such" / "out.txt";
    const WriteResult r = WriteFileViaTemp(target, "x", ProgramDir);
    EXPECT_FALSE(r);
    EXPECT_FALSE(fs::exists(ProgramDir / TempFileName));
    EXPECT_FALSE(fs::exists(target));
}

// Another file system than the program folder's (a tmpfs), or empty when the machine has none.
fs::path OtherFileSystemFolder(const fs::path& programDir) {
    const fs::path shm = "/dev/shm";
    struct stat a {};
    struct stat b {};
    if (::stat(shm.c_str(), &a) != 0 || ::stat(programDir.c_str(), &b) != 0 ||
        a.st_dev == b.st_dev) {
        return {};
    }
    std::error_code ec;
    const fs::path dir = shm / ("lumenarch-" + programDir.filename().string());
    fs::create_directories(dir, ec);
    return ec ? fs::path() : dir;
}

// A drawing on another drive than the program folder (a USB stick) must be replaced, not written
// over in place: a backup that hard-links the old file keeps the old text, and nothing but the
// target is left beside it.
TEST_F(SafeFileTest, ATargetOnAnotherFileSystemIsReplacedNotOverwritten) {
    const fs::path dir = OtherFileSystemFolder(ProgramDir);
    if (dir.empty()) {
        GTEST_SKIP() << "no second file system (/dev/shm) to save to";
    }
    const fs::path target = dir / "part.mdf";
    const fs::path snapshot = dir / "snapshot.mdf";
    std::ofstream(target) << "old drawing";
    fs::create_hard_link(target, snapshot);
    const WriteResult r = WriteFileViaTemp(target, "new drawing", ProgramDir);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir)) {
        left.push_back(e.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    const std::string now = Contents(target);
    const std::string kept = Contents(snapshot);
    fs::remove_all(dir);
    ASSERT_TRUE(r) << r.Message;
    EXPECT_EQ(now, "new drawing");
    EXPECT_EQ(kept, "old drawing");
    EXPECT_EQ(left, (std::vector<std::string>{"part.mdf", "snapshot.mdf"}));
    EXPECT_FALSE(fs::exists(ProgramDir / TempFileName));
}

// Two programs started from one folder share its temporary file: one's save must never put the
// other's text into its own target (an autosave running while the other instance saves).
TEST_F(SafeFileTest, TwoWritersSharingTheTemporaryFileKeepTheirOwnTexts) {
    constexpr int Rounds = 40;
    const std::string textA(1 << 18, 'a');
    const std::string textB(1 << 18, 'b');
    auto writer = [&](const fs::path& target, const std::string& text, int& wrong) {
        for (int i = 0; i < Rounds; ++i) {
            std::string back;
            if (!WriteFileViaTemp(target, text, ProgramDir) || !ReadWholeFile(target, back) ||
                back != text) {
                ++wrong;
            }
        }
    };
    int wrongA = 0;
    int wrongB = 0;
    std::thread other(writer, ProgramDir / "a.mdf", std::cref(textA), std::ref(wrongA));
    writer(ProgramDir / "b.mdf", textB, wrongB);
    other.join();
    EXPECT_EQ(wrongA, 0);
    EXPECT_EQ(wrongB, 0);
    EXPECT_FALSE(fs::exists(ProgramDir / TempFileName));
}

// A drawing reached through a symbolic link is saved into the file the link names; the links
// stay links, whether relative, absolute, chained or pointing at a file not there yet.
TEST_F(SafeFileTest, ASymbolicLinkIsWrittenThroughAndStaysALink) {
    const fs::path real = ProgramDir / "store" / "part.mdf";
    const fs::path jobs = ProgramDir / "jobs";
    fs::create_directories(real.parent_path());
    fs::create_directories(jobs);
    const struct {
        const char* Case;
        std::vector<std::pair<fs::path, fs::path>> Links; // link, where it points; first is saved
        bool RealExists;
    } cases[] = {
        {"relative", {{jobs / "a.mdf", "../store/part.mdf"}}, true},
        {"absolute", {{jobs / "b.mdf", real}}, true},
        {"chain", {{jobs / "c.mdf", "c2.mdf"}, {jobs / "c2.mdf", "../store/part.mdf"}}, true},
        {"dangling", {{jobs / "d.mdf", "../store/part.mdf"}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        fs::remove(real);
        if (c.RealExists) {
            std::ofstream(real) << "old";
        }
        for (const auto& [link, to] : c.Links) {
            fs::create_symlink(to, link);
        }
        const WriteResult r = WriteFileViaTemp(c.Links.front().first, "new", ProgramDir);
        ASSERT_TRUE(r) << r.Message;
        EXPECT_EQ(Contents(real), "new");
        for (const auto& [link, to] : c.Links) {
            EXPECT_TRUE(fs::is_symlink(link)) << link;
            EXPECT_EQ(fs::read_symlink(link), to);
        }
        EXPECT_FALSE(fs::exists(ProgramDir / TempFileName));
    }
}

// A file the user made read-only is left as it is, even where its folder would allow a rename,
// and whether it is named directly or through a link.
TEST_F(SafeFileTest, AReadOnlyTargetIsNotReplaced) {
    const fs::path target = ProgramDir / "locked.mdf";
    const fs::path link = ProgramDir / "link.mdf";
    std::ofstream(target) << "old";
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_symlink(target.filename(), link);
    for (const fs::path& named : {target, link}) {
        SCOPED_TRACE(named.filename().string());
        const WriteResult r = WriteFileViaTemp(named, "new", ProgramDir);
        EXPECT_EQ(r.Failure, WriteFailure::NotReplaced);
        EXPECT_NE(r.Message.find("locked.mdf"), std::string::npos) << r.Message;
        EXPECT_EQ(Contents(target), "old");
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_FALSE(fs::exists(ProgramDir / TempFileName));
    }
    // Write permission given back, the same save goes through.
    fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
    ASSERT_TRUE(WriteFileViaTemp(target, "new", ProgramDir));
    EXPECT_EQ(Contents(target), "new");
}

} // namespace
