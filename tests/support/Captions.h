// Captions a window cuts off: the texts of its shown labels, buttons, check boxes, radio buttons,
// group boxes, tabs, combo boxes (each item) and the cells of grids whose columns the user cannot
// widen, measured with their own fonts (QFontMetrics) against the room their controls leave them
// to be drawn in.
#pragma once

#include <string>
#include <vector>

class QWidget;

// A line for each caption of the window's shown controls that does not fit its control
// ("OBJECT \"TEXT\" needs WxH px, has WxH px"); none when every caption fits.
std::vector<std::string> ClippedCaptions(const QWidget& window);
