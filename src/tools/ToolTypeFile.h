// The tool types' file "TTypeDef.mtf" in the program folder: read when the main window is first
// shown, written when it closes.
#pragma once

#include "tools/ToolFileText.h"

#include <filesystem>

std::filesystem::path ToolTypeFileName();

// Reads the types over the current ones. A missing file leaves them and logs it; a damaged one
// stops at its fault, keeps what was read, logs why and is kept as it is at exit.
TToolFileRead FileToToolType(const std::filesystem::path& JmFile);

// Writes the types, replacing the file only when the whole write succeeded. False when it was
// not written (a write failure, or the file is kept because it was damaged at start).
bool ToolTypeToFile(const std::filesystem::path& JmFile);

// The first showing of the main window: the default types, then the file over them.
void LoadToolTypes();
