// The per-tool CNC program writer: every written tool layer as a G-code file of its own with
// fixed, blank-free words, arcs as chains of chords.
#pragma once

#include <string>

// Writes a file per written tool layer La of the drawing (All) or its selected objects, named
// like FileName with "_T" + La before its extension; FileName itself is not written.
void SaveCNC(const std::string& FileName, bool All);

// The file of layer La for the target FileName.
std::string CncToolFileName(const std::string& FileName, int La);
