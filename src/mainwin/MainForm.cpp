#include "mainwin/MainForm.h"

#include "cam/ContourDg.h"
#include "cam/FillDg.h"
#include "cam/LenDg.h"
#include "cam/MeaRepDg.h"
#include "cam/SortDg.h"
#include "cam/SurfaceDg.h"
#include "commands/ArrayDg.h"
#include "commands/ChTextDg.h"
#include "commands/ChTextDgState.h"
#include "commands/CircleCentres.h"
#include "commands/CircleCentresDg.h"
#include "commands/ClipCmds.h"
#include "commands/DialFace.h"
#include "commands/DialFaceDg.h"
#include "commands/DialogCmds.h"
#include "commands/Dispatcher.h"
#include "commands/FileCmds.h"
#include "commands/FiltrDg.h"
#include "commands/History.h"
#include "commands/ListForm.h"
#include "commands/ShortContours.h"
#include "commands/ShortContoursDg.h"
#include "commands/TextSeries.h"
#include "commands/TextSeriesDg.h"
#include "formats/DxfInDg.h"
#include "formats/DxfOutDg.h"
#include "formats/EpsInDg.h"
#include "formats/FormicaInDg.h"
#include "formats/FormicaOutDg.h"
#include "formats/HPInDg.h"
#include "formats/HPOutDg.h"
#include "formats/NewFileDg.h"
#include "formats/NewFileDgState.h"
#include "mainwin/ConfDg.h"
#include "mainwin/CopyFromToolDg.h"
#include "mainwin/EndDg.h"
#include "mainwin/FormState.h"
#include "mainwin/HelpDg.h"
#include "mainwin/InfoDg.h"
#include "mainwin/InfoStat.h"
#include "mainwin/LayerRows.h"
#include "mainwin/MouseInput.h"
#include "mainwin/Osnap.h"
#include "mainwin/Panels.h"
#include "mainwin/Redraw.h"
#include "mainwin/SelOpsDg.h"
#include "mainwin/SmallDlgs.h"
#include "mainwin/Snap.h"
#include "mainwin/ViewWidget.h"
#include "mainwin/Wheel.h"
#include "mainwin/Zoom.h"
#include "model/ErrLogDg.h"
#include "model/Global.h"
#include "model/TextDg.h"
#include "model/TextDgFields.h"
#include "model/UniLog.h"
#include "output/ErrorDg.h"
#include "output/UniSinumericOutDg.h"
#include "platform/Ui.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtPictures.h"
#include "services/FirstRunDg.h"
#include "services/FirstRunDgState.h"
#include "services/SetDg.h"
#include "services/UniUpdate.h"
#include "tools/ToolDg.h"
#include "tools/ToolMatLibDg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleFactory>
#include <QThread>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <array>

namespace {

// The form's design sizes: its client area and its smallest size.
constexpr int ClientDesignWidth = 1008;
constexpr int ClientDesignHeight = 710;
constexpr int FormMinWidth = 600;
constexpr int FormMinHeight = 400;
constexpr int StatusFieldMinWidth = 64;
// How long the start-up waits for a window manager to carry out its maximise request: a busy
// desktop may take more than half a second.
constexpr int MaximiseWaitMs = 1500;
constexpr int MaximisePollMs = 5;

QString Text(const std::string& s) {
    return QString::fromStdString(s);
}

void ShowStatusText(QLabel* label, const TStatusPanel& panel) {
    label->setText(Text(panel.Caption));
}

// A field whose background the program sets: the active layer's colour, grey or white.
void ShowStatusPanel(QLabel* label, const TStatusPanel& panel) {
    ShowStatusText(label, panel);
    const QColor back = ColorFromBgr(panel.Color);
    // Black text on light backgrounds, white on dark layer colours.
    const QColor fore = back.lightness() < 128 ? Qt::white : Qt::black;
    label->setStyleSheet(
        QString("background-color: %1; color: %2;").arg(back.name(), QColor(fore).name()));
}

} // namespace

