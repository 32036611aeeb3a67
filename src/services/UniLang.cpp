/*
 * Turns the lines of an ini-style language file into texts for the running program.
 * LoadLanguageFile splits the file, LangReadLine cuts a line into key and value, and LangApply
 * sends the pair to one of three places: the program's text tables, a text variable of another
 * unit, or the caption store kept here. Two fixed tables name the sections, controls and variables
 * that can be set; a pair that finds no place is dropped. Forms fetch their captions by object
 * name, so loading has to come first. ResetLanguage empties the store and resets the dialogs'
 * texts.
 */
#include "services/UniLang.h"

#include "cam/ContourDgState.h"
#include "cam/FillDgState.h"
#include "cam/GenParams.h"
#include "cam/LenStat.h"
#include "cam/MeaRepDgState.h"
#include "formats/FormicaOut.h"
#include "mainwin/Texts.h"
#include "model/Global.h"
#include "model/TextDgFields.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "output/SinumericDgState.h"
#include "platform/SafeFile.h"
#include "tools/ToolFileText.h"
#include "tools/ToolSection.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

// Both help texts are assigned in the last steps of LoadLanguageFile, after the language file
// itself was read. Without Language.ini they keep no value, even when the help files lie in the
// folder.
std::optional<std::string> LangHelpSort;
std::optional<std::string> LangHelpFiltr;

