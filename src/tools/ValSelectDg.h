// The selection dialog TValSelectDialog: a drop-down list with OK and Cancel. The caller sets the
// caption and the items, shows it and reads the chosen item after OK (the library's material
// picker).
#pragma once

#include "platform/qt/WidgetPool.h"

#include <QDialog>
#include <string>
#include <vector>

class QComboBox;

class TValSelectDialog : public QDialog {
    Q_OBJECT
public:
    explicit TValSelectDialog(QWidget* owner);
    // Shows the dialog with Items, Selected chosen; after OK Selected is the chosen item.
    int Run(const std::string& Caption, const std::vector<std::string>& Items, int& Selected);

private:
    TWidgetPool pool_;
    QComboBox* select_ = nullptr;
};

// The dialog of the run, made on first use as a child of owner's top window.
TValSelectDialog& ValSelectDialog(QWidget& owner);