TMainForm::TMainForm(const TStartEnv& Env, std::vector<std::string> Params)
    : params_(std::move(Params)), client_(this), iconsPanel_(&client_), opsPanel_(&client_),
      view_(&client_), layPanel_(&client_), scrollBoxLay_(&layPanel_), comPanel_(&client_),
      comLine1_(&comPanel_), comLine2_(&comPanel_), labelParam_(&comPanel_),
      labelCoord_(&comPanel_), panelInfo_(&comPanel_), panelSelect_(&panelInfo_),
      panelDraw_(&panelInfo_), panelLD_(&panelInfo_), panelOrtho_(&panelInfo_),
      panelSnap_(&panelInfo_), panelASnap_(&panelInfo_), panelDebug_(&client_),
      labCsize1_(&panelDebug_), labObjAdr_(&panelDebug_), labMosPosPX_(&client_),
      memoDebugOps_(&panelDebug_), clientLayout_(&client_), comLayout_(&comPanel_),
      infoLayout_(&panelInfo_), debugLayout_(&panelDebug_),
      debugControls_(&panelDebug_, memoDebugOps_, [this] { SyncControls(); }),
      opsRows_(
          opsPanel_, [this](const std::function<void()>& Input) { RunInput(Input); },
          [this](const std::string& Keyword) { EnterKeyword(Keyword); }),
      layRows_(layPanel_, scrollBoxLay_, client_,
               [this](const std::function<void()>& Input) { RunInput(Input); }),
      viewDialog_(this), icons_(iconsPanel_, *menuBar(),
                                [this](const std::function<void()>& Input) { RunInput(Input); }),
      printing_(this) {
    setObjectName("MainForm");
    setMinimumSize(FormMinWidth, FormMinHeight);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    BuildClient();
    BuildComPanel();
    BuildStatusLine();
    BuildDebugPanel();
    BuildMenu();
    BuildOsnapBar();
    BuildDownloadPanel();
    WatchComLabels();
    setCentralWidget(&client_);
    // Keys reach the command line from whichever widget of the window has the focus.
    QApplication::instance()->installEventFilter(this);
    QApplication::instance()->installEventFilter(&langCaptions_);

    timer1_.setObjectName("Timer1");
    connect(&timer1_, &QTimer::timeout, this, [] { Timer1Timer(); });
    timer2_.setObjectName("Timer2");
    timer2_.setSingleShot(true);
    connect(&timer2_, &QTimer::timeout, this, &TMainForm::Timer2Fired);

    SetFormHost(this);
    SetHttpClient(&http_);
    PanelHooks().UpdateLayPanel = ::UpdateLayPanel;
    PanelHooks().CamOpsToPanel = [this] {
        ::CamOpsToPanel();
        opsRows_.Sync();
    };
    DialogForms().Layer = [this] {
        return viewDialog_.exec() == QDialog::Accepted ? mrOk : mrCancel;
    };
    InstallHistoryWindow(this);
    InstallContourDialog(this);
    InstallToolDialog(this);
    InstallToolMatLibDialog(this);
    InstallArrayDialogs(this);
    InstallFillDialog(this);
    InstallSurfaceDialog(this);
    InstallReportDialog(this);
    InstallSortDialog(this);
    InstallErrorDialog(this);
    InstallDxfInputDialog(this);
    InstallDxfOutDialog(this);
    InstallHPInputDialog(this);
    InstallHPOutputDialog(this);
    InstallEpsInputDialog(this);
    InstallFormicaInDialog(this);
    InstallFormicaOutDialog(this);
    InstallFiltrDialog(this);
    InstallChangeTextDialog(this);
    InstallVelmoraDialog(this);
    InstallZeltraDialog(this);
    InstallOxbridDialog(this);
    InstallPexlinDialog(this);
    InstallLengthDialog(this);
    InstallConfirmDialog(this);
    InstallCopyFromToolDialog(this);
    InstallEndDialog(this);
    InstallHelpDialog(this);
    InstallSelOpsDialog(this);
    InstallInfoDialog(this);
    InstallErrLogDialog(this);
    InstallSinumericDialog(this);
    InstallSetDialog(this);
    InstallFirstRunDialogs(this);
    InstallNewFileDialog(this);
    ::FormCreate(Env);
    FitSidePanels();
    // The text dialog lists the fonts the start-up has just loaded.
    InstallTextDialog(this);
    ApplyComSetToMenu();
    icons_.LoadIconImages(Glob.ProgramDir);
    if (MainForm.Timer1Enabled && MainForm.Timer1Interval > 0) {
        timer1_.start(MainForm.Timer1Interval);
    }
    resize(ClientDesignWidth, ClientDesignHeight + menuBar()->sizeHint().height());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    SyncControls();
}

