// The program log: a ring of time-stamped lines, saved to the Logs folder at shut-down.
#pragma once

#include "platform/Clock.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

constexpr int LogDefaultSize = 9999;

void LogSetSize(int n);
// How many lines the ring holds at most.
std::size_t LogSize();
void LogAdd(const std::string& msg);

// The lines an undo snapshot writes for every copied entity and every link it moves, hundreds
// of thousands for a large job: kept as their numbers and written out as text only when the log
// is read or saved. What they read as:
//   "Undo:Obj=" From " -> obj:" To
//   "Undo:Par Obj=" From " in CamOp:" Op " -> obj:" To " UndoId:" Slot   (Chil for children)
// with the addresses as AdrText writes them.
void LogAddUndoObj(const void* From, const void* To);
void LogAddUndoLink(bool Child, const void* From, int Op, const void* To, int Slot);

// While one lives, lines are stamped from one reading of the clock per LogBurstLines lines
// instead of one per line: a snapshot writes its lines within microseconds, which the stamps'
// milliseconds cannot tell apart, and reading the clock cost more than storing a line.
constexpr int LogBurstLines = 256;
class TLogBurst {
public:
    TLogBurst();
    ~TLogBurst();
    TLogBurst(const TLogBurst&) = delete;
    TLogBurst& operator=(const TLogBurst&) = delete;
};
// Writes the ring, oldest line first, to Logs/<LogFileName()> in the program folder. False
// (with the reason in *error) when the file could not be written.
bool LogSaveToFile(std::string* error = nullptr);

std::string LogFileName();
// The non-empty lines, oldest first.
std::vector<std::string> LogLines();
// The last Count non-empty lines, oldest first.
std::vector<std::string> LogLastLines(std::size_t Count);
// The newest line, or empty when none was written.
std::string LogLastLine();
// The newest line's message without its time stamp.
std::string LogLastMessage();

// Lines are numbered in the order written, from 0 at the start (or LogReset) on: a reader that
// remembers how far it read asks for what came after instead of taking every line as written.
// The number the next line gets.
std::uint64_t LogLineCount();
// The oldest line the ring still holds; LogLineCount() when it holds none. A new size holds
// none of the lines written before it.
std::uint64_t LogOldestHeld();
// Of a line the ring holds: its message without the time stamp, and whether it is one of the
// undo snapshot's lines above.
std::string LogMessageOf(std::uint64_t N);
bool LogIsUndoLine(std::uint64_t N);

// Called after each line while set: the main form hooks the visible log viewer here.
void LogSetRefresh(std::function<void()> refresh);
void LogSetClock(ClockSource clock);
// Empties the ring, restores the default size, the wall clock and no refresh hook.
void LogReset();
