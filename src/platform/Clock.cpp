#include "platform/Clock.h"

#include <chrono>
#include <ctime>

TimeOfDay SystemTimeOfDay() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    // The local time of a second is worked out once: an undo snapshot stamps hundreds of
    // thousands of log lines, and the time zone conversion costs more than the rest of a line.
    thread_local std::time_t lastSecond = -1;
    thread_local std::tm local{};
    if (t != lastSecond) {
        localtime_r(&t, &local);
        lastSecond = t;
    }
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ms)};
}

namespace {

std::function<std::string()>& DateSourceSlot() {
    static std::function<std::string()> source;
    return source;
}

std::string LocalTimeText(const char* Format) {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[64];
    const std::size_t n = std::strftime(buf, sizeof buf, Format, &local);
    return std::string(buf, n);
}

std::string SystemShortDate() {
    return LocalTimeText("%x");
}

} // namespace

std::string TodayShortDate() {
    const auto& source = DateSourceSlot();
    return source ? source() : SystemShortDate();
}

void SetDateSource(std::function<std::string()> Source) {
    DateSourceSlot() = std::move(Source);
}

std::string NowLongTimeText() {
    return LocalTimeText("%X");
}
