// Input files the benchmarks write for the readers they time.
#pragma once

#include <filesystem>
#include <string>

// Writes Text into a file of the temporary folder named after this process, ending in
// Extension (".ai"); the caller removes it.
std::filesystem::path WriteBenchTempFile(const std::string& Text, const std::string& Extension);
