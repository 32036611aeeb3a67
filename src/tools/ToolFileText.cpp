/*
 * Reads and writes the text of tool files. Loading strips a byte-order mark, converts the bytes
 * from CP1250 to UTF-8, decodes the character escapes and splits the result into lines, which are
 * then read one at a time as a key and a value. The ReadValue overloads parse a value by the type
 * of its field, and the ValueText overloads produce the text for writing. Saving runs the
 * conversion backwards, with escapes for what CP1250 lacks. Loading and saving also share the
 * caller's keptFile path: a load reported as damaged sets it, a good load of the same file clears
 * it, and saving refuses that path meanwhile.
 */
#include "tools/ToolFileText.h"

#include "mainwin/Texts.h"
#include "model/Global.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "platform/Ui.h"
#include "tools/ToolSection.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iconv.h>
#include <limits>
#include <optional>

namespace {

constexpr const char* FileCodePage = "CP1250";
constexpr const char* MemoryCodePage = "UTF-8";
constexpr char Unmappable = '?';
// DXF's escape of a character: "\U+" and four hex digits.
constexpr std::string_view EscapePrefix = "\\U+";
// Three characters of prefix and four hex digits.
constexpr std::size_t EscapeLength = 7;
constexpr char32_t MaxEscapedCodePoint = 0xFFFF;
// Beyond this magnitude llrint has no defined result; every such long double is whole anyway.
constexpr Extended RoundLimit = 4611686018427387904.0L; // 2^62

bool IsBlankOrControl(char c) {
    // Without the cast, a signed char would make bytes from 0x80 up negative, and accented letters
    // at the ends would be trimmed as blanks.
    return static_cast<unsigned char>(c) <= ' ';
}

std::string Trimmed(std::string_view s) {
    const auto first = std::find_if_not(s.begin(), s.end(), IsBlankOrControl);
    const auto last = std::find_if_not(s.rbegin(), s.rend(), IsBlankOrControl).base();
    // For a text of blanks only, first is the end and last the beginning, so the test must be an
    // order and not an inequality.
    return first < last ? std::string(first, last) : std::string();
}

std::string Upper(const std::string& s) {
    std::string r;
    UpperAscii(s, r);
    return r;
}

bool FitsInt(long long v) {
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

Extended RoundedWhole(Extended v) {
    // A NaN fails the comparison too and is returned as it is.
    return std::fabs(v) < RoundLimit ? static_cast<Extended>(RoundHalfEven(v)) : v;
}

bool IsUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

bool IsAscii(char c) {
    return (static_cast<unsigned char>(c) & 0x80) == 0;
}

// Both code pages agree with ASCII, so runs of ASCII are copied as they are and only the runs
// of other bytes go through iconv: a file of mostly numbers converts at memory speed.
// The character of the UTF-8 sequence at s (one byte when it is broken); n := its length.
char32_t Utf8CodePoint(const char* s, std::size_t left, std::size_t& n) {
    const auto c = static_cast<unsigned char>(s[0]);
    n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 7 ? 4 : 1;
    // A sequence cut off by the end of the run counts as one broken byte, so the caller never
    // steps past the bytes it has.
    if (n > left) {
        n = 1;
    }
    // The mask drops the length bits of the lead byte. For C5 98, n is 2, C5 & 1F gives 5, and 5
    // << 6 | 18 (hex) gives 0x158.
    char32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        if (!IsUtf8Continuation(s[k])) {
            n = 1;
            return c;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(s[k]) & 0x3F);
    }
    return cp;
}

// Three bytes are enough because cp comes from four hex digits, so it is at most 0xFFFF. For
// example 0x2300 becomes E2 8C 80.
void AppendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The character of the escape "\U+XXXX" that starts at i, if one does.
std::optional<unsigned> EscapeAt(std::string_view s, std::size_t i) {
    unsigned cp = 0;
    if (s.compare(i, EscapePrefix.size(), EscapePrefix) != 0 || i + EscapeLength > s.size()) {
        return std::nullopt;
    }
    const char* const end = s.data() + i + EscapeLength;
    // Parsing must reach the end, so all four characters have to be hex digits, of either case;
    // "\U+00G8" stays plain text. Zero would put a NUL into the text, and the surrogates D800 to
    // DFFF are no characters by themselves.
    if (std::from_chars(s.data() + i + EscapePrefix.size(), end, cp, 16).ptr != end || cp == 0 ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
        return std::nullopt;
    }
    return cp;
}

std::string Convert(std::string_view in, const char* to, const char* from, bool fromUtf8,
                    TUnmappable unmappable = nullptr) {
    if (std::all_of(in.begin(), in.end(), IsAscii)) {
        return std::string(in);
    }
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // With no converter for the pair, the text comes back unconverted and the caller is not
        // told; HasCodePage can ask beforehand.
        return std::string(in);
    }
    std::string out;
    out.reserve(in.size() + in.size() / 8);
    const char* const end = in.data() + in.size();
    // iconv takes a pointer to non-const input, though it does not change the bytes.
    char* src = const_cast<char*>(in.data());
    char buf[4096];
    while (src < end) {
        char* const ascii = std::find_if_not(src, const_cast<char*>(end), IsAscii);
        out.append(src, static_cast<std::size_t>(ascii - src));
        src = ascii;
        // The run ends at the next ASCII byte. That never splits a UTF-8 character, as all bytes
        // of a multi-byte sequence are 0x80 or above.
        std::size_t left =
            static_cast<std::size_t>(std::find_if(src, const_cast<char*>(end), IsAscii) - src);
        while (left > 0) {
            char* dst = buf;
            std::size_t room = sizeof buf;
            // iconv moves src and left past what it converted even when it stops early, so the
            // output so far is appended before the result is looked at. E2BIG only means that buf
            // is full, and the loop goes on with the rest.
            const std::size_t r = iconv(cd, &src, &left, &dst, &room);
            out.append(buf, static_cast<std::size_t>(dst - buf));
            if (r != static_cast<std::size_t>(-1) || errno == E2BIG) {
                continue;
            }
            // A character the target cannot hold, or a broken sequence: one "?" for it, or
            // what the caller writes for the character.
            if (fromUtf8 && unmappable != nullptr) {
                std::size_t n = 1;
                out += unmappable(Utf8CodePoint(src, left, n));
                src += n;
                left -= n;
                continue;
            }
            out += Unmappable;
            ++src;
            --left;
            // The continuation bytes go with their lead byte, so that one lost character gives one
            // "?" and not one for each byte. In a source other than UTF-8, just the single byte is
            // skipped.
            while (fromUtf8 && left > 0 && IsUtf8Continuation(*src)) {
                ++src;
                --left;
            }
        }
    }
    iconv_close(cd);
    return out;
}

