// The time of day as the log stamps it; tests replace the source with a fixed clock.
#pragma once

#include <functional>
#include <string>

struct TimeOfDay {
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Millisecond = 0;
};

using ClockSource = std::function<TimeOfDay()>;

// The local wall clock.
TimeOfDay SystemTimeOfDay();

// Today's date in the system's short form; a test may fix it.
std::string TodayShortDate();
// The time of day in the system's long form.
std::string NowLongTimeText();
// The source of TodayShortDate; an empty one is the system's date again.
void SetDateSource(std::function<std::string()> Source);
