// The statistics dialog TLengthDialog: per layer the path length and the estimated plunge,
// feed, rapid and dwell times, with totals.
#pragma once

#include "platform/qt/WidgetPool.h"

#include <QDialog>

class QTableWidget;

class TLengthDialog : public QDialog {
    Q_OBJECT
public:
    explicit TLengthDialog(QWidget* owner);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    void FormShow();
    void SetCell(int row, int col, const std::string& text);

    TWidgetPool pool_;
    QTableWidget* grid_ = nullptr;
    QWidget* ok_ = nullptr;
};

// Makes STATISTIC show the dialog, owned by the main window.
void InstallLengthDialog(QWidget* mainWindow);
