/*
 * Runs the modal tool dialog, in which one tab stands for one layer and its tool. FormShow takes
 * the committed tools into ToolCopy unless an operation is being made or edited. ToolToEdit then
 * fills the controls from one record and EditToTool stores them back, so a change of tab stores
 * the layer being left before it loads the next. OK compares ToolCopy with Glob.Tool, commits it
 * and regenerates the operations it affects; Cancel leaves Glob.Tool as it is. The flag filling_
 * tells the change handlers that the program, not the user, is writing to the controls, and
 * LastToolTab and PlungeTab remember which record the controls belong to.
 */
#include "tools/ToolDg.h"

#include "cam/CamOp.h"
#include "cam/GenParDg.h"
#include "cam/OpSnapshot.h"
#include "commands/CamCmds.h"
#include "commands/ClipCmds.h"
#include "commands/Dispatcher.h"
#include "commands/EditRelink.h"
#include "mainwin/SmallDlgs.h"
#include "mainwin/Texts.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "platform/Ui.h"
#include "platform/qt/FitToScreen.h"
#include "platform/qt/OkCancelRow.h"
#include "tools/ToolData.h"
#include "tools/ToolGeoFile.h"
#include "tools/ToolLibEdit.h"
#include "tools/ToolLibFile.h"
#include "tools/ToolLibOpenDg.h"
#include "tools/ToolLibPick.h"
#include "tools/ToolLocDg.h"
#include "tools/ToolPagesDg.h"
#include "tools/ToolPasses.h"
#include "tools/ToolPlungeDg.h"
#include "tools/ToolRegen.h"
#include "tools/ToolReport.h"
#include "tools/ToolSetFile.h"
#include "tools/UniRezPod.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>
#include <filesystem>
#include <limits>

namespace {

constexpr const char* FormCaption = "Parametry obrábění";
constexpr const char* SetFilter = "Parametry obrábění (*.set)|*.set";
constexpr const char* ReportFilter = "Technologická návodka (*.txt)|*.txt";
constexpr const char* SetExtension = "set";
// The Msg constants are positions in the Msg text table, so they have to change together with it.
constexpr int MsgOverwrite = 5;
constexpr int MsgAxisDistance = 32;
constexpr int MsgAtDeepest = 33;
constexpr int MsgNoAxisDistance = 34;
constexpr int MsgEditingLibTool = 89;
constexpr int MsgSaveAsNew = 90;
constexpr int MsgSavedToLib = 91;
constexpr int MsgNoJobMaterial = 92;
constexpr int MsgAddJobMaterial = 93;
// The question before a library tool's data for the job material is replaced.
constexpr const char* StrOverwriteLibMaterial = "Přepsat data nástroje pro materiál: ";
constexpr const char* StrOpenTool = "Otevřít nástroj";
constexpr const char* StrSaveTool = "Uložit nástroj";
constexpr int MsgChangesLost = 95;
constexpr int MsgContinue = 96;
constexpr Extended TestRounding = 100000; // the test shows the distance to 0.00001
// A plunge tab's index is also the index into Material.Zapich, so the captions must keep the order
// of the plunge kinds. A caption short would leave a null pointer in the array.
constexpr int PlungeTabCount = PlungeKindCount;
constexpr std::array<const char*, PlungeTabCount> PlungeTabCaptions = {
    "Body", "Otevřené", "Kontury", "Kapsa Hrub", "Kapsa Fin", "Povrch"};
constexpr std::array<const char*, 4> PageCaptions = {"Info/Geo", "RezPod", "Zápich", "Výstupy"};
// The position of a name in this list and in the next one is the stored value: ToolToEdit uses
// TTool::Chlaz and VyjezdZapichem as indexes, and EditToTool casts the index back. Reordering the
// names would change the meaning of saved tools.
constexpr std::array<const char*, 4> CoolButtons = {"RBtnLayCoolOff", "RBtnLayCoolAir",
                                                    "RBtnLayCoolAerosol", "RBtnLayCoolLiquid"};
constexpr std::array<const char*, 4> RetreatButtons = {"RBtnLayRapidFeedRate", "RBtnLayPlungeRate",
                                                       "RBtnLayPlungeRateRevers", "RBtnLayCyklG63"};

// The layer panel's number edits.
struct TLayNumCtl {
    const char* Edit;
    const char* Caption;
    Extended TTool::*Field;
};
// One row serves three places: BuildLayerPanel makes the edit, ToolToEdit fills it and EditToTool
// reads it back. A new number field of the layer needs only a new row here.
const std::array<TLayNumCtl, 6> LayNumCtls = {{
    {"EditLayVretTime", "Prodleva vřetene (s)", &TTool::VretTime},
    {"EditLayLaserTime", "Prodleva laseru (s)", &TTool::LaserTime},
    {"EditLayLaserTimeOff", "Prodleva vypnutí laseru (s)", &TTool::LaserTime2},
    {"EditLayChlazTime", "Prodleva chlazení (s)", &TTool::ChlazTime},
    {"EditLayOfukTime", "Délka ofuku (s)", &TTool::OfukTime},
    {"EditLayAngleA", "Úhel osy A (°)", &TTool::AngleA},
}};

// Set by InstallToolDialog and cleared when Qt destroys the dialog, so null means that there is no
// dialog to show.
TToolDialog* TheToolDialog = nullptr;

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

// The object names given in the Build methods are the contract between building and using the
// controls. The search covers nested children too. A wrong name or type stops a debug build at the
// assertion, but release builds drop that check, so a renamed control must be renamed in every
// lookup.
template <typename T>
T& TToolDialog::Find(const char* name) const {
    T* w = findChild<T*>(QString::fromUtf8(name));
    Q_ASSERT(w != nullptr);
    return *w;
}

QString TToolDialog::Text(const char* edit) const {
    return Find<QLineEdit>(edit).text();
}

void TToolDialog::SetText(const char* edit, const std::string& text) {
    Find<QLineEdit>(edit).setText(Q(text));
}

void TToolDialog::SetLabelRed(const char* label, bool red) {
    ::SetLabelRed(Find<QLabel>(label), red);
}

// The window flags ask for a title without the usual buttons, so the title bar offers no way to
// close the dialog past OK and Cancel. The controls are built first and connected last, because
// Connect finds them by name.
TToolDialog::TToolDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("ToolDialog");
    setWindowTitle(QString::fromUtf8(FormCaption));
    auto& layout = pool_.Make<QVBoxLayout>(this);
    tabs_ = &pool_.Make<QTabBar>(this);
    tabs_->setObjectName("TabControl");
    tabs_->setExpanding(false);
    tabs_->setUsesScrollButtons(true);
    // Tab index i stands for layer i + 1; CurrentLayer and TabControlChange rely on this offset.
    for (int n = 1; n <= ToolLayerCount; ++n) {
        tabs_->addTab("T" + QString::number(n));
    }
    layout.addWidget(tabs_);

    // The layer's technology and the tool's pages scroll on a small screen; the tabs and the
    // buttons stay in view.
    auto& body = AddScrolledLayout<QHBoxLayout>(pool_, *this, layout);
    auto& left = pool_.Make<QVBoxLayout>();
    auto& panel = pool_.Make<QGroupBox>(QStringLiteral(" Technologie "), this);
    panel.setObjectName("GrBoxLayTech");
    BuildLayerPanel(panel);
    left.addWidget(&panel);
    BuildGrid(*this);
    left.addWidget(grid_);
    auto& gridButtons = pool_.Make<QHBoxLayout>();
    for (const auto& [name, caption] :
         {std::pair{"BtnLayConstIncrement", "Konst. přírůstek hloubky"},
          std::pair{"BtnLayClearTab", "Smazat tabulku"}}) {
        auto& b = pool_.Make<QPushButton>(QString::fromUtf8(caption), this);
        b.setObjectName(name);
        gridButtons.addWidget(&b);
    }
    left.addLayout(&gridButtons);
    body.addLayout(&left);

