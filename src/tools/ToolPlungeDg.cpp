/*
 * Builds the plunge controls of a form and moves one TToolPlunge between a tool table and those
 * controls. No pointer to a control is kept: the routines look the widgets up in the form by
 * object name, so the names set in BuildPlungeControls tie building, showing and storing together.
 * PlungeToEdit has to fill the controls before EditToToolPlunge stores them, because storing takes
 * the flags from whatever the boxes show at that moment. The tables Methods and Numbers drive the
 * loops on both sides.
 */
#include "tools/ToolPlungeDg.h"

#include "mainwin/Texts.h"
#include "model/TypedInput.h"
#include "platform/Ui.h"
#include "platform/qt/WidgetPool.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <array>

namespace {

constexpr int MsgWrongNumber = 97;

struct TMethodCtl {
    const char* Button;
    const char* Caption;
    const char* Group;
    const char* GroupCaption;
};

// Indexed by TPlungeMethod, so the rows must stay in the order pmVert, pmTang, pmRamp, pmHeli; row
// 2 is the ramp because pmRamp is 2. Lookup by object name is case-sensitive, so the mixed
// spellings Rbtn and RBtn have to be kept exactly.
constexpr std::array<TMethodCtl, PlungeMethodCount> Methods = {{
    {"RbtnToolVert", "Vertikálně (zápich v ose Z)", "GrBoxToolPlungeVert", "Vetikálně"},
    {"RBtnToolTang", "Tangencialně (příjezd v osách XY)", "GrBoxToolPlungeTang", "Tangenciálně"},
    {"RBtnToolRamp", "Po rampě (sestup v ose Z)", "GrBoxToolPlungeRamp", "Po rampě"},
    {"RBtnToolSpiral", "Po šroubovici (sestup v ose Z)", "GrBoxToolPlungeSpiral", "Po šroubovici"},
}};

// The number edits with the labels the messages name.
struct TNumberCtl {
    const char* Edit;
    const char* Label;
    Extended TToolPlunge::*Field;
};

// Edits that belong to one fixed field, reached through a member pointer, so that one loop shows
// them and another stores them. The feed edit is not among them because its field depends on
// FeedPercent.
const std::array<TNumberCtl, 7> Numbers = {{
    {"EditToolRampAngle", "A - Úhel rampy (°)", &TToolPlunge::RampAngle},
    {"EditToolRampLength", "L - Délka rampy (mm)", &TToolPlunge::RampLength},
    {"EditToolSpiralPitch", "A - Stoupání (mm)", &TToolPlunge::SpiralPitch},
    {"EditToolSpiralAngle", "U - Úhel [°]", &TToolPlunge::SpiralAngle},
    {"EditToolSpiralRad", "D1 - Pr. šroubovice", &TToolPlunge::SpiralRad},
    {"EditTangRad", "R - Poloměr", &TToolPlunge::TangRad},
    {"EditTangAngle", "A - Úhel", &TToolPlunge::TangAngle},
}};

// findChild searches all levels below Frm, so controls inside the group boxes are found too. The
// result is null when no child has both this name and type T; callers test for it, which lets a
// form lack a control.
template <typename T>
T* Ctl(const QWidget& Frm, const char* name) {
    return Frm.findChild<T*>(QString::fromUtf8(name));
}

void SetText(const QWidget& Frm, const char* name, const QString& text) {
    if (auto* e = Ctl<QLineEdit>(Frm, name)) {
        e->setText(text);
    }
}

QString Number(Extended v) {
    return QString::fromStdString(FloatToGeneralText(v));
}

// QAbstractButton is the common base of radio buttons and check boxes, so one helper serves both.
// Radio buttons are passed on = true here, and Qt then unchecks the others of their group.
void SetChecked(const QWidget& Frm, const char* name, bool on) {
    if (auto* b = Ctl<QAbstractButton>(Frm, name)) {
        b->setChecked(on);
    }
}

// A missing control reads as unchecked, so EditToToolPlunge stores the unchecked meaning for it
// and does not keep the old flag.
bool Checked(const QWidget& Frm, const char* name) {
    const auto* b = Ctl<QAbstractButton>(Frm, name);
    return b != nullptr && b->isChecked();
}

// False for a missing edit as well as for a text that does not evaluate. A caller that must tell
// the two apart looks for the edit first.
bool ReadEdit(const QWidget& Frm, const char* name, Extended& v) {
    const auto* e = Ctl<QLineEdit>(Frm, name);
    return e != nullptr && EvalExpr(e->text().toStdString(), v, false);
}

QLineEdit* AddEdit(TWidgetPool& pool, QWidget& group, QFormLayout& form, const char* name,
                   const char* label) {
    auto* edit = &pool.Make<QLineEdit>(&group);
    edit->setObjectName(name);
    form.addRow(QString::fromUtf8(label), edit);
    return edit;
}

// Takes a plain QLayout so that it serves both the form layouts of the groups and the vertical
// layout of the page.
QCheckBox* AddCheck(TWidgetPool& pool, QWidget& group, QLayout& layout, const char* name,
                    const char* caption) {
    auto* box = &pool.Make<QCheckBox>(QString::fromUtf8(caption), &group);
    box->setObjectName(name);
    layout.addWidget(box);
    return box;
}

QGroupBox* AddGroup(TWidgetPool& pool, QWidget& page, QLayout& layout, const TMethodCtl& m) {
    auto* g = &pool.Make<QGroupBox>(QString::fromUtf8(m.GroupCaption), &page);
    g->setObjectName(m.Group);
    layout.addWidget(g);
    return g;
}

} // namespace

