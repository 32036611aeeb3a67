// The plunge section PLUNGES (six plunge records per tool) and the output section OUTS (laser,
// coolant, air blow), in a drawing for the 64 layer tools (job form) and in the library files
// for a library tool's materials (library form).
#pragma once

#include "tools/ToolSection.h"

#include <string>

// LibIndex -1: the job form of the table chosen by TmpCopy; else the library form of library
// tool LibIndex of LibCopy, for its material LibMatIndex or, with -1, for all of them.
void ToolPlungesToText(std::string& Out, const std::string& FileName, bool TmpCopy, int LibIndex,
                       int LibMatIndex);
void ToolOutsToText(std::string& Out, const std::string& FileName, bool TmpCopy, int LibIndex,
                    int LibMatIndex);
// Append adds the section at the end of the file, else the file is made anew. False when the
// file could not be written; it is then as it was.
bool ToolPlungesToFile(const std::string& FileName, bool TmpCopy, bool Append, int LibIndex,
                       int LibMatIndex);
bool ToolOutsToFile(const std::string& FileName, bool TmpCopy, bool Append, int LibIndex,
                    int LibMatIndex);

// Read the first section of the file: the job form into the table chosen by TmpCopy when
// LibIndex is -1; with LibIndex and LibMatIndex 0 or more, the library form into that material
// of LibCopy. A field without a line keeps its value.
void LinesToToolPlunges(const TFileLines& Lines, const std::string& FileName, bool TmpCopy,
                        int LibIndex, int LibMatIndex);
void LinesToToolOuts(const TFileLines& Lines, const std::string& FileName, bool TmpCopy,
                     int LibIndex, int LibMatIndex);
void FileToToolPlunges(const std::string& FileName, bool TmpCopy, int LibIndex, int LibMatIndex);
void FileToToolOuts(const std::string& FileName, bool TmpCopy, int LibIndex, int LibMatIndex);
