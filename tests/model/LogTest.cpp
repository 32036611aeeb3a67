/*
 * Checks the log's ring buffer from the outside: lines go in as text or as undo records, get a
 * time stamp, push out the oldest lines once the ring is full, and come back as lines, as messages
 * by number, or as a saved file. The log is reached through free functions, so the tests in a
 * process share its state, and clock and ring size are set before the lines they should affect.
 * Expected text is built from a fixed clock, except where a test installs its own to tell lines or
 * times apart.
 */
#include "model/UniLog.h"
#include "platform/SafeFile.h"
#include "support/Fixture.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A plain pointer, so + joins it only to a std::string; next to a literal it is wrapped in one
// first.
constexpr const char* FixtureStamp = "[12:34:56.007] "; // the fixture's clock

class LogTest : public LumenarchTest {
protected:
    fs::path LogFile() const { return ProgramDir / "Logs" / LogFileName(); }

    // Uses EXPECT because the ASSERT macros need a void function. After a failed save or read the
    // test goes on, and the caller compares whatever text was obtained.
    std::string SavedText() {
        std::string error;
        EXPECT_TRUE(LogSaveToFile(&error)) << error;
        std::string text;
        EXPECT_TRUE(ReadWholeFile(LogFile(), text));
        return text;
    }

    // Every line ends in a newline, the last included, and no messages give an empty text. It fits
    // only while the clock stands still at FixtureStamp.
    static std::string Stamped(const std::vector<std::string>& messages) {
        std::string text;
        for (const std::string& m : messages) {
            text += FixtureStamp + m + "\n";
        }
        return text;
    }
};

