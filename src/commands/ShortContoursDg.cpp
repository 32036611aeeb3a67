/*
 * Shows the shared OxbridFields in a modal form and takes the typed text back when it closes.
 * InstallOxbridDialog hands over a function that builds a new form for each showing, so the text
 * survives between showings only in OxbridFields. showEvent fills the edits from it, done writes
 * them back and, after OK, starts the run through OxbridOk.
 */
#include "commands/ShortContoursDg.h"

#include "commands/ShortContours.h"

// The child widgets are members and also have this as parent. They are destroyed before the
// QDialog base and detach themselves, so Qt does not delete them a second time.
TOxbridDialog::TOxbridDialog(QWidget* owner)
    : QDialog(owner), layout_(this), labMaxLen_(QString::fromUtf8(OxbridMaxLenLabel), this),
      labMm_("mm", this), labDestLayer_(QString::fromUtf8(OxbridDestLayerLabel), this),
      labPointLayer_(QString::fromUtf8(OxbridPointLayerLabel), this),
      labNote_(QString::fromUtf8(OxbridNote), this), editMaxLen_(this), editDestLayer_(this),
      editPointLayer_(this), bitBtnOK_("OK", this), bitBtnStorno_("Storno", this) {
    setObjectName("OxbridDialog");
    setWindowTitle(QString::fromUtf8(OxbridCaption));
    setModal(true);
    editMaxLen_.setObjectName("EditMaxLen");
    editDestLayer_.setObjectName("EditDestLayer");
    editPointLayer_.setObjectName("EditPointLayer");
    bitBtnOK_.setObjectName("BitBtnOK");
    bitBtnStorno_.setObjectName("BitBtnStorno");
    bitBtnOK_.setDefault(true);
    int row = 0;
    layout_.addWidget(&labMaxLen_, row, 0);
    layout_.addWidget(&editMaxLen_, row, 1);
    layout_.addWidget(&labMm_, row++, 2);
    layout_.addWidget(&labDestLayer_, row, 0);
    layout_.addWidget(&editDestLayer_, row++, 1);
    layout_.addWidget(&labPointLayer_, row, 0);
    layout_.addWidget(&editPointLayer_, row++, 1);
    layout_.addWidget(&labNote_, row++, 0, 1, 3);
    layout_.addWidget(&bitBtnOK_, row, 0);
    layout_.addWidget(&bitBtnStorno_, row, 1, 1, 2);
    connect(&bitBtnOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(&bitBtnStorno_, &QPushButton::clicked, this, &QDialog::reject);
}

void TOxbridDialog::showEvent(QShowEvent* event) {
    editMaxLen_.setText(QString::fromStdString(OxbridFields.EditMaxLen));
    editDestLayer_.setText(QString::fromStdString(OxbridFields.EditDestLayer));
    editPointLayer_.setText(QString::fromStdString(OxbridFields.EditPointLayer));
    QDialog::showEvent(event);
}

// OK, Storno and Escape all end here, so cancelled input is kept too. The fields must be stored
// before OxbridOk, which gets no arguments. Its result is not used: the form also closes after a
// refusal.
void TOxbridDialog::done(int result) {
    OxbridFields.EditMaxLen = editMaxLen_.text().toStdString();
    OxbridFields.EditDestLayer = editDestLayer_.text().toStdString();
    OxbridFields.EditPointLayer = editPointLayer_.text().toStdString();
    if (result == QDialog::Accepted) {
        OxbridOk();
    }
    QDialog::done(result);
}

void InstallOxbridDialog(QWidget* mainWindow) {
    SetOxbridShow([mainWindow] {
        TOxbridDialog form(mainWindow);
        form.exec();
    });
}
