// Commands that only show a dialog: LAYER, and the menu and panel clicks that open the layer
// dialog while another command may be running.
#pragma once

constexpr const char* ViewDialogName = "ViewDialog";

// LAYER: the layer and display dialog; after OK the direction of every polyline is fixed; the
// status line and the layer panel are refreshed either way.
void ComLayer();
// The layer dialog from the menu or the active-layer panel: a running command is cancelled
// first, as Escape cancels it, so that its marks, lists, mouse modes and prompt are cleared.
void LayerFromMenu();
