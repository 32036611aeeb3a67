#include "mainwin/ViewWidget.h"

#include "mainwin/FormState.h"
#include "mainwin/MainForm.h"
#include "mainwin/MouseInput.h"
#include "mainwin/Redraw.h"
#include "model/Global.h"
#include "platform/qt/QtCanvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <optional>

namespace {

// Qt paints a widget only inside its paint event, so the view's canvas is offered to the plain
// units (MainForm.ViewCanvas) for that time only.
class TViewCanvasScope {
public:
    explicit TViewCanvasScope(Canvas& canvas) { MainForm.ViewCanvas = &canvas; }
    ~TViewCanvasScope() { MainForm.ViewCanvas = nullptr; }
    TViewCanvasScope(const TViewCanvasScope&) = delete;
    TViewCanvasScope& operator=(const TViewCanvasScope&) = delete;
};

std::optional<TMouseButton> ButtonOf(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return TMouseButton::Left;
    case Qt::RightButton:
        return TMouseButton::Right;
    case Qt::MiddleButton:
        return TMouseButton::Middle;
    default:
        return std::nullopt;
    }
}

} // namespace

TViewWidget::TViewWidget(QWidget* parent) : QWidget(parent) {
    setObjectName("View");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    // Every repaint draws the whole view, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The preview follows the pointer without a button held.
    setMouseTracking(true);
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
    canvas.SetPicture(&Podsviceni);
    const TViewCanvasScope scope(canvas);
    ComRedraw(canvas);
}

namespace {

// The plain handlers work in the client area's pixels, as the repaint does.
QPoint ClientPixel(const QWidget& view, const QMouseEvent& event) {
    return event.position().toPoint() + view.pos();
}

} // namespace

// A press or release where no move was seen acts where it happens.
void TViewWidget::TrackPointer(const QMouseEvent& event) {
    const QPoint p = ClientPixel(*this, event);
    if (p.x() != TMainVars.NewPosPix.X || p.y() != TMainVars.NewPosPix.Y) {
        FormMouseMove(p.x(), p.y());
        // The click acts at the cursor position the repaint finds.
        repaint();
    }
}

// The repaint has computed the cursor and the read-outs; the form shows them.
void TViewWidget::ShowInput() {
    repaint();
    if (auto* form = qobject_cast<TMainForm*>(window())) {
        form->SyncControls();
    }
}

void TViewWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = ClientPixel(*this, *event);
    FormMouseMove(p.x(), p.y());
    ShowInput();
}

void TViewWidget::mousePressEvent(QMouseEvent* event) {
    const std::optional<TMouseButton> button = ButtonOf(event->button());
    if (!button) {
        return;
    }
    TrackPointer(*event);
    FormMouseDown(*button);
    ShowInput();
}

void TViewWidget::mouseReleaseEvent(QMouseEvent* event) {
    const std::optional<TMouseButton> button = ButtonOf(event->button());
    if (!button) {
        return;
    }
    TrackPointer(*event);
    FormMouseUp(*button);
    ShowInput();
}

void TViewWidget::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    FormMouseEnter();
}
