// Forms fitted to their screen: a tall part scrolls and the buttons stay in view, while a form
// that fits opens as it would without the scroll area.
#include "platform/qt/FitToScreen.h"

#include "platform/qt/OkCancelRow.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <vector>

namespace {

using FitToScreenTest = LumenarchTest;

// A form of `rows` edits in a scrolled part above its OK and Cancel buttons.
struct TRowsForm {
    explicit TRowsForm(int rows) {
        auto& layout = Pool.Make<QVBoxLayout>(&Form);
        auto& part = AddScrolledLayout<QVBoxLayout>(Pool, Form, layout);
        for (int i = 0; i < rows; ++i) {
            Edits.push_back(&Pool.Make<QLineEdit>(&Form));
            part.addWidget(Edits.back());
        }
        AddOkCancelRow(
            Pool, Form, layout, [this] { Form.accept(); }, [this] { Form.reject(); });
        Form.show();
        QCoreApplication::processEvents();
    }
    QScrollArea& Area() const { return *Form.findChild<QScrollArea*>(); }
    QWidget& Ok() const { return *Form.findChild<QWidget*>("BitBtnOK"); }

    QDialog Form;
    TWidgetPool Pool;
    std::vector<QLineEdit*> Edits;
};

bool WhollyInside(const QWidget& w, const QWidget& form) {
    const QRect r(w.mapTo(&form, QPoint(0, 0)), w.size());
    return form.rect().contains(r);
}

TEST_F(FitToScreenTest, ATallFormScrollsItsPartAndKeepsItsButtonsOnTheScreen) {
    TRowsForm tall(200);
    const QRect room = tall.Form.screen()->availableGeometry();
    // Two hundred edits need several screens.
    ASSERT_GT(tall.Edits.back()->mapTo(&tall.Form, QPoint(0, 0)).y(), 2 * room.height());
    EXPECT_LE(tall.Form.height() + TitleBarAllowance, room.height());
    // Not shrunk further than the screen makes it.
    EXPECT_GT(tall.Form.height() + TitleBarAllowance, room.height() * 9 / 10);
    EXPECT_TRUE(WhollyInside(tall.Ok(), tall.Form));
    EXPECT_TRUE(tall.Area().verticalScrollBar()->isVisible());
    // The edits keep their width: no horizontal scroll bar beside the vertical one.
    EXPECT_FALSE(tall.Area().horizontalScrollBar()->isVisible());

    // The scroll area is no Tab stop of its own; focus walks from edit to edit, and the area
    // scrolls to the edit that takes it.
    tall.Form.activateWindow();
    tall.Edits.front()->setFocus();
    for (std::size_t i = 1; i < tall.Edits.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), tall.Edits[i]) << "edit " << i;
    }
    QCoreApplication::processEvents();
    EXPECT_GT(tall.Area().verticalScrollBar()->value(), 0);
    EXPECT_TRUE(tall.Area().viewport()->rect().contains(
        QRect(tall.Edits.back()->mapTo(tall.Area().viewport(), QPoint(0, 0)),
              tall.Edits.back()->size())));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &tall.Ok());
    // From Cancel round to the first edit again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), tall.Edits.front());

    // Shown again, it fits again.
    tall.Form.hide();
    tall.Form.show();
    QCoreApplication::processEvents();
    EXPECT_LE(tall.Form.height() + TitleBarAllowance, room.height());
}

TEST_F(FitToScreenTest, AFormThatFitsOpensWhole) {
    TRowsForm small(3);
    EXPECT_FALSE(small.Area().verticalScrollBar()->isVisible());
    for (const QLineEdit* e : small.Edits) {
        EXPECT_TRUE(WhollyInside(*e, small.Form));
        EXPECT_EQ(e->height(), e->sizeHint().height());
    }
    EXPECT_TRUE(WhollyInside(small.Ok(), small.Form));
    EXPECT_GE(small.Form.height(), small.Form.sizeHint().height());
}

} // namespace
