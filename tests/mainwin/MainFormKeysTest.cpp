// The command line of the real main window: what its creation and closing do to the undo ring,
// the history window it installs, and a failing command met in its key handler.
#include "commands/Dispatcher.h"
#include "commands/UndoRing.h"
#include "mainwin/FormState.h"
#include "mainwin/MainForm.h"
#include "model/Global.h"
#include "support/Fixture.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <stdexcept>

namespace {

class MainFormKeysTest : public LumenarchTest {
protected:
    void SetUp() override {
        LumenarchTest::SetUp();
        // Installed beside the program, the table gives every command its user name.
        std::filesystem::copy_file(LUMENARCH_SOURCE_DIR "/data/ComSet.cfg",
                                   ProgramDir / "ComSet.cfg");
    }

    TStartEnv Env() const { return {ProgramDir.string(), ProgramDir.string(), 96}; }

    static void Press(TMainForm& form, int key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&form, &press);
    }

    static void Type(TMainForm& form, const QString& text) {
        for (const QChar c : text) {
            Press(form, Qt::Key_unknown, QString(c));
        }
        Press(form, Qt::Key_Return, "\r");
    }

    static QString Label(const TMainForm& form, const char* name) {
        const auto* label = form.findChild<QLabel*>(name);
        return label != nullptr ? label->text() : QString("<missing>");
    }
};

TEST_F(MainFormKeysTest, CreationAndClosingEmptyTheUndoRing) {
    // A snapshot left from before: the new form starts with nothing to undo.
    TMainVars.Command[0] = "NEW";
    TakeUndoSnapshot();
    ASSERT_EQ(TMainVars.UndoCount, 1);
    TMainForm form(Env(), {});
    EXPECT_EQ(TMainVars.UndoCount, 0);
    const auto* undo = form.findChild<QAction*>("UndoMnu");
    ASSERT_NE(undo, nullptr);
    EXPECT_FALSE(undo->isEnabled());

    form.show();
    TMainVars.Command[0] = "NEW";
    TakeUndoSnapshot();
    TMainVars.Command[0].clear();
    ASSERT_EQ(TMainVars.UndoCount, 1);
    EXPECT_TRUE(form.close());
    EXPECT_EQ(TMainVars.UndoCount, 0);
    EXPECT_FALSE(MainForm.UndoMnuEnabled);
}

TEST_F(MainFormKeysTest, KeysThatTypeNothingLeaveTheLineAlone) {
    TMainForm form(Env(), {});
    for (const int key : {int(Qt::Key_F5), int(Qt::Key_Left), int(Qt::Key_Shift)}) {
        Press(form, key, "");
    }
    Press(form, Qt::Key_Tab, "\t");
    Press(form, Qt::Key_Delete, QString(QChar(0x7F)));
    EXPECT_EQ(MainForm.ComLine2, "?>");
    Press(form, Qt::Key_unknown, QString::fromUtf8("ř"));
    EXPECT_EQ(Label(form, "ComLine2"), QString::fromUtf8("?>ř"));
}

// The Czech layout types ň, ť, ď and ó with a dead key (háček, čárka) before the letter; the
// command line composes them as a text field would. A dead key with a letter it does not fit
// types both, with a blank the accent alone; Shift for a capital keeps the accent waiting, and
// Escape drops it.
TEST_F(MainFormKeysTest, DeadKeysPutTheirAccentOnTheNextLetter) {
    TMainForm form(Env(), {});
    struct TCase {
        const char* Name;
        std::vector<std::pair<int, QString>> Keys;
        const char* Line;
    };
    const QString none;
    const TCase cases[] = {
        {"háček and čárka",
         {{Qt::Key_Dead_Caron, none},
          {Qt::Key_N, "n"},
          {Qt::Key_Dead_Acute, none},
          {Qt::Key_O, "o"},
          {Qt::Key_Dead_Abovering, none},
          {Qt::Key_U, "u"}},
         "?>ňóů"},
        {"a capital through Shift",
         {{Qt::Key_Dead_Caron, none}, {Qt::Key_Shift, none}, {Qt::Key_T, "T"}},
         "?>Ť"},
        {"a letter the accent does not fit, then a blank",
         {{Qt::Key_Dead_Caron, none},
          {Qt::Key_Q, "q"},
          {Qt::Key_Dead_Acute, none},
          {Qt::Key_Space, " "}},
         "?>ˇq´"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Press(form, Qt::Key_Escape, "\x1b");
        for (const auto& [key, text] : c.Keys) {
            Press(form, key, text);
        }
        EXPECT_EQ(Label(form, "ComLine2"), QString::fromUtf8(c.Line));
    }
    Press(form, Qt::Key_Escape, "\x1b");
    Press(form, Qt::Key_Dead_Caron, none);
    Press(form, Qt::Key_Escape, "\x1b");
    Press(form, Qt::Key_N, "n");
    EXPECT_EQ(Label(form, "ComLine2"), QString("?>n"));
}

// A command that fails is reported and the line is idle again; the program goes on.
TEST_F(MainFormKeysTest, AFailingCommandIsReportedAndTheLineReturnsToIdle) {
    TMainForm form(Env(), {});
    RegisterComProc("LINE", [] {
        TMainVars.ComCnt = -1;
        throw std::runtime_error("broken step");
    });
    Type(form, "LINE");
    EXPECT_EQ(LogMessages().back(), "Err:broken step");
    EXPECT_EQ(Ui.Messages.back(), "broken step");
    EXPECT_EQ(Label(form, "ComLine1"), "?>LINE");
    EXPECT_EQ(Label(form, "ComLine2"), "?>");
    EXPECT_EQ(TMainVars.ComCnt, -1);

    // The sibling: the next command runs as usual.
    Type(form, "GRID");
    EXPECT_FALSE(MainForm.GridOnMnu);
    EXPECT_EQ(Label(form, "ComLine1"), "?>GRID");
}

TEST_F(MainFormKeysTest, HistoryShowsItsWindowOnlyWhileTheFormExists) {
    {
        TMainForm form(Env(), {});
        bool shown = false;
        QTimer::singleShot(0, [&shown] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                shown = modal->objectName() == "FormList";
                modal->close();
            }
        });
        Type(form, "HISTORY");
        EXPECT_TRUE(shown);
    }
    // With the form gone HISTORY has no window to show and does not wait for one.
    FormKeyPress(U'H');
    for (const char32_t c : std::u32string(U"ISTORY")) {
        FormKeyPress(c);
    }
    FormKeyPress(KeyEnter);
    EXPECT_EQ(LogMessages().back(), "Sys:ComHistory End");
}

} // namespace
