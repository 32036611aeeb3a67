// The export options dialog TDxfOutDialog (form in DxfOutDg): its check boxes, which keep their
// state for the whole run, and its handlers.
#pragma once

struct TDxfOutState {
    bool ChBoxPlineWidth = false;  // polyline widths from the layers' tools, else none
    bool ChBoxExplodeText = false; // texts as their outline polylines
    bool ChBoxToInch = false;      // every coordinate and length divided by 25.4
};

extern TDxfOutState DxfOutDialog;

void DxfOutDgShow();
void DxfOutDgOk();
void DxfOutDgClose();
