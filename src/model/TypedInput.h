// Typed numbers and points read from the command line and the dialogs, and numbers written as
// text into the program's files; always with a decimal point, never the locale's.
#pragma once

#include "model/Types.h"

#include <cstdint>
#include <string>
#include <string_view>

// Evaluates a typed number: a decimal comma counts as a point, anything from the first blank on
// is dropped, and "+", "-", "*", "/" apply strictly from left to right (2+3*4 is 20); a leading
// "-" subtracts from 0. On failure Res is undefined and, with ShowInvalid, " = INVALID" is
// appended to the command line's echo of the input.
bool EvalExpr(std::string S, Extended& Res, bool ShowInvalid);

// The plain numbers EvalExpr reads most often, without its copies: an optional "-", digits and
// decimals after a point or a comma, 18 digits at most. False for anything else (which EvalExpr
// may still read); Res is then left as it was.
bool ReadPlainDecimal(std::string_view S, Extended& Res);

// A whole number as a dialog's edit holds it: an optional sign and digits, blanks around allowed,
// within the 32-bit range.
bool ReadInteger(const std::string& Text, std::int32_t& Value);

// Reads a point typed as two numbers separated by a blank: "x y" absolute, "@dx dy" relative to
// Base, "<d a" (or "@<d a") at distance d and angle a (degrees, counter-clockwise) from Base.
// Res is left untouched on failure.
bool ParseCoordInput(const std::string& S, const Osy& Base, Osy& Res);

// 1-based position of the first "+", "-", "*" or "/" in S; 0 when there is none.
int FirstOperatorPos(const std::string& S);

// The number format of every file the program writes: fixed point, rounded to 18 significant
// digits, trailing zeros cut but at least one decimal kept (100 -> "100.0", 1234.1 -> "1234.1").
void FloatToTrimText(Extended Value, std::string& S);
// The platform's general number format of the dialogs, their log lines, the settings and the
// header lines of the tool sections: rounded
// to 15 significant digits, trailing zeros and a bare point dropped ("50", "0.25"), always in
// fixed notation with a point: an exponent would not read back, since EvalExpr takes its sign
// for an operator.
std::string FloatToGeneralText(Extended Value);
// The number formats of the settings (DecNum, DimDecForm): "0.000" writes three decimals, a "#"
// after the point a decimal written only where it is not zero ("0.00#": 1.5 -> "1.50", 1.125 ->
// "1.125"). Rounded half to even, always with a decimal point; a value that rounds to zero has
// no minus sign.
std::string FormatDecimal(Extended Value, const std::string& Format);
// The same as a value, for building messages and log lines.
inline std::string FloatTrimmed(Extended Value) {
    std::string s;
    FloatToTrimText(Value, s);
    return s;
}

// The text without the blanks and control characters (bytes up to 32) at either end.
std::string TrimBlanksAndControls(const std::string& S);
// Upper-cases a..z only, whatever the locale; every other byte is kept as it is.
void UpperAscii(const std::string& S, std::string& R);
// The same for the 8-bit (Windows-1250) texts of the SHP fonts and shape codes: bytes from 0x80
// up are left alone, so the two conversions are one.
inline void UpperAsciiAnsi(const std::string& S, std::string& R) {
    UpperAscii(S, R);
}

void BoolToLowerText(bool B, std::string& S);
