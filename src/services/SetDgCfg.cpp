/*
 * Writes the program settings as "Key=value" lines between SETUP and ENDSETUP, and reads such a
 * block back. HeadKeys and TailKeys tie each key to the address of its variable and to an
 * encoding; ValueText and ReadValue both go by these tables, so one entry serves both directions,
 * while the layers have code of their own. A read passes through LinesToGlobalCfg: contour
 * defaults, ReadBlock, the limits, then the undo store and the panel. A number that cannot be read
 * leaves its variable alone, and so does a missing key, apart from the contour direction and
 * sides.
 */
#include "services/SetDgCfg.h"

#include "cam/ContourDgState.h"
#include "commands/Dispatcher.h"
#include "commands/UndoRing.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/TextParams.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "tools/ToolFileText.h"
#include "tools/ToolSection.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

TSetDialogCtl SetDialogCtl;
TFillDialogCtl FillDialogCtl;
THPScaleCtl HPInputCtl;
THPScaleCtl HPOutputCtl;

namespace {

constexpr std::string_view BlockStart = "SETUP";
constexpr std::string_view BlockEnd = "ENDSETUP";
constexpr std::string_view PackedKey = "PACKED";
constexpr std::string_view LayerPrefix = "LAYER";
// Layer 0 gets no line in the block; WriteLayers runs from here up to and including LayerOrig.
constexpr int FirstWrittenLayer = 1;
// Applied when a font name is read; the writer puts out the whole name.
constexpr std::size_t FontNameMaxChars = 37;
constexpr const char* HPInputScale = "80";
constexpr const char* HPOutputScale = "80.000";

// The contour dialog's two side flags while a block is written or read.
bool ContInsideFlag = true;
// The contour dialog has three buttons where the block has two flags, so this pair stands between
// them: GlobalCfgToText fills it before writing, SetContourSide turns it back into buttons after
// reading.
bool ContOutsideFlag = true;

// How a value is written and read (the settings file's own encodings).
enum class TEnc : std::uint8_t {
    B,   // "TRUE" / "FALSE"
    I,   // whole number (also colours)
    I8,  // whole number 0..255
    La,  // a layer that exists, 0..68
    F,   // general number; read as typed
    FD,  // as F, the angle in degrees
    T,   // FloatToTrimText; read as F
    TD,  // as T, the angle in degrees
    D6,  // decimals of a format text, 1..6
    D4,  // decimals of a format text, 1..4
    S,   // text as it is
    S37, // text cut to 37 characters
    N,   // an edit's text; read as F and shown in the general format
};

using TCfgField = std::variant<bool*, int*, std::uint8_t*, Extended*, float*, std::string*>;

// One line of the block. The type of Field picks the conversion and Enc only refines it, so an
// encoding has an effect just where the overload for that type in ValueText or ReadValue asks for
// it.
struct TCfgKey {
    std::string Key; // as written
    TEnc Enc;
    TCfgField Field;
    // Only the program's own "Default.cfg" sets it.
    bool DefaultCfgOnly = false;
};

std::string Upper(std::string_view s) {
    std::string u;
    UpperAscii(std::string(s), u);
    return u;
}

// Angles marked FD or TD are radians in memory and degrees in the file: Pi / 6 is written as 30.
Extended ToDegrees(Extended rad) {
    return rad * 180 / Pi;
}

Extended ToRadians(Extended deg) {
    return deg / 180 * Pi;
}

// ---- The keys in write order: those before the layer lines and those after them.

std::vector<TCfgKey> HeadKeys() {
    // The entries hold addresses, not values, so reading through the table changes the settings at
    // once. The names are matched without regard to case, but they are the file's vocabulary:
    // after a renaming, the lines of existing files would be passed over. A new setting needs just
    // one entry, here or in TailKeys.
    TGlobRec& g = Glob;
    return {
        {"ProgramFont", TEnc::S, &g.ProgramFont},
        {"ProgramFontSize", TEnc::I, &g.ProgramFontSize},
        {"JobType", TEnc::I8, &g.JobType},
        {"StockShape", TEnc::I8, &g.StockShape},
        {"StockOrigin", TEnc::I8, &g.StockOrigin},
        {"StockSizeX", TEnc::F, &g.StockSize.x},
        {"StockSizeY", TEnc::F, &g.StockSize.y},
        {"StockSizeZ", TEnc::F, &g.StockSize.z},
        {"StockMaterial", TEnc::I, &g.MID},
        {"ToolLocation", TEnc::I, &g.ToolLoc},
        {"SinumStopMode", TEnc::I, &g.SinumStopMode},
        {"SinumVer", TEnc::I8, &g.SinumVer},
        {"SinumProgStopUse", TEnc::B, &g.SinumProgStopUse},
        {"SinumProgStopType", TEnc::I8, &g.SinumProgStopType},
        {"SinumLineCountUse", TEnc::B, &g.SinumLineCountUse},
        {"SinumLineCountInc", TEnc::I, &g.SinumLineCountInc},
        {"SinumTChange", TEnc::I8, &g.SinumTChange},
        {"SinumArcErr", TEnc::F, &g.SinumArcErr},
        {"MinLimX", TEnc::F, &g.MinLim.x},
        {"MinLimY", TEnc::F, &g.MinLim.y},
        {"MaxLimX", TEnc::F, &g.MaxLim.x},
        {"MaxLimY", TEnc::F, &g.MaxLim.y},
        {"BackColor", TEnc::I, &g.BackColor},
        {"OutLimColor", TEnc::I, &g.OutLimColor},
        {"GridColor", TEnc::I, &g.GridColor},
        {"CrossHairColor", TEnc::I, &g.CrossHairColor},
        {"SelObjColor", TEnc::I, &g.SelObjColor},
        {"PrevObjColor", TEnc::I, &g.PrevObjColor},
        {"OsnapColor", TEnc::I, &g.OSnapColor},
        {"PrevSelContColor", TEnc::I, &g.PrevSelContColor},
        {"PrevSelSurfColor", TEnc::I, &g.PrevSelSurfColor},
        {"SelObjOpac", TEnc::F, &g.SelObjOpac},
        {"PrevObjOpac", TEnc::F, &g.PrevObjOpac},
        {"RapidsOpac", TEnc::F, &g.RapidsOpac},
        {"CrosshairOpac", TEnc::F, &g.CrossHairOpac},
        {"RasterOpac", TEnc::F, &g.RasterOpac},
        {"OsnapOpac", TEnc::F, &g.OSnapOpac},
        {"ObjOpac", TEnc::F, &g.ObjOpac},
        {"PrevSelContOpac", TEnc::F, &g.PrevSelContOpac},
        {"PrevSelSurfOpac", TEnc::F, &g.PrevSelSurfOpac},
        {"SelObjWidth", TEnc::I, &g.SelObjWidth},
        {"PrevObjWidth", TEnc::I, &g.PrevObjWidth},
        {"RapidsWidth", TEnc::I, &g.RapidsWidth},
        {"ObjWidth", TEnc::I, &g.ObjWidth},
        {"OsnapWidth", TEnc::I, &g.OsnapWidth},
        {"CrossHairWidth", TEnc::I, &g.CrossHairWidth},
        {"RasterWidth", TEnc::I, &g.RasterWidth},
        {"PrevSelContWidth", TEnc::I, &g.PrevSelContWidth},
        {"GridStartX", TEnc::F, &g.GridStart.x},
        {"GridStartY", TEnc::F, &g.GridStart.y},
        {"GridDistX", TEnc::F, &g.GridDist.x},
        {"GridDistY", TEnc::F, &g.GridDist.y},
        {"GridType", TEnc::I, &g.GridType},
        {"SnapStartX", TEnc::F, &g.SnapStart.x},
        {"SnapStartY", TEnc::F, &g.SnapStart.y},
        {"SnapDistX", TEnc::F, &g.SnapDist.x},
        {"SnapDistY", TEnc::F, &g.SnapDist.y},
        {"ASnapDist", TEnc::F, &g.ASnapDist},
        {"SnapRatio", TEnc::F, &g.SnapRatio},
        {"SelectSize", TEnc::I8, &g.SelectSize},
        {"OsnapSize", TEnc::I8, &g.OsnapSize},
        {"OsnapSymbSize", TEnc::I8, &g.OsnapSymbSize},
        {"ZoomInRatio", TEnc::F, &g.ZoomInRatio},
        {"PanRatio", TEnc::F, &g.PanRatio},
        {"WheelRatio", TEnc::F, &g.WheelRatio},
        {"CheckBoxWheel", TEnc::B, &g.WheelCheck},
        {"ZoomCenter", TEnc::B, &g.ZoomCenter},
        {"CheckUpdates", TEnc::B, &g.CheckUpdates, true},
        {"CursorType", TEnc::I8, &g.CursorType},
        {"DecNum", TEnc::D6, &g.DecNum},
        {"JoinTol", TEnc::F, &g.JoinTol},
        {"OSExplode", TEnc::F, &g.OSExplode},
        {"InputFiltr", TEnc::F, &g.InputFiltr},
        {"MinOffsArc", TEnc::FD, &g.MinOffsArc},
        {"DimGroup", TEnc::B, &g.DimGroup},
        {"DimLayerKot", TEnc::B, &g.DimLayerKot},
        {"DimDecNum", TEnc::D4, &g.DimDecForm},
        {"DimArrowLen", TEnc::F, &g.DimArrowLen},
        {"HatchGroup", TEnc::B, &g.HatchGroup},
        {"HatchLayerKot", TEnc::B, &g.HatchLayerKot},
        {"RotateLeave", TEnc::B, &SetDialogCtl.RBtnRotLeave},
        {"MirrorLeave", TEnc::B, &SetDialogCtl.RBtnMirLeave},
        {"OffsetLeave", TEnc::B, &SetDialogCtl.RbtnOffLeave},
        {"ContGroup", TEnc::B, &g.ContGroup},
        {"ManipShowObj", TEnc::B, &g.ManipShowObj},
        {"ViewPanelOps", TEnc::I8, &g.ViewPanelOps},
        {"ViewPanelLays", TEnc::I8, &g.ViewPanelLays},
        {"ViewPanelIcons", TEnc::I8, &g.ViewPanelIcons},
        {"ViewPanelMenu", TEnc::I8, &g.ViewPanelMenu},
        {"AutoLayerNum", TEnc::B, &g.AutoLayNum},
        {"AutoRegen", TEnc::B, &g.AutoRegen},
        {"AutoLayerRecalc", TEnc::B, &g.AutoLayRecalc},
        {"CopyCamOps", TEnc::B, &g.CopyCamOps},
        {"AutoApplyToolOpen", TEnc::B, &g.AutoApplyToolOpen},
        {"ShowNewFileDg", TEnc::B, &g.ShowNewFileDg},
        {"SaveBakFiles", TEnc::B, &g.SaveBakFiles},
        {"BakFilesDir", TEnc::S, &g.BakFilesDir, true},
        {"GCodeEdit", TEnc::S, &g.GCodeEd, true},
        {"ReadMdfCfg", TEnc::B, &g.ReadMdfCfg},
        {"DefmatToNewTool", TEnc::B, &g.DefMatToNewTool},
        {"AutoSave", TEnc::I, &g.AutoSave},
        {"MaxUndo", TEnc::I, &g.MaxUndo},
        {"MaxFileHist", TEnc::I, &g.MaxFileHist},
        {"MaxShowLogCount", TEnc::I, &g.MaxShowLogCount},
        {"TextEnv", TEnc::B, &g.TextEnv},
        {"SelPreview", TEnc::B, &g.SelPreview},
    };
}

std::vector<TCfgKey> TailKeys() {
    TGlobRec& g = Glob;
    std::vector<TCfgKey> keys = {{"LayerDraw", TEnc::La, &g.LayerDraw}};
    // The keys count from 1 and the array from 0: Direct[0] is written as Direct1Show and
    // Direct1Color.
    for (std::size_t i = 0; i < g.Direct.size(); ++i) {
        const std::string d = "Direct" + std::to_string(i + 1);
        keys.push_back({d + "Show", TEnc::B, &g.Direct[i].Show});
        keys.push_back({d + "Color", TEnc::I, &g.Direct[i].Color});
    }
    TFillDialogCtl& fill = FillDialogCtl;
    const std::vector<TCfgKey> rest = {
        {"Arrow", TEnc::B, &g.Arrow},
        {"SortPrejezdy", TEnc::B, &g.Sort.Prejezdy},
        {"SortCisla", TEnc::B, &g.Sort.Cisla},
        {"SortPointColor", TEnc::I, &g.Sort.PointColor},
        {"SortPlineColor", TEnc::I, &g.Sort.PlineColor},
        {"SortTextColor", TEnc::I, &g.Sort.TextColor},
        {"SortGroupColor", TEnc::I, &g.Sort.GroupColor},
        {"HpImpX", TEnc::S, &HPInputCtl.EditXscale},
        {"HpImpY", TEnc::S, &HPInputCtl.EditYscale},
        {"HpExpX", TEnc::S, &HPOutputCtl.EditXscale},
        {"HpExpY", TEnc::S, &HPOutputCtl.EditYscale},
        {"EpsImpErr", TEnc::F, &g.ErrorConv},
        {"ShowContours", TEnc::B, &g.OpShowContours},
        {"ShowPockets", TEnc::B, &g.OpShowPockets},
        {"ShowSurfaces", TEnc::B, &g.OpShowSurfaces},
        {"Font", TEnc::S37, &TextStyle.JmFontu},
        {"Heigth", TEnc::T, &TextStyle.Vyska},
        {"WidthFactor", TEnc::T, &TextStyle.WidthFactor},
        {"Rotate", TEnc::TD, &TextStyle.Rotate},
        {"Angle", TEnc::TD, &TextStyle.Zkos},
        {"MirrorY", TEnc::B, &TextStyle.MirrorY},
        {"Justify", TEnc::I8, &TextStyle.Justify},
        {"DimFont", TEnc::S37, &DimTextStyle.JmFontu},
        {"DimHeigth", TEnc::T, &DimTextStyle.Vyska},
        {"DimWidthFactor", TEnc::T, &DimTextStyle.WidthFactor},
        {"DimRotate", TEnc::TD, &DimTextStyle.Rotate},
        {"DimAngle", TEnc::TD, &DimTextStyle.Zkos},
        {"DimMirrorY", TEnc::B, &DimTextStyle.MirrorY},
        {"DimJustify", TEnc::I8, &DimTextStyle.Justify},
        {"ContInside", TEnc::B, &ContInsideFlag},
        {"ContOutside", TEnc::B, &ContOutsideFlag},
        {"ContSousl", TEnc::B, &ContourCtl.RBtnSousledne},
        {"ContAdd", TEnc::N, &ContourCtl.EditPridavek},
        {"ContDepth", TEnc::N, &ContourCtl.EditDepth},
        {"SmallTool", TEnc::I8, &g.SmallTool},
        {"MeaAllErr", TEnc::N, &fill.EditAllError},
        {"MeaThinErr", TEnc::N, &fill.EditThinError},
        {"MeaHatAngle", TEnc::N, &fill.EditUhelSraf},
        {"MeaHatOver", TEnc::N, &fill.EditPresahSrafMm},
        {"MeaHatAdd", TEnc::N, &fill.EditPridSrafMm},
        {"MeaFinSousl", TEnc::B, &fill.RBtnSousl},
        {"SmallHatAngle", TEnc::N, &fill.EditSmUhelSraf},
        {"SmallHatOver", TEnc::N, &fill.EditSmPresahSraf},
        {"SmallHatAdd", TEnc::N, &fill.EditSmPridSraf},
    };
    keys.insert(keys.end(), rest.begin(), rest.end());
    return keys;
}

// ---- Writing

std::string ValueText(TEnc enc, const TCfgField& field) {
    // std::visit picks the overload by the type held in the variant, and Enc comes along for the
    // types that are written in more than one way. A new type in TCfgField needs an overload here
    // and in ReadValue, or the code does not compile.
    struct {
        TEnc Enc;
        std::string operator()(const bool* f) const { return *f ? "TRUE" : "FALSE"; }
        std::string operator()(const int* f) const { return std::to_string(*f); }
        std::string operator()(const std::uint8_t* f) const { return std::to_string(*f); }
        std::string operator()(const float* f) const {
            return FloatToGeneralText(static_cast<Extended>(*f));
        }
        std::string operator()(const Extended* f) const {
            switch (Enc) {
            case TEnc::FD:
                return FloatToGeneralText(ToDegrees(*f));
            case TEnc::T:
                return FloatTrimmed(*f);
            case TEnc::TD:
                return FloatTrimmed(ToDegrees(*f));
            default:
                return FloatToGeneralText(*f);
            }
        }
        std::string operator()(const std::string* f) const {
            // A format text such as "0.000" is written as its number of decimals, here 3;
            // ReadFormat builds the text again from that number.
            if (Enc == TEnc::D6 || Enc == TEnc::D4) {
                return FormatDecimals(*f);
            }
            // The block is read line by line, so a line break inside a text would cut the value
            // and turn its rest into a line of its own.
            return SingleLine(*f);
        }
    } text{enc};
    return std::visit(text, field);
}

void WriteKeys(std::string& out, const std::vector<TCfgKey>& keys) {
    for (const TCfgKey& k : keys) {
        AddSectionLine(out, "  " + k.Key + "=" + ValueText(k.Enc, k.Field));
    }
}

const char* Digit01(bool b) {
    return b ? "1" : "0";
}

void WriteLayers(std::string& out, bool Packed) {
    for (int n = FirstWrittenLayer; n <= LayerOrig; ++n) {
        const TLayer& l = Glob.TabLayer[static_cast<std::size_t>(n)];
        const std::string prefix = "  Layer" + std::to_string(n);
        // Packed gives one line for a layer, such as "Layer3=A.B,1,255,1" for a shown layer named
        // "A,B" with colour 255 and Apply set. Otherwise a layer takes four lines.
        if (Packed) {
            // The name is there for the reader's eye; a "," in it would shift the fields.
            AddSectionLine(out, prefix + "=" + CommaToPoint(SingleLine(l.Name)) + "," +
                                    Digit01(l.Show) + "," + std::to_string(l.Color) + "," +
                                    Digit01(l.Apply));
        } else {
            // ReadLayerKey has no case for the name, so reading a block leaves the names of the
            // layers as they are.
            AddSectionLine(out, prefix + "Name=" + SingleLine(l.Name));
            AddSectionLine(out, prefix + "Show=" + (l.Show ? "TRUE" : "FALSE"));
            AddSectionLine(out, prefix + "Color=" + std::to_string(l.Color));
            AddSectionLine(out, prefix + "Apply=" + (l.Apply ? "TRUE" : "FALSE"));
        }
    }
}

// ---- Reading

// A whole number as the settings file writes it: leading blanks, a sign, decimal digits or
// hexadecimal ones after "$" or "0x", nothing after them.
bool CfgInteger(std::string_view v, int& r) {
    // r is written only on success, so a caller may pass the setting itself and keep its old value
    // on bad text. "$FF" gives 255 and "-0x10" gives -16, while "5 " fails because of the blank at
    // its end.
    while (!v.empty() && v.front() == ' ') {
        v.remove_prefix(1);
    }
    bool negative = false;
    if (!v.empty() && (v.front() == '-' || v.front() == '+')) {
        negative = v.front() == '-';
        v.remove_prefix(1);
    }
    int base = 10;
    if (!v.empty() && v.front() == '$') {
        base = 16;
        v.remove_prefix(1);
    } else if (v.size() > 1 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) {
        base = 16;
        v.remove_prefix(2);
    }
    // from_chars accepts a minus of its own, so without this test "--5" would be read as 5.
    if (v.empty() || v.front() == '-' || v.front() == '+') {
        return false;
    }
    long long n = 0;
    const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), n, base);
    // Refuses a number too long for n as well as text left over after the digits.
    if (ec != std::errc{} || ptr != v.data() + v.size()) {
        return false;
    }
    // n is not negative yet, so changing its sign cannot overflow. The wider type also lets
    // -2147483648 through, whose positive value would not fit an int.
    n = negative ? -n : n;
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
        return false;
    }
    r = static_cast<int>(n);
    return true;
}

