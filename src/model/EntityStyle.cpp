/*
 * Turns the current display mode in Glob into concrete pens, brushes, widths and colours, and
 * draws the marks that entity kinds have in common. An entity's drawing first asks Drawn, picks a
 * colour with EntityColor, lets BeginDraw set up the canvas, and draws its pieces with the style
 * that returns. The functions communicate through Canv.State, so the order in which they change it
 * matters. Table lookups are range-checked first, and a layer or entry outside its table counts as
 * hidden, without width or with colour 0.
 */
#include "model/EntityStyle.h"

#include "mainwin/FormState.h"
#include "mainwin/ViewMap.h"
#include "mainwin/ViewPrim.h"
#include "model/EntityOps.h"
#include "model/Global.h"
#include "tools/ToolPasses.h"

#include <algorithm>
#include <string>

namespace {

// Start dot: the box around the start point's pixel.
constexpr int StartDotBefore = 2;
constexpr int StartDotAfter = 3;

// Order-number box: margins around the text, and the gap to the right of a point.
constexpr int NumberPadX = 2;
constexpr int NumberPadY = 1;
constexpr int NumberGapRight = 3;

// Width argument of the pieces of a selected entity, mm.
constexpr Extended SelectedWidthArg = 3.0L;

// A canvas that draws nothing: where the main form's canvas goes while there is none.
class TNoCanvas : public Canvas {
public:
    // Calls made before the view has a canvas end in these empty bodies, so callers need no null
    // test.
    void MoveTo(int, int) override {}
    void LineTo(int, int) override {}
    void Ellipse(int, int, int, int) override {}
    void Rectangle(int, int, int, int) override {}
    void Polygon(const std::vector<TPoint>&) override {}
    void TextOut(int, int, const std::string&) override {}
    void FillRect(int, int, int, int) override {}
};

// Layer 0 is not a tool layer. ToolWidth relies on this test before it indexes Glob.Tool.
bool IsToolLayer(std::uint8_t Layer) {
    return Layer >= 1 && Layer <= ToolLayerCount;
}

bool InView(const Osy& P) {
    return EntityOps::InBox(P, Glob.ZoomMin, Glob.ZoomMax);
}

} // namespace

