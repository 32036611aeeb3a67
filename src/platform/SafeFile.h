// The one way the program writes a file: through "TEMP.$$$" in the program folder, so that a
// failed write never leaves a damaged target behind.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

enum class WriteFailure { None, TempNotWritten, NoSpace, NotReplaced };

struct WriteResult {
    WriteFailure Failure = WriteFailure::None;
    std::string Message; // system reason, for the log
    explicit operator bool() const { return Failure == WriteFailure::None; }
};

constexpr const char* TempFileName = "TEMP.$$$";

// Writes contents to "TEMP.$$$" in tempDir, checks that the target's drive has room for it and
// then replaces target by a rename, once the new text is on the disk: on any failure, and after a
// crash at any point, target is the old file or the new one whole. On a failure the temporary
// file is removed. When tempDir is there but takes no file (its disk full or read-only), the
// text goes beside the target instead. A target that is a symbolic link is written where the
// link points; a read-only target is not replaced.
WriteResult WriteFileViaTemp(const std::filesystem::path& target, std::string_view contents,
                             const std::filesystem::path& tempDir);

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::filesystem::path& file, std::string& contents);