bool CfgByte(std::string_view v, int& r) {
    int n = 0;
    // A number outside 0..255 is refused, not clipped: 256 leaves r as it was.
    if (!CfgInteger(v, n) || n < 0 || n > std::numeric_limits<std::uint8_t>::max()) {
        return false;
    }
    r = n;
    return true;
}

bool CfgNumber(const std::string& v, Extended& x) {
    return EvalExpr(v, x, false);
}

void ReadValue(TEnc enc, const TCfgField& field, const std::string& v) {
    // The overloads for numbers write the field only once the text has been read, so a bad number
    // keeps the old setting. A bool knows no bad text: "TRUE" in upper or lower case is true, and
    // the rest is false. A text with encoding S is taken over even when it is empty.
    struct {
        TEnc Enc;
        const std::string& V;
        void operator()(bool* f) const { *f = Upper(V) == "TRUE"; }
        void operator()(int* f) const {
            if (Enc == TEnc::I8) {
                CfgByte(V, *f);
            } else {
                CfgInteger(V, *f);
            }
        }
        void operator()(std::uint8_t* f) const {
            int n = 0;
            // A layer number has a lower ceiling than its byte: with 68 as the last layer, 69 is
            // dropped although it would fit the field.
            if (CfgByte(V, n) && (Enc != TEnc::La || n <= LayerOrig)) {
                *f = static_cast<std::uint8_t>(n);
            }
        }
        void operator()(float* f) const {
            Extended x = 0;
            if (CfgNumber(V, x)) {
                *f = static_cast<float>(x);
            }
        }
        void operator()(Extended* f) const {
            Extended x = 0;
            if (CfgNumber(V, x)) {
                *f = Enc == TEnc::FD || Enc == TEnc::TD ? ToRadians(x) : x;
            }
        }
        void operator()(std::string* f) const {
            Extended x = 0;
            switch (Enc) {
            case TEnc::D6:
                ReadFormat(V, DecNumMax, *f);
                break;
            case TEnc::D4:
                ReadFormat(V, DimDecNumMax, *f);
                break;
            case TEnc::S37:
                *f = Utf8Prefix(V, FontNameMaxChars);
                break;
            case TEnc::N:
                // Text that cannot be evaluated leaves the edit as it was.
                if (CfgNumber(V, x)) {
                    *f = FloatToGeneralText(x);
                }
                break;
            default:
                *f = V;
            }
        }
    } read{enc, v};
    std::visit(read, field);
}