    pages_ = &pool_.Make<QTabWidget>(this);
    pages_->setObjectName("PageControl1");
    const std::array<const char*, 4> pageNames = {"TabInfoGeo", "TabRezPod", "TabSheet1",
                                                  "TabSheet2"};
    // The page order is fixed by the switch below and by PageCaptions, and Connect compares the
    // page index with RezPodPageTech. Moving a page means changing all of them.
    for (std::size_t i = 0; i < pageNames.size(); ++i) {
        auto& page = pool_.Make<QWidget>(pages_);
        page.setObjectName(pageNames[i]);
        switch (i) {
        case 0:
            BuildInfoGeoPage(page);
            break;
        case 1:
            BuildTechPage(page);
            break;
        case 2:
            BuildPlungePage(page);
            break;
        default:
            BuildOutputsPage(page);
            break;
        }
        pages_->addTab(&page, QString::fromUtf8(PageCaptions[i]));
    }
    body.addWidget(pages_, 1);

    auto& buttons = pool_.Make<QHBoxLayout>();
    for (const auto& [name, caption] :
         {std::pair{"BtnGeneralParam", "Společné par. obrábění"}, std::pair{"BtnOpenSet", "*.SET"},
          std::pair{"BtnSaveSet", "*.SET"}, std::pair{"BtnReport", "Návodka"},
          std::pair{"BtnCopyTool", "Kopírovat T"}}) {
        auto& b = pool_.Make<QPushButton>(QString::fromUtf8(caption), this);
        b.setObjectName(name);
        buttons.addWidget(&b);
    }
    layout.addLayout(&buttons);
    AddOkCancelRow(
        pool_, *this, layout, [this] { BitBtnOKClick(); }, [this] { BitBtnCancelClick(); });
    rezPod_.Bind(*this);
    Connect();
}

void TToolDialog::BuildLayerPanel(QWidget& panel) {
    auto& grid = pool_.Make<QGridLayout>(&panel);
    int row = 0;
    // Each call takes the next grid row through the shared counter, so the order of the calls is
    // the order on the screen.
    const auto addEdit = [&](const char* name, const char* caption) -> QLineEdit& {
        auto& l = pool_.Make<QLabel>(QString::fromUtf8(caption), &panel);
        auto& e = pool_.Make<QLineEdit>(&panel);
        e.setObjectName(name);
        grid.addWidget(&l, row, 0);
        grid.addWidget(&e, row, 1);
        ++row;
        return e;
    };
    for (const TLayNumCtl& c : LayNumCtls) {
        addEdit(c.Edit, c.Caption);
    }
    // The user can't type into this edit, yet its row in LayNumCtls still fills it and reads it
    // back, so the tool's value passes through the dialog.
    Find<QLineEdit>("EditLayLaserTimeOff").setEnabled(false);
    addEdit("EditLayOfukCount", "Počet ofuků");
    addEdit("EditLayHloubkaRychloposuvem", "Hloubka rychloposuvem (mm)");
    const auto addCheck = [&](const char* name, const char* caption) {
        auto& c = pool_.Make<QCheckBox>(QString::fromUtf8(caption), &panel);
        c.setObjectName(name);
        grid.addWidget(&c, row++, 0, 1, 2);
    };
    addCheck("ChBoxLayLaserUse", "Laser");
    addCheck("ChBoxLayAirClearingUse", "Ofuk");
    // Every set of radio buttons gets a group box of its own as parent. Qt makes radio buttons
    // exclusive among those with the same parent, so without the boxes choosing a coolant would
    // uncheck the retreat and the order.
    const auto addRadios = [&](const char* group, const char* caption,
                               std::initializer_list<std::pair<const char*, const char*>> items) {
        auto& g = pool_.Make<QGroupBox>(QString::fromUtf8(caption), &panel);
        g.setObjectName(group);
        auto& gl = pool_.Make<QVBoxLayout>(&g);
        for (const auto& [name, text] : items) {
            auto& b = pool_.Make<QRadioButton>(QString::fromUtf8(text), &g);
            b.setObjectName(name);
            gl.addWidget(&b);
        }
        grid.addWidget(&g, row++, 0, 1, 2);
        return &gl;
    };
    QVBoxLayout* cool = addRadios("GrBoxLayCool", "Chlazení",
                                  {{CoolButtons[0], "Žádné"},
                                   {CoolButtons[1], "Vzduch"},
                                   {CoolButtons[2], "Mlha (M7)"},
                                   {CoolButtons[3], "Proud kapaliny (M8)"}});
    auto& cross = pool_.Make<QCheckBox>(QStringLiteral("Chladit i při přejezdech"), &panel);
    cross.setObjectName("ChBoxLayCoolCross");
    cool->addWidget(&cross);
    addRadios("GrBoxLayRetreat", "Výjezd z materiálu",
              {{RetreatButtons[0], "Rychloposuvem"},
               {RetreatButtons[1], "Rychlostí zápichu"},
               {RetreatButtons[2], "Rychlostí zápichu, reverz vřetene"},
               {RetreatButtons[3], "Cyklus G63"}});
    QVBoxLayout* order =
        addRadios("GrBoxLayOrder", "Pořadí obrábění",
                  {{"RBtnLayObject", "Každý objekt všemi průchody, a pak další objekt"},
                   {"RBtnLayPassage", "Všechny objekty jedním průchodem, a pak další průchod"}});
    auto& noRetreat = pool_.Make<QCheckBox>(QStringLiteral("Bez výjezdu mezi průchody"), &panel);
    noRetreat.setObjectName("ChBoxLayNoRetreat");
    order->addWidget(&noRetreat);
    auto& note = pool_.Make<QPlainTextEdit>(&panel);
    note.setObjectName("MemoLayPozn");
    note.setMaximumHeight(48);
    grid.addWidget(&pool_.Make<QLabel>(QStringLiteral("Poznámka"), &panel), row++, 0);
    grid.addWidget(&note, row++, 0, 1, 2);
    auto& colour = pool_.Make<QFrame>(&panel);
    colour.setObjectName("ShLayColor");
    colour.setFixedSize(16, 16);
    grid.addWidget(&colour, row++, 0);
}

// The grid has one row for each pass, and each cell gets an item at once. GridToCells and
// CellsToGrid use item(r, c) without a null check and depend on that.
void TToolDialog::BuildGrid(QWidget& parent) {
    grid_ = &pool_.Make<QTableWidget>(ToolPassCount, PassGridColumns, &parent);
    grid_->setObjectName("StrGridLayParam");
    grid_->setHorizontalHeaderLabels({QString::fromUtf8("Průchod"),
                                      QString::fromUtf8("Hloubka (mm)"),
                                      QString::fromUtf8("Zápich"), QString::fromUtf8("Posuv"),
                                      QString::fromUtf8("Otáčky (1/min)")});
    grid_->verticalHeader()->setVisible(false);
    grid_->setMinimumHeight(160);
    for (int r = 0; r < ToolPassCount; ++r) {
        for (int c = 0; c < PassGridColumns; ++c) {
            // The grid owns its items.
            auto* item = std::make_unique<QTableWidgetItem>().release();
            // The first column holds the pass number and is closed to typing.
            if (c == 0) {
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            }
            grid_->setItem(r, c, item);
        }
    }
    auto& plungeUnit = pool_.Make<QLabel>(&parent);
    plungeUnit.setObjectName("LabLayPlungeUnit");
    plungeUnit.setVisible(false);
    auto& feedUnit = pool_.Make<QLabel>(&parent);
    feedUnit.setObjectName("LabLayFeedUnit");
    feedUnit.setVisible(false);
}

void TToolDialog::BuildInfoGeoPage(QWidget& page) {
    auto& layout = pool_.Make<QVBoxLayout>(&page);
    auto& form = pool_.Make<QFormLayout>();
    auto& tid = pool_.Make<QLabel>(&page);
    // Stays hidden. It carries the TID of the tool on display, which ToolToEdit and SaveToolToLib
    // refresh.
    tid.setObjectName("LabToolTID");
    tid.setVisible(false);
    BuildToolGeoRows(page, pool_, form, {"Název nástroje", "Materiál nástroje", "Typ nástroje"});
    layout.addLayout(&form);
    auto& picture = pool_.Make<QLabel>(&page);
    picture.setObjectName("ImgToolNastroj");
    layout.addWidget(&picture);
    auto& buttons = pool_.Make<QGridLayout>();
    int i = 0;
    for (const auto& [name, caption] :
         {std::pair{"BtnOpenTool", "Otevřít"}, std::pair{"BtnSaveTool", "Uložit"},
          std::pair{"BtnApply", "Použít"}, std::pair{"BtnToolCalculateAngle", "Doplnit z V"},
          std::pair{"BtnToolTest", "Test"}}) {
        auto& b = pool_.Make<QPushButton>(QString::fromUtf8(caption), &page);
        b.setObjectName(name);
        // Three buttons to a row: the fourth one, with i = 3, lands in row 1, column 0.
        buttons.addWidget(&b, i / 3, i % 3);
        ++i;
    }
    layout.addLayout(&buttons);
    layout.addStretch(1);
}

