// The contour dialog as a form: what it shows for a new and an edited operation, its check
// boxes' coupling, and OK refused while a value is wrong.
#include "cam/ContourDg.h"

#include "cam/CamOp.h"
#include "cam/ContourDgState.h"
#include "cam/ContourFixture.h"
#include "model/Geom.h"
#include "model/Global.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Works a modal dialog from inside its own event loop, then checks what it left behind. Run queues
// a callback and blocks in exec; the callback reads or sets controls through Ctl, by object name,
// and may press OK. Tests that need a certain start fill the globals TOpList, ContourVars or Glob
// before calling Run.
class ContourDgTest : public ContourToolTest {
protected:
    // Shows the dialog and runs act on it while it is open; returns whether it closed with OK.
    bool Run(const std::function<void(QDialog&)>& act) {
        // The zero timer fires once exec runs the event loop, so act finds the dialog open; the
        // captured references stay valid because exec has not returned yet.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            act(*d);
            // An accepted OK has already hidden the dialog; otherwise reject ends exec, and Run
            // returns false instead of waiting for a user.
            if (d->isVisible()) {
                d->reject();
            }
        });
        return Dialog.exec() == QDialog::Accepted;
    }

    template <typename T>
    static T& Ctl(QDialog& d, const char* name) {
        T* w = d.findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return *w;
    }

    TContourDialog Dialog{nullptr};
};

TEST_F(ContourDgTest, NewOperationIsNamedAndShowsItsTool) {
    // With two contour operations in the list the new one is expected to get number 3.
    TOpList.CamCnt = 2;
    TOpList.Cam[0].OpType = OpTypeContour;
    TOpList.Cam[1].OpType = OpTypeContour;
    ContourVars.ContourLa = 1;
    QString name;
    QString dist;
    Run([&](QDialog& d) {
        name = Ctl<QLineEdit>(d, "EditOpConName").text();
        dist = Ctl<QLabel>(d, "LabDistFromOrig").text();
        EXPECT_FALSE(Ctl<QLineEdit>(d, "EditDepth").isEnabled());
    });
    EXPECT_EQ(name, "Kontura3");
    EXPECT_EQ(dist, "Odstup: 1mm");
}

TEST_F(ContourDgTest, EditedOperationShowsItsOwnLeads) {
    // The layer tool plunges vertically; the operation was made with tangential leads.
    TCamOp& op = TOpList.Cam[0];
    TOpList.CamCnt = 1;
    op.OpType = OpTypeContour;
    op.Name = "K";
    op.La1 = 1;
    op.Outside = true;
    op.TgOut = true;
    op.TgPolomer = 3;
    op.TgUhel = Pi / 2;
    op.Depth = 1;
    CamOpToDg(0);
    Glob.OpEdit = true;
    const bool ok = Run([&](QDialog& d) {
        EXPECT_TRUE(Ctl<QRadioButton>(d, "RBtnToolTang").isChecked());
        EXPECT_FALSE(Ctl<QCheckBox>(d, "ChBoxTgIn").isChecked());
        EXPECT_TRUE(Ctl<QCheckBox>(d, "ChBoxTgOut").isChecked());
        EXPECT_EQ(Ctl<QLineEdit>(d, "EditTangRad").text(), "3");
        EXPECT_EQ(Ctl<QLineEdit>(d, "EditTangAngle").text(), "90");
        Ctl<QPushButton>(d, "BitBtnOK").click();
    });
    // OpEdit is global, so it is put back before the ASSERT below can leave the test early.
    Glob.OpEdit = false;
    EXPECT_TRUE(ok);
    // Reading the parameters back after OK checks the round trip: Pi / 2 was shown as 90 and must
    // return as Pi / 2.
    TContourParams p;
    ASSERT_TRUE(ContourParamsFromDg(ContourCtl, ContourVars.ContourLa, p));
    EXPECT_FALSE(p.TgIn);
    EXPECT_TRUE(p.TgOut);
    EXPECT_EQ(p.TgPolomer, 3);
    EXPECT_NEAR(static_cast<double>(p.TgUhel), Pi / 2, 1e-15);
}

TEST_F(ContourDgTest, IslandsSideGovernsThe3DCorners) {
    Run([&](QDialog& d) {
        auto& revers = Ctl<QCheckBox>(d, "ChBoxInsideRevers");
        auto& corner = Ctl<QCheckBox>(d, "ChBox3DCorner");
        revers.setChecked(true);
        corner.setChecked(true);
        // Clearing the first box must also clear the second, and setting it again must only enable
        // the second, not restore its tick.
        revers.setChecked(false);
        EXPECT_FALSE(corner.isChecked());
        EXPECT_FALSE(corner.isEnabled());
        revers.setChecked(true);
        EXPECT_TRUE(corner.isEnabled());
        EXPECT_FALSE(corner.isChecked());
    });
}

TEST_F(ContourDgTest, OkStaysOpenWhileAValueIsWrong) {
    bool stillOpen = false;
    const bool ok = Run([&](QDialog& d) {
        Ctl<QLineEdit>(d, "EditPridavek").setText("-5");
        Ctl<QPushButton>(d, "BitBtnOK").click();
        // This has to be read inside the callback, since Run closes a dialog that is still open.
        stillOpen = d.isVisible();
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Ui.Messages.size(), 1u);
}

} // namespace
