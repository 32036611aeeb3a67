/*
 * Reads the G-code dialect from Gcode.cfg into a TGcodeConfig and formats the numbers and texts
 * that go into a program. LoadGcodeCfg resets the record to its defaults, then hands the file's
 * lines through ParseGcodeCfg to StoreLine. StoreLine looks the key up in CfgKeys, and the type of
 * the field found there picks the StoreValue overload. Numbers that can't be read leave their
 * field alone, so a damaged value falls back to what the record held before. The formatting
 * functions keep no dialect state and take what they need as arguments.
 */
#include "output/UniGcodeCfg.h"

#include "model/Global.h"
#include "model/PointDecimal.h"
#include "model/UniLog.h"
#include "tools/ToolFileText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

using C = TGcodeConfig;

// Ties each key of the file to a member pointer, so a new setting needs a field in the record and
// a row here. A key without a row is passed over silently when the file is read.
const std::vector<TGcodeCfgKey> CfgKeys = {
    {"OddelovacCislovani", &C::OddelovacCislovani},
    {"OddelovacPrikazu", &C::OddelovacPrikazu},
    {"OddelovacSouradnic", &C::OddelovacSouradnic},
    {"OddelovacKomentare", &C::OddelovacKomentare},
    {"UkonceniKomentare", &C::UkonceniKomentare},
    {"NaKonciRadku", &C::NaKonciRadku},
    {"CislovaniRadku", &C::CislovaniRadku},
    {"InkrementRadku", &C::InkrementRadku},
    {"AbsolutniSouradnice", &C::AbsolutniSouradnice},
    {"Rychloposuv", &C::Rychloposuv},
    {"RozkladRychloposuvu", &C::RozkladRychloposuvu},
    {"Posuv", &C::Posuv},
    {"ObloukCW", &C::ObloukCW},
    {"ObloukCCW", &C::ObloukCCW},
    {"ObloukZ", &C::ObloukZ},
    {"SouradniceX", &C::SouradniceX},
    {"SouradniceY", &C::SouradniceY},
    {"SouradniceZ", &C::SouradniceZ},
    {"SouradniceA", &C::SouradniceA},
    {"AltSouradniceX", &C::AltSouradniceX},
    {"AltSouradniceY", &C::AltSouradniceY},
    {"AltSouradniceZ", &C::AltSouradniceZ},
    {"StylOblouku", &C::StylOblouku},
    {"NasobitelSouradnic", &C::NasobitelSouradnic},
    {"DesetinnychMistSouradnic", &C::DesetinnychMistSouradnic},
    {"VymenaNastroje", &C::VymenaNastroje},
    {"KorekceNastroje", &C::KorekceNastroje},
    {"StylVymeny", &C::StylVymeny},
    {"RychlostZapichu", &C::RychlostZapichu},
    {"RychlostPosuvu", &C::RychlostPosuvu},
    {"StylPosuvu", &C::StylPosuvu},
    {"NasobitelRychlosti", &C::NasobitelRychlosti},
    {"DesetinnychMistRychlosti", &C::DesetinnychMistRychlosti},
    {"ZapnoutVretenoDoprava", &C::ZapnoutVretenoDoprava},
    {"ZapnoutVretenoDoleva", &C::ZapnoutVretenoDoleva},
    {"VypnoutVreteno", &C::VypnoutVreteno},
    {"UrceniOtacek", &C::UrceniOtacek},
    {"NasobitelOtacek", &C::NasobitelOtacek},
    {"DesetinnychMistOtacek", &C::DesetinnychMistOtacek},
    {"UrceniProdlev", &C::UrceniProdlev},
    {"NasobitelProdlev", &C::NasobitelProdlev},
    {"DesetinnychMistProdlev", &C::DesetinnychMistProdlev},
    {"ZapnoutVzduchoveChlazeni", &C::ZapnoutVzduchoveChlazeni},
    {"ZapnoutMlhoveChlazeni", &C::ZapnoutMlhoveChlazeni},
    {"ZapnoutKapalinoveChlazeni", &C::ZapnoutKapalinoveChlazeni},
    {"VypnoutVsechnoChlazeni", &C::VypnoutVsechnoChlazeni},
    {"ZapnoutLaser", &C::ZapnoutLaser},
    {"VypnoutLaser", &C::VypnoutLaser},
    {"ZapnoutOfuk", &C::ZapnoutOfuk},
    {"VypnoutOfuk", &C::VypnoutOfuk},
    {"OdchylkaSecny", &C::OdchylkaSecny},
    {"Hlavicka", &C::Hlavicka},
    {"Paticka", &C::Paticka},
    {"Vymena", &C::Vymena},
};

