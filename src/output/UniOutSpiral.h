// The helical descent around a centre between two heights, in arcs that never cross a quarter
// of the circle, for hole milling and the helical entry into pockets.
#pragma once

#include "output/OutRun.h"

// Radius of the helix from the tool's point-plunge settings (diameter in mm, or in percent of
// the tool diameter).
Extended SpiralRadius(const TTool& Tool);

// The helix from ZA to ZB (or back up, without SpiralDownStep) with the given pitch around
// Centre, at the feed in force. The caller has refused a pitch or radius of 0.
void WriteSpiral(TOutRun& Run, bool MoveToStart, bool ReturnToCentre, const Osy& Centre,
                 Extended ZA, Extended ZB, Extended Pitch);
