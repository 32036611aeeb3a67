// The DXF import: an ASCII drawing exchange file's points, lines, arcs, circles, polylines and
// block insertions appended to the drawing as the program's own entities.
#pragma once

#include "model/Types.h"

#include <cstddef>
#include <string>

// Imports the file into the drawing list and gives the box of what it read in Min and Max
// (unchanged when the file does not exist; (1e6, 1e6) .. (-1e6, -1e6) when nothing was read).
void LoadDXF(const std::string& FileName, Osy& Min, Osy& Max);

// Layer number 1..68 for a DXF layer name already in upper case: a layer of the table with that
// name, else the tool layer of its trailing digits, else "Orig".
int DxfLayerNumber(const std::string& Name);

// Entities one import may create at most, copies of blocks included: blocks that insert each
// other, and arrays, grow as a product and must not exhaust the memory.
constexpr std::size_t DxfEntityLimit = 2'000'000;
