// The HPGL import and export: what the pens of a plotter file draw, as polylines, arcs and
// points on the tool layer of each pen, and the drawing written as plotter files of up to eight
// pens each.
#pragma once

#include "model/Types.h"

#include <string>

// Reads the dialog's scales and position (into Glob.Dest) and the file, appends the new
// entities to the drawing list and gives the box of what was drawn in Min and Max. An invalid
// dialog value reads nothing and leaves Min and Max as they were.
void LoadHPGL(const std::string& FileName, Osy& Min, Osy& Max);

// Writes the drawing (All) or its selected top-level entities with the choices of the export
// dialog (HPOutputDialog, the scales of HPOutputCtl): a file per column of the pen table that
// names a shown, non-empty tool layer, FileName with the column's letter before its extension,
// or FileName itself for the first such column when ChBoxOnlyOne is ticked. Failures are
// reported by log lines and messages; a file not written is left as it was, and the result is
// then false (also for a scale that is no number). Nothing to write is no failure.
bool SaveHPGL(const std::string& FileName, bool All);

// A value of the import or export dialog read with EvalExpr; false after its "Err:Wrong " +
// What + " (" + Text + ")" line and message 28. A scale must be above 0.
bool HpglDialogValue(const std::string& Text, const char* What, bool Scale, Extended& V);
