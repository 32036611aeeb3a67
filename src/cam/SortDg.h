// The machining-order dialog TSortDialog: the tool layers to order, the four options, Start,
// the statistics and the progress of the ordering.
#pragma once

#include "platform/qt/WidgetPool.h"

#include <QDialog>

class QProgressBar;

class TSortDialog : public QDialog {
    Q_OBJECT
public:
    explicit TSortDialog(QWidget* owner);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void BitBtnStartClick();
    void CheckAll(bool on);

    TWidgetPool pool_;
    QProgressBar* progress_ = nullptr;
};

void InstallSortDialog(QWidget* mainWindow);
