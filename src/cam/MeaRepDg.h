// The pocket report dialog TReportDialog: a read-only table of the kinds of fill results, their
// status and the counts the last caller wrote.
#pragma once

#include "platform/qt/WidgetPool.h"

#include <QDialog>

class QTableWidget;

class TReportDialog : public QDialog {
    Q_OBJECT
public:
    explicit TReportDialog(QWidget* owner);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    TWidgetPool pool_;
    QTableWidget* grid_ = nullptr;
};

void InstallReportDialog(QWidget* mainWindow);
