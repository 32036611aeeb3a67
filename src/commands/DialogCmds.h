// The layer dialog opened from the menu and the active-layer panel while another command may be
// running.
#pragma once

constexpr const char* ViewDialogName = "ViewDialog";

// A running command is cancelled first, as Escape cancels it, so that its marks, lists, mouse
// modes and prompt are cleared; then LAYER's procedure runs.
void LayerFromMenu();
