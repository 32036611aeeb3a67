/*
 * Three modal Qt dialogs are built here in code and tied to the shared ArrayDialogs() record.
 * InstallArrayDialogs creates them once and stores a callback for each in that record; calling it
 * runs the dialog with exec() and returns mrOk or mrCancel. FormShow copies the record's values
 * into the widgets, and done copies the widgets back before the base class closes the dialog. Both
 * buttons end in done, so the entries are kept after Cancel too, and a caller has to look at the
 * result to tell the two apart.
 */
#include "commands/ArrayDg.h"

#include "commands/ArrayCmds.h"
#include "model/UniLog.h"
#include "platform/Ui.h"
#include "platform/qt/OkCancelRow.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The captions hold accented letters and are decoded with QString::fromUtf8, so this source must
// stay UTF-8.
constexpr const char* AlignCaption = "Zarovnání";
constexpr const char* ArrRectCaption = "Pravoúhlé pole";
constexpr const char* ArrPolarCaption = "Rotační pole";
constexpr const char* AddEnvelopeText = "Přidat obálku vybraných objektů";
// Both label arrays follow the row and column order of JustifyNames; reordering one alone would
// put labels beside the wrong buttons.
constexpr std::array<const char*, 3> RowLabels = {"Nahoru", "Střed", "Dolů"};
constexpr std::array<const char*, 3> ColLabels = {"Vlevo", "Střed", "Vpravo"};

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
std::string S(const QLineEdit* e) {
    return e->text().toStdString();
}

// The array dialogs have no border icons and open in the middle of the screen.
void NoBorderIcons(QDialog& form) {
    // setWindowFlags replaces the whole set, and CustomizeWindowHint drops the default title bar
    // buttons, leaving just the title. It hides a window already on screen, hence the call from
    // the constructors.
    form.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}
void CentreOnScreen(QDialog& form) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The frame is centred, title bar included, because move() takes the frame's corner. With
        // 1920x1040 available at 0,0 the centre is 959,519, so a 300x200 frame goes to 810,420.
        QRect frame = form.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        form.move(frame.topLeft());
    }
}

QLineEdit& AddField(TWidgetPool& pool, QDialog& form, QFormLayout& rows, const char* name,
                    const char* label) {
    auto& edit = pool.Make<QLineEdit>(&form);
    edit.setObjectName(name);
    rows.addRow(&pool.Make<QLabel>(QString::fromUtf8(label), &form), &edit);
    return edit;
}

void AddButtons(TWidgetPool& pool, QDialog& form, QBoxLayout& layout) {
    // OK calls done directly, while Cancel goes through the virtual reject, where each dialog logs
    // the cancel and then calls its own done. Escape reaches the same reject through QDialog.
    AddOkCancelRow(
        pool, form, layout,
        [&form] {
            LogAdd("Usr:ok");
            form.done(mrOk);
        },
        [&form] { form.reject(); });
}

} // namespace

// ---- TAlignDialog

TAlignDialog::TAlignDialog(QWidget* owner) : TLoggedDialog(owner, "AlignDialog", "AlignDg") {
    setWindowTitle(QString::fromUtf8(AlignCaption));
    auto& layout = pool_.Make<QVBoxLayout>(this);
    auto& box = pool_.Make<QGroupBox>(this);
    box.setObjectName("GrBoxJustify");
    auto& grid = pool_.Make<QGridLayout>(&box);
    // Grid row 0 and column 0 hold the labels, so buttons are shifted by one in both directions.
    for (int c = 0; c < 3; ++c) {
        grid.addWidget(&pool_.Make<QLabel>(QString::fromUtf8(ColLabels[c]), &box), 0, c + 1);
    }
    for (int r = 0; r < 3; ++r) {
        grid.addWidget(&pool_.Make<QLabel>(QString::fromUtf8(RowLabels[r]), &box), r + 1, 0);
        for (int c = 0; c < 3; ++c) {
            // Names run row by row: r = 1, c = 2 gives index 5 and grid cell 2,3.
            const char* name = JustifyNames[static_cast<std::size_t>(r * 3 + c)];
            // The shared parent box makes the radio buttons exclusive, so checking one clears the
            // others.
            auto& button = pool_.Make<QRadioButton>(&box);
            button.setObjectName(name);
            grid.addWidget(&button, r + 1, c + 1);
            // The clicked signal is not emitted by setChecked, so loading values in FormShow
            // writes no user line to the log.
            connect(&button, &QRadioButton::clicked, this,
                    [this, name] { MiddleCenterClick(name); });
        }
    }
    layout.addWidget(&box);
    auto& envelope = pool_.Make<QCheckBox>(QString::fromUtf8(AddEnvelopeText), this);
    envelope.setObjectName("ChBoxAddEnvelope");
    layout.addWidget(&envelope);
    AddButtons(pool_, *this, layout);
}

void TAlignDialog::MiddleCenterClick(const char* name) {
    LogAdd(std::string("Usr:") + name);
}

void TAlignDialog::FormShow() {
    const TAlignDgCtl& ctl = ArrayDialogs().Align;
    // Justify is used directly as an index and must lie within JustifyNames.
    findChild<QRadioButton*>(JustifyNames[static_cast<std::size_t>(ctl.Justify)])->setChecked(true);
    findChild<QCheckBox*>("ChBoxAddEnvelope")->setChecked(ctl.AddEnvelope);
}

