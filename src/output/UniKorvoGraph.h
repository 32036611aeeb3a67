// The engraver stream: the job as HPGL in 1/40 mm with the "!" commands of KorvoGraph engraving
// machines, written as an ".hp" file or as an ".exp" file that goes on to the parallel port.
#pragma once

#include <string>

// Plotter units per millimetre (ExpScaleX, ExpScaleY).
constexpr long double ExpStepsPerMm = 40;

// Writes the drawing (All) or its selected top-level entities to FileName; true when the file
// was written. Reports through the log, messages and the file.
bool SaveEXP(const std::string& FileName, bool All);
