// The main window TMainForm: the drawing view, the edge panels, the command panel with the
// status line and the menu, shown from the plain state in MainForm. Its handlers run the
// start-up, resize and shut-down steps of the plain units.
#pragma once

#include "mainwin/DebugPanel.h"
#include "mainwin/FormHost.h"
#include "mainwin/IconsPanel.h"
#include "mainwin/LayPanel.h"
#include "mainwin/Main.h"
#include "mainwin/OpsPanel.h"
#include "mainwin/PrintDg.h"
#include "mainwin/ViewDg.h"
#include "mainwin/ViewWidget.h"
#include "platform/qt/DeadKeys.h"
#include "platform/qt/QtCaptions.h"
#include "platform/qt/QtHttpClient.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;

constexpr int StatusFieldCount = 6;
constexpr int OsnapModeCount = 6;

class TMainForm : public QMainWindow, public TFormHost {
    Q_OBJECT
public:
    TMainForm(const TStartEnv& Env, std::vector<std::string> Params);
    ~TMainForm() override;

    // Shows the plain state of the form's controls on the widgets.
    void SyncControls();
    TViewWidget& View() { return view_; }
    // Runs one input of the command line (keys, a click, a button) so that a failing command
    // does not unwind through Qt's event handling: its error is logged and shown, the line
    // returns to idle and the program goes on. Then the controls are shown.
    void RunInput(const std::function<void()>& Input);

    // TFormHost
    void RepaintView() override;
    void PaintForm() override;
    void Maximise() override;
    bool ApplyStyle(const std::string& Name) override;
    void ApplyFont(const std::string& Name, int Size) override;
    void SetOsnapGlyphs(const std::array<std::string, 6>& Files) override;
    bool LoadBackgroundPicture(const std::string& File) override;
    void SyncDownloadPanel() override;
    void CloseWindow() override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The mouse wheel zooms the view (FormMouseWheel).
    void wheelEvent(QWheelEvent* event) override;
    // Keys typed anywhere in the window go to the command line (see TakeKey), also after a
    // dialog has closed (RegainFocusAfter); presses and releases on the command panel's labels
    // act as those of the view.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildClient();
    void BuildComPanel();
    void BuildStatusLine();
    void BuildDebugPanel();
    void BuildMenu();
    void MeasureClient();
    void SyncPanels();
    void FitSidePanels();
    void SyncAutoSaveTimer();
    void Timer2Fired();

    // The command line: typed keys, a menu item that enters its keyword, the undo menu item.
    bool TakeKey(QObject* Receiver, const QKeyEvent& Event);
    // A dialog or tool window of the program that closes gives the keyboard back to the window.
    void RegainFocusAfter(QObject* Closed);
    void EnterKeys(const std::vector<char32_t>& Keys);
    void EnterKeyword(const std::string& Keyword);
    void SyncUndoMnu();

    // The main menu from its table; "ComSet.cfg"'s captions and shortcuts on it; the direct
    // items' actions; the clicks on the active-layer and view-mode panels.
    void AddMenuItem(QMenu* Menu, const struct TMenuItemDef& Item);
    void RunDirectItem(const std::string& Name);
    void ApplyComSetToMenu();
    void DropSharedShortcuts();
    void WatchStatusPanels();
    bool StatusPanelClick(QObject* Watched, QEvent* Event);

    // Object snap: the mode buttons, the switch and its menu item; the label clicks.
    void BuildOsnapBar();
    void SyncOsnap();
    void WatchComLabels();

    std::vector<std::string> params_;
    bool shown_ = false;
    TDeadKeys deadKeys_; // a dead key typed on the command line waits for its letter
    // The language file's captions on every window as it is shown.
    TLanguageCaptions langCaptions_;
    QTimer timer1_;
    QTimer timer2_;

    // Child widgets and their layouts; parents are declared before their children, so that
    // every child is gone before its parent.
    QWidget client_;
    QFrame iconsPanel_;
    QFrame opsPanel_;
    TViewWidget view_;
    QFrame layPanel_;
    QScrollArea scrollBoxLay_;
    QFrame comPanel_;
    QLabel comLine1_, comLine2_, labelParam_, labelCoord_;
    QFrame panelInfo_;
    std::array<QLabel, StatusFieldCount> statusCaptions_;
    QLabel panelSelect_, panelDraw_, panelLD_, panelOrtho_, panelSnap_, panelASnap_;
    QFrame panelDebug_;
    QLabel labCsize1_, labObjAdr_, labMosPosPX_;
    QPlainTextEdit memoDebugOps_;
    QGridLayout clientLayout_;
    QGridLayout comLayout_;
    QGridLayout infoLayout_;
    QVBoxLayout debugLayout_;
    TDebugPanel debugControls_; // the rest of the debug panel

    QAction* gridOnMnu_ = nullptr;
    QAction* snapOnMnu_ = nullptr;
    QAction* orthoOnMnu_ = nullptr;
    QAction* aSnapOnMnu_ = nullptr;
    QAction* undoMnu_ = nullptr;

    // ---- Object snap: the bar of the command panel with the six mode buttons and the switch.
    QWidget osnapBar_;
    std::array<QToolButton, OsnapModeCount> osnapButtons_;
    QToolButton sbtnOsnapSwitch_;
    QGridLayout osnapLayout_;
    QAction* onsapOnMnu_ = nullptr;

    // ---- Operation panel: its filters, buttons and list inside OpsPanel.
    TOpsPanel opsRows_;
    // ---- Layer panel: the rows inside LayPanel and ScrollBoxLay.
    TLayPanel layRows_;
    // ---- The layer and display dialog, shown by LAYER.
    TViewDialog viewDialog_;
    // ---- The icon toolbar in IconsPanel.
    TIconsPanel icons_;
    // ---- PRINT's dialog and printer.
    TPrinting printing_;
    // ---- The update check: its HTTP client and the download panel of the command panel.
    TQtHttpClient http_;
    QFrame panelDownload_;
    QLabel labProgress_;
    QProgressBar progressBar1_;
    QPushButton btnDownCancel_;
    QHBoxLayout downloadLayout_;
    void BuildDownloadPanel();
};