std::string GeneralText(Extended v) {
    return FloatToGeneralText(v);
}

} // namespace

// Takes the next line apart at its first "=", so a value may hold further ones. "D1 = 12" gives
// Key "D1", EqualPos 4 (counted from 1) and Value "12". EqualPos 0 means that the line had no "=";
// Value then still holds the text of an earlier line, so test EqualPos before using it. An empty
// Key does not prove the end, since a blank line gives one too.
void TKeyLines::ReadLine() {
    Key.clear();
    EqualPos = 0;
    if (AtEnd()) {
        return;
    }
    const std::string& line = Lines[Pos++];
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) {
        Key = Upper(Trimmed(line));
        return;
    }
    EqualPos = eq + 1;
    Key = Upper(Trimmed(std::string_view(line).substr(0, eq)));
    Value = Trimmed(std::string_view(line).substr(eq + 1));
}

TFileLoad LoadKeyLines(const std::filesystem::path& file, TKeyLines& lines) {
    // Cleared first, so that a missing or unreadable file leaves no lines of an earlier load.
    lines = TKeyLines{};
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        return TFileLoad::Missing;
    }
    std::string raw;
    if (!ReadWholeFile(file, raw)) {
        return TFileLoad::Unreadable;
    }
    // The program's own files keep what their code page lacks as escapes (SaveToolFile,
    // WriteSectionFile). The byte-order mark an editor may put before the first line is no part
    // of it: it would hide the first key of a dialect file and go into programs from a template.
    lines.Lines = SplitFileLines(DecodeUnicodeEscapes(AnsiToUtf8(WithoutUtf8Bom(raw))));
    return TFileLoad::Loaded;
}

// Values go through the expression evaluator, not a plain number parser.
bool ReadReal(const std::string& v, Extended& r) {
    return EvalExpr(v, r, false);
}

TNumRead ReadRoundedInt(const std::string& v, int& r) {
    Extended x = 0;
    if (!ReadReal(v, x)) {
        return TNumRead::NotNumber;
    }
    // Written as a negated "less than" so that a NaN is refused as well. On each failure r keeps
    // its value, and the ReadValue overloads rely on this to leave a field untouched.
    if (!(std::fabs(x) < RoundLimit)) {
        return TNumRead::OutOfRange;
    }
    const long long n = RoundHalfEven(x);
    if (!FitsInt(n)) {
        return TNumRead::OutOfRange;
    }
    r = static_cast<int>(n);
    return TNumRead::Ok;
}

