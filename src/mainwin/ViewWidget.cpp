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

// A press or release where no move was seen acts where it happens. A repaint searches the snap
// point around the cursor that the repaint before it found, so the press repaints once more at
// its own position: the click then enters the snap point at the cursor, not at the last move.
void TViewWidget::TrackPointer(const QMouseEvent& event) {
    const QPoint p = ClientPixel(*this, event);
    if (p.x() != TMainVars.NewPosPix.X || p.y() != TMainVars.NewPosPix.Y) {
        FormMouseMove(p.x(), p.y());
        repaint();
    }
    repaint();
}

// The repaint computes the cursor and the read-outs, which the form then shows; a command that
// fails through a click is reported by the form as one that fails through a key.
void TViewWidget::RunInput(const std::function<void()>& Input) {
    const auto step = [&] {
        Input();
        repaint();
    };
    if (auto* form = qobject_cast<TMainForm*>(window())) {
        form->RunInput(step);
    } else {
        step();
    }
}

void TViewWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = ClientPixel(*this, *event);
    RunInput([p] { FormMouseMove(p.x(), p.y()); });
}

// A double click's second press is a press too.
void TViewWidget::ButtonEvent(const QMouseEvent& Event, bool AtEvent) {
    const std::optional<TMouseButton> button = ButtonOf(Event.button());
    if (!button) {
        return;
    }
    const bool down = Event.type() != QEvent::MouseButtonRelease;
    RunInput([&] {
        if (AtEvent) {
            TrackPointer(Event);
        }
        down ? FormMouseDown(*button) : FormMouseUp(*button);
    });
}

void TViewWidget::mousePressEvent(QMouseEvent* event) {
    ButtonEvent(*event, true);
}

void TViewWidget::mouseReleaseEvent(QMouseEvent* event) {
    ButtonEvent(*event, true);
}

void TViewWidget::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    FormMouseEnter();
}

// The panels lie beside the view, not over it: the pointer leaving the view is the pointer
// entering one of them, or leaving the window, where the crosshair would stay behind.
void TViewWidget::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    Shape1MouseEnter();
}
