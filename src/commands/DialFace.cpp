#include "commands/DialFace.h"

#include "mainwin/Texts.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/TextParams.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "platform/SafeFile.h"
#include "platform/Ui.h"
#include "tools/ToolFileText.h"
#include "tools/ToolSection.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <string_view>
#include <system_error>
#include <vector>

TVelmoraState VelmoraDial;

const char* const VelmoraCaption = "Speciál Velmora";
const char* const VelmoraLoadCaption = "Načíst měřící protokol";
const char* const VelmoraOkCaption = "Vygenerovat ciferník";
const char* const VelmoraCancelCaption = "Storno";
const char* const VelmoraFilter = "Měřící protokol  (*.txt)|*.txt|Jakýkoli soubor|*.*";
const char* const VelmoraDefaultExt = "txt";

namespace {

constexpr int MsgFileMissing = 53;
constexpr std::size_t MaxValues = 10;
// The layers a protocol can name: "T1" .. "T12".
constexpr int LastProtocolLayer = 12;
constexpr Extended DegToRad = Pi / 180;
// A clearance below this is too small to machine; loading raises it.
constexpr Extended MinClearance = 0.05L;
// What the load resets the dial parameters to, so that a protocol without them fails the
// generator's check.
constexpr Extended UnsetParam = -1;
constexpr Extended UnsetCentre = -10;

std::function<void()>& ShowHook() {
    static std::function<void()> hook;
    return hook;
}

// The values of one entry: the text after "=", trimmed, split at runs of blanks, ten at most.
class TValues {
public:
    TValues(std::string Key, const std::string& Rest) : Key_(std::move(Key)) {
        const std::string s = TrimBlanksAndControls(Rest);
        std::size_t at = 0;
        while (at < s.size() && V_.size() < MaxValues) {
            const std::size_t end = std::min(s.find(' ', at), s.size());
            V_.push_back(s.substr(at, end - at));
            at = s.find_first_not_of(' ', end);
        }
    }

    bool Has(std::size_t i) const { return i < V_.size(); }
    const std::string& Text(std::size_t i) const { return V_[i]; }

    // Value i as a number into Field; missing or not a number leaves Field as it was.
    void Number(std::size_t i, Extended& Field) const {
        Extended v = 0;
        if (Has(i) && EvalExpr(V_[i], v, false)) {
            Field = v;
        }
    }

    // Value i in degrees into Field in radians; an angle beyond MaxProtocolDegrees is refused.
    void Degrees(std::size_t i, Extended& Field) const {
        Extended v = 0;
        if (!Has(i) || !EvalExpr(V_[i], v, false)) {
            return;
        }
        if (std::fabs(v) > MaxProtocolDegrees) {
            LogAdd("Err:Velmora " + Key_ + ": angle " + V_[i] + " refused (max. " +
                   FloatToGeneralText(MaxProtocolDegrees) + ")");
            return;
        }
        Field = v * DegToRad;
    }

    // Value i as a whole number of intermediate ticks; beyond MaxIntermediateTicks either way
    // it is refused.
    void Count(std::size_t i, int& Field) const {
        Extended v = 0;
        if (!Has(i) || !EvalExpr(V_[i], v, false)) {
            return;
        }
        if (std::fabs(v) > MaxIntermediateTicks) {
            LogAdd("Err:Velmora " + Key_ + ": intermediate ticks " + V_[i] + " refused (max. " +
                   std::to_string(MaxIntermediateTicks) + ")");
            return;
        }
        Field = static_cast<int>(RoundHalfEven(v));
    }

    // Value i as a layer "T1".."T12": its number, 0 for anything else.
    int Layer(std::size_t i) const {
        if (!Has(i)) {
            return 0;
        }
        for (int n = 1; n <= LastProtocolLayer; ++n) {
            if (V_[i] == "T" + std::to_string(n)) {
                return n;
            }
        }
        return 0;
    }

private:
    std::string Key_;
    std::vector<std::string> V_;
};

// The record number of a key "X0".."X99" (Prefix 'X', Count 100) or "Z0".."Z9", written
// without leading zeros; -1 for any other key.
int RecordOf(const std::string& Key, char Prefix, int Count) {
    if (Key.size() < 2 || Key.front() != Prefix) {
        return -1;
    }
    const std::string_view digits = std::string_view(Key).substr(1);
    if (digits.size() > 2 || (digits.size() > 1 && digits.front() == '0')) {
        return -1;
    }
    int n = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return -1;
        }
        n = n * 10 + (c - '0');
    }
    return n < Count ? n : -1;
}

void StoreTick(Carka& t, const TValues& v) {
    t.Lay = 0;
    t.LayMezi = 0;
    v.Degrees(0, t.A);
    v.Number(1, t.L);
    v.Number(2, t.W);
    t.Lay = static_cast<std::uint8_t>(v.Layer(3));
    if (v.Has(4) && v.Text(4).front() != 'N') {
        t.T = Utf8Prefix(v.Text(4), MaxTextChars);
    }
    v.Number(5, t.HT);
    v.Count(6, t.N);
    v.Number(7, t.LM);
    v.Number(8, t.WM);
    t.LayMezi = static_cast<std::uint8_t>(v.Layer(9));
}

