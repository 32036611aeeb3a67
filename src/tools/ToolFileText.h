// The line-based Key=Value text of the library and tool-type files: the line reader, value
// parsing, the field tables that a file's reader and writer share, and the 8-bit code page the
// files are kept in.
#pragma once

#include "model/Types.h"
#include "platform/SafeFile.h"
#include "tools/ToolRec.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The lines of a file and the key and value of the last one read.
struct TKeyLines {
    std::vector<std::string> Lines;
    std::size_t Pos = 0;      // lines read so far; also the number of the last line read
    std::string Key;          // trimmed and upper-cased (a..z only)
    std::string Value;        // trimmed, case kept; a line without "=" leaves it as it was
    std::size_t EqualPos = 0; // 1-based position of the first "=" of the last line; 0 none
    // The first reason the reading had to stop, empty while it can go on.
    std::string Fault;

    bool AtEnd() const { return Pos >= Lines.size(); }
    // Reads the next line: a key and a value around its first "=", else the key is the line.
    void ReadLine();
};

enum class TFileLoad { Missing, Unreadable, Loaded };

// How the reading of a library or tool-type file ended. A damaged file was read only up to its
// fault and is kept as it is at exit.
enum class TToolFileRead { Missing, Damaged, Loaded };

// Reads the file (8-bit code page, "\U+XXXX" escapes decoded, a leading UTF-8 byte-order mark
// skipped) into lines; CR LF and bare LF both end a line.
TFileLoad LoadKeyLines(const std::filesystem::path& file, TKeyLines& lines);

enum class TNumRead { Ok, NotNumber, OutOfRange };

// A number as typed (EvalExpr: "1,5" is 1.5, "1+1" is 2).
bool ReadReal(const std::string& v, Extended& r);
// The number rounded half to even, which must fit 32 bits.
TNumRead ReadRoundedInt(const std::string& v, int& r);
// The integer part of the number, which must fit 32 bits.
TNumRead ReadIntPart(const std::string& v, int& r);
// True exactly for "TRUE" in any letter case.
bool IsTrueText(const std::string& v);

// How a field is written and read back.
enum class TFieldForm : std::uint8_t {
    Text,
    Int,           // decimal; read rounded half to even, 32 bits
    IntPart,       // decimal; read as the integer part, 32 bits
    Byte,          // decimal; read rounded, 0..255
    Real,          // FloatToTrimText; read as typed
    WriteOnlyReal, // written as Real, not read back
    Bool,          // "TRUE" / "FALSE"
    Coolant,       // ordinal; read only when it names a coolant
    Time,          // general format; read as typed
    RoundedTime,   // general format; read rounded to a whole number
};

template <typename Rec>
using TFieldPtr = std::variant<std::string Rec::*, int Rec::*, std::uint8_t Rec::*, Extended Rec::*,
                               bool Rec::*, TChlaz Rec::*>;

template <typename Rec>
struct TFieldDef {
    std::string Key; // as written
    TFieldForm Form;
    TFieldPtr<Rec> Field;
    std::string Pad = {}; // written between "=" and the value
};

// One value into a field; OutOfRange stops the reading, NotNumber leaves the field as it was.
TNumRead ReadValue(TFieldForm form, const std::string& v, std::string& f);
TNumRead ReadValue(TFieldForm form, const std::string& v, int& f);
TNumRead ReadValue(TFieldForm form, const std::string& v, std::uint8_t& f);
TNumRead ReadValue(TFieldForm form, const std::string& v, Extended& f);
TNumRead ReadValue(TFieldForm form, const std::string& v, bool& f);
TNumRead ReadValue(TFieldForm form, const std::string& v, TChlaz& f);

std::string ValueText(TFieldForm form, const std::string& f);
std::string ValueText(TFieldForm form, int f);
std::string ValueText(TFieldForm form, std::uint8_t f);
std::string ValueText(TFieldForm form, Extended f);
std::string ValueText(TFieldForm form, bool f);
std::string ValueText(TFieldForm form, TChlaz f);

// Appends one line and its CR LF.
void AddLine(std::string& out, std::string_view line);

template <typename Rec>
void WriteFields(std::string& out, std::string_view indent,
                 const std::vector<TFieldDef<Rec>>& table, const Rec& rec) {
    for (const TFieldDef<Rec>& def : table) {
        const std::string value =
            std::visit([&](auto ptr) { return ValueText(def.Form, rec.*ptr); }, def.Field);
        AddLine(out, std::string(indent) + def.Key + "=" + def.Pad + value);
    }
}

