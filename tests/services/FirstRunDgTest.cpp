// The first-run wizard and the news dialog: the pages, what finishing stores and saves, the
// marker, and the news kept once as the change log.
#include "services/FirstRunDg.h"

#include "mainwin/LayerTable.h"
#include "model/Global.h"
#include "services/FirstRunDgState.h"
#include "services/SetDgCfg.h"
#include "services/SetDgState.h"
#include "support/Fixture.h"
#include "tools/ToolSection.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class FirstRunDgTest : public LumenarchTest {
protected:
    void SetUp() override {
        LumenarchTest::SetUp();
        InitView();
    }
    static int Blocks(const TFileLines& lines) {
        return static_cast<int>(std::count(lines.begin(), lines.end(), "SETUP"));
    }
};

TEST_F(FirstRunDgTest, FinishingUntouchedStoresThePresetsAndSavesOneBlock) {
    std::ofstream(ProgramDir / DefaultCfgName)
        << "Ver=2.5 beta 12\r\nSETUP\r\n  CursorType=2\r\nENDSETUP\r\nSETUP\r\nENDSETUP\r\n";
    Glob.GuiStyle = "Fusion";
    Glob.CursorType = 2;
    Glob.GridType = 2;
    Glob.ViewPanelOps = 0;
    Glob.ShowNewFileDg = false;
    FirstRunShow();
    for (int page = 0; page < FirstRunPageCount - 1; ++page) {
        EXPECT_FALSE(FirstRunNext()) << page;
    }
    EXPECT_EQ(FirstRunDialog.Page, FirstRunPageCount - 1);
    ASSERT_TRUE(FirstRunNext());
    EXPECT_EQ(Glob.GuiStyle, "Windows");
    EXPECT_EQ(Glob.CursorType, 1);
    EXPECT_EQ(Glob.GridType, 0);
    EXPECT_EQ(Glob.ViewPanelOps, 1);
    EXPECT_EQ(Glob.ViewPanelLays, 1);
    EXPECT_EQ(Glob.ViewPanelIcons, 1);
    EXPECT_TRUE(Glob.ShowNewFileDg);
    TFileLines lines;
    ASSERT_TRUE(LoadFileLines((ProgramDir / DefaultCfgName).string(), lines));
    EXPECT_EQ(lines.front(), DefaultCfgVersionLine);
    EXPECT_EQ(Blocks(lines), 1);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  CursorType=1"), lines.end());
    // The style goes to the style file that the next start reads.
    TFileLines style;
    ASSERT_TRUE(LoadFileLines((ProgramDir / StyleFileName).string(), style));
    EXPECT_EQ(style, TFileLines{"Windows"});

    // A page with no button selected keeps its setting.
    FirstRunShow();
    FirstRunDialog.Page = FirstRunPageCount - 1;
    FirstRunDialog.Grid = -1;
    FirstRunDialog.Style = 5;
    Glob.GridType = 2;
    ASSERT_TRUE(FirstRunNext());
    EXPECT_EQ(Glob.GridType, 2);
    EXPECT_EQ(Glob.GuiStyle, "Windows10");
    ASSERT_TRUE(LoadFileLines((ProgramDir / StyleFileName).string(), style));
    EXPECT_EQ(style, TFileLines{"Windows10"});
}