TMainForm::~TMainForm() {
    if (FormHost() == this) {
        SetFormHost(nullptr);
    }
    if (HttpClient() == &http_) {
        SetHttpClient(nullptr);
    }
    SetHistoryWindow(nullptr);
    PanelHooks().UpdateLayPanel = nullptr;
    PanelHooks().CamOpsToPanel = nullptr;
    DialogForms().Layer = nullptr;
    // The small dialogs die with the window.
    SmallDialogs() = {};
    SetVelmoraShow(nullptr);
    SetZeltraShow(nullptr);
    SetOxbridShow(nullptr);
    SetPexlinShow(nullptr);
    TextDialogForm() = {};
    InfoDialogForm() = {};
    SetChangeTextDgShow(nullptr);
    FileForms().Sinumeric = nullptr;
    FileForms().Settings = nullptr;
    RegisterImportReader(".pcb", nullptr);
    RegisterExportWriter(".pcb", nullptr);
    ServiceForms() = {};
    NewFileDialogForm() = nullptr;
}

// The icon bar along the top, the operations and layer panels either side of the view, the
// command panel along the bottom.
void TMainForm::BuildClient() {
    client_.setObjectName("Client");
    for (auto [frame, name] : {std::pair{&iconsPanel_, "IconsPanel"},
                               {&opsPanel_, "OpsPanel"},
                               {&layPanel_, "LayPanel"},
                               {&comPanel_, "ComPanel"},
                               {&panelInfo_, "PanelInfo"},
                               {&panelDebug_, "PanelDebug"}}) {
        frame->setObjectName(name);
        frame->setFrameShape(QFrame::StyledPanel);
        // Only the form itself is black; its panels keep the style's colours.
        QPalette pal = frame->palette();
        for (QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText}) {
            pal.setColor(role, QApplication::palette().color(role));
        }
        frame->setPalette(pal);
        frame->setAutoFillBackground(true);
    }
    clientLayout_.setContentsMargins(0, 0, 0, 0);
    clientLayout_.setSpacing(0);
    clientLayout_.addWidget(&iconsPanel_, 0, 0, 1, 3);
    clientLayout_.addWidget(&opsPanel_, 1, 0);
    clientLayout_.addWidget(&view_, 1, 1);
    clientLayout_.addWidget(&layPanel_, 1, 2);
    clientLayout_.addWidget(&comPanel_, 2, 0, 1, 3);
    clientLayout_.setRowStretch(1, 1);
    clientLayout_.setColumnStretch(1, 1);
    scrollBoxLay_.setObjectName("ScrollBoxLay");
}

void TMainForm::BuildComPanel() {
    comPanel_.setFixedHeight(MainForm.ComPanelHeight);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (auto [label, name] : {std::pair{&comLine1_, "ComLine1"},
                               {&comLine2_, "ComLine2"},
                               {&labelParam_, "LabelParam"},
                               {&labelCoord_, "LabelCoord"}}) {
        label->setObjectName(name);
    }
    comLine1_.setFont(fixed);
    comLine2_.setFont(fixed);
    comLayout_.setContentsMargins(4, 2, 4, 2);
    comLayout_.setVerticalSpacing(0);
    comLayout_.addWidget(&comLine1_, 0, 0, 1, 2);
    comLayout_.addWidget(&comLine2_, 1, 0, 1, 2);
    comLayout_.addWidget(&labelParam_, 2, 0);
    comLayout_.addWidget(&labelCoord_, 2, 1);
    comLayout_.addWidget(&panelInfo_, 0, 2, 3, 1);
    comLayout_.setColumnStretch(0, 1);
    comLayout_.setColumnStretch(1, 1);
}

