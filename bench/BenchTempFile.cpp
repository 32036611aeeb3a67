#include "BenchTempFile.h"

#include <fstream>
#include <unistd.h>

std::filesystem::path WriteBenchTempFile(const std::string& Text, const std::string& Extension) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("lumenarch-bench-" + std::to_string(getpid()) + Extension);
    std::ofstream(file, std::ios::binary) << Text;
    return file;
}