TEST_F(LogTest, TheRingKeepsTheNewestLinesAndSavesThemOldestFirst) {
    struct Case {
        const char* Name;
        int Size;
        int Added;
        std::vector<std::string> Kept;
    };
    const Case cases[] = {
        {"five lines into three slots", 3, 5, {"3", "4", "5"}},
        {"exactly full", 3, 3, {"1", "2", "3"}},
        {"write index back at the first slot", 3, 6, {"4", "5", "6"}},
        {"wrapped more than once", 3, 8, {"6", "7", "8"}},
        {"fewer lines than slots leave no empty lines", 5, 2, {"1", "2"}},
        {"a single slot", 1, 4, {"4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Drops the lines of the previous case. The clock is set again afterwards, so the stamps
        // match FixtureStamp whatever the reset does to it.
        LogReset();
        LogSetClock([] { return TimeOfDay{12, 34, 56, 7}; });
        LogSetSize(c.Size);
        for (int i = 1; i <= c.Added; ++i) {
            LogAdd(std::to_string(i));
        }
        EXPECT_EQ(LogMessages(), c.Kept);
        // Needs a case that keeps at least one line, since back() on an empty vector is undefined.
        EXPECT_EQ(LogLastLine(), FixtureStamp + c.Kept.back());
        EXPECT_EQ(SavedText(), Stamped(c.Kept));
    }
}

TEST_F(LogTest, UndoLinesReadAsTextInTheirPlaceInTheRing) {
    // The undo snapshot's lines are kept as numbers; read, shown or saved, they are the text
    // lines in the order written, each with its own time, and the ring drops the oldest.
    int tick = 0;
    // Each stamp advances the tick, so the milliseconds number the lines: "first" takes 000 and is
    // pushed out by the fifth line, which is why the expected lines begin at 001.
    LogSetClock([&tick] { return TimeOfDay{12, 34, 56, tick++}; });
    LogSetSize(4);
    int a = 0;
    int b = 0;
    // Undo lines show addresses as decimal numbers, hence the integer conversion.
    const auto adr = [](const int* p) {
        return std::to_string(reinterpret_cast<std::uintptr_t>(p));
    };
    LogAdd("first");
    LogAdd("Sys:before");
    LogAddUndoObj(&a, &b);
    LogAddUndoLink(false, &a, 3, &b, 7);
    LogAddUndoLink(true, &b, 12, &a, 0);
    const std::vector<std::string> want = {
        "[12:34:56.001] Sys:before",
        "[12:34:56.002] Undo:Obj=" + adr(&a) + " -> obj:" + adr(&b),
        "[12:34:56.003] Undo:Par Obj=" + adr(&a) + " in CamOp:3 -> obj:" + adr(&b) + " UndoId:7",
        "[12:34:56.004] Undo:Chil Obj=" + adr(&b) + " in CamOp:12 -> obj:" + adr(&a) + " UndoId:0",
    };
    EXPECT_EQ(LogLines(), want);
    EXPECT_EQ(LogLastLine(), want.back());
    std::string saved;
    for (const std::string& line : want) {
        saved += line + "\n";
    }
    EXPECT_EQ(SavedText(), saved);
    // A text line written over an undo line's slot reads as itself.
    LogAdd("after");
    // Six lines have now been added to four places, so Sys:before is gone too and the object line
    // is the oldest.
    EXPECT_EQ(LogLines().front(), want[1]);
    EXPECT_EQ(LogLastLine(), "[12:34:56.005] after");
}

// A reader that remembers a line's number finds the line again while the ring holds it,
// text and undo lines alike; a new ring size holds none of the lines written before it.
TEST_F(LogTest, LinesAreFoundByTheirNumberWhileTheRingHoldsThem) {
    LogSetSize(4);
    EXPECT_EQ(LogLineCount(), 0u);
    EXPECT_EQ(LogOldestHeld(), 0u);
    int a = 0;
    int b = 0;
    const std::string undoObj = "Undo:Obj=" + std::to_string(reinterpret_cast<std::uintptr_t>(&a)) +
                                " -> obj:" + std::to_string(reinterpret_cast<std::uintptr_t>(&b));
    LogAdd("Sys:zero");
    LogAdd("Sys:one");
    EXPECT_EQ(LogLineCount(), 2u);
    EXPECT_EQ(LogOldestHeld(), 0u);
    LogAddUndoObj(&a, &b);
    LogAddUndoLink(true, &b, 5, &a, 2);
    LogAdd("Sys:four");
    LogAdd("Sys:five");
    // Six lines in four places: 2 to 5 are held.
    EXPECT_EQ(LogLineCount(), 6u);
    EXPECT_EQ(LogOldestHeld(), 2u);
    const std::pair<std::uint64_t, bool> kinds[] = {{2, true}, {3, true}, {4, false}, {5, false}};
    for (const auto& [n, undo] : kinds) {
        EXPECT_EQ(LogIsUndoLine(n), undo) << n;
    }
    EXPECT_EQ(LogMessageOf(2), undoObj);
    EXPECT_EQ(LogMessageOf(3),
              "Undo:Chil Obj=" + std::to_string(reinterpret_cast<std::uintptr_t>(&b)) +
                  " in CamOp:5 -> obj:" + std::to_string(reinterpret_cast<std::uintptr_t>(&a)) +
                  " UndoId:2");
    EXPECT_EQ(LogMessageOf(5), "Sys:five");
    EXPECT_EQ(LogMessageOf(5), LogLastMessage());

    // The count carries on at 6 across the resize. An oldest held number equal to the count means
    // the ring is empty, and the next line added becomes number 6.
    LogSetSize(10);
    EXPECT_EQ(LogSize(), 10u);
    EXPECT_EQ(LogOldestHeld(), 6u);
    LogAdd("Sys:six");
    EXPECT_EQ(LogOldestHeld(), 6u);
    EXPECT_EQ(LogMessageOf(6), "Sys:six");
    LogReset();
    EXPECT_EQ(LogLineCount(), 0u);
}

TEST_F(LogTest, EachLineIsStampedWithTheTimeOfDayToTheMillisecond) {
    struct Case {
        TimeOfDay Time;
        const char* Line;
    };
    const Case cases[] = {
        {{12, 34, 56, 7}, "[12:34:56.007] Sys:start"},
        {{0, 0, 0, 0}, "[00:00:00.000] Sys:start"},
        {{23, 59, 59, 999}, "[23:59:59.999] Sys:start"},
        {{9, 5, 3, 40}, "[09:05:03.040] Sys:start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        // The time is copied into the clock, so it does not depend on the loop's variable.
        LogSetClock([t = c.Time] { return t; });
        LogAdd("Sys:start");
        EXPECT_EQ(LogLastLine(), c.Line);
    }
}

TEST_F(LogTest, AnEmptyMessageStillAddsAndSavesALine) {
    LogSetSize(4);
    LogAdd("Sys:before");
    LogAdd("");
    LogAdd("Sys:after");
    EXPECT_EQ(LogLastLine(), std::string(FixtureStamp) + "Sys:after");
    EXPECT_EQ(SavedText(), Stamped({"Sys:before", "", "Sys:after"}));
}

TEST_F(LogTest, ALongMessageIsStoredWhole) {
    // Long enough to show up a fixed-size line buffer.
    const std::string msg = "Err:" + std::string(100000, 'x');
    LogAdd(msg);
    EXPECT_EQ(LogLastLine(), FixtureStamp + msg);
}

// A first run has no Logs folder; saving must create it rather than lose the log.
TEST_F(LogTest, SavingCreatesTheMissingLogsFolderAndReplacesAnOldFile) {
    // Had the folder been there already, the test would prove nothing about creating it, so it
    // stops here.
    ASSERT_FALSE(fs::exists(ProgramDir / "Logs"));
    LogAdd("Sys:first run");
    EXPECT_EQ(SavedText(), Stamped({"Sys:first run"}));

    // The next run's file replaces the old one instead of growing it.
    LogReset();
    LogSetClock([] { return TimeOfDay{12, 34, 56, 7}; });
    LogAdd("Sys:second run");
    EXPECT_EQ(SavedText(), Stamped({"Sys:second run"}));
    EXPECT_FALSE(fs::exists(ProgramDir / TempFileName));
}

TEST_F(LogTest, AFailedSaveIsReportedAndDamagesNothing) {
    // A plain file where the folder should be: neither the folder nor the log can be made.
    ASSERT_TRUE(WriteFileViaTemp(ProgramDir / "Logs", "keep", ProgramDir));
    LogAdd("Sys:end");
    std::string error;
    EXPECT_FALSE(LogSaveToFile(&error));
    EXPECT_FALSE(error.empty());
    std::string kept;
    // The save must leave the file that blocks it with its old content.
    ASSERT_TRUE(ReadWholeFile(ProgramDir / "Logs", kept));
    EXPECT_EQ(kept, "keep");
    EXPECT_FALSE(fs::exists(ProgramDir / TempFileName));
}

TEST_F(LogTest, TheRefreshHookRunsAfterEachLineIsStored) {
    std::vector<std::string> seen;
    // Reading the log from inside the hook proves the order: run before storing, the first call
    // could not see Usr:ok.
    LogSetRefresh([&seen] { seen.push_back(LogLastLine()); });
    LogAdd("Usr:ok");
    LogAdd("Usr:cancel");
    EXPECT_EQ(seen, (std::vector<std::string>{std::string(FixtureStamp) + "Usr:ok",
                                              std::string(FixtureStamp) + "Usr:cancel"}));
    // Removing the hook also ends its use of the local vector it refers to; the next line must
    // leave the two entries as they are.
    LogSetRefresh(nullptr);
    LogAdd("Sys:quiet");
    EXPECT_EQ(seen.size(), 2U);
}

} // namespace
