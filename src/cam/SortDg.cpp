/*
 * Builds the modal dialog that gathers the ticked layers and four options and hands them to
 * SortStart, whose progress drives the vertical bar. The controls are not kept as members: the
 * constructor gives each an object name, and the later methods look it up by that name, so a
 * renamed control must be changed in both places. Showing the dialog clears the ticks and the bar.
 * Start leaves it open, so several orderings can be run before it is closed. InstallSortDialog
 * registers the function that opens it.
 */
#include "cam/SortDg.h"

#include "cam/CamOpDg.h"
#include "cam/SortDgState.h"
#include "commands/ClipCmds.h"
#include "model/UniLog.h"
#include "platform/qt/FitToScreen.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int LayerColumns = 4;

// The n·n/2 in the last paragraph follows from the chain in SortLayer, which scans all remaining
// entities for each place: 10000 entities need about 50 million comparisons.
const char* const HelpText =
    "OBSAH SKUPIN: skupiny se třídí i uvnitř, rekurzivně; jinak zůstává pořadí uvnitř skupin "
    "beze změny.\n\n"
    "Skupiny složené z objektů v několika hladinách se třídí špatně: DĚLENÍ SKUPIN nejprve "
    "rozdělí každou takovou skupinu na skupiny po jedné hladině.\n\n"
    "SPOJOVÁNÍ PLINE se nejprve pokusí spojit všechny polyliny hladiny, což může hodně snížit "
    "počet zápichů do materiálu a výjezdů z něj.\n\n"
    "ZMĚNY SMĚRU POLYLIN dále zkracují přejezdy obracením polylin: vhodné pro gravírování, "
    "nevhodné tam, kde záleží na směru obrábění, jako při frézování.\n\n"
    "Počet výpočtů je n·n/2: nad asi 10000 objektů je lépe je nejprve seskupit ručně nebo "
    "rozložit do více hladin.";

// Serves as both the caption and the object name of a layer's check box, so creation and lookup
// cannot drift apart; layer 7 gives "T7".
QString LayerItem(int La) {
    return QStringLiteral("T%1").arg(La);
}

} // namespace

TSortDialog::TSortDialog(QWidget* owner) : QDialog(owner) {
    setObjectName("SortDialog");
    setWindowTitle(QStringLiteral("Automatické třídění"));
    auto& layout = pool_.Make<QHBoxLayout>(this);
    auto& left = pool_.Make<QVBoxLayout>();
    auto& heading = pool_.Make<QLabel>(QStringLiteral("Hladina"), this);
    heading.setObjectName("LabLayer");
    left.addWidget(&heading);
    auto& list = pool_.Make<QWidget>(this);
    list.setObjectName("CheckListBox");
    auto& grid = pool_.Make<QGridLayout>(&list);
    for (int La = 1; La <= 64; ++La) {
        auto& item = pool_.Make<QCheckBox>(LayerItem(La), &list);
        item.setObjectName(LayerItem(La));
        // Fills the grid row by row from zero-based positions: layer 4 goes to row 0, column 3,
        // layer 5 to row 1, column 0, and layer 64 to row 15, column 3.
        grid.addWidget(&item, (La - 1) / LayerColumns, (La - 1) % LayerColumns);
    }
    // The list of layers scrolls on a small screen, as a list box does; the buttons below it
    // stay in view.
    left.addWidget(&ScrolledPage(pool_, *this, list, *this), 1);
    const auto button = [&](QBoxLayout& into, const char* name, const char* caption) {
        auto& b = pool_.Make<QPushButton>(QString::fromUtf8(caption), this);
        b.setObjectName(name);
        into.addWidget(&b);
        return &b;
    };
    auto& choice = pool_.Make<QHBoxLayout>();
    connect(button(choice, "BtnNone", "Žádná hladina"), &QPushButton::clicked, this,
            [this] { CheckAll(false); });
    connect(button(choice, "BtnAll", "Všechny hladiny"), &QPushButton::clicked, this,
            [this] { CheckAll(true); });
    left.addLayout(&choice);
    for (const auto& [name, caption] :
         {std::pair{"ChBoxSortGroup", "Obsah skupin"}, std::pair{"ChBoxDivGroup", "Dělení skupin"},
          std::pair{"ChBoxJoin", "Spojování pline"}, std::pair{"ChBoxPlineSwap1", "Změny směrů"}}) {
        auto& c = pool_.Make<QCheckBox>(QString::fromUtf8(caption), this);
        c.setObjectName(name);
        left.addWidget(&c);
    }
    // The second line of the caption "Změny směrů" above it. Despite its name it is a plain label,
    // so it holds no option and clicking it does not toggle the check box.
    auto& swap2 = pool_.Make<QLabel>(QStringLiteral("polylin"), this);
    swap2.setObjectName("ChBoxPlineSwap2");
    left.addWidget(&swap2);
    auto& buttons = pool_.Make<QHBoxLayout>();
    auto* start = button(buttons, "BitBtnStart", "Start");
    start->setDefault(true);
    connect(start, &QPushButton::clicked, this, [this] { BitBtnStartClick(); });
    connect(button(buttons, "BitBtnExit", "Konec"), &QPushButton::clicked, this, [this] {
        LogAdd("Usr:End");
        reject();
    });
    connect(button(buttons, "BtnStatistika", "Statistika"), &QPushButton::clicked, this, [] {
        LogAdd("Usr:Stats show");
        // The statistics function is an optional hook; calling an empty std::function would throw,
        // so the button only logs when none is installed.
        if (DialogForms().Length) {
            DialogForms().Length();
        }
    });
    left.addLayout(&buttons);
    layout.addLayout(&left);
    progress_ = &pool_.Make<QProgressBar>(this);
    progress_->setObjectName("ProgressBar");
    progress_->setOrientation(Qt::Vertical);
    progress_->setRange(0, 100);
    layout.addWidget(progress_);
    auto& help = pool_.Make<QPlainTextEdit>(this);
    help.setObjectName("MemoHelp");
    help.setReadOnly(true);
    help.setPlainText(QString::fromUtf8(HelpText));
    layout.addWidget(&help);
}

