// The drawing rules of the display modes shared by every entity kind: which entities are drawn,
// line width from the tool, pen colour, rapid-move line, start dot, selection and preview pens,
// order numbers, and the main form's canvas that Select and the Raw transforms draw on.
#pragma once

#include "model/Entity.h"
#include "model/Types.h"
#include "platform/Canvas.h"

#include <cstdint>

namespace EntityStyle {

// Width argument (mm) and opacity that DrawSegment, DrawArc and DrawPointSymbol get for the
// pieces of one entity.
struct TSegmentStyle {
    Extended Width = 0;
    float Opac = 1.0f;
};

// Entries of Glob.Direct, counted from 1 as the layer dialog shows them.
enum TDirEntry : int {
    DirLeftTurning = 1,  // closed, counter-clockwise
    DirRightTurning = 2, // closed, clockwise
    DirOpen = 3,
    DirSelfCrossing = 4,
    DirText = 5
};

// Where an order number stands against its reference point.
enum class TNumberPlace { Centred, RightOf };

// The canvas of the view, where Select and the Raw transforms draw at once. Until the main form
// installs its canvas (MainForm.ViewCanvas) that drawing goes nowhere.
Canvas& FormCanvas();

// Whether the layer's row is shown (layers beyond the table count as hidden).
bool LayerShown(std::uint8_t Layer);
// Whether Draw and RawDraw draw the entity at all: its layer is shown and, in the order view,
// it lies on the active layer.
bool Drawn(Adresa a);

// Stroke width W in millimetres in the tool display modes (0 otherwise and off the tool layers).
Extended ToolWidth(std::uint8_t Layer);
// Pen width in pixels of a stroke W millimetres wide: truncated, plus one.
int PenPixels(Extended W);

// Colour of a direction entry in the direction view: 0 when the entry is hidden.
int DirColor(int Entry);
bool DirShown(int Entry);
// The order view's colour: the group colour while a group's children are drawn, else the
// colour of the entity's kind.
int SortColor(Adresa a);
// The pen colour of the display mode: the layer colour, the direction entry's colour or the
// order view's colour.
int EntityColor(Adresa a, int DirEntry);

// Start dots and arrowheads are drawn (Glob.Arrow in the direction or order view).
bool ShowsDirection();

// The rapid-move line from TMainVars.LastPos to To, in the order view with rapid moves shown;
// in the current pen colour, RapidsWidth pixels wide.
void DrawRapid(Canvas& Canv, const Osy& To);
// The start dot at P when direction marks are shown and P lies in the view. Draw brushes it in
// the pen colour and leaves the brush in BackColor; the preview (Raw) keeps the current brush.
void DrawStartDot(Canvas& Canv, const Osy& P, bool Raw);
// The small dot of start points and insertion points around P's pixel, in the current pen and
// brush.
void DrawDot(Canvas& Canv, const Osy& P);

// Steps of Draw after the layer tests, for an entity drawn in colour Color that starts at
// Start: pen colour, rapid-move line, pen width from the tool width, start dot, and the
// selection pen for a selected entity. Returns what its pieces are drawn with.
TSegmentStyle BeginDraw(Adresa a, Canvas& Canv, int Color, const Osy& Start);
// What every piece of a preview (RawDraw) is drawn with.
TSegmentStyle RawStyle();

// The order number Glob.Sort.Index in its box at Ref, in the order view with numbers shown and
// for an entity on the active layer. Draw sets pen and font to the order view's colour and the
// brush to the background; the preview (Raw) uses the current pen, font and brush.
void DrawOrderNumber(Canvas& Canv, Adresa a, const Osy& Ref, bool Raw,
                     TNumberPlace Place = TNumberPlace::Centred);

} // namespace EntityStyle
