// The plain side of the text parameters dialog: the list of fonts the program can use, the
// fields the dialog shows for a text record and what they commit on OK, and the shape-font
// preview. The dialog edits a copy of the work record and commits it only on OK, so that Cancel
// leaves the work record as it was.
#pragma once

#include "model/TextParams.h"
#include "model/Types.h"

#include <functional>
#include <string>
#include <vector>

class Canvas;

// A font name is a shape font when it ends in ".SHP" (any case); every other is TrueType.
bool IsShapeFontName(const std::string& Name);

// The loaded shape fonts (their slot names), the installed outline font families and the
// Windows faces Arial, Times New Roman and Courier New, in one list sorted without regard to
// case; no name twice.
std::vector<std::string> BuildTextFontList();
// The installed outline (TrueType and OpenType) families as fontconfig names and orders them.
std::vector<std::string> OutlineFamilies();
// The list the dialog shows, built when the dialog is made; the drawing readers consult it.
const std::vector<std::string>& TextFontList();
void SetTextFontList(std::vector<std::string> List);
// The row of Name in List compared without regard to case, or -1.
int TextFontRow(const std::vector<std::string>& List, const std::string& Name);
// The list's name as the grid shows it: a shape font without its ".SHP".
std::string FontRowCaption(const std::string& Name);

// The texts of the dialog's fields.
struct TTextFields {
    std::string Text, Vyska, WidthFactor, Zkoseni, Rotace, MeziRadky, OriginX, OriginY;
    bool Mirror = false;
    int Position = 0; // the justification 0..8, row * 3 + column, row 0 bottom
};

// The two captions of the slant-or-spacing field, which the language file may replace.
struct TTextDgTexts {
    std::string LabAngle = "Zkosení";       // shape font: the slant in degrees
    std::string LabSpace = "Proložka % Vv"; // TrueType font: the spacing in percent
};

extern TTextDgTexts TextDgTexts;

// The fields for a record, the slant in degrees for a shape font, the spacing as it is for a
// TrueType font (the kind taken from the record's font name).
TTextFields TextToFields(const ParText& T);

// The field readers: each gives false, and leaves Value as it was, for text that does not read
// as a number (EvalExpr) or a value the text operations cannot take.
// Height and width factor: every number but 0 (the text's layout divides by both).
bool ReadTextHeight(const std::string& Text, Extended& Value);
bool ReadWidthFactor(const std::string& Text, Extended& Value);
// Shape font: a slant of more than -89 and at most 89 degrees, stored in radians. TrueType: the
// letter spacing in percent of the height, stored as typed.
bool ReadSlantOrSpacing(const std::string& Text, bool ShapeFont, Extended& Value);
// Any number (degrees to radians for the rotation).
bool ReadRotation(const std::string& Text, Extended& Value);
bool ReadPlainNumber(const std::string& Text, Extended& Value);

// OK: the fields into T. FontName (empty: the font stays as T has it) becomes T.JmFontu, cut to
// 37 characters; the kind of T.JmFontu then decides the slant and the TrueType bits.
void FieldsToText(const TTextFields& F, const std::string& FontName, bool Bold, bool Italic,
                  ParText& T);

// The text the shape-font preview writes: Text, or "Text" when it is empty, with every accented
// letter made plain when the font draws no háček (č no larger than c).
std::string ShapePreviewText(const std::string& FontName, const std::string& Text);
// Draws the preview of Params in the shape font FontName on a Width x Height canvas (filled
// white, strokes red, two pixels wide). The work record is left as it was.
void DrawShapePreview(Canvas& Canv, int Width, int Height, const std::string& FontName,
                      const std::string& Text, const ParText& Params);

// The dialog as the text commands show it, installed by the Qt form: OK (mrOk) commits the
// fields into the work record, anything else leaves it as it was. OriginEnabled: the insertion
// point can be edited (off when several texts are edited at once).
struct TTextDialogForm {
    std::function<int(bool OriginEnabled)> Show;
};
TTextDialogForm& TextDialogForm();
// True when the user closed the dialog with OK (the work record then holds the new parameters);
// false after Cancel, or when no dialog is installed.
bool EditTextParams(bool OriginEnabled = true);
