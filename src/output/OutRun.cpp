/*
 * Holds what the program writers share around one export: the run's own data, the splitting of
 * arcs into chords, the rules for counting passes and for the height above the first one, and the
 * list of refused objects. Refusals gather in the run as the objects are met and are shown
 * together by ReportRefused at the end.
 */
#include "output/OutRun.h"

#include "model/Geom.h"
#include "model/Global.h"
#include "model/UniLog.h"
#include "output/OutTexts.h"
#include "platform/Ui.h"

#include <algorithm>
#include <cmath>

TOutRun::~TOutRun() {
    // The run owns its clamp list; copying a run is deleted, so two runs cannot free the same
    // list.
    ListFree(ClampFirst, ClampLast);
}

const TTool& TOutRun::Tool() const {
    return Glob.Tool[CurLayer];
}

void WriteChords(TOutDialect& Out, const Osy& C, Extended R, Extended StartDir, Extended Alfa,
                 Extended MaxErr, const Osy3D* Helix) {
    long long n = 1;
    if (MaxErr < R) {
        // A chord spanning the angle step leaves the arc by R * (1 - cos(step / 2)) at most, which
        // solved for step gives this line; MaxErr must be above 0. With R 10 and MaxErr 0.01 the
        // step is about 0.0894, so a quarter turn takes 17 + 1 = 18 chords. When MaxErr reaches R,
        // one chord to the end point is enough.
        const Extended step = 2 * std::acos((R - MaxErr) / R);
        n = static_cast<long long>(std::trunc(std::fabs(Alfa) / step)) + 1;
    }
    for (long long i = 1; i <= n; ++i) {
        const Extended f = static_cast<Extended>(i) / static_cast<Extended>(n);
        const Osy p = PolarOsy(C, R, StartDir + Alfa * f);
        if (Helix != nullptr) {
            Out.XYZ(false, {p.x, p.y, Helix[0].z + (Helix[1].z - Helix[0].z) * f});
        } else {
            Out.XY(false, p);
        }
    }
}

bool ArcNearlyCloses(Extended Alfa) {
    return std::fabs(Alfa) > Pi + Epsilon;
}

Osy3D ArcHalfway(const Osy3D& S, const Osy3D& E, Extended Alfa) {
    Osy m;
    ArcMidPoint({S.x, S.y}, {E.x, E.y}, Alfa, m);
    return {m.x, m.y, (S.z + E.z) / 2};
}

int PassCount(const TTool& Tool) {
    int n = 0;
    // The table is read from index 1 and the first negative depth ends it: depths of 2, -1 and 5
    // count as one pass. A depth of 0 still counts.
    while (n < ToolPassCount && Tool.Pruchod[n + 1].Hloubka > -Epsilon) {
        ++n;
    }
    return n;
}

Extended FirstPassTop(const TTool& Tool) {
    const Extended rapid = Tool.HloubkaRychloposuvem;
    // A rapid depth of 3 over a first pass of 2 gives -2, one of 1 gives -1.
    return PassCount(Tool) > 0 ? -std::fmin(rapid, Tool.Pruchod[1].Hloubka) : -rapid;
}

void RefuseObject(TOutRun& Run, Adresa Adr, std::string_view Reason) {
    // The whole text serves as the key for duplicates, so an object refused for two different
    // reasons is listed twice.
    const std::string what = std::string(Reason) + " (Adr:" + AdrText(Adr) +
                             ", La:" + std::to_string(Run.CurLayer) + ")";
    // Pass by pass the same object comes once per pass: it is left out, and listed, once.
    if (std::find(Run.Refused.begin(), Run.Refused.end(), what) != Run.Refused.end()) {
        return;
    }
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

namespace {

bool Within(const Osy& p, Extended Limit) {
    return std::fabs(p.x) <= Limit && std::fabs(p.y) <= Limit;
}

} // namespace

bool ObjectWithin(Adresa Adr, Extended Limit) {
    switch (Adr->Kind) {
    case ekPoint:
        return Within(AsPoint(Adr)->P, Limit);
    case ekPline: {
        const TPlineRec& p = *AsPline(Adr);
        return Within(p.Start, Limit) &&
               std::all_of(p.V.begin(), p.V.end(),
                           [Limit](const TVertex& v) { return Within(v.P, Limit); });
    }
    // Any kind other than point and polyline is read as a 3-D polyline, so callers must pass only
    // these three.
    default: {
        const TSpaceRec& s = *AsSpace(Adr);
        return Within({s.Start.x, s.Start.y}, Limit) && std::fabs(s.Start.z) <= Limit &&
               std::all_of(s.V.begin(), s.V.end(), [Limit](const TVertex3D& v) {
                   return Within({v.P.x, v.P.y}, Limit) && std::fabs(v.P.z) <= Limit;
               });
    }
    }
}
