/*
 * Holds the settings dialog's values in maps keyed by control name and carries them to and from
 * the program's settings. One table pairs a control with the address of its setting and a
 * conversion code; GlobalToEdit and EditToGlobal walk it in opposite directions. SetDgCreate has
 * to run before SetDgShow, because it clears the state and supplies the font list that the later
 * lookup searches. OK checks the command grid first, then takes the controls over and applies the
 * results to the window. Save takes over the controls but not the grid, and Load goes from the
 * file through Glob back into the controls.
 */
#include "services/SetDgState.h"

#include "cam/CamOpsPanelState.h"
#include "commands/ComTable.h"
#include "commands/Dispatcher.h"
#include "mainwin/FormHost.h"
#include "mainwin/Main.h"
#include "mainwin/Panels.h"
#include "mainwin/Redraw.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "output/SinumericDgState.h"
#include "platform/Ui.h"
#include "services/ServiceTexts.h"
#include "services/SetDgCfg.h"
#include "tools/ToolFileText.h"
#include "tools/ToolSection.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

namespace fs = std::filesystem;

// The one instance behind the dialog. Typed texts, positions and check marks wait here until
// EditToGlobal copies them into the settings.
TSetDgState SetDialog;

// The order fixes the meaning of the column indexes used below: 0 original name, 1 menu name, 2
// user name, 3 shortcut, 4 repeat flag. TabCmdToEdit, EditToTabCmd and RowFault use these
// positions directly, so a reordered heading needs all three changed.
const std::array<const char*, ComGridColumns> ComGridHeadings = {"Příkaz", "Název v menu",
                                                                 "Zkrácený", "Zkratka", "Opakovat"};
// Parallel to ComGridHeadings: the width at an index belongs to the heading at the same index.
const std::array<int, ComGridColumns> ComGridWidths = {110, 130, 70, 70, 70};