void TMainForm::BuildStatusLine() {
    struct TField {
        const char* Caption;
        const char* Name;
        QLabel* Value;
    };
    const std::array<TField, StatusFieldCount> fields = {{
        {"Výběr", "PanelSelect", &panelSelect_},
        {"Aktivní", "PanelDraw", &panelDraw_},
        {"Hla/Sm", "Panel_L_D", &panelLD_},
        {"Orto", "PanelOrtho", &panelOrtho_},
        {"Krok", "PanelSnap", &panelSnap_},
        {"U Krok", "PanelASnap", &panelASnap_},
    }};
    infoLayout_.setContentsMargins(2, 0, 2, 0);
    infoLayout_.setVerticalSpacing(0);
    for (int col = 0; col < StatusFieldCount; ++col) {
        const TField& f = fields[static_cast<std::size_t>(col)];
        QLabel& caption = statusCaptions_[static_cast<std::size_t>(col)];
        caption.setParent(&panelInfo_);
        caption.setText(QString::fromUtf8(f.Caption));
        f.Value->setObjectName(f.Name);
        f.Value->setMinimumWidth(StatusFieldMinWidth);
        f.Value->setAlignment(Qt::AlignCenter);
        infoLayout_.addWidget(&caption, 0, col);
        infoLayout_.addWidget(f.Value, 1, col);
    }
}

// The debug panel lies over the view, as it takes no room from it.
void TMainForm::BuildDebugPanel() {
    labCsize1_.setObjectName("LabCsize1");
    labObjAdr_.setObjectName("labObjAdr");
    labMosPosPX_.setObjectName("LabMosPosPX");
    memoDebugOps_.setObjectName("MemoDebugOps");
    memoDebugOps_.setReadOnly(true);
    debugLayout_.addWidget(&labCsize1_);
    debugLayout_.addWidget(&labObjAdr_);
    debugLayout_.addWidget(&memoDebugOps_);
    debugLayout_.addWidget(&debugControls_);
    panelDebug_.hide();
    labMosPosPX_.hide();
}

void TMainForm::MeasureClient() {
    MainForm.ClientWidth = client_.width();
    MainForm.ClientHeight = client_.height();
}

void TMainForm::SyncPanels() {
    const auto apply = [](QFrame* frame, const TEdgePanel& panel, bool horizontal) {
        frame->setVisible(panel.Visible);
        if (horizontal) {
            frame->setFixedHeight(EdgePanelSize(panel));
        } else {
            frame->setFixedWidth(EdgePanelSize(panel));
        }
    };
    apply(&opsPanel_, MainForm.OpsPanel, false);
    apply(&layPanel_, MainForm.LayPanel, false);
    apply(&iconsPanel_, MainForm.IconsPanel, true);
    opsRows_.SetExpanded(MainForm.OpsPanel.Expanded);
    scrollBoxLay_.setVisible(MainForm.LayPanel.Expanded);
    menuBar()->setVisible(MainForm.MenuAttached);
    comPanel_.setFixedHeight(MainForm.ComPanelHeight);
}

// The autosave timer follows its plain state: the file commands stop and restart it around a
// save and SET changes its interval.
void TMainForm::SyncAutoSaveTimer() {
    const bool run = MainForm.Timer1Enabled && MainForm.Timer1Interval > 0;
    if (!run) {
        timer1_.stop();
    } else if (!timer1_.isActive() || timer1_.interval() != MainForm.Timer1Interval) {
        timer1_.start(MainForm.Timer1Interval);
    }
}

void TMainForm::SyncControls() {
    setWindowTitle(Text(MainForm.Caption));
    SyncAutoSaveTimer();
    comLine1_.setText(Text(MainForm.ComLine1));
    comLine2_.setText(Text(MainForm.ComLine2));
    labelParam_.setText(Text(MainForm.LabelParam));
    labelCoord_.setText(Text(MainForm.LabelCoord));
    ShowStatusText(&panelSelect_, MainForm.PanelSelect);
    ShowStatusPanel(&panelDraw_, MainForm.PanelDraw);
    ShowStatusText(&panelLD_, MainForm.Panel_L_D);
    ShowStatusPanel(&panelOrtho_, MainForm.PanelOrtho);
    ShowStatusPanel(&panelSnap_, MainForm.PanelSnap);
    ShowStatusText(&panelASnap_, MainForm.PanelASnap);
    gridOnMnu_->setChecked(MainForm.GridOnMnu);
    snapOnMnu_->setChecked(MainForm.SnapOnMnu);
    orthoOnMnu_->setChecked(MainForm.OrthoOnMnu);
    aSnapOnMnu_->setChecked(MainForm.ASnapOnMnu);
    view_.setCursor(MainForm.CursorHidden ? Qt::BlankCursor : Qt::ArrowCursor);
    panelDebug_.setVisible(MainForm.PanelDebugVisible);
    labMosPosPX_.setVisible(MainForm.LabMosPosPXVisible);
    labCsize1_.setText(Text(MainForm.LabCsize1));
    labObjAdr_.setText(Text(MainForm.labObjAdr));
    debugControls_.Sync();
    SyncUndoMnu();
    SyncOsnap();
    SyncDownloadPanel();
    SyncPanels();
    opsRows_.Sync();
    layRows_.Sync();
    icons_.Sync();
}

