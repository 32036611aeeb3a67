// One plunge record moved between a tool table and the shared plunge controls of a form.
#include "tools/ToolPlungeDg.h"

#include "mainwin/Texts.h"
#include "model/Global.h"
#include "platform/qt/WidgetPool.h"
#include "support/Fixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Checks both directions between a plunge record and the controls of a form: PlungeToEdit fills
// the controls, EditToToolPlunge stores them back. SetUp builds the controls into Form, and Ctl
// finds one by type and object name. Record gives a reference into Glob.Tool for tool 2, the same
// tool number the tests pass on, so a stored value shows in it at once.
class ToolPlungeDgTest : public LumenarchTest {
protected:
    void SetUp() override {
        LumenarchTest::SetUp();
        BuildPlungeControls(Form, Pool);
    }

    template <typename T>
    T& Ctl(const char* name) {
        T* w = Form.findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return *w;
    }

    TToolPlunge& Record(int kind) {
        return Glob.Tool[2].Material.Zapich[static_cast<std::size_t>(kind)];
    }

    QWidget Form;
    TWidgetPool Pool;
};

TEST_F(ToolPlungeDgTest, MethodButtonsFollowTheKindOfObject) {
    Record(pkSurf).Method = pmHeli;
    PlungeToEdit(2, pkSurf, Form, Glob.Tool);
    EXPECT_TRUE(Ctl<QRadioButton>("RbtnToolVert").isEnabled());
    EXPECT_FALSE(Ctl<QRadioButton>("RBtnToolTang").isEnabled());
    EXPECT_TRUE(Ctl<QRadioButton>("RBtnToolRamp").isEnabled());
    EXPECT_FALSE(Ctl<QRadioButton>("RBtnToolSpiral").isEnabled());
    // The record's helix is still shown.
    EXPECT_TRUE(Ctl<QRadioButton>("RBtnToolSpiral").isChecked());
    // The form is never shown, so isVisible would be false for both boxes; isHidden tells which
    // one was hidden explicitly.
    EXPECT_FALSE(Ctl<QWidget>("GrBoxToolPlungeSpiral").isHidden());
    EXPECT_TRUE(Ctl<QWidget>("GrBoxToolPlungeVert").isHidden());

    // A method the program does not know leaves the group boxes as they were.
    Record(pkCont).Method = 7;
    PlungeToEdit(2, pkCont, Form, Glob.Tool);
    EXPECT_FALSE(Ctl<QWidget>("GrBoxToolPlungeSpiral").isHidden());
    // The kind still takes effect with an unknown method: the tangential button, disabled for
    // pkSurf, is enabled for pkCont.
    EXPECT_TRUE(Ctl<QRadioButton>("RBtnToolTang").isEnabled());
}

TEST_F(ToolPlungeDgTest, StoringKeepsWhatDoesNotEvaluate) {
    TToolPlunge& p = Record(pkCont);
    p.Method = pmRamp;
    p.FeedPercent = false;
    p.FeedTime = 4;
    p.RampAngle = 3;
    p.SpiralDownStep = false;
    PlungeToEdit(2, pkCont, Form, Glob.Tool);
    EXPECT_EQ(Ctl<QLineEdit>("EditToolPlungeFeed").text(), "4");
    Ctl<QLineEdit>("EditToolPlungeFeed").setText("fast");
    Ctl<QLineEdit>("EditToolRampAngle").setText("steep");
    Ctl<QLineEdit>("EditTangRad").setText("2,5");
    // The check box means the opposite of the field: unchecked stores SpiralDownStep as true,
    // which is why the record starts with false.
    Ctl<QCheckBox>("ChBoxToolSpiralupward").setChecked(false);
    Ctl<QRadioButton>("RBtnToolTang").setChecked(true);
    EditToToolPlunge(2, pkCont, Form, Glob.Tool);
    EXPECT_EQ(p.FeedTime, 4);
    EXPECT_EQ(p.RampAngle, 3);
    EXPECT_EQ(p.TangRad, 2.5L);
    EXPECT_TRUE(p.SpiralDownStep);
    EXPECT_EQ(p.Method, pmTang);
    // Two edits hold text that does not evaluate, but only the ramp angle is reported; the feed
    // keeps its 4 silently.
    ASSERT_EQ(Ui.Messages.size(), 1u);
    EXPECT_EQ(Ui.Messages[0], Msg[97] + "A - Úhel rampy (°)");
}

TEST_F(ToolPlungeDgTest, NoCheckedMethodKeepsTheRecordsMethod) {
    QWidget bare;
    TWidgetPool pool;
    BuildPlungeControls(bare, pool);
    Record(pkOpen).Method = pmHeli;
    // No PlungeToEdit comes before this, so no method button has been checked from a record.
    EditToToolPlunge(2, pkOpen, bare, Glob.Tool);
    EXPECT_EQ(Record(pkOpen).Method, pmHeli);
}

} // namespace
