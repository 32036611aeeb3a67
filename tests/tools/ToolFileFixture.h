// Small helpers of the tool-file tests: fixture files written as the program writes them.
#pragma once

#include "platform/SafeFile.h"
#include "tools/ToolFileText.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Writes the lines, each ending in CR LF, in the files' 8-bit code page.
inline void WriteLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) {
        text += l + "\r\n";
    }
    std::ofstream(file, std::ios::binary) << Utf8ToAnsi(text);
}

inline std::string FileBytes(const std::filesystem::path& file) {
    std::string s;
    ReadWholeFile(file, s);
    return s;
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// The text with the first occurrence of from replaced by to (which must be there).
inline std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}
