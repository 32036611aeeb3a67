// The main window made offscreen: its start-up through the event loop, its controls, its look
// and its closing. With LUMENARCH_SNAPSHOT set to a file name, the window is saved there as PNG.
#include "mainwin/MainForm.h"

#include "cam/LenDg.h"
#include "commands/ListForm.h"
#include "mainwin/FormState.h"
#include "mainwin/HelpDg.h"
#include "model/ErrLogDg.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/TextParams.h"
#include "model/UniLog.h"
#include "model/UniText.h"
#include "services/FirstRunDg.h"
#include "support/Fixture.h"
#include "support/ModalAnswer.h"
#include "support/WaitFor.h"
#include "tools/ValSelectDg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <algorithm>
#include <cstdlib>

namespace {

// Runs the event loop until the deferred start-up has run.
bool WaitForStartup() {
    const bool started = WaitFor([] { return !MainForm.Timer2Enabled; });
    QCoreApplication::processEvents();
    return started;
}

QString LabelText(const TMainForm& form, const char* name) {
    const auto* label = form.findChild<QLabel*>(name);
    return label != nullptr ? label->text() : QString("<missing %1>").arg(name);
}

QColor At(const QImage& image, const QPoint& p) {
    return image.pixelColor(p);
}

} // namespace

class MainFormTest : public LumenarchTest {
protected:
    TStartEnv Env() const { return {ProgramDir.string(), ProgramDir.string(), 96}; }
};

