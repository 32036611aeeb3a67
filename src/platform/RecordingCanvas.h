// A canvas that records every primitive with the pen state it was drawn with, for tests.
#pragma once

#include "platform/Canvas.h"

#include <vector>

enum class PrimitiveKind { MoveTo, LineTo, Ellipse, Rectangle, Polygon, Text, FillRect, Picture };

struct Primitive {
    PrimitiveKind Kind;
    std::vector<TPoint>
        Points; // MoveTo/LineTo: one; Ellipse/Rectangle/FillRect/Picture: two corners
    std::string Text;
    CanvasState State;
};

class RecordingCanvas : public Canvas {
public:
    std::vector<Primitive> Drawn;

    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void Polygon(const std::vector<TPoint>& points) override;
    void TextOut(int x, int y, const std::string& text) override;
    void FillRect(int x1, int y1, int x2, int y2) override;
    void StretchDraw(int x1, int y1, int x2, int y2) override;

    // The straight strokes drawn, each as the pen position before and after a LineTo.
    struct Stroke {
        TPoint From, To;
        CanvasState State;
    };
    std::vector<Stroke> Strokes() const;
    void Clear() { Drawn.clear(); }

private:
    void Record(PrimitiveKind kind, std::vector<TPoint> points, std::string text = {});
};