// An empty text is stored like any other, which lets Key='' switch off a word that has a default.
void StoreValue(const std::string& v, std::string& f) {
    f = v;
}

// Takes the value only if the whole text is a decimal integer within the range of int. "3x", " 3"
// or an overflowing number leaves f as it was.
void StoreValue(const std::string& v, int& f) {
    int r = 0;
    const char* b = v.data();
    const char* e = b + v.size();
    // A leading plus sign is a valid decimal integer too.
    if (b != e && *b == '+') {
        ++b;
    }
    // from_chars accepts a minus sign but no plus, hence the skip above. It stops at the first
    // foreign character without an error, so p == e is what rejects "3x".
    const auto [p, ec] = std::from_chars(b, e, r);
    if (ec == std::errc() && p == e && b != e) {
        f = r;
    }
}

void StoreValue(const std::string& v, Extended& f) {
    Extended r = 0;
    if (ReadReal(v, r)) {
        f = r;
    }
}

void StoreValue(const std::string& v, bool& f) {
    f = IsTrueText(v);
}

// Only the first character counts, in upper case, so 'r' and 'Rel' both give 'R'. The cast to
// unsigned char is needed because toupper is undefined for negative values. An empty text gives
// '\0', which as StylOblouku selects chords.
void StoreValue(const std::string& v, char& f) {
    f = v.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(v[0])));
}

void StoreLine(std::string_view line, TGcodeConfig& cfg) {
    const std::size_t eq = line.find('=');
    // A line without "=" names no value: it is passed over.
    if (eq == std::string_view::npos) {
        return;
    }
    const std::string_view key = line.substr(0, eq);
    std::string value;
    // Skips the "=" and the one character after it, taken to be the opening quote. For Posuv='G1'
    // eq is 5, rest starts at 7 as G1' and the value is G1. The length test keeps substr from
    // throwing on a line that ends at "=". Without a closing quote the value stays empty, and that
    // empty value is still stored.
    if (eq + 2 <= line.size()) {
        const std::string_view rest = line.substr(eq + 2);
        const std::size_t close = rest.find('\'');
        if (close != std::string_view::npos) {
            value = rest.substr(0, close);
        }
    }
    for (const TGcodeCfgKey& k : CfgKeys) {
        if (k.Key != key) {
            continue;
        }
        // This field is parsed into a copy so that a bad value never reaches cfg. An unreadable
        // number leaves d at the current value, and the negated comparison also refuses NaN.
        if (k.Field == TGcodeCfgField(&C::OdchylkaSecny)) {
            Extended d = cfg.OdchylkaSecny;
            StoreValue(value, d);
            if (!(d > 0)) {
                LogAdd("Err:Gcode CFG value refused (OdchylkaSecny='" + value + "')");
                return;
            }
            cfg.OdchylkaSecny = d;
            return;
        }
        // The lambda is instantiated for each pointer type of the variant, so overload resolution
        // on cfg.*ptr chooses the matching StoreValue.
        std::visit([&](auto ptr) { StoreValue(value, cfg.*ptr); }, k.Field);
        return;
    }
}

} // namespace

const std::vector<TGcodeCfgKey>& GcodeCfgKeys() {
    return CfgKeys;
}

// Lines are applied in order, so the last usable line for a repeated key wins.
void ParseGcodeCfg(const std::vector<std::string>& Lines, TGcodeConfig& cfg) {
    for (const std::string& line : Lines) {
        StoreLine(line, cfg);
    }
}

void LoadGcodeCfg(TGcodeConfig& cfg) {
    const std::filesystem::path path = std::filesystem::path(Glob.ProgramDir) / GcodeCfgName;
    LogAdd("Sys:Load Gcode CFG Start (" + path.string() + ")");
    // Reset before the file is opened: a missing or unreadable file leaves the plain defaults, and
    // a key absent from the file can't keep a value from an earlier load.
    cfg = TGcodeConfig{};
    TKeyLines lines;
    switch (LoadKeyLines(path, lines)) {
    case TFileLoad::Missing:
        LogAdd("Err:FAILED Load Gcode CFG, file not exist (" + path.string() + ")");
        break;
    case TFileLoad::Unreadable:
        LogAdd("Err:FAILED Load Gcode CFG (" + path.string() + ")");
        break;
    case TFileLoad::Loaded:
        ParseGcodeCfg(lines.Lines, cfg);
        break;
    }
    LogAdd("Sys:Load Gcode CFG End");
}

