/*
 * Supplies the parsing, number conversion and file access that the section readers and writers
 * share. On the way in, a file becomes a list of lines, a section reader walks them forward and
 * leaves each in Key and Value, and a field scanner cuts comma-separated values from the left for
 * the number readers. On the way out, lines gather in one UTF-8 string that is converted just
 * before the write.
 */
#include "tools/ToolSection.h"

#include "model/Global.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "platform/SafeFile.h"
#include "tools/ToolFileText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there,
// compare below a blank and be trimmed off.
bool IsBlankOrControl(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

std::string_view TrimLeft(std::string_view s) {
    const auto first = std::find_if_not(s.begin(), s.end(), IsBlankOrControl);
    return s.substr(static_cast<std::size_t>(first - s.begin()));
}

std::string_view TrimBoth(std::string_view s) {
    s = TrimLeft(s);
    const auto last = std::find_if_not(s.rbegin(), s.rend(), IsBlankOrControl).base();
    return s.substr(0, static_cast<std::size_t>(last - s.begin()));
}

// Tested before any cast, since converting a floating value outside int's range is undefined. A
// NaN fails the comparison and is refused.
bool FitsInt(Extended v) {
    return v >= static_cast<Extended>(std::numeric_limits<int>::min()) &&
           v <= static_cast<Extended>(std::numeric_limits<int>::max());
}

} // namespace

void TSectionReader::ReadSectionLine() {
    if (AtEnd()) {
        Key.clear();
        return;
    }
    const std::string_view line = Lines[Pos++];
    // Only the first "=" splits: "A=B=C" gives the key "A" and the value "B=C".
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
        Key.assign(TrimBoth(line));
        return;
    }
    Key.assign(TrimLeft(line.substr(0, eq)));
    Value.assign(line.substr(eq + 1));
}

// The key test of ReadSectionLine without taking the line apart: every reader passes over the
// sections before its own, in a drawing tens of thousands of lines.
bool TSectionReader::FindSection(std::string_view Start) {
    while (!AtEnd()) {
        const std::string_view line = TrimLeft(Lines[Pos++]);
        if (line.substr(0, Start.size()) != Start) {
            continue;
        }
        const std::string_view rest = line.substr(Start.size());
        // With Start "TOOLS", the lines "TOOLS" and "TOOLS=1" match. "TOOLSET" does not, nor does
        // "TOOLS =1", whose key would keep its trailing blank in ReadSectionLine.
        if ((!rest.empty() && rest.front() == '=') ||
            (rest.find('=') == std::string_view::npos && TrimBoth(rest).empty())) {
            Key.assign(Start);
            const std::size_t eq = rest.find('=');
            if (eq != std::string_view::npos) {
                Value.assign(rest.substr(eq + 1));
            }
            return true;
        }
    }
    return false;
}

// Failure is latched: after "a,b" has given "a", another call finds no comma, and Last() then
// returns an empty view instead of "b". Take the final field with Last() without trying Next on
// it. Fields are views into the constructor's text, which must outlive them.
bool TFieldScanner::Next(std::string_view& Field) {
    if (!Ok) {
        return false;
    }
    const std::size_t comma = Rest.find(',');
    if (comma == std::string_view::npos) {
        Ok = false;
        return false;
    }
    Field = Rest.substr(0, comma);
    Rest.remove_prefix(comma + 1);
    return true;
}

bool TakeIndex(std::string_view& S, int Max, int& N) {
    if (S.empty() || S.front() < '1' || S.front() > '9') {
        return false;
    }
    int n = 0;
    const auto [ptr, ec] = std::from_chars(S.data(), S.data() + S.size(), n);
    // A number over Max fails as a whole instead of being cut to fewer digits: with Max 64, "65x"
    // is refused and S stays untouched, while "12x" gives 12 and leaves "x". Digits beyond int's
    // range arrive as an error in ec.
    if (ec != std::errc{} || n > Max) {
        return false;
    }
    N = n;
    S.remove_prefix(static_cast<std::size_t>(ptr - S.data()));
    return true;
}

bool ToolLayerKey(std::string_view Key, int& Layer, std::string_view& Suffix) {
    if (Key.empty() || Key.front() != 'T') {
        return false;
    }
    Key.remove_prefix(1);
    if (!TakeIndex(Key, ToolLayerCount, Layer)) {
        return false;
    }
    Suffix = Key;
    return true;
}

