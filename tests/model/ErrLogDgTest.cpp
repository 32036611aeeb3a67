// The log viewer on screen: the last lines of the log when it is shown, lines appended live
// without their time, the failure filter, the time-stamp button, a full ring of 9999 lines.
#include "model/ErrLogDg.h"

#include "mainwin/FormState.h"
#include "mainwin/SmallDlgs.h"
#include "model/Global.h"
#include "model/UniLog.h"
#include "support/Fixture.h"
#include "support/ModalAnswer.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolButton>

namespace {

class ErrLogDgTest : public LumenarchTest {
protected:
    void SetUp() override {
        LumenarchTest::SetUp();
        LogSetSize(LogDefaultSize);
        MainForm.Ready = true;
        Glob.Okno = {800, 600};
        InstallErrLogDialog(&owner_);
        viewer_ = owner_.findChild<TErrLogDialog*>();
        ASSERT_NE(viewer_, nullptr);
    }
    void TearDown() override {
        SmallDialogs() = {};
        LogSetRefresh(nullptr);
        LumenarchTest::TearDown();
    }
    QStringList Lines() const {
        return FormChild<QPlainTextEdit>(*viewer_, "REditLog").toPlainText().split('\n');
    }
    QColor ColorOfLine(int k) const {
        const QTextBlock b =
            FormChild<QPlainTextEdit>(*viewer_, "REditLog").document()->findBlockByNumber(k);
        return b.begin().fragment().charFormat().foreground().color();
    }