void TToolDialog::BuildTechPage(QWidget& page) {
    auto& layout = pool_.Make<QVBoxLayout>(&page);
    BuildToolTechRows(page, pool_, layout, {"Obousměrně", "Sousledně", "Nesousledně"});
    auto& picture = pool_.Make<QLabel>(&page);
    picture.setObjectName("ImgToolRezPod");
    layout.addWidget(&picture);
    layout.addStretch(1);
}

void TToolDialog::BuildPlungePage(QWidget& page) {
    auto& layout = pool_.Make<QVBoxLayout>(&page);
    // A bare tab bar, with one set of controls below it for all plunge kinds. Switching tabs
    // therefore swaps no page; TabControlToolPlungeChange has to store the old kind and load the
    // new one into the same controls.
    plungeTabs_ = &pool_.Make<QTabBar>(&page);
    plungeTabs_->setObjectName("TabControlToolPlunge");
    for (const char* c : PlungeTabCaptions) {
        plungeTabs_->addTab(QString::fromUtf8(c));
    }
    layout.addWidget(plungeTabs_);
    auto& row = pool_.Make<QHBoxLayout>();
    auto& ctls = pool_.Make<QWidget>(&page);
    BuildToolHelixRows(ctls, pool_);
    row.addWidget(&ctls);
    auto& picture = pool_.Make<QLabel>(&page);
    picture.setObjectName("ImgToolPlunge");
    row.addWidget(&picture);
    layout.addLayout(&row);
}

void TToolDialog::BuildOutputsPage(QWidget& page) {
    auto& layout = pool_.Make<QVBoxLayout>(&page);
    BuildToolOutputsRows(page, pool_, layout);
    layout.addStretch(1);
}

// Joins the controls to their handlers. Signals that also fire when the program changes a control,
// such as textChanged and currentChanged, are guarded by filling_; clicked and activated come only
// from the user and need no guard.
void TToolDialog::Connect() {
    const auto click = [this](const char* name, auto handler) {
        connect(&Find<QAbstractButton>(name), &QAbstractButton::clicked, this, handler);
    };
    // The tab bar has already moved when this runs, so the layer being left is known only from
    // LastToolTab.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int i) {
        if (!filling_) {
            TabControlChange(i);
        }
    });
    connect(plungeTabs_, &QTabBar::currentChanged, this, [this](int i) {
        if (!filling_) {
            TabControlToolPlungeChange(i);
        }
    });
    click("BtnApply", [this] { BtnApplyClick(); });
    click("BtnCopyTool", [this] { BtnCopyToolClick(); });
    click("BtnGeneralParam", [this] { BtnGeneralParamClick(); });
    click("BtnToolTest", [this] { BtnToolTestClick(); });
    click("BtnReport", [this] { BtnReportClick(); });
    click("BtnSaveSet", [this] { BtnSaveSetClick(); });
    click("BtnOpenSet", [this] { BtnOpenSetClick(); });
    // Shift held while clicking asks where the tool comes from or goes to.
    click("BtnOpenTool", [this] {
        BtnOpenToolClick((QApplication::keyboardModifiers() & Qt::ShiftModifier) != 0);
    });
    click("BtnSaveTool", [this] {
        BtnSaveToolClick((QApplication::keyboardModifiers() & Qt::ShiftModifier) != 0);
    });
    click("RBtnLayObject", [this] { ObrobClick(); });
    click("RBtnLayPassage", [this] { ObrobClick(); });
    click("SbtnToolApUnits", [this] { UnitsClick(true); });
    click("SBtnToolAeUnits", [this] { UnitsClick(false); });
    click("BtnToolCalculateAngle", [this] { BtnToolCalculateAngleClick(); });
    click("BtnLayConstIncrement", [this] { BtnLayConstIncrementClick(); });
    click("BtnLayClearTab", [this] { BtnLayClearTabClick(); });
    click("SbtnToolSpiralRadUnits", [this] { SbtnToolSpiralRadUnitsClick(); });
    click("RBtnToolFeedPercent", [this] { FeedButtonClick(true); });
    click("RBtnToolFeedTime", [this] { FeedButtonClick(false); });
    for (const char* m : PlungeMethodButtons) {
        click(m, [this] { SetPlunge(); });
    }
    // Uses activated rather than a change signal, so filling the list in FormShow does not count
    // as a choice of type.
    connect(&Find<QComboBox>("CboxToolTType"), &QComboBox::activated, this,
            [this] { CboxToolTTypeChange(); });
    // Typing into an edit recalculates as the key-up handlers do; filling the controls does not.
    const auto typed = [this](const char* name, auto handler) {
        connect(&Find<QLineEdit>(name), &QLineEdit::textChanged, this, [this, handler] {
            if (!filling_) {
                handler();
            }
        });
    };
    for (int f = 0; f < RezPodFieldCount; ++f) {
        typed(RezPodFieldEdits[static_cast<std::size_t>(f)], [this, f] { RecalcRezPod(f); });
    }
    // The plunge feed is no cutting-data field of its own here, so typing in it starts the
    // recalculation from rfAp.
    typed("EditToolPlungeFeed", [this] { RecalcRezPod(rfAp); });
    for (const TGeoCtl& g : GeoCtls) {
        typed(g.Edit, [this] { RecalcRezPodAll(); });
    }
    typed("EditToolPocetBritu", [this] { RecalcRezPodAll(); });
    typed("EditToolSpiralRad", [this] { HelixDiaToHoleDia(); });
    typed("EditToolHoleRad", [this] { HoleDiaToHelixDia(); });
    // Showing the cutting-data page recalculates it. ToolToEdit returns to page 0 with filling_
    // set, so that jump does not come through here.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int i) {
        if (!filling_ && i == RezPodPageTech) {
            RecalcRezPod(rfNmax);
        }
    });
}

int TToolDialog::CurrentLayer() const {
    return tabs_->currentIndex() + 1;
}

// Numbers outside 1 to ToolLayerCount are ignored, so ShowToolDialog(0) opens the dialog on the
// tab it was left on. While the dialog is hidden the number only waits for FormShow: moving the
// tab now would run TabControlChange, which would store stale controls into ToolCopy.
void TToolDialog::SelectLayer(int La) {
    if (La < 1 || La > ToolLayerCount) {
        return;
    }
    selectLayer_ = La;
    if (isVisible()) {
        tabs_->setCurrentIndex(La - 1);
    }
}

void TToolDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// Prepares the dialog each time it is shown. The lists of types and coolants are rebuilt before
// ToolToEdit runs, as the tool's type and coolant are positions in them.
void TToolDialog::FormShow() {
    LogAdd("Sys:ToolDg Open");
    ShowPicture("ImgToolRezPod", StylePicture("ImgToolTech"));
    filling_ = true;
    // The tab moves while filling_ is set, so no layer is stored on the way. The request is used
    // up, and the next opening stays on the tab then current.
    if (selectLayer_ != 0) {
        tabs_->setCurrentIndex(selectLayer_ - 1);
        selectLayer_ = 0;
    }
    auto& type = Find<QComboBox>("CboxToolTType");
    auto& coolant = Find<QComboBox>("CBoxToolCoolantType");
    type.clear();
    coolant.clear();
    // While an operation is being made or edited, ToolCopy already holds the edits of its dialog;
    // copying Glob.Tool over it would lose them.
    if (!Glob.OpNew && !Glob.OpEdit) {
        ToolCopy = Glob.Tool;
    }
    const bool perMin = Glob.SpolParObr.VelUnit == MmPerMin;
    ShowFeedUnit(*this);
    // Both limits are checked, so a type count that does not fit the list can't read past its end.
    // The position in the list is the type number that EditToTool stores.
    for (int t = 0; t <= MillTypeMax && static_cast<std::size_t>(t) < Glob.MillToolType.size();
         ++t) {
        type.addItem(Q(Glob.MillToolType[static_cast<std::size_t>(t)].Name));
    }
    for (const std::string& c : CoolantName) {
        coolant.addItem(Q(c));
    }
    filling_ = false;
    ToolToEdit(CurrentLayer(), true);
    const QString unit = QString::fromUtf8(perMin ? StrMmPerMin : StrMmPerSec);
    Find<QLabel>("LabLayPlungeUnit").setText(unit);
    Find<QLabel>("LabLayFeedUnit").setText(unit);
    grid_->setHorizontalHeaderLabels(
        {QString::fromUtf8("Průchod"), QString::fromUtf8("Hloubka (mm)"),
         QString::fromUtf8("Zápich ") + unit, QString::fromUtf8("Posuv ") + unit,
         QString::fromUtf8("Otáčky (1/min)")});
    // From here on the controls belong to this tab. TabControlChange uses the value to decide
    // which layer to store, so it must match what ToolToEdit has loaded.
    LastToolTab = tabs_->currentIndex();
    RecalcRezPodAll();
}

