// The crosshair of the real main window's view follows the pointer while it is in the view and
// is gone once the pointer has left it (for a panel or out of the window), until it comes back.
#include "mainwin/FormState.h"
#include "mainwin/MainForm.h"
#include "mainwin/ShownMainForm.h"
#include "mainwin/ViewMap.h"
#include "model/Global.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <algorithm>
#include <vector>

namespace {

class ViewCursorTest : public ShownMainFormTest {
protected:
    void SetUp() override {
        ShownMainFormTest::SetUp();
        Glob.CursorType = 1; // the full crosshair, edge to edge
    }

    QPointF ViewPoint(const Osy& P) const {
        const TPoint p = WorldToPixel(P);
        return QPointF(p.X, p.Y) - QPointF(form->View().pos());
    }

    void MoveOver(const Osy& P) {
        const QPointF at = ViewPoint(P);
        QMouseEvent move(QEvent::MouseMove, at, form->View().mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&form->View(), &move);
    }

    void Leave() {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&form->View(), &leave);
    }

    // How bright the view is at a world point: antialiasing spreads a thin stroke over its
    // neighbours, so the brightest of 3 x 3 pixels, as its darkest channel (white is 255).
    int Brightness(const Osy& P) const {
        const QImage image = form->View().grab().toImage();
        const QPoint at = ViewPoint(P).toPoint();
        int best = 0;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                const QColor c = image.pixelColor(at + QPoint(dx, dy));
                best = std::max(best, std::min({c.red(), c.green(), c.blue()}));
            }
        }
        return best;
    }

    // Points of the crosshair through (123.4, 56.7) away from the cursor and off the grid's
    // nodes, on its vertical and its horizontal line.
    const Osy Cursor{123.4L, 56.7L};
    const std::vector<Osy> OnCrosshair{
        {123.4L, 13.3L}, {123.4L, 177.7L}, {33.3L, 56.7L}, {251.1L, 56.7L}};

    void ExpectCrosshair(bool Drawn) const {
        for (const Osy& p : OnCrosshair) {
            SCOPED_TRACE(std::to_string(static_cast<double>(p.x)) + " " +
                         std::to_string(static_cast<double>(p.y)));
            if (Drawn) {
                EXPECT_GE(Brightness(p), 128);
            } else {
                EXPECT_LE(Brightness(p), 32);
            }
        }
    }
};

TEST_F(ViewCursorTest, CrosshairIsGoneOnceThePointerLeavesTheViewAndBackWhenItReturns) {
    MoveOver(Cursor);
    ExpectCrosshair(true);

    Leave();
    ExpectCrosshair(false);

    // Coming back in draws it again at the pointer, whether the enter or the move comes first.
    QEnterEvent enter(ViewPoint(Cursor), ViewPoint(Cursor),
                      form->View().mapToGlobal(ViewPoint(Cursor)));
    QApplication::sendEvent(&form->View(), &enter);
    MoveOver(Cursor);
    ExpectCrosshair(true);
    Leave();
    MoveOver(Cursor);
    ExpectCrosshair(true);
}

} // namespace
