// The Isel NCP program writer: the drawing's tool layers in integer micrometres, a tool block
// at every written layer, straight plunges from just above the previous pass.
#pragma once

#include <string>

// Writes the drawing (All) or its selected objects as an NCP program to FileName. Reports only
// through the log, messages and the file.
void SaveNCP(const std::string& FileName, bool All);

// n(v): the integer nearest to v times 1000, halves to even.
std::string NcpNumber(long double Value);
