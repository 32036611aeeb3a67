#include "mainwin/EndDg.h"

#include "mainwin/SmallDlgs.h"
#include "model/UniLog.h"
#include "platform/Ui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

namespace {

constexpr const char* FormCaption = "Ukončení programu";
constexpr const char* SaveQuestion = "Uložit soubor ?";

struct TEndButton {
    const char* Name;
    const char* Caption;
    const char* Log;
    int Result;
};

constexpr std::array<TEndButton, 3> Buttons = {{
    {"BitBtnYes", "ANO", "Usr:Yes", mrYes},
    {"BitBtnNo", "NE", "Usr:No", mrNo},
    {"BitBtnReturn", "Zpět do programu", "Usr:return", mrRetry},
}};

} // namespace

TEndDialog::TEndDialog(QWidget* owner) : TLoggedDialog(owner, "EndDialog", "EndDg") {
    setWindowTitle(QString::fromUtf8(FormCaption));
    auto& layout = pool_.Make<QVBoxLayout>(this);
    auto& label = pool_.Make<QLabel>(QString::fromUtf8(SaveQuestion), this);
    label.setObjectName("LabSaveFile");
    label.setAlignment(Qt::AlignCenter);
    layout.addWidget(&label);
    auto& row = pool_.Make<QHBoxLayout>();
    for (const TEndButton& b : Buttons) {
        auto& button = pool_.Make<QPushButton>(QString::fromUtf8(b.Caption), this);
        button.setObjectName(b.Name);
        // Enter answers with the button that has the focus, as the keyboard of the system the
        // question was designed for does; no button takes it ahead of the others.
        button.setAutoDefault(true);
        row.addWidget(&button);
        connect(&button, &QPushButton::clicked, this, [this, b] {
            LogAdd(b.Log);
            done(b.Result);
        });
    }
    layout.addLayout(&row);
}

// Escape or closing the question keeps the program running: nothing is lost by asking again.
void TEndDialog::reject() {
    LogAdd("Usr:return");
    done(mrRetry);
}

void InstallEndDialog(QWidget* mainWindow) {
    auto* form = std::make_unique<TEndDialog>(mainWindow).release();
    SmallDialogs().End = [form] { return form->exec(); };
}