void TMainForm::RepaintView() {
    view_.update();
}

void TMainForm::PaintForm() {
    view_.repaint();
}

void TMainForm::Maximise() {
    const QSize before = size();
    showNormal();
    showMaximized();
    // Let the new size reach the layout, so that the zoom that follows fits the maximised view. A
    // window manager answers the request in its own time, so its answer is waited for, a short
    // while at most (a display without one never answers).
    QElapsedTimer waited;
    waited.start();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    while (size() == before && waited.elapsed() < MaximiseWaitMs) {
        QThread::msleep(MaximisePollMs);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (layout() != nullptr) {
        layout()->activate();
    }
    MeasureClient();
}

bool TMainForm::ApplyStyle(const std::string& Name) {
    QStyle* style = QStyleFactory::create(Text(Name));
    if (style == nullptr) {
        return false;
    }
    QApplication::setStyle(style);
    return true;
}

// Every form takes it, those made later too, but the forms that keep their own font (they set it
// on themselves) and the news dialog, which takes only its name.
void TMainForm::ApplyFont(const std::string& Name, int Size) {
    QFont font(Text(Name));
    font.setPixelSize(std::max(Size, 1));
    QApplication::setFont(font);
    FitSidePanels();
}

// The side panels' captions are never cut off: not by the program's font, nor by the texts a
// language file gives them.
void TMainForm::FitSidePanels() {
    MainForm.OpsPanel.Size = std::max(OpsPanelWidth, opsRows_.WidthNeeded());
    MainForm.LayPanel.Size = std::max(LayPanelWidth, layRows_.WidthNeeded());
}

void TMainForm::SetOsnapGlyphs(const std::array<std::string, 6>& Files) {
    static constexpr std::array<const char*, 6> Names = {"SpdBtnPer", "SpdBtnEnd", "SpdBtnInt",
                                                         "SpdBtnCen", "SpdBtnTan", "SpdBtnMid"};
    for (std::size_t i = 0; i < Files.size(); ++i) {
        auto* button = osnapBar_.findChild<QToolButton*>(Names[i]);
        if (button == nullptr) {
            continue;
        }
        // A picture that cannot be read leaves the button its caption, also after a style whose
        // variant could be read.
        const QPixmap glyph = LoadKeyedPicture(Files[i]);
        button->setIcon(glyph.isNull() ? QIcon() : QIcon(glyph));
        if (!glyph.isNull()) {
            button->setIconSize(glyph.size());
        }
    }
}

bool TMainForm::LoadBackgroundPicture(const std::string& File) {
    QImage picture;
    if (!picture.load(Text(File))) {
        return false;
    }
    view_.Podsviceni = picture;
    MainForm.PodsviceniWidth = picture.width();
    MainForm.PodsviceniHeight = picture.height();
    return true;
}

void TMainForm::BuildDownloadPanel() {
    panelDownload_.setParent(&comPanel_);
    panelDownload_.setObjectName("PanelDownload");
    labProgress_.setParent(&panelDownload_);
    labProgress_.setObjectName("LabProgress");
    progressBar1_.setParent(&panelDownload_);
    progressBar1_.setObjectName("ProgressBar1");
    progressBar1_.setRange(0, 100);
    btnDownCancel_.setParent(&panelDownload_);
    btnDownCancel_.setObjectName("BtnDownCancel");
    btnDownCancel_.setText("Cancel");
    btnDownCancel_.setFocusPolicy(Qt::NoFocus);
    downloadLayout_.setContentsMargins(2, 0, 2, 0);
    downloadLayout_.addWidget(&labProgress_);
    downloadLayout_.addWidget(&progressBar1_, 1);
    downloadLayout_.addWidget(&btnDownCancel_);
    panelDownload_.setLayout(&downloadLayout_);
    comLayout_.addWidget(&panelDownload_, 3, 0, 1, 4);
    panelDownload_.hide();
    connect(&btnDownCancel_, &QPushButton::clicked, this, [] { BtnDownCancelClick(); });
}

void TMainForm::SyncDownloadPanel() {
    const TDownloadPanel& p = DownloadPanel();
    panelDownload_.setVisible(p.Visible);
    labProgress_.setText(Text(p.LabProgress));
    progressBar1_.setValue(p.ProgressBar1);
    btnDownCancel_.setEnabled(p.BtnDownCancelEnabled);
}

void TMainForm::CloseWindow() {
    // After the update check's callback has returned.
    QTimer::singleShot(0, this, [this] { close(); });
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_) {
        return;
    }
    shown_ = true;
    MeasureClient();
    ::FormShow(params_);
    // The language file has just been read: the window's own captions, menus and hints, and
    // the panels as wide as those captions need.
    ApplyLanguageCaptions(*this);
    FitSidePanels();
    icons_.SelectIconsMNU(0);
    SyncControls();
    activateWindow();
    if (MainForm.Timer2Enabled) {
        timer2_.start(StartupDelayMs);
    }
}

