// The settings dialog's plain side: its pages and controls as one table, the controls' values,
// their conversion from and to the settings, the command grid and what OK, Save and Load do.
#pragma once

#include "model/Types.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

// How a control shows its setting (the conversions of the dialog).
enum class TSetCode : std::uint8_t {
    F,      // general number; back through EvalExpr
    FPos,   // as F, taken back only when greater than 0
    K,      // a colour shape
    P,      // opacity as a track bar position 0..10
    R,      // whole number; back rounded half to even
    R8,     // as F; back as R for a one-byte field (clamped to 0..255)
    RF,     // as F; back as R
    T,      // whole number; back with the fraction cut off
    D6,     // decimals of a format text, 1..6
    D4,     // decimals of a format text, 1..4
    A,      // an angle shown in degrees
    S,      // text
    C,      // check box
    Q,      // two radio buttons: the first checked when the field is true
    X,      // a list's item index
    XGroup, // the same as a radio group
    L,      // the selected item's text of a list
    Radio,  // three radio buttons: their index
};

using TSetField =
    std::variant<std::monostate, Extended*, int*, std::uint8_t*, float*, std::string*, bool*>;

struct TSetControl {
    int Page;
    const char* Name;      // control object name
    const char* Caption;   // of its label, check box or group box
    const char* LabelName; // object name of its label or group box; null for none
    TSetCode Code;
    TSetField Field;
    // X, XGroup: the item captions; Q and Radio: button names and captions, alternately.
    std::vector<const char*> Items = {};
};

struct TSetPage {
    const char* Name;
    const char* Caption;
};

constexpr int SetPageCount = 12;
constexpr int SetPageCommands = 11;
constexpr int ComGridRows = 102;
constexpr int ComGridColumns = 5;
constexpr int OpacitySteps = 10;
constexpr const char* ComGridRepeat = "A";
constexpr const char* ComGridNoRepeat = "N";

const std::array<TSetPage, SetPageCount>& SetPages();
// Every control of the pages but the command grid, page by page.
const std::vector<TSetControl>& SetControls();
extern const std::array<const char*, ComGridColumns> ComGridHeadings;
extern const std::array<int, ComGridColumns> ComGridWidths;

using TComGridRow = std::array<std::string, ComGridColumns>;

// The controls' values while the dialog is shown.
struct TSetDgState {
    std::map<std::string, std::string> Text; // edits and the picture label
    std::map<std::string, int> Value;        // colours, positions, item indexes (-1: none)
    std::map<std::string, bool> Checked;     // check boxes, first buttons of pairs
    std::vector<std::string> FontItems;      // CboxFont: the screen fonts
    std::vector<std::string> StyleItems;     // CboxGuiStyle: the GUI styles, sorted
    std::string ActiveStyle;                 // the style in effect when shown
    std::vector<TComGridRow> Grid;           // rows 0 (headings) .. 101
    // The font in force when the dialog was shown.
    std::string ShownFont;
    int ShownFontSize = 0;
};

extern TSetDgState SetDialog;

// FormCreate: the font list.
void SetDgCreate(std::vector<std::string> ScreenFonts);
// FormShow: the log line, the cursor kinds, the grid, the styles (sorted) with the active one,
// GlobalToEdit and TabCmdToEdit, the font in force.
void SetDgShow(std::vector<std::string> Styles, const std::string& ActiveStyle);
void GlobalToEdit();
void EditToGlobal();
void TabCmdToEdit();
// The grid back into the command table. A user name is upper-cased, as the command line matches
// typed words upper-cased. False (and the table unchanged) when a row holds a menu or user name
// with "=" or a user name or shortcut with a blank, which "ComSet.cfg" cannot read back; Error
// then names the row.
bool EditToTabCmd(std::string& Error);

// OK: false when the dialog must stay open (the command grid was refused, with its message).
bool SetDgOk();
// Save: the settings and the style file; the dialog stays open.
void SetDgSave();
// Load: "Default.cfg" into the settings and the controls; the dialog then closes.
void SetDgLoad();
void SetDgCancel();
void SetDgClose();
// LBoxTabsClick: the log line of the page picked.
void SetDgSelectPage(int Page);

// The pickers: the backlight picture, the G-code editor and the backup folder.
void PickBitmapFile();
void PickGCodeEditor();
void PickBakFilesDir();
// A colour shape pressed: the colour dialog, and the shape's new colour when confirmed.
void PickShapeColor(const std::string& Shape);

// The program font on every form; logged.
void ApplyFont(const std::string& Name, int Size);
// The file of the program folder that holds the GUI style's name, read at start-up.
constexpr const char* StyleFileName = "Style";
// Writes the style file with the GUI style's name; false, after telling the user, when it was
// not written.
bool SaveStyle();
// The object-snap buttons' images for the light or dark look.
void InitOsnapIco();
// Whether a GUI style is a dark one (the dark images then).
bool IsDarkStyle(const std::string& Style);
