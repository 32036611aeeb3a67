// A complete language file: every control key of the 30 sections, the 147 messages, the 47
// prompts and the tool-type names, read and applied as at start-up.
#include "mainwin/Texts.h"
#include "model/Global.h"
#include "model/UniLog.h"
#include "services/UniLang.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string FullFile() {
    std::map<std::string, std::vector<std::string>> sections;
    // Each section collects its lines here before any text is written, so Message, Prompt and
    // ToolDg lines join a list that a control key may already have started, and every section
    // header comes out once. The map also puts the sections in name order, whatever order the keys
    // arrive in.
    for (const auto& [section, key] : LangControlKeys()) {
        sections[section].push_back(key + "=Translated " + key);
    }
    // Messages and prompts are numbered from 1 up to and including their count, whereas the tool
    // types further down run from 0 to MillTTypeCount - 1.
    for (int n = 1; n <= MsgCount; ++n) {
        sections["Message"].push_back("Msg" + std::to_string(n) + "=Message number " +
                                      std::to_string(n) + " ; translated");
    }
    for (int n = 1; n <= PromptCount; ++n) {
        sections["Prompt"].push_back("Prompt" + std::to_string(n) + "=Prompt " + std::to_string(n) +
                                     ">");
    }
    for (int n = 0; n < MillTTypeCount; ++n) {
        sections["ToolDg"].push_back("StrMillTType" + std::to_string(n) + "=Mill " +
                                     std::to_string(n));
    }
    std::string text;
    for (const auto& [section, lines] : sections) {
        text += "[" + section + "]\r\n";
        for (const std::string& line : lines) {
            text += line + "\r\n";
        }
    }
    return text;
}

void BM_LoadFullLanguageFile(benchmark::State& state) {
    ResetGlobals();
    LogSetClock([] { return TimeOfDay{12, 34, 56, 7}; });
    std::string pattern = (fs::temp_directory_path() / "lumenarch-bench-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so it needs the writable buffer of pattern, not a
    // constant string.
    const fs::path dir = mkdtemp(pattern.data());
    Glob.ProgramDir = dir.string();
    fs::create_directories(dir / LanguageFolder);
    // The stream is a temporary that closes at the end of this statement, so the whole file is on
    // disk before the first load. Binary mode keeps the "\r\n" line ends as FullFile wrote them.
    std::ofstream(dir / LanguageFolder / LanguageFileName, std::ios::binary) << FullFile();
    for (auto _ : state) {
        // The reset is timed together with the load, so a result is the cost of both.
        InitLanguage();
        LoadLanguageFile();
        benchmark::DoNotOptimize(Msg[MsgCount]);
    }
    fs::remove_all(dir);
    ResetGlobals();
}
BENCHMARK(BM_LoadFullLanguageFile)->Unit(benchmark::kMillisecond);

} // namespace
