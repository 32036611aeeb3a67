#include "platform/qt/FitToScreen.h"

#include "platform/qt/WidgetPool.h"

#include <QBoxLayout>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <memory>

namespace {

const char* const ScreenFitName = "ScreenFit";

// A plain scroll area asks for a few lines of its content only; this one asks for all of it and
// for its vertical scroll bar beside it, so that when the bar appears no horizontal one does.
class TWholeContentArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    TWholeContentArea(const TWholeContentArea&) = delete;
    TWholeContentArea& operator=(const TWholeContentArea&) = delete;
    // The content belongs to the form's pool, which frees it in its own turn.
    ~TWholeContentArea() override { takeWidget(); }

    QSize sizeHint() const override {
        const QWidget* content = widget();
        if (content == nullptr) {
            return QScrollArea::sizeHint();
        }
        return Around(content->sizeHint().expandedTo(content->minimumSizeHint()));
    }
    // Only the height gives way: the form keeps the width its content needs.
    QSize minimumSizeHint() const override {
        const QWidget* content = widget();
        if (content == nullptr) {
            return QScrollArea::minimumSizeHint();
        }
        return {Around(content->minimumSizeHint()).width(),
                QScrollArea::minimumSizeHint().height()};
    }

private:
    QSize Around(QSize content) const {
        const int frame = 2 * frameWidth();
        return {content.width() + frame + verticalScrollBar()->sizeHint().width(),
                content.height() + frame};
    }
};

void Fit(QWidget& form) {
    const QRect room = WorkAreaOf(form);
    if (room.isEmpty()) {
        return;
    }
    const QRect frame = form.frameGeometry();
    const int titleBar =
        std::max(frame.height() - form.height(), TitleBarAllowance) + LowerFrameAllowance;
    const int sides = std::max(frame.width() - form.width(), 0);
    // The width the form has stays; the height is all the content asks for (or the form's own
    // height, when that is more), as far as the screen has it.
    const int want = std::max({form.height(), form.sizeHint().height(), form.minimumHeight()});
    form.resize(std::min(form.width(), room.width() - sides),
                std::max(std::min(want, room.height() - titleBar), form.minimumHeight()));
}

// Fits the form before each showing, ahead of the dialog's own centring over its owner.
class TScreenFit : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            Fit(*static_cast<QWidget*>(watched));
        }
        return QObject::eventFilter(watched, event);
    }
};

QScrollArea& MakeArea(TWidgetPool& pool, QDialog& form, QWidget& parent) {
    FitToScreen(form);
    auto& area = pool.Make<TWholeContentArea>(&parent);
    area.setWidgetResizable(true);
    // It looks like the form itself until its content needs scrolling.
    area.setFrameShape(QFrame::NoFrame);
    // Not a stop of its own between the form's controls: Tab goes from control to control as
    // before, and the area scrolls to show the one that takes the focus.
    area.setFocusPolicy(Qt::NoFocus);
    return area;
}

} // namespace

QRect WorkAreaOf(const QWidget& window) {
    const QWidget* owner = window.parentWidget();
    const QScreen* screen = owner != nullptr ? owner->window()->screen() : window.screen();
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

void FitToScreen(QDialog& form) {
    if (form.findChild<QObject*>(ScreenFitName, Qt::FindDirectChildrenOnly) != nullptr) {
        return;
    }
    // The form, its parent, frees it.
    auto* fit = std::make_unique<TScreenFit>(&form).release();
    fit->setObjectName(ScreenFitName);
    form.installEventFilter(fit);
}

QWidget& AddScrolledPart(TWidgetPool& pool, QDialog& form, QBoxLayout& layout) {
    QScrollArea& area = MakeArea(pool, form, form);
    auto& part = pool.Make<QWidget>(&area);
    area.setWidget(&part);
    layout.addWidget(&area, 1);
    return part;
}

QWidget& ScrolledPage(TWidgetPool& pool, QDialog& form, QWidget& page, QWidget& parent) {
    QScrollArea& area = MakeArea(pool, form, parent);
    area.setWidget(&page);
    return area;
}

QWidget& PageHolder(QWidget& page) {
    QWidget* viewport = page.parentWidget();
    auto* area =
        viewport != nullptr ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
    return area != nullptr && area->widget() == &page ? *area : page;
}
