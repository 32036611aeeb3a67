// The log viewer's lines: which lines of the log a refresh shows and how each is shown (its
// colour by category, the time stamp and an indentation that follows start and end messages).
#pragma once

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
