// 3-D polyline machining: vertices on the stock surface cut at Z 0, all others at the pass
// depth, each pass plunged straight down at the start.
#pragma once

#include "output/OutRun.h"

// Machines the 3-D polyline when it lies on the current layer: all passes, or pass Pass when
// the tool machines pass by pass.
void WritePline3D(TOutRun& Run, Adresa Adr, int Pass);