namespace {

constexpr const char* ImgFolder = "Img";
// Middle parts of the image file names put together in InitOsnapIco. The file list is handed to
// the host in this order, so reordering the words also reorders the images.
constexpr std::array<const char*, 6> OsnapIconWords = {"Per", "End", "Int", "Cen", "Tan", "Mid"};
// Compared exactly, including case, by IsDarkStyle. A style missing from this list gets the light
// images.
constexpr std::array<const char*, 3> DarkStyles = {"Aqua Graphite", "Auric", "Glossy"};
constexpr std::array<const char*, 3> CursorKinds = {"Šipka", "Kříž", "Šipka+kříž"};
constexpr const char* BitmapFilter = "Obrázky|*.bmp;*.png;*.jpg;*.jpeg|Všechny soubory|*";
constexpr const char* BitmapTitle = "Obrázek pro podsvícení";
constexpr const char* EditorFilter = "Spustitelné (*)|*";

// The values are indexes into SetPages(), so both lists must keep the same order. The commands
// page, index 11, has no enumerator because its grid is not part of the control table.
enum TPage {
    PgDesktop,
    PgView,
    PgSet,
    PgZoom,
    PgBitMap,
    PgDim,
    PgCAM,
    PgPrecision,
    PgSystem,
    PgPanels,
    PgToolLib,
};

// The type of a control's field must suit its code: ToDialog and ToGlobal dereference the result
// of FieldAs without a test for most codes, so a float setting under code F would give a null
// pointer. The name is the key into the value maps and must therefore be unique. For a radio pair
// it is the name of the first button, which is the one checked when the setting is true.
std::vector<TSetControl> BuildControls() {
    TGlobRec& g = Glob;
    TSetDialogCtl& d = SetDialogCtl;
    // The position in this list is the number stored in the setting: 0, 1 or 2. Inserting a mode
    // in the middle would change the meaning of values already saved.
    const std::vector<const char*> panelModes = {"Nezobrazovat", "Vždy viditelný", "Skrývat"};
    return {
        {PgDesktop, "EditMinLimX", "Min X", "LabMinX", TSetCode::F, &g.MinLim.x},
        {PgDesktop, "EditMinLimY", "Min Y", "LabMinY", TSetCode::F, &g.MinLim.y},
        {PgDesktop, "EditMaxLimX", "Max X", "LabMaxX", TSetCode::F, &g.MaxLim.x},
        {PgDesktop, "EditMaxLimY", "Max Y", "LabMaxY", TSetCode::F, &g.MaxLim.y},

        {PgView, "ShBackColor", "Barva uvnitř limit", "LabColorInLim", TSetCode::K, &g.BackColor},
        {PgView, "ShOutLimColor", "Barva mimo limity", "LabColorOutLim", TSetCode::K,
         &g.OutLimColor},
        {PgView, "ShRasterColor", "Barva rastru", "LabColorGrid", TSetCode::K, &g.GridColor},
        {PgView, "ShCrossHairColor", "Barva kurzoru", "LabColorCrossHair", TSetCode::K,
         &g.CrossHairColor},
        {PgView, "ShSelObjColor", "Vybrané objekty", nullptr, TSetCode::K, &g.SelObjColor},
        {PgView, "ShPrevObjColor", "Náhled objektů", nullptr, TSetCode::K, &g.PrevObjColor},
        {PgView, "ShOsnapColor", "Uchopení", nullptr, TSetCode::K, &g.OSnapColor},
        {PgView, "ShPrevSelContColor", "Náhled kontur", nullptr, TSetCode::K, &g.PrevSelContColor},
        {PgView, "ShPrevSelSurfColor", "Náhled ploch", nullptr, TSetCode::K, &g.PrevSelSurfColor},
        {PgView, "TrBarSelObjOpac", "Krytí vybraných", nullptr, TSetCode::P, &g.SelObjOpac},
        {PgView, "TrBarPrevObjOpac", "Krytí náhledu", nullptr, TSetCode::P, &g.PrevObjOpac},
        {PgView, "TrBarRapidsOpac", "Krytí přejezdů", nullptr, TSetCode::P, &g.RapidsOpac},
        {PgView, "TrBarObjOpac", "Krytí objektů", nullptr, TSetCode::P, &g.ObjOpac},
        {PgView, "TrBarOSnapOpac", "Krytí uchopení", nullptr, TSetCode::P, &g.OSnapOpac},
        {PgView, "TrBarCrossHairOpac", "Krytí kurzoru", nullptr, TSetCode::P, &g.CrossHairOpac},
        {PgView, "TrBarRasterOpac", "Krytí rastru", nullptr, TSetCode::P, &g.RasterOpac},
        {PgView, "TrBarPrevSelContOpac", "Krytí náhledu kontur", nullptr, TSetCode::P,
         &g.PrevSelContOpac},
        {PgView, "TrBarPrevSelSurfOpac", "Krytí náhledu ploch", nullptr, TSetCode::P,
         &g.PrevSelSurfOpac},
        {PgView, "EditSelObjWidth", "Šířka vybraných", nullptr, TSetCode::R, &g.SelObjWidth},
        {PgView, "EditPrevObjWidth", "Šířka náhledu", nullptr, TSetCode::R, &g.PrevObjWidth},
        {PgView, "EditRapidsWidth", "Šířka přejezdů", nullptr, TSetCode::R, &g.RapidsWidth},
        {PgView, "EditObjWidth", "Šířka objektů", nullptr, TSetCode::R, &g.ObjWidth},
        {PgView, "EditCrossHairWidth", "Šířka kurzoru", nullptr, TSetCode::R, &g.CrossHairWidth},
        {PgView, "EditRasterWidth", "Šířka rastru", nullptr, TSetCode::R, &g.RasterWidth},
        {PgView, "EditOsnapWidth", "Šířka uchopení", nullptr, TSetCode::R, &g.OsnapWidth},
        {PgView, "EditPrevSelContWidth", "Šířka náhledu kontur", nullptr, TSetCode::R,
         &g.PrevSelContWidth},
        {PgView, "CboxGuiStyle", "Vzhled", nullptr, TSetCode::L, &g.GuiStyle},

        {PgSet, "EditStartGridX", "Počátek rastru X", "LabStartGridX", TSetCode::F, &g.GridStart.x},
        {PgSet, "EditStartGridY", "Počátek rastru Y", "LabStartGridY", TSetCode::F, &g.GridStart.y},
        {PgSet, "EditDistGridX", "Rozteč rastru X", "LabDistGridX", TSetCode::F, &g.GridDist.x},
        {PgSet, "EditDistGridY", "Rozteč rastru Y", "LabDistGridY", TSetCode::F, &g.GridDist.y},
        {PgSet,
         "CboxTypRastru",
         "Typ rastru",
         nullptr,
         TSetCode::X,
         &g.GridType,
         {"Body", "Linky", "Křížky"}},
        {PgSet, "EditStartSnapX", "Počátek kroku X", "LabStartSnapX", TSetCode::F, &g.SnapStart.x},
        {PgSet, "EditStartSnapY", "Počátek kroku Y", "LabStartSnapY", TSetCode::F, &g.SnapStart.y},
        {PgSet, "EditDistSnapX", "Krok X", "LabDistSnapX", TSetCode::F, &g.SnapDist.x},
        {PgSet, "EditDistSnapY", "Krok Y", "LabDistSnapY", TSetCode::F, &g.SnapDist.y},
        {PgSet, "EditSnapRatio", "Poměr změny kroku", "LabSnapUpDnRatio", TSetCode::F,
         &g.SnapRatio},
        {PgSet, "EditDistASnap", "Úhlový krok", nullptr, TSetCode::F, &g.ASnapDist},
        {PgSet, "EditSelSize", "Velikost výběru", "LabSelectionBox", TSetCode::R8, &g.SelectSize},
        {PgSet, "EditOsnapSize", "Velikost uchopení", "LabObjSnapBox", TSetCode::R8, &g.OsnapSize},
        {PgSet, "EditOSnapSymbSize", "Velikost značky", "LabBoxSize", TSetCode::R8,
         &g.OsnapSymbSize},
        {PgSet,
         "CboxCursorType",
         "Kurzor",
         nullptr,
         TSetCode::X,
         &g.CursorType,
         {CursorKinds.begin(), CursorKinds.end()}},

        {PgZoom, "EditZoomRatio", "Poměr zoomu", "LabZoomInOutRatio", TSetCode::F, &g.ZoomInRatio},
        {PgZoom, "EditWheelRatio", "Poměr kolečka", "LabWheelRatio", TSetCode::F, &g.WheelRatio},
        {PgZoom, "EditPanRatio", "Poměr posunu", "LabPanRatio", TSetCode::F, &g.PanRatio},
        {PgZoom, "CheckBoxWheel", "Obrátit směr kolečka", nullptr, TSetCode::C, &g.WheelCheck},
        {PgZoom, "ChBoxZoomCenter", "Zoom ke středu", nullptr, TSetCode::C, &g.ZoomCenter},

        {PgBitMap, "LblBitMapFile", "Soubor", nullptr, TSetCode::S, &g.BitmapFile},
        {PgBitMap, "EditSizeBitMap", "Délka delší strany [mm]", "LabLength", TSetCode::FPos,
         &g.BitmapSize},
        {PgBitMap, "ChBoxUseBitMap", "Zobrazit podsvícení", nullptr, TSetCode::C, &g.BitmapUse},

        {PgDim,
         "RBtnDimLayKoty",
         "Hladina kót",
         "GrBoxLayer",
         TSetCode::Q,
         &g.DimLayerKot,
         {"RBtnDimLayKoty", "Do hladiny Koty", "RBtnDimLayActiv", "Do aktivní hladiny"}},
        {PgDim,
         "RBtnDimGroup",
         "Kóta jako",
         "GrBoxDimObject",
         TSetCode::Q,
         &g.DimGroup,
         {"RBtnDimGroup", "Skupina", "RBtnDimObject", "Jednotlivé objekty"}},
        {PgDim, "EditDimDecNum", "Desetinná místa kót", "LabDecNum", TSetCode::D4, &g.DimDecForm},
        {PgDim, "EditDimArrLen", "Délka šipky", "LabArrowLen", TSetCode::F, &g.DimArrowLen},
        {PgDim,
         "RBtnHatchLayKoty",
         "Hladina šraf",
         "GroupBoxHatch",
         TSetCode::Q,
         &g.HatchLayerKot,
         {"RBtnHatchLayKoty", "Do hladiny Koty", "RBtnHatchLayActiv", "Do aktivní hladiny"}},
        {PgDim,
         "RBtnHatchGroup",
         "Šrafy jako",
         "GroupBoxHatchObject",
         TSetCode::Q,
         &g.HatchGroup,
         {"RBtnHatchGroup", "Skupina", "RBtnHatchObject", "Jednotlivé objekty"}},

        {PgCAM,
         "RBtnContGroup",
         "Kontura jako",
         "GrBoxContour",
         TSetCode::Q,
         &g.ContGroup,
         {"RBtnContGroup", "Skupina", "RBtnContObject", "Jednotlivé objekty"}},
        {PgCAM,
         "RBtnRotLeave",
         "Rotace",
         "GrBoxRotate",
         TSetCode::Q,
         &d.RBtnRotLeave,
         {"RBtnRotLeave", "Ponechat originál", "RBtnRotDel", "Smazat originál"}},
        {PgCAM,
         "RBtnMirLeave",
         "Zrcadlení",
         "GrBoxMirror",
         TSetCode::Q,
         &d.RBtnMirLeave,
         {"RBtnMirLeave", "Ponechat originál", "RBtnMirDel", "Smazat originál"}},
        {PgCAM,
         "RbtnOffLeave",
         "Offset",
         "GrBoxOffset",
         TSetCode::Q,
         &d.RbtnOffLeave,
         {"RbtnOffLeave", "Ponechat originál", "RbtnOffDel", "Smazat originál"}},
        {PgCAM, "ChBoxManipShowObj", "Zobrazovat objekty při manipulaci", nullptr, TSetCode::C,
         &g.ManipShowObj},
        {PgCAM, "ChBoxAutoLayNum", "Automatické číslo hladiny", nullptr, TSetCode::C,
         &g.AutoLayNum},
        {PgCAM, "ChBoxAutoRegen", "Automatická regenerace drah", nullptr, TSetCode::C,
         &g.AutoRegen},
        {PgCAM, "ChBoxAutolayRecalc", "Automatický přepočet hladin", nullptr, TSetCode::C,
         &g.AutoLayRecalc},
        {PgCAM, "ChBoxAutoApplyToolOpen", "Použít nástroj po otevření", nullptr, TSetCode::C,
         &g.AutoApplyToolOpen},
        {PgCAM, "ChBoxCopyCamOps", "Kopírovat CAM operace", nullptr, TSetCode::C, &g.CopyCamOps},
        {PgCAM, "EditGCodeEd", "Editor G-kódu", nullptr, TSetCode::S, &g.GCodeEd},

        {PgPrecision, "EditDecNum", "Desetinná místa", "LabDecimalNum", TSetCode::D6, &g.DecNum},
        {PgPrecision, "EditJoinTol", "Tolerance spojení", "LabJoinTolerance", TSetCode::F,
         &g.JoinTol},
        {PgPrecision, "EditOSExplode", "Přesnost rozložení textu", "LabErrTextExplode1",
         TSetCode::F, &g.OSExplode},
        {PgPrecision, "EditFiltr", "Filtr vstupu", "LabFilterFile", TSetCode::F, &g.InputFiltr},
        {PgPrecision, "EditMinOffsArc", "Minimální úhel oblouku offsetu", "LabOffsetAngle",
         TSetCode::A, &g.MinOffsArc},

        {PgSystem, "EditAutoSave", "Automatické ukládání [min]", "LabAutoSaveTime", TSetCode::RF,
         &g.AutoSave},
        {PgSystem, "EditMaxUndo", "Počet kroků zpět", "LabMaxUndo", TSetCode::RF, &g.MaxUndo},
        {PgSystem, "EditMaxFileHist", "Počet posledních souborů", "LabMaxFileHist", TSetCode::RF,
         &g.MaxFileHist},
        {PgSystem, "EditMaxShowLogCount", "Řádků logu", nullptr, TSetCode::T, &g.MaxShowLogCount},
        {PgSystem, "CheckBoxEnvText", "Obálka textu", nullptr, TSetCode::C, &g.TextEnv},
        {PgSystem, "ChBoxSelPreview", "Náhled výběru", nullptr, TSetCode::C, &g.SelPreview},
        {PgSystem, "ChBoxShowNewFileDg", "Průvodce novým souborem", nullptr, TSetCode::C,
         &g.ShowNewFileDg},
        {PgSystem, "ChBoxSaveBakFiles", "Ukládat BAK soubory", nullptr, TSetCode::C,
         &g.SaveBakFiles},
        {PgSystem, "ChBoxReadMdfCfg", "Načítat nastavení programu z MDF souborů", nullptr,
         TSetCode::C, &g.ReadMdfCfg},
        {PgSystem, "ChBoxCheckUpdates", "Kontrolovat aktualizace", nullptr, TSetCode::C,
         &g.CheckUpdates},
        {PgSystem, "EditBakfilesDir", "Adresář BAK souborů", nullptr, TSetCode::S, &g.BakFilesDir},
        {PgSystem, "CboxFont", "Písmo programu", nullptr, TSetCode::L, &g.ProgramFont},
        {PgSystem, "EditFontSize", "Velikost písma", nullptr, TSetCode::T, &g.ProgramFontSize},

        {PgPanels, "RGroupPanelOps", "Panel operací", nullptr, TSetCode::XGroup, &g.ViewPanelOps,
         panelModes},
        {PgPanels, "RGroupPanelLays", "Panel hladin", nullptr, TSetCode::XGroup, &g.ViewPanelLays,
         panelModes},
        {PgPanels, "RGroupPanelIcons", "Lišta ikon", nullptr, TSetCode::XGroup, &g.ViewPanelIcons,
         panelModes},
        {PgPanels, "RGroupPanelMenu", "Menu", nullptr, TSetCode::XGroup, &g.ViewPanelMenu,
         panelModes},

        {PgToolLib,
         "RGroupToolLoc",
         "Nástroj do hladiny",
         nullptr,
         TSetCode::Radio,
         &g.ToolLoc,
         {"RbtnTLocAsk", "Vždy se zeptat", "RbtnTLocLib", "Vždy z knihovny", "RbtnTLocFile",
          "Vždy ze souboru"}},
        {PgToolLib, "ChBoxDefMatToNewTool", "Výchozí materiál novému nástroji", nullptr,
         TSetCode::C, &g.DefMatToNewTool},
    };
}

// Integers of the codes R8 and RF are converted to Extended on the way in, so they are shown
// through the same general format as real numbers.
std::string Number(Extended v) {
    return FloatToGeneralText(v);
}

// A whole number from a typed text: rounded half to even, or with the fraction cut off; false
// when the text is no number or the result does not fit 32 bits.
bool TypedWhole(const std::string& text, bool Round, long long& n) {
    // The finite test is made on a double, so a value too large for double is refused along with
    // infinity and NaN.
    Extended x = 0;
    if (!EvalExpr(text, x, false) || !std::isfinite(static_cast<double>(x))) {
        return false;
    }
    // With rounding, 2.5 gives 2 and 3.5 gives 4; with the fraction cut off, 2.9 gives 2 and -2.9
    // gives -2. The limits are compared while the number is still an Extended, before it is
    // narrowed to an integer type.
    const Extended w = Round ? static_cast<Extended>(RoundHalfEven(x)) : std::trunc(x);
    if (w < std::numeric_limits<int>::min() || w > std::numeric_limits<int>::max()) {
        return false;
    }
    // The output is written on success alone, so a caller that gets false still has its previous
    // number.
    n = static_cast<long long>(w);
    return true;
}

// Returns the setting's address when the variant holds a pointer to T, otherwise null. There are
// two levels here: get_if yields the address of the stored pointer, which is then read. The
// control may be const and the setting still written, since constness covers the pointer and not
// its target.
template <typename T>
T* FieldAs(const TSetControl& c) {
    T* const* p = std::get_if<T*>(&c.Field);
    return p == nullptr ? nullptr : *p;
}

// An integer field of either width.
int IntField(const TSetControl& c) {
    // A field of another type reads as 0 instead of failing, so a wrong type in the table would
    // show up as a zero in the dialog.
    if (const int* i = FieldAs<int>(c)) {
        return *i;
    }
    const std::uint8_t* b = FieldAs<std::uint8_t>(c);
    return b == nullptr ? 0 : *b;
}

// A one-byte field is clamped: 300 is stored as 255 and -5 as 0. An int field is cast without a
// check, so the caller must pass a number that fits 32 bits; TypedWhole guarantees that for typed
// texts. A field of another type is left alone.
void SetIntField(const TSetControl& c, long long n) {
    if (int* i = FieldAs<int>(c)) {
        *i = static_cast<int>(n);
    } else if (std::uint8_t* b = FieldAs<std::uint8_t>(c)) {
        *b = static_cast<std::uint8_t>(std::clamp<long long>(n, 0, 255));
    }
}

// Any list control not named CboxFont gets the style list, so a third control with code L needs
// its own case here. The string_view makes the comparison look at the characters, not at the
// addresses of the two literals.
const std::vector<std::string>& ListItems(const TSetControl& c) {
    return std::string_view(c.Name) == "CboxFont" ? SetDialog.FontItems : SetDialog.StyleItems;
}

// One setting into the map its code uses: Text for edits, Value for positions and indexes, Checked
// for boxes and pairs. ToGlobal reads the same map for the same code, so a new code needs a case
// in both.
void ToDialog(const TSetControl& c) {
    TSetDgState& s = SetDialog;
    const std::string name = c.Name;
    switch (c.Code) {
    case TSetCode::F:
    case TSetCode::FPos:
        s.Text[name] = Number(*FieldAs<Extended>(c));
        break;
    // The setting is in radians and the edit shows degrees: Pi / 2 appears as 90. ToGlobal applies
    // the inverse.
    case TSetCode::A:
        s.Text[name] = Number(*FieldAs<Extended>(c) * 180 / Pi);
        break;
    case TSetCode::K:
        s.Value[name] = *FieldAs<int>(c);
        break;
    // The fraction is scaled to 0..10 and rounded half to even, so 0.25 becomes 2.5 and is shown
    // at position 2. Taking that back stores 0.2: an opacity that is not a whole tenth moves to
    // the nearest step once the dialog's values are taken over. The clamp keeps a setting outside
    // 0..1 on the track bar.
    case TSetCode::P:
        s.Value[name] = static_cast<int>(std::clamp<long long>(
            RoundHalfEven(static_cast<Extended>(*FieldAs<float>(c)) * OpacitySteps), 0,
            OpacitySteps));
        break;
    case TSetCode::R:
    case TSetCode::T:
        s.Text[name] = std::to_string(IntField(c));
        break;
    case TSetCode::R8:
    case TSetCode::RF:
        s.Text[name] = Number(IntField(c));
        break;
    case TSetCode::D6:
    case TSetCode::D4:
        s.Text[name] = FormatDecimals(*FieldAs<std::string>(c));
        break;
    case TSetCode::S:
        s.Text[name] = *FieldAs<std::string>(c);
        break;
    case TSetCode::C:
    case TSetCode::Q:
        s.Checked[name] = *FieldAs<bool>(c);
        break;
    case TSetCode::X:
    case TSetCode::XGroup:
    case TSetCode::Radio: {
        // Radio items hold a name and a caption for each button, so six strings make three
        // buttons. Without the halving, an index of 4 would pass as valid.
        const int items =
            static_cast<int>(c.Code == TSetCode::Radio ? c.Items.size() / 2 : c.Items.size());
        const int v = IntField(c);
        // An index outside the items is shown as no selection. With three items, 3 becomes -1, and
        // ToGlobal then leaves the setting as it was, apart from the grid type.
        s.Value[name] = v >= 0 && v < items ? v : -1;
        break;
    }
    case TSetCode::L: {
        const std::vector<std::string>& items = ListItems(c);
        const auto it = std::find(items.begin(), items.end(), *FieldAs<std::string>(c));
        // A text that is not in the list leaves the earlier index in place. SetDgShow erases both
        // list entries beforehand, so an index from a previous showing cannot survive there.
        if (it != items.end()) {
            s.Value[name] = static_cast<int>(it - items.begin());
        }
        break;
    }
    }
}

// The inverse of ToDialog. A text that cannot be evaluated leaves its setting unchanged and raises
// no message, so one bad edit does not stop the others from being taken over.
void ToGlobal(const TSetControl& c) {
    TSetDgState& s = SetDialog;
    const std::string name = c.Name;
    // The lookup adds an empty text for a control that keeps its value in another map. This has no
    // effect on that control, because its case does not read the text.
    const std::string& text = s.Text[name];
    Extended x = 0;
    long long n = 0;
    switch (c.Code) {
    case TSetCode::F:
        if (EvalExpr(text, x, false)) {
            *FieldAs<Extended>(c) = x;
        }
        break;
    // Zero and negative numbers count as bad input here, and the previous size stays in force.
    case TSetCode::FPos:
        if (EvalExpr(text, x, false) && x > 0) {
            *FieldAs<Extended>(c) = x;
        }
        break;
    case TSetCode::A:
        if (EvalExpr(text, x, false)) {
            *FieldAs<Extended>(c) = x * Pi / 180;
        }
        break;
    case TSetCode::K:
        *FieldAs<int>(c) = s.Value[name];
        break;
    // Position 7 becomes 0.7. The cast to float comes before the division; with two integers every
    // position below 10 would give 0.
    case TSetCode::P:
        *FieldAs<float>(c) =
            static_cast<float>(std::clamp(s.Value[name], 0, OpacitySteps)) / OpacitySteps;
        break;
    case TSetCode::R:
    case TSetCode::R8:
    case TSetCode::RF:
    case TSetCode::T:
        // Code T cuts the fraction off and the other three round, so "2.7" is stored as 2 under T
        // and as 3 under R. A refused text skips the write and keeps the old number.
        if (TypedWhole(text, c.Code != TSetCode::T, n)) {
            SetIntField(c, n);
        }
        break;
    // D6 and D4 differ in the upper limit passed to ReadFormat; the setting itself is a format
    // text, not a number.
    case TSetCode::D6:
        ReadFormat(text, DecNumMax, *FieldAs<std::string>(c));
        break;
    case TSetCode::D4:
        ReadFormat(text, DimDecNumMax, *FieldAs<std::string>(c));
        break;
    case TSetCode::S:
        *FieldAs<std::string>(c) = text;
        break;
    case TSetCode::C:
    case TSetCode::Q:
        *FieldAs<bool>(c) = s.Checked[name];
        break;
    case TSetCode::X:
    case TSetCode::XGroup:
    case TSetCode::Radio: {
        // The count test comes first because indexing the map directly would insert 0 for a
        // missing entry, which would select the first item instead of none.
        const int v = s.Value.count(name) != 0 ? s.Value[name] : -1;
        if (v >= 0) {
            SetIntField(c, v);
        } else if (FieldAs<int>(c) == &Glob.GridType) {
            // The grid type's combo box also takes typed text: no item is no grid type.
            Glob.GridType = -1;
        }
        break;
    }
    case TSetCode::L: {
        const std::vector<std::string>& items = ListItems(c);
        const auto v = s.Value.find(name);
        // A missing entry, -1 or an index past the end of the list keeps the stored name. This is
        // how a font that is not installed stays in the settings when the user picks no other.
        if (v != s.Value.end() && v->second >= 0 && v->second < static_cast<int>(items.size())) {
            *FieldAs<std::string>(c) = items[static_cast<std::size_t>(v->second)];
        }
        break;
    }
    }
}

// The second buttons of the dialog's own radio pairs, and the two check boxes that mirror their
// settings, as the commands and the settings block read them.
void SyncDialogPairs() {
    TSetDialogCtl& d = SetDialogCtl;
    d.RBtnRotDel = !d.RBtnRotLeave;
    d.RBtnMirDel = !d.RBtnMirLeave;
    d.RbtnOffDel = !d.RbtnOffLeave;
    d.CheckBoxWheel = Glob.WheelCheck;
    d.ChBoxZoomCenter = Glob.ZoomCenter;
}

// The stop mode has no row in the control table, so it is carried to the other dialog separately,
// both after filling the controls and after taking them over.
void SetSinumericStopMode() {
    SinumericDialog.RGroupStopMode = SinumItem(Glob.SinumStopMode, SinumStopModeCount);
}

// Stands in for ToDialog for the font list and logs the names passed on the way to the match. The
// search stops at the first exact match; without one, the current selection entry is not touched.
void FontLookup() {
    const std::vector<std::string>& fonts = SetDialog.FontItems;
    LogAdd("Sys:Search font:" + Glob.ProgramFont);
    LogAdd("Sys:Fonts count:" + std::to_string(fonts.size()));
    LogAdd("Sys:Cbox count:" + std::to_string(fonts.size()));
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        LogAdd("sys:font:" + fonts[i]);
        if (fonts[i] == Glob.ProgramFont) {
            LogAdd("Sys:Font found:" + std::to_string(i));
            SetDialog.Value["CboxFont"] = static_cast<int>(i);
            return;
        }
    }
}

