// The program log: a ring of time-stamped lines, saved to the Logs folder at shut-down.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Clock.h"

constexpr int LogDefaultSize = 9999;

void LogSetSize(int n);
void LogAdd(const std::string& msg);
// Writes the ring, oldest line first, to Logs/<LogFileName()> in the program folder. False
// (with the reason in *error) when the file could not be written.
bool LogSaveToFile(std::string* error = nullptr);

std::string LogFileName();
// The non-empty lines, oldest first.
std::vector<std::string> LogLines();
// The newest line, or empty when none was written.
std::string LogLastLine();

// Called after each line while set: the main form hooks the visible log viewer here.
void LogSetRefresh(std::function<void()> refresh);
void LogSetClock(ClockSource clock);
// Empties the ring, restores the default size, the wall clock and no refresh hook.
void LogReset();
