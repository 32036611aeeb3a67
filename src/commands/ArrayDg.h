// The dialogs of ALIGN, RECTARR and POLARARR: TAlignDialog (the reference point of the envelope
// and whether the envelope is added), TArrRectDialog (rows, columns and their distances) and
// TArrPolarDialog (count and angle increment). They live for the whole run, show the values of
// ArrayDialogs() and write back what they hold when they close.
#pragma once

#include "mainwin/LoggedDg.h"

class QLineEdit;

class TAlignDialog : public TLoggedDialog {
    Q_OBJECT
public:
    explicit TAlignDialog(QWidget* owner);

protected:
    void FormShow() override;
    void done(int result) override;
    void reject() override;

private:
    void MiddleCenterClick(const char* name);
};

class TArrRectDialog : public TLoggedDialog {
    Q_OBJECT
public:
    explicit TArrRectDialog(QWidget* owner);

protected:
    void FormShow() override;
    void done(int result) override;
    void reject() override;
    std::string CloseLine() const override;

private:
    QLineEdit* rowCount_ = nullptr;
    QLineEdit* colCount_ = nullptr;
    QLineEdit* rowDist_ = nullptr;
    QLineEdit* colDist_ = nullptr;
};

class TArrPolarDialog : public TLoggedDialog {
    Q_OBJECT
public:
    explicit TArrPolarDialog(QWidget* owner);

protected:
    void FormShow() override;
    void done(int result) override;
    void reject() override;
    std::string CloseLine() const override;

private:
    QLineEdit* count_ = nullptr;
    QLineEdit* angle_ = nullptr;
};

// Creates the three dialogs for the main window and makes their commands show them.
void InstallArrayDialogs(QWidget* mainWindow);
