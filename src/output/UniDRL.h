// The drill data file (".drl"): the full circles of the drawing as holes sorted by diameter,
// and such a file read back as points; with the line and address reading that the G-code
// reader shares.
#pragma once

#include "model/Types.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One hole, in hundredths of a millimetre.
struct TDrillHole {
    std::uint16_t Dia = 0;
    std::uint16_t X = 0;
    std::uint16_t Y = 0;
};

// The file names at most this many tools (diameters), T1 to T99.
constexpr int MaxDrillTools = 99;

// Writes the circles of the drawing (All) or the selected ones as drill data to FileName.
// Reports through the log, messages and the file.
void SaveDRL(const std::string& FileName, bool All);
// Appends a point per hole line of the file to the drawing; Min and Max stay as they are.
void LoadDRL(const std::string& FileName, Osy& Min, Osy& Max);

// The holes by diameter, ascending, in the order the writer's quicksort leaves holes of one
// diameter (part of the output).
void SortDrillHoles(std::vector<TDrillHole>& Tab);

// The lines of a machine file read whole into Text: a line ends at LF, CR LF or a bare CR.
class TMachineLines {
public:
    explicit TMachineLines(std::string_view Text) : text_(Text) {}
    // The next line, its line end cut; false at the end of the text.
    bool Next(std::string_view& Line);

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// The line as the readers take it: blanks and control characters cut from both ends, a to z
// upper-cased.
std::string PrepareMachineLine(std::string_view Raw);

// The number of an address word whose letter stands at Line[At]: after the letter and any
// blanks, the characters "-", "." and digits up to the first other one. End receives where
// that text ends; true when it is a decimal number (one point at most, a digit, a "-" only in
// front), with its value in Value.
bool ReadAddressNumber(std::string_view Line, std::size_t At, std::size_t& End, Extended& Value);

// ReadDrlCoord: the number after the first Letter of the line; false (Value unchanged) when the
// letter is missing or its number is not valid.
bool ReadDrlCoord(char Letter, std::string_view Line, Extended& Value);
