// The pocket report: per kind of result of a fill run, whether it means an error and how many
// occurred; the drivers write the counts and show it after a run with thin or unreachable parts.
#pragma once

#include <array>
#include <functional>
#include <string>

// Rows 1..5 of the report's count column: groups the tool does not fit, closed areas, open
// areas, centre lines made, centre lines failed.
struct TReportCounts {
    int NoFit = 0;
    int ClosedAreas = 0;
    int OpenAreas = 0;
    int CenterLines = 0;
    int FailedCenterLines = 0;
};

// The counts the last caller wrote; the dialog shows them and never writes them.
TReportCounts& ReportCounts();
void ResetReportDg();

// The fixed texts of the grid, which the language file may replace: the three titles, the five
// kinds of result and the status words.
struct TReportDgTexts {
    std::string StrType = "Typ";
    std::string StrStatus = "Status";
    std::string StrCount = "Počet";
    std::string StrToolNotFit = "Nástroj se nevejde";
    std::string StrClosedRegions = "Uzavřené oblasti";
    std::string StrOpenRegions = "Otevřené oblasti";
    std::string StrSuccessAxis = "Povedené středovky";
    std::string StrFailAxis = "Nepovedené středovky";
    std::string StrError = "Chyba";
    std::string StrOk = "OK";
    std::string StrUnknown = "??";
};

extern TReportDgTexts ReportTexts;

// Columns 0 and 1 of the grid, row by row: the kind and its status.
std::array<std::array<std::string, 2>, 6> ReportGridTexts();

// Shows the report modally through the installed form.
void ShowReportDialog();
using TReportDgShow = std::function<void()>;
void SetReportDgShow(TReportDgShow show);
