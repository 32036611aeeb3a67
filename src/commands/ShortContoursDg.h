// The short-contour special's form TOxbridDialog: the length, the target layer and the layer of
// the centre points.
#pragma once

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class TOxbridDialog : public QDialog {
    Q_OBJECT
public:
    explicit TOxbridDialog(QWidget* owner);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QGridLayout layout_;
    QLabel labMaxLen_, labMm_, labDestLayer_, labPointLayer_, labNote_;
    QLineEdit editMaxLen_, editDestLayer_, editPointLayer_;
    QPushButton bitBtnOK_, bitBtnStorno_;
};

// Makes the "Oxbrid" menu item show a dialog owned by mainWindow.
void InstallOxbridDialog(QWidget* mainWindow);