void StoreZone(DialZone& z, const TValues& v) {
    v.Degrees(0, z.StartAngle);
    v.Degrees(1, z.EndAngle);
    v.Number(2, z.Diameter);
    v.Number(3, z.Width);
    v.Number(4, z.Radius);
    z.Radius = std::min(z.Radius, z.Width / 2);
}

// The keys of the dial parameters that take one number.
struct TParamKey {
    const char* Key;
    Extended TVelmoraState::*Field;
    bool Degrees;
};
constexpr TParamKey ParamKeys[] = {
    {"CX", &TVelmoraState::CX, false}, {"CY", &TVelmoraState::CY, false},
    {"US", &TVelmoraState::US, true},  {"D", &TVelmoraState::D, false},
    {"DM", &TVelmoraState::DM, false}, {"DT", &TVelmoraState::DT, false},
    {"B", &TVelmoraState::B, false},
};

void StoreEntry(const std::string& Raw) {
    std::string line;
    UpperAscii(Raw, line);
    line.erase(std::min(line.find(';'), line.size()));
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) {
        return;
    }
    // The key is not trimmed: "CX =5" names the key "CX ", which matches nothing.
    const std::string key = line.substr(0, eq);
    const TValues v(key, line.substr(eq + 1));
    TVelmoraState& s = VelmoraDial;
    const auto param = std::find_if(std::begin(ParamKeys), std::end(ParamKeys),
                                    [&key](const TParamKey& p) { return key == p.Key; });
    if (param != std::end(ParamKeys)) {
        if (param->Degrees) {
            v.Degrees(0, s.*(param->Field));
        } else {
            v.Number(0, s.*(param->Field));
        }
    } else if (key == "LT") {
        if (const int n = v.Layer(0); n > 0) {
            s.LT = static_cast<std::uint8_t>(n);
        }
    } else if (const int x = RecordOf(key, 'X', VelmoraTickCount); x >= 0) {
        StoreTick(s.TickTable[static_cast<std::size_t>(x)], v);
    } else if (const int z = RecordOf(key, 'Z', VelmoraZoneCount); z >= 0) {
        StoreZone(s.ZoneTable[static_cast<std::size_t>(z)], v);
    }
}

void ResetForLoad() {
    TVelmoraState& s = VelmoraDial;
    s.D = s.DM = s.B = s.US = UnsetParam;
    s.CX = s.CY = UnsetCentre;
    for (Carka& t : s.TickTable) {
        t.A = UnsetParam;
        t.T.clear();
    }
    for (DialZone& z : s.ZoneTable) {
        z.StartAngle = z.EndAngle = z.Diameter = z.Width = UnsetParam;
    }
}

} // namespace

void ResetVelmora() {
    VelmoraDial = TVelmoraState{};
}

void VelmoraReadProtocol(const std::string& Text) {
    // Labels are texts of the drawing, which holds UTF-8; a Windows protocol is 8-bit. The mark
    // an editor may put before UTF-8 would otherwise become part of the first key.
    std::string text = IsUtf8(Text) ? Text : AnsiToUtf8(Text);
    text = std::string(WithoutUtf8Bom(text));
    ResetForLoad();
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = std::min(text.find('\n', at), text.size());
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        StoreEntry(line);
        at = end + 1;
    }
    if (VelmoraDial.B < MinClearance) {
        VelmoraDial.B = MinClearance;
    }
}

bool VelmoraLoad() {
    std::string name;
    // The dialog has no folder of its own: it opens in the working folder.
    const std::string folder = ChosenFileFolder();
    if (!TheUi().OpenFileDialog(VelmoraFilter, folder.empty() ? Glob.ProgramDir : folder, name)) {
        return false;
    }
    std::error_code ec;
    // A name typed without an extension means the protocol of that name.
    if (std::filesystem::path(name).extension().empty() && !std::filesystem::exists(name, ec)) {
        name += std::string(".") + VelmoraDefaultExt;
    }
    if (!std::filesystem::exists(name, ec)) {
        TheUi().ShowMessage(Msg[MsgFileMissing]);
        return false;
    }
    // Read whole before anything is reset, so that a failed read keeps the loaded protocol.
    std::string text;
    if (!std::filesystem::is_regular_file(name, ec) || !ReadWholeFile(name, text)) {
        LogAdd("Err:Velmora protocol not read (" + name + ")");
        TheUi().ShowMessage(Msg[MsgFileMissing]);
        return false;
    }
    VelmoraReadProtocol(text);
    return true;
}

void SetVelmoraShow(std::function<void()> Show) {
    ShowHook() = std::move(Show);
}

void ShowVelmoraDialog() {
    if (ShowHook()) {
        ShowHook()();
    }
}
