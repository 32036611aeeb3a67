// Grid, grid snap, ortho and angle snap: the view-mode switches, their step commands and their
// effect on the cursor.
#pragma once

#include "model/Types.h"

// Bounds of the snap and angle-snap steps that the step commands keep to.
constexpr Extended SnapStepMax = 100;
constexpr Extended SnapStepMin = 0.0001L;

void ComGrid();
void ComSnap();
void ComOrtho();
void ComASnap();
void ComSnapUp();
void ComSnapDn();
void ComASnapUp();
void ComASnapDn();

// The cursor's world position after grid snap and then ortho, as far as each applies now.
void ApplyCursorModes(Osy& P);
// Each coordinate to the nearest line of the snap lattice (halves to even).
Osy GridSnapPoint(const Osy& P);
// On the vertical or horizontal through From, whichever is nearer the cursor.
Osy OrthoPoint(const Osy& P, const Osy& From);