bool HasBlank(const std::string& s) {
    return s.find(' ') != std::string::npos;
}

bool HasEqual(const std::string& s) {
    return s.find('=') != std::string::npos;
}

// The reason a grid row cannot be stored; empty when it can.
std::string RowFault(const TComGridRow& row) {
    if (HasEqual(row[1]) || HasEqual(row[2])) {
        return ComGridEqualMsg;
    }
    if (HasBlank(row[2]) || HasBlank(row[3])) {
        return ComGridBlankMsg;
    }
    return {};
}

// Clears the whole grid and puts the headings in row 0. That leaves row 1 for command slot 1, so
// row and slot numbers are the same throughout.
void PrepareGrid() {
    std::vector<TComGridRow>& grid = SetDialog.Grid;
    grid.assign(ComGridRows, TComGridRow{});
    for (int c = 0; c < ComGridColumns; ++c) {
        grid[0][static_cast<std::size_t>(c)] = ComGridHeadings[static_cast<std::size_t>(c)];
    }
}

fs::path ProgramFile(const char* Name) {
    return fs::path(Glob.ProgramDir) / Name;
}

} // namespace

// The array is indexed by TPage and by SetPageCommands, so the order of the entries matters. The
// first string is the page's object name, the second the caption shown and logged.
const std::array<TSetPage, SetPageCount>& SetPages() {
    static const std::array<TSetPage, SetPageCount> pages = {{
        {"TabDesktop", "Plocha"},
        {"Zobrazení", "Zobrazení"},
        {"TabSet", "Pomůcky"},
        {"TabZoom", "Zoom"},
        {"TabBitMap", "BitMapa"},
        {"TabDim", "Kóty/Šrafy"},
        {"TabCAM", "Edit/CAM"},
        {"TabPrecision", "Přesnost"},
        {"TabSystem", "Systém"},
        {"TabPanels", "Panely"},
        {"TabToolLib", "Knihovna"},
        {"TabCommands", "Příkazy"},
    }};
    return pages;
}

