// The view's Qt canvas hands runs of thin strokes to the painter together: the pixels must be
// those of the strokes drawn one by one, in the order the program drew them.
#include "platform/qt/QtCanvas.h"

#include "support/Fixture.h"

#include <QImage>
#include <QPainter>
#include <vector>

namespace {

using QtCanvasTest = LumenarchTest;

struct TStroke {
    int Color;
    int Width;
    PenStyle Style;
    float Opacity;
    QPoint From, To;
};

constexpr int Side = 64;

QImage Blank() {
    QImage image(Side, Side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    return image;
}

TEST_F(QtCanvasTest, BatchedStrokesPaintAsSingleOnes) {
    // Fans of half-transparent strokes crossing each other and sharing ends, in runs of one pen
    // broken by another pen, a wide or dashed pen and a filled rectangle painted over them.
    std::vector<TStroke> strokes;
    for (int i = 0; i < 24; ++i) {
        const int color = i < 8 ? 0x0000FF : (i < 16 ? 0x00FF00 : 0xFF00FF);
        const bool wide = i >= 10 && i < 14; // a run of wide strokes crossing each other
        const PenStyle style = i == 14 || i == 15 ? PenStyle::Dash : PenStyle::Solid;
        const float opacity = wide ? 0.5f : (i % 2 == 0 ? 0.5f : 1.0f);
        const QPoint from = wide ? QPoint(4 + 12 * (i % 2), 8) : QPoint(i * 2, 3);
        const QPoint to =
            wide ? QPoint(50 - 12 * (i % 2), 56) : QPoint(Side - 1 - i, Side - 2 - i % 5);
        strokes.push_back({color, wide ? 5 : 1, style, opacity, from, to});
    }
    constexpr int CoverAfter = 18; // the rectangle comes after this many strokes
    const QRect cover(QPoint(10, 30), QPoint(40, 40));
    constexpr int CoverColor = 0x808080;

    QImage batched = Blank();
    {
        QPainter painter(&batched);
        QtCanvas canvas(painter);
        for (std::size_t i = 0; i < strokes.size(); ++i) {
            const TStroke& s = strokes[i];
            if (i == CoverAfter) {
                canvas.State.BrushColor = CoverColor;
                canvas.FillRect(cover.left(), cover.top(), cover.right() + 1, cover.bottom() + 1);
            }
            canvas.State.PenColor = s.Color;
            canvas.State.PenWidth = s.Width;
            canvas.State.Pen = s.Style;
            canvas.State.Opacity = s.Opacity;
            canvas.MoveTo(s.From.x(), s.From.y());
            canvas.LineTo(s.To.x(), s.To.y());
        }
    }

    QImage single = Blank();
    {
        QPainter painter(&single);
        painter.setRenderHint(QPainter::Antialiasing, true);
        for (std::size_t i = 0; i < strokes.size(); ++i) {
            const TStroke& s = strokes[i];
            if (i == CoverAfter) {
                painter.fillRect(cover, ColorFromBgr(CoverColor));
            }
            QPen pen(ColorFromBgr(s.Color, s.Opacity));
            pen.setWidth(s.Width);
            pen.setStyle(s.Style == PenStyle::Dash ? Qt::DashLine : Qt::SolidLine);
            painter.setPen(pen);
            painter.drawLine(s.From, s.To);
        }
    }
    EXPECT_TRUE(batched == single);
    // The sibling: the strokes do show, so equal images are not two empty ones.
    EXPECT_FALSE(batched == Blank());
}

} // namespace
