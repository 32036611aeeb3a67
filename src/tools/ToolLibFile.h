// The tool and material library file "ToolLib.mlf" in the program folder: the material list and
// the tool library of Glob, read when the library dialog is made at start, written at exit. The
// library dialog forwards its methods of these names here.
#pragma once

#include "tools/ToolFileText.h"

#include <filesystem>

std::filesystem::path ToolLibFileName();

// Reads both lists over the current ones. A missing file changes nothing, silently. A damaged
// one stops at its fault with the damaged-library message, keeps what was read, logs why and is
// kept as it is at exit.
TToolFileRead FileToToolLib(const std::filesystem::path& FileName);

// Writes both lists, replacing the file only when the whole write succeeded. False when it was
// not written (a write failure, or the file is kept because it was damaged at start).
bool ToolLibToFile(const std::filesystem::path& FileName);

// The first commit into the library (its dialog's OK, a tool saved into it) after the file was
// found damaged at start: warns once that the file will be replaced at exit, and from then on
// lets it be written, so that the commits are not lost.
void ReleaseDamagedToolLib();

// The library dialog's creation: the default materials and library, the file over them, then
// the layer tools from the material list.
void CreateToolMatLib();
