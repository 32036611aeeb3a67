// The program's Ui on Qt's own dialogs, answered as a user would answer them.
#include "platform/qt/QtUi.h"

#include "support/Fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <functional>

namespace {

using QtUiTest = LumenarchTest;

// Runs `answer` on the file dialog once it is up, and again on each tick while it stays open: the
// dialog reads its folder on a thread of its own and may still take a typed name for a folder.
class FileDialogAnswer {
public:
    explicit FileDialogAnswer(std::function<void(QFileDialog&)> answer)
        : answer_(std::move(answer)) {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            // Only once it is the active window has the dialog's own event loop begun: an
            // answer given while it is still being shown would be lost.
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog != nullptr && dialog->isActiveWindow()) {
                shown_ = true;
                answer_(*dialog);
            }
        });
        poll_.start(10);
    }
    bool Shown() const { return shown_; }

private:
    std::function<void(QFileDialog&)> answer_;
    QTimer poll_;
    bool shown_ = false;
};

// The file type list of the dialog, as the user sees and picks it.
QComboBox* TypeList(QFileDialog& dialog) {
    return dialog.findChild<QComboBox*>("fileTypeCombo");
}

// Export-like filter texts: descriptions padded with blanks and holding their own pattern, as
// the program's lists have them.
const std::string Filter = "MDF      (*.mdf)|*.mdf|HPGL   (*.plt)|*.plt|G-code  (*.nc)|*.nc";

TEST_F(QtUiTest, FileDialogReportsTheFileTypeTheUserPicked) {
    // The entry the user picks decides the extension a bare name gets (a G-code export must not
    // become a drawing file); each entry in turn, the first and the last among them.
    for (int pick = 1; pick <= 3; ++pick) {
        QtUi ui;
        FileDialogAnswer answer([&](QFileDialog& dialog) {
            QComboBox* types = TypeList(dialog);
            if (types == nullptr || types->count() != 3) {
                ADD_FAILURE() << "no list of the three file types";
                dialog.reject();
                return;
            }
            types->setCurrentIndex(pick - 1);
            if (auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit")) {
                edit->setText("job"); // typed without an extension
            }
            static_cast<QDialog&>(dialog).accept(); // its Save button
        });
        std::string name;
        int entry = 1;
        ASSERT_TRUE(ui.SaveFileDialogAt(Filter, ProgramDir.string(), name, entry, "")) << pick;
        EXPECT_TRUE(answer.Shown());
        EXPECT_EQ(entry, pick);
        EXPECT_EQ(name, (ProgramDir / "job").string());
    }
}

TEST_F(QtUiTest, SaveDialogProposesTheNameItIsGiven) {
    // The drawing's own name stands in the name box, so that saving it again is one key; with
    // no name yet the box is empty. An extension of the file type, in any case, stays as it is;
    // any other stays too, with the type's extension behind it (not in its place: "no.mdf" would
    // be another file).
    const struct {
        std::string Proposed;
        std::string Shown;
    } cases[] = {
        {"plate 10", "plate 10"},
        {"", ""},
        {"flange no.1.MDF", "flange no.1.MDF"},
        {"flange no.1.mdf", "flange no.1.mdf"},
        {"flange no.1", "flange no.1.mdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Proposed);
        QtUi ui;
        QString shown = "?";
        FileDialogAnswer answer([&](QFileDialog& dialog) {
            if (auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit")) {
                shown = edit->text();
                if (shown.isEmpty()) {
                    dialog.reject();
                    return;
                }
            }
            static_cast<QDialog&>(dialog).accept();
        });
        std::string name = c.Proposed;
        int entry = 1;
        const bool chosen = ui.SaveFileDialogAt(Filter, ProgramDir.string(), name, entry, "");
        EXPECT_TRUE(answer.Shown());
        EXPECT_EQ(shown.toStdString(), c.Shown);
        EXPECT_EQ(chosen, !c.Proposed.empty());
        if (chosen) {
            EXPECT_EQ(name, (ProgramDir / c.Shown).string());
            EXPECT_EQ(entry, 1);
        }
    }
}

TEST_F(QtUiTest, FileDialogOpensOnTheEntryAskedFor) {
    for (int asked = 1; asked <= 3; ++asked) {
        QtUi ui;
        int shownAt = -1;
        FileDialogAnswer answer([&](QFileDialog& dialog) {
            if (QComboBox* types = TypeList(dialog)) {
                shownAt = types->currentIndex() + 1;
            }
            dialog.reject();
        });
        std::string name;
        int entry = asked;
        EXPECT_FALSE(ui.OpenFileDialogAt(Filter, ProgramDir.string(), name, entry, ""));
        EXPECT_TRUE(answer.Shown());
        EXPECT_EQ(shownAt, asked);
        EXPECT_EQ(entry, asked) << "a cancelled dialog leaves the entry as it was";
    }
}

TEST_F(QtUiTest, FileDialogShowsEachFileTypeWithItsPatternsOnce) {
    // A description holding its own patterns shows them once; one naming other patterns, or
    // none, gets the entry's patterns behind it, which are what the dialog lists files by.
    const std::string filter = "Lumenarch Data Format (*.mdf)|*.mdf|"
                               "Gcode (průmět do roviny XY)    (*.NC)|*.nc;*.mnc|"
                               "Odeslat do KorvoGraph (LPT1)|*.exp|Vše|*.*";
    const QStringList shown = {"Lumenarch Data Format (*.mdf)",
                               "Gcode (průmět do roviny XY) (*.NC) (*.nc *.mnc)",
                               "Odeslat do KorvoGraph (LPT1) (*.exp)", "Vše (*.*)"};
    QtUi ui;
    QStringList items;
    FileDialogAnswer answer([&](QFileDialog& dialog) {
        if (QComboBox* types = TypeList(dialog)) {
            for (int i = 0; i < types->count(); ++i) {
                items << types->itemText(i);
            }
        }
        dialog.reject();
    });
    std::string name;
    int entry = 2;
    EXPECT_FALSE(ui.OpenFileDialogAt(filter, ProgramDir.string(), name, entry, ""));
    EXPECT_TRUE(answer.Shown());
    EXPECT_EQ(items.join(" | ").toStdString(), shown.join(" | ").toStdString());
}

} // namespace