TEST_F(FirstRunDgTest, TheListAndTheButtonsMoveThroughThePages) {
    TFirstRunDialog form(nullptr);
    form.show();
    auto* list = form.findChild<QListWidget*>("LBoxParts");
    auto* pages = form.findChild<QTabWidget*>("PageControlParts");
    ASSERT_EQ(list->count(), FirstRunPageCount);
    EXPECT_EQ(list->item(3)->text(), "Panel operací");
    QTest::mouseClick(form.findChild<QPushButton*>("BitBtnBack"), Qt::LeftButton);
    EXPECT_EQ(pages->currentIndex(), 0); // nothing before the first page
    list->setCurrentRow(3);
    EXPECT_EQ(pages->currentIndex(), 3);
    QTest::mouseClick(form.findChild<QPushButton*>("BitBtnOk"), Qt::LeftButton);
    EXPECT_EQ(pages->currentWidget()->objectName(), "TabLayBox");
    EXPECT_EQ(list->currentRow(), 4);

    // A picture selects the button of its number.
    auto* image = form.findChild<QLabel*>("ImgStyle3");
    ASSERT_NE(image, nullptr);
    QTest::mouseClick(image, Qt::LeftButton);
    EXPECT_TRUE(form.findChild<QRadioButton*>("RbtnStyle3")->isChecked());
    QTest::mouseClick(form.findChild<QLabel*>("ImgCursor1"), Qt::LeftButton);
    EXPECT_TRUE(form.findChild<QRadioButton*>("rbtnCursor1")->isChecked());
    EXPECT_TRUE(form.findChild<QRadioButton*>("RGroupNewFile1")->isChecked()); // the preset
    form.reject();
}

// Every page name stands whole in the list, and every style's name whole in its picture: a
// name that runs off the picture leaves its letters in the picture's side columns.
TEST_F(FirstRunDgTest, ThePageNamesAndTheStyleNamesAreNotCutOff) {
    TFirstRunDialog form(nullptr);
    form.show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    auto* list = form.findChild<QListWidget*>("LBoxParts");
    ASSERT_EQ(list->count(), FirstRunPageCount);
    for (int i = 0; i < list->count(); ++i) {
        EXPECT_LE(list->visualItemRect(list->item(i)).left() +
                      list->fontMetrics().horizontalAdvance(list->item(i)->text()),
                  list->viewport()->width())
            << list->item(i)->text().toStdString();
    }
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);

    for (int n = 1; n <= FirstRunStyleCount; ++n) {
        const auto* image = form.findChild<QLabel*>("ImgStyle" + QString::number(n));
        ASSERT_NE(image, nullptr);
        const QImage picture = image->pixmap().toImage();
        // Below the title bar (a quarter of the height) the sides show the window colour only.
        const QColor window = picture.pixelColor(0, picture.height() - 1);
        for (int y = picture.height() / 4; y < picture.height(); ++y) {
            for (const int x : {0, picture.width() - 1}) {
                ASSERT_EQ(picture.pixelColor(x, y), window)
                    << FirstRunStyleCaptions[static_cast<std::size_t>(n - 1)] << " at " << x << ","
                    << y;
            }
        }
    }
    form.reject();
}

TEST_F(FirstRunDgTest, TheMarkerIsTakenOnce) {
    EXPECT_FALSE(TakeFirstRunMarker());
    std::ofstream(ProgramDir / FirstRunMarkerName) << "x";
    EXPECT_TRUE(TakeFirstRunMarker());
    EXPECT_FALSE(fs::exists(ProgramDir / FirstRunMarkerName));
    EXPECT_FALSE(TakeFirstRunMarker());
}

TEST_F(FirstRunDgTest, TheNewsAreShownAndThenKeptAsTheChangeLog) {
    EXPECT_EQ(NewsShow(), "");
    int shown = 0;
    ServiceForms().News = [&shown] { return ++shown; };
    ShowNewsIfAny();
    EXPECT_EQ(shown, 0);

    std::ofstream(ProgramDir / NewsFileName, std::ios::binary) << "Novinky \x9Ei\r\n";
    std::ofstream(ProgramDir / ChangelogFileName) << "old\r\n";
    ShowNewsIfAny();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(NewsShow(), "Novinky ži\r\n");
    // Closed by its frame: the news wait for the next start.
    NewsClose();
    EXPECT_TRUE(fs::exists(ProgramDir / NewsFileName));
    NewsOk();
    EXPECT_FALSE(fs::exists(ProgramDir / NewsFileName));
    std::string kept;
    std::getline(std::ifstream(ProgramDir / ChangelogFileName), kept);
    EXPECT_EQ(kept, "Novinky \x9Ei\r");
    ServiceForms() = {};
}

} // namespace
