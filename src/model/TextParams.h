// The text parameters record: the body of a text entity and the form in which texts are handed
// over.
#pragma once

#include "model/Types.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct TEntityRec;

// A text entity holds at most this many characters.
constexpr std::size_t MaxTextChars = 255;

// Bits of ParText::Justify above the position 0..8 (row * 3 + column).
constexpr std::uint8_t JustifyPositionMask = 0x0F;
constexpr std::uint8_t JustifyTrueType = 0x80;
constexpr std::uint8_t JustifyBold = 0x40;
constexpr std::uint8_t JustifyItalic = 0x20;

struct ParText {
    Osy Base;                 // SHP: origin of the first character's shape; TrueType: (0, 0)
    Extended Vyska = 0;       // capital height, mm
    Extended WidthFactor = 1; // horizontal stretch
    Extended Rotate = 0;      // base-line direction, radians in [0, 2 pi]
    Extended Zkos = 0;        // SHP: slant in radians; TrueType: extra spacing in % of the height
    bool MirrorY = false;
    Osy Origin; // insertion point, where the Justify point of the text box lies
    std::uint8_t Justify = 0;
    Osy WinMin, WinMax;             // envelope of what the text draws
    Osy EnvP1, EnvP2, EnvP3, EnvP4; // corners of the text box
    std::string JmFontu;            // SHP slot name ("MF01.SHP") or TrueType family name
    std::string Text;               // the characters, UTF-8
    Extended MeziRadky = 0;         // line spacing of multi-line input; not kept in a text entity
    TEntityRec* AdrGroup = nullptr; // owned outline group of a TrueType text, or none
};

inline int JustifyPosition(const ParText& t) {
    return t.Justify & JustifyPositionMask;
}
inline int JustifyRow(const ParText& t) {
    return JustifyPosition(t) / 3;
}
inline int JustifyColumn(const ParText& t) {
    return JustifyPosition(t) % 3;
}
inline bool IsTrueTypeText(const ParText& t) {
    return (t.Justify & JustifyTrueType) != 0;
}
inline bool IsBoldText(const ParText& t) {
    return IsTrueTypeText(t) && (t.Justify & JustifyBold) != 0;
}
inline bool IsItalicText(const ParText& t) {
    return IsTrueTypeText(t) && (t.Justify & JustifyItalic) != 0;
}

// The three text records of the program: the work record every text operation, dialog, command
// and reader exchanges text parameters through; the style of new texts; the dimension style.
extern ParText WorkText;
extern ParText TextStyle;
extern ParText DimTextStyle;

// The defaults the main window sets at creation: the style in the built-in font, 5 mm high,
// and the dimension style a copy of it. The work record starts empty.
void ResetTextParams();