namespace {

// A section of the file: the form it fills (its object name in this program) and the names of
// the controls whose captions, menu titles and hints it sets. Texts of the section are the
// program's text tables (Texts.h) and the text variables below.
struct TLangSection {
    // The name the file writes between brackets. Case does not matter for a..z, so [setdg] also
    // finds SetDg.
    const char* Section;
    // Upper-cased, this is the key of the caption store. It is empty for Prompt and Message, which
    // list no controls; they stand in the table so that LangApply lets their keys through to the
    // text tables.
    const char* Form;
    // The answer of LangFormTitleKey for this form. It need not equal Form: ReportDialog has the
    // title key Report.
    const char* TitleKey;
    // The spelling given here is stored as the Control of a caption, whatever case the file used,
    // so it has to be the spelling the form's code looks for.
    std::vector<const char*> Captions;
    // The MainForm section is the only one that fills the menu and hint lists; the others leave
    // both empty.
    std::vector<const char*> Menus;
    std::vector<const char*> Hints;
};

// The table is built on the first call and shared from then on. Its strings are literals and the
// vector never changes, so references to its entries stay valid for the whole run. A further
// control becomes translatable by adding its name to a list here; the lookup code needs no change.
const std::vector<TLangSection>& Sections() {
    static const std::vector<TLangSection> sections = {
        {"SetDg",
         "SetDialog",
         "SetDialog",
         {"SetDialog",
          "TabDesktop",
          "GroupLimity",
          "LabMinX",
          "LabMinY",
          "LabMaxX",
          "LabMaxY",
          "LabColorInLim",
          "LabColorOutLim",
          "LabColorGrid",
          "LabColorCrossHair",
          "TabSet",
          "GrBoxGrid",
          "LabStartGridX",
          "LabStartGridY",
          "LabDistGridX",
          "LabDistGridY",
          "GrBoxSnap",
          "LabStartSnapX",
          "LabStartSnapY",
          "LabDistSnapX",
          "LabDistSnapY",
          "LabSelectionBox",
          "LabBoxSize",
          "LabObjSnapBox",
          "LabSnapUpDnRatio",
          "TabZoom",
          "LabPanRatio",
          "LabZoomInOutRatio",
          "LabWheelRatio",
          "CheckBoxWheel",
          "ChBoxZoomCenter",
          "TabBitMap",
          "BtnLoadBitMap",
          "LabLength",
          "ChBoxUseBitMap",
          "TabDim",
          "GrBoxLayer",
          "RBtnDimLayKoty",
          "RBtnDimLayActiv",
          "GrBoxDimObject",
          "RBtnDimGroup",
          "RBtnDimObject",
          "GroupBoxHatch",
          "RBtnHatchLayKoty",
          "RBtnHatchLayActiv",
          "GroupBoxHatchObject",
          "RBtnHatchGroup",
          "RBtnHatchObject",
          "LabDecNum",
          "LabArrowLen",
          "TabCAM",
          "GrBoxRotate",
          "RBtnRotLeave",
          "RBtnRotDel",
          "GrBoxMirror",
          "RBtnMirLeave",
          "RBtnMirDel",
          "GrBoxOffset",
          "RBtnOffLeave",
          "RBtnOffDel",
          "GrBoxContour",
          "RBtnContGroup",
          "RBtnContObject",
          "TabPrecision",
          "LabDecimalNum",
          "LabJoinTolerance",
          "LabErrTextExplode1",
          "LabErrTextExplode2",
          "LabFilterFile",
          "LabOffsetAngle",
          "TabSystem",
          "LabAutoSaveTime",
          "LabMaxUndo",
          "LabMaxFileHist",
          "CheckBoxEnvText",
          "BitBtnOK",
          "BitBtnCancel",
          "BtnLoad",
          "BtnSave"},
         {},
         {}},
        {"ArrRectDg",
         "ArrRectDialog",
         "ArrRectDialog",
         {"ArrRectDialog", "LabColCount", "LabRowCount", "LabColDist", "LabRowDist", "BitBtnOK",
          "BitBtnCancel"},
         {},
         {}},
        {"ArrPolarDg",
         "ArrPolarDialog",
         "ArrPolarDialog",
         {"ArrPolarDialog", "LabCountElements", "LabAddAngle", "BitBtnOK", "BitBtnCancel"},
         {},
         {}},
        {"DxfInDg",
         "DxfInputDialog",
         "DxfInputDialog",
         {"DxfInputDialog", "RBtnZeroDxfCoord", "RBtnLeftBottom", "LabPosition", "LabDestX",
          "LabDestY", "ChBoxTools", "BitBtnOK", "BitBtnCancel"},
         {},
         {}},
        {"DxfOutDg",
         "DxfOutDialog",
         "DxfOutDialog",
         {"DxfOutputDialog", "ChBoxPlineWidth", "LabPlineWidth", "ChBoxExplodeText", "ChBoxToInch",
          "LabLayer", "BitBtnOK"},
         {},
         {}},
        {"HpInDg",
         "HPInputDialog",
         "HPInputDialog",
         {"HpInputDialog", "LabScale", "LabScX", "LabScY", "LabPosition", "LabPosX", "LabPosY",
          "RBtnZeroHpCoord", "RBtnLeftBottom", "BitBtnOK", "BitBtnCancel"},
         {},
         {}},
        {"HpOutDg",
         "HPOutputDialog",
         "HPOutputDialog",
         {"HpOutputDialog", "LabStepPerMm", "LabStepX", "LabStepY", "ChBoxInfoToPlt",
          "ChBoxExplodeArc", "ChBoxOnlyOne", "BtnDelTab", "BtnFillTab", "BitBtnOK", "BitBtnCancel"},
         {},
         {}},
        {"EpsInDg",
         "EpsInputDialog",
         "EpsInputDialog",
         {"EpsInputDialog", "GrBoxPosition", "LabAxisX", "LabAxisY", "GrBoxConversion",
          "RBtnToLine", "RBtnToArc", "LabErrConv", "BitBtnOK", "BitBtnCancel"},
         {},
         {}},
        {"ConfirmDg",
         "ConfirmDialog",
         "ConfirmDialog",
         {"ConfirmDialog", "BitBtnYes", "BitBtnNo"},
         {},
         {}},
        {"TextDg",
         "TextDialog",
         "TextDialog",
         {"TextDialog",     "LabText",      "LabFont",        "LabHeight", "LabWidthFactor",
          "LabRotate",      "ChBoxMirror",  "LabBetweenRows", "ChBoxBold", "ChBoxItalic",
          "LabInsertPoint", "GrBoxJustify", "LabTop",         "LabMiddle", "LabBottom",
          "LabLeft",        "LabCenter",    "LabRight",       "LabShow",   "BitBtnOK",
          "BitBtnCancel"},
         {},
         {}},
        {"ContourDg",
         "ContourDialog",
         "ContourDialog",
         {"ContourDialog", "GrBoxFillet",     "ChBoxFillet",       "GrBoxWhere",    "RBtnInside",
          "RBtnOutside",   "RBtnBoth",        "ChBoxInsideRevers", "LabWhere1",     "GrBoxHow",
          "RBtnSousledne", "RBtnNesousledne", "LabAddition",       "ChBox3DCorner", "GrBoxTool",
          "LabToolName",   "LabToolActive",   "LabDistFromOrig",   "BitBtnCancel",  "BitBtnOK"},
         {},
         {}},
        {"FillDg",
         "FillDialog",
         "FillDialog",
         {"FillDialog",      "GrBoxTyp",         "RBtnMeandr",        "RBtnOffset",
          "GrBoxStrategy",   "RBtnSingleTool",   "RBtnSingleToolErr", "RBtnDoubleTool",
          "LabWide",         "ChBoxCrossing",    "GrBoxMainFill",     "LabAngleMain",
          "LabOverlapMain",  "LabAdditionMain",  "GrBoxSmallFill",    "LabAngleSmall",
          "LabOverlapSmall", "LabAdditionSmall", "GrBoxFinish",       "RBtnSousl",
          "RBtnNesousl",     "ChBox3DCorner",    "GrBoxMainTool",     "GrBoxSmallTool",
          "LabToolName",     "BitBtnCancel",     "BitBtnOK"},
         {},
         {}},
        {"ToolDg",
         "ToolDialog",
         "ToolDialog",
         {"ToolDialog",
          "GrBoxToolGeo",
          "LabToolName",
          "LabToolType",
          "LabToolMaterial",
          "LabToolDSpodni",
          "LabToolR",
          "LabToolU",
          "LabToolV",
          "LabToolDHorni",
          "LabToolBrit",
          "BtnToolCalculateAngle",
          "BtnToolTest",
          "BtnOpenTool",
          "BtnSaveTool",
          "GrBoxLayTechnology",
          "LabLayDepth",
          "LabLayPlungeRate",
          "LabLayFeedRate",
          "LabLayRPM",
          "LabLayPassage",
          "LabLayNote1",
          "LabLayNote2",
          "LabLayNote",
          "BtnLayConstIncrement",
          "BtnLayClearTab",
          "LabLaySpindleWait",
          "GrBoxLayOsaA",
          "LabLayAIndexAxisAngle",
          "GrBoxLayFromCut",
          "RBtnLayRapidFeedRate",
          "RBtnLayPlungeRate",
          "RBtnLayPlungeRateRevers",
          "RBtnLayCycleG63",
          "ChBoxLayNoRetreat",
          "GrBoxLayLaser",
          "ChBoxLayaserUse",
          "LabToolLaserWaitStart",
          "ChBoxToolCoolCross",
          "LabLayDepthByRapid",
          "LabLayCoolWait",
          "GrBoLayAirClearing",
          "ChBoxLayAirClearingUse",
          "LabLayAirClearingCount",
          "LabLayAirClearingTime",
          "GrBoxLayCuttingMode",
          "RBtnLayPassage",
          "RBtnLayObject",
          "BtnGeneralParam",
          "BtnOpenSet",
          "BtnSaveSet",
          "BtnCopyTool",
          "BtnReport",
          "BitBtnCancel",
          "BitBtnOK"},
         {},
         {}},
        {"GenParamDg",
         "GenParamDialog",
         "GenParamDialog",
         {"GenParamDialog", "LabCrossingRate", "LabMatCrossHeight", "LabClampCrossHeight",
          "LabStartXYNote", "LabSizeNote", "LabMaterialNote", "LabNote", "BitBtnCancel", "BitBtnOK",
          "GBoxUnitVel"},
         {},
         {}},
        {"ChTextDg",
         "ChangeTextDialog",
         "ChangeTextDialog",
         {"ChangeTextDialog", "GrBoxSource", "GrBoxDest", "RBtnConstText", "RBtnNumSeries",
          "LabFirstNum", "LabIncrement", "RBtnTableRow", "BtnLoadFile", "BtnClear", "BitBtnCancel",
          "BitBtnOK"},
         {},
         {}},
        {"EndDg",
         "EndDialog",
         "EndDialog",
         {"EndDialog", "LabSaveFile", "BitBtnYes", "BitBtnNo", "BitBtnReturn"},
         {},
         {}},
        {"InfoDg", "InfoDialog", "InfoDialog", {"InfoDialog", "BitBtnOK"}, {}, {}},
        {"LenDg", "LengthDialog", "LengthDialog", {"LengthDialog", "BitBtnOK"}, {}, {}},
        {"ViewDg",
         "ViewDialog",
         "ViewDialog",
         {"ViewDialog",     "TabLayer",       "LabLayActive", "LabLayColor",  "LabLayShow",
          "GrBoxHow",       "RBtnZero",       "RBtnUp",       "RBtnDn",       "BtnNone",
          "BtnAll",         "BtnInsert",      "BtnDelete",    "BtnChange",    "TabDir",
          "LabDirColor",    "LabDirShow",     "ChBoxLeft",    "ChBoxRight",   "ChBoxOpen",
          "ChBoxCross",     "ChBoxText",      "ChBoxArrow",   "TabSort",      "LabNote",
          "ChBoxSortCross", "ChBoxSortArrow", "ChBoxNum",     "LabSortColor", "LabPoint",
          "LabPline",       "LabText",        "LabGroup",     "Lab3Dpline",   "BitBtnCancel",
          "BitBtnOK"},
         {},
         {}},
        {"MainForm",
         "MainForm",
         "MainForm",
         {"SpBtnAll", "SpBtnInvert", "SpBtnStyle", "SpBtnLoHi", "LabSelect", "LabDraw", "LabLayDir",
          "LabOrtho", "LabSnap"},
         {"mFileMnu", "mViewMnu", "mInfoMnu", "mDrawMnu", "mEditMnu", "mPlineMnu", "mTextMnu",
          "mCAMMnu", "mHelpMnu", "mSpecMnu"},
         {"SpdBtnPer", "SpdBtnTan", "SpdBtnEnd", "SpdBtnCen", "SpdBtnInt", "SpdBtnMid"}},
        {"Prompt", "", "", {}, {}, {}},
        {"Message", "", "", {}, {}, {}},
        {"TiskDg",
         "TiskDialog",
         "TiskDialog",
         {"TiskDialog", "GrBoxWhat", "RbtnDisplay", "RbtnObjects", "RbtnLimits", "GrBoxHow",
          "RbtnScale1", "RbtnFitToPage", "LabNote", "BtnSetup", "BitBtnOk", "BitBtnCancel"},
         {},
         {}},
        {"FormicaInDg",
         "FormicaInDialog",
         "FormicaInDialog",
         {"FormicaInDialog", "ChBoxSingle", "LabLayer", "LabNote1", "LabNote2", "BitBtnOk",
          "BitBtnCancel"},
         {},
         {}},
        {"FormicaOutDg",
         "FormicaOutDialog",
         "FormicaOutDialog",
         {"FormicaOutDialog", "LabPadSearch", "GrBoxOut", "RBtnInch", "RBtnMetric", "BitBtnOk",
          "BitBtnCancel"},
         {},
         {}},
        {"SortDg",
         "SortDialog",
         "SortDialog",
         {"SortDialog", "LabLayer", "ChBoxSortGroup", "ChBoxDivGroup", "ChBoxJoin",
          "ChBoxPlineSwap1", "ChBoxPlineSwap2", "BtnNone", "BtnAll", "BitBtnStart", "BtnStatistika",
          "BitBtnExit"},
         {},
         {}},
        {"FiltrDg",
         "FiltrDialog",
         "FiltrDialog",
         {"FiltrDialog", "ChBoxSmall", "ChBoxDuplicity", "RBtnEqLayer", "RBtnAnyLayer", "ChBoxArc",
          "BitBtnOk", "BitBtnCancel"},
         {},
         {}},
        {"CopyFromToolDg",
         "CopyFromToolDialog",
         "CopyFromToolDialog",
         {"CopyFromToolDialog", "LabCopy", "BitBtnOk", "BitBtnCancel"},
         {},
         {}},
        {"SinumericDg",
         "SinumericDialog",
         "SinumericDialog",
         {"SinumericDialog", "ChBoxLineCount", "ChBoxProgStop", "LabNumIncrement", "GrBoxZeroPoint",
          "RBtnG54", "RBtnG55", "RBtnG56", "RBtnG57", "BitBtnOk", "BitBtnCancel", "BtnSave"},
         {},
         {}},
        {"MeaRepDg", "ReportDialog", "Report", {"Report", "BitBtnOk"}, {}, {}},
    };
    return sections;
}

// The text variables of units other than the text tables.
struct TLangText {
    // Has to be a section that Sections() also names: LangApply looks the section up there first
    // and gives up if it is missing, so a variable under any other section would not be reached.
    const char* Section;
    const char* Key;
    // Points at the live variable, not at a copy. ResetLanguage assigns new values to the same
    // records, so the address stays right after a reset.
    std::string* Text;
};

// A key is unique only together with its section. StrBadTool under ContourDg writes ContourTexts,
// while under FillDg it writes FillTexts.Tool; StrLumenLayer likewise stands under both
// SinumericDg and FormicaOutDg.
const std::vector<TLangText>& TextVariables() {
    static const std::vector<TLangText> texts = {
        {"GenParamDg", "StrRapidmmps", &StrRapidmmps},
        {"GenParamDg", "StrRapidmmpm", &StrRapidmmpm},
        {"SinumericDg", "StrLumenLayer", &StrLumenLayer},
        {"SinumericDg", "StrToolName", &StrToolName},
        {"SinumericDg", "StrNote1", &StrNote1},
        {"SinumericDg", "StrNote2", &StrNote2},
        {"SinumericDg", "StrReport", &StrReport},
        {"SinumericDg", "StrFile", &StrFile},
        {"SinumericDg", "StrDate", &StrDate},
        {"SinumericDg", "StrVer", &StrVer},
        {"SinumericDg", "StrTech", &StrTech},
        {"SinumericDg", "StrMatCrossHeight", &StrMatCrossHeight},
        {"SinumericDg", "StrClampCrossHeight", &StrClampCrossHeight},
        {"SinumericDg", "StrStartXYNote", &StrStartXYNote},
        {"SinumericDg", "StrSizeNote", &StrSizeNote},
        {"SinumericDg", "StrMaterialNote", &StrMaterialNote},
        {"FormicaOutDg", "StrFormicaLayer", &FormicaOutTexts.StrFormicaLayer},
        {"FormicaOutDg", "StrLumenLayer", &FormicaOutTexts.StrLumenLayer},
        {"FormicaOutDg", "StrMin", &FormicaOutTexts.StrMin},
        {"FormicaOutDg", "StrMax", &FormicaOutTexts.StrMax},
        {"FormicaOutDg", "StrPadType", &FormicaOutTexts.StrPadType},
        {"FormicaOutDg", "StrLineType", &FormicaOutTexts.StrLineType},
        {"TextDg", "LabAngle", &TextDgTexts.LabAngle},
        {"TextDg", "LabSpace", &TextDgTexts.LabSpace},
        {"ContourDg", "StrBadTool", &ContourTexts.StrBadTool},
        {"ContourDg", "StrDistance", &ContourTexts.StrDistance},
        {"ContourDg", "StrNoTool", &ContourTexts.StrNoTool},
        {"FillDg", "StrBadTool", &FillTexts.Tool.StrBadTool},
        {"FillDg", "StrDistance", &FillTexts.Tool.StrDistance},
        {"FillDg", "StrNoTool", &FillTexts.Tool.StrNoTool},
        {"FillDg", "StrNoUsed", &FillTexts.StrNoUsed},
        {"LenDg", "StrLayer", &LengthTexts.StrLayer},
        {"LenDg", "StrSum", &LengthTexts.StrSum},
        {"LenDg", "StrLen", &LengthTexts.StrLen},
        {"LenDg", "StrPlunge", &LengthTexts.StrPlunge},
        {"LenDg", "StrFeed", &LengthTexts.StrFeed},
        {"LenDg", "StrCross", &LengthTexts.StrCross},
        {"LenDg", "StrWait", &LengthTexts.StrWait},
        {"MeaRepDg", "StrType", &ReportTexts.StrType},
        {"MeaRepDg", "StrToolNotFit", &ReportTexts.StrToolNotFit},
        {"MeaRepDg", "StrClosedRegions", &ReportTexts.StrClosedRegions},
        {"MeaRepDg", "StrOpenRegions", &ReportTexts.StrOpenRegions},
        {"MeaRepDg", "StrSuccessAxis", &ReportTexts.StrSuccessAxis},
        {"MeaRepDg", "StrFailAxis", &ReportTexts.StrFailAxis},
        {"MeaRepDg", "StrStatus", &ReportTexts.StrStatus},
        {"MeaRepDg", "StrError", &ReportTexts.StrError},
        {"MeaRepDg", "StrOk", &ReportTexts.StrOk},
        {"MeaRepDg", "StrUnknown", &ReportTexts.StrUnknown},
        {"MeaRepDg", "StrCount", &ReportTexts.StrCount},
    };
    return texts;
}

// Gives UpperAscii a return value so that it can stand inside an expression. Converting a..z is
// enough, because the section, form and control names in the tables are plain ASCII.
std::string Upper(const std::string& s) {
    std::string u;
    UpperAscii(s, u);
    return u;
}

// Only the table's name is converted here; the caller must pass upperKey already upper-cased.
// "SETDG" matches the name SetDg, but "SetDg" as upperKey matches nothing, since it is compared
// with "SETDG".
bool SameName(const std::string& upperKey, const char* name) {
    return upperKey == Upper(name);
}

// The captions given so far, by the upper-cased form name.
std::map<std::string, std::vector<TLangCaption>>& CaptionStore() {
    // Being local to the function, the map is constructed on first use and does not depend on the
    // order in which the units' globals are initialised.
    static std::map<std::string, std::vector<TLangCaption>> store;
    return store;
}

// Keeps one entry for each control of a form. The search compares the spelling of the table, which
// ApplyControl passes in, so differences of case in the file cannot produce two entries.
void StoreCaption(const TLangSection& s, const char* control, TLangTarget target,
                  const std::string& value) {
    // The index operator creates an empty list when the form gets its first caption.
    std::vector<TLangCaption>& list = CaptionStore()[Upper(s.Form)];
    const auto same = std::find_if(list.begin(), list.end(),
                                   [&](const TLangCaption& c) { return c.Control == control; });
    if (same != list.end()) {
        // A repeated control keeps its place in the list and its target, and takes the later text.
        // The lines BitBtnOK=Yes and BitBtnOK=Fine leave one entry with the text Fine.
        same->Text = value;
        return;
    }
    list.push_back({control, target, value});
}

// Looks for the key among the captions, then the menus, then the hints, and stops at the first
// match, so a name listed under two kinds would be set as the earlier one. The key must be
// upper-cased, as LangReadLine delivers it for a line with "=".
bool ApplyControl(const TLangSection& s, const std::string& key, const std::string& value) {
    // Pairs each list with the target its names stand for. The lists are held by pointer, so no
    // vector is copied for a line of the file.
    const std::array<std::pair<const std::vector<const char*>*, TLangTarget>, 3> kinds = {{
        {&s.Captions, TLangTarget::Caption},
        {&s.Menus, TLangTarget::Menu},
        {&s.Hints, TLangTarget::Hint},
    }};
    for (const auto& [names, target] : kinds) {
        for (const char* name : *names) {
            if (SameName(key, name)) {
                // Passes the table's name and not the key: the key is upper-cased by now, and a
                // form could not find its control by it.
                StoreCaption(s, name, target, value);
                return true;
            }
        }
    }
    return false;
}

// Writes straight into the variable of the other unit, so the new text is there for the next
// reader without a further step. False means that the section has no variable of that key, and
// LangApply goes on to the controls.
bool ApplyTextVariable(const std::string& section, const std::string& key,
                       const std::string& value) {
    // Converted once before the loop, since SameName expects its first argument in upper case. The
    // key comes upper-cased from the caller.
    const std::string upperSection = Upper(section);
    for (const TLangText& t : TextVariables()) {
        if (SameName(upperSection, t.Section) && SameName(key, t.Key)) {
            *t.Text = value;
            return true;
        }
    }
    return false;
}

// On a failed read, text is left as it was, and the caller has to go by the result.
bool ReadTextFile(const fs::path& file, std::string& text) {
    std::string raw;
    if (!ReadWholeFile(file, raw)) {
        return false;
    }
    // An editor may put a byte-order mark before the first line, where a section header stands.
    text = TextFileToUtf8(raw);
    return true;
}

// A missing file and an unreadable one both give no value. That differs from a text that is
// present but empty, so callers have to test the optional and not the length of the string.
std::optional<std::string> ReadHelp(const fs::path& folder, const char* name) {
    // With an error code the existence test reports trouble as "not there" and does not throw.
    std::error_code ec;
    std::string text;
    if (!fs::exists(folder / name, ec) || !ReadTextFile(folder / name, text)) {
        return std::nullopt;
    }
    return text;
}

// The size test comes first because front and back may not be called on an empty string. It also
// guarantees that the caller can take two off the length for the brackets.
bool IsSectionHeader(const std::string& key) {
    return key.size() >= 2 && key.front() == '[' && key.back() == ']';
}

} // namespace