void TAlignDialog::done(int result) {
    TAlignDgCtl& ctl = ArrayDialogs().Align;
    // The index of the checked button becomes the TJustify value, the reverse of FormShow. With
    // none checked, the stored value stays.
    for (std::size_t i = 0; i < JustifyNames.size(); ++i) {
        if (findChild<QRadioButton*>(JustifyNames[i])->isChecked()) {
            ctl.Justify = static_cast<TJustify>(i);
        }
    }
    ctl.AddEnvelope = findChild<QCheckBox*>("ChBoxAddEnvelope")->isChecked();
    // The base call comes last because it ends exec(), after which the caller may read the record.
    TLoggedDialog::done(result);
}

void TAlignDialog::reject() {
    LogAdd("Usr:cancel");
    done(mrCancel);
}

// ---- TArrRectDialog

TArrRectDialog::TArrRectDialog(QWidget* owner)
    : TLoggedDialog(owner, "ArrRectDialog", "RectArrayDg") {
    setWindowTitle(QString::fromUtf8(ArrRectCaption));
    NoBorderIcons(*this);
    auto& layout = pool_.Make<QVBoxLayout>(this);
    auto& rows = pool_.Make<QFormLayout>();
    rowCount_ = &AddField(pool_, *this, rows, "EditRowCount", "Počet řádků");
    colCount_ = &AddField(pool_, *this, rows, "EditColCount", "Počet sloupců");
    rowDist_ = &AddField(pool_, *this, rows, "EditRowDist", "Rozteč řádků");
    colDist_ = &AddField(pool_, *this, rows, "EditColDist", "Rozteč sloupců");
    layout.addLayout(&rows);
    AddButtons(pool_, *this, layout);
}

void TArrRectDialog::FormShow() {
    const TArrRectDgCtl& ctl = ArrayDialogs().ArrRect;
    rowCount_->setText(Q(ctl.RowCount));
    colCount_->setText(Q(ctl.ColCount));
    rowDist_->setText(Q(ctl.RowDist));
    colDist_->setText(Q(ctl.ColDist));
    // Centring here, not in the constructor, undoes an earlier drag each time FormShow runs.
    CentreOnScreen(*this);
}

void TArrRectDialog::done(int result) {
    // The values are positional and all strings, so a swapped pair would still compile. Texts are
    // stored as typed, without parsing.
    ArrayDialogs().ArrRect = {S(rowCount_), S(colCount_), S(rowDist_), S(colDist_)};
    TLoggedDialog::done(result);
}

void TArrRectDialog::reject() {
    LogAdd("Usr:cancel ");
    done(mrCancel);
}

// Horizontal figures come from the column fields and vertical ones from the row fields, read from
// the edits themselves.
std::string TArrRectDialog::CloseLine() const {
    return "Sys:RectArrayDg Close (H.Dist:" + S(colDist_) + " V.Dist:" + S(rowDist_) +
           " H.Cnt:" + S(colCount_) + " V.Cnt:" + S(rowCount_);
}

// ---- TArrPolarDialog

TArrPolarDialog::TArrPolarDialog(QWidget* owner)
    : TLoggedDialog(owner, "ArrPolarDialog", "PolarArrayDg") {
    setWindowTitle(QString::fromUtf8(ArrPolarCaption));
    NoBorderIcons(*this);
    auto& layout = pool_.Make<QVBoxLayout>(this);
    auto& rows = pool_.Make<QFormLayout>();
    count_ = &AddField(pool_, *this, rows, "EditCount", "Počet elementů");
    angle_ = &AddField(pool_, *this, rows, "EditAngle", "Přírůstek úhlu");
    layout.addLayout(&rows);
    AddButtons(pool_, *this, layout);
}

void TArrPolarDialog::FormShow() {
    const TArrPolarDgCtl& ctl = ArrayDialogs().ArrPolar;
    count_->setText(Q(ctl.Count));
    angle_->setText(Q(ctl.Angle));
    CentreOnScreen(*this);
}

void TArrPolarDialog::done(int result) {
    ArrayDialogs().ArrPolar = {S(count_), S(angle_)};
    TLoggedDialog::done(result);
}

void TArrPolarDialog::reject() {
    LogAdd("Usr:cancel");
    done(mrCancel);
}

std::string TArrPolarDialog::CloseLine() const {
    return "Sys:PolarArrayDg Close (Cnt:" + S(count_) + ", Ang:" + S(angle_);
}

// ----

void InstallArrayDialogs(QWidget* mainWindow) {
    // The main window owns the dialogs for the rest of the run.
    auto* align = std::make_unique<TAlignDialog>(mainWindow).release();
    auto* arrRect = std::make_unique<TArrRectDialog>(mainWindow).release();
    auto* arrPolar = std::make_unique<TArrPolarDialog>(mainWindow).release();
    // Blocks until the dialog closes; every result other than mrOk counts as mrCancel.
    const auto result = [](QDialog* form) { return form->exec() == mrOk ? mrOk : mrCancel; };
    TArrayDialogs& d = ArrayDialogs();
    // Capturing by value copies the dialog pointer and the helper, so the callback stays usable
    // after this function returns.
    d.ShowAlign = [=] { return result(align); };
    d.ShowArrRect = [=] { return result(arrRect); };
    d.ShowArrPolar = [=] { return result(arrPolar); };
    // With the window its forms go; their commands then end as on Cancel.
    QObject::connect(align, &QObject::destroyed, [] { ArrayDialogs().ShowAlign = nullptr; });
    // The handler captures nothing, since the dialog is already being destroyed when the signal
    // arrives.
    QObject::connect(arrRect, &QObject::destroyed, [] { ArrayDialogs().ShowArrRect = nullptr; });
    QObject::connect(arrPolar, &QObject::destroyed, [] { ArrayDialogs().ShowArrPolar = nullptr; });
}
