/*
 * Runs a modal list of CAM operations and reports the row picked, while the mouse over the list
 * drives a status hint and a highlight in the view. Choose fills the list and keeps the operation
 * numbers in ops_, so that a row can be turned back into its operation. Mouse moves reach the form
 * through an event filter, and TOpList.LastHintIndex remembers the operation last hinted.
 */
#include "mainwin/SelOpsDg.h"

#include "cam/CamOp.h"
#include "mainwin/FormHost.h"
#include "mainwin/SmallDlgs.h"
#include "mainwin/Texts.h"
#include "model/Global.h"
#include "model/UniLog.h"
#include "platform/Ui.h"

#include <QCursor>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace {
constexpr const char* FormCaption = "Výběr";
// The hint stands this far below the mouse pointer.
constexpr int HintBelowCursor = 20;
} // namespace

TSelOpsDialog::TSelOpsDialog(QWidget* owner) : TLoggedDialog(owner, "SelOpsDialog", "SelOpsDg") {
    setWindowTitle(QString::fromUtf8(FormCaption));
    auto& layout = pool_.Make<QVBoxLayout>(this);
    list_ = &pool_.Make<QListWidget>(this);
    list_->setObjectName("ListBoxOps");
    // Without tracking, Qt sends move events only while a button is held, and hovering would show
    // no hint.
    list_->setMouseTracking(true);
    list_->viewport()->installEventFilter(this);
    layout.addWidget(list_);
    ok_ = &pool_.Make<QPushButton>(QStringLiteral("Ok"), this);
    ok_->setObjectName("SbtnOk");
    layout.addWidget(ok_);
    connect(list_, &QListWidget::itemClicked, this, [this] {
        if (list_->currentRow() > -1) {
            ok_->setEnabled(true);
        }
    });
    connect(ok_, &QPushButton::clicked, this, [this] { done(mrOk); });
}

TSelOpsDialog::~TSelOpsDialog() {
    // The list is freed before this form's own base: no event of its freeing may reach us.
    list_->viewport()->removeEventFilter(this);
}

int TSelOpsDialog::Choose(const std::vector<int>& Ops, int& Chosen) {
    ops_ = Ops;
    list_->clear();
    for (const int k : Ops) {
        list_->addItem(QString::fromStdString(TOpList.Cam[static_cast<std::size_t>(k)].Name));
    }
    const int result = exec();
    // A row, not an operation number; -1 when the list has no current line.
    Chosen = list_->currentRow();
    return result;
}

void TSelOpsDialog::FormShow() {
    ok_->setEnabled(false);
}

bool TSelOpsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_->viewport() && event->type() == QEvent::MouseMove) {
        ListBoxOpsMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
    }
    // The move is only observed: the base still decides whether the event goes on to the list.
    return TLoggedDialog::eventFilter(watched, event);
}

void TSelOpsDialog::ListBoxOpsMouseMove(const QPoint& Pos) {
    const QListWidgetItem* item = list_->itemAt(Pos);
    if (item == nullptr) {
        if (TOpList.LastHintIndex > -1) {
            QToolTip::hideText();
        }
        // Forgetting the operation lets the hint appear again when the mouse returns to the same
        // line.
        TOpList.LastHintIndex = -1;
        return;
    }
    // With ops_ {4, 9}, row 1 gives operation 9.
    const int k = ops_[static_cast<std::size_t>(list_->row(item))];
    if (k == TOpList.LastHintIndex) {
        return;
    }
    CamOpParentsToHighlight(k);
    QToolTip::hideText();
    TOpList.LastHintIndex = k;
    const std::size_t status = TOpList.Cam[static_cast<std::size_t>(k)].Status;
    // A status beyond the text table shows the unknown text instead of indexing past its end.
    const std::string& text = status < OpStatusText.size() ? OpStatusText[status] : StrUnknown;
    QToolTip::showText(QCursor::pos() + QPoint(0, HintBelowCursor), QString::fromStdString(text),
                       list_);
    if (TFormHost* host = FormHost()) {
        host->RepaintView();
    }
}

void InstallSelOpsDialog(QWidget* mainWindow) {
    auto* form = std::make_unique<TSelOpsDialog>(mainWindow).release();
    SmallDialogs().SelOps = [form](const std::vector<int>& Ops, int& Chosen) {
        return form->Choose(Ops, Chosen);
    };
}
