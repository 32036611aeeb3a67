#include "support/Captions.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>
#include <algorithm>
#include <limits>
#include <optional>

namespace {

// The styles put this much between a button's icon and its text.
constexpr int IconSpacing = 4;
constexpr int InkTolerance = 1;

struct TRoom {
    QSize Need;
    QSize Have;
};

// The size of text drawn with these flags within width (wider when a word does not fit).
QSize TextSize(const QFontMetrics& fm, const QString& text, int flags, int width) {
    const QRect bounds(0, 0, std::max(width, 0), std::numeric_limits<int>::max() / 2);
    return fm.boundingRect(bounds, flags, text).size();
}

// The height a line of text needs in room: its line is taller than the letters, so a label
// lower than the line cuts nothing off as long as the letters themselves (the line placed as the
// alignment places it) lie inside; otherwise room's height and what lies outside.
int InkHeight(const QFontMetrics& fm, const QString& text, Qt::Alignment a, const QRect& room) {
    int lineTop = room.top() + (room.height() - fm.height()) / 2;
    if ((a & Qt::AlignTop) != 0) {
        lineTop = room.top();
    } else if ((a & Qt::AlignBottom) != 0) {
        lineTop = room.bottom() + 1 - fm.height();
    }
    const int baseline = lineTop + fm.ascent();
    const QRect ink = fm.tightBoundingRect(text).translated(0, baseline);
    // The painter places the line to a fraction of a pixel and the letters' edges are shaded:
    // one pixel either way is within what this reckoning can tell.
    const int outside =
        std::max({room.top() - ink.top(), ink.bottom() - room.bottom(), 0}) - InkTolerance;
    return outside > 0 ? room.height() + outside : std::min(ink.height(), room.height());
}

// Text with its icon beside it, as a button draws them.
QSize BesideIcon(QSize text, const QIcon& icon, QSize iconSize) {
    if (icon.isNull()) {
        return text;
    }
    return {text.width() + IconSpacing + iconSize.width(),
            std::max(text.height(), iconSize.height())};
}

// The indent a label keeps at its aligned edge: its own, or without one half an "x" inside a
// frame.
int LabelIndent(const QLabel& l) {
    if (l.indent() >= 0) {
        return l.indent();
    }
    return l.frameWidth() > 0 ? l.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
}

std::optional<TRoom> LabelRoom(const QLabel& l) {
    const QString text = l.text();
    const bool rich = l.textFormat() == Qt::RichText ||
                      (l.textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (text.isEmpty() || rich) {
        return std::nullopt;
    }
    const int m = l.margin();
    QRect room = l.contentsRect().adjusted(m, m, -m, -m);
    const int indent = LabelIndent(l);
    const Qt::Alignment a = l.alignment();
    if ((a & (Qt::AlignLeft | Qt::AlignRight)) != 0) {
        room.setWidth(room.width() - indent);
    }
    if ((a & (Qt::AlignTop | Qt::AlignBottom)) != 0) {
        room.setHeight(room.height() - indent);
    }
    int flags = l.buddy() != nullptr ? Qt::TextShowMnemonic : 0;
    if (l.wordWrap()) {
        flags |= Qt::TextWordWrap;
    }
    const QFontMetrics fm = l.fontMetrics();
    QSize need = TextSize(fm, text, flags, room.width());
    if (!l.wordWrap() && !text.contains(QLatin1Char('\n'))) {
        need.setHeight(InkHeight(fm, text, a, room));
    }
    return TRoom{need, room.size()};
}

std::optional<TRoom> ButtonRoom(const QAbstractButton& b) {
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(&b) != nullptr) {
        contents = QStyle::SE_CheckBoxContents;
    } else if (qobject_cast<const QRadioButton*>(&b) != nullptr) {
        contents = QStyle::SE_RadioButtonContents;
    } else if (qobject_cast<const QPushButton*>(&b) == nullptr) {
        return std::nullopt;
    }
    if (b.text().isEmpty()) {
        return std::nullopt;
    }
    QStyleOptionButton opt;
    opt.initFrom(&b);
    opt.text = b.text();
    opt.icon = b.icon();
    opt.iconSize = b.iconSize();
    if (const auto* push = qobject_cast<const QPushButton*>(&b)) {
        if (push->isFlat()) {
            opt.features |= QStyleOptionButton::Flat;
        }
        if (push->autoDefault() || push->isDefault()) {
            opt.features |= QStyleOptionButton::AutoDefaultButton;
        }
    }
    const QRect room = b.style()->subElementRect(contents, &opt, &b);
    const QSize text = TextSize(b.fontMetrics(), b.text(), Qt::TextShowMnemonic, 0);
    return TRoom{BesideIcon(text, opt.icon, opt.iconSize), room.size()};
}

std::optional<TRoom> ToolButtonRoom(const QToolButton& b) {
    const Qt::ToolButtonStyle style = b.toolButtonStyle();
    const bool textOnly = style == Qt::ToolButtonTextOnly || b.icon().isNull();
    if (b.text().isEmpty() || (style == Qt::ToolButtonIconOnly && !textOnly)) {
        return std::nullopt;
    }
    QStyleOptionToolButton opt;
    opt.initFrom(&b);
    opt.subControls = QStyle::SC_ToolButton;
    if (b.menu() != nullptr || b.popupMode() == QToolButton::MenuButtonPopup) {
        opt.subControls |= QStyle::SC_ToolButtonMenu;
        opt.features |= QStyleOptionToolButton::MenuButtonPopup;
    }
    const int frame = b.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &b);
    const QRect room = b.style()
                           ->subControlRect(QStyle::CC_ToolButton, &opt, QStyle::SC_ToolButton, &b)
                           .adjusted(frame, frame, -frame, -frame);
    const QSize text = TextSize(b.fontMetrics(), b.text(), Qt::TextShowMnemonic, 0);
    if (textOnly) {
        return TRoom{text, room.size()};
    }
    if (style == Qt::ToolButtonTextUnderIcon) {
        return TRoom{
            {std::max(text.width(), b.iconSize().width()), text.height() + b.iconSize().height()},
            room.size()};
    }
    return TRoom{BesideIcon(text, b.icon(), b.iconSize()), room.size()};
}