std::string SingleLine(const std::string& Text) {
    std::string s = Text;
    std::replace_if(
        s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return s;
}

std::string Utf8Prefix(const std::string& Text, std::size_t Max) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character, so they are not counted. With Max 1,
        // "éa" is cut at byte 2, where "a" starts, and both bytes of "é" stay.
        const bool starts = (static_cast<unsigned char>(Text[i]) & 0xC0) != 0x80;
        if (starts && chars++ == Max) {
            return Text.substr(0, i);
        }
    }
    return Text;
}

std::string CommaToPoint(const std::string& Text) {
    std::string s = Text;
    std::replace(s.begin(), s.end(), ',', '.');
    return s;
}

bool SectionNumber(std::string_view v, Extended& r) {
    // EvalExpr leaves its result undefined when it fails.
    Extended x = 0;
    if (!ReadPlainDecimal(v, x) && !EvalExpr(std::string(v), x, false)) {
        return false;
    }
    r = x;
    return true;
}

bool PlainInteger(std::string_view v, int& r) {
    const char* first = v.data();
    const char* last = v.data() + v.size();
    // from_chars takes a "-" but no "+".
    if (first != last && *first == '+') {
        ++first;
        // Refuses "+-5", which from_chars would otherwise read as -5 once the plus is skipped.
        if (first != last && *first == '-') {
            return false;
        }
    }
    int n = 0;
    const auto [ptr, ec] = std::from_chars(first, last, n);
    if (ec != std::errc{} || ptr != last) {
        return false;
    }
    r = n;
    return true;
}

bool PlainFlag(std::string_view v, bool& r) {
    int n = 0;
    if (!PlainInteger(v, n)) {
        return false;
    }
    r = n > 0;
    return true;
}

bool NumberIntPart(std::string_view v, int& r) {
    Extended x = 0;
    if (!SectionNumber(v, x)) {
        return false;
    }
    // Truncating before the range test admits 2147483647.5 as 2147483647. It also turns -0.9 into
    // 0, which NumberByteIntPart then accepts.
    const Extended whole = std::trunc(x);
    if (!FitsInt(whole)) {
        return false;
    }
    r = static_cast<int>(whole);
    return true;
}

bool NumberByteIntPart(std::string_view v, std::uint8_t& r) {
    int n = 0;
    if (!NumberIntPart(v, n) || n < 0 || n > std::numeric_limits<std::uint8_t>::max()) {
        return false;
    }
    r = static_cast<std::uint8_t>(n);
    return true;
}

bool NumberRounded(std::string_view v, int& r) {
    Extended x = 0;
    if (!SectionNumber(v, x) || !FitsInt(x)) {
        return false;
    }
    const long long n = RoundHalfEven(x);
    if (!FitsInt(static_cast<Extended>(n))) {
        return false;
    }
    r = static_cast<int>(n);
    return true;
}

std::string TrimNumber(Extended v) {
    std::string s;
    FloatToTrimText(v, s);
    return s;
}

std::string GeneralNumber(Extended v) {
    return FloatToGeneralText(v);
}

void AddSectionLine(std::string& Out, std::string_view Line) {
    Out += Line;
    Out += "\r\n";
}

TFileLines SplitFileLines(std::string_view Text) {
    TFileLines lines;
    std::size_t start = 0;
    while (start < Text.size()) {
        std::size_t end = Text.find('\n', start);
        if (end == std::string_view::npos) {
            end = Text.size();
        }
        std::string_view line = Text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.emplace_back(line);
        // A final line end adds no empty line: "a\r\nb\r\n" and "a\r\nb" both give two lines.
        // Empty lines in between are kept.
        start = end + 1;
    }
    return lines;
}

bool LoadFileLines(const std::string& FileName, TFileLines& Lines) {
    TKeyLines file;
    if (LoadKeyLines(FileName, file) != TFileLoad::Loaded) {
        return false;
    }
    Lines = std::move(file.Lines);
    return true;
}

bool WriteSectionFile(const std::string& FileName, const std::string& Text, bool Append) {
    std::string contents;
    std::error_code ec;
    // An existing file that cannot be read stops the append, because going on would replace its
    // content with the new text alone.
    if (Append && std::filesystem::exists(FileName, ec) && !ReadWholeFile(FileName, contents)) {
        LogAdd("Err:FAILED, cannot read (" + FileName + ")");
        return false;
    }
    contents += Utf8ToAnsiEscaped(Text);
    const WriteResult r = WriteFileViaTemp(FileName, contents, Glob.ProgramDir);
    if (!r) {
        LogAdd("Err:FAILED, save (" + FileName + "): " + r.Message);
    }
    return static_cast<bool>(r);
}
