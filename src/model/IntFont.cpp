#include "model/IntFont.h"

#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "tools/ToolFileText.h"

#include <cassert>
#include <filesystem>
#include <fstream>
#include <istream>
#include <limits>
#include <sstream>

namespace {

struct TCzechCode {
    int FileCode; // the Unicode code point a font file names the shape by
    std::uint8_t Stored;
};

constexpr std::array<TCzechCode, 19> CzechCodes{{{269, 232},
                                                 {271, 239},
                                                 {283, 236},
                                                 {328, 242},
                                                 {345, 248},
                                                 {353, 154},
                                                 {357, 157},
                                                 {367, 249},
                                                 {382, 158},
                                                 {268, 200},
                                                 {270, 207},
                                                 {282, 204},
                                                 {327, 210},
                                                 {344, 216},
                                                 {352, 138},
                                                 {356, 141},
                                                 {366, 217},
                                                 {381, 142},
                                                 {8709, 164}}};

// The diameter shape is stored under the code of "¤"; texts name it by either diameter sign.
constexpr std::string_view DiameterSigns[] = {"\u2205", "\u2300"};
constexpr std::string_view DiameterCodeUtf8 = "\u00A4";

// A value grown beyond this is only ever used for its low byte.
constexpr std::uint64_t BigValue = std::uint64_t{1} << 40;
constexpr std::uint64_t MaxShapeLen = std::numeric_limits<std::uint16_t>::max();

constexpr const char* LogLoadFailed = "Err:FAILED, load SHP font, ";
constexpr const char* FaultNotFound = "file not found";
constexpr const char* FaultBadHeader = "shape header is not a number";
constexpr const char* FaultTooLong = "shape byte count too large";
constexpr const char* FaultOverflow = "more shape bytes than declared";

std::array<TFontSlot, FontSlotCount> Fonts;

// One number of a font file. A leading "-" makes it negative and a leading "0" hexadecimal
// ("041" is 65, "0A" is 10, "0" is 0); then blanks are skipped and digits read up to the first
// other character, so a trailing comment is ignored and a word reads as 0.
struct TShpValue {
    std::uint64_t Magnitude = 0; // wraps around; its low byte stays exact
    bool Negative = false;
    bool HasDigits = false;
    bool Big = false;
};

int DigitValue(char c, bool Hex) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (Hex && c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (Hex && c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view SkipBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    return s;
}

// Blanks before the marks are skipped too: files written with a blank after each comma keep
// their hexadecimal values.
TShpValue ReadShpValue(std::string_view s) {
    TShpValue v;
    s = SkipBlanks(s);
    if (!s.empty() && s.front() == '-') {
        v.Negative = true;
        s.remove_prefix(1);
    }
    bool hex = false;
    if (!s.empty() && s.front() == '0') {
        hex = true;
        v.HasDigits = true;
        s.remove_prefix(1);
    }
    s = SkipBlanks(s);
    const std::uint64_t base = hex ? 16 : 10;
    for (const char c : s) {
        const int d = DigitValue(c, hex);
        if (d < 0) {
            break;
        }
        v.HasDigits = true;
        v.Magnitude = v.Magnitude * base + static_cast<std::uint64_t>(d);
        v.Big = v.Big || v.Magnitude >= BigValue;
    }
    return v;
}

// The value as one shape byte: its low 8 bits, negatives in two's complement.
std::uint8_t ShapeByte(const TShpValue& v) {
    const std::uint64_t bits = v.Negative ? ~v.Magnitude + 1 : v.Magnitude;
    return static_cast<std::uint8_t>(bits & 0xFF);
}

// The shapes one file defines, by code.
struct TShapeSet {
    std::array<bool, ShapeCodeCount> Defined{};
    std::array<std::uint16_t, ShapeCodeCount> Len{};
    std::array<std::vector<std::uint8_t>, ShapeCodeCount> Buf;
};

struct TReadResult {
    const char* Fault = nullptr; // null: read
    int Line = 0;
};

// The 8-bit code of a header's code number; -1 for a number the fonts have no code for.
int StoredCode(const TShpValue& Code) {
    if (Code.Big) {
        return -1;
    }
    if (Code.Magnitude < ShapeCodeCount) {
        return static_cast<int>(Code.Magnitude);
    }
    for (const TCzechCode& c : CzechCodes) {
        if (static_cast<std::uint64_t>(c.FileCode) == Code.Magnitude) {
            return c.Stored;
        }
    }
    return -1;
}

bool IsNumber(const TShpValue& v) {
    return v.HasDigits && !v.Negative;
}

// The shape header after its "*": code, byte count and a name, comma-separated. Gives the code
// to fill (-1: skip the shape) or a fault.
const char* ReadHeader(std::string_view Header, std::size_t Spare, TShapeSet& Set, int& Current) {
    const std::size_t comma = Header.find(',');
    if (comma == std::string_view::npos) {
        return FaultBadHeader;
    }
    const TShpValue code = ReadShpValue(Header.substr(0, comma));
    std::string_view rest = Header.substr(comma + 1);
    const TShpValue count = ReadShpValue(rest.substr(0, rest.find(',')));
    if (!IsNumber(code) || !IsNumber(count)) {
        return FaultBadHeader;
    }
    if (count.Big || count.Magnitude > MaxShapeLen) {
        return FaultTooLong;
    }
    Current = StoredCode(code);
    if (Current < 0) {
        return nullptr;
    }
    const auto c = static_cast<std::size_t>(Current);
    Set.Defined[c] = true;
    Set.Len[c] = static_cast<std::uint16_t>(count.Magnitude);
    Set.Buf[c].assign(static_cast<std::size_t>(count.Magnitude) + Spare, 0);
    return nullptr;
}

// A byte line: "(" and ")" are dropped and the values are cut at commas; a last value of
// blanks only (after a trailing comma) is none. Values beyond the buffer are a fault.
const char* ReadByteLine(std::string Line, std::vector<std::uint8_t>& Buf, std::size_t& Fill) {
    std::erase_if(Line, [](char c) { return c == '(' || c == ')'; });
    std::string_view rest = Line;
    while (true) {
        const std::size_t comma = rest.find(',');
        const std::string_view item = rest.substr(0, comma);
        if (comma == std::string_view::npos && SkipBlanks(item).empty()) {
            return nullptr;
        }
        if (Fill >= Buf.size()) {
            return FaultOverflow;
        }
        Buf[Fill++] = ShapeByte(ReadShpValue(item));
        if (comma == std::string_view::npos) {
            return nullptr;
        }
        rest.remove_prefix(comma + 1);
    }
}

// Reads SHP source into Set: lines before the first header and empty lines are ignored, a
// line beginning with "*" starts a shape, every other line holds bytes of the current shape.
TReadResult ReadShpSource(std::istream& In, std::size_t Spare, TShapeSet& Set) {
    TReadResult result;
    std::string line;
    bool inShapes = false;
    int current = -1;
    std::size_t fill = 0;
    while (std::getline(In, line)) {
        ++result.Line;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty()) {
            continue;
        }
        if (line.front() == '*') {
            inShapes = true;
            fill = 0;
            result.Fault = ReadHeader(std::string_view(line).substr(1), Spare, Set, current);
        } else if (inShapes && current >= 0) {
            result.Fault = ReadByteLine(line, Set.Buf[static_cast<std::size_t>(current)], fill);
        }
        if (result.Fault != nullptr) {
            return result;
        }
    }
    return result;
}

// Shapes of the set replace the slot's shapes of the same codes; other codes stay.
void MergeShapes(TFontSlot& Slot, TShapeSet& Set) {
    for (std::size_t c = 0; c < Set.Defined.size(); ++c) {
        if (Set.Defined[c]) {
            Slot.ShapeLen[c] = Set.Len[c];
            Slot.Shape[c] = std::move(Set.Buf[c]);
        }
    }
}

bool IsUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The name in capitals, cut to FontNameMax characters (not bytes: a name may be UTF-8).
std::string SlotName(const std::string& Name) {
    std::string upper;
    UpperAscii(Name, upper);
    std::size_t chars = 0;
    for (std::size_t i = 0; i < upper.size(); ++i) {
        if (!IsUtf8Continuation(upper[i]) && ++chars > FontNameMax) {
            upper.resize(i);
            break;
        }
    }
    return upper;
}

TFontSlot* FirstFreeSlot() {
    for (TFontSlot& slot : Fonts) {
        if (slot.Name.empty()) {
            return &slot;
        }
    }
    return nullptr;
}

TFontSlot* SlotNamed(const std::string& Name) {
    for (TFontSlot& slot : Fonts) {
        if (!slot.Name.empty() && slot.Name == Name) {
            return &slot;
        }
    }
    return nullptr;
}

void LogFault(const std::string& Jmeno, const TReadResult& r) {
    LogAdd(std::string(LogLoadFailed) + r.Fault + " at line " + std::to_string(r.Line) + " (" +
           Jmeno + ")");
}

// Reads the whole source before the slot is touched: damaged source leaves the table as it
// was. False (after the log line) when the source is damaged.
bool ReadIntoSlot(std::istream& In, std::size_t Spare, TFontSlot& Slot, const std::string& Name,
                  const std::string& Jmeno) {
    TShapeSet set;
    const TReadResult r = ReadShpSource(In, Spare, set);
    if (r.Fault != nullptr) {
        LogFault(Jmeno, r);
        return false;
    }
    Slot.Name = Name;
    MergeShapes(Slot, set);
    return true;
}

} // namespace

