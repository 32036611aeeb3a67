// Qt's standard buttons and dialogs speak the program's Czech.
#include "platform/qt/QtLanguage.h"

#include "support/Fixture.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

using QtLanguageTest = LumenarchTest;

QString ButtonText(QMessageBox& box, QMessageBox::StandardButton b) {
    return box.button(b) != nullptr ? box.button(b)->text().remove('&') : QString("<missing>");
}

TEST_F(QtLanguageTest, MessageBoxButtonsAreCzech) {
    {
        // Before: Qt's own English, so that the check below shows the translation's effect.
        QMessageBox box(QMessageBox::Question, "", "", QMessageBox::Yes | QMessageBox::No);
        ASSERT_EQ(ButtonText(box, QMessageBox::Yes), "Yes");
    }
    ASSERT_TRUE(InstallQtTranslation(*QCoreApplication::instance()));
    QMessageBox box(QMessageBox::Question, "", "",
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(ButtonText(box, QMessageBox::Yes), "Ano");
    EXPECT_EQ(ButtonText(box, QMessageBox::No), "Ne");
    EXPECT_EQ(ButtonText(box, QMessageBox::Cancel), QString::fromUtf8("Zrušit"));
}

} // namespace