TNumRead ReadIntPart(const std::string& v, int& r) {
    Extended x = 0;
    if (!ReadReal(v, x)) {
        return TNumRead::NotNumber;
    }
    const Extended whole = std::trunc(x);
    // The range is tested after the fraction is cut, so 2147483647.9 is still accepted, as
    // 2147483647. Cutting goes toward zero: -2.9 gives -2.
    if (!(whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max())) {
        return TNumRead::OutOfRange;
    }
    r = static_cast<int>(whole);
    return TNumRead::Ok;
}

bool IsTrueText(const std::string& v) {
    return Upper(v) == "TRUE";
}

TNumRead ReadValue(TFieldForm, const std::string& v, std::string& f) {
    f = v;
    return TNumRead::Ok;
}

// The form picks between cutting the fraction and rounding: 2.9 reads as 2 with IntPart and as 3
// otherwise.
TNumRead ReadValue(TFieldForm form, const std::string& v, int& f) {
    return form == TFieldForm::IntPart ? ReadIntPart(v, f) : ReadRoundedInt(v, f);
}

TNumRead ReadValue(TFieldForm, const std::string& v, std::uint8_t& f) {
    int n = 0;
    const TNumRead r = ReadRoundedInt(v, n);
    if (r != TNumRead::Ok) {
        return r;
    }
    // Checked before narrowing, as 256 would otherwise wrap to 0.
    if (n < 0 || n > std::numeric_limits<std::uint8_t>::max()) {
        return TNumRead::OutOfRange;
    }
    f = static_cast<std::uint8_t>(n);
    return TNumRead::Ok;
}

TNumRead ReadValue(TFieldForm form, const std::string& v, Extended& f) {
    // Such a field is never taken from the file: the text is not even parsed, and the field keeps
    // its value.
    if (form == TFieldForm::WriteOnlyReal) {
        return TNumRead::Ok;
    }
    Extended x = 0;
    if (!ReadReal(v, x)) {
        return TNumRead::NotNumber;
    }
    f = form == TFieldForm::RoundedTime ? RoundedWhole(x) : x;
    return TNumRead::Ok;
}

TNumRead ReadValue(TFieldForm, const std::string& v, bool& f) {
    // Any text other than TRUE, in whatever case, reads as false and is not reported as an error.
    f = IsTrueText(v);
    return TNumRead::Ok;
}

// A number that names no coolant leaves the field as it was.
TNumRead ReadValue(TFieldForm, const std::string& v, TChlaz& f) {
    int n = 0;
    if (ReadRoundedInt(v, n) == TNumRead::Ok && n >= 0 && n < ChlazCount) {
        f = static_cast<TChlaz>(n);
    }
    return TNumRead::Ok;
}

std::string ValueText(TFieldForm, const std::string& f) {
    return f;
}

std::string ValueText(TFieldForm, int f) {
    return std::to_string(f);
}

// to_string promotes the byte to int, so 65 is written as "65" and not as the letter A.
std::string ValueText(TFieldForm, std::uint8_t f) {
    return std::to_string(f);
}

std::string ValueText(TFieldForm form, Extended f) {
    if (form == TFieldForm::Time || form == TFieldForm::RoundedTime) {
        return GeneralText(f);
    }
    std::string s;
    FloatToTrimText(f, s);
    return s;
}

std::string ValueText(TFieldForm, bool f) {
    return f ? "TRUE" : "FALSE";
}

std::string ValueText(TFieldForm, TChlaz f) {
    return std::to_string(static_cast<int>(f));
}

void AddLine(std::string& out, std::string_view line) {
    out += line;
    out += "\r\n";
}

// Just the first argument is folded; upperKey must already be in upper case or nothing matches.
bool SameKey(const std::string& written, const std::string& upperKey) {
    return Upper(written) == upperKey;
}

// Tests the lead bytes and the number of continuation bytes, not the characters they encode. Empty
// and pure ASCII texts pass, which is harmless to TextFileToUtf8 because they read the same in
// both encodings.
bool IsUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80         ? 1
                              : (c >> 5) == 6  ? 2
                              : (c >> 4) == 14 ? 3
                              : (c >> 3) == 30 ? 4
                                               : 0;
        if (n == 0 || i + n > s.size()) {
            return false;
        }
        for (std::size_t k = 1; k < n; ++k) {
            if (!IsUtf8Continuation(s[i + k])) {
                return false;
            }
        }
        i += n;
    }
    return true;
}

std::string_view WithoutUtf8Bom(std::string_view s) {
    constexpr std::string_view Bom = "\xEF\xBB\xBF";
    return s.starts_with(Bom) ? s.substr(Bom.size()) : s;
}

// Tells the encoding from the bytes. CP1250 text rarely passes as UTF-8: the byte C8 before an
// ASCII letter announces a two-byte sequence whose second byte is no continuation.
std::string TextFileToUtf8(std::string_view raw) {
    const std::string_view body = WithoutUtf8Bom(raw);
    return IsUtf8(body) ? std::string(body) : AnsiToUtf8(body);
}

