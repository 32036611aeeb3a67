// The tool dialog's pass grid as text (255 rows of pass number, depth, plunge feed, feed and
// speed) and what its buttons compute: the table of constant depth increments, the cone angle
// from the cone height, and the helix diameter coupled with the diameter of the hole it mills.
#pragma once

#include "tools/ToolRec.h"

#include <array>
#include <string>

constexpr int PassGridColumns = 5;
using TPassGridRow = std::array<std::string, PassGridColumns>;
using TPassGrid = std::array<TPassGridRow, ToolPassCount>;

// Column 0 of every row: "1." to "255.".
void NumberPassGrid(TPassGrid& Grid);
// The grid of a pass table: row r shows pass r + 1 when it is in use; feeds in the unit shown.
void PassesToGrid(const TToolPasses& P, TVelUnit Unit, TPassGrid& Grid);
// The pass table of the grid, read as one block from row 0 up to the first empty or invalid row;
// every pass after it unused.
void GridToPasses(const TPassGrid& Grid, TVelUnit Unit, TToolPasses& P);
// "Konst. přírůstek hloubky": passes 1 to r + 1 (r the last valid row from row 1 up) spread
// evenly to that row's depth, from row 0's depth when it has one, each with that row's feeds.
// False (P unchanged) when no row from 1 up is valid.
bool ConstIncrementPasses(const TPassGrid& Grid, TVelUnit Unit, TToolPasses& P);

// "Doplnit z V": the full cone angle in degrees to one decimal of a cone from the corner arc
// (radius R at the lower diameter) to the upper diameter at the cone height. False when the
// dimensions give no such cone.
bool ConeAngleFromHeight(const TTool& T, Extended& Angle);

// The hole a helix of diameter D1 mills with a tool of lower diameter d, and back. With Percent
// D1 is given in percent of d (its share beyond the tool's own diameter, as the plunge's
// SpiralRad is kept). False when the value gives no hole wider than the tool.
bool HelixToHoleDia(Extended D1, Extended d, bool Percent, Extended& D2);
bool HoleToHelixDia(Extended D2, Extended d, bool Percent, Extended& D1);