void TMainForm::Timer2Fired() {
    ::Timer2Timer();
    SyncControls();
}

void TMainForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    MeasureClient();
    if (MainForm.Ready) {
        ::FormResize();
        SyncControls();
    }
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (!::FormCloseQuery(SaveAsAtExit)) {
        event->ignore();
        return;
    }
    timer1_.stop();
    timer2_.stop();
    ::FormClose();
    event->accept();
}

// ---- The command line: keys, the menu items that enter a keyword, the undo menu item.

namespace {

// A command whose step failed before it ended is cancelled, as Escape would; the view then
// shows the idle cursor.
void ReturnToIdle() {
    if (TMainVars.ComCnt != -1) {
        FormKeyPress(KeyEscape);
    }
    ComRedraw();
}
constexpr char32_t FirstPrintable = 0x20;
constexpr char32_t DeleteChar = 0x7F;

// What the dispatcher gets for a key: Enter, Escape and Backspace as their codes, a typed
// character as its code point (the Czech letters included); keys that type no character (arrows,
// function keys, modifiers) nothing.
std::vector<char32_t> CommandLineKeys(const QKeyEvent& event, TDeadKeys& deadKeys) {
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        deadKeys.Drop();
        return {KeyEnter};
    case Qt::Key_Escape:
        deadKeys.Drop();
        return {KeyEscape};
    case Qt::Key_Backspace:
        deadKeys.Drop();
        return {KeyBackspace};
    default:
        break;
    }
    std::vector<char32_t> keys;
    for (const char32_t c : deadKeys.Typed(event).toUcs4()) {
        if (c >= FirstPrintable && c != DeleteChar) {
            keys.push_back(c);
        }
    }
    return keys;
}

} // namespace

// Every key that types something, wherever in the window the focus is (the menu bar left in its
// keyboard mode by Escape on an open menu, a panel button or list, the widget a closed dialog
// gave the focus back to), is the command line's, so that nothing typed is lost to a widget and
// Enter never opens a menu. An open menu or a dialog keeps its keys, and so does a field that
// edits text; keys that type nothing (arrows, function keys) and shortcuts go on as usual.
bool TMainForm::TakeKey(QObject* Receiver, const QKeyEvent& Event) {
    const auto* widget = qobject_cast<QWidget*>(Receiver);
    if (widget == nullptr || widget->window() != this ||
        QApplication::activePopupWidget() != nullptr ||
        QApplication::activeModalWidget() != nullptr ||
        widget->testAttribute(Qt::WA_InputMethodEnabled)) {
        return false;
    }
    const std::vector<char32_t> keys = CommandLineKeys(Event, deadKeys_);
    if (keys.empty()) {
        return false;
    }
    // The menu bar leaves its keyboard mode when it loses the focus.
    if (qobject_cast<QMenuBar*>(QApplication::focusWidget()) != nullptr) {
        setFocus(Qt::OtherFocusReason);
    }
    EnterKeys(keys);
    return true;
}