std::string AnsiToUtf8(std::string_view s) {
    return Convert(s, MemoryCodePage, FileCodePage, false);
}

std::string Utf8ToAnsi(std::string_view s) {
    return Convert(s, FileCodePage, MemoryCodePage, true);
}

std::string Utf8ToAnsiEscaped(std::string_view s) {
    // A backslash that would start an escape is written as an escape itself, so that a text
    // holding "\U+00D8" as typed reads back as typed.
    std::string guarded;
    guarded.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The guard goes in before the conversion, so the escapes that Convert adds for unmappable
        // characters are not guarded themselves. The typed "\U+00D8" becomes "\U+005CU+00D8",
        // which decodes to a backslash followed by the plain "U+00D8".
        if (EscapeAt(s, i)) {
            guarded += UnicodeEscape(U'\\');
        } else {
            guarded += s[i];
        }
    }
    return Convert(guarded, FileCodePage, MemoryCodePage, true, UnicodeEscape);
}

std::string UnicodeEscape(char32_t c) {
    if (c > MaxEscapedCodePoint) {
        return std::string(1, Unmappable);
    }
    char buf[12];
    std::snprintf(buf, sizeof buf, "\\U+%04X", static_cast<unsigned>(c));
    return buf;
}

// A single pass: decoded characters are not scanned again, so a backslash that came from an escape
// cannot start another one.
std::string DecodeUnicodeEscapes(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (const std::optional<unsigned> cp = EscapeAt(s, i)) {
            AppendUtf8(out, *cp);
            // The loop's own increment adds the seventh character.
            i += EscapeLength - 1;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Tests the direction to UTF-8 only, the one CodePageToUtf8 needs.
bool HasCodePage(const char* codePage) {
    iconv_t cd = iconv_open(MemoryCodePage, codePage);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return false;
    }
    iconv_close(cd);
    return true;
}

// The code page must agree with ASCII below 0x80, because Convert copies those bytes without
// asking iconv.
std::string CodePageToUtf8(std::string_view s, const char* codePage) {
    return Convert(s, MemoryCodePage, codePage, false);
}

// With a null unmappable, each character the code page lacks becomes "?".
std::string Utf8ToCodePage(std::string_view s, const char* codePage, TUnmappable unmappable) {
    return Convert(s, codePage, MemoryCodePage, true, unmappable);
}

namespace {

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    // Compares the paths as text, without touching the disk, so a relative and an absolute path to
    // one file differ. An empty path stands for "no file kept" and matches nothing.
    return !a.empty() && a.lexically_normal() == b.lexically_normal();
}

} // namespace

// Call it right after the failing line was read: ReadLine has already moved Pos past that line, so
// Pos is its number counted from 1. Remembering the file makes SaveToolFile leave it alone, so the
// damaged contents stay on disk. keptFile holds one path, and a later damaged file reported into
// it replaces the earlier one.
TToolFileRead ToolFileDamaged(const char* what, const std::filesystem::path& file,
                              const TKeyLines& lines, std::filesystem::path& keptFile) {
    LogAdd(std::string("Err:FAILED, load ") + what + ", " + lines.Fault + " at line " +
           std::to_string(lines.Pos) + " (" + file.string() + ")");
    keptFile = file;
    return TToolFileRead::Damaged;
}

void ToolFileLoaded(const std::filesystem::path& file, std::filesystem::path& keptFile) {
    // A good load of another file must not lift the protection of the damaged one.
    if (SameFile(keptFile, file)) {
        keptFile.clear();
    }
}

void ShowNotWritten(const std::string& FileName, bool NoSpace) {
    TheUi().ShowMessage(Msg[NoSpace ? MsgNoSpace : MsgNotWritten] + "\r\n" + FileName);
}

bool SaveToolFile(const char* what, const std::filesystem::path& file, const std::string& utf8,
                  const std::filesystem::path& keptFile) {
    const std::string name = file.string();
    // This refusal goes to the log without a message box, and the caller sees false just as after
    // a failed write.
    if (SameFile(keptFile, file)) {
        LogAdd(std::string("Err:FAILED, save ") + what + ", the file damaged at start is kept (" +
               name + ")");
        return false;
    }
    const WriteResult r = WriteFileViaTemp(file, Utf8ToAnsiEscaped(utf8), Glob.ProgramDir);
    if (!r) {
        LogAdd(std::string("Err:FAILED, save ") + what + " (" + name + "): " + r.Message);
        // Written only at exit, and the log beside it may not reach the disk either: without
        // a word the user's tool changes of the whole session would be gone.
        ShowNotWritten(name, r.Failure == WriteFailure::NoSpace);
    }
    return static_cast<bool>(r);
}
