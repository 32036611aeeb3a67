// Every file of the fuzz corpora (tests/fuzz/corpus/<target>/) through its target's entry
// point, with the same invariant checks as under the fuzzer: the seeds and every input that
// once failed run in each test run, with any compiler. Inputs of faults not mended yet wait in
// tests/fuzz/pending/<target>/ and are reported as skipped.
#include "entries/FuzzSupport.h"
#include "platform/SafeFile.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path FuzzDir = fs::path(LUMENARCH_SOURCE_DIR) / "tests" / "fuzz";

std::string currentInput;

void RecordFailure(const std::string& Message) {
    ADD_FAILURE() << Message << " (input " << currentInput << ")";
}

std::vector<fs::path> Files(const fs::path& Dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(Dir, ec)) {
        if (e.is_regular_file()) {
            out.push_back(e.path());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

class FuzzCorpusReplay : public testing::TestWithParam<Fuzz::TTarget> {
protected:
    void SetUp() override { Fuzz::SetFailHandler(RecordFailure); }
    void TearDown() override {
        Fuzz::SetFailHandler(nullptr);
        Fuzz::StartClean();
    }
};

TEST_P(FuzzCorpusReplay, EveryCorpusFilePasses) {
    const Fuzz::TTarget& t = GetParam();
    const std::vector<fs::path> files = Files(FuzzDir / "corpus" / t.Name);
    EXPECT_FALSE(files.empty()) << "every target keeps a seed corpus";
    for (const fs::path& f : files) {
        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(f, bytes)) << f;
        currentInput = f.filename().string();
        t.Run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
}

TEST_P(FuzzCorpusReplay, PendingInputsWaitForTheirFix) {
    const std::vector<fs::path> files = Files(FuzzDir / "pending" / GetParam().Name);
    if (!files.empty()) {
        std::string names;
        for (const fs::path& f : files) {
            names += " " + f.filename().string();
        }
        GTEST_SKIP() << files.size() << " input(s) of faults not mended yet:" << names;
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpusReplay, testing::ValuesIn(Fuzz::Targets()),
                         [](const testing::TestParamInfo<Fuzz::TTarget>& i) {
                             return std::string(i.param.Name);
                         });

} // namespace
