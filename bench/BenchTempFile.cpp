/*
 * Writes generated text to a temporary file and times a reader on it, with each iteration starting
 * from an emptied drawing and reset globals, off the clock.
 */
#include "BenchTempFile.h"

#include "model/Entity.h"
#include "model/Global.h"

#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

fs::path WriteBenchTempFile(const std::string& Text, const std::string& Extension) {
    // The name depends only on the process id and Extension, so a second call with the same
    // Extension overwrites the first file.
    const fs::path file =
        fs::temp_directory_path() / ("lumenarch-bench-" + std::to_string(getpid()) + Extension);
    std::ofstream(file, std::ios::binary) << Text;
    return file;
}

void BenchImportFile(benchmark::State& State, const fs::path& File,
                     const std::function<void()>& Prepare,
                     const std::function<void(const std::string&)>& Load) {
    for (auto _ : State) {
        State.PauseTiming();
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        ResetGlobals();
        // Prepare follows the reset, so Load sees the settings it makes.
        Prepare();
        State.ResumeTiming();
        Load(File.string());
        benchmark::DoNotOptimize(TMainVars.DataEnd);
    }
    State.counters["MB"] = static_cast<double>(fs::file_size(File)) / 1e6;
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    ResetGlobals();
    std::error_code ignored;
    fs::remove(File, ignored);
}