// ReadSetupLine: the key before the first "=" upper-cased and without leading blanks, the value
// all the rest; a line without "=" is its own key, trimmed and not upper-cased, with no value.
bool ReadSetupLine(const std::string& line, std::string& key, std::string& value) {
    // The first "=" splits the line, so a value may hold more of them: "  GCodeEdit=a=b" gives the
    // key GCODEEDIT and the value "a=b". Blanks in the value are kept.
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) {
        const std::size_t first = line.find_first_not_of(' ');
        const std::size_t last = line.find_last_not_of(' ');
        key = first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
        // value is not cleared and may still hold the text of an earlier line, so callers must
        // look at the result before using it.
        return false;
    }
    // "=" is itself no blank, so first is at most eq, and a line that starts with "=" gets an
    // empty key.
    const std::size_t first = std::min(line.find_first_not_of(' '), eq);
    key = Upper(std::string_view(line).substr(first, eq - first));
    value = line.substr(eq + 1);
    return true;
}

// The one-line layer value: name, Show digit, colour and Apply digit; the name is not read.
void ReadPackedLayer(TLayer& layer, const std::string& v) {
    // With "A.B,1,255,1" the first comma is at 3, Show is read at 4, the colour runs from 6 up to
    // the comma at 9, and Apply is read at 10. A line cut short sets the fields it reaches and
    // leaves the others.
    std::size_t comma = v.find(',');
    if (comma == std::string::npos) {
        return;
    }
    std::size_t pos = comma + 1;
    if (pos >= v.size()) {
        return;
    }
    layer.Show = v[pos] == '1';
    // Steps over the one Show digit and the comma after it. pos may equal the size, where substr
    // gives an empty text that CfgInteger refuses; beyond the size substr would throw.
    pos += 2;
    if (pos > v.size()) {
        return;
    }
    comma = v.find(',', pos);
    if (comma == std::string::npos) {
        CfgInteger(std::string_view(v).substr(pos), layer.Color);
        return;
    }
    CfgInteger(std::string_view(v).substr(pos, comma - pos), layer.Color);
    if (comma + 1 < v.size()) {
        layer.Apply = v[comma + 1] == '1';
    }
}

