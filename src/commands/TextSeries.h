// The text-series special TPexlinDialog: one output file per value of a number series or per
// line of a table, each the drawing with the placeholder in its first text that holds it replaced
// by that value. The drawing keeps its own text.
#pragma once

#include "model/Entity.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

// The most files one series writes, as the dialog's label promises.
constexpr std::int64_t MaxSeriesFiles = 9999;

// What the dialog's controls hold when MDF or PLT is pressed; the defaults are the form's.
struct TPexlinParams {
    std::string EditReplaced;
    bool RBtnNumber = true; // else RBtnTable
    std::string EditStart = "0001";
    std::string EditInkrement = "1";
    std::string EditEnd = "3";
    std::string Table; // the memo's text, one replacement per line
    std::string EditName = "AA";
    std::string EditFirst = "1";
};

extern const char* const PexlinCaption;
extern const char* const PexlinGroupReplaced;
extern const char* const PexlinNumberCaption;
extern const char* const PexlinStartLabel;
extern const char* const PexlinIncrementLabel;
extern const char* const PexlinEndLabel;
extern const char* const PexlinTableCaption;
extern const char* const PexlinFromFileCaption;
extern const char* const PexlinClearCaption;
// The explanatory labels, top to bottom.
extern const char* const PexlinNameNote;
extern const char* const PexlinFirstNote;
extern const char* const PexlinExampleNote;
extern const char* const PexlinCountNote;
extern const char* const PexlinPadNote;
extern const char* const PexlinPadNote2;

// The first top-level text whose text holds Replaced; null when Replaced is empty or none does.
Adresa FindSeriesText(const std::string& Replaced);
// Text with the first occurrence of Replaced exchanged for By, cut to the longest text.
std::string MakeSeriesText(const std::string& Text, const std::string& Replaced,
                           const std::string& By);
// Value in decimal with "0"s between its sign and its digits up to Width characters; a longer
// number is not cut.
std::string SeriesNumber(std::int64_t Value, std::size_t Width);
// The file for the series number Counter: Name + "_" + Counter + ".PLT" or ".MDF" in the current
// working folder (ChosenFileFolder, the program folder before any file was chosen).
std::filesystem::path SeriesFileName(const std::string& Name, std::int64_t Counter, bool Hpgl);

// MDF (OutputHpgl false) or PLT: a file per value of the series, each written with the found
// text's placeholder replaced, and the text restored after each, whatever the writer did. Bad
// fields and a series of more than MaxSeriesFiles files are refused with their message before
// any file is written; a file that could not be written ends the series. Returns the number of
// files written.
int PexlinOutput(const TPexlinParams& P, bool OutputHpgl);

// The modal showing, installed by the Qt form; without one nothing is shown.
void SetPexlinShow(std::function<void()> Show);
void ShowPexlinDialog();
