#include "output/UniNcp.h"

#include "mainwin/FormState.h"
#include "mainwin/Main.h"
#include "mainwin/Texts.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/Selection.h"
#include "model/UniLog.h"
#include "model/UniSpace.h"
#include "output/OutRun.h"
#include "output/OutTexts.h"
#include "output/OutWalk.h"
#include "output/UniGcodeCfg.h"
#include "output/UniOutClamp.h"
#include "output/UniOutPline.h"
#include "platform/Clock.h"
#include "platform/SafeFile.h"
#include "platform/Ui.h"
#include "tools/ToolFileText.h"
#include "tools/ToolPasses.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>

namespace {

constexpr int MsgPointUnderClamp = 37;
constexpr int MsgPlineUnderClamp = 38;
constexpr int MsgWrongToolOrClamp = 39;
constexpr Extended Micro = 1000;
// The plunge starts this far (mm) above the previous pass.
constexpr Extended PlungeClearance = 0.5L;
// The largest coordinate the format's integers hold, in mm.
constexpr Extended MaxCoordinate = static_cast<Extended>(INT_MAX) / Micro;

std::string La(int la) {
    return "(La:" + std::to_string(la) + ")";
}

// The words of the NCP language; every move line is written, repeated or not.
class TNcpDialect final : public TOutDialect {
public:
    void Line(std::string_view T) override {
        Text += T;
        Text += "\r\n";
    }
    void Spindle(Extended, Extended) override {}
    void Coolant(TChlaz, Extended) override {}
    void Feed(bool, Extended) override {}
    void Z(bool Rapid, Extended Zv) override {
        Line(std::string(Rapid ? "FASTABS Z" : "MOVEABS Z") + NcpNumber(Zv));
    }
    void XY(bool Rapid, const Osy& P) override {
        Line(std::string(Rapid ? "FASTABS X" : "MOVEABS X") + NcpNumber(P.x) + " Y" +
             NcpNumber(P.y));
    }
    void XYZ(bool Rapid, const Osy3D& P) override {
        Line(std::string(Rapid ? "FASTABS X" : "MOVEABS X") + NcpNumber(P.x) + " Y" +
             NcpNumber(P.y) + " Z" + NcpNumber(P.z));
    }
    void Arc(const Osy& S, const Osy& E, Extended Alfa) override {
        Osy C;
        Extended R = 0;
        ArcCenter(S, E, Alfa, C, R);
        Line(std::string(Alfa > 0 ? "CCWABS I" : "CWABS I") + NcpNumber(C.x) + " J" +
             NcpNumber(C.y) + " X" + NcpNumber(E.x) + " Y" + NcpNumber(E.y));
    }
    void HelixArc(const Osy3D&, const Osy3D& E, Extended) override { XYZ(false, E); }
    void PassStart(const TTool&, int) override {}
    void Approach(const TTool&, const Osy&, Extended, bool) override {}
    void Retract(const TTool&, Extended, bool) override {}
    void PointPlunge(const TTool&, int, Extended, Extended) override {}

