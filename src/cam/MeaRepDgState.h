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

// The fixed texts of the grid, row by row: kind and status.
extern const std::array<std::array<std::string, 2>, 6> ReportTexts;
extern const std::string ReportCountTitle;

// Shows the report modally through the installed form.
void ShowReportDialog();
using TReportDgShow = std::function<void()>;
void SetReportDgShow(TReportDgShow show);
