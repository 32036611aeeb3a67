/*
 * Keeps command lines in a ring of HistorySize slots numbered from 1, where IndexList names the
 * slot to be written next and so, once the ring is full, the oldest line.
 */
#include "commands/History.h"

#include "model/Global.h"
#include "model/UniLog.h"

namespace {

THistoryWindow& HistoryWindow() {
    static THistoryWindow show;
    return show;
}

// IndexList as a slot of the ring, whatever a caller left in it.
int CurrentSlot() {
    const int i = TMainVars.IndexList;
    return i >= 1 && i <= HistorySize ? i : 1;
}

} // namespace

void HistoryAdd(const std::string& line) {
    const int slot = CurrentSlot();
    TMainVars.ArrList[static_cast<std::size_t>(slot)] = line;
    TMainVars.IndexList = slot == HistorySize ? 1 : slot + 1;
}

std::vector<std::string> HistoryLines() {
    std::vector<std::string> lines;
    const int next = CurrentSlot();
    for (int k = 0; k < HistorySize; ++k) {
        // Reading starts at the next slot to write and wraps: with next at 3, k = 0 gives slot 3,
        // k = 98 slot 1 and k = 99 slot 2, the newest.
        const int slot = (next - 1 + k) % HistorySize + 1;
        const std::string& line = TMainVars.ArrList[static_cast<std::size_t>(slot)];
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

void ComHistory() {
    LogAdd("Sys:ComHistory Start");
    TMainVars.ComCnt = -1;
    if (const THistoryWindow& show = HistoryWindow()) {
        show();
    }
    LogAdd("Sys:ComHistory End");
}

void SetHistoryWindow(THistoryWindow show) {
    HistoryWindow() = std::move(show);
}