const std::vector<TSetControl>& SetControls() {
    // Its fields are addresses of the settings records, which live for the whole run.
    static const std::vector<TSetControl> controls = BuildControls();
    return controls;
}

// Resets everything, including values and grid, then takes over the fonts. The assignment has to
// follow the reset, which would otherwise empty the list again.
void SetDgCreate(std::vector<std::string> ScreenFonts) {
    SetDialog = TSetDgState{};
    SetDialog.FontItems = std::move(ScreenFonts);
}

// The lists are filled before GlobalToEdit runs, because it turns the stored style and font names
// into indexes of those lists. Sorting comes before the search for the active style for the same
// reason: an index found earlier would point to another name afterwards.
void SetDgShow(std::vector<std::string> Styles, const std::string& ActiveStyle) {
    LogAdd("Sys:ConfigDg Open");
    PrepareGrid();
    std::sort(Styles.begin(), Styles.end());
    SetDialog.StyleItems = std::move(Styles);
    SetDialog.ActiveStyle = ActiveStyle;
    // The lookups below leave an entry alone when they find nothing, so old indexes are removed
    // here; they could point into a list with different contents.
    SetDialog.Value.erase("CboxGuiStyle");
    SetDialog.Value.erase("CboxFont");
    const auto active =
        std::find(SetDialog.StyleItems.begin(), SetDialog.StyleItems.end(), ActiveStyle);
    if (active != SetDialog.StyleItems.end()) {
        // A preliminary selection. GlobalToEdit replaces it when Glob.GuiStyle is in the list, so
        // the active style stays selected just when the stored one is not found.
        SetDialog.Value["CboxGuiStyle"] = static_cast<int>(active - SetDialog.StyleItems.begin());
    }
    GlobalToEdit();
    TabCmdToEdit();
    // The baseline that SetDgOk compares with to decide whether the font has changed. It is taken
    // after GlobalToEdit, which sets the selection; a font missing from the list falls back to the
    // stored name, so it does not count as a change by itself.
    const auto font = SetDialog.Value.find("CboxFont");
    SetDialog.ShownFont = font != SetDialog.Value.end() && font->second >= 0
                              ? SetDialog.FontItems[static_cast<std::size_t>(font->second)]
                              : Glob.ProgramFont;
    SetDialog.ShownFontSize = Glob.ProgramFontSize;
}