void ReadLayerKey(std::string_view key, const std::string& value, bool packed) {
    // TakeIndex takes the number off the front of key, so the name of the field is left:
    // LAYER12COLOR gives layer 12 and COLOR. A key without a usable number up to LayerOrig is
    // passed over, which also keeps the index within TabLayer.
    key.remove_prefix(LayerPrefix.size());
    int n = 0;
    if (!TakeIndex(key, LayerOrig, n)) {
        return;
    }
    TLayer& layer = Glob.TabLayer[static_cast<std::size_t>(n)];
    if (packed) {
        // In a packed block only the bare LAYERn key counts; LAYERnSHOW and the other long keys
        // are skipped there, and a bare key is skipped in a block that is not packed.
        if (key.empty()) {
            ReadPackedLayer(layer, value);
        }
    } else if (key == "SHOW") {
        layer.Show = Upper(value) == "TRUE";
    } else if (key == "COLOR") {
        CfgInteger(value, layer.Color);
    } else if (key == "APPLY") {
        layer.Apply = Upper(value) == "TRUE";
    }
}

// The other member of each radio pair follows the written one, and the settings dialog's check
// boxes follow the settings they show.
void KeepControlsInStep() {
    // The block carries one flag of each pair, so without this both buttons of a pair, or neither,
    // could end up selected.
    SetDialogCtl.RBtnRotDel = !SetDialogCtl.RBtnRotLeave;
    SetDialogCtl.RBtnMirDel = !SetDialogCtl.RBtnMirLeave;
    SetDialogCtl.RbtnOffDel = !SetDialogCtl.RbtnOffLeave;
    SetDialogCtl.CheckBoxWheel = Glob.WheelCheck;
    SetDialogCtl.ChBoxZoomCenter = Glob.ZoomCenter;
    FillDialogCtl.RBtnNesousl = !FillDialogCtl.RBtnSousl;
}

