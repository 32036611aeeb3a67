// The SimPL program writer for Datron controls: a module of the header, a main program that
// calls one operation per written layer, the operations with their tool and feeds, and the
// sequences that hold the moves of each pass.
#pragma once

#include "model/Types.h"

#include <string>

// Writes the drawing (All) or its selected objects as a SimPL module to FileName. Reports only
// through the log, messages and the file.
void SaveSimpl(const std::string& FileName, bool All);

// The number text of the MCR writer: three decimals at most, without trailing zeros.
std::string FormatSimplNumber(long double Value);

// The workpiece box: the XY box of the entities on shown layers (from (10000, 10000) and
// (-10000, -10000)), and MinZ the deepest pass of the shown tool layers (from 10000).
void GetSimplWorkpiece(Osy& Min, Osy& Max, Extended& MinZ);