void BuildPlungeControls(QWidget& page, TWidgetPool& pool) {
    auto* layout = &pool.Make<QVBoxLayout>(&page);
    auto* method = &pool.Make<QGroupBox>(QStringLiteral("Metoda"), &page);
    method->setObjectName("GrBoxToolPlungeMetod");
    auto* methodLayout = &pool.Make<QVBoxLayout>(method);
    for (const TMethodCtl& m : Methods) {
        // The group box is the parent because Qt makes radio buttons of one parent exclusive. The
        // two feed unit buttons sit in their own box, so choosing a unit does not uncheck the
        // method.
        auto* b = &pool.Make<QRadioButton>(QString::fromUtf8(m.Caption), method);
        b->setObjectName(m.Button);
        methodLayout->addWidget(b);
    }
    layout->addWidget(method);

    auto* feed = &pool.Make<QGroupBox>(QStringLiteral("Rychlost"), &page);
    auto* feedLayout = &pool.Make<QHBoxLayout>(feed);
    auto* feedEdit = &pool.Make<QLineEdit>(feed);
    feedEdit->setObjectName("EditToolPlungeFeed");
    feedLayout->addWidget(feedEdit);
    auto* perSec = &pool.Make<QRadioButton>(QStringLiteral("(mm/s)"), feed);
    perSec->setObjectName("RBtnToolFeedTime");
    auto* percent = &pool.Make<QRadioButton>(QStringLiteral("(%) z posuvu"), feed);
    percent->setObjectName("RBtnToolFeedPercent");
    feedLayout->addWidget(perSec);
    feedLayout->addWidget(percent);
    layout->addWidget(feed);

    // A vertical plunge has no parameters, so this box stays empty; it exists so that all four
    // methods have a group to show.
    AddGroup(pool, page, *layout, Methods[pmVert]);

    QGroupBox* tang = AddGroup(pool, page, *layout, Methods[pmTang]);
    auto* tangForm = &pool.Make<QFormLayout>(tang);
    AddEdit(pool, *tang, *tangForm, "EditTangRad", "R - Poloměr");
    AddEdit(pool, *tang, *tangForm, "EditTangAngle", "A - Úhel");
    AddCheck(pool, *tang, *tangForm, "ChBoxTgIn", "Nájezd");
    AddCheck(pool, *tang, *tangForm, "ChBoxTgOut", "Výjezd");
    AddCheck(pool, *tang, *tangForm, "ChBoxFromCenter", "Začátek a konec do středu objektu");
    auto* note = &pool.Make<QLabel>(QStringLiteral("(Pouze pro vnitřní kontury kružnic)"), tang);
    note->setObjectName("Label20");
    tangForm->addRow(note);

    QGroupBox* ramp = AddGroup(pool, page, *layout, Methods[pmRamp]);
    auto* rampForm = &pool.Make<QFormLayout>(ramp);
    AddEdit(pool, *ramp, *rampForm, "EditToolRampAngle", "A - Úhel rampy (°)");
    AddEdit(pool, *ramp, *rampForm, "EditToolRampLength", "L - Délka rampy (mm)");
    rampForm->addRow(&pool.Make<QLabel>(QStringLiteral("Pokud je délka 0, použije se pro\n"
                                                       "otevřené objekty délka objektu"),
                                        ramp));

    QGroupBox* heli = AddGroup(pool, page, *layout, Methods[pmHeli]);
    auto* heliForm = &pool.Make<QFormLayout>(heli);
    AddEdit(pool, *heli, *heliForm, "EditToolSpiralPitch", "A - Stoupání (mm)");
    AddEdit(pool, *heli, *heliForm, "EditToolSpiralAngle", "U - Úhel [°]");
    AddEdit(pool, *heli, *heliForm, "EditToolSpiralRad", "D1 - Pr. šroubovice");
    auto* units = &pool.Make<QPushButton>(QStringLiteral("(mm)"), heli);
    units->setObjectName("SbtnToolSpiralRadUnits");
    heliForm->addRow(units);
    AddCheck(pool, *heli, *heliForm, "ChBoxToolSpiralupward", "Ze zdola nahoru");
    AddCheck(pool, *heli, *heliForm, "ChBoxToolSpiralLeft", "Levotočivě");

    QCheckBox* ignore =
        AddCheck(pool, page, *layout, "ChBoxIgnoreDepthDiv", "Ignorovat rozdělení hloubek");
    // Though hidden, the box still carries IgnoreDepthDiv: PlungeToEdit sets it and
    // EditToToolPlunge reads it back. Without it an edit would store false.
    ignore->setVisible(false);
    layout->addStretch(1);
}

