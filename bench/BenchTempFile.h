// Input files the benchmarks write for the readers they time.
#pragma once

#include <benchmark/benchmark.h>
#include <filesystem>
#include <functional>
#include <string>

// Writes Text into a file of the temporary folder named after this process, ending in
// Extension (".ai"); the caller removes it.
std::filesystem::path WriteBenchTempFile(const std::string& Text, const std::string& Extension);

// Times Load reading File into an empty drawing that Prepare has set up (settings of the
// reader), counts the file's megabytes, then empties the drawing and removes File.
void BenchImportFile(benchmark::State& State, const std::filesystem::path& File,
                     const std::function<void()>& Prepare,
                     const std::function<void(const std::string&)>& Load);
