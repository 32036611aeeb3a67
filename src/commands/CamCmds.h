// The machining commands: CONTOUR, which hands a copy of the selection to the contour
// generator, and BRIDGE, which cuts holding bridges into toolpaths.
#pragma once

// CONTOUR: a selection step, then the contour generator on copies of the selected points and
// polylines (members of selected groups included). With Glob.OpEdit set (editing or
// regenerating an operation) the selection step is skipped.
void ComContour();

// BRIDGE: the bridge width, then positions on the toolpaths, each cut open there.
void ComBridge();

// MEANDR: a selection step, then the pocket generator on copies of the selected polylines and
// the outlines of the selected outline-font texts.
void ComMeandr();
// ENGRBLOCK: a selection step, then a new pocket operation of the selected polylines.
void ComEngrBlock();
// INTELIMEANDR: points inside areas bounded by the polylines of layer 68, then a pocket of the
// areas found.
void ComInteliMeandr();
// SURFACE: a selection step, then the surfacing generator on copies of the selected polylines.
void ComSurface();
// SORT: the machining-order dialog.
void ComSort();

// OPEDIT: the operation chosen in the panel, or the one the selected objects belong to, edited
// through its dialog and regenerated.
void ComCamOpEdit();
// OPDELETE: the operation chosen in the panel (or the current one) deleted with its
// sub-operations and toolpaths.
void ComCamOpDelete();

// Regenerates operation OpNum from its record by its own command in regeneration mode: its
// paths deleted (those of its sub-operations first), exactly its sources selected, the
// selection put back afterwards. An operation without sources is marked out of date instead.
void RegenContourOp(int OpNum);
void RegenPocketOp(int OpNum);
void RegenSurfaceOp(int OpNum);
// Every operation with La1 or La2 == La, by its type (sub-operations go with their main one).
void RegenOpsByLayer(int La);
// One operation by its type.
void RegenOpByNum(int OpNum);
