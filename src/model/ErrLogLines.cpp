#include "model/ErrLogLines.h"

#include "model/UniLog.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace {

constexpr std::array<std::pair<const char*, int>, 5> PrefixColors = {{
    {"ERR:", LogColorErr},
    {"USR:", LogColorUsr},
    {"OPS:", LogColorOps},
    {"CAM:", LogColorCam},
    {"OUT:", LogColorOut},
}};

// Start and end words count from the seventh character of the message on, past the short
// words a category may begin with.
constexpr std::size_t WordFrom = 6;
constexpr const char* DateHeader = "-----[";

std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

bool Has(const std::string& s, const char* word, std::size_t from = 0) {
    return s.find(word, from) != std::string::npos;
}

} // namespace

int LogLineColor(const std::string& Line) {
    const std::string up = Upper(Line);
    int color = LogColorDefault;
    for (const auto& [prefix, c] : PrefixColors) {
        if (Has(up, prefix)) {
            color = c;
        }
    }
    return color;
}

bool IsFailureLine(const std::string& Line) {
    return Has(Line, "Err:");
}

TShownLogLine TLogLineFormatter::Format(const std::string& Line, bool TimeStamp, bool Indentation) {
    if (Has(Line, DateHeader)) {
        Indent.clear();
    }
    TShownLogLine out;
    out.Color = LogLineColor(Line);
    const std::size_t bracket = Line.find(']');
    // The time part ends after its "]" and the blank the log writes behind it.
    std::size_t timeEnd = bracket == std::string::npos ? 0 : bracket + 1;
    if (timeEnd > 0 && timeEnd < Line.size() && Line[timeEnd] == ' ') {
        ++timeEnd;
    }
    const std::size_t colon = Line.find(':', timeEnd);
    const std::size_t prefixEnd = colon == std::string::npos ? timeEnd : colon + 1;
    const std::string rest = Line.substr(prefixEnd);
    const std::string upRest = Upper(rest);
    if (Has(upRest, "END", WordFrom) || (Has(upRest, "CLOSE") && !Indent.empty())) {
        if (!Indent.empty()) {
            Indent.pop_back();
        }
    }
    if (!Indentation) {
        Indent.clear();
    }
    const std::string time = TimeStamp ? Line.substr(0, timeEnd) : std::string();
    out.Text = time + Line.substr(timeEnd, prefixEnd - timeEnd) + Indent + rest;
    if (Has(upRest, "START", WordFrom) || Has(upRest, "OPEN") || Has(upRest, "STARTEVENT") ||
        Has(upRest, "STARTPLCEVENT")) {
        Indent += ' ';
    }
    return out;
}

std::vector<std::string> LogLinesToShow(int Max, int Mode) {
    std::vector<std::string> lines = LogLastLines(static_cast<std::size_t>(std::max(Max, 0)));
    if (Mode == 1) {
        std::erase_if(lines, [](const std::string& l) { return !IsFailureLine(l); });
    }
    return lines;
}

namespace {

std::uint64_t SaturatingSub(std::uint64_t a, std::uint64_t b) {
    return a > b ? a - b : 0;
}

} // namespace

void TLiveLogLines::Restart() {
    Next = LogLineCount();
    Pending.clear();
}

void TLiveLogLines::Read(std::uint64_t UpTo, std::uint64_t ShownFrom, const TLiveLogView& View) {
    // Lines the ring no longer holds (only after it was given a new size) cannot be shown.
    for (std::uint64_t n = std::max(Next, LogOldestHeld()); n < UpTo; ++n) {
        if (n >= ShownFrom) {
            Pending.push_back(Formatter.Format(LogMessageOf(n), View.TimeStamp, View.Indentation));
        } else if (!LogIsUndoLine(n)) {
            Formatter.Format(LogMessageOf(n), View.TimeStamp, View.Indentation);
        }
    }
    Next = std::max(Next, UpTo);
    if (Pending.size() > View.Keep) {
        Pending.erase(Pending.begin(), Pending.end() - static_cast<std::ptrdiff_t>(View.Keep));
    }
}

void TLiveLogLines::Written(const TLiveLogView& View) {
    const std::uint64_t count = LogLineCount();
    const std::uint64_t oldest = LogOldestHeld();
    const std::uint64_t held = count - oldest;
    // Read ahead when the next line written drops line Next (or it is gone already): all but
    // the newest lines, which stay in the ring a while yet and may still be shown.
    if (Next > oldest || (Next == oldest && held < LogSize())) {
        return;
    }
    const std::uint64_t lead = std::min<std::uint64_t>(View.Keep, held / 2);
    Read(count - lead, SaturatingSub(count, View.Keep), View);
}

void TLiveLogLines::Skipped(const TLiveLogView& View) {
    if (LogLineCount() == 0) {
        return;
    }
    const std::uint64_t upTo = LogLineCount() - 1;
    Read(upTo, SaturatingSub(upTo, View.Keep), View);
    Next = upTo + 1;
}

std::vector<TShownLogLine> TLiveLogLines::Take(const TLiveLogView& View) {
    const std::uint64_t count = LogLineCount();
    Read(count, SaturatingSub(count, View.Keep), View);
    std::vector<TShownLogLine> out;
    out.swap(Pending);
    return out;
}