void GlobalToEdit() {
    for (const TSetControl& c : SetControls()) {
        // The font is left to FontLookup, which does the same search with its log lines.
        if (std::string_view(c.Name) != "CboxFont") {
            ToDialog(c);
        }
    }
    SetSinumericStopMode();
    FontLookup();
    RefreshPanel(PanelHooks().CamOpsToPanel);
}

// Limits are checked once the table has been walked, and the derived flags are copied after that
// check. The command grid is not included: it goes through EditToTabCmd.
void EditToGlobal() {
    for (const TSetControl& c : SetControls()) {
        ToGlobal(c);
    }
    CheckGlobalCfgLimits();
    SyncDialogPairs();
    SetSinumericStopMode();
}

void TabCmdToEdit() {
    std::vector<TComGridRow>& grid = SetDialog.Grid;
    // A grid of the right size keeps its headings and has its command rows overwritten. The test
    // also covers a call made before SetDgShow, when the grid is still empty and writing to a row
    // would be out of bounds.
    if (grid.size() != ComGridRows) {
        PrepareGrid();
    }
    for (int slot = 1; slot <= ComBuiltInCount; ++slot) {
        const TPrikazRec& p = Prikaz[static_cast<std::size_t>(slot)];
        grid[static_cast<std::size_t>(slot)] = {p.Orig, p.MenuName, p.User, p.Short,
                                                p.RBtnRep ? ComGridRepeat : ComGridNoRepeat};
    }
}

