/*
 * Turns polyline lists into lines of words and numbers and holds a fresh text against a recorded
 * one. Describe builds the text through DescribeInto and PutNumber; ExpectRecorded splits both
 * texts and lets SameLine decide on each pair. With the environment variable set, the same call
 * writes the reference instead.
 */
#include "support/RecordedResults.h"

#include "platform/SafeFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace recorded {

namespace {

std::vector<std::string> Lines(const std::string& Text) {
    std::vector<std::string> out;
    std::istringstream in(Text);
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

void DescribeInto(std::string& Out, Adresa First) {
    for (Adresa r = First; r != nullptr; r = r->Next) {
        if (r->Kind == ekGroup) {
            Out += "group\n";
            DescribeInto(Out, AsGroup(r)->First);
            Out += "end\n";
            continue;
        }
        if (r->Kind != ekPline) {
            Out += "other\n";
            continue;
        }
        const TPlineRec& p = *AsPline(r);
        // A polyline of 2 vertices gives 10 numbers: flags, count, start x and y, then angle, x
        // and y for each vertex.
        Out += "loop " + std::to_string(p.DirFlags) + " " + std::to_string(p.V.size());
        PutNumber(Out, p.Start.x);
        PutNumber(Out, p.Start.y);
        for (const TVertex& v : p.V) {
            PutNumber(Out, v.Angle);
            PutNumber(Out, v.P.x);
            PutNumber(Out, v.P.y);
        }
        Out += "\n";
    }
}

} // namespace

void PutNumber(std::string& Out, Extended X) {
    char buf[48];
    // A space, sign, 17 digits, point and an exponent such as e-4932 take 26 characters, so the
    // buffer holds them.
    std::snprintf(buf, sizeof buf, " %.17Lg", X);
    Out += buf;
}

std::string Describe(Adresa First) {
    std::string out;
    DescribeInto(out, First);
    return out;
}

bool SameLine(const std::string& A, const std::string& B, Extended Tol) {
    std::istringstream a(A);
    std::istringstream b(B);
    std::string wa;
    std::string wb;
    while (true) {
        const bool moreA = static_cast<bool>(a >> wa);
        const bool moreB = static_cast<bool>(b >> wb);
        if (moreA != moreB) {
            return false;
        }
        if (!moreA) {
            return true;
        }
        if (wa == wb) {
            continue;
        }
        char* endA = nullptr;
        char* endB = nullptr;
        const long double x = std::strtold(wa.c_str(), &endA);
        const long double y = std::strtold(wb.c_str(), &endB);
        // Written as a negation so that a NaN difference counts as a mismatch; equal words, "nan"
        // included, have passed above. With Tol 0.001, 1.0004 matches 1 and 1.002 does not.
        if (*endA != '\0' || *endB != '\0' || !(std::fabs(x - y) <= Tol)) {
            return false;
        }
    }
}

void ExpectRecorded(const std::string& Got, const std::string& File, const char* WriteVar,
                    Extended Tol) {
    if (const char* target = std::getenv(WriteVar)) {
        const std::filesystem::path file(target);
        ASSERT_TRUE(WriteFileViaTemp(file, Got, file.parent_path()));
        // The skip keeps a recording run from passing as a comparison.
        GTEST_SKIP() << "reference written to " << target;
    }
    std::string recordedText;
    ASSERT_TRUE(ReadWholeFile(File, recordedText)) << File;
    const std::vector<std::string> want = Lines(recordedText);
    const std::vector<std::string> have = Lines(Got);
    std::string caseName;
    int differing = 0;
    // Runs to the end of the longer text, the shorter one giving empty lines.
    for (std::size_t k = 0; k < std::max(want.size(), have.size()) && differing < 10; ++k) {
        const std::string& w = k < want.size() ? want[k] : std::string();
        const std::string& h = k < have.size() ? have[k] : std::string();
        if (w.rfind("case ", 0) == 0) {
            caseName = w;
        }
        if (!SameLine(w, h, Tol)) {
            ++differing;
            ADD_FAILURE() << caseName << ", line " << k + 1 << ":\n  recorded: " << w.substr(0, 300)
                          << "\n  now:      " << h.substr(0, 300);
        }
    }
    EXPECT_EQ(have.size(), want.size());
}

} // namespace recorded
