// Machining of a 2-D polyline by the passes of its layer's tool: clamp refusal, the choice of
// the plunge strategy by object kind, entry point, approach, plunge and cut, retract.
#pragma once

#include "output/OutRun.h"

enum class TPlungeStrategy { None, Vertical, Ramp, Spiral, SpiralFinish };

struct TPlungeChoice {
    TPlungeStrategy Strategy = TPlungeStrategy::None;
    int Kind = pkOpen; // the plunge settings the strategy reads
    // Set when the settings name no strategy that can machine the polyline and the vertical
    // plunge stands in: why, for the log.
    const char* FallBack = nullptr;
};

// The strategy and object kind for the polyline, from the operation that generated it (or none)
// and the tool's plunge methods; a choice that cannot machine it is turned into the vertical
// plunge.
TPlungeChoice ChoosePlunge(const TOutRun& Run, Adresa Adr);

// Why the object cannot be cut at the feeds of its tool: a pass (Pass, or every pass when the
// tool machines object by object) with a cutting feed or a plunge feed (by the plunge settings
// of the object's kind) of 0, at which a control stops or runs at a speed of its own; null
// when it can.
const char* FeedFault(const TOutRun& Run, Adresa Adr, int Pass);

// Entry := where the plunge of the current pass begins.
void CalcEntryPoint(const TOutRun& Run, Adresa Adr, Osy& Entry);

// Machines the polyline when it lies on the current layer: all its passes, or pass Pass when
// the tool machines pass by pass.
void WritePline(TOutRun& Run, Adresa Adr, int Pass);
