/*
 * Builds the Qt form for text replacement and turns its controls into one TChangeTextParams when
 * OK is pressed. The form replaces nothing itself: BitBtnOKClick hands the parameters to
 * ChangeTextsOk, and the file button fills the memo through ChangeTextLoadFile. Table rows live in
 * the memo alone, so loaded and typed lines are read back the same way. InstallChangeTextDialog
 * has to run before the command can show the form, because it registers the hook that
 * ShowChangeTextDialog calls.
 */
#include "commands/ChTextDg.h"

#include "commands/ChTextDgState.h"
#include "model/UniLog.h"
#include "platform/Ui.h"
#include "platform/qt/OkCancelRow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString Q(const char* s) {
    return QString::fromUtf8(s);
}

std::string S(const QString& s) {
    return s.toStdString();
}

} // namespace

TChangeTextDialog::TChangeTextDialog(QWidget* owner)
    : TLoggedDialog(owner, "ChangeTextDialog", "ChangeTextDg") {
    setWindowTitle(Q(ChTextCaption));
    auto& layout = pool_.Make<QVBoxLayout>(this);
    // Gives back a plain pointer to the edit made in pool_, so that a member can keep it; text is
    // what the edit holds at first, "1" for both numbers of the series.
    const auto edit = [this](QWidget* parent, const char* name, const char* text) {
        auto& e = pool_.Make<QLineEdit>(Q(text), parent);
        e.setObjectName(name);
        return &e;
    };

    auto& source = pool_.Make<QGroupBox>(Q(" Co nahradit "), this);
    source.setObjectName("GrBoxSource");
    auto& sourceLayout = pool_.Make<QVBoxLayout>(&source);
    editReplaced_ = edit(&source, "EditReplaced", "");
    sourceLayout.addWidget(editReplaced_);
    layout.addWidget(&source);

    auto& dest = pool_.Make<QGroupBox>(Q(" Čím nahradit "), this);
    dest.setObjectName("GrBoxDest");
    auto& grid = pool_.Make<QGridLayout>(&dest);
    // The radio buttons share the parent dest, and Qt keeps one button checked among those of one
    // parent, so no button group is needed.
    const auto radio = [this, &dest](const char* name, const char* caption) {
        auto& r = pool_.Make<QRadioButton>(Q(caption), &dest);
        r.setObjectName(name);
        return &r;
    };
    const auto label = [this, &dest](const char* name, const char* caption) {
        auto& l = pool_.Make<QLabel>(Q(caption), &dest);
        l.setObjectName(name);
        return &l;
    };
    rBtnConstText_ = radio("RBtnConstText", "Konstantní text");
    editConstText_ = edit(&dest, "EditConstText", "");
    rBtnNumSeries_ = radio("RBtnNumSeries", "Číselná řada");
    editStart_ = edit(&dest, "EditStart", "1");
    editInkrement_ = edit(&dest, "EditInkrement", "1");
    rBtnTableRow_ = radio("RBtnTableRow", "Řádek z tabulky");
    table_ = &pool_.Make<QPlainTextEdit>(&dest);
    table_->setObjectName("Table");
    table_->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto& load = pool_.Make<QPushButton>(Q("Načíst soubor"), &dest);
    load.setObjectName("BtnLoadFile");
    auto& clear = pool_.Make<QPushButton>(Q("Vymazat"), &dest);
    clear.setObjectName("BtnClear");
    rBtnNumSeries_->setChecked(true);

    // r moves on in the last call of each grid row: the constant takes row 0, the series rows 1 to
    // 3, the table rows 4 and 5, and the two buttons row 6. A new control has to keep that r++ on
    // the last item of its row.
    int r = 0;
    grid.addWidget(rBtnConstText_, r, 0);
    grid.addWidget(editConstText_, r++, 1, 1, 2);
    grid.addWidget(rBtnNumSeries_, r++, 0);
    grid.addWidget(label("LabStart", "První číslo"), r, 1);
    grid.addWidget(editStart_, r++, 2);
    grid.addWidget(label("LabInkrement", "Přírůstek"), r, 1);
    grid.addWidget(editInkrement_, r++, 2);
    grid.addWidget(rBtnTableRow_, r++, 0);
    grid.addWidget(table_, r++, 0, 1, 3);
    grid.addWidget(&load, r, 1);
    grid.addWidget(&clear, r, 2);
    layout.addWidget(&dest, 1);

    AddOkCancelRow(
        pool_, *this, layout, [this] { BitBtnOKClick(); },
        [this] {
            LogAdd("Usr:cancel");
            reject();
        });
    connect(&load, &QPushButton::clicked, this, [this] { BtnLoadFileClick(); });
    connect(&clear, &QPushButton::clicked, this, [this] { BtnClearClick(); });
    // Qt sends clicked for a user's press and not for setChecked, so the log gets the user's own
    // choices and not the preset one.
    connect(rBtnConstText_, &QRadioButton::clicked, this, [] { LogAdd("Usr:Const. text"); });
    connect(rBtnNumSeries_, &QRadioButton::clicked, this, [] { LogAdd("Usr:Numbers"); });
    connect(rBtnTableRow_, &QRadioButton::clicked, this, [] { LogAdd("Usr:Row from table"); });
}

void TChangeTextDialog::BitBtnOKClick() {
    LogAdd("Usr:ok");
    TChangeTextParams p;
    p.Replaced = S(editReplaced_->text());
    // NumSeries is what remains when neither of the other two is checked, which matches the
    // default of TChangeTextParams.
    p.Mode = rBtnConstText_->isChecked()  ? TChangeMode::ConstText
             : rBtnTableRow_->isChecked() ? TChangeMode::TableRow
                                          : TChangeMode::NumSeries;
    p.ConstText = S(editConstText_->text());
    p.Start = S(editStart_->text());
    p.Increment = S(editInkrement_->text());
    // The rows are read in every mode; ChangeTextsOk looks at them for TableRow only.
    p.Rows = TableRows(S(table_->toPlainText()));
    ChangeTextsOk(p);
    accept();
}

void TChangeTextDialog::BtnLoadFileClick() {
    LoadTableInto(*table_);
}

void TChangeTextDialog::BtnClearClick() {
    LogAdd("Usr:clear");
    table_->clear();
}

void LoadTableInto(QPlainTextEdit& Table) {
    std::vector<std::string> rows;
    if (!ChangeTextLoadFile(rows)) {
        return;
    }
    QStringList lines;
    for (const std::string& row : rows) {
        lines << QString::fromStdString(row);
    }
    // The rows are joined with '\n', the same separator at which TableRows splits the memo's text
    // on OK.
    Table.setPlainText(lines.join('\n'));
}

void InstallChangeTextDialog(QWidget* mainWindow) {
    auto* form = std::make_unique<TChangeTextDialog>(mainWindow).release(); // the window owns it
    // The hook holds the bare pointer, so it may be called only while the main window, and with it
    // the form, exists.
    SetChangeTextDgShow([form] { return form->exec() == QDialog::Accepted ? mrOk : mrCancel; });
}
