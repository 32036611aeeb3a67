// The drawing view of the main window: paints the full repaint through a QPainter canvas.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

class TViewWidget : public QWidget {
    Q_OBJECT
public:
    explicit TViewWidget(QWidget* parent);

    // The background picture of the view (the picture control Podsviceni); its size goes to
    // MainForm.PodsviceniWidth and PodsviceniHeight with it.
    QImage Podsviceni;

    // A press or release of a mouse button: the view's own at the event's position (AtEvent),
    // a command-panel label's at the last cursor position in the view.
    void ButtonEvent(const QMouseEvent& Event, bool AtEvent);

protected:
    void paintEvent(QPaintEvent* event) override;
    // The mouse types into the command line (MouseInput).
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void TrackPointer(const QMouseEvent& event);
    // Runs a mouse input guarded as the keys are, repaints, and shows the controls.
    void RunInput(const std::function<void()>& Input);
};