namespace EntityStyle {

Canvas& FormCanvas() {
    static TNoCanvas none;
    if (MainForm.ViewCanvas != nullptr) {
        return *MainForm.ViewCanvas;
    }
    none.State = CanvasState{};
    return none;
}

bool LayerShown(std::uint8_t Layer) {
    // The range test must come first, since it guards the table index.
    return Layer < LayerCount && Glob.TabLayer[Layer].Show;
}

bool Drawn(Adresa a) {
    if (!LayerShown(a->Layer)) {
        return false;
    }
    return Glob.View != vSort || a->Layer == Glob.LayerDraw;
}

Extended ToolWidth(std::uint8_t Layer) {
    if (!IsToolLayer(Layer)) {
        return 0;
    }
    if (Glob.View == vToolUp) {
        Extended radius = 0;
        // ToolDistLa fills radius, and the stroke is twice that: a radius of 1.5 gives 3 mm. When
        // it reports failure the width is 0 and radius is ignored.
        return ToolDistLa(Layer, radius, DeepestPassDepth, false) ? 2 * radius : 0;
    }
    if (Glob.View == vToolDn) {
        return Glob.Tool[Layer].SpodniPrumer;
    }
    return 0;
}

// With 4 pixels per mm, W = 2.6 gives 10.4, cut to 10, plus one = 11. W = 0 gives 1, and the lower
// limit keeps a negative width from giving a pen below one pixel.
int PenPixels(Extended W) {
    return std::max(1, static_cast<int>(W * Glob.BoduNaMm) + 1);
}

bool DirShown(int Entry) {
    return Entry >= 1 && Entry <= static_cast<int>(Glob.Direct.size()) &&
           Glob.Direct[static_cast<std::size_t>(Entry - 1)].Show;
}

int DirColor(int Entry) {
    return DirShown(Entry) ? Glob.Direct[static_cast<std::size_t>(Entry - 1)].Color : 0;
}

int SortColor(Adresa a) {
    const TSort& s = Glob.Sort;
    // While InGroup is set, children take the group's colour whatever their own kind is.
    if (s.InGroup) {
        return s.GroupColor;
    }
    switch (a->Kind) {
    case ekPoint:
        return s.PointColor;
    case ekPline:
        return s.PlineColor;
    case ekText:
        return s.TextColor;
    case ekSpace:
        return s.SpaceColor;
    default:
        return s.GroupColor;
    }
}

int EntityColor(Adresa a, int DirEntry) {
    switch (Glob.View) {
    case vDir:
        return DirColor(DirEntry);
    case vSort:
        return SortColor(a);
    default:
        return a->Layer < LayerCount ? Glob.TabLayer[a->Layer].Color : 0;
    }
}

bool ShowsDirection() {
    return Glob.Arrow && (Glob.View == vDir || Glob.View == vSort);
}

// Reads LastPos without moving it on, and leaves the pen at RapidsWidth, so the caller has to set
// its own width afterwards.
void DrawRapid(Canvas& Canv, const Osy& To) {
    if (Glob.View != vSort || !Glob.Sort.Prejezdy) {
        return;
    }
    Canv.State.PenWidth = Glob.RapidsWidth;
    DrawSegment(TMainVars.LastPos, To, Canv, 0, Glob.RapidsOpac);
}

void DrawStartDot(Canvas& Canv, const Osy& P, bool Raw) {
    if (!ShowsDirection() || !InView(P)) {
        return;
    }
    Canv.State.Brush = BrushStyle::Solid;
    if (!Raw) {
        Canv.State.BrushColor = Canv.State.PenColor;
    }
    DrawDot(Canv, P);
    if (!Raw) {
        Canv.State.BrushColor = Glob.BackColor;
    }
}

void DrawDot(Canvas& Canv, const Osy& P) {
    // The box reaches one further on the far sides: pixel (100, 50) gives 98 to 103 across and 48
    // to 53 down.
    const TPoint p = WorldToPixel(P);
    Canv.Ellipse(p.X - StartDotBefore, p.Y - StartDotBefore, p.X + StartDotAfter,
                 p.Y + StartDotAfter);
}

// The order is essential. The colour comes first because the rapid line and the dot use it, the
// width follows DrawRapid because that changes it, and the selection pen comes last so that line
// and dot keep the normal colour.
TSegmentStyle BeginDraw(Adresa a, Canvas& Canv, int Color, const Osy& Start) {
    const Extended W = ToolWidth(a->Layer);
    Canv.State.PenColor = Color;
    DrawRapid(Canv, Start);
    Canv.State.PenWidth = PenPixels(W);
    DrawStartDot(Canv, Start, false);
    if (EntityOps::IsSelected(a)) {
        Canv.State.PenWidth = Glob.SelObjWidth;
        Canv.State.PenColor = Glob.SelObjColor;
        return {SelectedWidthArg, Glob.SelObjOpac};
    }
    return {W, 1.0f};
}

TSegmentStyle RawStyle() {
    return {static_cast<Extended>(Glob.PrevObjWidth), Glob.PrevObjOpac};
}

void DrawOrderNumber(Canvas& Canv, Adresa a, const Osy& Ref, bool Raw, TNumberPlace Place) {
    if (Glob.View != vSort || !Glob.Sort.Cisla || a->Layer != Glob.LayerDraw) {
        return;
    }
    if (!Raw) {
        const int color = SortColor(a);
        Canv.State.PenColor = color;
        Canv.State.FontColor = color;
        Canv.State.Brush = BrushStyle::Solid;
        Canv.State.BrushColor = Glob.BackColor;
    }
    const std::string text = std::to_string(Glob.Sort.Index);
    const TPoint size = Canv.TextExtent(text);
    const TPoint p = WorldToPixel(Ref);
    // With text 20 by 12 at pixel (100, 50), the centred box runs from (88, 43) to (112, 57) and
    // the text starts at (90, 44). Placed to the right, its left edge is at 103.
    const int left =
        Place == TNumberPlace::Centred ? p.X - size.X / 2 - NumberPadX : p.X + NumberGapRight;
    const int top = p.Y - size.Y / 2 - NumberPadY;
    Canv.Rectangle(left, top, left + size.X + 2 * NumberPadX, top + size.Y + 2 * NumberPadY);
    Canv.TextOut(left + NumberPadX, top + NumberPadY, text);
}

} // namespace EntityStyle
