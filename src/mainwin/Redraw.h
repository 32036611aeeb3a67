// The full repaint of the drawing view and the view rectangle it is drawn in.
#pragma once

#include "model/Entity.h"
#include "platform/Canvas.h"

#include <vector>

// Grid nodes closer than this on screen are thinned by doubling the step; a configured X
// spacing below GridMinPixels leaves the grid out.
constexpr int GridMinPixels = 6;
constexpr int GridThinPixels = 10;

// Glob.DrawHighLight of a hovered layer panel row: this base plus the layer.
constexpr int LayerHoverBase = 100;

// Asks the main window for a full repaint of the view; nothing before the form is ready.
void ComRedraw();
// The full repaint onto the view's canvas, whose pixel (0, 0) is the client area's top-left
// corner; nothing before the form is ready.
void ComRedraw(Canvas& Canv);

// Okno and OknoStart from the client size and the visible panels, scaled for the screen density.
void RecalcOkno();

// One entity as a highlight: in its layer's colour (a group keeps the pen), drawn raw.
void HighlightAdr(Adresa ahl, Canvas& Canv);

// The steps of the repaint, in its order.
void DrawOutsideLimits(Canvas& Canv);
void DrawGrid(Canvas& Canv);
// An entity that the drawing pass left to the highlight, with the walk's state at its turn.
struct TLeftToHighlight {
    Adresa Entity = nullptr;
    int SortIndex = 0;
    Osy LastPos;
};
std::vector<TLeftToHighlight> DrawDrawingList(Canvas& Canv);
void DrawNoLongerHighlighted(const std::vector<TLeftToHighlight>& LeftOut, Canvas& Canv);
void DrawViewList(Canvas& Canv);
void DrawHighlightPolygons(Canvas& Canv);
void DrawHoveredLayer(Canvas& Canv);
void DrawHighlightList(Canvas& Canv);
