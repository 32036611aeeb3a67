// The text parameters dialog TTextDialog ("Parametry textu"): the text, its font from one sorted
// list of shape and TrueType fonts, the numeric parameters, the justification and a live preview.
// It edits a copy of the work record and commits it only on OK.
#pragma once

#include "model/TextParams.h"
#include "platform/qt/WidgetPool.h"

#include <QDialog>
#include <QImage>
#include <array>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

class TTextDialog : public QDialog {
    Q_OBJECT
public:
    explicit TTextDialog(QWidget* owner);
    // Shows the dialog over the work record; mrOk after OK (the record then holds the fields).
    int Execute(bool OriginEnabled);
    // Row k of the font list chosen, as a click would choose it.
    void SelectRow(int k);
    int RememberedRow() const { return row_; }
    const QImage& Preview() const { return preview_; }

protected:
    void done(int result) override;

private:
    void BuildControls();
    void FillFields();
    void CommitFields();
    void DrawPreview();
    bool RowIsShapeFont() const;
    std::string RowName() const;

    TWidgetPool pool_;
    std::vector<std::string> fonts_;
    int row_ = 0;            // the font row chosen last; it survives between uses
    bool rowPicked_ = false; // this use's font is the row's (not one the list lacks)
    bool filling_ = false;
    ParText copy_;      // what the preview shows while the dialog is open
    ParText opened_;    // the work record the dialog was opened with
    ParText committed_; // the fields OK committed onto it
    QImage preview_;

    QLineEdit* editString_ = nullptr;
    QListWidget* grid_ = nullptr;
    QComboBox* combo_ = nullptr;
    QLineEdit* editVyska_ = nullptr;
    QLineEdit* editWidthFactor_ = nullptr;
    QLabel* labAngleSpace_ = nullptr;
    QLineEdit* editZkoseni_ = nullptr;
    QLineEdit* editRotace_ = nullptr;
    QCheckBox* mirror_ = nullptr;
    QLineEdit* editMeziRadky_ = nullptr;
    QLineEdit* editOriginX_ = nullptr;
    QLineEdit* editOriginY_ = nullptr;
    std::array<QRadioButton*, 9> justify_{};
    QCheckBox* bold_ = nullptr;
    QCheckBox* italic_ = nullptr;
    QLabel* imgPrev_ = nullptr;
};

// Builds the font list and makes EditTextParams show the dialog, owned by the main window.
void InstallTextDialog(QWidget* mainWindow);