// For example " LabText = Text: ; note" is cut to "LabText = Text:" and gives the key LABTEXT and
// the value " Text:". A section header takes the branch without "=", so it arrives whole in Key
// with its brackets.
void LangReadLine(const std::string& Line, std::string& Key, std::string& Value) {
    // The comment goes before the trimming, so that blanks standing in front of the ";" disappear
    // too. As a result a value cannot contain a ";" and has no trailing blanks.
    const std::string line = TrimBlanksAndControls(Line.substr(0, Line.find(';')));
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) {
        Key = line;
        Value.clear();
        return;
    }
    // SameName compares against upper-cased names, so the key has to be converted here for the
    // lookups to match.
    UpperAscii(TrimBlanksAndControls(line.substr(0, eq)), Key);
    // Only the first "=" separates: "A=b=c" gives the value "b=c". When "=" is the last character,
    // the start position equals the length, which substr allows, and the value is empty.
    Value = line.substr(eq + 1);
}

// Tries the text tables, the text variables and the section's controls in that order and stops at
// the first that accepts the key. TextDg with LABANGLE, unless the text tables take it, lands in
// TextDgTexts and is never stored as a caption.
bool LangApply(const std::string& Section, const std::string& Key, const std::string& Value) {
    const std::string upperSection = Upper(Section);
    // Both calls to Sections() return the same static table, so the begin and end iterators belong
    // together.
    const auto s = std::find_if(Sections().begin(), Sections().end(), [&](const TLangSection& x) {
        return SameName(upperSection, x.Section);
    });
    // An unknown section is refused before any table is asked, so a new section must be entered in
    // Sections() even if it holds nothing but table texts.
    if (s == Sections().end()) {
        return false;
    }
    // A text of the section wins over a control of the same name.
    return ReplaceLanguageText(Section, Key, Value) || ApplyTextVariable(Section, Key, Value) ||
           ApplyControl(*s, Key, Value);
}

