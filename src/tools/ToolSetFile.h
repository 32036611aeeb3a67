// The machining-parameter section TOOLS: the common machining parameters and the 64 layer tools
// with their pass tables, in every drawing file and as the whole of a parameter-set file (".set").
#pragma once

#include "tools/ToolSection.h"

#include <string>

// Appends the section to Out: Packed one line per tool and per pass (the current form), else one
// key per field (the form of versions before 1.165); TmpCopy takes ToolCopy instead of
// Glob.Tool. FileName names the target in the log lines.
void MillsetToText(std::string& Out, const std::string& FileName, bool Packed, bool TmpCopy);
// Appends the section to the file (the file is created when it does not exist). False when the
// file could not be written; it is then as it was.
bool MillsetToFile(const std::string& FileName, bool Packed, bool TmpCopy);

// Reads the first TOOLS section of the lines into the table chosen by TmpCopy and into
// Glob.SpolParObr. Every pass table is reset first, but only when the section is there.
void LinesToMillset(const TFileLines& Lines, const std::string& FileName, bool TmpCopy);
// The same from a file; a missing file is logged and changes nothing.
void FileToMillset(const std::string& FileName, bool TmpCopy);
