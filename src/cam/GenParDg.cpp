/*
 * Builds and runs the dialog for the common machining parameters. Each showing refills the fields
 * from Glob.SpolParObr through GenParTextsOf, and OK collects the texts into a TGenParTexts that
 * StoreGenParams checks and stores. Switching the unit converts the typed rapid feed at once, with
 * perMinShown_ remembering which unit the text is in. Widgets are looked up by object name, so the
 * names set in the constructor must match those used in the other methods.
 */
#include "cam/GenParDg.h"

#include "cam/GenParams.h"
#include "model/Global.h"
#include "model/UniLog.h"
#include "platform/qt/OkCancelRow.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

// Q_ASSERT does nothing in builds without assertions, where a misspelt name or a wrong widget type
// would end in a null dereference.
template <typename T>
T& TGenParamDialog::Find(const char* name) const {
    T* w = findChild<T*>(QString::fromUtf8(name));
    Q_ASSERT(w != nullptr);
    return *w;
}

// The window flags ask for a title bar without a close button, which leaves the OK and Cancel row
// as the visible way out.
TGenParamDialog::TGenParamDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("GenParamDialog");
    auto& layout = pool_.Make<QVBoxLayout>(this);
    auto& units = pool_.Make<QGroupBox>(QStringLiteral(" Jednotky obráběcí rychlosti "), this);
    units.setObjectName("GBoxUnitVel");
    auto& unitsLayout = pool_.Make<QHBoxLayout>(&units);
    auto& perSec = pool_.Make<QRadioButton>(QStringLiteral("mm/s"), &units);
    perSec.setObjectName("RBtnMmPerSec");
    auto& perMin = pool_.Make<QRadioButton>(QStringLiteral("mm/min"), &units);
    perMin.setObjectName("RBtnMmPerMin");
    unitsLayout.addWidget(&perSec);
    unitsLayout.addWidget(&perMin);
    layout.addWidget(&units);
    // A change of unit toggles both radio buttons, one off and one on; reacting only to the one
    // switched on gives a single UnitClicked call per change.
    connect(&perSec, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            UnitClicked(false);
        }
    });
    connect(&perMin, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            UnitClicked(true);
        }
    });

    auto& form = pool_.Make<QFormLayout>();
    const auto row = [&](const char* name, const char* label, const char* labelName) {
        auto& e = pool_.Make<QLineEdit>(this);
        e.setObjectName(name);
        auto& l = pool_.Make<QLabel>(QString::fromUtf8(label), this);
        if (labelName != nullptr) {
            l.setObjectName(labelName);
        }
        form.addRow(&l, &e);
    };
    // This label starts empty and gets an object name because its text depends on the unit;
    // FormShow and UnitClicked set it.
    row("EditRychloposuv", "", "LabCrossingRate");
    row("EditVyskaMat", "Výška přejezdu nad materálem (mm)", nullptr);
    row("EditVyskaUpin", "Výška přejezdu nad upínkami (mm)", nullptr);
    row("EditHeightToPlunge", "Výška zápichu k řezu (mm)", nullptr);
    row("EditPocatekXY", "Počátek X,Y na polotovaru (v přípravku a pod.)", nullptr);
    row("EditRozmerPolotovaru", "Rozměr polotovaru (mm)", nullptr);
    auto& mat = pool_.Make<QComboBox>(this);
    mat.setObjectName("CboxMat");
    mat.setEditable(true);
    form.addRow(&pool_.Make<QLabel>(QStringLiteral("Materiál polotovaru"), this), &mat);
    row("EditPoznamka", "Poznámka", nullptr);
    layout.addLayout(&form);

    AddOkCancelRow(
        pool_, *this, layout, [this] { BitBtnOKClick(); },
        [this] {
            LogAdd("Usr:cancel");
            reject();
        });
}

void TGenParamDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TGenParamDialog::FormShow() {
    LogAdd("Sys:GenParamDg Open");
    TSpolParObr& par = Glob.SpolParObr;
    const TGenParTexts t = GenParTextsOf(par);
    // The button first, so that a conversion its check sets off is overwritten by the fill.
    perMinShown_ = t.VelUnit == MmPerMin;
    // perMinShown_ already equals the new unit here, so the UnitClicked call this may set off
    // returns at its first test and converts nothing.
    Find<QRadioButton>(perMinShown_ ? "RBtnMmPerMin" : "RBtnMmPerSec").setChecked(true);
    perMinShown_ = t.VelUnit == MmPerMin;
    Find<QLabel>("LabCrossingRate").setText(Q(RapidLabel(t.VelUnit)));
    Find<QLineEdit>("EditRychloposuv").setText(Q(t.Rychloposuv));
    Find<QLineEdit>("EditVyskaMat").setText(Q(t.PrejezdNadMat));
    Find<QLineEdit>("EditVyskaUpin").setText(Q(t.PrejezdNadUpin));
    Find<QLineEdit>("EditHeightToPlunge").setText(Q(t.DepthToPlunge));
    Find<QLineEdit>("EditPocatekXY").setText(Q(t.PocatekXY));
    Find<QLineEdit>("EditRozmerPolotovaru").setText(Q(t.RozmerPolot));
    auto& mat = Find<QComboBox>("CboxMat");
    // The dialog can be shown repeatedly, and without clearing, each showing would append the
    // whole material list again.
    mat.clear();
    for (const TMaterial& m : Glob.Material) {
        mat.addItem(Q(m.Jmeno));
    }
    // The stored index may not fit the present list, so it is checked before use. When it fits,
    // the stored material name is refreshed as well, already on opening and not just on OK.
    if (par.MatIndex >= 0 && static_cast<std::size_t>(par.MatIndex) < Glob.Material.size()) {
        par.MatPolot = Glob.Material[static_cast<std::size_t>(par.MatIndex)].Jmeno;
        mat.setCurrentIndex(par.MatIndex);
    }
    Find<QLineEdit>("EditPoznamka").setText(Q(t.Poznamka));
}

void TGenParamDialog::UnitClicked(bool perMin) {
    // Converting twice would scale the feed again, so a click on the unit already shown does
    // nothing.
    if (perMin == perMinShown_) {
        return;
    }
    perMinShown_ = perMin;
    auto& edit = Find<QLineEdit>("EditRychloposuv");
    std::string text = edit.text().toStdString();
    const TVelUnit to = perMin ? MmPerMin : MmPerSec;
    // Past the guard the text is in the other of the two units, so the source is simply the
    // opposite of the target. With "50" in mm/s, a click on mm/min gives "3000" and changes the
    // label along with it.
    if (ConvertRapidText(text, perMin ? MmPerSec : MmPerMin, to)) {
        edit.setText(Q(text));
        Find<QLabel>("LabCrossingRate").setText(Q(RapidLabel(to)));
    }
}

void TGenParamDialog::BitBtnOKClick() {
    LogAdd("Usr:ok");
    TGenParTexts t;
    t.VelUnit = Find<QRadioButton>("RBtnMmPerMin").isChecked() ? MmPerMin : MmPerSec;
    t.Rychloposuv = Find<QLineEdit>("EditRychloposuv").text().toStdString();
    t.PrejezdNadMat = Find<QLineEdit>("EditVyskaMat").text().toStdString();
    t.PrejezdNadUpin = Find<QLineEdit>("EditVyskaUpin").text().toStdString();
    t.DepthToPlunge = Find<QLineEdit>("EditHeightToPlunge").text().toStdString();
    t.PocatekXY = Find<QLineEdit>("EditPocatekXY").text().toStdString();
    t.RozmerPolot = Find<QLineEdit>("EditRozmerPolotovaru").text().toStdString();
    // A typed name that is no material of the list keeps the stored material.
    const auto& mat = Find<QComboBox>("CboxMat");
    // findText gives -1 for a text that is not in the list, and then the index already stored is
    // passed on.
    const int typed = mat.findText(mat.currentText());
    t.MatIndex = typed >= 0 ? typed : Glob.SpolParObr.MatIndex;
    t.Poznamka = Find<QLineEdit>("EditPoznamka").text().toStdString();
    // On a refusal the dialog stays open with the texts as typed, so they can be corrected.
    if (StoreGenParams(t, Glob.SpolParObr)) {
        accept();
    }
}

// Both accept and reject end here, so the closing line is logged after OK as well as after Cancel.
void TGenParamDialog::done(int result) {
    LogAdd("Sys:GenParamDg Close");
    QDialog::done(result);
}