// Lays the file's texts over those in force; it does not call ResetLanguage, so captions from an
// earlier load stay unless the file names them again.
void LoadLanguageFile() {
    const fs::path folder = fs::path(Glob.ProgramDir) / LanguageFolder;
    std::error_code ec;
    std::string text;
    // A missing file is a normal case and is logged as "Sys"; a file that exists but cannot be
    // read is logged as "Err" below. Both return before anything has been changed.
    if (!fs::exists(folder / LanguageFileName, ec)) {
        LogAdd("Sys:no ext. language files found");
        return;
    }
    LogAdd("Sys:Load ext. language file");
    if (!ReadTextFile(folder / LanguageFileName, text)) {
        LogAdd("Err:Load ext. language file FAILED, file not readable");
        return;
    }
    // Declared outside the loop because a header holds for the lines after it, up to the next
    // header.
    std::string section;
    std::string key;
    std::string value;
    for (const std::string& line : SplitFileLines(text)) {
        LangReadLine(line, key, value);
        // Blank lines and lines with only a comment end up here, and so does a line such as
        // "=text" that has nothing before the "=".
        if (key.empty()) {
            continue;
        }
        if (IsSectionHeader(key)) {
            // Takes off the two brackets: "[SetDg]" has seven characters, and the five from
            // position 1 give SetDg. Blanks inside the brackets remain and would keep the name
            // from matching.
            section = key.substr(1, key.size() - 2);
            continue;
        }
        // Skips keys that stand before the first header. The header "[]" sets an empty name, so
        // the lines under it are skipped as well.
        if (!section.empty()) {
            // The result is not used: a key or section the program does not know is passed over,
            // and the rest of the file still takes effect.
            LangApply(section, key, value);
        }
    }
    // Read even if the language file set no text at all. A help file that is missing clears the
    // value left by an earlier load.
    LangHelpSort = ReadHelp(folder, HelpSortFileName);
    LangHelpFiltr = ReadHelp(folder, HelpFiltrFileName);
}

