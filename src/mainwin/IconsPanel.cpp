/*
 * Keeps one fixed row of buttons and gives the item buttons a new meaning whenever another set is
 * chosen. MainForm.IconSet holds the chosen set, which clicks and Sync read back. LoadIconImages
 * must run before SelectIconsMNU, which indexes the loaded icons without a check. A click may
 * first cancel the running command, then triggers the menu's action, and at the end Sync takes the
 * enabled and checked states from the menu.
 */
#include "mainwin/IconsPanel.h"

#include "commands/Dispatcher.h"
#include "mainwin/FormState.h"
#include "model/Global.h"
#include "platform/qt/QtPictures.h"

#include <QAction>
#include <QMenu>
#include <filesystem>

namespace {

// Leaves 2 pixels on each side of the 32 pixel icon.
constexpr int ButtonSize = 36;
constexpr int IconSize = 32;
// A picture that does not load gives an empty icon, so the caller still gets one entry per file.
QIcon LoadIcon(const std::filesystem::path& file) {
    const QPixmap pm = LoadKeyedPicture(file.string());
    return pm.isNull() ? QIcon() : QIcon(pm);
}

// Either sign is enough: a step counter other than -1, or text in the first command entry.
bool CommandRunning() {
    return TMainVars.ComCnt != -1 || !TMainVars.Command[0].empty();
}

} // namespace

TIconsPanel::TIconsPanel(QFrame& panel, QMenuBar& menu, TRunInput run)
    : panel_(panel), menu_(menu), run_(std::move(run)) {
    panel_.setLayout(&layout_);
    layout_.setContentsMargins(2, 2, 2, 2);
    layout_.setSpacing(1);
    const auto setUp = [this](QToolButton& b) {
        b.setParent(&panel_);
        b.setFixedSize(ButtonSize, ButtonSize);
        b.setIconSize(QSize(IconSize, IconSize));
        // A click must not take the keyboard focus from where the user is typing.
        b.setFocusPolicy(Qt::NoFocus);
        b.setAutoRaise(true);
        layout_.addWidget(&b);
    };
    for (int s = 0; s < IconSetCount; ++s) {
        QToolButton& b = setButtons_[static_cast<std::size_t>(s)];
        setUp(b);
        b.setObjectName(IconSets()[static_cast<std::size_t>(s)].Button);
        b.setCheckable(true);
        // A button group is exclusive by default, so checking one set button releases the one
        // before it.
        setGroup_.addButton(&b, s);
        connect(&b, &QToolButton::clicked, this, [this, s] { SelectIconsMNU(s); });
    }
    layout_.addSpacing(ButtonSize / 2);
    // Items count from 1, as in IconBar, while the array counts from 0, hence the i - 1
    // throughout.
    for (int i = 1; i <= IconItemButtons; ++i) {
        QToolButton& b = itemButtons_[static_cast<std::size_t>(i - 1)];
        setUp(b);
        b.setObjectName("SbtnMNUSelectItem" + QString::number(i));
        b.hide();
        connect(&b, &QToolButton::clicked, this, [this, i] { IcoSelectClick(i); });
    }
    layout_.addStretch(1);
}

void TIconsPanel::LoadIconImages(const std::string& programDir) {
    // Only the number is reset; the item buttons change when SelectIconsMNU is called.
    MainForm.IconSet = 0;
    const std::filesystem::path dir = std::filesystem::path(programDir) / "Img";
    const QList<QAction*> menus = menu_.actions();
    for (int s = 0; s < IconSetCount; ++s) {
        const TIconSet& set = IconSets()[static_cast<std::size_t>(s)];
        QToolButton& b = setButtons_[static_cast<std::size_t>(s)];
        b.setIcon(LoadIcon(dir / IconFileName(set.Word)));
        // Menus are matched to sets by position; with fewer menus than sets the remaining hints
        // stay unset.
        if (s < menus.size()) {
            b.setToolTip(menus[s]->text());
        }
        std::vector<QIcon>& icons = icons_[static_cast<std::size_t>(s)];
        // Emptied first, so that a second load replaces the icons and item i keeps its place at i
        // - 1.
        icons.clear();
        for (const TIconItem& item : set.Items) {
            icons.push_back(LoadIcon(dir / IconFileName(std::string(set.ItemWord) + item.Word)));
        }
    }
}

// Null when the number lies outside the set's items or the menu holds no action of that name. The
// set itself is not checked and must be 0 to 7.
QAction* TIconsPanel::ItemAction(int set, int button) const {
    const auto& items = IconSets()[static_cast<std::size_t>(set)].Items;
    if (button < 1 || button > static_cast<int>(items.size())) {
        return nullptr;
    }
    return menu_.findChild<QAction*>(items[static_cast<std::size_t>(button - 1)].MenuItem);
}

void TIconsPanel::SelectIconsMNU(int set) {
    MainForm.IconSet = set;
    setButtons_[static_cast<std::size_t>(set)].setChecked(true);
    const auto& items = IconSets()[static_cast<std::size_t>(set)].Items;
    for (int i = 1; i <= IconItemButtons; ++i) {
        QToolButton& b = itemButtons_[static_cast<std::size_t>(i - 1)];
        const QAction* action = ItemAction(set, i);
        b.setVisible(i <= static_cast<int>(items.size()));
        // Made checkable anew for each set, since button 8 is a toggle in the view set but a plain
        // button in the file set.
        b.setCheckable(IconIsToggle(set, i));
        b.setChecked(false);
        if (action == nullptr) {
            continue;
        }
        b.setToolTip(action->text());
        b.setEnabled(action->isEnabled());
        b.setIcon(icons_[static_cast<std::size_t>(set)][static_cast<std::size_t>(i - 1)]);
    }
    Sync();
}

void TIconsPanel::Sync() {
    const int set = MainForm.IconSet;
    for (int i = 1; i <= IconItemButtons; ++i) {
        QToolButton& b = itemButtons_[static_cast<std::size_t>(i - 1)];
        const QAction* action = ItemAction(set, i);
        if (action == nullptr) {
            continue;
        }
        b.setEnabled(action->isEnabled());
        if (IconIsToggle(set, i)) {
            // A click flips a checkable button by itself; this puts it back to what the menu item
            // says.
            b.setChecked(action->isChecked());
        }
    }
}

void TIconsPanel::IcoSelectClick(int button) {
    const int set = MainForm.IconSet;
    // The Escape goes out before the trigger, or it would cancel the command that the item starts.
    // Pressing "grid" during a command skips this and leaves the command running.
    if (IconCancelsCommand(set, button) && CommandRunning()) {
        run_([] { FormKeyPress(KeyEscape); });
    }
    if (QAction* action = ItemAction(set, button)) {
        action->trigger();
    }
    Sync();
}
