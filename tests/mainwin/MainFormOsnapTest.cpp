// The object-snap buttons, the switch and its menu item on the real main window, the presses on
// the command panel's labels, and a command failing through a click.
#include "commands/Dispatcher.h"
#include "mainwin/FormState.h"
#include "mainwin/MainForm.h"
#include "mainwin/ShownMainForm.h"
#include "mainwin/ViewMap.h"
#include "model/Global.h"
#include "model/UniPline.h"
#include "services/SetDgState.h"
#include "support/Pictures.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace {

constexpr Extended Tol = 1e-9L;

class MainFormOsnapTest : public ShownMainFormTest {
protected:
    void SetUp() override {
        ShownMainFormTest::SetUp();
        // As the settings file shows it; the object snap takes only entities on shown layers.
        Glob.TabLayer[LayerOrig].Show = true;
    }

    // A left press and release at the middle of a widget, as the mouse gives them.
    static void LeftClick(QWidget& w) {
        const QPointF at = QRectF(w.rect()).center();
        Send(w, QEvent::MouseButtonPress, at, Qt::LeftButton);
        Send(w, QEvent::MouseButtonRelease, at, Qt::LeftButton);
    }

    static void Send(QWidget& w, QEvent::Type type, const QPointF& at, Qt::MouseButton button) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? button : Qt::NoButton;
        QMouseEvent e(type, at, w.mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
        QApplication::sendEvent(&w, &e);
    }

    // The view's local position of a world point.
    QPointF ViewPoint(const Osy& P) const {
        const TPoint p = WorldToPixel(P);
        return QPointF(p.X, p.Y) - QPointF(form->View().pos());
    }

    void MoveOver(const Osy& P) {
        Send(form->View(), QEvent::MouseMove, ViewPoint(P), Qt::NoButton);
    }

    void ClickView(const Osy& P, Qt::MouseButton button = Qt::LeftButton) {
        MoveOver(P);
        Send(form->View(), QEvent::MouseButtonPress, ViewPoint(P), button);
        Send(form->View(), QEvent::MouseButtonRelease, ViewPoint(P), button);
    }

    void Type(const std::string& text) {
        for (const char c : text) {
            const QString t(QChar::fromLatin1(c));
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, t);
            QApplication::sendEvent(form.get(), &press);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(form.get(), &enter);
    }

    QToolButton& Button(const char* name) {
        auto* b = form->findChild<QToolButton*>(name);
        EXPECT_NE(b, nullptr) << name;
        return b != nullptr ? *b : *form->findChild<QToolButton*>();
    }
};

TEST_F(MainFormOsnapTest, ModeButtonsSetTheirModeByTheirDownState) {
    struct TCase {
        const char* Name;
        bool TOsnapAuto::*Mode;
    };
    const TCase cases[] = {
        {"SpdBtnEnd", &TOsnapAuto::osEnd}, {"SpdBtnMid", &TOsnapAuto::osMid},
        {"SpdBtnCen", &TOsnapAuto::osCen}, {"SpdBtnInt", &TOsnapAuto::osInt},
        {"SpdBtnPer", &TOsnapAuto::osPer}, {"SpdBtnTan", &TOsnapAuto::osTan},
    };
    const TOsnapAuto& os = TMainVars.Mouse.OsnapAuto;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QToolButton& b = Button(c.Name);
        ASSERT_TRUE(b.isVisible());
        ASSERT_FALSE(b.isChecked());
        LeftClick(b);
        EXPECT_TRUE(os.*c.Mode);
        EXPECT_TRUE(b.isChecked());
        EXPECT_FALSE(os.osNone);
        // The other modes are untouched.
        int on = 0;
        for (const TCase& other : cases) {
            on += (os.*other.Mode) ? 1 : 0;
        }
        EXPECT_EQ(on, 1);
        LeftClick(b);
        EXPECT_FALSE(os.*c.Mode);
        EXPECT_FALSE(b.isChecked());
        EXPECT_TRUE(os.osNone);
    }
}

// Each mode button shows its own picture in the variant of the style, the magenta around it
// see-through; a picture that cannot be read leaves the button its caption.
TEST_F(MainFormOsnapTest, ModeButtonsShowTheirPictureInTheStylesVariantOrTheirCaption) {
    struct TCase {
        const char* Name;
        const char* Word;
        const char* Caption;
    };
    const TCase cases[] = {
        {"SpdBtnPer", "Per", "Kol"}, {"SpdBtnEnd", "End", "Kon"}, {"SpdBtnInt", "Int", "Prů"},
        {"SpdBtnCen", "Cen", "Stř"}, {"SpdBtnTan", "Tan", "Teč"}, {"SpdBtnMid", "Mid", "Pol"},
    };
    const auto file = [this](const TCase& c, bool light) {
        return ProgramDir / "Img" /
               (std::string("IcoOsnap") + c.Word + (light ? "Light" : "Dark") + ".bmp");
    };
    // The fresh program folder has no pictures: the start-up left the captions.
    for (const TCase& c : cases) {
        EXPECT_TRUE(Button(c.Name).icon().isNull()) << c.Name;
        EXPECT_EQ(Button(c.Name).text(), QString::fromUtf8(c.Caption));
    }

    CopyShippedPictures(ProgramDir);
    for (const bool light : {true, false}) {
        TMainVars.StyleType = light;
        InitOsnapIco();
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (light ? " light" : " dark"));
            const QImage source(QString::fromStdString(file(c, light).string()));
            QToolButton& b = Button(c.Name);
            ASSERT_FALSE(b.icon().isNull());
            EXPECT_EQ(b.iconSize(), source.size());
            EXPECT_TRUE(ShowsKeyedPicture(IconImage(b.icon(), b.iconSize()), source));
            EXPECT_NE(source, QImage(QString::fromStdString(file(c, !light).string())));
        }
    }

    // A style whose variant is missing: that button goes back to its caption.
    std::filesystem::remove(file(cases[4], true));
    TMainVars.StyleType = true;
    InitOsnapIco();
    EXPECT_TRUE(Button("SpdBtnTan").icon().isNull());
    EXPECT_EQ(Button("SpdBtnTan").text(), QString::fromUtf8("Teč"));
    EXPECT_FALSE(Button("SpdBtnPer").icon().isNull());
}

