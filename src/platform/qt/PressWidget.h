// A widget that runs a callback when a mouse button is pressed on it (colour shapes, pictures
// that pick their choice).
#pragma once

#include <QMouseEvent>
#include <QWidget>
#include <functional>
#include <utility>

template <typename Base>
class TPressWidget : public Base {
public:
    TPressWidget(QWidget* parent, std::function<void()> onPress)
        : Base(parent), onPress_(std::move(onPress)) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        Base::mousePressEvent(event);
        onPress_();
    }

private:
    std::function<void()> onPress_;
};
