// The common machining parameters as the dialog shows and takes them: the rapid feed in the
// chosen unit, the travel and plunge heights, the stock, its material and a note.
#pragma once

#include "tools/ToolRec.h"

#include <string>

// The label texts of the rapid feed; the language file may replace them.
extern std::string StrRapidmmps;
extern std::string StrRapidmmpm;
// Both labels back to their built-in texts.
void ResetRapidLabels();

const std::string& RapidLabel(TVelUnit Unit);

// The rapid feed typed in one unit shown in the other: false (Text kept) when it is no number.
bool ConvertRapidText(std::string& Text, TVelUnit From, TVelUnit To);

// The texts of the dialog's fields.
struct TGenParTexts {
    TVelUnit VelUnit = MmPerSec;
    std::string Rychloposuv;
    std::string PrejezdNadMat;
    std::string PrejezdNadUpin;
    std::string DepthToPlunge;
    std::string PocatekXY;
    std::string RozmerPolot;
    int MatIndex = 0;
    std::string Poznamka;
};

TGenParTexts GenParTextsOf(const TSpolParObr& Par);

// Stores the texts into Par. A number that does not evaluate keeps its stored value. A height
// below the material top or a rapid feed at or below zero would drive the rapids into the
// stock: those are refused with their log line and message, and nothing is stored (false).
bool StoreGenParams(const TGenParTexts& T, TSpolParObr& Par);
