#include "model/UniLog.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "model/Global.h"
#include "platform/SafeFile.h"

namespace {

// Each installation has its own program folder, so one fixed identifier keeps the files apart.
constexpr const char* LogInstallationId = "1";
constexpr const char* LogFolder = "Logs";

struct LogState {
    std::vector<std::string> Ring = std::vector<std::string>(LogDefaultSize);
    std::size_t WriteIndex = 0;
    std::function<void()> Refresh;
    ClockSource Clock = SystemTimeOfDay;
};

LogState& State() {
    static LogState state;
    return state;
}

std::string Stamp(const TimeOfDay& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "[%02d:%02d:%02d.%03d] ", t.Hour, t.Minute, t.Second,
                  t.Millisecond);
    return buf;
}

} // namespace

void LogSetSize(int n) {
    LogState& s = State();
    s.Ring.resize(static_cast<std::size_t>(std::max(n, 1)));
    if (s.WriteIndex >= s.Ring.size()) {
        s.WriteIndex = 0;
    }
}

void LogAdd(const std::string& msg) {
    LogState& s = State();
    s.Ring[s.WriteIndex] = Stamp(s.Clock()) + msg;
    s.WriteIndex = (s.WriteIndex + 1) % s.Ring.size();
    if (s.Refresh) {
        s.Refresh();
    }
}

std::vector<std::string> LogLines() {
    const LogState& s = State();
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < s.Ring.size(); ++i) {
        const std::string& line = s.Ring[(s.WriteIndex + i) % s.Ring.size()];
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

std::string LogLastLine() {
    const LogState& s = State();
    return s.Ring[(s.WriteIndex + s.Ring.size() - 1) % s.Ring.size()];
}

std::string LogFileName() {
    return std::string("Lumenarch-") + LogInstallationId + ".log";
}

bool LogSaveToFile(std::string* error) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(Glob.ProgramDir) / LogFolder;
    std::error_code ec;
    // A first run has no Logs folder yet; without it the whole log would be lost.
    fs::create_directories(dir, ec);
    std::string text;
    for (const std::string& line : LogLines()) {
        text += line;
        text += '\n';
    }
    const WriteResult r = WriteFileViaTemp(dir / LogFileName(), text, Glob.ProgramDir);
    if (!r && error != nullptr) {
        *error = r.Message;
    }
    return static_cast<bool>(r);
}

void LogSetRefresh(std::function<void()> refresh) {
    State().Refresh = std::move(refresh);
}

void LogSetClock(ClockSource clock) {
    State().Clock = std::move(clock);
}

void LogReset() {
    State() = LogState{};
}
