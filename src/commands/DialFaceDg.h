// The dial-face special's form TVelmoraDialog: load a measurement protocol, then generate.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

class TVelmoraDialog : public QDialog {
    Q_OBJECT
public:
    explicit TVelmoraDialog(QWidget* owner);

protected:
    void done(int result) override;

private:
    QVBoxLayout layout_;
    QPushButton btnLoad_;
    QHBoxLayout buttons_;
    QPushButton bitBtnOK_, bitBtnStorno_;
};

// Makes the "Speciál Velmora" menu item show a dialog owned by mainWindow.
void InstallVelmoraDialog(QWidget* mainWindow);
