// The DXF issue's drawing of 100,000 entities as an R12 file: 40,000 lines, 30,000 arcs,
// 10,000 circles and 20,000 polylines of ten vertices (every third bulge +-0.3, every other
// closed) on four layers, coordinates over 1000 x 1000 to four decimals.
#pragma once

#include <filesystem>

// Writes the file into the temporary folder; the caller removes it.
std::filesystem::path WriteDxfBenchFile();
