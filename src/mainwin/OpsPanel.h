// The operation panel of the main window: the three type filters with their ticks, the Edit and
// Delete buttons and the list of operations in their status colours, shown from OpsPanel(); its
// presses run the panel's handlers.
#pragma once

#include "cam/CamOpsPanelState.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QObject>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

class TOpsPanel : public QObject {
    Q_OBJECT
public:
    using TRunInput = std::function<void(const std::function<void()>&)>;
    using TEnterKeyword = std::function<void(const std::string&)>;
    // Builds the panel's controls into panel; run carries every action out (the main form's
    // guarded input), enterKeyword puts a command on the command line and presses Enter.
    TOpsPanel(QFrame& panel, TRunInput run, TEnterKeyword enterKeyword);
    ~TOpsPanel() override;
    TOpsPanel(const TOpsPanel&) = delete;
    TOpsPanel& operator=(const TOpsPanel&) = delete;

    // Shows OpsPanel() and the filter flags; the list is refilled only when its items changed.
    void Sync();
    // A collapsed panel shows none of its controls.
    void SetExpanded(bool Expanded);
    // The width the expanded panel needs for its filters' captions in their font.
    int WidthNeeded() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One filter: the shape, the tick image on it and the label.
    struct TFilterRow {
        QFrame Sh;
        QLabel Im, Lab;
        QHBoxLayout Layout;
    };

    void MakeFilter(TFilterRow& w, const char* suffix, const char* caption, void (*toggle)(),
                    bool labelToggles);
    void MakeButton(QToolButton& b, const char* name, const char* caption,
                    const std::function<void()>& click);
    void ListBoxOpsMouseMove(const QPoint& Pos);
    void FillList();

    QFrame& panel_;
    TRunInput run_;
    TEnterKeyword enterKeyword_;
    // Parents before their children, so that every child is gone before its parent.
    QVBoxLayout layout_;
    std::array<TFilterRow, 3> filters_;
    QWidget buttons_;
    QHBoxLayout buttonsLayout_;
    QToolButton sbtnEditOp_, sbtnDelOp_, sbtnCadCam_;
    QListWidget listBoxOps_;
    // What a press on a watched widget does (null: the press is taken and nothing happens).
    std::map<QObject*, void (*)()> presses_;
    QPixmap tick_;
    std::vector<TOpsPanelItem> shown_;
};
