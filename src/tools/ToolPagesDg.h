// The geometry, cutting-data, plunge and outputs controls that the tool dialog and the library
// dialog share under the same component names: their tables and builders, the tool type's hold
// on them, the helix coupling and the calculator bound to them.
#pragma once

#include "tools/ToolRec.h"
#include "tools/UniRezPod.h"

#include <QString>
#include <QWidget>
#include <array>
#include <string>

class QAbstractButton;
class QBoxLayout;
class QFormLayout;
class QLabel;
class QLineEdit;
class TWidgetPool;

// An edit with its label and the record field it shows.
template <typename Rec, typename V>
struct TFieldCtl {
    const char* Edit;
    const char* Label;
    const char* Caption;
    V Rec::*Field;
};
using TGeoCtl = TFieldCtl<TTool, Extended>;
using TTechIntCtl = TFieldCtl<TToolTech, int>;
using TTechNumCtl = TFieldCtl<TToolTech, Extended>;
using TOutNumCtl = TFieldCtl<TToolOutputs, Extended>; // the outputs page's times

extern const std::array<TGeoCtl, 6> GeoCtls;
extern const std::array<TTechIntCtl, 3> TechIntCtls;
extern const std::array<TTechNumCtl, 6> TechNumCtls;
extern const std::array<TOutNumCtl, 3> OutNumCtls;
// The edits whose change recalculates the cutting conditions, by TRezPodField.
extern const std::array<const char*, RezPodFieldCount> RezPodFieldEdits;

extern const std::array<const char*, 3> MillMethodButtons;   // Method 0, 1, 2
extern const std::array<const char*, 4> PlungeMethodButtons; // TPlungeMethod order

constexpr const char* StrMm = "(mm)";
constexpr const char* StrPercent = "(%)";
constexpr const char* StrMmPerSec = "(mm/s)";
constexpr const char* StrMmPerMin = "(mm/min)";
constexpr const char* StrUnitsHint = "mm nebo % z průměru nástroje";

// Typed numbers as the pages read them (EvalExpr: a comma or a point, "1+1"). A whole number is
// the nearest integer (halves to even), its integer part for ReadTypedIntPart; both must fit
// 32 bits. False leaves v as it was.
bool ReadTypedInt(const QString& text, int& v);
bool ReadTypedIntPart(const QString& text, int& v);
bool ReadTypedNumber(const QString& text, Extended& v);
// Message 97 "Špatně zadané číslo:" followed by the field's label.
void WrongNumber(const std::string& label);

// A picture of the "img" folder in the light or dark variant of the style.
std::string StylePicture(const std::string& base);
// A missing picture leaves the label empty; what it illustrates still applies.
void ShowPicture(QWidget& Frm, const char* label, const std::string& file);
void SetLabelRed(QLabel& label, bool red);

// The control Name of Frm, which the page builders made.
template <typename T>
T& PageCtl(const QWidget& Frm, const char* Name) {
    T* w = Frm.findChild<T*>(QString::fromUtf8(Name));
    Q_ASSERT(w != nullptr);
    return *w;
}

// Captions that differ between the two dialogs.
struct TGeoCaptions {
    const char* Name;
    const char* Material;
    const char* Type;
};
// The name, material, T, D, type and geometry rows of the geometry page.
void BuildToolGeoRows(QWidget& Page, TWidgetPool& Pool, QFormLayout& Form,
                      const TGeoCaptions& Captions);
// The cutting-data edits with their unit buttons and the milling-method buttons.
void BuildToolTechRows(QWidget& Page, TWidgetPool& Pool, QBoxLayout& Layout,
                       const std::array<const char*, 3>& MethodCaptions);
// The laser, coolant and air-blow groups of the outputs page.
void BuildToolOutputsRows(QWidget& Page, TWidgetPool& Pool, QBoxLayout& Layout);
// The plunge controls with the machined diameter D2 beside the helix diameter, and labels named
// LabToolSpiralRad, LabToolSpiralPitch, LabToolSpiralAngle, LabToolHoleRad.
void BuildToolHelixRows(QWidget& Page, TWidgetPool& Pool);

// The pages' records shown in their controls (numbers in the general format; a milling method
// outside the buttons checks none).
void GeoToControls(QWidget& Frm, const TTool& T);
void TechToControls(QWidget& Frm, const TToolTech& Tech);
void OutsToControls(QWidget& Frm, const TToolOutputs& O);
// Unchecks a button of an exclusive group.
void UncheckButton(QAbstractButton& B);

// The tool type's picture, cutting-length label, enabled fields and fixed values. A type that
// the list does not hold keeps the fields as they are.
void ToolTypeToControls(QWidget& Frm, int Type);
// The plunge picture of a method for an object kind and, for a helix, the fields it uses (a
// point helix pictured by "Ze zdola nahoru").
void ShowPlungeMethodControls(QWidget& Frm, int Kind, int Method);

// The helix coupling: D2 from D1 and back, with the tool's lower diameter read from the geometry
// edit (kept in LastDia when it is no number). A value that gives no hole turns its label red.
void HelixDiaToHoleDia(QWidget& Frm, Extended& LastDia);
void HoleDiaToHelixDia(QWidget& Frm, Extended& LastDia);

// The feed label "(mm/s)" or "(mm/min)" by the job's feed unit.
void ShowFeedUnit(QWidget& Frm);

// The cutting-conditions calculator bound once to a form's controls by name.
class TRezPodBinding {
public:
    void Bind(const QWidget& Frm);
    // One calculation after a change of Field; the page flags it left.
    std::array<bool, RezPodPageCount> Recalc(const QWidget& Frm, int Field);

private:
    std::array<QLineEdit*, RezPodValueCount> Edits{};
    std::array<QLabel*, RezPodValueCount> Labels{};
    std::array<bool, RezPodValueCount> Red{};
};
