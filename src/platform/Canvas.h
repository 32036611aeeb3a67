// The drawing surface of the view: pen and brush state and the primitives the program draws with,
// in screen pixels. Colours are 0x00BBGGRR values.
#pragma once

#include "model/Types.h"

#include <string>
#include <vector>

enum class PenStyle { Solid, Dash, Dot, Clear };
enum class BrushStyle { Solid, Clear };

struct CanvasState {
    int PenColor = 0;
    int PenWidth = 1;
    PenStyle Pen = PenStyle::Solid;
    int BrushColor = 0;
    BrushStyle Brush = BrushStyle::Clear;
    float Opacity = 1.0f; // of the pen's brush, 0..1
    int FontColor = 0xFFFFFF;
    int FontSize = 8; // points
    friend bool operator==(const CanvasState&, const CanvasState&) = default;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    CanvasState State;

    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    // Bounding box corners, right and bottom exclusive as the Windows canvas has them.
    virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
    virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
    virtual void Polygon(const std::vector<TPoint>& points) = 0;
    virtual void TextOut(int x, int y, const std::string& text) = 0;
    // Fills with the brush colour regardless of the brush style (backgrounds, strips).
    virtual void FillRect(int x1, int y1, int x2, int y2) = 0;
    // The view's background picture stretched over the rectangle, right and bottom exclusive;
    // a surface that holds no picture draws nothing.
    virtual void StretchDraw(int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/) {}
    // Width (X) and height (Y) in pixels of text in the current font. This default, a fixed cell
    // from the font size (6 x 13 pixels at 8 points, as the screen font of the program has its
    // digits), serves surfaces that cannot measure; a real surface measures its font.
    virtual TPoint TextExtent(const std::string& text) const {
        return {static_cast<int>(text.size()) * State.FontSize * 3 / 4, State.FontSize * 13 / 8};
    }
};
