// The pocket dialog as it opens: sized for the page it shows.
#include "cam/FillDg.h"

#include "support/Fixture.h"

#include <QCoreApplication>
#include <QTabBar>

namespace {

using FillDgTest = LumenarchTest;

// The dialog opens on its machining page; the plunge page of the two further tabs once counted
// in its first layout too, and the dialog opened twice as tall as the page it showed, its OK and
// Cancel buttons below the bottom of the screen.
TEST_F(FillDgTest, OpensNoTallerThanThePageItShows) {
    TFillDialog dialog(nullptr);
    dialog.show();
    QCoreApplication::processEvents();
    auto* machining = dialog.findChild<QWidget*>("PanelObrab");
    auto* plunge = dialog.findChild<QWidget*>("PanelZapich");
    ASSERT_NE(machining, nullptr);
    ASSERT_NE(plunge, nullptr);
    EXPECT_TRUE(machining->isVisible());
    EXPECT_FALSE(plunge->isVisible());
    // Not as tall as both pages one above the other (the tab bar and the buttons aside).
    EXPECT_LT(dialog.height(), machining->sizeHint().height() + plunge->sizeHint().height());

    // The plunge tabs still show their page whole.
    dialog.findChild<QTabBar*>("TabControl1")->setCurrentIndex(1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(machining->isVisible());
    EXPECT_TRUE(plunge->isVisible());
    EXPECT_GE(plunge->height(), plunge->minimumSizeHint().height());
}

} // namespace
