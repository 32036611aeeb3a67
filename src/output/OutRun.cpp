#include "output/OutRun.h"

#include "model/Geom.h"
#include "model/Global.h"
#include "model/UniLog.h"
#include "output/OutTexts.h"
#include "platform/Ui.h"

TOutRun::~TOutRun() {
    ListFree(ClampFirst, ClampLast);
}

const TTool& TOutRun::Tool() const {
    return Glob.Tool[CurLayer];
}

int PassCount(const TTool& Tool) {
    int n = 0;
    while (n < ToolPassCount && Tool.Pruchod[n + 1].Hloubka > -Epsilon) {
        ++n;
    }
    return n;
}

void RefuseObject(TOutRun& Run, Adresa Adr, std::string_view Reason) {
    const std::string what = std::string(Reason) + " (Adr:" + AdrText(Adr) +
                             ", La:" + std::to_string(Run.CurLayer) + ")";
    LogAdd("Err:Object not written, " + what);
    Run.Refused.push_back(what);
}

void ReportRefused(const TOutRun& Run) {
    if (Run.Refused.empty()) {
        return;
    }
    std::string text = MsgObjectsNotWritten;
    for (const std::string& r : Run.Refused) {
        text += "\n" + r;
    }
    TheUi().ShowMessage(text);
}