void TToolDialog::ShowPicture(const char* label, const std::string& file) {
    ::ShowPicture(*this, label, file);
}

// Shows record Num of ToolCopy. With LayPar false only the tool's identity, geometry and type are
// refreshed, and the layer panel, passes and the other pages keep what they show; the callers that
// load a tool into a layer use this.
void TToolDialog::ToolToEdit(int Num, bool LayPar) {
    if (!TToolArr::InRange(Num)) {
        return;
    }
    const TTool& t = ToolCopy[Num];
    filling_ = true;
    Find<QLabel>("LabToolTID").setText(QString::number(t.TID));
    GeoToControls(*this, t);
    // filling_ is a plain flag, not a counter: ToolTypeToEdit, PruchodToEdit's neighbours and the
    // helix methods clear it when they return. It is therefore lowered before such calls and set
    // again afterwards for the next block of direct writes.
    filling_ = false;
    ToolTypeToEdit(t.ToolType);
    if (!LayPar) {
        return;
    }
    filling_ = true;
    for (const TLayNumCtl& c : LayNumCtls) {
        SetText(c.Edit, FloatToGeneralText(t.*c.Field));
    }
    SetText("EditLayOfukCount", std::to_string(t.OfukCount));
    SetText("EditLayHloubkaRychloposuvem", FloatToGeneralText(t.HloubkaRychloposuvem));
    // A value without a matching button leaves the buttons as they are instead of reading past the
    // list.
    if (t.Chlaz < CoolButtons.size()) {
        Find<QRadioButton>(CoolButtons[t.Chlaz]).setChecked(true);
    }
    if (t.VyjezdZapichem < RetreatButtons.size()) {
        Find<QRadioButton>(RetreatButtons[t.VyjezdZapichem]).setChecked(true);
    }
    Find<QCheckBox>("ChBoxLayCoolCross").setChecked(t.ChlazPrejezd);
    Find<QCheckBox>("ChBoxLayLaserUse").setChecked(t.UseLaser);
    Find<QCheckBox>("ChBoxLayAirClearingUse").setChecked(t.UseOfuk);
    Find<QCheckBox>("ChBoxLayNoRetreat").setChecked(t.BezVyjezdu);
    Find<QPlainTextEdit>("MemoLayPozn").setPlainText(Q(t.Poznamka));
    if (t.Obrob == CelyObjekt || t.Obrob == CelyPruchod) {
        Find<QRadioButton>(t.Obrob == CelyObjekt ? "RBtnLayObject" : "RBtnLayPassage")
            .setChecked(true);
        // Skipping the retreat between passes can be chosen only when each object is finished
        // before the next one, the same rule that ObrobClick applies.
        Find<QCheckBox>("ChBoxLayNoRetreat").setEnabled(t.Obrob == CelyObjekt);
    }
    // The colour has red in its lowest byte, then green, then blue: 255 gives rgb(255,0,0) and
    // 65280 gives rgb(0,255,0).
    const int bgr = Glob.TabLayer[static_cast<std::size_t>(Num)].Color;
    Find<QFrame>("ShLayColor")
        .setStyleSheet(QStringLiteral("background-color: rgb(%1,%2,%3)")
                           .arg(bgr & 0xFF)
                           .arg((bgr >> 8) & 0xFF)
                           .arg((bgr >> 16) & 0xFF));
    pages_->setCurrentIndex(0);
    // Has to go back to 0 together with the tab bar, because the controls are about to show plunge
    // kind 0. With an old value, the next EditToTool would store them as another kind.
    PlungeTab = 0;
    plungeTabs_->setCurrentIndex(0);
    filling_ = false;
    PruchodToEdit(Num);
    TechToEdit(Num);
    filling_ = true;
    PlungeToEdit(Num, 0, *this, ToolCopy);
    filling_ = false;
    HelixDiaToHoleDia();
    ShowToolPlungeImage(0, ToolCopy[Num].Material.Zapich[0].Method);
    EnablePlungeMethods();
    OutsToEdit(Num);
}

void TToolDialog::EditToTool(int Num, bool LayPar) {
    if (!TToolArr::InRange(Num)) {
        return;
    }
    TTool& t = ToolCopy[Num];
    t.JmNastroje = Text("EditToolJmNastroje").toStdString();
    t.MatNastroje = Text("EditToolMatNastroje").toStdString();
    if (!ReadTypedInt(Text("EditToolTnum"), t.Tnum)) {
        WrongNumber(Find<QLabel>("LabToolTnum").text().toStdString());
    }
    ReadTypedInt(Text("EditToolDnum"), t.Dnum);
    const int type = Find<QComboBox>("CboxToolTType").currentIndex();
    // An empty list gives -1, and the tool then keeps the type it had.
    if (type >= 0) {
        t.ToolType = type;
    }
    for (const TGeoCtl& g : GeoCtls) {
        ReadTypedNumber(Text(g.Edit), t.*g.Field);
    }
    ReadTypedInt(Text("EditToolPocetBritu"), t.PocetBritu);
    if (LayPar) {
        for (const TLayNumCtl& c : LayNumCtls) {
            ReadTypedNumber(Text(c.Edit), t.*c.Field);
        }
        ReadTypedInt(Text("EditLayOfukCount"), t.OfukCount);
        // The depth is read into a temporary, so the sign is dropped only from a number that was
        // read: typing -2 stores 2.
        Extended rapid = 0;
        if (ReadTypedNumber(Text("EditLayHloubkaRychloposuvem"), rapid)) {
            t.HloubkaRychloposuvem = std::fabs(rapid);
        }
        // If no button is checked, the stored value stays as it was.
        for (std::size_t k = 0; k < CoolButtons.size(); ++k) {
            if (Find<QRadioButton>(CoolButtons[k]).isChecked()) {
                t.Chlaz = static_cast<TChlaz>(k);
            }
        }
        for (std::size_t k = 0; k < RetreatButtons.size(); ++k) {
            if (Find<QRadioButton>(RetreatButtons[k]).isChecked()) {
                t.VyjezdZapichem = static_cast<TVyjezd>(k);
            }
        }
        t.ChlazPrejezd = Find<QCheckBox>("ChBoxLayCoolCross").isChecked();
        t.UseLaser = Find<QCheckBox>("ChBoxLayLaserUse").isChecked();
        t.UseOfuk = Find<QCheckBox>("ChBoxLayAirClearingUse").isChecked();
        t.BezVyjezdu = Find<QCheckBox>("ChBoxLayNoRetreat").isChecked();
        t.Poznamka = Find<QPlainTextEdit>("MemoLayPozn").toPlainText().toStdString();
        if (Find<QRadioButton>("RBtnLayObject").isChecked()) {
            t.Obrob = CelyObjekt;
        } else if (Find<QRadioButton>("RBtnLayPassage").isChecked()) {
            t.Obrob = CelyPruchod;
        }
        EditToPruchod(Num);
    }
    EditToToolTech(Num);
    // Only the kind named by PlungeTab is on the page; the other kinds were stored when their tabs
    // were left.
    EditToToolPlunge(Num, PlungeTab, *this, ToolCopy);
    EditToToolOuts(Num);
}

