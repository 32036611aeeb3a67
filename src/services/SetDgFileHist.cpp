/*
 * Keeps a duplicate-free list of drawing paths in a global vector, oldest first, and mirrors it to
 * a text file with one path per line. Loading and recording both add through AddToFileHist, so the
 * same limit applies to each. The dialog gets the rows reversed, and FileHistIndexOfRow turns a
 * row back into a list index.
 */
#include "services/SetDgFileHist.h"

#include "model/Global.h"
#include "model/UniLog.h"
#include "tools/ToolSection.h"

#include <algorithm>
#include <filesystem>

std::vector<std::string> FileHistList;

namespace {

// Whether the stored list has been read in this run.
bool FileHistRead = false;

} // namespace

std::string FileHistFileName() {
    return (std::filesystem::path(Glob.ProgramDir) / FileHistName).string();
}

// Paths are compared as exact text, and a path already listed keeps its old position.
void AddToFileHist(const std::string& FileName) {
    if (std::find(FileHistList.begin(), FileHistList.end(), FileName) != FileHistList.end()) {
        return;
    }
    // With a limit of 3, adding D to A, B, C leaves B, C, D. The empty test protects the erase
    // when the limit is zero or less.
    if (static_cast<int>(FileHistList.size()) >= Glob.MaxFileHist && !FileHistList.empty()) {
        FileHistList.erase(FileHistList.begin());
    }
    FileHistList.push_back(FileName);
}

bool FileHistToFile(const std::string& FileName) {
    LogAdd("Sys:Save file history Start");
    std::string text;
    for (const std::string& entry : FileHistList) {
        AddSectionLine(text, SingleLine(entry));
    }
    const bool written = WriteSectionFile(FileName, text, false);
    LogAdd("Sys:Save file history End");
    return written;
}

void FileToFileHist(const std::string& FileName) {
    LogAdd("Sys:Load file history Start");
    // Set before loading, so a missing file also counts as read.
    FileHistRead = true;
    TFileLines lines;
    if (!LoadFileLines(FileName, lines)) {
        LogAdd("Err:Load file history FAILED, file not found");
        return;
    }
    for (const std::string& line : lines) {
        AddToFileHist(line);
    }
}

std::vector<std::string> FileHistToEdit(bool FullPath) {
    std::vector<std::string> rows;
    rows.reserve(FileHistList.size());
    for (auto it = FileHistList.rbegin(); it != FileHistList.rend(); ++it) {
        // With the error code, a failed check does not throw and the entry is marked as missing.
        std::error_code ec;
        const bool exists = std::filesystem::exists(*it, ec);
        const std::string shown = FullPath ? *it : std::filesystem::path(*it).filename().string();
        rows.push_back((exists ? "" : FileHistMissingMark) + shown);
    }
    return rows;
}

int FileHistIndexOfRow(int Row) {
    const int count = static_cast<int>(FileHistList.size());
    if (Row < 0 || Row >= count) {
        return -1;
    }
    // With 5 entries, row 0 gives index 4 and row 4 gives index 0.
    return count - 1 - Row;
}

void RecordSavedFile(const std::string& FileName) {
    if (!FileHistRead) {
        FileToFileHist(FileHistFileName());
    }
    AddToFileHist(FileName);
    FileHistToFile(FileHistFileName());
}

void LoadFileHist() {
    FileToFileHist(FileHistFileName());
}

void ResetFileHist() {
    FileHistList.clear();
    // Makes the next RecordSavedFile read the stored list again before rewriting it.
    FileHistRead = false;
}