bool EditToTabCmd(std::string& Error) {
    const std::vector<TComGridRow>& grid = SetDialog.Grid;
    // This pass checks and the next one writes. In a single pass, a fault in row 50 would leave
    // rows 1 to 49 already changed in the command table.
    for (int slot = 1; slot <= ComBuiltInCount && slot < static_cast<int>(grid.size()); ++slot) {
        const TComGridRow& row = grid[static_cast<std::size_t>(slot)];
        const std::string fault = RowFault(row);
        if (!fault.empty()) {
            // The name comes from the command table, since column 0 of the grid is for display and
            // is not read back.
            Error = Prikaz[static_cast<std::size_t>(slot)].Orig + ": " + fault;
            return false;
        }
    }
    for (int slot = 1; slot <= ComBuiltInCount && slot < static_cast<int>(grid.size()); ++slot) {
        const TComGridRow& row = grid[static_cast<std::size_t>(slot)];
        TPrikazRec& p = Prikaz[static_cast<std::size_t>(slot)];
        p.MenuName = row[1];
        UpperAscii(row[2], p.User);
        p.Short = row[3];
        // Exactly "A" turns repeating on; any other text, including "a" or an empty cell, turns it
        // off.
        p.RBtnRep = row[4] == ComGridRepeat;
    }
    return true;
}