// Every read starts so, even of a missing file; ContSousl may then select climb milling.
void SelectConventionalDirection() {
    ContourCtl.RBtnSousledne = false;
}

void SetContourSide() {
    TContourDgCtl& c = ContourCtl;
    // Two set flags mean both sides and one flag means its own side; with neither set, none of the
    // three buttons is selected.
    c.RBtnBoth = ContInsideFlag && ContOutsideFlag;
    c.RBtnInside = ContInsideFlag && !ContOutsideFlag;
    c.RBtnOutside = !ContInsideFlag && ContOutsideFlag;
}

// The keys by their upper-case names, looked up once per line; a name in both tables is the
// first table's.
std::unordered_map<std::string, const TCfgKey*>
KeysByUpperName(const std::vector<TCfgKey>& first, const std::vector<TCfgKey>& second) {
    // The map points into the two vectors, so they must outlive it and must not change meanwhile.
    // ReadBlock keeps them as constants of its own for this reason; temporaries passed here would
    // leave the pointers dangling.
    std::unordered_map<std::string, const TCfgKey*> out;
    for (const auto* keys : {&first, &second}) {
        for (const TCfgKey& k : *keys) {
            // emplace leaves an existing entry alone, which is what gives the first table
            // precedence.
            out.emplace(Upper(k.Key), &k);
        }
    }
    return out;
}