    QWidget owner_;
    TErrLogDialog* viewer_ = nullptr;
};

TEST_F(ErrLogDgTest, ShowsTheLastLinesThenAppendsLiveLinesWithoutTime) {
    Glob.MaxShowLogCount = 3;
    for (const char* l : {"Sys:one", "Sys:two", "Err:Canvas.free FAILED", "Usr:four"}) {
        LogAdd(l);
    }
    SmallDialogs().SysLog();
    ASSERT_TRUE(viewer_->isVisible());
    EXPECT_EQ(viewer_->windowTitle().toStdString(), "SysLog (Zobrazeno posledních 3 záznamů)");
    EXPECT_EQ(Lines(),
              (QStringList{"[12:34:56.007] Sys:two", "[12:34:56.007] Err:Canvas.free FAILED",
                           "[12:34:56.007] Usr:four"}));
    EXPECT_EQ(ColorOfLine(1), QColor(255, 0, 0));
    LogAdd("Usr:five");
    viewer_->FlushLive();
    EXPECT_EQ(Lines(), (QStringList{"[12:34:56.007] Err:Canvas.free FAILED",
                                    "[12:34:56.007] Usr:four", "Usr:five"}));

    FormChild<QToolButton>(*viewer_, "SbtnErrLog").click();
    EXPECT_EQ(Lines(), QStringList{"[12:34:56.007] Err:Canvas.free FAILED"});
    // The time-stamp button shows every line again (the stored mode stays 0), without time.
    FormChild<QToolButton>(*viewer_, "SbtnTimeStamp").click();
    EXPECT_EQ(Lines(), (QStringList{"Err:Canvas.free FAILED", "Usr:four", "Usr:five"}));
    EXPECT_TRUE(FormChild<QToolButton>(*viewer_, "SbtnSysLog").isChecked());

    FormChild<QPushButton>(*viewer_, "BitBtnOk").click();
    EXPECT_FALSE(viewer_->isVisible());
    EXPECT_FALSE(viewer_->Shown());
    EXPECT_EQ(LogMessages().back(), "Sys:Syslog Close");
    // Closed, the viewer takes no more lines.
    const QStringList before = Lines();
    LogAdd("Sys:later");
    EXPECT_EQ(Lines(), before);
}

TEST_F(ErrLogDgTest, AFullRingShowsTheLastMaxShowLogCountLines) {
    for (int i = 1; i <= LogDefaultSize; ++i) {
        LogAdd("Sys:n " + std::to_string(i));
    }
    SmallDialogs().SysLog();
    const QStringList lines = Lines();
    ASSERT_EQ(lines.size(), 800);
    EXPECT_TRUE(lines.front().endsWith(QString::fromStdString("n " + std::to_string(9200))));
    EXPECT_TRUE(lines.back().endsWith(QString::fromStdString("n " + std::to_string(9999))));
    for (int i = 0; i < 50; ++i) {
        LogAdd("Sys:live " + std::to_string(i));
    }
    viewer_->FlushLive();
    EXPECT_EQ(Lines().size(), 800);
    EXPECT_EQ(Lines().back().toStdString(), "Sys:live 49");
}

// A snapshot of a large job writes far more lines than the ring holds while the viewer is
// open: the box gets the newest of them, indented inside the command that wrote them.
TEST_F(ErrLogDgTest, ASnapshotBurstShowsItsNewestLinesInsideTheCommand) {
    Glob.MaxShowLogCount = 4;
    SmallDialogs().SysLog();
    int a[2] = {};
    const std::string from = std::to_string(reinterpret_cast<std::uintptr_t>(&a[0]));
    const std::string to = std::to_string(reinterpret_cast<std::uintptr_t>(&a[1]));
    LogAdd("Sys:ComMove Start");
    for (int i = 0; i < 3 * LogDefaultSize; ++i) {
        LogAddUndoObj(&a[0], &a[1]);
    }
    LogAddUndoLink(true, &a[0], 4, &a[1], 2);
    LogAdd("Sys:ComMove End");
    viewer_->FlushLive();
    EXPECT_EQ(Lines(),
              (QStringList{QString::fromStdString("Undo: Obj=" + from + " -> obj:" + to),
                           QString::fromStdString("Undo: Obj=" + from + " -> obj:" + to),
                           QString::fromStdString("Undo: Chil Obj=" + from +
                                                  " in CamOp:4 -> obj:" + to + " UndoId:2"),
                           "Sys:ComMove End"}));
}

// The viewer opens over the view below the icon bar; expanded it is as tall as the view, but a
// main window that stands low on a small screen leaves less: the viewer then ends at the work
// area's bottom, its buttons in view and its many lines scrolled, and takes the view's height
// again where there is room.
TEST_F(ErrLogDgTest, ExpandedItEndsAtTheWorkAreasBottomAndItsLinesScroll) {
    Glob.MaxShowLogCount = 500;
    for (int i = 1; i <= 500; ++i) {
        LogAdd("Sys:n " + std::to_string(i));
    }
    Glob.OknoStart = {0, 40};
    const QRect room = owner_.screen()->availableGeometry();
    struct TCase {
        int OwnerTop;
        int Collapsed; // heights, 0: down to the work area's bottom
        int Expanded;
    };
    // The view of 600 px opens 80 px below the main window's top.
    const int free = room.height() - 80;
    ASSERT_GT(free, 600) << "the test screen is too low for the first case";
    for (const TCase& c : {TCase{0, 255, 600}, TCase{room.height() - 80 - 400, 255, 0},
                           TCase{room.height() - 80 - 200, 0, 0}}) {
        SCOPED_TRACE("main window's top at " + std::to_string(c.OwnerTop));
        owner_.move(room.left(), room.top() + c.OwnerTop);
        SmallDialogs().SysLog();
        const int below = room.bottom() + 1 - viewer_->y();
        EXPECT_EQ(viewer_->pos(), owner_.mapToGlobal(QPoint(0, 80)));
        EXPECT_EQ(viewer_->height(), c.Collapsed == 0 ? below : c.Collapsed);
        auto& expand = FormChild<QToolButton>(*viewer_, "SbtnExpandPlcMacro");
        expand.click();
        EXPECT_EQ(viewer_->height(), c.Expanded == 0 ? below : c.Expanded);
        EXPECT_LE(viewer_->frameGeometry().bottom(), room.bottom());
        const auto& ok = FormChild<QPushButton>(*viewer_, "BitBtnOk");
        EXPECT_LE(ok.mapToGlobal(ok.rect().bottomLeft()).y(), room.bottom());
        const auto& edit = FormChild<QPlainTextEdit>(*viewer_, "REditLog");
        EXPECT_EQ(edit.blockCount(), 500);
        EXPECT_GT(edit.verticalScrollBar()->maximum(), 0);
        expand.click();
        FormChild<QPushButton>(*viewer_, "BitBtnOk").click();
    }
}

} // namespace
