// The view's canvas on a QPainter, antialiased.
#pragma once

#include "platform/Canvas.h"

#include <QImage>
#include <QLine>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <optional>
#include <vector>

// Qt colour of a 0x00BBGGRR value.
QColor ColorFromBgr(int bgr, float opacity = 1.0f);

// Thin solid strokes that follow each other with one pen are handed to the painter in one
// batch; each is still drawn as a line of its own, so the pixels are those of single strokes.
// A filled rectangle waits for what follows: an opaque one that covers it makes it unseen (the
// repaint clears the view and then fills it with the background), so it is never painted. Any
// other primitive, and the end of the canvas, paints what waits first.
class QtCanvas : public Canvas {
public:
    explicit QtCanvas(QPainter& painter);
    ~QtCanvas() override;
    QtCanvas(const QtCanvas&) = delete;
    QtCanvas& operator=(const QtCanvas&) = delete;

    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void Polygon(const std::vector<TPoint>& points) override;
    void TextOut(int x, int y, const std::string& text) override;
    void FillRect(int x1, int y1, int x2, int y2) override;
    void StretchDraw(int x1, int y1, int x2, int y2) override;
    TPoint TextExtent(const std::string& text) const override;

    // The background picture that StretchDraw paints; null or empty: none. Not owned.
    void SetPicture(const QImage* picture) { picture_ = picture; }

private:
    void ApplyState();
    // The waiting rectangle and the batched strokes painted; nothing waits then.
    void Flush();
    QFont StateFont() const;
    QPainter& painter_;
    QPoint pen_;
    const QImage* picture_ = nullptr;
    std::vector<QLine> batch_;
    CanvasState batchState_; // the pen of the batched strokes
    struct TFill {
        QRect Rect;
        QColor Color;
    };
    std::optional<TFill> fill_; // painted before the batch
};
