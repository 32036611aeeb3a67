// The log viewer's lines: colours by category, the time stamp and the indentation that follows
// start and end messages, and which lines a refresh shows of a full ring.
#include "model/ErrLogLines.h"

#include "model/UniLog.h"
#include "support/Fixture.h"

#include <sstream>
#include <string>
#include <vector>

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

// The viewer as it was: every line formatted as it is written, the newest Keep of them shown at
// the next refresh. The live reader must show exactly the same.
class TEveryLineViewer {
public:
    void Written(const TLiveLogView& View) {
        if (Hidden) {
            return;
        }
        Pending.push_back(F.Format(LogLastMessage(), View.TimeStamp, View.Indentation));
    }
    std::vector<TShownLogLine> Take(const TLiveLogView& View) {
        std::vector<TShownLogLine> out = Pending;
        if (out.size() > View.Keep) {
            out.erase(out.begin(), out.end() - static_cast<std::ptrdiff_t>(View.Keep));
        }
        Pending.clear();
        return out;
    }
    TLogLineFormatter F;
    std::vector<TShownLogLine> Pending;
    bool Hidden = false;
};

std::vector<std::string> Shown(const std::vector<TShownLogLine>& lines) {
    std::vector<std::string> out;
    for (const TShownLogLine& l : lines) {
        out.push_back(std::to_string(l.Color) + " " + l.Text);
    }
    return out;
}

TEST_F(ErrLogLinesTest, LiveLinesReadAtTheRefreshAreThoseFormattedAsWritten) {
    int anchor[64] = {};
    int undoLines = 0;
    // A snapshot's lines: per entity one object line and a few links to sources and toolpaths.
    const auto burst = [&anchor, &undoLines](int n) {
        for (int i = 0; i < n; ++i, ++undoLines) {
            const int* from = &anchor[undoLines % 64];
            const int* to = &anchor[(undoLines * 7) % 64];
            switch (undoLines % 3) {
            case 0:
                LogAddUndoObj(from, to);
                break;
            case 1:
                LogAddUndoLink(false, from, undoLines % 100, to, 3);
                break;
            default:
                LogAddUndoLink(true, from, undoLines % 100, to, 0);
                break;
            }
        }
    };
    // A script of steps, each a letter and a count: t a text line, u that many undo lines,
    // n+k a command's start and n-k its end, f a refresh, h hide the viewer, s show it again.
    struct Case {
        const char* Name;
        int RingSize;
        TLiveLogView View;
        const char* Script;
    };
    const std::vector<Case> cases = {
        {"a few lines", 50, {8, true, true}, "t0 u3 t0 f0"},
        {"a burst many times the ring",
         50,
         {8, true, true},
         "n1 u1000 n2 u517 n-2 u30 n-1 f0 t0 u3 f0 f0"},
        {"without indentation or time", 50, {8, false, false}, "n1 u400 n-1 u90 f0"},
        {"more kept than half the ring", 20, {15, true, true}, "n1 u37 n2 u300 n-2 u11 n-1 f0"},
        {"more kept than the ring holds", 10, {25, true, true}, "n1 u100 n-1 u7 f0 u40 f0"},
        {"lines while hidden are left out", 50, {8, true, true}, "n1 u5 h0 n2 u200 s0 u3 n-1 f0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LogReset();
        LogSetSize(c.RingSize);
        TEveryLineViewer old;
        TLogLineFormatter formatter;
        TLiveLogLines live(formatter);
        bool hidden = false;
        LogSetRefresh([&] {
            old.Written(c.View);
            if (hidden) {
                live.Skipped(c.View);
            } else {
                live.Written(c.View);
            }
        });
        int refreshes = 0;
        std::vector<std::string> nested;
        std::istringstream script(c.Script);
        char what = 0;
        int n = 0;
        while (script >> what >> n) {
            switch (what) {
            case 't':
                LogAdd("Usr:line " + std::to_string(undoLines));
                break;
            case 'u':
                burst(n);
                break;
            case 'n':
                if (n > 0) {
                    nested.push_back("Sys:ComStep" + std::to_string(n));
                    LogAdd(nested.back() + " Start");
                } else {
                    LogAdd(nested.back() + " End");
                    nested.pop_back();
                }
                break;
            case 'h':
                hidden = old.Hidden = true;
                break;
            case 's':
                hidden = old.Hidden = false;
                break;
            case 'f': {
                SCOPED_TRACE("refresh " + std::to_string(++refreshes));
                const std::vector<std::string> want = Shown(old.Take(c.View));
                EXPECT_EQ(Shown(live.Take(c.View)), want);
                EXPECT_LE(want.size(), c.View.Keep);
                break;
            }
            }
        }
        LogSetRefresh(nullptr);
    }
}

} // namespace
