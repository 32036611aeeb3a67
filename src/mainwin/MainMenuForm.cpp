// The main window's menu: built from the menu table, captions and shortcuts from "ComSet.cfg",
// and the panels of the status line that act as menu items.
#include "commands/CircleCentres.h"
#include "commands/ComTable.h"
#include "commands/DialFace.h"
#include "commands/DialogCmds.h"
#include "commands/Dispatcher.h"
#include "commands/MenuTable.h"
#include "commands/ShortContours.h"
#include "commands/TextSeries.h"
#include "mainwin/FormState.h"
#include "mainwin/Main.h"
#include "mainwin/MainForm.h"
#include "mainwin/Panels.h"
#include "mainwin/Redraw.h"
#include "mainwin/SmallDlgs.h"
#include "mainwin/Snap.h"
#include "mainwin/Texts.h"
#include "mainwin/Zoom.h"
#include "model/Global.h"
#include "model/UniLog.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <map>
#include <set>

namespace {

constexpr const char* ZoomWindowKeyword = "ZOOMW";

void RedrawMnuClick() {
    if (!MainForm.NotCmd) {
        ComRedraw();
    }
}

// ZOOMW started without the dispatcher: the clicks that follow reach it through the dispatcher,
// which finds it in Command[0]; an empty Enter later repeats it.
void ZoomWindowMnuClick() {
    TMainVars.ComCnt = 0;
    TMainVars.Command[0] = ZoomWindowKeyword;
    TMainVars.LastCom = ZoomWindowKeyword;
    ComZoomWindow();
}

// The help menu shows the about box.
void HelpMnuClick() {
    if (SmallDialogs().Help) {
        SmallDialogs().Help();
    }
}

void ToolMatLibMnuClick() {
    if (SmallDialogs().ToolMatLib) {
        SmallDialogs().ToolMatLib();
    }
}

const std::map<std::string, void (*)()>& DirectRuns() {
    static const std::map<std::string, void (*)()> runs = {
        {"RedrawMnu", RedrawMnuClick},
        {"ZoomWindowMnu", ZoomWindowMnuClick},
        {"ZoomInMnu", ComZoomIn},
        {"ZoomPreviewMnu", ComZoomPreview},
        {"ZoomObjectMnu", ComZoomObject},
        {"ZoomLimitsMnu", ComZoomLimits},
        {"LayerMnu", LayerFromMenu},
        {"GridOnMnu", ComGrid},
        {"OrthoOnMnu", ComOrtho},
        {"SnapOnMnu", ComSnap},
        {"SnapUpMnu", ComSnapUp},
        {"SnapDnMnu", ComSnapDn},
        {"ASnapOnMnu", ComASnap},
        {"ASnapUpMnu", ComASnapUp},
        {"ASnapDnMnu", ComASnapDn},
        {"ReloadFontsMnu", ReloadFontsMnuClick},
        {"mHelpMnu", HelpMnuClick},
        {"Knihovnanstroj1", ToolMatLibMnuClick},
        {"SpecVelmoraMnu", ShowVelmoraDialog},
        {"SpecZeltraMnu", ShowZeltraDialog},
        {"SpecOxbridMnu", ShowOxbridDialog},
        {"SpecPexlinMnu", ShowPexlinDialog},
    };
    return runs;
}

// The checkable view modes; their marks follow the plain state.
constexpr std::array<const char*, 4> CheckedItems = {"GridOnMnu", "SnapOnMnu", "OrthoOnMnu",
                                                     "ASnapOnMnu"};

// The shortcut a text names; none for a text whose key the framework does not know ("PgDn").
QKeySequence ShortcutOf(const std::string& text) {
    const QKeySequence seq = QKeySequence::fromString(QString::fromStdString(text));
    if (seq.isEmpty() || seq[0].key() == Qt::Key_unknown) {
        return {};
    }
    return seq;
}

} // namespace

