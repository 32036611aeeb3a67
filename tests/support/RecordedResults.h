// Results of a computation kept as text in a fixture file, for a rework that must not change
// them: polylines written with 17 significant digits, and the comparison of a fresh text with
// the recorded one line by line, numbers within a tolerance. Setting the named environment
// variable to a file name writes the fixture anew from the code as it is.
#pragma once

#include "model/Entity.h"
#include "model/Types.h"

#include <string>

namespace recorded {

// Appends " X" with 17 significant digits.
void PutNumber(std::string& Out, Extended X);

// The polylines of the list as text: per polyline its direction state, start and vertices
// (angle, x, y); the members of a group in place, between "group" and "end"; other kinds as
// "other".
std::string Describe(Adresa First);

// Whether two result lines hold the same words, and numbers within Tol of each other.
bool SameLine(const std::string& A, const std::string& B, Extended Tol);

// Compares Got with the fixture File (a failure per differing line, at most ten, named by the
// last line before it that starts with "case "); or, when the environment variable WriteVar is
// set, writes Got to the file it names and skips the test.
void ExpectRecorded(const std::string& Got, const std::string& File, const char* WriteVar,
                    Extended Tol);

} // namespace recorded
