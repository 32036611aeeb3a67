// The editing commands: move and copy, the transforms, the structural edits and the machining
// order. Each is a step procedure of the dispatcher and keeps the CAM operations' links true.
#pragma once

#include "cam/CamOp.h"
#include "model/Entity.h"
#include "model/Types.h"

#include <vector>

// The selected top-level records of the drawing list, in list order.
std::vector<Adresa> SelectedEntities();

// Moves every selected top-level entity by rel; the operations of the moved sources are
// queued, and with markPaths those of moved toolpaths marked "paths edited".
void MoveSelectedBy(const Osy& rel, bool markPaths, TOpsArray& queue);

void ComMove();
void ComMoveToCen();
void ComCopy();
// Escape during COPY: the operations that gained sources so far are solved at once, so that
// none stays current with new sources and no queued number outlives the drawing it named.
void ComCopyCancel();
void ComCopyToActive();

// ROTATE and MIRROR transform the selection or, as the settings say, copies of it; SCALE and
// SIZE replace what they scale in the operations by the record that now stands for it.
void ComRotate();
void ComMirror();
void ComScale();
void ComSize();

void ComDelete();
// CHANGELAYER: the selection onto the layer named at its prompt; the layer panel's click answers
// the prompt by calling it at step 2.
void ComChangeLayer();
// GROUP takes every link of its members in their roles; UNGROUP gives a group's links to every
// member.
void ComGroup();
void ComUngroup();
void ComOrigToFront();

// The machining order: the selection to the start or end of the list, one place towards either
// among the objects of the active layer, or to a position among them.
void ComToStart();
void ComToEnd();
void ComOneToStart();
void ComOneToEnd();
void ComToPos();
