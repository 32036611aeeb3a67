/*
 * Turns canvas calls into QPainter calls while holding back two things: one filled rectangle and a
 * run of thin strokes. The rectangle always lies beneath the strokes, and Flush paints both in
 * that order. Every other drawing call flushes first and only then sets its own pen, brush or
 * font, because Flush changes the painter's pen. The drawing state is read at the time of each
 * call, so later changes to it do not affect what already waits.
 */
#include "platform/qt/QtCanvas.h"

#include <QFontMetrics>
#include <QPolygon>
#include <QString>

// The lowest byte is red: 0x00FF8000 gives red 0, green 128, blue 255. Opacity runs from 0 to 1.
QColor ColorFromBgr(int bgr, float opacity) {
    QColor c(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    c.setAlphaF(opacity);
    return c;
}

namespace {

Qt::PenStyle QtPenStyle(PenStyle s) {
    switch (s) {
    case PenStyle::Solid:
        return Qt::SolidLine;
    case PenStyle::Dash:
        return Qt::DashLine;
    case PenStyle::Dot:
        return Qt::DotLine;
    case PenStyle::Clear:
        return Qt::NoPen;
    }
    return Qt::SolidLine;
}

} // namespace

QtCanvas::QtCanvas(QPainter& painter) : painter_(painter) {
    painter_.setRenderHint(QPainter::Antialiasing, true);
}

// Paints what still waits, so the painter must outlive the canvas and still be active here.
QtCanvas::~QtCanvas() {
    Flush();
}

// Sets pen and brush for outlined shapes; a call to Flush after it would replace the pen.
void QtCanvas::ApplyState() {
    QPen pen(ColorFromBgr(State.PenColor, State.Opacity));
    pen.setWidth(State.PenWidth);
    pen.setStyle(QtPenStyle(State.Pen));
    painter_.setPen(pen);
    if (State.Brush == BrushStyle::Solid) {
        painter_.setBrush(ColorFromBgr(State.BrushColor, State.Opacity));
    } else {
        painter_.setBrush(Qt::NoBrush);
    }
}

// Moves only the start of the next stroke; nothing is painted and the batch goes on.
void QtCanvas::MoveTo(int x, int y) {
    pen_ = QPoint(x, y);
}

namespace {

// Strokes Qt draws one by one even when given many (its thin-pen stroker): their pixels do not
// depend on how they are handed over.
bool Batchable(const CanvasState& s) {
    return s.Pen == PenStyle::Solid && s.PenWidth <= 1;
}

// Compares just what Flush builds its pen from; a change of brush or font does not break a batch.
bool SamePen(const CanvasState& a, const CanvasState& b) {
    return a.PenColor == b.PenColor && a.PenWidth == b.PenWidth && a.Pen == b.Pen &&
           a.Opacity == b.Opacity;
}

} // namespace

// The rectangle goes first because the strokes in the batch were drawn after it.
void QtCanvas::Flush() {
    if (fill_) {
        painter_.fillRect(fill_->Rect, fill_->Color);
        fill_.reset();
    }
    if (batch_.empty()) {
        return;
    }
    QPen pen(ColorFromBgr(batchState_.PenColor, batchState_.Opacity));
    pen.setWidth(batchState_.PenWidth);
    pen.setStyle(QtPenStyle(batchState_.Pen));
    painter_.setPen(pen);
    painter_.drawLines(batch_.data(), static_cast<int>(batch_.size()));
    batch_.clear();
}

void QtCanvas::LineTo(int x, int y) {
    const QPoint to(x, y);
    if (Batchable(State)) {
        // A batch is painted with a single pen, so a stroke with another one closes it first.
        if (!batch_.empty() && !SamePen(State, batchState_)) {
            Flush();
        }
        batchState_ = State;
        batch_.emplace_back(pen_, to);
    } else {
        Flush();
        ApplyState();
        painter_.drawLine(pen_, to);
    }
    // The next LineTo continues from here, whether this stroke was painted or only stored.
    pen_ = to;
}

void QtCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    Flush();
    ApplyState();
    // A QRect built from two points includes both, hence the minus 1: x1 = 10 and x2 = 20 give a
    // width of 10.
    painter_.drawEllipse(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)));
}

void QtCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    Flush();
    ApplyState();
    painter_.drawRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)));
}

void QtCanvas::Polygon(const std::vector<TPoint>& points) {
    Flush();
    ApplyState();
    QPolygon poly;
    for (const TPoint& p : points) {
        poly << QPoint(p.X, p.Y);
    }
    painter_.drawPolygon(poly);
}

// Only the size comes from the state; family and style stay those of the painter's font.
QFont QtCanvas::StateFont() const {
    QFont font = painter_.font();
    font.setPointSize(State.FontSize);
    return font;
}

void QtCanvas::TextOut(int x, int y, const std::string& text) {
    Flush();
    painter_.setFont(StateFont());
    painter_.setPen(ColorFromBgr(State.FontColor, State.Opacity));
    // y is the top of the text while drawText wants the baseline: with an ascent of 12, y = 30
    // draws at 42. The font must be set before its ascent is read.
    painter_.drawText(QPoint(x, y + painter_.fontMetrics().ascent()), QString::fromStdString(text));
}

void QtCanvas::FillRect(int x1, int y1, int x2, int y2) {
    const TFill fill{QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)),
                     ColorFromBgr(State.BrushColor, State.Opacity)};
    // An opaque fill leaves nothing of what lay beneath it.
    if (fill_ && batch_.empty() && fill.Color.alpha() == 255 && fill.Rect.contains(fill_->Rect)) {
        fill_.reset();
    }
    // Whatever still waits is painted before the new rectangle is stored, so strokes in the batch
    // are always later than the waiting rectangle.
    Flush();
    fill_ = fill;
}

void QtCanvas::StretchDraw(int x1, int y1, int x2, int y2) {
    Flush();
    if (picture_ == nullptr || picture_->isNull()) {
        return;
    }
    // The whole picture is scaled to the rectangle; the state's opacity is not applied to it.
    painter_.drawImage(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)), *picture_);
}

// Measured on the painter's device, so that the size matches what TextOut paints there.
TPoint QtCanvas::TextExtent(const std::string& text) const {
    const QFontMetrics metrics(StateFont(), painter_.device());
    return {metrics.horizontalAdvance(QString::fromStdString(text)), metrics.height()};
}
