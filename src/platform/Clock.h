// The time of day as the log stamps it; tests replace the source with a fixed clock.
#pragma once

#include <functional>

struct TimeOfDay {
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Millisecond = 0;
};

using ClockSource = std::function<TimeOfDay()>;

// The local wall clock.
TimeOfDay SystemTimeOfDay();