TEST_F(MainFormOsnapTest, SwitchButtonAndMenuItemShowOneState) {
    QToolButton& sw = Button("SbtnOsnapSwitch");
    auto* item = form->findChild<QAction*>("OnsapOnMNU");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isCheckable());
    EXPECT_FALSE(TMainVars.Mouse.OsnapAuto.Enabled);

    LeftClick(sw);
    EXPECT_TRUE(TMainVars.Mouse.OsnapAuto.Enabled);
    EXPECT_TRUE(sw.isChecked());
    EXPECT_TRUE(item->isChecked());

    item->trigger();
    EXPECT_FALSE(TMainVars.Mouse.OsnapAuto.Enabled);
    EXPECT_FALSE(sw.isChecked());
    EXPECT_FALSE(item->isChecked());

    item->trigger();
    EXPECT_TRUE(TMainVars.Mouse.OsnapAuto.Enabled);
    EXPECT_TRUE(sw.isChecked());
}

// The cursor 1 mm beside the end (50, 20) of a line while LINE waits for its first point.
TEST_F(MainFormOsnapTest, ButtonsDecideTheSnapPointOfTheCursor) {
    TEnPline::LineAdd({10, 20}, {50, 20}, 68, TMainVars.DataStart, TMainVars.DataEnd);
    Type("LINE");
    const TOsnapAuto& os = TMainVars.Mouse.OsnapAuto;
    const Osy near{49, 21};

    MoveOver(near);
    EXPECT_FALSE(os.PointFound) << "no mode on, switch off";

    LeftClick(Button("SpdBtnEnd"));
    MoveOver(near);
    EXPECT_FALSE(os.PointFound) << "end-point mode on, switch off";

    LeftClick(Button("SbtnOsnapSwitch"));
    MoveOver(near);
    ASSERT_TRUE(os.PointFound) << "end-point mode on, switch on";
    EXPECT_NEAR(os.LastPoint.x, 50, Tol);
    EXPECT_NEAR(os.LastPoint.y, 20, Tol);

    // The click enters the snap point, not the cursor.
    ClickView(near);
    EXPECT_NEAR(TMainVars.SavePick.x, 50, Tol);
    EXPECT_NEAR(TMainVars.SavePick.y, 20, Tol);

    LeftClick(Button("SpdBtnEnd"));
    MoveOver(near);
    EXPECT_FALSE(os.PointFound) << "switch on, no mode on";
}

// A label of the command panel clicks at the last cursor position in the view.
TEST_F(MainFormOsnapTest, LabelPressActsAtTheLastCursorPosition) {
    for (const char* name : {"ComLine2", "LabSnap", "LabelCoord"}) {
        SCOPED_TRACE(name);
        auto* label = form->findChild<QLabel*>(name);
        ASSERT_NE(label, nullptr);
        Type("LINE");
        MoveOver({30, 40});
        const Osy cursor = TMainVars.PosMouse;
        LeftClick(*label);
        EXPECT_EQ(TMainVars.ComCnt, 1) << "the first point was entered";
        EXPECT_NEAR(TMainVars.SavePick.x, cursor.x, Tol);
        EXPECT_NEAR(TMainVars.SavePick.y, cursor.y, Tol);
        // A right press on a label ends the command as Enter does.
        Send(*label, QEvent::MouseButtonPress, {1, 1}, Qt::RightButton);
        Send(*label, QEvent::MouseButtonRelease, {1, 1}, Qt::RightButton);
        EXPECT_EQ(TMainVars.ComCnt, -1);
    }
    EXPECT_EQ(TMainVars.DataStart, nullptr) << "no line was drawn from one point";
}

// A step that fails through a click is reported as through a key: the log line, the message,
// and the line idle again, even though the step had not ended its command.
TEST_F(MainFormOsnapTest, ACommandFailingThroughAClickIsReportedAndEnded) {
    RegisterComProc("LINE", [] {
        if (TMainVars.ComCnt == 0) {
            MainForm.ComLine2 = "Odkud>";
            TMainVars.Mouse.NextDown = mdCoord;
            return;
        }
        throw std::runtime_error("broken click");
    });
    Type("LINE");
    MoveOver({30, 40});
    ClickView({30, 40});
    const std::vector<std::string> log = LogMessages();
    EXPECT_NE(std::find(log.begin(), log.end(), "Err:broken click"), log.end());
    ASSERT_FALSE(Ui.Messages.empty());
    EXPECT_EQ(Ui.Messages.back(), "broken click");
    EXPECT_EQ(TMainVars.ComCnt, -1);
    EXPECT_EQ(form->findChild<QLabel*>("ComLine2")->text(), "?>");
    EXPECT_EQ(TMainVars.Mouse.NextDown, mdNone);

    // The sibling: the next command runs as usual.
    Type("GRID");
    EXPECT_FALSE(MainForm.GridOnMnu);
}

} // namespace
