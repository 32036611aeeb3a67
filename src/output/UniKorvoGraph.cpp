#include "output/UniKorvoGraph.h"

#include "formats/HpglNum.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "model/UniSpace.h"
#include "output/OutProgram.h"
#include "output/OutRun.h"
#include "output/OutTexts.h"
#include "output/OutWalk.h"
#include "output/UniGcodeCfg.h"
#include "output/UniOutPline.h"
#include "tools/ToolPasses.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Depths and heights go out in hundredths of a millimetre.
constexpr Extended HundredthsPerMm = 100;
// The machine takes feeds of 1 to 35 only.
constexpr Extended MinExpFeed = 1;
constexpr Extended MaxExpFeed = 35;
// The largest coordinate whose plotter units fit the machine's 32-bit numbers, in mm.
constexpr Extended MaxExpCoordinate = static_cast<Extended>(INT_MAX) / ExpStepsPerMm;
// A pass depth or height is held to the machine's numbers rather than overflow the rounding.
constexpr Extended MaxHundredths = static_cast<Extended>(INT_MAX);

TTextDialect& Exp(TOutRun& Run) {
    return static_cast<TTextDialect&>(Run.Out);
}

void WriteExpMotor(TTextDialect& d, Extended Speed) {
    d.Line(Speed > Epsilon ? "!MC 1;" : "!MC 0;");
}

std::string ExpFeed(Extended Feed) {
    // A feed that is no number at all takes the slowest.
    const Extended f = Feed >= MinExpFeed ? std::min(Feed, MaxExpFeed) : MinExpFeed;
    return std::to_string(RoundHalfEven(f));
}

std::string Hundredths(Extended Mm) {
    const Extended v = std::isnan(Mm) ? 0 : Mm * HundredthsPerMm;
    return std::to_string(RoundHalfEven(std::clamp(v, -MaxHundredths, MaxHundredths)));
}

void WriteExpSpeeds(TTextDialect& d, Extended Depth, Extended PlungeFeed, Extended Feed,
                    Extended Travel) {
    d.Line("VS " + ExpFeed(Feed) + "; !VZ " + ExpFeed(PlungeFeed) + "; !PZ " + Hundredths(Depth) +
           "," + Hundredths(Travel) + ";");
}

// The motor and speeds lines of pass k; the plunge feed by the plunge settings of the object
// kind when the pass has none of its own.
void WritePassHeader(TOutRun& Run, int k, int Kind) {
    const TTool& t = Run.Tool();
    const TToolPass& p = t.Pruchod[k];
    WriteExpMotor(Exp(Run), p.Otacky);
    WriteExpSpeeds(Exp(Run), p.Hloubka, PlungeFeed(t, k, Kind), p.Posuv,
                   Glob.SpolParObr.PrejezdNadMat);
}

long Steps(Extended Mm) {
    long s = 0;
    // Coordinates were checked against the limit before the object was written.
    HpglSteps(Mm, ExpStepsPerMm, s);
    return s;
}

void WriteExpMove(TTextDialect& d, const Osy& P) {
    d.Line(HpglPa(Steps(P.x), Steps(P.y)));
}

// An arc so flat that its centre lies beyond the machine's numbers is written as its chord.
void WriteExpArc(TTextDialect& d, const Osy& A, const Osy& B, Extended Alfa) {
    Osy c;
    Extended r = 0;
    ArcCenter(A, B, Alfa, c, r);
    long cx = 0;
    long cy = 0;
    if (!HpglSteps(c.x, ExpStepsPerMm, cx) || !HpglSteps(c.y, ExpStepsPerMm, cy)) {
        WriteExpMove(d, B);
        return;
    }
    d.Line("AA" + std::to_string(cx) + "," + std::to_string(cy) + "," +
           FloatTrimmed(Alfa * 180 / Pi));
}

void PointGeometry(TTextDialect& d, const Osy& P) {
    WriteExpMove(d, P);
    d.Line("PD;");
    d.Line("PU;");
}

void PlineGeometry(TTextDialect& d, const TPlineRec& p) {
    WriteExpMove(d, p.Start);
    d.Line("PD;");
    Osy prev = p.Start;
    for (const TVertex& v : p.V) {
        if (IsStraight(v.Angle)) {
            WriteExpMove(d, v.P);
        } else {
            WriteExpArc(d, prev, v.P, v.Angle);
        }
        prev = v.P;
    }
    d.Line("PU;");
}

