// The controls of the main form's debug panel beyond its size label, address label and
// operation memo: the layout labels, the entity memo and the buttons, shown from MainForm.
#pragma once

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <array>
#include <functional>

class TDebugPanel : public QFrame {
    Q_OBJECT
public:
    // Changed is called after a handler has changed the form's state, to show it.
    TDebugPanel(QWidget* parent, QPlainTextEdit& MemoDebugOps, std::function<void()> Changed);

    void Sync();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    static constexpr int LabelCount = 12;
    static constexpr int ButtonCount = 6;
    QPlainTextEdit& memoDebugOps_;
    std::function<void()> changed_;
    std::array<QLabel, LabelCount> labels_;
    QPlainTextEdit memoDebugAdr_;
    std::array<QPushButton, ButtonCount> buttons_;
    QGridLayout layout_;
};
