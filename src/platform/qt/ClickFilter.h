// Small pieces the operation dialogs share: a filter that turns clicks on labels and frames into
// a handler call, and the style sheet that paints a frame in a layer colour.
#pragma once

#include <QEvent>
#include <QObject>
#include <QString>
#include <functional>
#include <utility>

// Clicks (a released mouse button) on the watched widgets call onClick.
class TClickFilter : public QObject {
public:
    explicit TClickFilter(std::function<void()> onClick, QObject* parent)
        : QObject(parent), onClick_(std::move(onClick)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            onClick_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onClick_;
};

// The background of a frame in a Windows colour value 0x00BBGGRR.
inline QString ColourCss(int bgr) {
    const int r = bgr & 0xFF;
    const int g = (bgr >> 8) & 0xFF;
    const int b = (bgr >> 16) & 0xFF;
    return QStringLiteral("background-color: rgb(%1,%2,%3)").arg(r).arg(g).arg(b);
}
