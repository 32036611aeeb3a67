/*
 * Turns each drawing call into one entry of Drawn, in call order, through Record. Strokes later
 * replays that list to rebuild the line segments, so clearing it also loses the pen position.
 */
#include "platform/RecordingCanvas.h"

void RecordingCanvas::Record(PrimitiveKind kind, std::vector<TPoint> points, std::string text) {
    // State is copied at this moment, so later pen or brush changes leave earlier entries as they
    // were.
    Drawn.push_back({kind, std::move(points), std::move(text), State});
}

void RecordingCanvas::MoveTo(int x, int y) {
    Record(PrimitiveKind::MoveTo, {{x, y}});
}
void RecordingCanvas::LineTo(int x, int y) {
    Record(PrimitiveKind::LineTo, {{x, y}});
}
void RecordingCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    Record(PrimitiveKind::Ellipse, {{x1, y1}, {x2, y2}});
}
void RecordingCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    Record(PrimitiveKind::Rectangle, {{x1, y1}, {x2, y2}});
}
void RecordingCanvas::Polygon(const std::vector<TPoint>& points) {
    Record(PrimitiveKind::Polygon, points);
}
void RecordingCanvas::TextOut(int x, int y, const std::string& text) {
    Record(PrimitiveKind::Text, {{x, y}}, text);
}
void RecordingCanvas::FillRect(int x1, int y1, int x2, int y2) {
    Record(PrimitiveKind::FillRect, {{x1, y1}, {x2, y2}});
}
void RecordingCanvas::StretchDraw(int x1, int y1, int x2, int y2) {
    Record(PrimitiveKind::Picture, {{x1, y1}, {x2, y2}});
}

std::vector<RecordingCanvas::Stroke> RecordingCanvas::Strokes() const {
    std::vector<Stroke> strokes;
    TPoint pen;
    // MoveTo (0,0), LineTo (5,0), LineTo (5,5) gives the strokes (0,0)-(5,0) and (5,0)-(5,5).
    // Other primitives neither add a stroke nor move the pen.
    for (const Primitive& p : Drawn) {
        if (p.Kind == PrimitiveKind::MoveTo) {
            pen = p.Points[0];
        } else if (p.Kind == PrimitiveKind::LineTo) {
            strokes.push_back({pen, p.Points[0], p.State});
            pen = p.Points[0];
        }
    }
    return strokes;
}
