// The dialogs of ALIGN, RECTARR and POLARARR: captions, start values, the values they write
// back and their log lines.
#include "commands/ArrayDg.h"

#include "commands/ArrayCmds.h"
#include "support/Fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Drives the real dialogs through their widgets and reads the result from ArrayDialogs() and from
// the log.
class ArrayDgTest : public LumenarchTest {
protected:
    // Looks a widget up by its type and Qt object name, so the names given in the dialogs are part
    // of what these tests depend on.
    template <class T>
    static T& Find(QDialog& form, const char* name) {
        T* w = form.findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return *w;
    }

    // The log lines added after the first from entries. A test notes the log size just before
    // exec() and passes it here, which keeps earlier messages out of the comparison.
    static std::vector<std::string> Since(std::size_t from) {
        const auto all = LogMessages();
        return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
    }
};

TEST_F(ArrayDgTest, AlignDialogStartsBottomLeftAndWritesTheCheckedButton) {
    TAlignDialog form(nullptr);
    EXPECT_EQ(form.windowTitle().toStdString(), "Zarovnání");
    // exec() blocks until the dialog closes, so the user's actions are queued first and run once
    // its event loop starts. The lambda has to end with a button that closes the dialog, otherwise
    // exec() would not return.
    QTimer::singleShot(0, &form, [&form] {
        EXPECT_TRUE(Find<QRadioButton>(form, "BottomLeft").isChecked());
        EXPECT_FALSE(Find<QCheckBox>(form, "ChBoxAddEnvelope").isChecked());
        // click() acts like the user and gives the Usr:TopRight line expected below. The check box
        // is set by setChecked(), and no log line is expected for it.
        Find<QRadioButton>(form, "TopRight").click();
        Find<QCheckBox>(form, "ChBoxAddEnvelope").setChecked(true);
        Find<QPushButton>(form, "BitBtnOK").click();
    });
    // Taken after the dialog is constructed, so the Open line in the expected log must come from
    // showing it, not from building it.
    const std::size_t from = LogMessages().size();
    EXPECT_EQ(form.exec(), mrOk);
    EXPECT_EQ(ArrayDialogs().Align.Justify, TJustify::TopRight);
    EXPECT_TRUE(ArrayDialogs().Align.AddEnvelope);
    EXPECT_EQ(Since(from), (std::vector<std::string>{"Sys:AlignDg Open", "Usr:TopRight", "Usr:ok",
                                                     "Sys:AlignDg Close"}));
}

TEST_F(ArrayDgTest, RectArrayDialogShowsItsOnesAndLogsItsValuesAtClose) {
    TArrRectDialog form(nullptr);
    EXPECT_EQ(form.windowTitle().toStdString(), "Pravoúhlé pole");
    QTimer::singleShot(0, &form, [&form] {
        for (const char* name : {"EditRowCount", "EditColCount", "EditRowDist", "EditColDist"}) {
            EXPECT_EQ(Find<QLineEdit>(form, name).text().toStdString(), "1") << name;
        }
        // Only the column fields are changed, so the closing line shows which letters belong to
        // them: H.Dist:20 and H.Cnt:3, while both V values keep their 1.
        Find<QLineEdit>(form, "EditColCount").setText("3");
        Find<QLineEdit>(form, "EditColDist").setText("20");
        Find<QPushButton>(form, "BitBtnCancel").click();
    });
    const std::size_t from = LogMessages().size();
    EXPECT_EQ(form.exec(), mrCancel);
    // A cancelled dialog keeps what was typed for its next showing.
    EXPECT_EQ(ArrayDialogs().ArrRect.ColCount, "3");
    EXPECT_EQ(Since(from), (std::vector<std::string>{
                               "Sys:RectArrayDg Open", "Usr:cancel ",
                               "Sys:RectArrayDg Close (H.Dist:20 V.Dist:1 H.Cnt:3 V.Cnt:1"}));
}

TEST_F(ArrayDgTest, PolarArrayDialogStartsAtOneAndZero) {
    TArrPolarDialog form(nullptr);
    EXPECT_EQ(form.windowTitle().toStdString(), "Rotační pole");
    QTimer::singleShot(0, &form, [&form] {
        EXPECT_EQ(Find<QLineEdit>(form, "EditCount").text().toStdString(), "1");
        EXPECT_EQ(Find<QLineEdit>(form, "EditAngle").text().toStdString(), "0");
        // The angle is left alone, so the closing line pairs the typed count 6 with the starting
        // angle 0.
        Find<QLineEdit>(form, "EditCount").setText("6");
        Find<QPushButton>(form, "BitBtnOK").click();
    });
    const std::size_t from = LogMessages().size();
    EXPECT_EQ(form.exec(), mrOk);
    EXPECT_EQ(ArrayDialogs().ArrPolar.Count, "6");
    EXPECT_EQ(Since(from), (std::vector<std::string>{"Sys:PolarArrayDg Open", "Usr:ok",
                                                     "Sys:PolarArrayDg Close (Cnt:6, Ang:0"}));
}

} // namespace