// False means nothing was changed. Once the grid has been accepted, the remaining steps run to the
// end and the result is true, even if the style file could not be written; SaveStyle reports that
// itself.
bool SetDgOk() {
    LogAdd("Usr:ok");
    std::string error;
    // The grid first: a refused row keeps the dialog open with nothing taken over.
    if (!EditToTabCmd(error)) {
        LogAdd("Err:ComSet " + error);
        TheUi().MessageDlg(error, DlgType::Error, DlgButtons::Ok);
        return false;
    }
    // Copied before EditToGlobal overwrites Glob.GuiStyle, otherwise the comparison further down
    // could not detect a change.
    const std::string oldStyle = Glob.GuiStyle;
    EditToGlobal();
    SaveComSet();
    ApplyPanelModes();
    // Compared with the font from when the dialog was shown, not with Glob just before OK. A Save
    // made in between has already put the new font into Glob, and it still has to be applied here.
    if (Glob.ProgramFont != SetDialog.ShownFont ||
        Glob.ProgramFontSize != SetDialog.ShownFontSize) {
        LogAdd("Sys:Changed font (from:" + SetDialog.ShownFont + " to:" + Glob.ProgramFont + ")");
        ApplyFont(Glob.ProgramFont, Glob.ProgramFontSize);
    }
    RecalcOkno();
    ComRedraw();
    FormResize();
    if (Glob.GuiStyle != oldStyle) {
        LogAdd("Sys:Changed style (From:" + oldStyle + " to:" + Glob.GuiStyle + ")");
        SaveStyle();
        if (TFormHost* host = FormHost()) {
            host->ApplyStyle(Glob.GuiStyle);
        }
        // True stands for a light style. It must be set before InitOsnapIco, which picks the image
        // variant from this flag.
        TMainVars.StyleType = !IsDarkStyle(Glob.GuiStyle);
        InitOsnapIco();
    }
    return true;
}

