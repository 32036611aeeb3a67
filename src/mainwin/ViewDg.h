// The layer and display dialog TViewDialog ("Zobrazení"): the layer table, the direction and
// order-view styles, the active layer and the display mode, committed on OK; and the buttons
// that delete, insert and swap tool layers at once.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>
#include <string>

// A colour circle: its colour is read on OK; a press runs the colour dialog.
class TColorCircle : public QToolButton {
    Q_OBJECT
public:
    TColorCircle();
    int Color() const { return color_; }
    void SetColor(int bgr);

private:
    int color_ = 0;
};

class TViewDialog : public QDialog {
    Q_OBJECT
public:
    explicit TViewDialog(QWidget* parent = nullptr);

    // Writes the tool names onto the 64 tool buttons and checks the active layer's radio.
    void AktualizaceNastroju();
    // The text cut at its end until it fits the width of a tool button.
    std::string ZkratJmeno(const std::string& text) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    static constexpr int SpecialRows = 4;
    static constexpr int DirCount = 5;
    static constexpr int SortColorCount = 5;

    struct TLayerRow {
        QCheckBox Show;
        TColorCircle Color;
        QRadioButton Active;
        QPushButton Tool;
    };

    void BuildLayerPage();
    void BuildDirPage();
    void BuildSortPage();
    void FormShow();
    void BitBtnOKClick();
    void SetAllShown(bool shown);

    QVBoxLayout layout_;
    QTabWidget pages_;
    QWidget layerPage_, dirPage_, sortPage_, helpPage_;
    QGridLayout layerLayout_;
    QLabel titles_;
    std::array<QHBoxLayout, SpecialRows> specialLines_;
    QScrollArea scrollBox_;
    QWidget rowsBox_;
    QGridLayout rowsLayout_;
    std::array<TLayerRow, 64> rows_;
    std::array<TLayerRow, SpecialRows> special_;
    QGroupBox howBox_;
    QVBoxLayout howLayout_;
    QRadioButton rBtnUp_, rBtnDn_, rBtnZero_;
    QPushButton btnAll_, btnNone_, btnInsert_, btnChange_, btnDelete_;
    QGridLayout dirLayout_;
    std::array<TColorCircle, DirCount> dirColor_;
    std::array<QCheckBox, DirCount> dirShow_;
    QCheckBox chBoxArrow_;
    QGridLayout sortLayout_;
    QLabel sortNote_;
    std::array<TColorCircle, SortColorCount> sortColor_;
    std::array<QLabel, SortColorCount> sortLabel_;
    QCheckBox chBoxSortCross_, chBoxSortArrow_, chBoxNum_;
    QVBoxLayout helpLayout_;
    QPlainTextEdit helpMemo_;
    QHBoxLayout buttonsLayout_;
    QPushButton bitBtnOK_, bitBtnCancel_;
};
