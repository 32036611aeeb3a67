// The external language file "Language/Language.ini": replaces the built-in Czech texts, the
// captions of the forms' controls (applied to each form by its object name when it is shown),
// the main menu's top items and the object-snap hints; and the help texts of the sort and
// clean-up filter dialogs.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

constexpr const char* LanguageFolder = "Language";
constexpr const char* LanguageFileName = "Language.ini";
constexpr const char* HelpSortFileName = "HelpSort.txt";
constexpr const char* HelpFiltrFileName = "HelpFiltr.txt";

enum class TLangTarget { Caption, Menu, Hint };

// One text for a control of a form: the control's object name as the program spells it.
struct TLangCaption {
    std::string Control;
    TLangTarget Target;
    std::string Text; // UTF-8, plain text
};

// Reads the language file once; without one, logs so and leaves every text built in.
void LoadLanguageFile();
// One line: the comment from the first ";" cut off, the rest trimmed; the key before the first
// "=" trimmed and upper-cased (a..z), the value all after it (its leading blanks kept). Without
// "=" the trimmed line is the key (case kept) and the value is empty.
void LangReadLine(const std::string& Line, std::string& Key, std::string& Value);
// Gives one key of the section (written without its brackets) its value; false when the section
// names nothing of that key.
bool LangApply(const std::string& Section, const std::string& Key, const std::string& Value);

// The captions the file gave the form with that object name, in the file's order (a control
// named twice keeps the later text); none for a form the file does not name. The form's own
// caption has its object name (or "Report" for the report dialog) as Control.
const std::vector<TLangCaption>& LangCaptionsOfForm(const std::string& FormName);
// The key of a form's own caption.
std::string LangFormTitleKey(const std::string& FormName);

// The help texts that replace the sort and filter dialogs' help memos.
extern std::optional<std::string> LangHelpSort;
extern std::optional<std::string> LangHelpFiltr;

// Every key the sections name for controls, as "[Section]" and key: what a complete file
// translates besides the text tables.
std::vector<std::pair<std::string, std::string>> LangControlKeys();

// Back to the built-in texts: no captions, no help texts, the dialogs' text records Czech.
void ResetLanguage();
