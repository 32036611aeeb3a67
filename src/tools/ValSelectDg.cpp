/*
 * A modal pick-one dialog: Run replaces the items left from the previous call, preselects the
 * caller's index, blocks until OK or Cancel and returns the dialog result.
 */
#include "tools/ValSelectDg.h"

#include "platform/qt/FormFont.h"
#include "platform/qt/OkCancelRow.h"
#include "tools/ToolLibOpenDg.h"

#include <QComboBox>
#include <QVBoxLayout>

TValSelectDialog::TValSelectDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("ValSelectDialog");
    KeepOwnFont(*this);
    auto& layout = pool_.Make<QVBoxLayout>(this);
    select_ = &pool_.Make<QComboBox>(this);
    select_->setObjectName("CBoxSelect");
    layout.addWidget(select_);
    AddOkCancelRow(
        pool_, *this, layout, [this] { accept(); }, [this] { reject(); });
}

int TValSelectDialog::Run(const std::string& Caption, const std::vector<std::string>& Items,
                          int& Selected) {
    setWindowTitle(QString::fromStdString(Caption));
    select_->clear();
    for (const std::string& item : Items) {
        select_->addItem(QString::fromStdString(item));
    }
    select_->setCurrentIndex(Selected);
    const int result = exec();
    if (result == QDialog::Accepted) {
        // Written on OK alone, so after Cancel the caller's index is unchanged. With an empty
        // Items list OK stores -1, which Qt uses for "no current item".
        Selected = select_->currentIndex();
    }
    return result;
}

TValSelectDialog& ValSelectDialog(QWidget& owner) {
    return DialogOfRun<TValSelectDialog>(owner);
}