void TMainForm::BuildMenu() {
    menuBar()->setObjectName("MainMenu1");
    for (const TMenuDef& def : MainMenuTable()) {
        if (def.Items.empty()) {
            // A menu without items acts itself when clicked.
            QAction* action = menuBar()->addAction(QString::fromUtf8(def.Caption));
            action->setParent(menuBar());
            action->setObjectName(def.Name);
            const std::string keyword = def.Keyword != nullptr ? def.Keyword : "";
            connect(action, &QAction::triggered, this,
                    [this, keyword, name = std::string(def.Name)] {
                        keyword.empty() ? RunDirectItem(name) : EnterKeyword(keyword);
                    });
            continue;
        }
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(def.Caption));
        menu->setObjectName(def.Name);
        for (const TMenuItemDef& item : def.Items) {
            AddMenuItem(menu, item);
        }
    }
    gridOnMnu_ = findChild<QAction*>("GridOnMnu");
    snapOnMnu_ = findChild<QAction*>("SnapOnMnu");
    orthoOnMnu_ = findChild<QAction*>("OrthoOnMnu");
    aSnapOnMnu_ = findChild<QAction*>("ASnapOnMnu");
    undoMnu_ = findChild<QAction*>("UndoMnu");
    for (const char* name : CheckedItems) {
        findChild<QAction*>(name)->setCheckable(true);
    }
    DropSharedShortcuts();
    WatchStatusPanels();
}

void TMainForm::AddMenuItem(QMenu* Menu, const TMenuItemDef& Item) {
    auto* action = new QAction(QString::fromUtf8(Item.Caption), Menu);
    action->setObjectName(Item.Name);
    action->setShortcut(ShortcutOf(Item.Shortcut));
    Menu->addAction(action);
    if (Item.Keyword != nullptr) {
        const std::string keyword = Item.Keyword;
        connect(action, &QAction::triggered, this, [this, keyword] { EnterKeyword(keyword); });
        return;
    }
    const std::string name = Item.Name;
    if (name == "OnsapOnMNU") {
        return; // the object-snap bar binds it
    }
    const char* log = Item.Log;
    connect(action, &QAction::triggered, this, [this, name, log] {
        if (log != nullptr) {
            LogAdd(log);
        }
        RunDirectItem(name);
    });
}

void TMainForm::RunDirectItem(const std::string& Name) {
    if (Name == "ExitMnu") {
        close();
        return;
    }
    const auto run = DirectRuns().find(Name);
    if (run == DirectRuns().end()) {
        return; // its dialog does not exist yet
    }
    RunInput([fn = run->second] { fn(); });
}

// Shortcuts and captions of the table's items as "ComSet.cfg" gives them. A caption the file
// leaves empty keeps the designed one, so that the item can still be found.
void TMainForm::ApplyComSetToMenu() {
    if (!ComSetApplied) {
        return;
    }
    for (int slot = 1; slot <= ComBuiltInCount; ++slot) {
        const std::string_view name = ComMenuItem(slot);
        if (name.empty()) {
            continue;
        }
        auto* action = findChild<QAction*>(QString::fromUtf8(name.data(), name.size()));
        if (action == nullptr) {
            continue;
        }
        const TPrikazRec& p = Prikaz[static_cast<std::size_t>(slot)];
        if (!p.Short.empty()) {
            action->setShortcut(ShortcutOf(p.Short));
        }
        if (!p.MenuName.empty()) {
            action->setText(QString::fromStdString(p.MenuName));
        }
    }
    DropSharedShortcuts();
}

// Qt fires neither of two actions that share a shortcut; the first item in menu order keeps it,
// as the menu framework the table was designed for gave it.
void TMainForm::DropSharedShortcuts() {
    std::set<QString> used;
    for (QAction* top : menuBar()->actions()) {
        QMenu* menu = top->menu();
        if (menu == nullptr) {
            continue;
        }
        for (QAction* item : menu->actions()) {
            const QKeySequence seq = item->shortcut();
            if (seq.isEmpty()) {
                continue;
            }
            if (!used.insert(seq.toString(QKeySequence::PortableText)).second) {
                item->setShortcut({});
            }
        }
    }
}

void TMainForm::WatchStatusPanels() {
    panelDraw_.installEventFilter(this);
    panelLD_.installEventFilter(this);
}

// PanelDraw opens the layer dialog; Panel_L_D switches between layer colours and directions.
bool TMainForm::StatusPanelClick(QObject* Watched, QEvent* Event) {
    if (Event->type() != QEvent::MouseButtonPress ||
        (Watched != &panelDraw_ && Watched != &panelLD_)) {
        return false;
    }
    if (Watched == &panelDraw_) {
        RunInput([] {
            ShowActiveLayer();
            LayerFromMenu();
        });
        return true;
    }
    RunInput([] {
        Glob.View = Glob.View == vLayer ? vDir : vLayer;
        MainForm.Panel_L_D.Caption = Glob.View == vDir ? StrDir : StrLayer;
        ComRedraw();
    });
    return true;
}
