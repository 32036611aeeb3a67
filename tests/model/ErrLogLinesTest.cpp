// The log viewer's lines: colours by category, the time stamp and the indentation that follows
// start and end messages, and which lines a refresh shows of a full ring.
#include "model/ErrLogLines.h"

#include "model/UniLog.h"
#include "support/Fixture.h"

namespace {

using ErrLogLinesTest = LumenarchTest;

TEST_F(ErrLogLinesTest, ALineTakesTheColourOfTheLastCategoryInTheTable) {
    const std::pair<const char*, int> cases[] = {
        {"[12:00:00.000] Err:Canvas.free FAILED", LogColorErr},
        {"[12:00:00.000] Usr:ok", LogColorUsr},
        {"[12:00:00.000] USR:OK", LogColorUsr},
        {"Err: in CAM:contour", LogColorCam},
        {"cam: before err:", LogColorCam},
        {"Ops:Delete", LogColorOps},
        {"Out:G-code written", LogColorOut},
        {"Sys:Init View", LogColorDefault},
        {"", LogColorDefault},
    };
    for (const auto& [line, color] : cases) {
        EXPECT_EQ(LogLineColor(line), color) << line;
    }
    EXPECT_TRUE(IsFailureLine("[1] Err:x"));
    EXPECT_FALSE(IsFailureLine("[1] ERR:x")); // the filter is case-sensitive
}

TEST_F(ErrLogLinesTest, TheTimeStampCanBeLeftOut) {
    TLogLineFormatter f;
    const std::string line = "[12:34:56.007] Err:Canvas.free FAILED";
    EXPECT_EQ(f.Format(line, true, true).Text, line);
    EXPECT_EQ(f.Format(line, false, true).Text, "Err:Canvas.free FAILED");
    EXPECT_EQ(f.Format(line, false, true).Color, LogColorErr);
    // A live line has no time part.
    EXPECT_EQ(f.Format("Usr:ok", true, true).Text, "Usr:ok");
    EXPECT_EQ(f.Format("no colon here", true, true).Text, "no colon here");
}

TEST_F(ErrLogLinesTest, StartAndEndMessagesIndentTheLinesBetween) {
    TLogLineFormatter f;
    const auto run = [&f](const std::vector<std::string>& lines, bool indent) {
        std::vector<std::string> out;
        for (const std::string& l : lines) {
            out.push_back(f.Format("[t] " + l, false, indent).Text);
        }
        return out;
    };
    const std::vector<std::string> log = {"Sys:ContourDg Open", "Usr:ok",
                                          "Sys:ComLine Start",  "Sys:LineTo La:68",
                                          "Sys:ComLine End",    "Sys:ContourDg Close",
                                          "Sys:after"};
    const std::vector<std::string> indented = {"Sys:ContourDg Open", "Usr: ok",
                                               "Sys: ComLine Start", "Sys:  LineTo La:68",
                                               "Sys: ComLine End",   "Sys:ContourDg Close",
                                               "Sys:after"};
    EXPECT_EQ(run(log, true), indented);
    f.Reset();
    EXPECT_EQ(run(log, false), log);
    // The log's date header starts again from the margin; a short "End" near the front of the
    // message is no end word.
    f.Reset();
    const std::vector<std::string> header = {"Sys:A Open", "-----[27.12.2026]-----", "Sys:End",
                                             "Sys:x"};
    EXPECT_EQ(run(header, true), (std::vector<std::string>{"Sys:A Open", "-----[27.12.2026]-----",
                                                           "Sys:End", "Sys:x"}));
}

TEST_F(ErrLogLinesTest, ARefreshShowsTheLastLinesOldestFirstNoneEmpty) {
    LogSetSize(LogDefaultSize);
    EXPECT_TRUE(LogLinesToShow(800, 0).empty());
    for (int i = 1; i <= 5; ++i) {
        LogAdd("Sys:line " + std::to_string(i));
    }
    std::vector<std::string> few = LogLinesToShow(800, 0);
    ASSERT_EQ(few.size(), 5u);
    EXPECT_NE(few.front().find("Sys:line 1"), std::string::npos);
    // A full ring, written round more than once.
    for (int i = 1; i <= LogDefaultSize + 500; ++i) {
        LogAdd((i % 10 == 0 ? "Err:n " : "Sys:n ") + std::to_string(i));
    }
    const std::vector<std::string> shown = LogLinesToShow(800, 0);
    ASSERT_EQ(shown.size(), 800u);
    EXPECT_NE(shown.front().find("n " + std::to_string(LogDefaultSize + 500 - 799)),
              std::string::npos);
    EXPECT_NE(shown.back().find("n " + std::to_string(LogDefaultSize + 500)), std::string::npos);
    const std::vector<std::string> failures = LogLinesToShow(800, 1);
    EXPECT_EQ(failures.size(), 80u);
    // More asked for than the ring holds: the whole ring.
    EXPECT_EQ(LogLinesToShow(20000, 0).size(), static_cast<std::size_t>(LogDefaultSize));
    EXPECT_EQ(LogLastMessage(), "Sys:n " + std::to_string(LogDefaultSize + 500));
}

} // namespace
