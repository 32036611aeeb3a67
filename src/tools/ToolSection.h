// The text sections of the tool data (TOOLS, GEO, TECH, PLUNGES, OUTS): the line reader they
// share, the comma-separated lines of their job forms, their value encodings and the files they
// are appended to.
#pragma once

#include "model/Types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A file's lines in memory (UTF-8, line ends removed). A drawing reader loads its file once and
// hands the lines to every section reader.
using TFileLines = std::vector<std::string>;

// Reads Lines one by one the way every section reader of the tool data splits them.
class TSectionReader {
public:
    explicit TSectionReader(const TFileLines& lines) : Lines(lines) {}

    bool AtEnd() const { return Pos >= Lines.size(); }
    // The next line: with "=" the key is the text before it without leading blanks and control
    // characters (trailing blanks stay) and the value all the text after it; without "=" the
    // key is the whole line trimmed on both sides and the value stays as it was.
    void ReadSectionLine();
    // Reads up to and including the first line whose key is Start; false when there is none.
    bool FindSection(std::string_view Start);

    std::string Key;
    std::string Value;

private:
    const TFileLines& Lines;
    std::size_t Pos = 0;
};

// The fields of a job-form line, taken from the left: every field but the last must be
// followed by ","; once one is not, it and the rest of the line are not read.
class TFieldScanner {
public:
    explicit TFieldScanner(std::string_view value) : Rest(value) {}
    // The next field followed by ","; false (and nothing more to read) when no "," follows.
    bool Next(std::string_view& Field);
    // Whether another "," follows, so that the next field is not the last.
    bool HasNext() const { return Ok && Rest.find(',') != std::string_view::npos; }
    // The last field: the rest of the line.
    std::string_view Last() const { return Ok ? Rest : std::string_view(); }
    bool Good() const { return Ok; }

private:
    std::string_view Rest;
    bool Ok = true;
};

// "T" + layer (1..64, no leading zero) at the start of Key: the layer and the rest of the key.
// "T1" is the start of "T10", but "T10" names layer 10 only.
bool ToolLayerKey(std::string_view Key, int& Layer, std::string_view& Suffix);
// A number 1..Max without leading zero at the start of S; its digits are taken off S.
bool TakeIndex(std::string_view& S, int Max, int& N);

// Text on one line: a line break in a stored text would end its line early (and a line of it
// could read as the section's end), so each becomes a blank.
std::string SingleLine(const std::string& Text);

// The first Max characters of a UTF-8 text.
std::string Utf8Prefix(const std::string& Text, std::size_t Max);

// Text with every "," replaced by ".", so that it cannot split a job-form line.
std::string CommaToPoint(const std::string& Text);

// Value readers of the sections; each leaves its field as it was when it returns false.
// A number as typed (EvalExpr: a comma counts as the point, "1+1" is 2).
bool SectionNumber(std::string_view v, Extended& r);
// Optional sign and decimal digits, nothing else, within 32 bits.
bool PlainInteger(std::string_view v, int& r);
// A Boolean written as a plain integer: true above 0.
bool PlainFlag(std::string_view v, bool& r);
// The number's integer part (toward zero), within 32 bits.
bool NumberIntPart(std::string_view v, int& r);
// The number's integer part, within 0..255.
bool NumberByteIntPart(std::string_view v, std::uint8_t& r);
// The number rounded half to even, within 32 bits.
bool NumberRounded(std::string_view v, int& r);

// Value writers: numbers of tool and pass fields with a point ("5.0"); numbers of the header
// lines and the geometry files in the general format ("50", "0.25"), never with an exponent,
// so that the program's own reader always reads them back; Booleans as "0" or "1".
std::string TrimNumber(Extended v);
std::string GeneralNumber(Extended v);
inline const char* Flag01(bool b) {
    return b ? "1" : "0";
}

// Appends one line and its CR LF.
void AddSectionLine(std::string& Out, std::string_view Line);

// The lines of a text held in memory, as LoadFileLines gives those of a file.
TFileLines SplitFileLines(std::string_view Text);
// Reads a file's lines (8-bit code page, CR LF or LF; "\U+XXXX" escapes decoded); false when it
// does not exist or cannot be read.
bool LoadFileLines(const std::string& FileName, TFileLines& Lines);
// Writes the UTF-8 text into the file in the 8-bit code page (a character it lacks as its
// "\U+XXXX" escape, which LoadFileLines reads back), after the file's present content
// when Append is set, through the program folder's temporary file, so that a failed write leaves
// the file as it was. False (after an "Err:" log line) when it was not written.
bool WriteSectionFile(const std::string& FileName, const std::string& Text, bool Append);

// One field of a job-form line into its record.
template <typename Rec>
using TFieldReader = void (*)(Rec&, std::string_view);

// Reads the fields from the left with the readers in order; each needs a following ",", and the
// line's last field (when LastIsRest) takes the rest of the line. False when the line ended
// before the readers did.
template <typename Rec, std::size_t N>
bool ReadFields(TFieldScanner& Fields, Rec& R, const std::array<TFieldReader<Rec>, N>& Readers,
                bool LastIsRest) {
    std::string_view v;
    for (std::size_t i = 0; i < N; ++i) {
        if (LastIsRest && i + 1 == N) {
            Readers[i](R, Fields.Last());
            return true;
        }
        if (!Fields.Next(v)) {
            return false;
        }
        Readers[i](R, v);
    }
    return true;
}

// Readers of a number field and of a Boolean written as a plain integer (above 0 is on).
template <typename Rec, Extended Rec::*Field>
void NumberField(Rec& r, std::string_view v) {
    SectionNumber(v, r.*Field);
}
template <typename Rec, bool Rec::*Field>
void FlagField(Rec& r, std::string_view v) {
    PlainFlag(v, r.*Field);
}
