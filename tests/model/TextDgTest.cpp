// The text parameters dialog as a user meets it: the fields filled from the work record, the
// live handlers on a copy (Cancel keeps the work record), OK with refused values, the TrueType
// bits, a font the list lacks, and the remembered row.
#include "model/TextDg.h"

#include "model/Geom.h"
#include "model/IntFont.h"
#include "model/TextDgFields.h"
#include "support/Fixture.h"
#include "support/ModalAnswer.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The record keeps angles in radians and the edits show degrees, so a slant stored as 15 * Deg has
// to appear as "15".
constexpr Extended Deg = Pi / 180;
constexpr const char* TrueTypeFamily = "DejaVu Sans"; // installed by setup.sh

// Each test starts from the same shape-font text in WorkText with a dialog installed on owner_. A
// test queues its lambda with OnNextModal before it calls EditTextParams, because the dialog runs
// inside that call and the button pressed by the lambda is what ends it.
class TextDgTest : public LumenarchTest {
protected:
    void SetUp() override {
        LumenarchTest::SetUp();
        LoadInternalFont();
        InstallTextDialog(&owner_);
        WorkText = ParText{};
        WorkText.Text = "ABC";
        WorkText.JmFontu = "MF01.SHP";
        WorkText.Vyska = 5;
        WorkText.WidthFactor = 1;
        WorkText.Zkos = 15 * Deg;
        WorkText.Origin = {10, 20};
        // Position 3 is row 3 / 3 = 1 and column 3 % 3 = 0, the MiddleLeft radio button; 8 is row
        // 2 and column 2, TopRight.
        WorkText.Justify = 3;
    }
    void TearDown() override {
        // Resets the form while owner_ still exists, since the fixture's members are destroyed
        // only after TearDown.
        TextDialogForm() = {};
        LumenarchTest::TearDown();
    }

    template <typename T>
    static T& Child(QWidget& form, const char* name) {
        return FormChild<T>(form, name);
    }
    // QLineEdit::setText emits textChanged but not textEdited, so a handler tied to the latter
    // does not run from here.
    static void Set(QDialog& d, const char* edit, const char* text) {
        Child<QLineEdit>(d, edit).setText(QString::fromUtf8(text));
    }
    static void Press(QDialog& d, const char* button) { Child<QPushButton>(d, button).click(); }
    // Rows are looked up by name because their numbers depend on the fonts installed; a font that
    // is not in the list gives -1.
    static int Row(const char* font) { return TextFontRow(TextFontList(), font); }

    QWidget owner_;
};

// The slant makes a round trip, 15 * Deg to "15" and back to radians, and is therefore compared
// within 1e-15 instead of exactly.
TEST_F(TextDgTest, AShapeFontTextShowsItsSlantInDegreesAndOkKeepsIt) {
    OnNextModal([](QDialog& d) {
        EXPECT_EQ(Child<QLineEdit>(d, "EditZkoseni").text().toStdString(), "15");
        EXPECT_EQ(Child<QLabel>(d, "LabAngleSpace").text().toStdString(), "Zkosení");
        EXPECT_EQ(Child<QLineEdit>(d, "EditOriginX").text().toStdString(), "10");
        EXPECT_TRUE(Child<QRadioButton>(d, "MiddleLeft").isChecked());
        // isVisibleTo asks whether the box would show along with the dialog, so the answer does
        // not depend on the dialog being on screen at this moment.
        EXPECT_FALSE(Child<QCheckBox>(d, "ChBoxBold").isVisibleTo(&d));
        const auto& grid = Child<QListWidget>(d, "DrawGridFont");
        EXPECT_EQ(grid.currentItem()->text().toStdString(), "MF01");
        Press(d, "BitBtnOK");
    });
    ASSERT_TRUE(EditTextParams());
    EXPECT_NEAR(double(WorkText.Zkos), double(15 * Deg), 1e-15);
    EXPECT_EQ(WorkText.Justify, 3);
    EXPECT_EQ(WorkText.JmFontu, "MF01.SHP");
    const auto log = LogMessages();
    // The remembered row (the first at start-up) is selected again, then the text's own font.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], "Sys:TextDg Open");
    EXPECT_EQ(log[1], "Usr:Select font:" + TextFontList()[0]);
    EXPECT_EQ(log[2], "Usr:Select font:MF01.SHP");
    // The closing messages are counted from the end of the log, which leaves room for others
    // between the font selection and the button.
    EXPECT_EQ(log.end()[-2], "Usr:ok");
    EXPECT_EQ(log.back(), "Sys:TextDg Close");
}