bool SameKey(const std::string& written, const std::string& upperKey);

template <typename Rec>
bool HasKey(const std::vector<TFieldDef<Rec>>& table, const std::string& upperKey) {
    for (const TFieldDef<Rec>& def : table) {
        if (SameKey(def.Key, upperKey)) {
            return true;
        }
    }
    return false;
}

// Takes the last line read into rec when its key is one of the table's. False when the value is
// out of range: lines.Fault then says why.
template <typename Rec>
bool ReadField(TKeyLines& lines, const std::vector<TFieldDef<Rec>>& table, Rec& rec) {
    for (const TFieldDef<Rec>& def : table) {
        if (!SameKey(def.Key, lines.Key)) {
            continue;
        }
        const TNumRead r = std::visit(
            [&](auto ptr) { return ReadValue(def.Form, lines.Value, rec.*ptr); }, def.Field);
        if (r == TNumRead::OutOfRange) {
            lines.Fault = "value out of range (" + def.Key + "=" + lines.Value + ")";
            return false;
        }
        return true;
    }
    return true;
}

// Reads lines into rec until the line endKey (upper case) has been read or the lines end; keys
// the table does not know are passed over. checkLine runs on every line read and returns false
// (with lines.Fault set) to stop. False when the reading must stop.
template <typename Rec, typename Check>
bool ReadFieldBlock(TKeyLines& lines, const std::vector<TFieldDef<Rec>>& table, Rec& rec,
                    std::string_view endKey, Check checkLine) {
    while (!lines.AtEnd()) {
        lines.ReadLine();
        if (!checkLine()) {
            return false;
        }
        if (lines.Key == endKey) {
            return true;
        }
        if (!ReadField(lines, table, rec)) {
            return false;
        }
    }
    return true;
}

// The UTF-8 text in memory and the 8-bit (Windows-1250) text of the files. A character the
// other side cannot hold becomes "?".
std::string AnsiToUtf8(std::string_view s);
std::string Utf8ToAnsi(std::string_view s);
// The same as Utf8ToAnsi, but a character Windows-1250 lacks is written as DXF writes it,
// "\U+XXXX" (four hex digits; "?" beyond them), so that DecodeUnicodeEscapes gets it back.
std::string Utf8ToAnsiEscaped(std::string_view s);
std::string UnicodeEscape(char32_t c);
// "\U+XXXX" escapes as their characters (UTF-8); anything else is left as it is.
std::string DecodeUnicodeEscapes(std::string_view s);
// Whether s is well-formed UTF-8 (an 8-bit text with accented letters rarely is).
bool IsUtf8(std::string_view s);
// s without the UTF-8 byte-order mark that some editors write at a text file's start.
std::string_view WithoutUtf8Bom(std::string_view s);
// A text file of either kind as UTF-8: well-formed UTF-8 as it is, its byte-order mark dropped,
// anything else as the 8-bit text of the files.
std::string TextFileToUtf8(std::string_view raw);

// The same between UTF-8 and any 8-bit code page iconv knows by that name ("CP1252"). A
// character the code page cannot hold is written as unmappable makes it (as "?" without one).
using TUnmappable = std::string (*)(char32_t);
bool HasCodePage(const char* codePage);
std::string CodePageToUtf8(std::string_view s, const char* codePage);
std::string Utf8ToCodePage(std::string_view s, const char* codePage, TUnmappable unmappable);

// A file found damaged at start is kept as it is at exit: keptFile remembers it. what names the
// file's content in the log lines ("tool library").
//
// Logs why the reading stopped and marks the file kept.
TToolFileRead ToolFileDamaged(const char* what, const std::filesystem::path& file,
                              const TKeyLines& lines, std::filesystem::path& keptFile);
// A file read whole is written again at exit.
void ToolFileLoaded(const std::filesystem::path& file, std::filesystem::path& keptFile);
// Tells the user that a file the program keeps for the next start was not written: the message
// of a full disk or of any other failed write, and the file's name.
void ShowNotWritten(const std::string& FileName, bool NoSpace);
// Writes the UTF-8 text in the 8-bit code page through the program folder's temporary file,
// unless the file is the kept one; false (after its log line) when it was not written. A failed
// write is also told to the user, with the file's name; the kept file was told of at start.
bool SaveToolFile(const char* what, const std::filesystem::path& file, const std::string& utf8,
                  const std::filesystem::path& keptFile);
