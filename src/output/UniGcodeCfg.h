// The G-code dialect: the Config record of Gcode.cfg with its defaults, the file's reader and the
// number format every G-code word uses.
#pragma once

#include "model/Types.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

constexpr const char* GcodeCfgName = "Gcode.cfg";

struct TGcodeConfig {
    std::string OddelovacCislovani = " ";
    std::string OddelovacPrikazu = " ";
    std::string OddelovacSouradnic = " ";
    std::string OddelovacKomentare = ";";
    std::string UkonceniKomentare;
    std::string NaKonciRadku;
    std::string CislovaniRadku = "N";
    int InkrementRadku = 1;
    std::string AbsolutniSouradnice = " ";
    std::string Rychloposuv = "G0";
    bool RozkladRychloposuvu = true;
    std::string Posuv = "G1";
    std::string ObloukCW = "G2";
    std::string ObloukCCW = "G3";
    bool ObloukZ = false;
    std::string SouradniceX = "X";
    std::string SouradniceY = "Y";
    std::string SouradniceZ = "Z";
    std::string SouradniceA = "A";
    std::string AltSouradniceX = "I";
    std::string AltSouradniceY = "J";
    std::string AltSouradniceZ = "K";
    char StylOblouku = 'A'; // 'A' absolute centre, 'R' relative centre, 'P' radius, else chords
    Extended NasobitelSouradnic = 1;
    int DesetinnychMistSouradnic = 3;
    std::string VymenaNastroje = "T";
    std::string KorekceNastroje;
    int StylVymeny = 0;
    std::string RychlostZapichu = "F";
    std::string RychlostPosuvu = "F";
    int StylPosuvu = 0;
    Extended NasobitelRychlosti = 1;
    int DesetinnychMistRychlosti = 1;
    std::string ZapnoutVretenoDoprava = "M3";
    std::string ZapnoutVretenoDoleva = "M4";
    std::string VypnoutVreteno = "M5";
    std::string UrceniOtacek = "S";
    Extended NasobitelOtacek = 1;
    int DesetinnychMistOtacek = 0;
    std::string UrceniProdlev = "G4";
    Extended NasobitelProdlev = 1;
    int DesetinnychMistProdlev = 0;
    std::string ZapnoutVzduchoveChlazeni = "M7";
    std::string ZapnoutMlhoveChlazeni = "M7";
    std::string ZapnoutKapalinoveChlazeni = "M8";
    std::string VypnoutVsechnoChlazeni = "M9";
    std::string ZapnoutLaser;
    std::string VypnoutLaser;
    std::string ZapnoutOfuk;
    std::string VypnoutOfuk;
    Extended OdchylkaSecny = 0.01L;
    std::string Hlavicka;
    std::string Paticka;
    std::string Vymena;

    bool operator==(const TGcodeConfig&) const = default;
};

// One key of the file and the field of the record it sets.
using TGcodeCfgField =
    std::variant<std::string TGcodeConfig::*, int TGcodeConfig::*, Extended TGcodeConfig::*,
                 bool TGcodeConfig::*, char TGcodeConfig::*>;
struct TGcodeCfgKey {
    std::string_view Key;
    TGcodeCfgField Field;
};
// The keys of the file, in the order of the record.
const std::vector<TGcodeCfgKey>& GcodeCfgKeys();

// Reads Key='Value' lines (UTF-8) into cfg over its current values. A chord
// deviation at or below 0 would make the chord count divide by zero: such a line is refused
// (logged) and the value before it kept.
void ParseGcodeCfg(const std::vector<std::string>& Lines, TGcodeConfig& cfg);

// cfg := the defaults, then Gcode.cfg of the program folder over them, with its log lines.
void LoadGcodeCfg(TGcodeConfig& cfg);

// value times multiplier, fixed point with Decimals decimals, halves rounded away from zero, a
// point as the separator; a value that rounds to zero has no minus sign.
std::string FormatNcNumber(Extended Value, Extended Multiplier, int Decimals);

// The text with its control characters (line breaks, tabs) as blanks, so that it stays on one
// line of a program.
std::string OneLineText(std::string_view Text);
// OneLineText with every occurrence of the Cut texts taken out, so that the text can neither
// end early nor nest what it stands in (a comment, a label).
std::string OneLineTextWithout(std::string_view Text, std::initializer_list<std::string_view> Cut);
// A text made safe for the inside of a comment: control characters become blanks and the
// comment's own opening and closing texts are taken out, so that the comment can neither end
// early nor nest.
std::string CommentSafeText(std::string_view Text, const TGcodeConfig& cfg);
