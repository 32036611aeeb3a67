/*
 * Holds the report's counts, texts and show hook apart from any widget, so callers can fill and
 * request the report without Qt.
 */
#include "cam/MeaRepDgState.h"

#include "model/UniLog.h"

TReportDgTexts ReportTexts;

namespace {

// Created on first use, so a form can be installed even during static initialisation.
TReportDgShow& ShowHook() {
    static TReportDgShow hook;
    return hook;
}

} // namespace

TReportCounts& ReportCounts() {
    static TReportCounts counts;
    return counts;
}

void ResetReportDg() {
    ReportCounts() = TReportCounts{};
}

std::array<std::array<std::string, 2>, 6> ReportGridTexts() {
    const TReportDgTexts& t = ReportTexts;
    return {{
        {t.StrType, t.StrStatus},
        {t.StrToolNotFit, t.StrError},
        {t.StrClosedRegions, t.StrOk},
        {t.StrOpenRegions, t.StrUnknown},
        {t.StrSuccessAxis, t.StrOk},
        {t.StrFailAxis, t.StrError},
    }};
}

void ShowReportDialog() {
    // With no form installed, calling the empty function would throw; the open and close are only
    // logged.
    if (!ShowHook()) {
        LogAdd("Sys:PockerRepDg Open");
        LogAdd("Sys:PocketRepDg Close");
        return;
    }
    ShowHook()();
}

void SetReportDgShow(TReportDgShow show) {
    ShowHook() = std::move(show);
}
