// The common machining parameters dialog TGenParamDialog: rapid feed and its unit, travel and
// plunge heights, the stock's origin, size and material, and a note.
#pragma once

#include "platform/qt/WidgetPool.h"

#include <QDialog>

class TGenParamDialog : public QDialog {
    Q_OBJECT
public:
    explicit TGenParamDialog(QWidget* owner);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void FormShow();
    void UnitClicked(bool perMin);
    void BitBtnOKClick();

    template <typename T>
    T& Find(const char* name) const;

    TWidgetPool pool_;
    bool perMinShown_ = false;
};
