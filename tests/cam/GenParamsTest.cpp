// The common machining parameters: the rapid feed in either unit, numbers kept when they do not
// evaluate, heights and feeds that would drive rapids into the stock refused; and the dialog.
#include "cam/GenParams.h"

#include "cam/GenParDg.h"
#include "model/Global.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Checks that machining parameters survive the trip from the global record to edit texts and back,
// first through the conversion and store functions, then through the modal dialog. Each test
// starts from the same valid values in Glob.SpolParObr, which the dialog reads and writes too. The
// feed is held per second whatever unit is chosen; the unit only decides how its text is shown and
// read.
class GenParamsTest : public LumenarchTest {
protected:
    void SetUp() override {
        LumenarchTest::SetUp();
        TSpolParObr& p = Glob.SpolParObr;
        p.VelUnit = MmPerMin;
        p.Rychloposuv = 50;
        // Heights that pass the store's checks, so a refusal in the table below comes from the one
        // field its row alters.
        p.PrejezdNadMat = 5;
        p.PrejezdNadUpin = 20;
        p.DepthToPlunge = 1;
    }
};

TEST_F(GenParamsTest, RapidFeedIsShownAndStoredInTheChosenUnit) {
    TGenParTexts t = GenParTextsOf(Glob.SpolParObr);
    EXPECT_EQ(t.Rychloposuv, "3000");
    EXPECT_EQ(RapidLabel(t.VelUnit), "Rychloposuv [mm/min]");
    // Storing the untouched texts must give the same feed back: 3000 mm/min / 60 = 50 mm/s.
    ASSERT_TRUE(StoreGenParams(t, Glob.SpolParObr));
    EXPECT_EQ(Glob.SpolParObr.Rychloposuv, 50);

    std::string text = "50";
    ASSERT_TRUE(ConvertRapidText(text, MmPerSec, MmPerMin));
    EXPECT_EQ(text, "3000");
    ASSERT_TRUE(ConvertRapidText(text, MmPerMin, MmPerSec));
    EXPECT_EQ(text, "50");
    // Text that does not evaluate makes the conversion return false and leaves the string as
    // typed.
    text = "abc";
    EXPECT_FALSE(ConvertRapidText(text, MmPerSec, MmPerMin));
    EXPECT_EQ(text, "abc");

    t.VelUnit = MmPerSec;
    // Fields take expressions: 2*30 gives 60, stored without scaling because the unit is already
    // mm/s.
    t.Rychloposuv = "2*30";
    ASSERT_TRUE(StoreGenParams(t, Glob.SpolParObr));
    EXPECT_EQ(Glob.SpolParObr.Rychloposuv, 60);
    // No number: the stored feed stays, the unit changes all the same.
    t.VelUnit = MmPerMin;
    t.Rychloposuv = "x";
    ASSERT_TRUE(StoreGenParams(t, Glob.SpolParObr));
    EXPECT_EQ(Glob.SpolParObr.Rychloposuv, 60);
    EXPECT_EQ(Glob.SpolParObr.VelUnit, MmPerMin);
}

TEST_F(GenParamsTest, ValuesThatSendRapidsIntoTheStockAreRefused) {
    struct TCase {
        const char* Name;
        // A pointer to member lets each row name the one text it overwrites.
        std::string TGenParTexts::*Field;
        const char* Value;
        bool Stored;
    };
    const TCase cases[] = {
        {"travel over stock below it", &TGenParTexts::PrejezdNadMat, "-1", false},
        {"travel over clamps below it", &TGenParTexts::PrejezdNadUpin, "-0.5", false},
        {"plunge height below it", &TGenParTexts::DepthToPlunge, "-2", false},
        {"rapid feed zero", &TGenParTexts::Rychloposuv, "0", false},
        {"rapid feed negative", &TGenParTexts::Rychloposuv, "-100", false},
        {"travel at the top", &TGenParTexts::PrejezdNadMat, "0", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Ui.Messages.clear();
        const TSpolParObr before = Glob.SpolParObr;
        TGenParTexts t = GenParTextsOf(before);
        t.*c.Field = c.Value;
        // A valid change beside the tested one: it shows that a refusal stores nothing at all, not
        // just that the bad field is skipped.
        t.Poznamka = "changed";
        EXPECT_EQ(StoreGenParams(t, Glob.SpolParObr), c.Stored);
        EXPECT_EQ(Glob.SpolParObr.Poznamka == "changed", c.Stored);
        EXPECT_EQ(Ui.Messages.size(), c.Stored ? 0u : 1u);
        // The accepted row does write to the global record, so without this a later row would find
        // the note already changed.
        Glob.SpolParObr = before;
    }
}

TEST_F(GenParamsTest, DialogShowsTheUnitAndCancelStoresNothing) {
    TGenParamDialog dialog(nullptr);
    QString shown;
    QString label;
    // exec() blocks, so the clicks are queued beforehand and run inside the dialog's own event
    // loop.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<TGenParamDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        shown = d->findChild<QLineEdit*>("EditRychloposuv")->text();
        label = d->findChild<QLabel*>("LabCrossingRate")->text();
        d->findChild<QRadioButton*>("RBtnMmPerSec")->setChecked(true);
        d->findChild<QLineEdit*>("EditVyskaMat")->setText("7");
        d->findChild<QPushButton*>("BitBtnCancel")->click();
    });
    dialog.exec();
    EXPECT_EQ(shown, "3000");
    EXPECT_EQ(label, "Rychloposuv [mm/min]");
    EXPECT_EQ(Glob.SpolParObr.PrejezdNadMat, 5);
    EXPECT_EQ(Glob.SpolParObr.VelUnit, MmPerMin);

    QString converted;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<TGenParamDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        // Switching the unit rewrites the feed text at once, 3000 to 50, so OK stores the same
        // speed under the new unit.
        d->findChild<QRadioButton*>("RBtnMmPerSec")->setChecked(true);
        converted = d->findChild<QLineEdit*>("EditRychloposuv")->text();
        d->findChild<QPushButton*>("BitBtnOK")->click();
    });
    dialog.exec();
    EXPECT_EQ(converted, "50");
    EXPECT_EQ(Glob.SpolParObr.VelUnit, MmPerSec);
    EXPECT_EQ(Glob.SpolParObr.Rychloposuv, 50);
}

} // namespace
