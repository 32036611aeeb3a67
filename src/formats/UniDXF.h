// The DXF import and export: an ASCII drawing exchange file's points, lines, arcs, circles,
// polylines, block insertions and texts appended to the drawing as the program's own entities,
// and the drawing written as an AC1006 file.
#pragma once

#include "model/Entity.h"
#include "model/Types.h"

#include <cstddef>
#include <string>
#include <vector>

// Imports the file into the drawing list and gives the box of what it read in Min and Max
// (unchanged when the file does not exist; (1e6, 1e6) .. (-1e6, -1e6) when nothing was read).
void LoadDXF(const std::string& FileName, Osy& Min, Osy& Max);

// Layer number 1..68 for a DXF layer name already in upper case: a layer of the table with that
// name, else the tool layer of its trailing digits, else "Orig".
int DxfLayerNumber(const std::string& Name);

// Entities one import may create at most, copies of blocks included: blocks that insert each
// other, and arrays, grow as a product and must not exhaust the memory.
constexpr std::size_t DxfEntityLimit = 2'000'000;

// Writes the drawing (All) or its selected top-level entities, those on shown layers, with the
// options of the export dialog. Failures are reported by message boxes and log lines.
void SaveDXF(const std::string& FileName, bool All);
// x with 12 decimals, trailing zeros dropped but one: 10 gives "10.0", 1/3 "0.333333333333".
std::string DxfNumber(Extended x);
// The font names of the list's texts, groups included, in their first order, each once.
void DxfCollectFonts(Adresa First, std::vector<std::string>& Fonts);
