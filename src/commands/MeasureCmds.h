// DIST, INFO and MARK: a distance measured on the command line, the statistics of the selection,
// and evenly spaced drilling marks along polylines.
#pragma once

#include "model/Types.h"

#include <string>

// The result line of DIST from A to B: distance, direction in degrees (0 to 360) and the two
// differences, each in the number format Glob.DecNum.
std::string DistResultText(const Osy& A, const Osy& B);

// MARK refuses a count above this: so many points on one polyline are no drilling pattern and
// would only exhaust the memory.
constexpr int MaxMarkCount = 100000;

void ComDist();
void ComInfo();
void ComMark();
