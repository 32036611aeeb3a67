// The history window shown by HISTORY: what it holds, where it sits and how it closes.
#include "commands/ListForm.h"

#include "commands/CommandFixture.h"
#include "commands/History.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

namespace {

class ListFormTest : public CommandTest {
protected:
    // The history hook is cleared before the base teardown because the test installs it for a
    // widget that lives on its own stack.
    void TearDown() override {
        SetHistoryWindow(nullptr);
        CommandTest::TearDown();
    }
};

TEST_F(ListFormTest, HistoryWindowShowsTheLastHundredLinesAndClosesOnEscape) {
    // 150 lines overfill the window of 100, so the oldest 50 must drop out and the first line
    // shown is 150 - 100 + 1 = 51.
    for (int k = 1; k <= 150; ++k) {
        HistoryAdd("?>L" + std::to_string(k));
    }
    QWidget owner;
    owner.setGeometry(100, 50, 900, 600);
    InstallHistoryWindow(&owner);

    QString text;
    QRect box;
    QString title;
    int caret = -1;
    int length = 0;
    // Queued before the command is entered: the modal window holds up Enter("HISTORY") until it
    // closes, so this runs inside its event loop and copies what it sees into locals for the
    // checks afterwards.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TFormList*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        title = form->windowTitle();
        text = form->Memo().toPlainText();
        box = form->geometry();
        QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
        QApplication::sendEvent(&form->Memo(), &home);
        caret = form->Memo().textCursor().position();
        length = static_cast<int>(text.size());
        // Escape goes to the memo rather than the form, so the key must close the window from
        // inside the text.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&form->Memo(), &esc);
    });
    Enter("HISTORY");

    const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 100);
    EXPECT_EQ(lines.front(), "?>L51");
    EXPECT_EQ(lines.back(), "?>L150");
    EXPECT_EQ(title, "Historie");
    EXPECT_EQ(box.top(), 50 + 42);
    // QRect::right() is left + width - 1, hence the + 1; the outer edge lies at 995, 5 short of
    // the owner's right side.
    EXPECT_EQ(box.right() + 1, 100 + 900 - 5);
    EXPECT_EQ(box.height(), 600 - 80);
    EXPECT_EQ(caret, 0);
    EXPECT_GT(length, 0);
    EXPECT_EQ(LinesWith("Sys:H"),
              (std::vector<std::string>{"Sys:HistDg Open", "Sys:HistDg Close"}));
    EXPECT_EQ(LinesWith("Sys:ComHistory"),
              (std::vector<std::string>{"Sys:ComHistory Start", "Sys:ComHistory End"}));
    EXPECT_TRUE(Idle());
}

} // namespace
