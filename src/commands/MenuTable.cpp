/*
 * Holds the whole main menu as one constant table and gives it out by reference, or finds a single
 * item in it by object name. The two small helpers build the two sorts of item, so that an entry
 * has either a keyword to enter or an optional log line for a direct action, but not both. The
 * texts are string literals and the table does not change after it is built, so pointers into it
 * stay valid while the program runs.
 */
#include "commands/MenuTable.h"

namespace {

// Keyword items.
TMenuItemDef K(const char* name, const char* caption, const char* keyword,
               const char* shortcut = "") {
    // The keyword is required and so comes before the optional shortcut in the parameters, while
    // the struct has them the other way round. K("OpenMnu", "Otevřít", "OPEN", "Ctrl+O") gives
    // Shortcut "Ctrl+O", Keyword "OPEN" and a null Log.
    return {name, caption, shortcut, keyword, nullptr};
}

// Direct items.
TMenuItemDef D(const char* name, const char* caption, const char* shortcut = "",
               const char* log = nullptr) {
    // The null keyword is what marks the item as direct. D("ExitMnu", "Konec") gets an empty
    // shortcut and no log line; an item with a log line but no shortcut has to pass "" for the
    // shortcut.
    return {name, caption, shortcut, nullptr, log};
}

// The order here is the display order. Item names must stay unique across all menus, because the
// search stops at the first match, and their spelling, including the mixed endings Mnu and MNU, is
// part of the key. A keyword must be one the command input knows, since the item does nothing but
// enter it. The Help menu has neither items nor a keyword, so the menu itself acts directly. The
// table is filled during static initialization, so static objects in other source files must not
// read it from their constructors.
const std::vector<TMenuDef> Table = {
    {"mFileMnu",
     "Soubor",
     {K("NewMnu", "Nový", "NEW"), K("OpenMnu", "Otevřít", "OPEN", "Ctrl+O"),
      K("ImportMnu", "Import", "IMPORT", "Ctrl+I"), K("SaveMnu", "Uložit", "SAVE", "Ctrl+S"),
      K("SaveAsMnu", "Uložit jako", "SAVEAS"), K("ExportMnu", "Export", "EXPORT"),
      K("ExportSelMnu", "Export (jen vybrané)", "EXPORTSEL"),
      K("SetMnu", "Nastavení", "SET", "Ctrl+N"), K("PrintMnu", "Tisk...", "PRINT"),
      D("ExitMnu", "Konec")},
     nullptr},
    {"mViewMnu",
     "Zobrazení",
     {D("RedrawMnu", "Překreslit", "Ctrl+R", "Usr:Redraw"), D("ZoomWindowMnu", "Okno", "Ctrl+W"),
      D("ZoomInMnu", "Zvětšit", "F2", "Usr:ZoomIn"),
      D("ZoomPreviewMnu", "Předchozí", "F3", "Usr:ZoomPreview"),
      D("ZoomObjectMnu", "Objekty", "F4", "Usr:ZoomObject"),
      D("ZoomLimitsMnu", "Limity", "F5", "Usr:ZoomLimits"),
      D("LayerMnu", "Hladina/Směr", "Ctrl+L", "Usr:Layer/Dir"),
      D("GridOnMnu", "Mřížka", "F7", "Usr:Grid"), D("OrthoOnMnu", "Ortogonálně", "F8", "Usr:Ortho"),
      D("OnsapOnMNU", "Osnap", "F11"), D("SnapOnMnu", "Krok", "F9", "Usr:Snap"),
      D("SnapUpMnu", "Krok +", "PgUp", "Usr:SnapUp"),
      D("SnapDnMnu", "Krok -", "PgDown", "Usr:SnapDown"), D("ASnapOnMnu", "U-Krok", "Shift+F9"),
      D("ASnapUpMnu", "U-Krok +"), D("ASnapDnMnu", "U-Krok -")},
     nullptr},
    {"mInfoMnu",
     "Info",
     {K("InfoMnu", "Info", "INFO"), K("DistMnu", "Distance", "DIST"),
      K("HistoryMnu", "Historie", "HISTORY")},
     nullptr},
    {"mDrawMnu",
     "Kreslení",
     {K("PointMnu", "Bod", "POINT"), K("PointToCircleMnu", "Bod do středu kružnice", "POINTTOCIR"),
      K("LineMnu", "Úsečka", "LINE"), K("ArcMnu", "Oblouk", "ARC"),
      K("CircleMnu", "Kružnice", "CIRCLE"), K("RectangleMnu", "Obdélník", "RECTANGLE"),
      K("PolylineMnu", "Polyline", "POLYLINE"), K("DimStyleMnu", "Styl textů kótování", "DIMSTYLE"),
      K("DimHorMnu", "Horizontální kóta", "DIMHOR"), K("DimVertMnu", "Vertikální kóta", "DIMVERT"),
      K("DimRotMnu", "Šikmá kóta", "DIMROT"), K("DimAngleMnu", "Kóta úhlu", "DIMANGLE"),
      K("DimLeaderMnu", "Vztažka", "DIMLEADER"), K("HatchMnu", "Šrafování", "HATCH"),
      K("InteliHatchMnu", "Inteligentní šrafování", "INTELIHATCH")},
     nullptr},
    {"mEditMnu",
     "Editace",
     {K("UndoMnu", "Zpět", "UNDO", "Ctrl+Z"), K("ClipCutMnu", "Vyjmout", "CLIPCUT", "Ctrl+X"),
      K("ClipCopyMnu", "Kopírovat", "CLIPCOPY", "Ctrl+C"),
      K("ClipPasteMnu", "Vložit", "CLIPPASTE", "Ctrl+V"), K("DeleteMnu", "Mazání", "DELETE", "Del"),
      K("MoveMnu", "Posun", "MOVE", "Ctrl+M"), K("MoveToCenMnu", "Posun na střed", "MOVETOCEN"),
      K("AlignMnu", "Zarovnání", "ALIGN"), K("CopyMnu", "Kopie", "COPY", "Ctrl+D"),
      K("CopyToActiveMnu", "Kopie do aktivní hladiny", "COPYTOACTIVE"),
      K("ArrayRectMnu", "Pravoúhlé pole", "RECTARR"),
      K("ArrayPolarMnu", "Kruhové pole", "POLARARR"), K("RotateMnu", "Rotace", "ROTATE"),
      K("MirrorMnu", "Zrcadlení", "MIRROR"), K("ScaleMnu", "Měřítko", "SCALE"),
      K("SizeMnu", "Rozměr", "SIZE"), K("ChangeLayerMnu", "Změna hladiny", "CHANGELAYER", "Ctrl+H"),
      K("GroupMnu", "Skupina", "GROUP", "Ctrl+G"),
      K("UnGroupMnu", "Rozbití skupiny", "UNGROUP", "Ctrl+U")},
     nullptr},
    {"mPlineMnu",
     "Polyline",
     {K("ChangeStartMnu", "Změna start. bodu", "CHANGESTART"),
      K("ChangeDirMnu", "Změna směru", "CHANGEDIR"), K("FiltrMnu", "Filtrace", "FILTR", "Ctrl+F"),
      K("DivideMnu", "Rozdělení", "DIVIDE"), K("TrimMnu", "Zastřižení", "TRIM"),
      K("BreakMnu", "Přerušení", "BREAK"), K("ExtendMnu", "Dotažení", "EXTEND"),
      K("FilletOneMnu", "Zaoblení - 1 roh", "FILLETONE"),
      K("FilletAllMnu", "Zaoblení - vše", "FILLETALL"),
      K("FilletOffsMnu", "Zaoblení - vše (offsetově)", "FILLETOFFS"),
      K("ChamferOneMnu", "Sražení - 1 roh", "CHAMFERONE"),
      K("ChamferAllMnu", "Sražení - vše", "CHAMFERALL"), K("OffsetMnu", "Offset", "OFFSET"),
      K("WeldMnu", "Svaření", "WELD"), K("MarkMnu", "Mark", "MARK"),
      K("JoinMnu", "Spojení", "JOIN", "Ctrl+J"),
      K("ExplodeMnu", "Exploze na elementy", "EXPLODE", "Ctrl+E")},
     nullptr},
    {"mTextMnu",
     "Text",
     {K("StyleMnu", "Styl nových textů", "STYLE"), K("NewTextMnu", "Nový text", "TEXT", "F6"),
      K("EditTextMnu", "Editovat text", "EDITTEXT", "Ctrl+T"),
      K("ExplodeTextMnu", "Text do křivek", "TEXTTOPLINE"),
      K("ChangeTextsMnu", "Záměna textů", "CHANGETEXTS"),
      K("AddCharMnu", "Přidat písmeno do Font.shp", "ADDCHAR"),
      D("ReloadFontsMnu", "Znovu načíst fonty", "Ctrl+F")},
     nullptr},
    {"mCAMMnu",
     "CAM",
     {K("ToolMnu", "Parametry obrábění", "TOOL"), D("Knihovnanstroj1", "Knihovna nástrojů"),
      K("LengthMnu", "Statistika", "STATISTIC"), K("OpEditMNU", "Editace", "OPEDIT"),
      K("SurfaceMNU", "Povrch", "SURFACE"), K("ContourMnu", "Kontura", "CONTOUR"),
      K("MeandrMnu", "Meandr", "MEANDR"), K("InteliMeandrMnu", "Intelig.Meandr", "INTELIMEANDR"),
      K("BridgeMnu", "Mustek", "BRIDGE"), K("OneToStartMnu", "O 1 objekt ke startu", "ONETOSTART"),
      K("ToStartMnu", "Na začátek", "TOSTART"), K("OneToEndMnu", "O 1 objekt ke konci", "ONETOEND"),
      K("ToEndMnu", "Na konec", "TOEND"), K("ToPosMnu", "Na pozici", "TOPOS"),
      K("OrigToFrontMnu", "Orig nahoru", "ORIGTOFRONT"),
      K("SortMnu", "Automatické třídění", "SORT")},
     nullptr},
    {"mHelpMnu", "Help", {}, nullptr},
    {"mSpecMnu",
     "Speciál",
     {D("SpecVelmoraMnu", "Speciál Velmora"), D("SpecZeltraMnu", "Speciál Zeltra"),
      D("SpecOxbridMnu", "Oxbrid"), D("SpecPexlinMnu", "Záměna textu s exportem do MDF")},
     nullptr},
};

} // namespace

// Callers get the table itself and not a copy, so they may keep references to its menus and items.
const std::vector<TMenuDef>& MainMenuTable() {
    return Table;
}

// Searches menu by menu in display order and compares the text exactly: "OpenMnu" is found as the
// second item of the first menu, "openmnu" gives null.
const TMenuItemDef* FindMenuItem(const std::string& name) {
    for (const TMenuDef& menu : Table) {
        // Only items are compared, so a menu's own name such as "mFileMnu" is not found, and a
        // menu without items is passed over.
        for (const TMenuItemDef& item : menu.Items) {
            if (name == item.Name) {
                return &item;
            }
        }
    }
    // An unknown or empty name ends here, so the caller has to check the result before using it.
    return nullptr;
}