void ReadBlock(const std::vector<std::string>& Lines, TCfgSource Source) {
    std::size_t i = 0;
    std::string key;
    std::string value;
    // Lines before SETUP are passed over, among them the version line of Default.cfg, and without
    // a SETUP line nothing is read. A line without "=" keeps its case, so a bare "setup" does not
    // open the block.
    for (; i < Lines.size(); ++i) {
        ReadSetupLine(Lines[i], key, value);
        if (key == BlockStart) {
            break;
        }
    }
    if (i == Lines.size()) {
        return;
    }
    const std::vector<TCfgKey> head = HeadKeys();
    const std::vector<TCfgKey> tail = TailKeys();
    const auto byName = KeysByUpperName(head, tail);
    bool packed = false;
    for (++i; i < Lines.size(); ++i) {
        const bool hasValue = ReadSetupLine(Lines[i], key, value);
        // A block that lacks this line is read to the end of the text.
        if (key == BlockEnd) {
            break;
        }
        // Takes effect for the lines after it, so the writer must put PACKED before the layers.
        if (key == PackedKey) {
            packed = true;
        } else if (hasValue) {
            // The tables are asked before the layer prefix is tried, because LAYERDRAW is a plain
            // key that begins with LAYER too.
            const auto found = byName.find(key);
            const TCfgKey* k = found == byName.end() ? nullptr : found->second;
            if (k != nullptr) {
                // The writer puts these keys into every block, whatever it is for. From another
                // source they are skipped here and do not go on to the layer test.
                if (!k->DefaultCfgOnly || Source == TCfgSource::DefaultCfg) {
                    ReadValue(k->Enc, k->Field, value);
                }
            } else if (key.compare(0, LayerPrefix.size(), LayerPrefix) == 0) {
                ReadLayerKey(key, value, packed);
            }
        }
        KeepControlsInStep();
    }
}