TEST_F(MainFormTest, StartsOffscreenWithItsControlsAndPaintsTheView) {
    TMainForm form(Env(), {});
    // A small drawing: a rectangle with a rounded end on tool layer 1 and a diagonal on layer 3.
    const auto add = [](Adresa a) { ListAppend(a, TMainVars.DataStart, TMainVars.DataEnd); };
    add(EntNewPline(1, {50, 50},
                    {TVertex{0, {200, 50}}, TVertex{Pi, {200, 150}}, TVertex{0, {50, 150}},
                     TVertex{0, {50, 50}}}));
    add(EntNewPline(3, {60, 60}, {TVertex{0, {190, 140}}}));
    // A text in the built-in stroke font and one in a TrueType font.
    const auto addText = [](const char* font, std::uint8_t justify, Osy origin, const char* text) {
        WorkText = TextStyle;
        WorkText.JmFontu = font;
        WorkText.Justify = justify;
        WorkText.Vyska = 12;
        WorkText.Origin = origin;
        WorkText.Text = text;
        return TEnText::Add(5, TMainVars.DataStart, TMainVars.DataEnd, false);
    };
    ASSERT_NE(addText("MF01.SHP", 0, {60, 110}, "Žluťoučký kůň"), nullptr);
    ASSERT_NE(addText("Arial", JustifyTrueType, {60, 80}, "Lumenarch"), nullptr);
    EXPECT_EQ(form.minimumSize(), QSize(600, 400));
    EXPECT_EQ(form.centralWidget()->objectName(), "Client");
    form.show();
    // The size the window opens with, before the event loop can run the deferred start-up
    // (which maximises it): under load its timer may already be due at the first turn.
    EXPECT_EQ(form.centralWidget()->size(), QSize(1008, 710));
    ASSERT_TRUE(WaitForStartup());
    EXPECT_TRUE(MainForm.Ready);

    for (const char* name : {"ComPanel", "IconsPanel", "OpsPanel", "LayPanel", "PanelInfo",
                             "PanelDebug", "ListBoxOps", "ScrollBoxLay", "MemoDebugOps"}) {
        EXPECT_NE(form.findChild<QWidget*>(name), nullptr) << name;
    }
    EXPECT_EQ(LabelText(form, "ComLine2"), "?>");
    EXPECT_EQ(LabelText(form, "PanelSnap"), "1.0000");
    EXPECT_EQ(LabelText(form, "PanelOrtho"), "VYP");
    EXPECT_EQ(LabelText(form, "PanelDraw"), "Orig");
    EXPECT_EQ(form.windowTitle(), "LumenArch  (2.5 beta 12)");
    for (const char* name : {"GridOnMnu", "SnapOnMnu", "OrthoOnMnu", "ASnapOnMnu"}) {
        const auto* item = form.findChild<QAction*>(name);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_TRUE(item->isCheckable());
    }
    EXPECT_TRUE(form.findChild<QAction*>("GridOnMnu")->isChecked());
    EXPECT_FALSE(form.findChild<QAction*>("OrthoOnMnu")->isChecked());
    EXPECT_FALSE(form.findChild<QWidget*>("OpsPanel")->isVisible());
    EXPECT_EQ(form.findChild<QWidget*>("LayPanel")->width(), 104);
    EXPECT_EQ(form.findChild<QWidget*>("IconsPanel")->height(), 45);

    // The view is the client area less the panels, and the repaint maps into it.
    const QRect view = form.View().geometry();
    EXPECT_EQ(view.width(), static_cast<int>(Glob.Okno.x));
    EXPECT_EQ(view.height(), static_cast<int>(Glob.Okno.y));
    EXPECT_EQ(view.topLeft(),
              QPoint(static_cast<int>(Glob.OknoStart.x), static_cast<int>(Glob.OknoStart.y)));

    const QImage image = form.grab().toImage();
    if (const char* file = std::getenv("LUMENARCH_SNAPSHOT")) {
        EXPECT_TRUE(image.save(file, "PNG")) << file;
    }
    // Inside the stock limits the background is black, beyond their right edge dark grey.
    const QPoint origin = form.View().mapTo(&form, QPoint(0, 0));
    const auto viewPixel = [&](const Osy& world) {
        const TPoint p = {
            static_cast<int>((world.x - Glob.ZoomMin.x) * Glob.BoduNaMm),
            static_cast<int>(Glob.Okno.y - (world.y - Glob.ZoomMin.y) * Glob.BoduNaMm)};
        return origin + QPoint(p.X, p.Y);
    };
    EXPECT_EQ(At(image, viewPixel({155, 105})), QColor(Qt::black));
    if (Glob.ZoomMax.x > Glob.MaxLim.x + 2 / Glob.BoduNaMm) {
        EXPECT_EQ(At(image, viewPixel({Glob.ZoomMax.x - 1 / Glob.BoduNaMm, 100})),
                  QColor(0x48, 0x50, 0x50));
    }
    // Antialiasing spreads a thin stroke over its neighbours: the strongest of 3 x 3 pixels.
    const auto strongest = [&](const Osy& world, int (QColor::*channel)() const) {
        const QPoint at = viewPixel(world);
        int best = 0;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                best = std::max(best, (At(image, at + QPoint(dx, dy)).*channel)());
            }
        }
        return best;
    };
    // A grid node, the rectangle's lower edge in layer 1's red, the diagonal in layer 3's green.
    EXPECT_GE(strongest({150, 100}, &QColor::red), 128);
    EXPECT_GE(strongest({125, 50}, &QColor::red), 128);
    EXPECT_GE(strongest({125, 100}, &QColor::green), 128);
}

TEST_F(MainFormTest, TheLayerPanelShowsTheLayersFromTheFirstShowing) {
    ListAppend(EntNewPoint(2, {1, 1}), TMainVars.DataStart, TMainVars.DataEnd);
    TMainForm form(Env(), {});
    form.show();
    ASSERT_TRUE(WaitForStartup());
    // No command has run yet: the rows come from the first showing itself.
    const TLayRowView& t1 = MainForm.LayRows.Rows[0];
    EXPECT_EQ(t1.Label, "1");
    EXPECT_EQ(t1.Color, 0x0000FF);
    EXPECT_TRUE(t1.Shown);
    EXPECT_EQ(MainForm.LayRows.Rows[1].Image, 1); // layer 2 holds the point
    EXPECT_EQ(LabelText(form, "LbT1"), "1");
}

