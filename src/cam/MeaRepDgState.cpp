#include "cam/MeaRepDgState.h"

#include "model/UniLog.h"

const std::array<std::array<std::string, 2>, 6> ReportTexts = {{
    {"Typ", "Status"},
    {"Nástroj se nevejde", "Chyba"},
    {"Uzavřené oblasti", "OK"},
    {"Otevřené oblasti", "??"},
    {"Povedené středovky", "OK"},
    {"Nepovedené středovky", "Chyba"},
}};
const std::string ReportCountTitle = "Počet";

namespace {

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

void ShowReportDialog() {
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
