// The small dialogs: the yes/no question, the copy-from-layer question and its 1..64 check, the
// save question at closing, the about box with its Info and Changelog files, and the operation
// choice with its status hint.
#include "mainwin/SmallDlgs.h"

#include "cam/CamOp.h"
#include "mainwin/ConfDg.h"
#include "mainwin/CopyFromToolDg.h"
#include "mainwin/EndDg.h"
#include "mainwin/HelpDg.h"
#include "mainwin/SelOpsDg.h"
#include "mainwin/Texts.h"
#include "model/Global.h"
#include "support/Fixture.h"
#include "support/ModalAnswer.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <fstream>

namespace {

// Runs modal dialogs without a user: a test hands OnNextModal a callback and then makes the
// blocking call, and the callback acts on the open dialog until it closes. The callback must be
// set first, since the call returns only when the dialog has been answered. The outcome is read
// from the return value, the log lines and Ui.Messages. The dialogs are reached through the shared
// table SmallDialogs(), which is set up anew for each test and emptied afterwards.
class SmallDlgsTest : public LumenarchTest {
protected:
    void SetUp() override {
        LumenarchTest::SetUp();
        // Puts the built-in Czech texts in place, because the tests compare titles, labels and
        // messages with them literally.
        ResetTexts();
        QWidget* owner = &owner_;
        InstallConfirmDialog(owner);
        InstallCopyFromToolDialog(owner);
        InstallEndDialog(owner);
        InstallHelpDialog(owner);
        InstallSelOpsDialog(owner);
    }
    void TearDown() override {
        // The dialogs were installed with a pointer to owner_, so the table is emptied while that
        // widget still exists.
        SmallDialogs() = {};
        LumenarchTest::TearDown();
    }

    template <typename T>
    static T& Child(QWidget& form, const char* name) {
        return FormChild<T>(form, name);
    }

    // Sends the key where a real key press would go, to the widget with the focus, and to the
    // dialog itself when no widget has it. Keys that the focused widget ignores travel up to the
    // dialog.
    static void Key(QDialog& d, Qt::Key key) {
        QWidget* target = d.focusWidget() != nullptr ? d.focusWidget() : &d;
        QTest::keyClick(target, key);
    }

    void WriteFile(const char* name, const std::string& bytes) {
        // Binary mode keeps CR LF and the Windows-1250 bytes as given. The temporary stream closes
        // at the end of the statement, so the file is complete before a dialog reads it.
        std::ofstream(ProgramDir / name, std::ios::binary) << bytes;
    }

