#include "mainwin/ViewWidget.h"

#include "mainwin/FormState.h"
#include "mainwin/Redraw.h"
#include "platform/qt/QtCanvas.h"

#include <QPainter>

TViewWidget::TViewWidget(QWidget* parent) : QWidget(parent) {
    setObjectName("View");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    // Every repaint draws the whole view, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TViewWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    if (!MainForm.Ready || MainForm.NotCmd) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // The repaint draws in the client area's pixels; the view sits inside it at OknoStart.
    painter.translate(-pos());
    QtCanvas canvas(painter);
    ComRedraw(canvas);
}