void ShowPlungeGroup(QWidget& Frm, TPlungeMethod Method) {
    for (std::size_t k = 0; k < Methods.size(); ++k) {
        if (auto* g = Ctl<QWidget>(Frm, Methods[k].Group)) {
            g->setVisible(k == Method);
        }
    }
}

TPlungeMethod CheckedPlungeMethod(const QWidget& Frm, TPlungeMethod Keep) {
    TPlungeMethod m = Keep;
    for (std::size_t k = 0; k < Methods.size(); ++k) {
        if (Checked(Frm, Methods[k].Button)) {
            m = static_cast<TPlungeMethod>(k);
        }
    }
    return m;
}

// Tindex must be a layer 1..64 and PIndex an object kind 0..5; the layer is covered by an
// assertion in the table, PIndex is not checked.
void PlungeToEdit(int Tindex, int PIndex, QWidget& Frm, const TToolArr& ToolArr) {
    const TToolPlunge& p = ToolArr[Tindex].Material.Zapich[static_cast<std::size_t>(PIndex)];
    for (std::size_t k = 0; k < Methods.size(); ++k) {
        if (auto* b = Ctl<QWidget>(Frm, Methods[k].Button)) {
            // For kind 0 (pkPoint) the row is true, false, false, true, so only the vertical and
            // the helix button are enabled. Disabling does not uncheck: a stored method that is
            // not offered still appears as checked below.
            b->setEnabled(PlungeMethodsOffered[static_cast<std::size_t>(PIndex)][k]);
        }
    }
    // Method is a plain byte and may lie beyond the table. With 4 or more the buttons and the
    // visible group stay as they were, and Methods is not indexed past its end.
    if (p.Method < PlungeMethodCount) {
        SetChecked(Frm, Methods[p.Method].Button, true);
        ShowPlungeGroup(Frm, static_cast<TPlungeMethod>(p.Method));
    }
    SetChecked(Frm, p.FeedPercent ? "RBtnToolFeedPercent" : "RBtnToolFeedTime", true);
    // One edit serves two fields; FeedPercent picks the one shown, and the other is not visible in
    // the form.
    SetText(Frm, "EditToolPlungeFeed", Number(p.FeedPercent ? p.FeedPct : p.FeedTime));
    for (const TNumberCtl& n : Numbers) {
        SetText(Frm, n.Edit, Number(p.*n.Field));
    }
    if (auto* u = Ctl<QPushButton>(Frm, "SbtnToolSpiralRadUnits")) {
        u->setText(p.SpiralRadPercent ? QStringLiteral("(%)") : QStringLiteral("(mm)"));
    }
    // The box says upward while the record says downward, hence the negation here and again when
    // storing.
    SetChecked(Frm, "ChBoxToolSpiralupward", !p.SpiralDownStep);
    SetChecked(Frm, "ChBoxToolSpiralLeft", p.SpiralLeft);
    SetChecked(Frm, "ChBoxTgIn", p.TangEntry);
    SetChecked(Frm, "ChBoxTgOut", p.TangExit);
    SetChecked(Frm, "ChBoxFromCenter", p.TangCenter);
    SetChecked(Frm, "ChBoxIgnoreDepthDiv", p.IgnoreDepthDiv);
}

void EditToToolPlunge(int TIndex, int PIndex, QWidget& Frm, TToolArr& ToolArr) {
    TToolPlunge& p = ToolArr[TIndex].Material.Zapich[static_cast<std::size_t>(PIndex)];
    p.Method = CheckedPlungeMethod(Frm, static_cast<TPlungeMethod>(p.Method));
    // Must be set before the feed is read, since it picks the target field: with percent checked,
    // a typed 50 goes to FeedPct and FeedTime keeps its value.
    p.FeedPercent = Checked(Frm, "RBtnToolFeedPercent");
    ReadEdit(Frm, "EditToolPlungeFeed", p.FeedPercent ? p.FeedPct : p.FeedTime);
    for (const TNumberCtl& n : Numbers) {
        // An edit the form lacks is skipped without a message. After a wrong number the loop goes
        // on, so the remaining good numbers are still stored and a second wrong one gets its own
        // message.
        if (Ctl<QLineEdit>(Frm, n.Edit) != nullptr && !ReadEdit(Frm, n.Edit, p.*n.Field)) {
            TheUi().MessageDlg(Msg[MsgWrongNumber] + n.Label, DlgType::Error, DlgButtons::Ok);
        }
    }
    p.SpiralDownStep = !Checked(Frm, "ChBoxToolSpiralupward");
    p.SpiralLeft = Checked(Frm, "ChBoxToolSpiralLeft");
    p.TangEntry = Checked(Frm, "ChBoxTgIn");
    p.TangExit = Checked(Frm, "ChBoxTgOut");
    p.TangCenter = Checked(Frm, "ChBoxFromCenter");
    p.IgnoreDepthDiv = Checked(Frm, "ChBoxIgnoreDepthDiv");
}
