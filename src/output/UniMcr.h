// The MCR program writer for Datron controls: fixed statements, a tool block at every written
// layer, numbers of at most three decimals, straight plunges from just above the previous pass.
#pragma once

#include <climits>
#include <cstdint>
#include <string>

// The largest magnitude N(v) holds: the format's numbers are signed 32-bit thousandths.
constexpr long double McrMaxNumber = static_cast<long double>(INT_MAX) / 1000;

// Writes the drawing (All) or its selected objects as an MCR program to FileName. Reports only
// through the log, messages and the file.
void SaveMCR(const std::string& FileName, bool All);

// N(v): v rounded to three decimals (halves to even), without trailing zeros; "-" kept for a
// negative value that rounds to 0.
std::string FormatMcrNumber(long double Value);

// N of a polar angle (radians) in degrees, from 0 to under 360.
std::string FormatMcrAngle(long double Rad);

// The number after a leading "N" in the tool name; 0 without one or above 255 (Valid false).
std::uint8_t ParseMcrToolNumber(const std::string& Name, bool& Valid);