// A value below low jumps to lowValue, which need not be low itself: for ASnapDist -1 becomes
// 0.001, while 200 comes down to 180. A value equal to a limit stays.
void LimitBelowAbove(Extended& v, Extended low, Extended lowValue, Extended high) {
    if (v < low) {
        v = lowValue;
    }
    if (v > high) {
        v = high;
    }
}

// Below low, or not a number: low; above high, or not a number: high.
void LimitNumber(Extended& v, Extended low, Extended high) {
    if (!(v >= low)) {
        v = low;
    }
    if (!(v <= high)) {
        v = high;
    }
}

void LimitPickSize(std::uint8_t& v) {
    constexpr std::uint8_t Low = 5;
    constexpr std::uint8_t High = 31;
    // Clamped first and then made odd: 6 becomes 7 and 30 becomes 31. High is odd itself, so the
    // step up cannot pass it.
    v = std::clamp(v, Low, High);
    if (v % 2 == 0) {
        ++v;
    }
}

// Leaves the two limits in order and at least 10 apart. The swap comes first, then only max is
// moved: 100 and 20 become 20 and 100, while 5 and 8 become 5 and 15.
void LimitRange(Extended& min, Extended& max) {
    constexpr Extended MinRange = 10;
    if (max < min) {
        std::swap(min, max);
    }
    if (max < min + MinRange) {
        max = min + MinRange;
    }
}

} // namespace

std::string FormatDecimals(const std::string& format) {
    // Counts the characters after the last point: "0.000" gives 3, and a text without a point
    // gives 0.
    const std::size_t point = format.rfind('.');
    return std::to_string(point == std::string::npos ? 0 : format.size() - point - 1);
}

void ReadFormat(const std::string& v, int max, std::string& f) {
    Extended x = 0;
    if (!EvalExpr(v, x, false)) {
        return;
    }
    // Clamping comes before rounding, so n lies between 1 and max and can be used as a length.
    // Halves go to the even number: 2.5 gives "0.00" and 3.5 gives "0.0000". Text that cannot be
    // evaluated has left f unchanged above.
    const long long n = RoundHalfEven(std::clamp<Extended>(x, 1, max));
    f = "0." + std::string(static_cast<std::size_t>(n), '0');
}

// Puts the control values kept here back to their defaults; Glob and ContourCtl are not touched.
void ResetSetDgCfg() {
    SetDialogCtl = TSetDialogCtl{};
    FillDialogCtl = TFillDialogCtl{};
    HPInputCtl = {HPInputScale, HPInputScale};
    HPOutputCtl = {HPOutputScale, HPOutputScale};
}

void GlobalCfgToText(std::string& Out, bool Packed) {
    const TContourDgCtl& c = ContourCtl;
    // Must be done before the tail keys are written, since their table reads the two flags. With
    // RBtnInside alone, ContInside is written as TRUE and ContOutside as FALSE.
    ContInsideFlag = c.RBtnInside || c.RBtnBoth;
    ContOutsideFlag = c.RBtnOutside || c.RBtnBoth;
    // Out is added to and not emptied, so that SaveDefaultCfg can place its version line before
    // the block.
    AddSectionLine(Out, BlockStart);
    if (Packed) {
        AddSectionLine(Out, "  PACKED");
    }
    WriteKeys(Out, HeadKeys());
    WriteLayers(Out, Packed);
    WriteKeys(Out, TailKeys());
    AddSectionLine(Out, BlockEnd);
}

