// The DXF issue's drawing of 100,000 entities as an R12 file: 40,000 lines, 30,000 arcs,
// 10,000 circles and 20,000 polylines of ten vertices (every third bulge +-0.3, every other
// closed) on four layers, coordinates over 1000 x 1000 to four decimals.
#pragma once

#include <benchmark/benchmark.h>
#include <filesystem>
#include <functional>
#include <string>

// Writes the file into the temporary folder; the caller removes it.
std::filesystem::path WriteDxfBenchFile();

// Times Save writing the whole of the file's drawing, loaded with every layer shown, into a file
// ending in Extension beside it, and reports that file's size. Setup prepares the fresh program
// state before the drawing is loaded. Both files are removed.
void BenchDxfDrawingExport(benchmark::State& state, const std::string& Extension,
                           const std::function<void()>& Setup,
                           const std::function<void(const std::string&)>& Save);
