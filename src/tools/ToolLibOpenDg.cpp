/*
 * Builds the pick dialog once and refills it on each show: FormShow sets the boxes from
 * PickTypeFilter, then FillList turns the result of LibPickRows into list rows and keeps in
 * rowMap_ which library tool a row stands for. A click on a filter box changes PickTypeFilter and
 * refills the list; a selected row writes PickedLibTool and enables OK. Both are globals, so
 * filter and pick outlast the dialog. Accepting and rejecting both end in done, which logs the
 * selection before closing.
 */
#include "tools/ToolLibOpenDg.h"

#include "mainwin/Texts.h"
#include "model/Global.h"
#include "model/UniLog.h"
#include "tools/ToolLibEdit.h"
#include "tools/ToolLibPick.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int TypeBoxes = 13;
constexpr int MillBoxes = 9;
constexpr int FlagBoxes = 10; // boxes 10 to 12 change no flag

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

TToolLibOpenDialog::TToolLibOpenDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("ToolLibOpenDialog");
    setWindowTitle(QString::fromUtf8("Otevřít nástroj z knihovny"));
    auto& layout = pool_.Make<QVBoxLayout>(this);
    auto& head = pool_.Make<QHBoxLayout>();
    auto& mat = pool_.Make<QLabel>(QString::fromUtf8("Nástroje pro materiál:"), this);
    mat.setObjectName("LabMat");
    auto& matInfo = pool_.Make<QLabel>(this);
    matInfo.setObjectName("LabMatInfo");
    head.addWidget(&mat);
    head.addWidget(&matInfo, 1);
    layout.addLayout(&head);
    auto& body = pool_.Make<QHBoxLayout>();
    list_ = &pool_.Make<QListWidget>(this);
    list_->setObjectName("LboxTools");
    body.addWidget(list_, 1);
    auto& boxes = pool_.Make<QVBoxLayout>();
    for (int i = 0; i < TypeBoxes; ++i) {
        auto& b = pool_.Make<QCheckBox>(this);
        b.setObjectName("ChBoxTType" + QString::number(i));
        types_[static_cast<std::size_t>(i)] = &b;
        boxes.addWidget(&b);
        // The lambda takes i by value, since the loop variable is gone when the click arrives.
        connect(&b, &QCheckBox::clicked, this, [this, i] { FilterClicked(i); });
    }
    auto& all = pool_.Make<QPushButton>(QString::fromUtf8("Všechny / žádný"), this);
    all.setObjectName("SbtnShowAll");
    connect(&all, &QPushButton::clicked, this, [this] { FilterClicked(-1); });
    boxes.addWidget(&all);
    boxes.addStretch(1);
    body.addLayout(&boxes);
    layout.addLayout(&body);
    apply_ = &pool_.Make<QCheckBox>(
        QString::fromUtf8("Použít parametry nástroje do nastavení hladiny"), this);
    apply_->setObjectName("ChBoxApply");
    layout.addWidget(apply_);
    auto& buttons = pool_.Make<QHBoxLayout>();
    buttons.addStretch(1);
    ok_ = &pool_.Make<QPushButton>(QStringLiteral("OK"), this);
    ok_->setObjectName("BitBtnOk");
    ok_->setDefault(true);
    auto& cancel = pool_.Make<QPushButton>(QStringLiteral("Cancel"), this);
    cancel.setObjectName("BitBtnCancel");
    buttons.addWidget(ok_);
    buttons.addWidget(&cancel);
    layout.addLayout(&buttons);
    connect(ok_, &QPushButton::clicked, this, [this] {
        LogAdd("Usr:ok");
        accept();
    });
    connect(&cancel, &QPushButton::clicked, this, [this] {
        LogAdd("Usr:cancel");
        reject();
    });
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { RowClicked(row); });
    // A double click accepts without passing the OK button, so the current row is checked here;
    // the tool itself was already stored by RowClicked.
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
        if (list_->currentRow() >= 0) {
            accept();
        }
    });
}

bool TToolLibOpenDialog::ApplyToLayer() const {
    return apply_->isChecked();
}

