/*
 * Builds the sheet as one string, the job values from Glob first and then a block per tool of the
 * table passed in. Saving does this for ToolCopy and replaces the file's content.
 */
#include "tools/ToolReport.h"

#include "model/Geom.h"
#include "model/Global.h"
#include "tools/ToolData.h"
#include "tools/ToolSection.h"

#include <cstdio>

namespace {

std::string PassLine(int i, const TToolPass& p) {
    char buf[128];
    // The widths are minimums, so a larger number pushes its row wider; snprintf cuts the row at
    // 127 characters.
    std::snprintf(buf, sizeof buf, "   %2d    %7.3Lf  %7.3Lf  %7.3Lf   %6.0Lf", i, p.Hloubka,
                  p.Zapich, p.Posuv, p.Otacky);
    return buf;
}

bool InUse(const TToolPass& p) {
    return p.Hloubka > -Epsilon;
}

} // namespace

std::string ToolReportText(const TToolArr& Tools) {
    const TSpolParObr& par = Glob.SpolParObr;
    std::string out;
    AddSectionLine(out, "Jméno souboru: " + Glob.JmSouboru);
    AddSectionLine(out, "  PocatekXY:   " + par.PocatekXY);
    AddSectionLine(out, "  RozmerPolot: " + par.RozmerPolot);
    AddSectionLine(out, "  MatPolot:    " + par.MatPolot);
    AddSectionLine(out, "  Poznamka:    " + par.Poznamka);
    AddSectionLine(out, "");
    for (int k = TToolArr::Lowest; k <= TToolArr::Highest; ++k) {
        const TTool& t = Tools[k];
        if (!InUse(t.Pruchod[1])) {
            continue;
        }
        AddSectionLine(out, "T" + std::to_string(k) + ": " + t.JmNastroje + " " + t.Poznamka);
        AddSectionLine(out, "Pruchod  Hloubka   Zapich    Posuv   Otacky");
        for (int i = 1; i <= ToolPassCount; ++i) {
            // Gaps keep their numbers: with passes 1 and 3 in use the rows read 1 and 3.
            if (InUse(t.Pruchod[i])) {
                AddSectionLine(out, PassLine(i, t.Pruchod[i]));
            }
        }
        AddSectionLine(out, "");
    }
    return out;
}

bool SaveToolReport(const std::string& FileName) {
    return WriteSectionFile(FileName, ToolReportText(ToolCopy), false);
}
