// The log viewer's lines: which lines of the log a refresh shows and how each is shown (its
// colour by category, the time stamp and an indentation that follows start and end messages).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Line colours, 0x00BBGGRR.
constexpr int LogColorDefault = 0x00FF00; // lime, the box's text colour
constexpr int LogColorErr = 255;
constexpr int LogColorUsr = 48127;
constexpr int LogColorOps = 65535;
constexpr int LogColorCam = 16711935;
constexpr int LogColorOut = 16776960;

// The colour of a line by the category prefixes it contains in any case; of several, the
// later one in the order ERR, USR, OPS, CAM, OUT wins.
int LogLineColor(const std::string& Line);

// Refresh mode 1 shows only these lines (the case counts).
bool IsFailureLine(const std::string& Line);

struct TShownLogLine {
    std::string Text;
    int Color = LogColorDefault;
};

// Formats line after line; the indentation is carried from one line to the next.
class TLogLineFormatter {
public:
    void Reset() { Indent.clear(); }
    // TimeStamp: the "[...]" time part is kept; Indentation: the indentation is shown.
    TShownLogLine Format(const std::string& Line, bool TimeStamp, bool Indentation);

private:
    std::string Indent;
};

// The lines of a full refresh: the last Max lines of the log, oldest first, none empty; in mode
// 1 only the failure lines among them.
std::vector<std::string> LogLinesToShow(int Max, int Mode);

// How the viewer shows its live lines: at most Keep of them, with or without time stamps and
// indentation.
struct TLiveLogView {
    std::size_t Keep = 1;
    bool TimeStamp = true;
    bool Indentation = true;
};

// The live lines of the viewer, read from the log at the viewer's timed refresh rather than
// formatted one by one as they are written: a snapshot of a large job writes hundreds of
// thousands of lines, of which the box shows the last few hundred. The lines shown are those
// formatting every line as written would show; the others still pass through the formatter
// where they can move the indentation, which an undo snapshot's lines never do (they hold no
// start, end, open or close word), so these are passed over.
class TLiveLogLines {
public:
    // Formatter carries the indentation from the viewer's full refresh on.
    explicit TLiveLogLines(TLogLineFormatter& Shared) : Formatter(Shared) {}
    // The lines written from now on are the live ones.
    void Restart();
    // After each line written while the viewer is shown: before the ring drops a line not yet
    // read, the lines that cannot be among the last shown are read ahead.
    void Written(const TLiveLogView& View);
    // After a line written while the viewer is hidden: the lines before it are kept for the
    // next Take, it and those after it until the next Written are left out.
    void Skipped(const TLiveLogView& View);
    // The live lines written since the last Take, formatted in order, the newest View.Keep.
    std::vector<TShownLogLine> Take(const TLiveLogView& View);

private:
    // Reads the lines up to UpTo (not included); those from ShownFrom on are formatted for the
    // box, the ones before it only where they can move the indentation.
    void Read(std::uint64_t UpTo, std::uint64_t ShownFrom, const TLiveLogView& View);

    TLogLineFormatter& Formatter;
    std::uint64_t Next = 0;             // the first line not yet read
    std::vector<TShownLogLine> Pending; // read, not yet taken, the newest View.Keep at most
};
