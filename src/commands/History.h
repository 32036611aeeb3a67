// The command history: the last 100 lines of the command line, and the HISTORY command that
// shows them.
#pragma once

#include <functional>
#include <string>
#include <vector>

constexpr int HistorySize = 100; // TMainVars.ArrList[1..100]

// Writes line into the slot IndexList and moves IndexList on, back to 1 after the last slot.
void HistoryAdd(const std::string& line);
// The stored lines, oldest first, empty slots left out.
std::vector<std::string> HistoryLines();

// HISTORY: shows the history window modally; finishes in one call.
void ComHistory();

// The history window, installed by the main form; unset, HISTORY shows nothing.
using THistoryWindow = std::function<void()>;
void SetHistoryWindow(THistoryWindow show);