    std::string Text;
    bool SpindleOn = false;
    bool CoolantOn = false;
};

TNcpDialect& Ncp(TOutRun& Run) {
    return static_cast<TNcpDialect&>(Run.Out);
}

// The spindle and coolant of pass k, written at every pass.
void PassBlocks(TNcpDialect& d, const TTool& t, int k) {
    const Extended speed = t.Pruchod[k].Otacky;
    if (speed > Epsilon) {
        d.Line("SPINDLE CW RPM" + std::to_string(RoundHalfEven(speed)));
        if (t.VretTime > Epsilon) {
            d.Line("WAIT" + NcpNumber(t.VretTime));
        }
        d.SpindleOn = true;
    } else {
        d.Line("SPINDLE OFF");
        d.SpindleOn = false;
    }
    if (t.Chlaz != Zadne) {
        d.Line("COOLANT ON");
        if (t.ChlazTime > Epsilon) {
            d.Line("WAIT" + NcpNumber(t.ChlazTime));
        }
        d.CoolantOn = true;
    }
}

bool InRange(const Osy& p) {
    return std::fabs(p.x) <= MaxCoordinate && std::fabs(p.y) <= MaxCoordinate;
}

// Whether every point of the object can be written in the format's integers.
bool ObjectInRange(Adresa Adr) {
    switch (Adr->Kind) {
    case ekPoint:
        return InRange(AsPoint(Adr)->P);
    case ekPline: {
        const TPlineRec& p = *AsPline(Adr);
        return InRange(p.Start) &&
               std::all_of(p.V.begin(), p.V.end(), [](const TVertex& v) { return InRange(v.P); });
    }
    default: {
        const TSpaceRec& s = *AsSpace(Adr);
        return InRange({s.Start.x, s.Start.y}) &&
               std::all_of(s.V.begin(), s.V.end(), [](const TVertex3D& v) {
                   return InRange({v.P.x, v.P.y}) && std::fabs(v.P.z) <= MaxCoordinate;
               });
    }
    }
}

// The object's moves of one pass, after the approach.
using TPassMoves = void (*)(TOutRun& Run, Adresa Adr, int Pass);

// The approach of pass k over S: clamp test, rapid XY, rapid down to just above the previous
// pass, the plunge feed and the plunge.
void Approach(TOutRun& Run, const Osy& S, int k, bool ByObject, int Kind, bool Polyline) {
    TNcpDialect& d = Ncp(Run);
    const TTool& t = Run.Tool();
    TestClampCrossing(Run, Run.LastPos, S);
    d.XY(true, S);
    if (ByObject) {
        Run.PrevDepth = Run.CurDepth;
    }
    d.Z(true, Run.PrevDepth + PlungeClearance);
    // A pass's plunge feed of -1 takes the plunge settings of the object's kind.
    d.Line("VEL " + NcpNumber(PlungeFeed(t, k, Kind)) + (Polyline ? " ;zapich.rychl." : ""));
    if (ByObject) {
        Run.CurDepth = -t.Pruchod[k].Hloubka;
    }
    d.Z(false, Run.CurDepth);
}

void PointPass(TOutRun& Run, Adresa Adr, int k, bool ByObject) {
    const Osy p = AsPoint(Adr)->P;
    Approach(Run, p, k, ByObject, pkPoint, false);
    Ncp(Run).Z(true, Glob.SpolParObr.PrejezdNadMat);
    Run.LastPos = p;
}

void CutFeed(TOutRun& Run, int k) {
    Ncp(Run).Line("VEL " + NcpNumber(Run.Tool().Pruchod[k].Posuv) + " ;posuv.rychl");
}

void RetractPline(TOutRun& Run) {
    Ncp(Run).Line("FASTABS Z" + NcpNumber(Glob.SpolParObr.PrejezdNadMat) + " ;na prejezd.hladinu");
}

void PlinePass(TOutRun& Run, Adresa Adr, int k, bool ByObject) {
    const TPlineRec& p = *AsPline(Adr);
    Approach(Run, p.Start, k, ByObject, ChoosePlunge(Run, Adr).Kind, true);
    CutFeed(Run, k);
    Osy prev = p.Start;
    for (const TVertex& v : p.V) {
        if (IsStraight(v.Angle)) {
            Ncp(Run).XY(false, v.P);
        } else {
            Ncp(Run).Arc(prev, v.P, v.Angle);
        }
        prev = v.P;
    }
    RetractPline(Run);
    Run.LastPos = prev;
}

void SpacePass(TOutRun& Run, Adresa Adr, int k, bool ByObject) {
    const TSpaceRec& s = *AsSpace(Adr);
    const Osy start{s.Start.x, s.Start.y};
    Approach(Run, start, k, ByObject, TEnSpace::OpenPline(Adr) ? pkOpen : pkCont, true);
    CutFeed(Run, k);
    Osy prev = start;
    Extended z = s.Start.z;
    for (const TVertex3D& v : s.V) {
        const Extended vz = std::fabs(v.P.z) > Epsilon ? Run.CurDepth : v.P.z;
        const Osy p{v.P.x, v.P.y};
        if (std::fabs(vz - z) > Epsilon) {
            Ncp(Run).XYZ(false, {p.x, p.y, vz});
        } else if (IsStraight(v.Angle)) {
            Ncp(Run).XY(false, p);
        } else {
            Ncp(Run).Arc(prev, p, v.Angle);
        }
        prev = p;
        z = vz;
    }
    RetractPline(Run);
    Run.LastPos = prev;
}

bool UnderClamp(const TOutRun& Run, Adresa Adr) {
    if (Adr->Kind == ekPoint) {
        return PointUnderClamp(Run, AsPoint(Adr)->P);
    }
    return Adr->Kind == ekPline ? PlineUnderClamp(Run, Adr) : SpaceUnderClamp(Run, Adr);
}

// One object: the clamp and range refusals, then its passes (all, or pass Pass).
void WriteNcpObject(TOutRun& Run, Adresa Adr, int Pass,
                    void (*PassOf)(TOutRun&, Adresa, int, bool)) {
    if (Adr->Layer != Run.CurLayer) {
        return;
    }
    if (UnderClamp(Run, Adr)) {
        TheUi().ShowMessage(Msg[Adr->Kind == ekPoint ? MsgPointUnderClamp : MsgPlineUnderClamp]);
        return;
    }
    if (!ObjectInRange(Adr)) {
        RefuseObject(Run, Adr, RefuseBeyondNumbers);
        return;
    }
    const TTool& t = Run.Tool();
    if (t.Obrob == CelyPruchod) {
        PassOf(Run, Adr, Pass, false);
        return;
    }
    const int n = PassCount(t);
    if (n == 0) {
        LogAdd("Err:No pass in layer " + La(Run.CurLayer));
        Run.Refused.push_back(std::string(RefuseNoPass) + " (Adr:" + AdrText(Adr) +
                              ", La:" + std::to_string(Run.CurLayer) + ")");
        return;
    }
    Run.CurDepth = -t.HloubkaRychloposuvem;
    for (int k = 1; k <= n; ++k) {
        PassBlocks(Ncp(Run), t, k);
        PassOf(Run, Adr, k, true);
    }
}

void NcpPoint(TOutRun& Run, Adresa Adr, int Pass) {
    WriteNcpObject(Run, Adr, Pass, PointPass);
}
void NcpPline(TOutRun& Run, Adresa Adr, int Pass) {
    WriteNcpObject(Run, Adr, Pass, PlinePass);
}
void NcpSpace(TOutRun& Run, Adresa Adr, int Pass) {
    WriteNcpObject(Run, Adr, Pass, SpacePass);
}

constexpr TObjectWriters NcpWriters = {NcpPoint, NcpPline, NcpSpace};

void WriteHeader(TNcpDialect& d) {
    d.Line(std::string("; Vytvoreno programem Lumenarch ") + ProgramVersion);
    d.Line("; Datum " + OneLineText(TodayShortDate()));
    d.Line("; Cas " + OneLineText(NowLongTimeText()));
    d.Line("; Zdrojovy soubor " + OneLineText(Glob.JmSouboru));
    d.Line(";Pouzite nastroje");
    d.Line("FASTVEL " + NcpNumber(Glob.SpolParObr.Rychloposuv));
    d.Line("PLANE XY");
}

enum class TLayerResult { Written, Stop };

TLayerResult WriteLayer(TOutRun& run, TNcpDialect& d, bool All) {
    const int la = run.CurLayer;
    const TTool& t = Glob.Tool[la];
    d.Line("GETTOOL " + std::to_string(la) + " ;" + OneLineText(t.JmNastroje));
    if (!BuildClampZones(run, run.CurLayer)) {
        LogAdd("Err:Wrong def. of tool or clamp " + La(la));
        TheUi().ShowMessage(Msg[MsgWrongToolOrClamp]);
        return TLayerResult::Stop;
    }
    if (t.Obrob == CelyPruchod) {
        const int n = PassCount(t);
        if (n == 0) {
            LogAdd("Err:No pass in layer " + La(la));
            return TLayerResult::Stop;
        }
        run.CurDepth = -t.HloubkaRychloposuvem;
        for (int k = 1; k <= n; ++k) {
            PassBlocks(d, t, k);
            run.PrevDepth = run.CurDepth;
            run.CurDepth = -t.Pruchod[k].Hloubka;
            WriteDrawing(run, All, k, NcpWriters);
        }
    } else {
        WriteDrawing(run, All, 1, NcpWriters);
    }
    // A coolant switched on is switched off at the layer's end, also when its last pass
    // stopped the spindle already.
    if (d.CoolantOn || d.SpindleOn) {
        d.Line("COOLANT OFF");
        d.CoolantOn = false;
    }
    if (d.SpindleOn) {
        d.Line("SPINDLE OFF");
        d.SpindleOn = false;
    }
    return TLayerResult::Written;
}

} // namespace

