// The machining commands: CONTOUR, which hands a copy of the selection to the contour
// generator, and BRIDGE, which cuts holding bridges into toolpaths.
#pragma once

// CONTOUR: a selection step, then the contour generator on copies of the selected points and
// polylines (members of selected groups included). With Glob.OpEdit set (editing or
// regenerating an operation) the selection step is skipped.
void ComContour();

// BRIDGE: the bridge width, then positions on the toolpaths, each cut open there.
void ComBridge();

// Regenerates contour operation OpNum from its record: its paths deleted, its sources selected
// and contoured again by CONTOUR in regeneration mode.
void RegenContourOp(int OpNum);