bool GlobalCfgToFile(const std::string& FileName, bool Packed) {
    std::string text;
    GlobalCfgToText(text, Packed);
    return WriteSectionFile(FileName, text, true);
}

void LinesToGlobalCfg(const std::vector<std::string>& Lines, const std::string& FileName,
                      TCfgSource Source) {
    LogAdd("Sys:Load CFG (" + FileName + ")");
    SelectConventionalDirection();
    // A block without the two side keys thus selects both sides, whatever was selected before.
    ContInsideFlag = true;
    ContOutsideFlag = true;
    // Taken before the read, so that a smaller limit can be noticed afterwards.
    const int maxUndo = Glob.MaxUndo;
    ReadBlock(Lines, Source);
    SetContourSide();
    // Comes before the comparison of the undo limits, so that it is made with the value in force:
    // MaxUndo=1 in the file counts as 2.
    CheckGlobalCfgLimits();
    // Fewer slots in use: the snapshots beyond them (and a ring index among them) must go.
    if (Glob.MaxUndo < maxUndo) {
        ClearUndoTab();
    }
    RefreshPanel(PanelHooks().CamOpsToPanel);
}

void FileToGlobalCfg(const std::string& FileName, TCfgSource Source) {
    std::vector<std::string> lines;
    if (!LoadFileLines(FileName, lines)) {
        // With no file the other settings stay as they are: no limits are checked, the undo store
        // is kept and the panel is not refreshed.
        SelectConventionalDirection();
        LogAdd("Err:FAILED Load CFG, file not found (" + FileName + ")");
        return;
    }
    LinesToGlobalCfg(lines, FileName, Source);
}

void CheckGlobalCfgLimits() {
    // Corrects Glob in place and reports nothing. Where a limit is passed the value is pulled to
    // that limit, but the snap distances and the grid steps have fallback values of their own for
    // numbers that are too small.
    TGlobRec& g = Glob;
    constexpr Extended SnapFallback = 0.001L;
    LimitBelowAbove(g.ASnapDist, Epsilon, SnapFallback, 180);
    LimitBelowAbove(g.SnapDist.x, Epsilon, SnapFallback, 100);
    LimitBelowAbove(g.SnapDist.y, Epsilon, SnapFallback, 100);
    constexpr Extended GridFallback = 10;
    // Only a negative step is replaced, by 10; a step of 0 passes.
    if (g.GridDist.x < 0) {
        g.GridDist.x = GridFallback;
    }
    if (g.GridDist.y < 0) {
        g.GridDist.y = GridFallback;
    }
    LimitRange(g.MinLim.x, g.MaxLim.x);
    LimitRange(g.MinLim.y, g.MaxLim.y);
    LimitNumber(g.SnapRatio, 1, 100);
    LimitNumber(g.ZoomInRatio, 1, 100);
    LimitPickSize(g.SelectSize);
    LimitPickSize(g.OsnapSize);
    LimitNumber(g.PanRatio, 0.01L, 1);
    LimitNumber(g.WheelRatio, 1, 10);
    LimitNumber(g.JoinTol, 0.0001L, 1);
    LimitNumber(g.OSExplode, 0.0001L, 1);
    LimitNumber(g.InputFiltr, 0.0001L, 1);
    // The angle is in radians here, so the upper limit is 30 degrees.
    g.MinOffsArc = std::clamp<Extended>(g.MinOffsArc, 0, Pi / 6);
    // Has a lower limit only: 0 or a negative number becomes 1.
    g.AutoSave = std::max(g.AutoSave, 1);
    g.MaxUndo = std::clamp(g.MaxUndo, 2, 100);
    g.MaxFileHist = std::clamp(g.MaxFileHist, 2, 100);
    LimitNumber(g.DimArrowLen, 0.1L, 10);
}

std::string DefaultCfgFileName() {
    return (std::filesystem::path(Glob.ProgramDir) / DefaultCfgName).string();
}

void LoadDefaultCfg() {
    // This source is the one that lets the keys marked DefaultCfgOnly through.
    FileToGlobalCfg(DefaultCfgFileName(), TCfgSource::DefaultCfg);
}

bool SaveDefaultCfg() {
    std::string text;
    AddSectionLine(text, DefaultCfgVersionLine);
    GlobalCfgToText(text, true);
    // A failed write is reported here through ShowNotWritten, so a caller needs the result only to
    // decide how it goes on.
    if (!WriteSectionFile(DefaultCfgFileName(), text, false)) {
        ShowNotWritten(DefaultCfgFileName(), false);
        return false;
    }
    return true;
}
