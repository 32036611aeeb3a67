// Mouse input in the drawing view: a left click types the cursor or snap point (or the factors
// or size of the scale and size commands) behind the prompt and presses Enter, a right click
// presses Enter, the middle button pans, and a left drag selects with a window.
#pragma once

#include <cstdint>

enum class TMouseButton : std::uint8_t { Left, Right, Middle };

// The pointer enters the form.
void FormMouseEnter();
// The pointer has left the view for a panel (or the window): the view draws no crosshair until
// it comes back, and the operation list takes the pointer again.
void Shape1MouseEnter();
// The pointer moved to the client pixel (X, Y): recorded, then the view is repainted, which
// finds its world position.
void FormMouseMove(int X, int Y);
// A press or release acts at the cursor position of the last repaint; so do those of the
// command-panel labels, which call these too.
void FormMouseDown(TMouseButton Button);
void FormMouseUp(TMouseButton Button);
