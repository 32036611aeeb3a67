// The EPS, AI and PRN import: the paths of Illustrator-style PostScript, one operator per line
// after the setup, as polylines of straight and arc segments on "Orig".
#pragma once

#include "model/Types.h"

#include <string>

// Reads the paths between the line holding "%%ENDSETUP" and the one holding "%%EOF", appends
// them to the drawing list and gives the box of every point produced in Min and Max (from
// (1e6, 1e6) to (-1e6, -1e6) when nothing was read; a flat box made 1 mm high or wide). Curves
// become arcs or lines as the dialog's choice says, within Glob.ErrorConv. A file with mixed
// line ends, or one that cannot be read, appends nothing and leaves Min and Max as they were.
void LoadEPS(const std::string& FileName, Osy& Min, Osy& Max);