// A window manager gives the keyboard back to the window a dialog belonged to; without one (a
// machine's bare X display) it would go to the screen's root, and keys typed next would reach
// the command line only while the pointer happens to lie over the window. Once the closing has
// been handled, the window takes it unless another of the program's windows has it.
void TMainForm::RegainFocusAfter(QObject* Closed) {
    const auto* w = qobject_cast<QWidget*>(Closed);
    if (w == nullptr || w == this || !w->isWindow()) {
        return;
    }
    const Qt::WindowType type = w->windowType();
    if (type != Qt::Dialog && type != Qt::Tool && type != Qt::Window) {
        return;
    }
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && QApplication::activeWindow() == nullptr &&
            QApplication::activeModalWidget() == nullptr) {
            activateWindow();
        }
    });
}

void TMainForm::RunInput(const std::function<void()>& Input) {
    try {
        Input();
    } catch (const std::exception& e) {
        LogAdd(std::string("Err:") + e.what());
        TheUi().ShowMessage(e.what());
        ReturnToIdle();
    } catch (...) {
        LogAdd("Err:command failed");
        TheUi().ShowMessage("Err:command failed");
        ReturnToIdle();
    }
    SyncControls();
}

void TMainForm::EnterKeys(const std::vector<char32_t>& Keys) {
    RunInput([&Keys] {
        for (const char32_t key : Keys) {
            FormKeyPress(key);
        }
    });
}

void TMainForm::EnterKeyword(const std::string& Keyword) {
    MainForm.ComLine2 = IdlePrompt + Keyword;
    EnterKeys({KeyEnter});
}

void TMainForm::SyncUndoMnu() {
    undoMnu_->setEnabled(MainForm.UndoMnuEnabled);
    if (!MainForm.UndoMnuCaption.empty()) {
        undoMnu_->setText(Text(MainForm.UndoMnuCaption));
    }
}

void TMainForm::wheelEvent(QWheelEvent* event) {
    event->accept();
    // A sideways scroll is no wheel step of the view.
    const int delta = event->angleDelta().y();
    if (delta == 0 || !FormMouseWheel(delta)) {
        return;
    }
    // The view was centred on the cursor: the pointer goes to the middle of the window.
    const QRect frame = frameGeometry();
    QCursor::setPos(frame.left() + frame.width() / 2, frame.top() + frame.height() / 2);
}

// ---- Object snap: the six mode buttons and the switch on the command panel, the switch's menu
// item; the presses on the command panel's labels.

namespace {

struct TOsnapModeButton {
    const char* Name;
    const char* Caption;
    const char* Hint;
    void (*Click)(bool Down);
    bool TOsnapAuto::*Mode;
};

const std::array<TOsnapModeButton, OsnapModeCount> OsnapModeButtons = {{
    {"SpdBtnEnd", "Kon", "Koncový bod", SpdBtnEndClick, &TOsnapAuto::osEnd},
    {"SpdBtnMid", "Pol", "Polovina", SpdBtnMidClick, &TOsnapAuto::osMid},
    {"SpdBtnCen", "Stř", "Střed", SpdBtnCenClick, &TOsnapAuto::osCen},
    {"SpdBtnInt", "Prů", "Průsečík", SpdBtnIntClick, &TOsnapAuto::osInt},
    {"SpdBtnPer", "Kol", "Kolmice", SpdBtnPerClick, &TOsnapAuto::osPer},
    {"SpdBtnTan", "Teč", "Tečna", SpdBtnTanClick, &TOsnapAuto::osTan},
}};

constexpr const char* OsnapSwitchName = "SbtnOsnapSwitch";
constexpr const char* OsnapSwitchCaption = "Osnap";
constexpr const char* OsnapSwitchHint = "Osnap zap./vyp.";
constexpr const char* OsnapMenuName = "OnsapOnMNU";
constexpr int OsnapBarColumns = 4;
// The styles draw a checked tool button barely different from a raised one; a mode that is on
// must be seen at a glance.
constexpr const char* OsnapBarStyle =
    "QToolButton:checked { background-color: #1f5fbf; color: white; font-weight: bold; }";

// The status line's captions, in the order of its fields; their presses act as the view's.
constexpr std::array<const char*, StatusFieldCount> StatusCaptionNames = {
    "LabSelect", "LabDraw", "LabLayDir", "LabOrtho", "LabSnap", "LabASnap"};

} // namespace