void LoadFont(const std::string& Cesta, const std::string& Jmeno) {
    TFontSlot* slot = FirstFreeSlot();
    if (slot == nullptr) {
        return;
    }
    const std::string name = SlotName(Jmeno);
    if (TFontSlot* same = SlotNamed(name)) {
        slot = same;
    }
    std::ifstream in(std::filesystem::path(Cesta) / Jmeno, std::ios::binary);
    if (!in) {
        LogAdd(std::string(LogLoadFailed) + FaultNotFound + " (" + Jmeno + ")");
        return;
    }
    ReadIntoSlot(in, ShapeSpareBytes, *slot, name, Jmeno);
}

void LoadInternalFont() {
    TFontSlot* slot = FirstFreeSlot();
    if (slot == nullptr) {
        return;
    }
    std::istringstream in{std::string(InternalFontSource())};
    // Built-in shapes hold exactly their declared bytes.
    [[maybe_unused]] const bool read =
        ReadIntoSlot(in, 0, *slot, InternalFontName, InternalFontName);
    assert(read);
}

void FontFreeMem() {
    for (TFontSlot& slot : Fonts) {
        slot = TFontSlot{};
    }
}

const TFontSlot* FindFont(const std::string& Name) {
    return Name.empty() ? nullptr : SlotNamed(SlotName(Name));
}

const TFontSlot& FontSlot(int i) {
    assert(i >= 0 && i < FontSlotCount);
    return Fonts[static_cast<std::size_t>(i)];
}

std::string ShapeCodes(const std::string& Utf8) {
    std::string text = Utf8;
    for (const std::string_view sign : DiameterSigns) {
        for (std::size_t at = text.find(sign); at != std::string::npos;
             at = text.find(sign, at + DiameterCodeUtf8.size())) {
            text.replace(at, sign.size(), DiameterCodeUtf8);
        }
    }
    return Utf8ToAnsi(text);
}
