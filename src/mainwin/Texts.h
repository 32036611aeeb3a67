// The run-time texts of the user interface (words, prompts, messages and names), filled with the
// built-in Czech texts and then partly replaced from the language file.
#pragma once

#include <array>
#include <string>

constexpr int PromptCount = 47;
constexpr int MsgCount = 147;
constexpr int MillTTypeCount = 9;
constexpr int LatheTTypeCount = 18;
constexpr int CoolantCount = 4;
constexpr int OpStatusCount = 5;
constexpr int SpecialLayerCount = 4; // layers 65..68

// The messages of a file that was not written: too little free space on the target's drive, or
// any other failure of the write.
constexpr int MsgNoSpace = 24;
constexpr int MsgNotWritten = 25;
// A number a file cannot take, and the file not written: "Špatné číslo - neuloženo".
constexpr int MsgNumberNotSaved = 28;

// Words of the status line, the menus, the about box and the layer hover hint.
extern std::string StrLayer, StrDir, StrSort, StrToolUp, StrToolDn, StrOn, StrOff;
extern std::string StrUndo; // followed by the name of the command that would be undone
extern std::string StrUpToDate, StrOutOfDate, StrUnknown;
extern std::string StrDepth, StrTool;
// The warning of the first commit into a library whose file was found damaged at start.
extern std::string StrDamagedLibReplaced;
extern std::string PrSelObject; // the prompt of every command that asks for a selection
// The layer dialog's input boxes and questions.
extern std::string StrDeleteLayer, StrInvalidLayer, StrNotEmptyLayer, StrInsertLayer,
    StrNotEmptyT64, StrFirstLayer, StrSecondLayer;

// The drawing statistics dialog's titles: the count table's corner and kind columns, the size
// table's rows.
extern std::string StrLayerObject, StrPoint, StrPline, StrGroup, StrText, Str3Dpline;
extern std::string StrLeftBottom, StrCenter, StrRightTop, StrSize;

// Names of the special layers, StrLayerName[layer - 65].
extern std::array<std::string, SpecialLayerCount> StrLayerName;

// Prompt and Msg are indexed from 1 as the program numbers them; slot 0 stays empty, and so does
// every message slot that has no text.
extern std::array<std::string, PromptCount + 1> Prompt;
extern std::array<std::string, MsgCount + 1> Msg;
extern std::array<std::string, MillTTypeCount> StrMillTType;
extern std::array<std::string, LatheTTypeCount> StrLatheTType;
extern std::array<std::string, CoolantCount> CoolantName;
extern std::array<std::string, OpStatusCount> OpStatusText; // indexed by TCamOp::Status

// Logs the start of the language set-up and fills every text with its built-in Czech text.
void InitLanguage();
// Fills every text with its built-in Czech text without logging (the start-up defaults).
void ResetTexts();

// Replaces the text that the language file holds under key in [section]; section and key are
// compared after upper-casing a..z. False when no replaceable text has that key: the value is
// then ignored. The value (UTF-8) is taken unchanged.
bool ReplaceLanguageText(const std::string& section, const std::string& key,
                         const std::string& value);