void TToolDialog::ToolTypeToEdit(int t) {
    filling_ = true;
    ToolTypeToControls(*this, t);
    filling_ = false;
}

// The type decides how the controls are set up, so the cutting data is worked out again after
// them.
void TToolDialog::CboxToolTTypeChange() {
    ToolTypeToEdit(Find<QComboBox>("CboxToolTType").currentIndex());
    RecalcRezPodAll();
}

void TToolDialog::GridToCells(const TPassGrid& grid) {
    for (int r = 0; r < ToolPassCount; ++r) {
        for (int c = 0; c < PassGridColumns; ++c) {
            grid_->item(r, c)->setText(
                Q(grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
        }
    }
}

TPassGrid TToolDialog::CellsToGrid() const {
    TPassGrid grid;
    for (int r = 0; r < ToolPassCount; ++r) {
        for (int c = 0; c < PassGridColumns; ++c) {
            grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
                grid_->item(r, c)->text().toStdString();
        }
    }
    return grid;
}

// The table shows feeds in the unit of Glob.SpolParObr.VelUnit, and EditToPruchod passes the same
// unit on the way back. If the unit changed between the two, the typed feeds would be read in the
// wrong one.
void TToolDialog::PruchodToEdit(int num) {
    if (!TToolArr::InRange(num)) {
        return;
    }
    TPassGrid grid;
    PassesToGrid(ToolCopy[num].Pruchod, Glob.SpolParObr.VelUnit, grid);
    GridToCells(grid);
}

void TToolDialog::EditToPruchod(int Num) {
    if (!TToolArr::InRange(Num)) {
        return;
    }
    GridToPasses(CellsToGrid(), Glob.SpolParObr.VelUnit, ToolCopy[Num].Pruchod);
}

void TToolDialog::TechToEdit(int Tindex) {
    if (!TToolArr::InRange(Tindex)) {
        return;
    }
    filling_ = true;
    TechToControls(*this, ToolCopy[Tindex].Material.Tech);
    filling_ = false;
}

// Stores the cutting-data page. The fields are read in the order of the page, so the messages
// about wrong numbers come in the order the user sees the edits.
void TToolDialog::EditToToolTech(int Tindex) {
    if (!TToolArr::InRange(Tindex)) {
        return;
    }
    TToolTech& tech = ToolCopy[Tindex].Material.Tech;
    const auto label = [this](const char* name) { return Find<QLabel>(name).text().toStdString(); };
    for (const TTechIntCtl& c : TechIntCtls) {
        // The test for an enabled edit comes first, so a disabled field keeps its stored value and
        // raises no message.
        if (Find<QLineEdit>(c.Edit).isEnabled() && !ReadTypedIntPart(Text(c.Edit), tech.*c.Field)) {
            WrongNumber(label(c.Label));
        }
    }
    for (std::size_t k = 0; k < TechNumCtls.size(); ++k) {
        const TTechNumCtl& c = TechNumCtls[k];
        // The milling method sits between vf and ap in the order of the page.
        if (std::string_view(c.Edit) == "EditToolAp") {
            for (std::size_t m = 0; m < MillMethodButtons.size(); ++m) {
                if (Find<QRadioButton>(MillMethodButtons[m]).isChecked()) {
                    tech.Method = static_cast<std::uint8_t>(m);
                }
            }
        }
        if (Find<QLineEdit>(c.Edit).isEnabled() && !ReadTypedNumber(Text(c.Edit), tech.*c.Field)) {
            WrongNumber(label(c.Label));
        }
    }
}

void TToolDialog::OutsToEdit(int Tindex) {
    if (!TToolArr::InRange(Tindex)) {
        return;
    }
    filling_ = true;
    OutsToControls(*this, ToolCopy[Tindex].Material.Vystup);
    filling_ = false;
}

void TToolDialog::EditToToolOuts(int Tindex) {
    if (!TToolArr::InRange(Tindex)) {
        return;
    }
    TToolOutputs& o = ToolCopy[Tindex].Material.Vystup;
    o.LaserUse = Find<QCheckBox>("ChBoxToolLaser").isChecked();
    // The number goes through a temporary, so wrong input leaves the old time in place. Fractions
    // are cut off, not rounded: 2.9 is stored as 2.
    const auto seconds = [this](const TOutNumCtl& c, Extended& field) {
        Extended v = 0;
        if (ReadTypedNumber(Text(c.Edit), v)) {
            field = std::trunc(v); // whole seconds
        } else {
            WrongNumber(Find<QLabel>(c.Label).text().toStdString());
        }
    };
    seconds(OutNumCtls[0], o.LaserTime);
    const int coolant = Find<QComboBox>("CBoxToolCoolantType").currentIndex();
    // A list with nothing chosen gives -1, which must not be cast to a coolant.
    if (coolant >= 0 && coolant < CoolantCount) {
        o.CoolantType = static_cast<TChlaz>(coolant);
    }
    seconds(OutNumCtls[1], o.CoolantTime);
    o.CoolantRapid = Find<QCheckBox>("ChBoxToolCoolCross").isChecked();
    o.OfukUse = Find<QCheckBox>("ChBoxToolOfukUse").isChecked();
    if (!ReadTypedIntPart(Text("EditToolOfukCount"), o.OfukCount)) {
        WrongNumber(Find<QLabel>("LabToolOfukCount").text().toStdString());
    }
    seconds(OutNumCtls[2], o.OfukTime);
}

// Moves the dialog from the layer in LastToolTab to the layer of the clicked tab. Going from T3 to
// T7, LastToolTab is 2 and index is 6: the controls are stored into ToolCopy[3], record 7 is shown
// and LastToolTab becomes 6.
void TToolDialog::TabControlChange(int index) {
    const int left = LastToolTab + 1;
    // The depth of the layer being left is taken before its controls are stored, and stays 0 if
    // MaxDepth gives none. It is used only for a new operation.
    Extended d = 0;
    if (Glob.OpNew) {
        MaxDepth(static_cast<std::uint8_t>(left), d, true);
    }
    EditToTool(left, true);
    // Passes that fail the check hold the user on the old layer. Setting the tab back under
    // filling_ keeps this method from being called again, and LastToolTab is still right because
    // it has not been changed yet.
    if (!CheckToolPasses(left)) {
        filling_ = true;
        tabs_->setCurrentIndex(LastToolTab);
        filling_ = false;
        return;
    }
    if (Glob.OpNew && Glob.AutoApplyToolOpen) {
        // A new operation's depth follows it to the layer it moves to.
        DepthToTool(d, static_cast<std::uint8_t>(index + 1), true);
    }
    ToolToEdit(index + 1, true);
    LastToolTab = index;
    RecalcRezPodAll();
}

// Commits the working copy. The comparison has to come before the assignment to Glob.Tool, since
// afterwards old and new tools would be equal and nothing would be regenerated.
void TToolDialog::BitBtnOKClick() {
    LogAdd("Usr:ok");
    const int La = CurrentLayer();
    CheckToolPasses(La);
    EditToTool(La, true);
    TOpsArray regen;
    // For a new operation nothing is compared, so the list of operations to regenerate stays
    // empty.
    if (!Glob.OpNew) {
        for (int k = 1; k <= ToolLayerCount; ++k) {
            if (!LayerHasOps(k)) {
                continue;
            }
            const TTool& was = Glob.Tool[k];
            const TTool& now = ToolCopy[k];
            // A layer with operations counts as changed if its tool, its plunges or its depth
            // differ. Then each operation marked for that layer joins the list.
            if (!CompareTool(was, now) ||
                !ComparePlunge(was.Material.Zapich, now.Material.Zapich) ||
                !CompareDepth(was, now)) {
                TOpMarks ops{};
                OpsOfLayer(k, ops);
                for (int i = 0; i < TOpList.CamCnt; ++i) {
                    if (ops[static_cast<std::size_t>(i)] != NoOpOfLayer) {
                        AddCamOpToRegen(i, regen);
                    }
                }
            }
        }
    }
    // The depths of operations follow the tools on every layer, changed or not. A layer for which
    // MaxDepth gives nothing keeps its operations' depths.
    for (int k = 1; k <= ToolLayerCount; ++k) {
        Extended depth = 0;
        if (MaxDepth(static_cast<std::uint8_t>(k), depth, true)) {
            SetOpsDepthOfLayer(static_cast<std::uint8_t>(k), depth);
        }
    }
    RefreshPanel(PanelHooks().CamOpsToPanel);
    Glob.Tool = ToolCopy;
    // Runs after the commit, so Glob.Tool already holds the new tools while the operations are
    // regenerated. The panel is refreshed again afterwards to show the result.
    SolveCamOpRegen(regen, RegenOpByNum);
    RefreshPanel(PanelHooks().CamOpsToPanel);
    accept();
}

// A No keeps the dialog open with its edits. After a Yes nothing has to be undone in ToolCopy:
// FormShow copies Glob.Tool over it at the next opening outside an operation.
void TToolDialog::BitBtnCancelClick() {
    LogAdd("Usr:Cancel");
    if (TheUi().MessageDlg(Msg[MsgChangesLost] + "\r\n" + Msg[MsgContinue], DlgType::Warning,
                           DlgButtons::YesNo) == mrYes) {
        LogAdd("Usr:Yes");
        reject();
    }
}

// Qt leads both accept and reject through here, so one log line covers both ways of closing.
void TToolDialog::done(int result) {
    LogAdd("Sys:ToolDg Close ( ToolName:" + Text("EditToolJmNastroje").toStdString() + ", La:" +
           std::to_string(LastToolTab + 1) + ", Tnum:" + Text("EditToolTnum").toStdString() +
           ", Dnum:" + Text("EditToolDnum").toStdString() + ")");
    QDialog::done(result);
}

void TToolDialog::BtnApplyClick() {
    LogAdd("Usr:Use tool par. to layer:" + std::to_string(PlungeTab));
    ApplyToolToLay(CurrentLayer(), pages_->currentIndex(), PlungeTab);
}

// Carries the tool's own outputs over to the layer panel and rebuilds the passes for the layer's
// depth. For example, a laser time of 3 on the outputs page appears as 3 in the panel's laser
// delay.
void TToolDialog::ApplyToolToLay(int La, int Par, int Plun) {
    (void)Par;
    if (!TToolArr::InRange(La)) {
        return;
    }
    // The plunge page shows tab Plun (PlungeTab): EditToTool stores it.
    (void)Plun;
    // Must come first: the values copied below are read from ToolCopy, so what was typed on the
    // outputs page has to be there already.
    EditToTool(La, true);
    const TToolOutputs& o = ToolCopy[La].Material.Vystup;
    // These lines change only the panel's controls. The layer's fields in ToolCopy follow when
    // EditToTool next runs.
    filling_ = true;
    Find<QCheckBox>("ChBoxLayLaserUse").setChecked(o.LaserUse);
    SetText("EditLayLaserTime", FloatTrimmed(o.LaserTime));
    if (o.CoolantType < CoolButtons.size()) {
        Find<QRadioButton>(CoolButtons[o.CoolantType]).setChecked(true);
    }
    Find<QCheckBox>("ChBoxLayCoolCross").setChecked(o.CoolantRapid);
    SetText("EditLayChlazTime", FloatTrimmed(o.CoolantTime));
    Find<QCheckBox>("ChBoxLayAirClearingUse").setChecked(o.OfukUse);
    SetText("EditLayOfukCount", std::to_string(o.OfukCount));
    SetText("EditLayOfukTime", FloatTrimmed(o.OfukTime));
    filling_ = false;
    // The present depth is handed back to DepthToTool, which works on ToolCopy, and the pass table
    // is then shown anew from it.
    Extended d = 0;
    MaxDepth(static_cast<std::uint8_t>(La), d, true);
    DepthToTool(d, static_cast<std::uint8_t>(La), true);
    PruchodToEdit(La);
    // Operations are regenerated at once only when no operation dialog is at work and the user has
    // automatic regeneration switched on.
    if (!Glob.OpNew && !Glob.OpEdit && Glob.AutoRegen) {
        RegenOpsByLayer(La);
    }
}

// Puts the other layer's tool on display while the tab stays where it is. The current layer's
// record takes over what is shown when EditToTool next runs.
void TToolDialog::BtnCopyToolClick() {
    LogAdd("Usr:copy tool par");
    // T0, T65 or anything but a tool layer changes nothing (the dialog has said why).
    const int n = AskCopyFromLayer();
    if (TToolArr::InRange(n)) {
        ToolToEdit(n, true);
    }
}

void TToolDialog::BtnGeneralParamClick() {
    LogAdd("Usr:General param");
    const int La = CurrentLayer();
    // Stored first, because ToolToEdit refills every control from ToolCopy after the parameter
    // dialog closes and would otherwise drop unsaved typing.
    EditToTool(La, true);
    // An existing parameter dialog under the main window is used again. The search covers nested
    // children, so with a parent window it also finds the one made here on an earlier click.
    auto* general =
        parentWidget() != nullptr ? parentWidget()->findChild<TGenParamDialog*>() : nullptr;
    if (general == nullptr) {
        general = &pool_.Make<TGenParamDialog>(this);
    }
    general->exec();
    ToolToEdit(La, true);
}

// Stores the controls first, so the test works with what is typed rather than with the last stored
// tool.
void TToolDialog::BtnToolTestClick() {
    const int La = CurrentLayer();
    EditToTool(La, true);
    Extended r = 0;
    if (ToolDistLa(La, r, DeepestPassDepth, true)) {
        // Rounds to five decimals by scaling: 1.2345678 becomes 123456.78, then 123457, and is
        // shown as 1.23457.
        const Extended shown =
            static_cast<Extended>(RoundHalfEven(r * TestRounding)) / TestRounding;
        TheUi().ShowMessage(Msg[MsgAxisDistance] + "\n\r" + Msg[MsgAtDeepest] +
                            FloatToGeneralText(shown));
    } else {
        TheUi().ShowMessage(Msg[MsgNoAxisDistance]);
    }
}

void TToolDialog::BtnReportClick() {
    LogAdd("Usr:Gen. tool report");
    std::string name;
    if (!TheUi().SaveFileDialog(ReportFilter, Glob.ProgramDir, name)) {
        return;
    }
    // Done only after a file was chosen, so that cancelling the file dialog stores nothing. The
    // report then includes the layer on display.
    EditToTool(CurrentLayer(), true);
    SaveToolReport(name);
}

void TToolDialog::BtnSaveSetClick() {
    LogAdd("Usr:Save SET file");
    std::string chosen;
    if (!TheUi().SaveFileDialog(SetFilter, ToolFolder(), chosen)) {
        return;
    }
    // The extension is fixed before the file is looked for, so the question about overwriting
    // concerns the name that is really written.
    const std::string name = ForcedExtension(chosen, SetExtension);
    std::error_code ec;
    if (std::filesystem::exists(name, ec)) {
        if (TheUi().MessageDlg(Msg[MsgOverwrite], DlgType::Confirmation, DlgButtons::OkCancel) !=
            mrOk) {
            return;
        }
        // The section is appended to what the file holds: an old set must not come first.
        std::filesystem::remove(name, ec);
    }
    EditToTool(CurrentLayer(), true);
    // The window title names the file only once the set has been written.
    if (MillsetToFile(name, true, true)) {
        setWindowTitle(QString::fromUtf8(FormCaption) + " " + Q(name));
    }
}

void TToolDialog::BtnOpenSetClick() {
    LogAdd("Usr:Load SET file");
    std::string name;
    if (!TheUi().OpenFileDialog(SetFilter, ToolFolder(), name)) {
        return;
    }
    FileToMillset(name, true);
    // The controls are refilled without being stored first, so that the layer on display shows the
    // loaded set and not the old typing.
    ToolToEdit(CurrentLayer(), true);
    RecalcRezPodAll();
    setWindowTitle(QString::fromUtf8(FormCaption) + " " + Q(name));
}

// Only the enabled state changes; the tick itself stays and is stored even while the box is
// disabled.
void TToolDialog::ObrobClick() {
    Find<QCheckBox>("ChBoxLayNoRetreat")
        .setEnabled(Find<QRadioButton>("RBtnLayObject").isChecked());
}

// Switches ap or ae between millimetres and a share of the diameter, converting the number so that
// the depth stays the same. With a diameter of 8 mm, 2 mm becomes 2 / 0.08 = 25 %, and 25 %
// becomes 25 * 8 / 100 = 2 mm. Text, button and flag must change together, because the flag in
// ToolCopy alone tells how the stored number is meant.
void TToolDialog::UnitsClick(bool ap) {
    Extended d = 0;
    // The diameter comes from the edit, not from ToolCopy, so a freshly typed one counts. An
    // unreadable one is taken as 0.
    if (!ReadTypedNumber(Text("EditToolDSpodni"), d)) {
        d = 0;
    }
    TToolTech& tech = ToolCopy[CurrentLayer()].Material.Tech;
    bool& percent = ap ? tech.ApPercent : tech.AePercent;
    const char* edit = ap ? "EditToolAp" : "EditToolAe";
    auto& button = Find<QPushButton>(ap ? "SbtnToolApUnits" : "SBtnToolAeUnits");
    Extended v = 0;
    if (!ReadTypedNumber(Text(edit), v)) {
        return;
    }
    if (!percent) {
        // A percentage of no diameter has no meaning: the switch is refused.
        if (!(d > 0)) {
            return;
        }
        // Without filling_, the new text would start a recalculation while the flag still names
        // the old unit.
        filling_ = true;
        SetText(edit, RezPodText(v / (d / 100)));
        filling_ = false;
        button.setText(StrPercent);
        percent = true;
        return;
    }
    filling_ = true;
    SetText(edit, RezPodText(v * d / 100));
    filling_ = false;
    button.setText(StrMm);
    percent = false;
}

void TToolDialog::BtnToolCalculateAngleClick() {
    const int La = CurrentLayer();
    // The calculation reads the record, so the typed geometry is stored first; the layer panel and
    // the passes aren't needed for it.
    EditToTool(La, false);
    Extended angle = 0;
    if (ConeAngleFromHeight(ToolCopy[La], angle)) {
        // If no angle can be worked out, the edit keeps what it shows.
        SetText("EditToolU", FloatToGeneralText(angle));
    }
}

void TToolDialog::BtnLayConstIncrementClick() {
    LogAdd("Usr:Incremental pass table");
    const int La = CurrentLayer();
    // The whole page is stored beforehand because ToolToEdit refills everything after the new
    // passes are made. If ConstIncrementPasses returns false, the controls stay as typed.
    EditToTool(La, true);
    if (ConstIncrementPasses(CellsToGrid(), Glob.SpolParObr.VelUnit, ToolCopy[La].Pruchod)) {
        ToolToEdit(La, true);
    }
}

// Empties only the table on the screen. The passes in ToolCopy stay until the layer is next
// stored.
void TToolDialog::BtnLayClearTabClick() {
    LogAdd("Usr:Delete pass table");
    TPassGrid grid;
    NumberPassGrid(grid);
    GridToCells(grid);
}

// Trades the plunge kind shown by the shared controls. PlungeTab still names the old kind while
// the controls are stored, and changes only after the new kind is loaded; changed earlier, the old
// values would overwrite the new kind. EnablePlungeMethods reads PlungeTab and so comes last.
void TToolDialog::TabControlToolPlungeChange(int index) {
    const int La = CurrentLayer();
    EditToToolPlunge(La, PlungeTab, *this, ToolCopy);
    filling_ = true;
    PlungeToEdit(La, index, *this, ToolCopy);
    filling_ = false;
    HelixDiaToHoleDia();
    PlungeTab = index;
    ShowToolPlungeImage(PlungeTab,
                        ToolCopy[La].Material.Zapich[static_cast<std::size_t>(index)].Method);
    EnablePlungeMethods();
}

// Enables the methods that the tool's type allows for the current plunge kind, through a table of
// member pointers indexed by kind and method. A type or kind outside its range leaves the buttons
// as they are. The default types allow no method, so with them all the buttons are disabled.
void TToolDialog::EnablePlungeMethods() {
    const int type = ToolCopy[CurrentLayer()].ToolType;
    if (type < 0 || static_cast<std::size_t>(type) >= Glob.MillToolType.size() || PlungeTab < 0 ||
        PlungeTab >= PlungeKindCount) {
        return;
    }
    const TToolType& tt = Glob.MillToolType[static_cast<std::size_t>(type)];
    for (std::size_t m = 0; m < PlungeMethodButtons.size(); ++m) {
        Find<QRadioButton>(PlungeMethodButtons[m])
            .setEnabled(tt.*PlunEnaField[static_cast<std::size_t>(PlungeTab)][m]);
    }
}

// Follows a click on a method: with no button checked it takes pmVert. Only the display changes
// here, and the record gets the method when the plunge page is stored.
void TToolDialog::SetPlunge() {
    const TPlungeMethod m = CheckedPlungeMethod(*this, pmVert);
    ShowPlungeGroup(*this, m);
    ShowToolPlungeImage(PlungeTab, m);
    HelixDiaToHoleDia();
}

void TToolDialog::ShowToolPlungeImage(int kind, int method) {
    ShowPlungeMethodControls(*this, kind, method);
}

// The helix and hole edits each update the other when typed in. filling_ breaks the circle:
// without it, writing one would fire the handler of the other, and so on.
void TToolDialog::HelixDiaToHoleDia() {
    filling_ = true;
    ::HelixDiaToHoleDia(*this, helixToolDia_);
    filling_ = false;
}

// The way back, for typing into the hole edit. Both directions work with the same helixToolDia_,
// so that the two edits agree.
void TToolDialog::HoleDiaToHelixDia() {
    filling_ = true;
    ::HoleDiaToHelixDia(*this, helixToolDia_);
    filling_ = false;
}

// Converts the helix value between millimetres and a share of the stored diameter. For a 6 mm
// tool, 30 % becomes 30 * 6 / 100 = 1.8 mm, and 1.8 mm becomes 1.8 / 0.06 = 30 %.
void TToolDialog::SbtnToolSpiralRadUnitsClick() {
    TTool& t = ToolCopy[CurrentLayer()];
    const Extended D = t.SpodniPrumer;
    // A reference into ToolCopy, so assigning F below changes the record at once.
    bool& F = t.Material.Zapich[static_cast<std::size_t>(PlungeTab)].SpiralRadPercent;
    Extended v = 0;
    if (!ReadTypedNumber(Text("EditToolSpiralRad"), v)) {
        return;
    }
    auto& button = Find<QPushButton>("SbtnToolSpiralRadUnits");
    filling_ = true;
    if (F) {
        SetText("EditToolSpiralRad", RezPodText(v * D / 100));
        button.setText(StrMm);
        F = false;
    } else if (D > 0) {
        // A share of a tool without a diameter has no meaning: the switch is refused.
        SetText("EditToolSpiralRad", RezPodText(v / (D / 100)));
        button.setText(StrPercent);
        F = true;
    }
    filling_ = false;
    // The text was changed under filling_, which kept its handler from running, so the hole edit
    // is brought up to date here.
    HelixDiaToHoleDia();
}

// One edit serves two separate values, FeedPct and FeedTime, and nothing is converted between
// them. With 25 typed as a percentage and a stored time of 1, switching to time keeps 25 in
// FeedPct and shows 1; switching back shows 25 again.
void TToolDialog::FeedButtonClick(bool percent) {
    TToolPlunge& p = ToolCopy[CurrentLayer()].Material.Zapich[static_cast<std::size_t>(PlungeTab)];
    // A click on the button that is checked already changes nothing.
    if (p.FeedPercent == percent) {
        return;
    }
    Extended v = 0;
    if (!ReadTypedNumber(Text("EditToolPlungeFeed"), v)) {
        // The click has already moved the check mark, so the other button is checked again to
        // match the value still shown. Setting it this way sends no clicked signal and does not
        // call this method.
        Find<QRadioButton>(percent ? "RBtnToolFeedTime" : "RBtnToolFeedPercent").setChecked(true);
        return;
    }
    filling_ = true;
    // The text belongs to the mode being left: on a switch to percent it is the time, so it goes
    // into FeedTime before the percentage replaces it.
    if (percent) {
        p.FeedTime = v;
        SetText("EditToolPlungeFeed", FloatToGeneralText(p.FeedPct));
    } else {
        p.FeedPct = v;
        SetText("EditToolPlungeFeed", FloatToGeneralText(p.FeedTime));
    }
    filling_ = false;
    p.FeedPercent = percent;
}

// Recalculates from the field that changed. The recalculation may write to other edits, and
// filling_ keeps those changes from starting new ones.
void TToolDialog::RecalcRezPod(int field) {
    filling_ = true;
    pageFlags_ = rezPod_.Recalc(*this, field);
    filling_ = false;
    PaintPageFlags();
}

// Takes the fields in index order. Each step repaints the page tabs, and pageFlags_ ends up with
// the result of the last one.
void TToolDialog::RecalcRezPodAll() {
    for (int k = 0; k < RezPodFieldCount; ++k) {
        RecalcRezPod(k);
    }
}

// Marks a flagged page with red tab text; the others go back to the palette's colour, so a mark
// disappears once its cause is gone.
void TToolDialog::PaintPageFlags() {
    for (int i = 0; i < RezPodPageCount; ++i) {
        pages_->tabBar()->setTabTextColor(i, pageFlags_[static_cast<std::size_t>(i)]
                                                 ? QColor(Qt::red)
                                                 : palette().color(QPalette::WindowText));
    }
}

// Brings a tool into the current layer. Place 0 asks where from, 1 is the library and 2 a file;
// Shift forces the question whatever is set. File loading is finished inside OpenGeoKeepingPasses,
// so only an accepted library choice sets picked.
void TToolDialog::BtnOpenToolClick(bool shift) {
    const int m = shift ? 0 : Glob.ToolLoc;
    const int La = CurrentLayer();
    LogAdd(std::string("Usr:Select tool from:") + (m == 0 || m == 1 ? "Library"
                                                   : m == 2         ? "File"
                                                                    : ""));
    bool picked = false;
    if (m == 0) {
        // Tells the shared place dialog that it is opening; BtnSaveToolClick sets it to false for
        // saving.
        ToolLocOpen = true;
        picked = ToolLocDialog(*this).Run(StrOpenTool, LocSteps(La), La) == QDialog::Accepted;
    } else if (m == 1) {
        picked = ToolLibOpenDialog(*this).exec() == QDialog::Accepted;
    } else if (m == 2) {
        OpenGeoKeepingPasses(La);
    }
    if (picked) {
        // The library tool with the job material's data; the layer keeps its passes, and the
        // pages of cutting data, plunges and outputs keep what they show (stored next time).
        EditToPruchod(La);
        const TToolPasses passes = ToolCopy[La].Pruchod;
        // Writes over the layer's record, which is why the passes, including those just typed, are
        // set aside before and put back after.
        LibToolToRecord(PickedLibTool, ToolCopy[La]);
        ToolCopy[La].Pruchod = passes;
        ToolToEdit(La, false);
        PruchodToEdit(La);
        RecalcRezPodAll();
    }
    if (ToolLibOpenDialog(*this).ApplyToLayer()) {
        ApplyToolToLay(La, pages_->currentIndex(), PlungeTab);
    }
}

// The file may bring passes of its own into the record, so the layer's typed passes are stored,
// kept aside and restored. If nothing is loaded, neither the record nor the controls are touched
// any further.
void TToolDialog::OpenGeoKeepingPasses(int La) {
    EditToPruchod(La);
    const TToolPasses passes = ToolCopy[La].Pruchod;
    if (OpenToolGeo(La)) {
        ToolCopy[La].Pruchod = passes;
        // The loaded geometry is shown, so the next storing of the page keeps it.
        ToolToEdit(La, false);
        PruchodToEdit(La);
        RecalcRezPodAll();
    }
}

// Gives the place dialog the actions of this dialog as callbacks. The layer is captured by value,
// so a step works on the layer that was current at the click; the dialog itself is captured by
// pointer and has to outlive the steps.
TToolLocSteps TToolDialog::LocSteps(int La) {
    TToolLocSteps steps;
    steps.OpenFile = [this, La] { OpenGeoKeepingPasses(La); };
    steps.SaveFile = [this, La] {
        EditToTool(La, false);
        SaveToolGeo(La);
    };
    steps.SaveLib = [this, La] { SaveToolToLib(La); };
    return steps;
}

// Uses the same place numbers as opening: 0 asks, 1 is the library and 2 a file. The controls are
// stored before the file is written, so the file gets what is on the screen.
void TToolDialog::BtnSaveToolClick(bool shift) {
    const int m = shift ? 0 : Glob.ToolLoc;
    const int La = CurrentLayer();
    if (m == 0) {
        ToolLocOpen = false;
        ToolLocDialog(*this).Run(StrSaveTool, LocSteps(La), La);
    } else if (m == 2) {
        EditToTool(La, false);
        SaveToolGeo(La);
    } else if (m == 1) {
        SaveToolToLib(La);
    }
}

// Chooses among three cases. A match in the first search offers a new library tool on Yes and
// overwrites on No, so it saves either way. A match only in the second search asks before
// replacing or adding the job material's data, and No leaves the library alone. With no match the
// tool is added and a message says so.
void TToolDialog::SaveToolToLib(int La) {
    // The comparisons and the library take the working copy as the dialog shows it.
    EditToTool(La, false);
    const auto yes = [](const std::string& question) {
        return TheUi().MessageDlg(question, DlgType::Confirmation, DlgButtons::YesNo) == mrYes;
    };
    int t = -1;
    bool saved = true;
    if (FindLibTool(La, true, t)) {
        if (yes(Msg[MsgEditingLibTool] + "\r\n\r\n" + Msg[MsgSaveAsNew])) {
            SaveAsNewLibTool(La, t);
        } else {
            OverwriteLibTool(La, t);
        }
    } else if (FindLibTool(La, false, t)) {
        const TToolLib& lib = Glob.ToolLib[static_cast<std::size_t>(t)];
        const TMaterial* job = JobMaterial();
        const std::string jobName = job != nullptr ? job->Jmeno : std::string();
        // An entry for the job's material decides the question: if there is one its data would be
        // replaced, otherwise the material is added to the tool.
        if (MaterialIndexOfMID(lib.Material, Glob.MID) >= 0) {
            saved = yes(Msg[MsgEditingLibTool] + "\r\n" + StrOverwriteLibMaterial + jobName);
            if (saved) {
                OverwriteLibTool(La, t);
            }
        } else {
            saved = yes(Msg[MsgEditingLibTool] + "\r\n" + Msg[MsgNoJobMaterial] + jobName +
                        "\r\n\r\n" + Msg[MsgAddJobMaterial]);
            if (saved) {
                AddMaterialToLibTool(t);
            }
        }
    } else {
        SaveAsNewLibTool(La, -1);
        TheUi().MessageDlg(Msg[MsgSavedToLib], DlgType::Information, DlgButtons::Ok);
    }
    // Reached with false only after a No in the middle case, when nothing was written.
    if (saved) {
        ReleaseDamagedToolLib();
    }
    // The new TID is the tool's now.
    Find<QLabel>("LabToolTID").setText(QString::number(ToolCopy[La].TID));
}

TToolDialog* ToolDialogForm() {
    return TheToolDialog;
}

// A missing dialog counts as cancelled. The layer is handed over before exec, because FormShow
// picks it up while the dialog opens.
int ShowToolDialog(int La) {
    if (TheToolDialog == nullptr) {
        return mrCancel;
    }
    TheToolDialog->SelectLayer(La);
    return TheToolDialog->exec() == QDialog::Accepted ? mrOk : mrCancel;
}

// Makes the dialog once; further calls keep it and only set the two entry points again. Tool opens
// on the last tab, ToolOnLayer on the given layer.
void InstallToolDialog(QWidget* mainWindow) {
    if (TheToolDialog == nullptr) {
        // The main window owns the dialog for the rest of the run.
        TheToolDialog = std::make_unique<TToolDialog>(mainWindow).release();
        // When the main window deletes the dialog, the pointer is cleared, so later calls get null
        // or mrCancel instead of a dead object.
        QObject::connect(TheToolDialog, &QObject::destroyed, [] { TheToolDialog = nullptr; });
    }
    DialogForms().Tool = [] { return ShowToolDialog(0); };
    DialogForms().ToolOnLayer = [](int La) { return ShowToolDialog(La); };
}
