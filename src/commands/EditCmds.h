// The editing commands: move and copy, the transforms, and the structural edits (delete). Each
// is a step procedure of the dispatcher and keeps the CAM operations' links true.
#pragma once

#include "model/Entity.h"

#include <vector>

// The selected top-level records of the drawing list, in list order.
std::vector<Adresa> SelectedEntities();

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
