/*
 * Shows the error lines held in the shared ErrorDialog() state in a modal window. The handler
 * registered by InstallErrorDialog copies that state into the dialog when it runs, so the state
 * must be filled first.
 */
#include "output/ErrorDg.h"

#include "cam/CamOpDg.h"
#include "output/ErrorDgState.h"

#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

// The list leaves this much of the form's height to the frame.
constexpr int FrameHeight = 80;

} // namespace

TErrorDialog::TErrorDialog(QWidget* owner) : QDialog(owner) {
    setObjectName("ErrorDialog");
    setWindowTitle(QStringLiteral("Seznam chyb"));
    // Qt holds back the resize event of a hidden widget until it is shown, so resizeEvent finds
    // list_ set.
    resize(179, 68);
    auto& layout = pool_.Make<QVBoxLayout>(this);
    list_ = &pool_.Make<QPlainTextEdit>(this);
    list_->setObjectName("ErrorList");
    list_->setPlainText(QStringLiteral("ErrorList"));
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout.addWidget(list_);
}

void TErrorDialog::ShowList() {
    const TErrorDgState& s = ErrorDialog();
    setWindowTitle(QString::fromStdString(s.Caption));
    // Unless both sizes are positive, the dialog keeps its present size.
    if (s.Width > 0 && s.Height > 0) {
        resize(s.Width, s.Height);
    }
    move(s.Left, s.Top);
    QStringList lines;
    for (const std::string& line : s.ErrorList) {
        lines << QString::fromStdString(line);
    }
    list_->setPlainText(lines.join('\n'));
    exec();
}

void TErrorDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // A frame 300 high leaves the list 220; one of 68 would give -12, so 0 is used.
    list_->setMaximumHeight(std::max(0, frameGeometry().height() - FrameHeight));
}

void InstallErrorDialog(QWidget* mainWindow) {
    // The handler keeps the bare pointer, so mainWindow must outlive it.
    SetErrorDgShow([mainWindow] {
        auto* dialog = &OwnedDialog<TErrorDialog>(mainWindow);
        dialog->ShowList();
    });
}
