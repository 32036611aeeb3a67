// The layer panel of the main window: 32 tool-layer rows in the scroll box, the four special
// rows and the panel's buttons, shown from MainForm.LayRows; its presses run the row clicks.
#pragma once

#include "mainwin/LayerRows.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QObject>
#include <QPixmap>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>
#include <functional>
#include <map>

// The panels' check mark on white, in that colour: the layer rows show a grey one for a layer
// without entities and a black one otherwise.
QPixmap CheckPicture(const QColor& color);

class TLayPanel : public QObject {
    Q_OBJECT
public:
    using TRunInput = std::function<void(const std::function<void()>&)>;
    // Builds the rows into panel and scroll; run carries every action out (the main form's
    // guarded input, which shows its controls afterwards). hintParent holds the hover hint.
    TLayPanel(QFrame& panel, QScrollArea& scroll, QWidget& hintParent, TRunInput run);
    ~TLayPanel() override;
    TLayPanel(const TLayPanel&) = delete;
    TLayPanel& operator=(const TLayPanel&) = delete;

    // Shows MainForm.LayRows.
    void Sync();
    // The width the expanded panel needs for its buttons' captions in their font.
    int WidthNeeded() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One row's widgets; the rectangle is the parent of the rest, declared first.
    struct TRowWidgets {
        QFrame Sh;
        QLabel Ci, Lb;
        QFrame Ch;
        QLabel Im;
        QHBoxLayout Layout;
    };
    // What a press on a watched widget does: the row click or the visibility toggle of a row
    // (1..32, 65..68).
    struct TTarget {
        int Row = 0;
        bool Toggle = false;
    };

    void MakeRow(TRowWidgets& w, QWidget* parent, const QString& suffix, const QString& imageName,
                 const QString& checkName, int row);
    void ShowRow(TRowWidgets& w, const TLayRowView& v);
    void PlaceMark(QLabel* mark, const TRowWidgets* row);
    void MakeButton(QToolButton& b, QWidget* parent, const char* name, const char* caption,
                    void (*click)());

    QFrame& panel_;
    QScrollArea& scroll_;
    TRunInput run_;
    // Parents before their children, so that every child is gone before its parent.
    QVBoxLayout layout_;
    QWidget buttons_;
    QVBoxLayout buttonsLayout_;
    QToolButton spBtnAll_, spBtnInvert_, spBtnStyle_, spBtnLoHi_;
    QWidget rowsBox_;
    QVBoxLayout rowsLayout_;
    std::array<TRowWidgets, LayPanelRowCount> rows_;
    std::array<TRowWidgets, LayPanelSpecialCount> special_;
    QLabel shDraw1_, shDraw2_;
    QFrame panelHint_;
    QVBoxLayout hintLayout_;
    QLabel labHintTDnum_, labHintTname_, labhintNote_, labHintMaxDepth_;
    std::map<QObject*, TTarget> targets_;
    std::array<QPixmap, 2> checks_;
};