// One object of the current layer: its geometry once (pass by pass), or, object by object,
// every pass with its header.
template <class TGeometry>
void WriteExpObject(TOutRun& Run, Adresa Adr, int Kind, TGeometry Geometry) {
    if (Adr->Layer != Run.CurLayer) {
        return;
    }
    if (!ObjectWithin(Adr, MaxExpCoordinate)) {
        RefuseObject(Run, Adr, RefuseBeyondNumbers);
        return;
    }
    const TTool& t = Run.Tool();
    if (t.Obrob == CelyPruchod) {
        Geometry();
        return;
    }
    const int n = PassCount(t);
    for (int k = 1; k <= n; ++k) {
        WritePassHeader(Run, k, Kind);
        Geometry();
    }
}

void WriteExpPoint(TOutRun& Run, Adresa Adr, int) {
    WriteExpObject(Run, Adr, pkPoint, [&] { PointGeometry(Exp(Run), AsPoint(Adr)->P); });
}

void WriteExpPline(TOutRun& Run, Adresa Adr, int) {
    if (Adr->Layer != Run.CurLayer) {
        return;
    }
    WriteExpObject(Run, Adr, ChoosePlunge(Run, Adr).Kind,
                   [&] { PlineGeometry(Exp(Run), *AsPline(Adr)); });
}

// The horizontal segments of a 3-D polyline, as the 2-D record they make, freed afterwards.
void WriteExpSpace(TOutRun& Run, Adresa Adr, int Pass) {
    if (Adr->Layer != Run.CurLayer) {
        return;
    }
    TEnSpace::WithOnly2D(Adr, [&](Adresa flat) {
        WriteObject(Run, flat, Pass, {WriteExpPoint, WriteExpPline, WriteExpSpace});
    });
}

constexpr TObjectWriters ExpWriters = {WriteExpPoint, WriteExpPline, WriteExpSpace};

std::string LayerText(int la) {
    return "(La:" + std::to_string(la) + ")";
}

TLayerResult WriteExpLayer(TOutRun& Run, bool All) {
    const int la = Run.CurLayer;
    const TTool& t = Run.Tool();
    TTextDialect& d = Exp(Run);
    // The name ends at the label's ";": one of its own would turn the rest into commands.
    d.Line("!LB T" + std::to_string(la) + "=" + OneLineTextWithout(t.JmNastroje, {";"}) + ";");
    const int n = PassCount(t);
    if (t.Obrob == CelyPruchod) {
        if (n == 0) {
            LogAdd("Err:No pass in layer " + LayerText(la));
            Run.Refused.push_back(std::string(RefuseNoPass) + " " + LayerText(la));
            return TLayerResult::Stop;
        }
        for (int k = 1; k <= n; ++k) {
            // One header serves every object of the pass: the plunge settings of open paths.
            WritePassHeader(Run, k, pkOpen);
            WriteDrawing(Run, All, k, ExpWriters);
        }
    } else {
        if (n == 0) {
            LogAdd("Err:No pass in layer " + LayerText(la));
            Run.Refused.push_back(std::string(RefuseNoPass) + " " + LayerText(la));
        }
        WriteDrawing(Run, All, 1, ExpWriters);
    }
    WriteExpMotor(d, 0);
    return TLayerResult::Written;
}

} // namespace

bool SaveEXP(const std::string& FileName, bool All) {
    LogAdd("Sys:Save EXP Start (" + FileName + ")");
    TTextDialect d;
    TOutRun run(d);
    d.Line("IN; PA; PU;");
    WriteExpMotor(d, 0);
    d.Line("DR 0;");
    for (int la = 1; la <= ToolLayerCount; ++la) {
        if (!LayerToWrite(la)) {
            continue;
        }
        run.CurLayer = static_cast<std::uint8_t>(la);
        if (WriteExpLayer(run, All) == TLayerResult::Stop) {
            // The stop is listed with what was left out before it.
            ReportRefused(run);
            LogAdd("Sys:Save Exp End");
            return false;
        }
    }
    d.Line("!OP;");
    d.Line("!JF;");
    const bool written = WriteProgramFile(FileName, d.Text, "EXP");
    if (written) {
        ReportRefused(run);
    }
    LogAdd("Sys:Save Exp End");
    return written;
}
