#include "support/Captions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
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

// The text a closed combo box shows stands in its edit field. Every item counts, as each may
// be chosen: the widest is measured, by its width only (the field is as tall as a line).
std::vector<std::pair<QString, TRoom>> ComboRooms(const QComboBox& c) {
    if (c.isEditable() || c.count() == 0) {
        return {};
    }
    QStyleOptionComboBox opt;
    opt.initFrom(&c);
    opt.frame = c.hasFrame();
    opt.subControls = QStyle::SC_All;
    const QRect room =
        c.style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, &c);
    const QFontMetrics fm = c.fontMetrics();
    int widest = 0;
    int need = -1;
    for (int i = 0; i < c.count(); ++i) {
        const QIcon icon = c.itemIcon(i);
        const int w = fm.horizontalAdvance(c.itemText(i)) +
                      (icon.isNull() ? 0 : c.iconSize().width() + IconSpacing);
        if (w > need) {
            need = w;
            widest = i;
        }
    }
    return {{c.itemText(widest), TRoom{{need, 0}, {room.width(), 0}}}};
}

// A tab's caption with the room its style keeps either side; a bar that scrolls its tabs keeps
// each whole, one that is short of room shrinks them and cuts their captions.
std::vector<std::pair<QString, TRoom>> TabRooms(const QTabBar& bar) {
    std::vector<std::pair<QString, TRoom>> rooms;
    const int space = bar.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &bar);
    for (int i = 0; i < bar.count(); ++i) {
        if (bar.tabText(i).isEmpty() || !bar.isTabVisible(i)) {
            continue;
        }
        const QIcon icon = bar.tabIcon(i);
        const int text =
            TextSize(bar.fontMetrics(), bar.tabText(i), Qt::TextShowMnemonic, 0).width();
        const int need = text + space + (icon.isNull() ? 0 : bar.iconSize().width() + IconSpacing);
        rooms.emplace_back(bar.tabText(i), TRoom{{need, 0}, {bar.tabRect(i).width(), 0}});
    }
    return rooms;
}

// A grid whose column header is hidden gives the user no way to widen a column, so each column
// must hold its widest text whole: the text between the item's margins, beside the grid line.
std::vector<std::pair<QString, TRoom>> GridRooms(const QTableView& grid) {
    const QAbstractItemModel* model = grid.model();
    if (model == nullptr || !grid.horizontalHeader()->isHidden()) {
        return {};
    }
    const int margins =
        2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
    const int line = grid.showGrid() ? 1 : 0;
    std::vector<std::pair<QString, TRoom>> rooms;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (grid.isColumnHidden(c)) {
            continue;
        }
        QString widest;
        int need = 0;
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex cell = model->index(r, c);
            const QString text = cell.data(Qt::DisplayRole).toString();
            const QVariant font = cell.data(Qt::FontRole);
            const QFontMetrics fm(font.isValid() ? font.value<QFont>() : grid.font());
            const int w = text.isEmpty() ? 0 : fm.horizontalAdvance(text) + margins + line;
            if (w > need) {
                need = w;
                widest = text;
            }
        }
        if (need > 0) {
            rooms.emplace_back(widest, TRoom{{need, 0}, {grid.columnWidth(c), 0}});
        }
    }
    return rooms;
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

bool Fits(const TRoom& room) {
    return room.Need.width() <= room.Have.width() && room.Need.height() <= room.Have.height();
}

// Each caption of the control with its room: a tab bar's tabs, a combo box's widest item, a
// fixed grid's widest cell of each column, or the one caption of the other controls.
std::vector<std::pair<QString, TRoom>> Rooms(const QWidget& w) {
    if (const auto* bar = qobject_cast<const QTabBar*>(&w)) {
        return TabRooms(*bar);
    }
    if (const auto* c = qobject_cast<const QComboBox*>(&w)) {
        return ComboRooms(*c);
    }
    if (const auto* grid = qobject_cast<const QTableView*>(&w)) {
        return GridRooms(*grid);
    }
    if (const std::optional<TRoom> room = Room(w)) {
        return {{Caption(w), *room}};
    }
    return {};
}

std::string Line(const QWidget& w, const QString& caption, const TRoom& room) {
    const QString name =
        w.objectName().isEmpty() ? QString(w.metaObject()->className()) : w.objectName();
    return name.toStdString() + " \"" + caption.toStdString() + "\" needs " + SizeText(room.Need) +
           " px, has " + SizeText(room.Have) + " px";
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
        for (const auto& [caption, room] : Rooms(*w)) {
            if (!Fits(room)) {
                clipped.push_back(Line(*w, caption, room));
            }
        }
    }
    return clipped;
}