// A group box's title stands on its upper frame line, within the box.
std::optional<TRoom> GroupBoxRoom(const QGroupBox& g) {
    if (g.title().isEmpty()) {
        return std::nullopt;
    }
    QStyleOptionGroupBox opt;
    opt.initFrom(&g);
    opt.text = g.title();
    opt.textAlignment = g.alignment();
    opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    if (g.isCheckable()) {
        opt.subControls |= QStyle::SC_GroupBoxCheckBox;
    }
    if (g.isFlat()) {
        opt.features |= QStyleOptionFrame::Flat;
    }
    const QRect label =
        g.style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, &g);
    const QRect inside = label.intersected(g.rect());
    return TRoom{label.size(), inside.size()};
}

std::optional<TRoom> Room(const QWidget& w) {
    if (const auto* l = qobject_cast<const QLabel*>(&w)) {
        return LabelRoom(*l);
    }
    if (const auto* t = qobject_cast<const QToolButton*>(&w)) {
        return ToolButtonRoom(*t);
    }
    if (const auto* b = qobject_cast<const QAbstractButton*>(&w)) {
        return ButtonRoom(*b);
    }
    if (const auto* g = qobject_cast<const QGroupBox*>(&w)) {
        return GroupBoxRoom(*g);
    }
    return std::nullopt;
}

QString Caption(const QWidget& w) {
    if (const auto* l = qobject_cast<const QLabel*>(&w)) {
        return l->text();
    }
    if (const auto* b = qobject_cast<const QAbstractButton*>(&w)) {
        return b->text();
    }
    if (const auto* g = qobject_cast<const QGroupBox*>(&w)) {
        return g->title();
    }
    return {};
}

std::string SizeText(QSize s) {
    return std::to_string(s.width()) + "x" + std::to_string(s.height());
}

} // namespace

std::vector<std::string> ClippedCaptions(const QWidget& window) {
    // The window as it is painted: a change of text or font waits for its layout's turn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    std::vector<std::string> clipped;
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (w->window() != &window || !w->isVisibleTo(&window)) {
            continue;
        }
        const std::optional<TRoom> room = Room(*w);
        if (!room || (room->Need.width() <= room->Have.width() &&
                      room->Need.height() <= room->Have.height())) {
            continue;
        }
        const QString name =
            w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName();
        clipped.push_back(name.toStdString() + " \"" + Caption(*w).toStdString() + "\" needs " +
                          SizeText(room->Need) + " px, has " + SizeText(room->Have) + " px");
    }
    return clipped;
}