void SetDgSave() {
    LogAdd("Usr:Save CFG");
    LogAdd("Sys:Save CFG Start");
    // The controls go into Glob first, because SaveStyle writes the name held there. Values are
    // saved without being applied to the window: no font, style or panel call is made here.
    EditToGlobal();
    SaveDefaultCfg();
    SaveStyle();
    LogAdd("Sys:Save CFG End");
}

void SetDgLoad() {
    LogAdd("Usr:Load CFG");
    LogAdd("Sys:Load CFG Start");
    // Glob is filled from the file and the controls are then refreshed from it, so edits not yet
    // taken over are replaced. The command grid is not reloaded.
    FileToGlobalCfg(DefaultCfgFileName(), TCfgSource::DefaultCfg);
    GlobalToEdit();
    LogAdd("Sys:Load CFG End");
}

// Nothing has to be undone for the edits: they are held in SetDialog and are simply not taken
// over.
void SetDgCancel() {
    LogAdd("Usr:cancel");
}

void SetDgClose() {
    LogAdd("Sys:ConfigDg close");
}

void SetDgSelectPage(int Page) {
    // A list without a selection may report an index such as -1; the test keeps it away from the
    // page array.
    if (Page >= 0 && Page < SetPageCount) {
        LogAdd(std::string("Usr:Select menu item:") +
               SetPages()[static_cast<std::size_t>(Page)].Caption);
    }
}

// The path goes into the dialog's text and reaches Glob.BitmapFile through EditToGlobal. The
// picture itself is handed to the host at once, before OK.
void PickBitmapFile() {
    std::string file;
    int entry = 1;
    if (!TheUi().OpenFileDialogAt(BitmapFilter, fs::current_path().string(), file, entry,
                                  BitmapTitle)) {
        return;
    }
    // With an error code the check returns false instead of throwing when the path cannot be
    // examined. A missing file or a folder is logged and the previous path stays in the dialog.
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        LogAdd("Err:bitmap file not found:" + file);
        return;
    }
    LogAdd("Sys:Load bitmap file:" + file);
    if (TFormHost* host = FormHost()) {
        host->LoadBackgroundPicture(file);
    }
    SetDialog.Text["LblBitMapFile"] = file;
}

void PickGCodeEditor() {
    const fs::path current(Glob.GCodeEd);
    // Starts in the folder of the current editor: "/opt/ed/edit" gives "/opt/ed". A name without a
    // folder gives an empty start folder, and an empty setting gives the program folder.
    const std::string start =
        Glob.GCodeEd.empty() ? Glob.ProgramDir : current.parent_path().string();
    std::string file = Glob.GCodeEd;
    if (TheUi().OpenFileDialog(EditorFilter, start, file)) {
        SetDialog.Text["EditGCodeEd"] = file;
    }
}

void PickBakFilesDir() {
    std::string dir = Glob.BakFilesDir.empty() ? Glob.ProgramDir : Glob.BakFilesDir;
    if (TheUi().PickFolder(BakFolderTitle, dir)) {
        // The folder goes into Glob at once as well as into the edit, so it stays in force even if
        // the dialog is cancelled afterwards.
        Glob.BakFilesDir = dir;
        SetDialog.Text["EditBakfilesDir"] = dir;
    }
    // Logged after a cancelled choice too, then with the folder that was already set.
    LogAdd("Usr:Select bak files dir (" + Glob.BakFilesDir + ")");
}

// Shape is the control's name in the table, such as "ShBackColor", which is also its key in the
// map. The picker works on a copy, so cancelling leaves the shown colour as it was; Glob gets the
// new one through EditToGlobal.
void PickShapeColor(const std::string& Shape) {
    int color = SetDialog.Value[Shape];
    if (TheUi().PickColor(color)) {
        SetDialog.Value[Shape] = color;
    }
}

// The values come as arguments, so nothing is read from or written to the settings here. Without a
// host the call leaves just its log line.
void ApplyFont(const std::string& Name, int Size) {
    LogAdd("Sys:Font:" + Name + " Size:" + std::to_string(Size));
    if (TFormHost* host = FormHost()) {
        host->ApplyFont(Name, Size);
    }
}

// Writes the name in Glob, not the one selected in the dialog, so EditToGlobal has to come first,
// as in SetDgOk and SetDgSave.
bool SaveStyle() {
    std::string text;
    AddSectionLine(text, Glob.GuiStyle);
    const std::string file = ProgramFile(StyleFileName).string();
    if (!WriteSectionFile(file, text, false)) {
        ShowNotWritten(file, false);
        return false;
    }
    return true;
}

bool IsDarkStyle(const std::string& Style) {
    return std::find(DarkStyles.begin(), DarkStyles.end(), Style) != DarkStyles.end();
}

// Builds paths such as "Img/IcoOsnapPerDark.bmp" under the program folder from
// TMainVars.StyleType. The flag must be current before the call, since the style name is not
// looked at here.
void InitOsnapIco() {
    const char* variant = TMainVars.StyleType ? "Light.bmp" : "Dark.bmp";
    // Sized from the word list, so a word added there gets its own file without a change here.
    std::array<std::string, OsnapIconWords.size()> files;
    for (std::size_t i = 0; i < files.size(); ++i) {
        files[i] = (fs::path(Glob.ProgramDir) / ImgFolder /
                    (std::string("IcoOsnap") + OsnapIconWords[i] + variant))
                       .string();
    }
    if (TFormHost* host = FormHost()) {
        host->SetOsnapGlyphs(files);
    }
}