void TMainForm::BuildOsnapBar() {
    osnapBar_.setParent(&comPanel_);
    osnapBar_.setObjectName("OsnapBar");
    osnapBar_.setStyleSheet(OsnapBarStyle);
    osnapLayout_.setContentsMargins(0, 0, 0, 0);
    osnapLayout_.setSpacing(1);
    osnapLayout_.setVerticalSpacing(2);
    osnapBar_.setLayout(&osnapLayout_);
    // Two rows of modes, the switch at the end of the second: narrow beside the command lines.
    const auto setUp = [this](QToolButton& b, const char* Name, const char* Caption,
                              const char* Hint, int Row, int Col, int Span) {
        b.setParent(&osnapBar_);
        b.setObjectName(Name);
        b.setText(QString::fromUtf8(Caption));
        b.setToolTip(QString::fromUtf8(Hint));
        b.setCheckable(true);
        // Clicks must not take the keyboard from the command line.
        b.setFocusPolicy(Qt::NoFocus);
        b.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        osnapLayout_.addWidget(&b, Row, Col, 1, Span);
    };
    for (std::size_t i = 0; i < OsnapModeButtons.size(); ++i) {
        const TOsnapModeButton& m = OsnapModeButtons[i];
        QToolButton& b = osnapButtons_[i];
        const int col = static_cast<int>(i) % OsnapBarColumns;
        setUp(b, m.Name, m.Caption, m.Hint, static_cast<int>(i) / OsnapBarColumns, col, 1);
        connect(&b, &QToolButton::clicked, this,
                [this, &m](bool Down) { RunInput([&m, Down] { m.Click(Down); }); });
    }
    const int switchCol = OsnapModeCount % OsnapBarColumns;
    setUp(sbtnOsnapSwitch_, OsnapSwitchName, OsnapSwitchCaption, OsnapSwitchHint, 1, switchCol,
          OsnapBarColumns - switchCol);
    connect(&sbtnOsnapSwitch_, &QToolButton::clicked, this,
            [this](bool Down) { RunInput([Down] { SbtnOsnapSwitchClick(Down); }); });
    comLayout_.addWidget(&osnapBar_, 0, 3, 3, 1, Qt::AlignVCenter);

    // The switch's menu item sits among the view modes, before the snap step.
    auto* viewMenu = menuBar()->findChild<QMenu*>("mViewMnu");
    onsapOnMnu_ = viewMenu->findChild<QAction*>(OsnapMenuName);
    onsapOnMnu_->setCheckable(true);
    connect(onsapOnMnu_, &QAction::triggered, this,
            [this](bool Down) { RunInput([Down] { SbtnOsnapSwitchClick(Down); }); });
}

// Every button shows its flag, whatever set it.
void TMainForm::SyncOsnap() {
    const TOsnapAuto& os = TMainVars.Mouse.OsnapAuto;
    for (std::size_t i = 0; i < OsnapModeButtons.size(); ++i) {
        osnapButtons_[i].setChecked(os.*OsnapModeButtons[i].Mode);
    }
    sbtnOsnapSwitch_.setChecked(os.Enabled);
    onsapOnMnu_->setChecked(os.Enabled);
}

void TMainForm::WatchComLabels() {
    for (std::size_t i = 0; i < statusCaptions_.size(); ++i) {
        statusCaptions_[i].setObjectName(StatusCaptionNames[i]);
    }
    for (QLabel* label : {&comLine1_, &comLine2_, &labelParam_, &labelCoord_}) {
        label->installEventFilter(this);
    }
    for (QLabel& label : statusCaptions_) {
        label.installEventFilter(this);
    }
}

// A label's press or release acts at the last cursor position in the view, not where it happens.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (StatusPanelClick(watched, event)) {
        return true;
    }
    const QEvent::Type t = event->type();
    if (t == QEvent::Hide) {
        RegainFocusAfter(watched);
    }
    if (t == QEvent::KeyPress) {
        return TakeKey(watched, *static_cast<QKeyEvent*>(event)) ||
               QMainWindow::eventFilter(watched, event);
    }
    const bool button = t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick ||
                        t == QEvent::MouseButtonRelease;
    const bool label = watched->parent() == &comPanel_ || watched->parent() == &panelInfo_;
    if (button && label && qobject_cast<QLabel*>(watched) != nullptr) {
        view_.ButtonEvent(*static_cast<QMouseEvent*>(event), false);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