// OK would accept a width factor of -1 and a slant of 45, so a record that stays unchanged here
// proves the effect of Cancel and not a refused value.
TEST_F(TextDgTest, CancelKeepsTheWorkRecordWhateverWasTyped) {
    const ParText before = WorkText;
    OnNextModal([](QDialog& d) {
        Set(d, "EditWidthFactor", "-1");
        Set(d, "EditZkoseni", "45");
        Set(d, "EditString", "changed");
        Press(d, "BitBtnCancel");
    });
    EXPECT_FALSE(EditTextParams());
    EXPECT_EQ(WorkText.WidthFactor, before.WidthFactor);
    EXPECT_EQ(WorkText.Zkos, before.Zkos);
    EXPECT_EQ(WorkText.Text, before.Text);
    EXPECT_EQ(LogMessages().end()[-2], "Usr:cancel");
}

// A refused field does not make OK fail: EditTextParams still returns true and that field keeps
// its old value. The slant limits differ at their ends, -89 being refused while 89 is taken.
TEST_F(TextDgTest, OkRefusesZeroAndNonNumbersAndAnOutOfRangeSlant) {
    const struct {
        const char* name;
        const char* edit;
        const char* text;
    } cases[] = {{"height 0", "EditVyska", "0"},        {"height abc", "EditVyska", "abc"},
                 {"width 0", "EditWidthFactor", "0"},   {"width empty", "EditWidthFactor", ""},
                 {"slant 90", "EditZkoseni", "90"},     {"slant -89", "EditZkoseni", "-89"},
                 {"rotation abc", "EditRotace", "abc"}, {"origin empty", "EditOriginX", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew in each pass because OK writes the record again; the slant and the rotation
        // pass through degrees and may come back with a rounding difference.
        const ParText before = WorkText;
        OnNextModal([&c](QDialog& d) {
            Set(d, c.edit, c.text);
            Press(d, "BitBtnOK");
        });
        ASSERT_TRUE(EditTextParams());
        EXPECT_EQ(WorkText.Vyska, before.Vyska);
        EXPECT_EQ(WorkText.WidthFactor, before.WidthFactor);
        EXPECT_NEAR(double(WorkText.Zkos), double(before.Zkos), 1e-15);
        EXPECT_NEAR(double(WorkText.Rotate), double(before.Rotate), 1e-15);
        EXPECT_EQ(WorkText.Origin.x, before.Origin.x);
    }
    // The accepted edge values: 89 is the last slant within the range, and a width factor may be
    // negative as long as it is not 0.
    OnNextModal([](QDialog& d) {
        Set(d, "EditZkoseni", "89");
        Set(d, "EditWidthFactor", "-1");
        Set(d, "EditString", "");
        Press(d, "BitBtnOK");
    });
    ASSERT_TRUE(EditTextParams());
    EXPECT_NEAR(double(WorkText.Zkos), double(89 * Deg), 1e-15);
    EXPECT_EQ(WorkText.WidthFactor, -1);
    EXPECT_EQ(WorkText.Text, ""); // an empty text is stored as it is
}

TEST_F(TextDgTest, ATrueTypeRowAddsItsBitsAndTheRowIsRemembered) {
    const int row = Row(TrueTypeFamily);
    ASSERT_GE(row, 0);
    OnNextModal([row](QDialog& d) {
        // The cast is unchecked and relies on the queued lambda receiving the text dialog itself.
        auto& form = static_cast<TTextDialog&>(d);
        form.SelectRow(row);
        EXPECT_EQ(Child<QLabel>(d, "LabAngleSpace").text().toStdString(), "Proložka % Vv");
        EXPECT_TRUE(Child<QCheckBox>(d, "ChBoxBold").isVisibleTo(&d));
        Child<QCheckBox>(d, "ChBoxBold").setChecked(true);
        Child<QCheckBox>(d, "ChBoxItalic").setChecked(true);
        Child<QRadioButton>(d, "TopRight").setChecked(true);
        Set(d, "EditZkoseni", "150"); // the spacing in percent, no slant range
        Press(d, "BitBtnOK");
    });
    ASSERT_TRUE(EditTextParams());
    EXPECT_EQ(WorkText.JmFontu, TrueTypeFamily);
    // Position 8 for TopRight, 128 for a TrueType font, 64 for bold and 32 for italic give 232.
    EXPECT_EQ(WorkText.Justify, 8 + 128 + 64 + 32);
    EXPECT_EQ(WorkText.Zkos, 150);
    // Shown again for a shape-font text, the dialog selects the text's own font.
    WorkText.JmFontu = "MF01.SHP";
    OnNextModal([row](QDialog& d) {
        // Selecting the text's own font on opening has already replaced the TrueType row left by
        // the previous OK.
        EXPECT_NE(static_cast<TTextDialog&>(d).RememberedRow(), row);
        Press(d, "BitBtnOK");
    });
    ASSERT_TRUE(EditTextParams());
    EXPECT_EQ(WorkText.Justify, 8); // a shape font takes the position alone
    const auto log = LogMessages();
    EXPECT_NE(std::find(log.begin(), log.end(), std::string("Usr:Select font:") + TrueTypeFamily),
              log.end());
}

// With no matching row and none picked, OK leaves the font name alone. The slant survives too,
// since GONE.SHP still counts as a shape font by its ending and 15 degrees is read as such.
TEST_F(TextDgTest, AFontTheListLacksStaysUnlessARowIsPicked) {
    WorkText.JmFontu = "GONE.SHP";
    OnNextModal([](QDialog& d) { Press(d, "BitBtnOK"); });
    ASSERT_TRUE(EditTextParams());
    EXPECT_EQ(WorkText.JmFontu, "GONE.SHP");
    EXPECT_NEAR(double(WorkText.Zkos), double(15 * Deg), 1e-15);
    OnNextModal([](QDialog& d) {
        static_cast<TTextDialog&>(d).SelectRow(Row("MF01.SHP"));
        Press(d, "BitBtnOK");
    });
    ASSERT_TRUE(EditTextParams());
    EXPECT_EQ(WorkText.JmFontu, "MF01.SHP");
}

// Passing false disables both origin edits; OK still commits the record, and x stays 10.
TEST_F(TextDgTest, TheOriginCanBeLockedForSeveralTexts) {
    OnNextModal([](QDialog& d) {
        EXPECT_FALSE(Child<QLineEdit>(d, "EditOriginX").isEnabled());
        EXPECT_FALSE(Child<QLineEdit>(d, "EditOriginY").isEnabled());
        Press(d, "BitBtnOK");
    });
    EXPECT_TRUE(EditTextParams(false));
    EXPECT_EQ(WorkText.Origin.x, 10);
}

TEST_F(TextDgTest, ThePreviewDrawsTheTextAndLeavesTheRecord) {
    OnNextModal([](QDialog& d) {
        Set(d, "EditString", "HHH");
        const QImage& img = static_cast<TTextDialog&>(d).Preview();
        // Counts clearly red pixels: white fails on its green part and black on its red part. The
        // threshold of 20 asks for real strokes without depending on the exact rasterising.
        int red = 0;
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                red += c.red() > 200 && c.green() < 100 ? 1 : 0;
            }
        }
        EXPECT_GT(red, 20);
        Press(d, "BitBtnCancel");
    });
    EditTextParams();
    EXPECT_EQ(WorkText.Text, "ABC");
    EXPECT_EQ(WorkText.Vyska, 5);
}

} // namespace

