// The text replacement of CHANGETEXTS behind the dialog TChangeTextDialog: the piece of text to
// replace, by a constant text, the next number of a series or the next row of a table, in every
// selected text (inside selected groups too), and the reading of a table file.
#pragma once

#include "model/Entity.h"

#include <functional>
#include <string>
#include <vector>

enum class TChangeMode { ConstText, NumSeries, TableRow };

// What the dialog's controls hold when OK is pressed.
struct TChangeTextParams {
    std::string Replaced; // EditReplaced
    TChangeMode Mode = TChangeMode::NumSeries;
    std::string ConstText;         // EditConstText
    std::string Start;             // EditStart
    std::string Increment;         // EditInkrement
    std::vector<std::string> Rows; // the lines of Table
};

// The captions of the dialog.
extern const char* const ChTextCaption;

// The selected texts of the list, those inside selected groups counted too.
int CountSelectedTexts(Adresa First);

// OK: every selected text (in list order, groups walked in depth) gets its first occurrence of
// the replaced piece exchanged; a text that does not hold it uses up no number and no row. Bad
// numbers, or a series that would leave the integer range, are refused with a message and
// nothing changes. The operations that machine an edited text are queued and solved; a text
// left empty is deleted through the delete service.
void ChangeTextsOk(const TChangeTextParams& P);

// The memo's lines as the table's rows: the empty line after a last line break is none.
std::vector<std::string> TableRows(const std::string& Text);
// The lines of a table file, read as UTF-8, or as Windows-1250 when it is not valid UTF-8;
// false for a file that cannot be read or holds binary data (Rows then untouched).
bool ReadTableFile(const std::string& FileName, std::vector<std::string>& Rows);

// BtnLoadFile: the open dialog in the program folder; a chosen file's lines become Rows, a file
// that cannot be read as text is refused with a message and Rows kept. True when Rows changed.
bool ChangeTextLoadFile(std::vector<std::string>& Rows);

// The modal showing, installed by the Qt form; without one the dialog counts as cancelled.
void SetChangeTextDgShow(std::function<int()> show);
int ShowChangeTextDialog();
