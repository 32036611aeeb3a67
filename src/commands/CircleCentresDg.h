// The circle special's form TZeltraDialog: a grid of diameter ranges per tool layer.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

class TZeltraDialog : public QDialog {
    Q_OBJECT
public:
    explicit TZeltraDialog(QWidget* owner);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QVBoxLayout layout_;
    QTableWidget strGrid_;
    QHBoxLayout buttons_;
    QPushButton bitBtnOK_, bitBtnCancel_;
};

// Makes the "Speciál Zeltra" menu item show a dialog owned by mainWindow.
void InstallZeltraDialog(QWidget* mainWindow);
