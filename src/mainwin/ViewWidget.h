// The drawing view of the main window: paints the full repaint through a QPainter canvas.
#pragma once

#include <QWidget>

class TViewWidget : public QWidget {
    Q_OBJECT
public:
    explicit TViewWidget(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
