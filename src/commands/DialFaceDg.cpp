/*
 * Shows the modal form through which a dial is loaded and generated. The load button calls
 * VelmoraLoad and leaves the form open, while OK and Cancel both end in done, which runs the
 * generator on acceptance only. InstallVelmoraDialog registers a callback that builds a fresh form
 * for each showing.
 */
#include "commands/DialFaceDg.h"

#include "commands/DialFace.h"

TVelmoraDialog::TVelmoraDialog(QWidget* owner)
    : QDialog(owner), layout_(this), btnLoad_(QString::fromUtf8(VelmoraLoadCaption), this),
      bitBtnOK_(QString::fromUtf8(VelmoraOkCaption), this),
      bitBtnStorno_(QString::fromUtf8(VelmoraCancelCaption), this) {
    setObjectName("VelmoraDialog");
    setWindowTitle(QString::fromUtf8(VelmoraCaption));
    setModal(true);
    btnLoad_.setObjectName("BtnLoad");
    bitBtnOK_.setObjectName("BitBtnOK");
    bitBtnStorno_.setObjectName("BitBtnStorno");
    // Enter generates; the load button only asks for a file.
    btnLoad_.setAutoDefault(false);
    bitBtnOK_.setDefault(true);
    layout_.addWidget(&btnLoad_);
    buttons_.addWidget(&bitBtnOK_);
    buttons_.addWidget(&bitBtnStorno_);
    layout_.addLayout(&buttons_);
    connect(&btnLoad_, &QPushButton::clicked, this, [] { VelmoraLoad(); });
    connect(&bitBtnOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(&bitBtnStorno_, &QPushButton::clicked, this, &QDialog::reject);
}

// QDialog's accept and reject both arrive here. The generator runs before the form closes, and its
// result does not stop the closing.
void TVelmoraDialog::done(int result) {
    if (result == QDialog::Accepted) {
        VelmoraGenerate();
    }
    QDialog::done(result);
}

void InstallVelmoraDialog(QWidget* mainWindow) {
    SetVelmoraShow([mainWindow] {
        TVelmoraDialog form(mainWindow);
        form.exec();
    });
}