TEST_F(MainFormTest, ClosingAnUnsavedDrawingCanReturnToTheProgram) {
    TMainForm form(Env(), {});
    form.show();
    ASSERT_TRUE(WaitForStartup());
    TMainVars.FileSaved = false;
    const auto press = [](const char* button) {
        OnNextModal([button](QDialog& d) {
            EXPECT_EQ(d.objectName(), "EndDialog");
            if (auto* b = d.findChild<QAbstractButton*>(button)) {
                b->click();
            }
        });
    };
    press("BitBtnReturn");
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(MainForm.Ready);

    press("BitBtnNo");
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(MainForm.Ready);
    EXPECT_EQ(LogMessages().back(), "Lumenarch END");
}

TEST_F(MainFormTest, ViewMenuItemsRunTheirCommands) {
    TMainForm form(Env(), {});
    form.show();
    ASSERT_TRUE(WaitForStartup());
    form.findChild<QAction*>("OrthoOnMnu")->trigger();
    EXPECT_TRUE(MainForm.OrthoOnMnu);
    EXPECT_TRUE(form.findChild<QAction*>("OrthoOnMnu")->isChecked());
    EXPECT_EQ(LabelText(form, "PanelOrtho"), "ZAP");
    EXPECT_EQ(LogMessages().back(), "Usr:Ortho");
    form.findChild<QAction*>("SnapUpMnu")->trigger();
    EXPECT_EQ(LabelText(form, "PanelSnap"), "10.0000");
}

// The program font reaches the main window and every form, made before or after it was applied,
// with the size as a height in pixels; the history, help, value-selection and log forms keep the
// platform's font, their controls too; the news take the name at a height of 20 pixels.
TEST_F(MainFormTest, TheProgramFontReachesEveryFormButThoseThatKeepTheirOwn) {
    const QFont before = QApplication::font();
    const QFont own = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    TMainForm form(Env(), {});
    TLengthDialog earlier(&form);
    TFormList history(&form);
    THelpDialog help(&form);
    TValSelectDialog select(&form);
    TErrLogDialog log(&form);
    for (const auto& [name, size] :
         {std::pair{"DejaVu Serif", 17}, std::pair{"DejaVu Sans Mono", 12}}) {
        form.ApplyFont(name, size);
        QCoreApplication::processEvents();
        TLengthDialog later(&form);
        TNewsDialog news(&form);
        TErrLogDialog laterLog(&form);
        struct TCase {
            const char* Form;
            const QWidget* Widget;
            QString Family;
            int PixelSize; // -1: the platform font's size, in points
        };
        const std::vector<TCase> cases = {
            {"main window", &form, name, size},
            {"length dialog made before", &earlier, name, size},
            {"length dialog made after", &later, name, size},
            {"the length dialog's button", later.findChild<QWidget*>("BitBtnOK"), name, size},
            {"news", &news, name, 20},
            {"history", &history, own.family(), -1},
            {"history's memo", history.findChild<QWidget*>("Memo1"), own.family(), -1},
            {"help", &help, own.family(), -1},
            {"value selection", &select, own.family(), -1},
            {"log viewer", &log, own.family(), -1},
            {"log viewer made after", &laterLog, own.family(), -1},
        };
        for (const TCase& c : cases) {
            ASSERT_NE(c.Widget, nullptr) << c.Form;
            const QFont f = c.Widget->font();
            EXPECT_EQ(f.family(), c.Family) << c.Form << " after " << name;
            EXPECT_EQ(f.pixelSize(), c.PixelSize) << c.Form << " after " << name;
            if (c.PixelSize < 0) {
                EXPECT_EQ(f.pointSizeF(), own.pointSizeF()) << c.Form << " after " << name;
            }
        }
    }
    QApplication::setFont(before);
}