// The lookup result is used without a null check, so this range must stay within the layers for
// which the constructor made check boxes.
void TSortDialog::CheckAll(bool on) {
    for (int La = 1; La <= 64; ++La) {
        findChild<QCheckBox*>(LayerItem(La))->setChecked(on);
    }
}

void TSortDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    LogAdd("Sys:SortDg Open");
    for (const char* name : {"ChBoxJoin", "ChBoxSortGroup", "ChBoxDivGroup", "ChBoxPlineSwap1"}) {
        findChild<QCheckBox*>(name)->setChecked(false);
    }
    progress_->setValue(0);
    CheckAll(false);
}

void TSortDialog::BitBtnStartClick() {
    const auto on = [this](const char* name) { return findChild<QCheckBox*>(name)->isChecked(); };
    TSortOptions opt;
    opt.SortGroup = on("ChBoxSortGroup");
    opt.DivGroup = on("ChBoxDivGroup");
    opt.Join = on("ChBoxJoin");
    opt.PlineSwap = on("ChBoxPlineSwap1");
    // The array counts from zero, so the box T1 sets layers[0], as SortStart expects.
    bool layers[64] = {};
    for (int La = 1; La <= 64; ++La) {
        layers[La - 1] = findChild<QCheckBox*>(LayerItem(La))->isChecked();
    }
    // Runs on this thread and returns once the ordering is done. Each ticked layer reports from 0
    // again, so the bar restarts per layer; it shows the share of comparisons, not of entities.
    // With four entities it reads 44 after the first is placed, as (16 - 9) * 100 / 16 is 43.75.
    SortStart(opt, layers, [this](int value) { progress_->setValue(value); });
}

// QDialog sends accept, reject, Escape and the window's close button through done, so the closing
// is logged here whichever way the user leaves.
void TSortDialog::done(int result) {
    LogAdd("Sys:SortDg Close");
    QDialog::done(result);
}

void InstallSortDialog(QWidget* mainWindow) {
    // The pointer is captured as it is, so the main window must outlive the installed hook. The
    // result of exec is ignored, because the work is done by Start while the dialog is still open.
    SetSortDgShow([mainWindow] {
        auto* dialog = &OwnedDialog<TSortDialog>(mainWindow);
        dialog->exec();
    });
}
