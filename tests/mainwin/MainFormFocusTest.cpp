// Typed keys on the real main window reach the command line wherever the keyboard focus was
// left: on the menu bar after a menu was opened and closed, on a panel's button or scroll box after
// a click, in the window after a message box. Keys go where Qt sends a user's: to the open menu,
// else to the widget with the focus, else to the active window.
#include "commands/Dispatcher.h"
#include "mainwin/FormState.h"
#include "mainwin/MainForm.h"
#include "mainwin/ShownMainForm.h"
#include "model/Global.h"
#include "platform/qt/QtUi.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

class MainFormFocusTest : public ShownMainFormTest {
protected:
    void SetUp() override {
        ShownMainFormTest::SetUp();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    QWidget* KeyTarget() const {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            return popup->focusWidget() != nullptr ? popup->focusWidget() : popup;
        }
        if (QWidget* focus = QApplication::focusWidget()) {
            return focus;
        }
        return QApplication::activeWindow() != nullptr ? QApplication::activeWindow() : form.get();
    }

    void Key(Qt::Key key) { QTest::keyClick(KeyTarget(), key); }

    void Type(const char* text) {
        for (const char* c = text; *c != 0; ++c) {
            QTest::keyClick(KeyTarget(), *c);
        }
        Key(Qt::Key_Return);
    }

    // LINE typed and entered runs: it waits for its first point, nothing glued to it.
    void ExpectLineRuns() {
        Type("LINE");
        EXPECT_EQ(TMainVars.Command[0], "LINE");
        EXPECT_EQ(TMainVars.ComCnt, 0);
        EXPECT_EQ(MainForm.ComLine1, "?>LINE");
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        // Escape cancels it and the next command starts afresh.
        Key(Qt::Key_Escape);
        EXPECT_EQ(TMainVars.ComCnt, -1);
        EXPECT_TRUE(MainForm.ComLine1.ends_with("> CANCEL")) << MainForm.ComLine1;
        EXPECT_EQ(MainForm.ComLine2, "?>");
    }
};

TEST_F(MainFormFocusTest, CommandRunsAfterAMenuWasOpenedAndClosed) {
    QMenuBar* bar = form->menuBar();
    auto* edit = bar->findChild<QMenu*>("mEditMnu");
    ASSERT_NE(edit, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(edit->menuAction()).center());
    ASSERT_EQ(QApplication::activePopupWidget(), edit);
    // Escape closes the menu and leaves the menu bar in its keyboard mode, with the focus: its
    // Enter opened the Edit menu, and Escape and the typed command were lost or glued.
    Key(Qt::Key_Escape);
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    ASSERT_EQ(QApplication::focusWidget(), bar);
    ExpectLineRuns();
    EXPECT_NE(QApplication::focusWidget(), bar);
    // An empty Enter repeats LINE: no menu opens.
    Key(Qt::Key_Return);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(TMainVars.Command[0], "LINE");
    Key(Qt::Key_Escape);

    // The sibling: an open menu keeps its keys, so Escape closes it and starts nothing.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(edit->menuAction()).center());
    ASSERT_EQ(QApplication::activePopupWidget(), edit);
    const std::string before = MainForm.ComLine1;
    Key(Qt::Key_Escape);
    EXPECT_EQ(MainForm.ComLine1, before);
    ExpectLineRuns();
}

TEST_F(MainFormFocusTest, CommandRunsAfterAClickOnAPanelButtonOrList) {
    auto* end = form->findChild<QToolButton*>("SpdBtnEnd");
    ASSERT_NE(end, nullptr);
    QTest::mouseClick(end, Qt::LeftButton);
    EXPECT_TRUE(TMainVars.Mouse.OsnapAuto.osEnd);
    ExpectLineRuns();

    // The layer panel's scroll box takes the focus on a click (and from the start).
    auto* layers = form->findChild<QWidget*>("ScrollBoxLay");
    ASSERT_NE(layers, nullptr);
    QTest::mouseClick(layers, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(QApplication::focusWidget(), layers);
    ExpectLineRuns();

    // A button that takes the focus would be pressed by a typed blank.
    QPushButton probe("probe", form->findChild<QWidget*>("LayPanel"));
    probe.setFocusPolicy(Qt::StrongFocus);
    probe.show();
    int clicks = 0;
    QObject::connect(&probe, &QPushButton::clicked, [&clicks] { ++clicks; });
    QTest::mouseClick(&probe, Qt::LeftButton);
    ASSERT_EQ(clicks, 1);
    ASSERT_EQ(QApplication::focusWidget(), &probe);
    Type("LINE ");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(TMainVars.Command[0], "LINE");
    Key(Qt::Key_Escape);
    EXPECT_EQ(TMainVars.ComCnt, -1);
}

TEST_F(MainFormFocusTest, CommandRunsAfterAMessageBox) {
    QtUi qtUi;
    qtUi.SetParent(form.get());
    SetUi(&qtUi);
    bool answered = false;
    // Once the box is up, its own default button takes Enter, as a user's key.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [this, &answered, &poll] {
        QWidget* box = QApplication::activeModalWidget();
        if (box != nullptr && box->isActiveWindow()) {
            poll.stop();
            answered = true;
            Key(Qt::Key_Return);
        }
    });
    poll.start(10);
    TheUi().ShowMessage("Zpráva");
    SetUi(&Ui);
    EXPECT_TRUE(answered);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ExpectLineRuns();
}

} // namespace