std::string NcpNumber(long double Value) {
    return std::to_string(RoundHalfEven(Value * Micro));
}

void SaveNCP(const std::string& FileName, bool All) {
    TNcpDialect d;
    TOutRun run(d);
    run.Debug = MainForm.Debug;
    WriteHeader(d);
    for (int la = 1; la <= ToolLayerCount; ++la) {
        if (!Glob.TabLayer[static_cast<std::size_t>(la)].Show ||
            LayerIsFreeRec(TMainVars.DataStart, static_cast<std::uint8_t>(la))) {
            continue;
        }
        run.CurLayer = static_cast<std::uint8_t>(la);
        if (WriteLayer(run, d, All) == TLayerResult::Stop) {
            LogAdd("Sys:Save NCP End");
            return;
        }
    }
    d.Line("PROGEND");
    const WriteResult r =
        WriteFileViaTemp(FileName, Utf8ToAnsi(d.Text), std::filesystem::path(Glob.ProgramDir));
    if (r.Failure == WriteFailure::NoSpace) {
        LogAdd("Err:FAILED save NCP, not enough free disk space (" + FileName + ")");
        TheUi().ShowMessage(Msg[MsgNoSpace]);
    } else if (!r) {
        LogAdd("Err:FAILED Save NCP");
        TheUi().ShowMessage(Msg[MsgNotWritten]);
    } else {
        ReportRefused(run);
    }
    LogAdd("Sys:Save NCP End");
}