// Returns a reference into the store, not a copy. ResetLanguage destroys the lists, so a caller
// must not keep the reference beyond that.
const std::vector<TLangCaption>& LangCaptionsOfForm(const std::string& FormName) {
    static const std::vector<TLangCaption> none;
    // Uses find and not the index operator, so that asking for a form without captions adds no
    // entry to the store.
    const auto it = CaptionStore().find(Upper(FormName));
    return it == CaptionStore().end() ? none : it->second;
}

std::string LangFormTitleKey(const std::string& FormName) {
    const std::string upper = Upper(FormName);
    for (const TLangSection& s : Sections()) {
        if (SameName(upper, s.Form)) {
            return s.TitleKey;
        }
    }
    // A form outside the table answers with its own name as the caller spelled it.
    return FormName;
}

// Follows the order of the table, and within a section captions, menus and hints. The InfoDg
// section gives the pairs InfoDg/InfoDialog and InfoDg/BitBtnOK, the section without brackets;
// Prompt and Message give none.
std::vector<std::pair<std::string, std::string>> LangControlKeys() {
    std::vector<std::pair<std::string, std::string>> keys;
    for (const TLangSection& s : Sections()) {
        for (const auto* names : {&s.Captions, &s.Menus, &s.Hints}) {
            for (const char* name : *names) {
                keys.emplace_back(s.Section, name);
            }
        }
    }
    return keys;
}

// Each record is overwritten by a freshly constructed one, so its member initialisers are the
// source of the built-in texts. A new record added to TextVariables() needs a line here too, or
// its translated texts would outlive the reset.
void ResetLanguage() {
    CaptionStore().clear();
    FormicaOutTexts = TFormicaOutTexts{};
    TextDgTexts = TTextDgTexts{};
    ContourTexts = TToolBoxTexts{};
    FillTexts = TFillDgTexts{};
    LengthTexts = TLengthDgTexts{};
    ReportTexts = TReportDgTexts{};
    ResetRapidLabels();
    SinumericDgCreate();
    LangHelpSort.reset();
    LangHelpFiltr.reset();
}
