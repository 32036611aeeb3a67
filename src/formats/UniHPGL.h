// The HPGL import: what the pens of a plotter file draw, as polylines, arcs and points on the
// tool layer of each pen.
#pragma once

#include "model/Types.h"

#include <string>

// Reads the dialog's scales and position (into Glob.Dest) and the file, appends the new
// entities to the drawing list and gives the box of what was drawn in Min and Max. An invalid
// dialog value reads nothing and leaves Min and Max as they were.
void LoadHPGL(const std::string& FileName, Osy& Min, Osy& Max);
