// Clamp avoidance: the clamp outlines of layer 66 grown by the tool's radius into zones, the
// rise over them before a rapid move that crosses one, and the test of objects under them.
#pragma once

#include "output/OutRun.h"

// Rebuilds the zones for the tool of Layer; false (zones empty) when its radius at the deepest
// pass cannot be found.
bool BuildClampZones(TOutRun& Run, std::uint8_t Layer);

// Whether the move From -> To crosses a zone's outline.
bool CrossesClamp(const TOutRun& Run, const Osy& From, const Osy& To);
// Before a rapid move From -> To: a rapid rise to the clamp height when the move crosses a zone;
// the dialect notes whether it did (TravelOverClamp).
void TestClampCrossing(TOutRun& Run, const Osy& From, const Osy& To);

// Whether Pt lies inside a zone.
bool PointUnderClamp(const TOutRun& Run, const Osy& Pt);
// Whether the polyline starts inside a zone or crosses a zone's outline.
bool PlineUnderClamp(const TOutRun& Run, Adresa Pline);
// The same for a 3-D polyline, by its XY.
bool SpaceUnderClamp(const TOutRun& Run, Adresa Space);
