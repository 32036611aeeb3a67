// The plunge controls that the tool dialog and the operation dialogs share under the same
// component names, and the two routines that move one plunge record of a layer tool between a
// tool table and the controls of any of those forms.
#pragma once

#include "tools/ToolRec.h"

#include <array>

class QWidget;
class TWidgetPool;

// The methods the plunge controls offer for each kind of object, [kind][method]: a point is
// bored straight or by a helix; only a contour and a pocket's finishing path are entered
// tangentially; a surface pass takes no helix.
inline constexpr std::array<std::array<bool, PlungeMethodCount>, PlungeKindCount>
    PlungeMethodsOffered = {{
        {true, false, false, true},
        {true, false, true, true},
        {true, true, true, true},
        {true, false, true, true},
        {true, true, true, true},
        {true, false, true, false},
    }};

// Builds the plunge controls (method buttons, the four parameter groups, the feed and its unit
// buttons, the hidden depth-division box) with their component names and captions into page,
// laid out; pool owns them.
void BuildPlungeControls(QWidget& page, TWidgetPool& pool);

// Shows the method's group box and hides the other three.
void ShowPlungeGroup(QWidget& Frm, TPlungeMethod Method);
// The method whose button is checked in Frm; Keep when none is.
TPlungeMethod CheckedPlungeMethod(const QWidget& Frm, TPlungeMethod Keep);

// Shows record PIndex of layer Tindex's tool of ToolArr in the controls of Frm.
void PlungeToEdit(int Tindex, int PIndex, QWidget& Frm, const TToolArr& ToolArr);
// Stores the controls of Frm into that record. A number that does not evaluate keeps the
// field's value (the feed silently, the others with their message).
void EditToToolPlunge(int TIndex, int PIndex, QWidget& Frm, TToolArr& ToolArr);
