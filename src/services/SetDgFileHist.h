// The file history: the drawings saved most recently (FileHistList, oldest first), kept in the
// file "FileHist" of the program folder and shown newest first in the new-job dialog.
#pragma once

#include <string>
#include <vector>

constexpr const char* FileHistName = "FileHist";
// Put before an entry whose drawing no longer exists.
constexpr const char* FileHistMissingMark = "( CHYBA ) ";

extern std::vector<std::string> FileHistList;

std::string FileHistFileName();

// Adds a path: nothing when it is there already; else appended, the oldest entry dropped first
// when the list holds MaxFileHist entries or more.
void AddToFileHist(const std::string& FileName);
// Writes the list (creating or replacing the file); false when it was not written.
bool FileHistToFile(const std::string& FileName);
// Adds every line of the file to the list; a missing file is logged and changes nothing.
void FileToFileHist(const std::string& FileName);
// The rows of the new-job dialog's list, newest first: the missing-file mark when the drawing
// is gone, then the full path or only the file name.
std::vector<std::string> FileHistToEdit(bool FullPath);
// The list index of a row of FileHistToEdit; -1 when the row is outside the list.
int FileHistIndexOfRow(int Row);

// The save commands: reads the stored list first when it has not been read in this run, so that
// a start that opened a drawing does not overwrite it with a short one; then adds the path and
// writes the file.
void RecordSavedFile(const std::string& FileName);
// Start-up: reads the stored list.
void LoadFileHist();
void ResetFileHist();