// Every repaint while the dialog is open (and while it closes) loads the work record with a text
// it draws; neither OK nor Cancel may hand that text to the command that opened the dialog.
TEST_F(TextDgTest, ARepaintWhileOpenDoesNotReachTheWorkRecord) {
    // Every field checked below differs from the fixture's text, so a leak of any of them would
    // show.
    ParText drawn;
    drawn.Text = "drawn";
    drawn.JmFontu = "Other";
    drawn.Vyska = 2;
    drawn.Origin = {99, 99};
    OnNextModal([&drawn](QDialog& d) {
        Set(d, "EditVyska", "8");
        // Stands in for the repaint. The height is typed before it, so 8 and the untouched fields
        // can only come from what the dialog holds itself.
        WorkText = drawn;
        Press(d, "BitBtnOK");
    });
    ASSERT_TRUE(EditTextParams());
    EXPECT_EQ(WorkText.Text, "ABC");
    EXPECT_EQ(WorkText.JmFontu, "MF01.SHP");
    EXPECT_EQ(WorkText.Vyska, 8);
    EXPECT_EQ(WorkText.Origin.x, 10);

    // Already holds the height 8 from the OK above. Cancel has to bring this record back although
    // WorkText was overwritten while the dialog was open.
    const ParText before = WorkText;
    OnNextModal([&drawn](QDialog& d) {
        WorkText = drawn;
        Press(d, "BitBtnCancel");
    });
    EXPECT_FALSE(EditTextParams());
    EXPECT_EQ(WorkText.Text, before.Text);
    EXPECT_EQ(WorkText.Vyska, before.Vyska);
}
