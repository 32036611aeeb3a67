#include "model/UniLog.h"

#include "model/Global.h"
#include "platform/SafeFile.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace {

// Each installation has its own program folder, so one fixed identifier keeps the files apart.
constexpr const char* LogInstallationId = "1";
constexpr const char* LogFolder = "Logs";

// One line of the ring: its time and either its text or the numbers of an undo line.
struct LogEntry {
    enum class TKind : std::uint8_t { Empty, Text, UndoObj, UndoPar, UndoChil };
    TKind Kind = TKind::Empty;
    TimeOfDay Time{};
    std::string Text;
    std::uintptr_t From = 0;
    std::uintptr_t To = 0;
    int Op = 0;
    int Slot = 0;
};

struct LogState {
    std::vector<LogEntry> Ring = std::vector<LogEntry>(LogDefaultSize);
    std::size_t WriteIndex = 0;
    std::uint64_t Count = 0;    // lines written
    std::uint64_t HeldFrom = 0; // the first line written since the ring got its size
    std::function<void()> Refresh;
    ClockSource Clock = SystemTimeOfDay;
    // Of the bursts alive (TLogBurst): how many, their clock reading and how many more lines
    // it stamps.
    int Bursts = 0;
    TimeOfDay BurstTime{};
    int BurstLeft = 0;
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

TimeOfDay Now(LogState& s) {
    if (s.Bursts == 0) {
        return s.Clock();
    }
    if (s.BurstLeft == 0) {
        s.BurstTime = s.Clock();
        s.BurstLeft = LogBurstLines;
    }
    --s.BurstLeft;
    return s.BurstTime;
}

// The entry to write next, stamped; the caller fills in what it says.
LogEntry& NextEntry(LogEntry::TKind kind) {
    LogState& s = State();
    LogEntry& e = s.Ring[s.WriteIndex];
    e.Kind = kind;
    e.Time = Now(s);
    if (++s.WriteIndex == s.Ring.size()) {
        s.WriteIndex = 0;
    }
    ++s.Count;
    return e;
}

// Line N, which the caller knows the ring holds.
const LogEntry& EntryOf(std::uint64_t N) {
    const LogState& s = State();
    assert(N >= LogOldestHeld() && N < s.Count);
    const std::size_t back = static_cast<std::size_t>(s.Count - N);
    return s.Ring[(s.WriteIndex + s.Ring.size() - back) % s.Ring.size()];
}

void Refreshed() {
    if (const LogState& s = State(); s.Refresh) {
        s.Refresh();
    }
}

// What the line says, without its time stamp.
std::string Message(const LogEntry& e) {
    using TKind = LogEntry::TKind;
    const auto adr = [](std::uintptr_t a) { return std::to_string(a); };
    switch (e.Kind) {
    case TKind::Empty:
        return {};
    case TKind::Text:
        return e.Text;
    case TKind::UndoObj:
        return "Undo:Obj=" + adr(e.From) + " -> obj:" + adr(e.To);
    case TKind::UndoPar:
    case TKind::UndoChil:
        return (e.Kind == TKind::UndoChil ? "Undo:Chil Obj=" : "Undo:Par Obj=") + adr(e.From) +
               " in CamOp:" + std::to_string(e.Op) + " -> obj:" + adr(e.To) +
               " UndoId:" + std::to_string(e.Slot);
    }
    return {};
}

std::string LineText(const LogEntry& e) {
    return e.Kind == LogEntry::TKind::Empty ? std::string() : Stamp(e.Time) + Message(e);
}

} // namespace

void LogSetSize(int n) {
    LogState& s = State();
    s.Ring.resize(static_cast<std::size_t>(std::max(n, 1)));
    if (s.WriteIndex >= s.Ring.size()) {
        s.WriteIndex = 0;
    }
    // The lines kept no longer stand where their numbers say.
    s.HeldFrom = s.Count;
}

std::size_t LogSize() {
    return State().Ring.size();
}

void LogAdd(const std::string& msg) {
    // Written whole: an empty message still makes a line (its time stamp).
    NextEntry(LogEntry::TKind::Text).Text = msg;
    Refreshed();
}

void LogAddUndoObj(const void* From, const void* To) {
    LogEntry& e = NextEntry(LogEntry::TKind::UndoObj);
    e.From = reinterpret_cast<std::uintptr_t>(From);
    e.To = reinterpret_cast<std::uintptr_t>(To);
    Refreshed();
}

void LogAddUndoLink(bool Child, const void* From, int Op, const void* To, int Slot) {
    LogEntry& e = NextEntry(Child ? LogEntry::TKind::UndoChil : LogEntry::TKind::UndoPar);
    e.From = reinterpret_cast<std::uintptr_t>(From);
    e.To = reinterpret_cast<std::uintptr_t>(To);
    e.Op = Op;
    e.Slot = Slot;
    Refreshed();
}

std::vector<std::string> LogLines() {
    const LogState& s = State();
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < s.Ring.size(); ++i) {
        const LogEntry& e = s.Ring[(s.WriteIndex + i) % s.Ring.size()];
        if (e.Kind != LogEntry::TKind::Empty) {
            lines.push_back(LineText(e));
        }
    }
    return lines;
}

std::vector<std::string> LogLastLines(std::size_t Count) {
    const LogState& s = State();
    const std::size_t n = s.Ring.size();
    // Walk back from the newest slot; the empty slots of a ring not yet full are skipped.
    std::vector<std::string> lines;
    for (std::size_t back = 1; back <= n && lines.size() < Count; ++back) {
        const LogEntry& e = s.Ring[(s.WriteIndex + n - back) % n];
        if (e.Kind != LogEntry::TKind::Empty) {
            lines.push_back(LineText(e));
        }
    }
    std::reverse(lines.begin(), lines.end());
    return lines;
}

std::string LogLastMessage() {
    const LogState& s = State();
    return Message(s.Ring[(s.WriteIndex + s.Ring.size() - 1) % s.Ring.size()]);
}

std::uint64_t LogLineCount() {
    return State().Count;
}

std::uint64_t LogOldestHeld() {
    const LogState& s = State();
    const std::uint64_t size = s.Ring.size();
    return std::max(s.HeldFrom, s.Count > size ? s.Count - size : 0);
}

std::string LogMessageOf(std::uint64_t N) {
    return Message(EntryOf(N));
}

bool LogIsUndoLine(std::uint64_t N) {
    const LogEntry::TKind kind = EntryOf(N).Kind;
    return kind != LogEntry::TKind::Text && kind != LogEntry::TKind::Empty;
}

std::string LogLastLine() {
    const LogState& s = State();
    return LineText(s.Ring[(s.WriteIndex + s.Ring.size() - 1) % s.Ring.size()]);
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

TLogBurst::TLogBurst() {
    LogState& s = State();
    // The first line of a burst reads the clock afresh.
    if (s.Bursts++ == 0) {
        s.BurstLeft = 0;
    }
}

TLogBurst::~TLogBurst() {
    LogState& s = State();
    s.Bursts = std::max(s.Bursts - 1, 0);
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
