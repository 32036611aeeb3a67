// The icon toolbar on the main window's top edge: eight set buttons and up to nineteen item
// buttons that run the items of the chosen set's menu.
#pragma once

#include "mainwin/IconBar.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QObject>
#include <QToolButton>
#include <array>
#include <functional>

class TIconsPanel : public QObject {
    Q_OBJECT
public:
    using TRunInput = std::function<void(const std::function<void()>&)>;
    // Builds the buttons into panel; the items run the actions of menu's items, after run has
    // cancelled a running command where the toolbar does so.
    TIconsPanel(QFrame& panel, QMenuBar& menu, TRunInput run);

    // Loads the images from the program folder's Img folder and gives the set buttons their
    // icons and hints (the menus' designed captions).
    void LoadIconImages(const std::string& programDir);
    // Shows set's items; their hints and enabled states follow the menu items.
    void SelectIconsMNU(int set);
    // The view set's toggles show the menu's check marks.
    void Sync();

private:
    void IcoSelectClick(int button);
    QAction* ItemAction(int set, int button) const;

    QFrame& panel_;
    QMenuBar& menu_;
    TRunInput run_;
    QHBoxLayout layout_;
    std::array<QToolButton, IconSetCount> setButtons_;
    std::array<QToolButton, IconItemButtons> itemButtons_;
    QButtonGroup setGroup_;
    std::array<std::vector<QIcon>, IconSetCount> icons_;
};