// The dialog object is reused during the run, so its contents are refreshed on showing and not in
// the constructor.
void TToolLibOpenDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// Brings the reused dialog up to date with the job. The apply box starts from
// Glob.AutoApplyToolOpen each time, not from its last state, and the material label is empty when
// the job has no material.
void TToolLibOpenDialog::FormShow() {
    shown_ = false;
    LogAdd("Sys:ToolLibOpenDg Open");
    const TMaterial* job = JobMaterial();
    findChild<QLabel*>("LabMatInfo")->setText(job != nullptr ? Q(job->Jmeno) : QString());
    apply_->setChecked(Glob.AutoApplyToolOpen);
    for (int i = 0; i < TypeBoxes; ++i) {
        QCheckBox& b = *types_[static_cast<std::size_t>(i)];
        if (i < FlagBoxes + 2) {
            b.setChecked(PickTypeFilter[static_cast<std::size_t>(i)]);
        }
        // Hidden first, then shown again below for job types up to 3, so a box left visible by an
        // earlier job does not stay.
        b.setVisible(false);
    }
    if (Glob.JobType <= 3) {
        for (int i = 0; i < MillBoxes; ++i) {
            QCheckBox& b = *types_[static_cast<std::size_t>(i)];
            b.setText(Q(StrMillTType[static_cast<std::size_t>(i)]));
            b.setVisible(true);
        }
    }
    ok_->setEnabled(false);
    FillList();
    shown_ = true;
}

// Rebuilds list and rowMap_ together, as a list row is used as an index into rowMap_. With library
// tools 0 and 2 passing the filter, rowMap_ is {0, 2} and row 1 means tool 2.
void TToolLibOpenDialog::FillList() {
    const std::vector<TPickRow> rows = LibPickRows();
    // Clearing and filling move the current row; with signals blocked this does not reach
    // RowClicked, which would take it for a pick and overwrite PickedLibTool.
    list_->blockSignals(true);
    list_->clear();
    rowMap_.clear();
    for (const TPickRow& r : rows) {
        list_->addItem(Q(r.Text));
        rowMap_.push_back(r.LibTool);
    }
    list_->setCurrentRow(-1);
    list_->blockSignals(false);
    // The refill drops the selection, so OK waits for a new row even if one was chosen before the
    // filter changed.
    ok_->setEnabled(false);
}

// The pick is stored at once, before OK, and Cancel does not restore the former one. A caller must
// therefore go by the dialog's result and not by PickedLibTool alone.
void TToolLibOpenDialog::RowClicked(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= rowMap_.size()) {
        return;
    }
    PickedLibTool = rowMap_[static_cast<std::size_t>(row)];
    ok_->setEnabled(true);
}

// A negative box, sent by the button, sets the whole filter; boxes 0 to 9 copy their own check
// mark. setChecked does not emit clicked, so checking the boxes here does not call this method
// again.
void TToolLibOpenDialog::FilterClicked(int box) {
    if (shown_) {
        LogAdd("Usr:All/none");
    }
    if (box < 0) {
        PickTypeFilter.fill(true);
        for (int i = 0; i < FlagBoxes; ++i) {
            types_[static_cast<std::size_t>(i)]->setChecked(true);
        }
    } else if (box < FlagBoxes) {
        PickTypeFilter[static_cast<std::size_t>(box)] =
            types_[static_cast<std::size_t>(box)]->isChecked();
    }
    FillList();
}

void TToolLibOpenDialog::done(int result) {
    const int row = list_->currentRow();
    // The index from rowMap_ goes straight into Glob.ToolLib, so the library must keep its order
    // and size while the dialog is open.
    if (row >= 0 && static_cast<std::size_t>(row) < rowMap_.size()) {
        const TTool& t =
            Glob.ToolLib[static_cast<std::size_t>(rowMap_[static_cast<std::size_t>(row)])].Tool;
        LogAdd("Sys:ToolLibOpenDg Close (ToolName:" + t.JmNastroje +
               ", TID:" + std::to_string(t.TID) +
               (apply_->isChecked() ? ", ApplyToLay:true" : ", ApplyToLay:false") + ")");
    } else {
        LogAdd("Sys:ToolLibDgOpDg Close (no tool selected)");
    }
    QDialog::done(result);
}

// Climbs the parent chain to its end; a widget without a parent is returned itself.
QWidget& TopWindow(QWidget& w) {
    QWidget* top = &w;
    while (top->parentWidget() != nullptr) {
        top = top->parentWidget();
    }
    return *top;
}

TToolLibOpenDialog& ToolLibOpenDialog(QWidget& owner) {
    return DialogOfRun<TToolLibOpenDialog>(owner);
}
