// The plunge strategies: how one pass of a 2-D polyline enters the material (straight down,
// helical entry, contour helix with its finish, ramp) and is then cut at the pass depth.
#pragma once

#include "output/OutRun.h"

// Each strategy starts with the tool over Entry and leaves EndPoint at the XY where the pass
// ends; Entry follows the moves written. sZ is where the plunge begins, eZ the pass depth.
void WriteVerticalPlunge(TOutRun& Run, Adresa Adr, int Kind, int Pass, Osy& Entry, Osy& EndPoint);
void WriteRampPlunge(TOutRun& Run, Adresa Adr, int Kind, int Pass, Extended sZ, Extended eZ,
                     Osy& Entry, Osy& EndPoint);
// The helical entry of a pocket-roughing path, or the contour helix of any other kind, which
// fills End with where its descent reached eZ (not set when that was exactly at a vertex).
void WriteSpiralPlunge(TOutRun& Run, Adresa Adr, int Kind, int Pass, Extended sZ, Extended eZ,
                       Osy& Entry, Osy& EndPoint, TSpiralEnd& End);
// What the contour helix left uncut: from the start to End (the whole path without End).
void WriteSpiralFinish(TOutRun& Run, Adresa Adr, int Pass, const TSpiralEnd& End, Osy& Entry,
                       Osy& EndPoint);
// After a finish that stopped at End, with the tool staying down for the next pass of the closed
// polyline: back along the stretch the finish has cut to the start, where the next pass begins;
// EndPoint := the start. Nothing when the finish cut the whole polyline.
void WriteSpiralReturn(TOutRun& Run, Adresa Adr, const TSpiralEnd& End, Osy& EndPoint);

// The point of the polyline at which a ramp of kind Kind from sZ down to eZ begins.
void CalcRampStart(const TOutRun& Run, Adresa Adr, int Kind, Osy& Start, Extended sZ, Extended eZ);
// With the tool at the start of a closed polyline, at the depth of the previous pass (it stayed
// down): up to sZ there and along the polyline, over what that pass has cut, to where the ramp
// of kind Kind from sZ to eZ begins, so that the ramp starts as it does after an approach.
void WriteRampReturn(TOutRun& Run, Adresa Adr, int Kind, Extended sZ, Extended eZ);
