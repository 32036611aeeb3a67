// Plotter steps of the HP-GL files the program writes: whole steps, rounded half to even, within
// the signed 32-bit range that the plotters' and engravers' controllers take.
#pragma once

#include "model/Types.h"

#include <string>

// Mm x PerMm as a whole number of steps; false, with Steps untouched, when the product is not
// finite or does not fit a signed 32-bit integer.
bool HpglSteps(Extended Mm, Extended PerMm, long& Steps);
// "PA" + X + "," + Y + ";", the numbers as decimal integers without leading zeros or blanks.
std::string HpglPa(long X, long Y);