// Counts the value in units of its last decimal and writes those digits from right to left. With
// one decimal 1.25 becomes 12.5 + 0.5 = 13 units and prints as "1.3". Values too large for that go
// through snprintf.
std::string FormatNcNumber(Extended Value, Extended Multiplier, int Decimals) {
    // A negative count of decimals is taken as none.
    const int n = Decimals < 0 ? 0 : Decimals;
    const Extended v = Value * Multiplier;
    constexpr int MaxFastDecimals = 18;
    constexpr Extended FastLimit = 1e18L;
    // Built once, on the first call. Powers of ten up to 10^18 are exact in floating point, so the
    // scaling adds no error from the table.
    static const auto Powers = [] {
        std::array<Extended, MaxFastDecimals + 1> p{};
        p[0] = 1;
        for (std::size_t i = 1; i < p.size(); ++i) {
            p[i] = p[i - 1] * 10;
        }
        return p;
    }();
    // The program's number format rounds halves away from zero, unlike the half-to-even
    // rounding of the geometry; it is the machine control's format, kept as it is. Truncating
    // the magnitude plus a half is that rounding.
    const Extended scaled = n <= MaxFastDecimals
                                ? std::fabs(v) * Powers[static_cast<std::size_t>(n)] + 0.5L
                                : FastLimit;
    // Below 1e18 the units fit a long long. Larger values, NaN and more than 18 decimals fail this
    // test and take the slow path.
    if (scaled < FastLimit) {
        // floor(scaled) without a truncating conversion, which costs a change of the x87
        // rounding mode per number.
        long long whole = std::llrint(scaled);
        // llrint may round up: 13.7 gives 14, which is above scaled and is taken back to 13.
        if (static_cast<Extended>(whole) > scaled) {
            --whole;
        }
        auto units = static_cast<unsigned long long>(whole);
        // The sign is decided after rounding: -0.0004 with three decimals has 0 units and prints
        // as "0.000".
        const bool negative = units != 0 && v < 0;
        char buf[48];
        char* end = buf + sizeof buf;
        char* p = end;
        int d = 0;
        // Runs for at least n + 1 digits, which supplies the leading zeros: 5 units with three
        // decimals give "0.005".
        do {
            if (d == n && n > 0) {
                *--p = '.';
            }
            *--p = static_cast<char>('0' + units % 10);
            units /= 10;
            ++d;
        } while (units != 0 || d <= n);
        if (negative) {
            *--p = '-';
        }
        return std::string(p, static_cast<std::size_t>(end - p));
    }
    char buf[80];
    // snprintf returns the length the full text would need, so it is capped to what the buffer
    // holds; an error gives an empty text. The separator it writes follows the C locale, hence
    // WithPointDecimal.
    const int len = std::snprintf(buf, sizeof buf, "%.*Lf", n, v);
    return WithPointDecimal(std::string(
        buf, static_cast<std::size_t>(len > 0 ? std::min<int>(len, sizeof buf - 1) : 0)));
}

std::string OneLineText(std::string_view Text) {
    std::string s;
    s.reserve(Text.size());
    for (const char ch : Text) {
        // Compared as unsigned, because a signed char would make UTF-8 bytes from 0x80 up negative
        // and turn them into blanks.
        const auto u = static_cast<unsigned char>(ch);
        s += (u < 0x20 || u == 0x7F) ? ' ' : ch;
    }
    return s;
}

std::string OneLineTextWithout(std::string_view Text, std::initializer_list<std::string_view> Cut) {
    std::string s = OneLineText(Text);
    for (const std::string_view delim : Cut) {
        // An empty text is found at every position and erasing it removes nothing, so the loop
        // below would never end. UkonceniKomentare is empty by default.
        if (delim.empty()) {
            continue;
        }
        std::size_t p = 0;
        while ((p = s.find(delim, p)) != std::string::npos) {
            s.erase(p, delim.size());
        }
    }
    return s;
}

// With the default dialect only ";" is cut, so "a;b" becomes "ab".
std::string CommentSafeText(std::string_view Text, const TGcodeConfig& cfg) {
    return OneLineTextWithout(Text, {cfg.OddelovacKomentare, cfg.UkonceniKomentare});
}
