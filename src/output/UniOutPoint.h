// Hole machining: a point entity drilled straight down or milled along a helix, pass by pass.
#pragma once

#include "output/OutRun.h"

// Machines the hole when the point lies on the current layer: all passes, or pass Pass when the
// tool machines pass by pass.
void WritePoint(TOutRun& Run, Adresa Adr, int Pass);