    QWidget owner_;
};

TEST_F(SmallDlgsTest, TheQuestionAnswersYesOnEnterAndNoOnEscape) {
    OnNextModal([](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Uložit soubor ?");
        Key(d, Qt::Key_Return);
    });
    EXPECT_TRUE(ConfirmQuestion("Uložit soubor ?"));
    OnNextModal([](QDialog& d) { Key(d, Qt::Key_Escape); });
    EXPECT_FALSE(ConfirmQuestion("Přepsat soubor ?"));
    // The whole log is compared, so each answer must stand between its own Open and Close lines,
    // and Escape must be logged as a No.
    const std::vector<std::string> expected = {
        "Sys:ConfirmDg Open (Uložit soubor ?)",  "Usr:Yes", "Sys:ConfirmDg Close",
        "Sys:ConfirmDg Open (Přepsat soubor ?)", "Usr:No",  "Sys:ConfirmDg Close"};
    EXPECT_EQ(LogMessages(), expected);
    EXPECT_TRUE(Ui.Messages.empty());
}

TEST_F(SmallDlgsTest, CopyFromLayerTakesOnlyWholeToolLayers) {
    // The text is worked out as an expression, so 2*3 gives layer 6. A fraction, a value outside
    // 1..64, an unreadable text and a number too long for 64 bits all give 0, which can serve as
    // the refusal because no tool layer has that number.
    const struct {
        const char* text;
        int layer;
    } cases[] = {{"1", 1},
                 {"64", 64},
                 {"5", 5},
                 {"2*3", 6},
                 {"0", 0},
                 {"65", 0},
                 {"-3", 0},
                 {"2.5", 0},
                 {"abc", 0},
                 {"", 0},
                 {"T5", 0},
                 {"1e9", 0},
                 {"999999999999999999999", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(CopyFromLayerNumber(c.text), c.layer) << c.text;
    }
}

TEST_F(SmallDlgsTest, CopyFromLayerRefusesAnOutOfRangeNumberWithAMessage) {
    const auto answer = [](const char* text, bool ok) {
        OnNextModal([text, ok](QDialog& d) {
            // The entry field must have the focus when the dialog opens, but Qt reports no focus
            // in a window that is not active, as can happen on a test machine, so that case is let
            // through.
            EXPECT_TRUE(Child<QLineEdit>(d, "EditCopyFromTool").hasFocus() || !d.isActiveWindow());
            Child<QLineEdit>(d, "EditCopyFromTool").setText(text);
            Child<QPushButton>(d, ok ? "BitBtnOK" : "BitBtnCancel").click();
        });
    };
    answer("12", true);
    EXPECT_EQ(AskCopyFromLayer(), 12);
    EXPECT_TRUE(Ui.Messages.empty());
    answer("65", true);
    EXPECT_EQ(AskCopyFromLayer(), 0);
    ASSERT_EQ(Ui.Messages.size(), 1u);
    EXPECT_EQ(Ui.Messages[0], "Špatná hladina");
    // 7 would be a valid layer, so the 0 that follows can come only from Cancel.
    answer("7", false);
    EXPECT_EQ(AskCopyFromLayer(), 0);
    EXPECT_EQ(Ui.Messages.size(), 1u); // cancelling is no error
    const auto log = LogMessages();
    // The log grows over all three calls: its first three lines belong to the first call and its
    // last two to the cancelled one.
    const std::vector<std::string> first(log.begin(), log.begin() + 3);
    EXPECT_EQ(first, (std::vector<std::string>{"Sys:CopyFromToolDg Open", "Usr:ok",
                                               "Sys:CopyFromToolDg Close (T12"}));
    EXPECT_EQ(log.end()[-2], "Usr:cancel");
    // The closing line names the typed layer even after Cancel, although the call returned 0.
    EXPECT_EQ(log.back(), "Sys:CopyFromToolDg Close (T7");
}

TEST_F(SmallDlgsTest, TheEndQuestionGivesEachButtonsResult) {
    const struct {
        const char* button;
        int result;
        const char* log;
    } cases[] = {{"BitBtnYes", mrYes, "Usr:Yes"},
                 {"BitBtnNo", mrNo, "Usr:No"},
                 {"BitBtnReturn", mrRetry, "Usr:return"}};
    for (const auto& c : cases) {
        OnNextModal([&c](QDialog& d) {
            EXPECT_EQ(Child<QLabel>(d, "LabSaveFile").text().toStdString(), "Uložit soubor ?");
            Child<QPushButton>(d, c.button).click();
        });
        EXPECT_EQ(EndQuestion(), c.result) << c.button;
        const auto log = LogMessages();
        // Only the last two lines are read, since the log still holds those of the earlier cases.
        EXPECT_EQ(log.end()[-2], c.log);
        EXPECT_EQ(log.back(), "Sys:EndDg Close");
    }
    // Escape keeps the program running: the drawing is not lost by a slip of the key.
    OnNextModal([](QDialog& d) { Key(d, Qt::Key_Escape); });
    EXPECT_EQ(EndQuestion(), mrRetry);
    // Enter answers with the button that has the keyboard focus (it once did nothing at all).
    for (const auto& c : cases) {
        OnNextModal([&c](QDialog& d) {
            // The focus is set by hand, so that the answer depends on the focused button and not
            // on the one that has the focus at opening.
            Child<QPushButton>(d, c.button).setFocus();
            Key(d, Qt::Key_Return);
            if (d.isVisible()) {
                d.done(-1); // Enter left it open: no hang, a failure below
            }
        });
        EXPECT_EQ(EndQuestion(), c.result) << "Enter on " << c.button;
    }
}

TEST_F(SmallDlgsTest, TheAboutBoxReadsInfoAndChangelog) {
    const struct {
        const char* name;
        std::string info; // bytes of the Info file; empty: no file
        const char* email;
        const char* phone;
    } cases[] = {
        {"no file", "", "", ""},
        {"blanks round =, CR LF", "Email = shop@example.cz \r\nPhone=123 456\r\n",
         "shop@example.cz", "123 456"},
        {"key in another case ignored", "email=x@y.cz\nPHONE=1\n", "", ""},
        {"a line without = keeps the value", "Web=http://a\nEmail\nPhone=9\n", "http://a", "9"},
        {"LF line ends", "Phone=777\nEmail=a@b\n", "a@b", "777"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the file of the case before; std::filesystem::remove merely returns false when
        // there is none.
        std::filesystem::remove(ProgramDir / "Info");
        if (!c.info.empty()) {
            WriteFile("Info", c.info);
        }
        OnNextModal([&c](QDialog& d) {
            EXPECT_EQ(Child<QLabel>(d, "LabEmailValue").text().toStdString(), c.email);
            EXPECT_EQ(Child<QLabel>(d, "LabPhoneValue").text().toStdString(), c.phone);
            // No Changelog.txt is written until after this loop, so the memo has to be empty
            // rather than show an error.
            EXPECT_TRUE(Child<QPlainTextEdit>(d, "Memo").toPlainText().isEmpty());
            EXPECT_TRUE(Child<QPushButton>(d, "BtnSyslog").isVisible());
            EXPECT_EQ(Child<QLabel>(d, "Label4").text().toStdString(), "Verze: 2.5 beta 12 ");
            EXPECT_EQ(d.height(), 450);
            Key(d, Qt::Key_Escape);
        });
        SmallDialogs().Help();
    }
    // The change log is Windows-1250 text.
    WriteFile("Changelog.txt", "2.5: \xe8\x61ry a k\xf8ivky\r\n2.4: tisk\r\n");
    OnNextModal([](QDialog& d) {
        // Bytes E8 and F8 come out as č and ř, CR LF becomes a single LF, and the line end after
        // the last entry adds no empty line.
        EXPECT_EQ(Child<QPlainTextEdit>(d, "Memo").toPlainText().toStdString(),
                  "2.5: čary a křivky\n2.4: tisk");
        Key(d, Qt::Key_Escape);
    });
    SmallDialogs().Help();
    EXPECT_EQ(LogMessages().back(), "Sys:HelpDg Close");
}

TEST_F(SmallDlgsTest, TheSyslogButtonClosesTheBoxAndOpensTheViewer) {
    int viewers = 0;
    // Takes the place of the real viewer by counting calls. The lambda refers to a local variable,
    // and TearDown drops it with the rest of the table.
    SmallDialogs().SysLog = [&viewers] { ++viewers; };
    // The callback does nothing more than click, so Help returns only if the button itself closes
    // the box.
    OnNextModal([](QDialog& d) { Child<QPushButton>(d, "BtnSyslog").click(); });
    SmallDialogs().Help();
    EXPECT_EQ(viewers, 1);
    EXPECT_EQ(LogMessages().back(), "Sys:HelpDg Close");
}

// Fills the operation list with three entries, each with its index as status and one parent of its
// own, so a test can tell from the index or the highlight which operation was meant.
class SelOpsTest : public SmallDlgsTest {
protected:
    void SetUp() override {
        SmallDlgsTest::SetUp();
        InitCamOps();
        TOpList.CamCnt = 3;
        for (int k = 0; k < 3; ++k) {
            TCamOp& op = TOpList.Cam[static_cast<std::size_t>(k)];
            op.Name = "Op" + std::to_string(k);
            op.Status = static_cast<std::uint8_t>(k);
            op.Parents.assign(4, nullptr);
            // The address of a plain int serves as a distinct entity address. It may be compared
            // but never followed as an entity.
            op.Parents[0] = reinterpret_cast<Adresa>(&sources_[static_cast<std::size_t>(k)]);
            // Four parent slots exist, but this count says that only the first is in use.
            op.ParCnt = 1;
        }
    }
    std::array<int, 3> sources_{};
};

TEST_F(SelOpsTest, OkWaitsForAClickAndTheChosenLineBecomesTheCurrentOperation) {
    OnNextModal([](QDialog& d) {
        auto& list = Child<QListWidget>(d, "ListBoxOps");
        auto& ok = Child<QPushButton>(d, "SbtnOk");
        EXPECT_EQ(list.count(), 2);
        EXPECT_EQ(list.item(1)->text().toStdString(), "Op2");
        EXPECT_FALSE(ok.isEnabled());
        // Item rectangles are given in viewport coordinates, and the viewport is also the widget
        // that receives the mouse, so the click goes there and not to the list.
        const QRect line = list.visualItemRect(list.item(1));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, line.center());
        EXPECT_TRUE(ok.isEnabled());
        ok.click();
    });
    EXPECT_TRUE(ChooseCamOp({0, 2}));
    // The dialog showed operations 0 and 2, so its second line, row 1, must be translated back to
    // operation 2.
    EXPECT_EQ(TOpList.Index, 2);
    OnNextModal([](QDialog& d) { d.reject(); });
    EXPECT_FALSE(ChooseCamOp({1}));
    // Rejecting the dialog leaves the earlier choice in force.
    EXPECT_EQ(TOpList.Index, 2);
}

TEST_F(SelOpsTest, TheHintFollowsTheLineUnderTheMouse) {
    OnNextModal([this](QDialog& d) {
        auto& form = static_cast<TSelOpsDialog&>(d);
        auto& list = Child<QListWidget>(d, "ListBoxOps");
        // Rows 0 and 1 stand for operations 1 and 2 here, so the hint indices expected below are
        // operation numbers and not rows.
        const QPoint first = list.visualItemRect(list.item(0)).center();
        const QPoint second = list.visualItemRect(list.item(1)).center();
        form.ListBoxOpsMouseMove(first);
        EXPECT_EQ(TOpList.LastHintIndex, 1);
        ASSERT_EQ(Glob.HighLightAdrArr.size(), 1u);
        EXPECT_EQ(Glob.HighLightAdrArr[0], reinterpret_cast<Adresa>(&sources_[1]));
        // Staying on the line leaves the hint alone, even when the highlight was emptied.
        Glob.HighLightAdrArr.clear();
        // One pixel to the right is still the same line. The emptied highlight staying empty shows
        // that nothing was rebuilt.
        form.ListBoxOpsMouseMove(first + QPoint(1, 0));
        EXPECT_TRUE(Glob.HighLightAdrArr.empty());
        form.ListBoxOpsMouseMove(second);
        EXPECT_EQ(TOpList.LastHintIndex, 2);
        ASSERT_EQ(Glob.HighLightAdrArr.size(), 1u);
        EXPECT_EQ(Glob.HighLightAdrArr[0], reinterpret_cast<Adresa>(&sources_[2]));
        // This point lies near the lower edge of the viewport, below both lines, so no operation
        // is under the mouse.
        form.ListBoxOpsMouseMove(QPoint(5, list.viewport()->height() - 2));
        EXPECT_EQ(TOpList.LastHintIndex, -1);
        d.reject();
    });
    ChooseCamOp({1, 2});
}

} // namespace
