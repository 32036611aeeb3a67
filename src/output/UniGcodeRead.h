// The G-code reader: a program's tool path read back as polylines and points, the lines it
// cannot read listed in the error list.
#pragma once

#include "model/Types.h"

#include <string>
#include <string_view>

// A run of feed moves is finished once it holds this many vertices and goes on in a new one.
constexpr std::size_t NcRunVertexLimit = 33299;

// Reads the program and appends what it draws to the drawing's list; Min and Max receive the
// box of what was read, and stay as they are when nothing was.
void LoadNC(const std::string& FileName, Osy& Min, Osy& Max);

// ReadNcLine's preparation of a line as read: trimmed, upper-cased, its first "," made a point.
std::string PrepareNcLine(std::string_view Raw);
// The line without its comments: everything from ";" on and every text in parentheses (an
// unclosed one to the end of the line), trimmed.
std::string StripNcComments(std::string_view Line);
// Takes the first word of Letter out of the line (the letter, blanks after it and its number
// text); true when its number is valid, with the value in Value.
bool ReadNcWord(char Letter, std::string& Line, Extended& Value);
