/*
 * Writes the job in words such as FASTABS, MOVEABS and VEL, with lengths, feeds and waiting times
 * as whole thousandths. SaveNCP puts the header into a TNcpDialect and passes it to
 * SaveFamilyProgram with the NcpFamily table, whose functions supply the tool, pass and object
 * lines. An object pass approaches, plunges, cuts and retracts, then leaves its end in
 * Run.LastPos, from which the next approach tests for clamps. The spindle and coolant flags live
 * in the dialect, so that the layer end knows what to switch off.
 */
#include "output/UniNcp.h"

#include "mainwin/FormState.h"
#include "mainwin/Main.h"
#include "mainwin/Texts.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/Selection.h"
#include "model/UniLog.h"
#include "model/UniSpace.h"
#include "output/OutProgram.h"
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

// Scales every number written through NcpNumber, not only lengths, and sets the coordinate limit
// below.
constexpr Extended Micro = 1000;
// The plunge starts this far (mm) above the previous pass.
constexpr Extended PlungeClearance = 0.5L;
// The largest coordinate the format's integers hold, in mm.
constexpr Extended MaxCoordinate = static_cast<Extended>(INT_MAX) / Micro;

// The words of the NCP language; every move line is written, repeated or not.
class TNcpDialect final : public TTextDialect {
public:
    // The moves override the base dialect's, so shared code can write them through Run.Out, as
    // TestClampCrossing does for its lift.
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
        if (R < MinArcWordRadius) {
            XY(false, E);
            return;
        }
        Line(std::string(Alfa > 0 ? "CCWABS I" : "CWABS I") + NcpNumber(C.x) + " J" +
             NcpNumber(C.y) + " X" + NcpNumber(E.x) + " Y" + NcpNumber(E.y));
    }
    // The sweep is dropped: an arc that changes height becomes one straight move to its end.
    void HelixArc(const Osy3D&, const Osy3D& E, Extended) override { XYZ(false, E); }

    bool SpindleOn = false;
    bool CoolantOn = false;
};

// The unchecked cast relies on SaveNCP having built the run on a TNcpDialect.
TNcpDialect& Ncp(TOutRun& Run) {
    return static_cast<TNcpDialect&>(Run.Out);
}

// The spindle and coolant of pass k, written at every pass.
void PassBlocks(TNcpDialect& d, const TTool& t, int k) {
    // A speed of Epsilon or less stops the spindle instead of starting it at RPM0. The wait
    // follows only a start, and its time is scaled like a length: 2 is written as WAIT2000.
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
    // The flag is only set here, never cleared, so a coolant started by one pass stays noted until
    // NcpLayerEnd.
    if (t.Chlaz != Zadne) {
        d.Line("COOLANT ON");
        if (t.ChlazTime > Epsilon) {
            d.Line("WAIT" + NcpNumber(t.ChlazTime));
        }
        d.CoolantOn = true;
    }
}

// The approach of pass k over S: clamp test, rapid XY, rapid down to just above the previous
// pass, the plunge feed and the plunge.
void Approach(TOutRun& Run, const Osy& S, int k, int Kind, bool Polyline) {
    TNcpDialect& d = Ncp(Run);
    const TTool& t = Run.Tool();
    // The lift to the clamp height has to be written before the XY rapid. When no zone is crossed,
    // that rapid runs at the height the last retract left.
    TestClampCrossing(Run, Run.LastPos, S);
    d.XY(true, S);
    // With a previous depth of -2 the rapid ends at -1.5, written as Z-1500; the remaining way is
    // cut at the plunge feed.
    d.Z(true, Run.PrevDepth + PlungeClearance);
    // A pass's plunge feed of -1 takes the plunge settings of the object's kind.
    d.Line("VEL " + NcpNumber(PlungeFeed(t, k, Kind)) + (Polyline ? " ;zapich.rychl." : ""));
    d.Z(false, Run.CurDepth);
}

// No cutting feed is needed, as the tool only goes down and up; the next approach sets its own
// VEL.
void PointPass(TOutRun& Run, Adresa Adr, int k) {
    const Osy p = AsPoint(Adr)->P;
    Approach(Run, p, k, pkPoint, false);
    Ncp(Run).Z(true, Glob.SpolParObr.PrejezdNadMat);
    Run.LastPos = p;
}

// Replaces the plunge VEL, which would otherwise hold for the whole contour.
void CutFeed(TOutRun& Run, int k) {
    Ncp(Run).Line("VEL " + NcpNumber(Run.Tool().Pruchod[k].Posuv) + " ;posuv.rychl");
}

// Lifts without touching Run.LastPos, which each caller has to set itself. The line is spelled out
// here because the dialect's Z takes no comment.
void RetractPline(TOutRun& Run) {
    Ncp(Run).Line("FASTABS Z" + NcpNumber(Glob.SpolParObr.PrejezdNadMat) + " ;na prejezd.hladinu");
}

void PlinePass(TOutRun& Run, Adresa Adr, int k) {
    const TPlineRec& p = *AsPline(Adr);
    Approach(Run, p.Start, k, ChoosePlunge(Run, Adr).Kind, true);
    CutFeed(Run, k);
    // The end of each segment becomes the start of the next, which Arc needs to find the centre. A
    // polyline without vertices leaves prev at Start, so LastPos is right in that case too.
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

void SpacePass(TOutRun& Run, Adresa Adr, int k) {
    const TSpaceRec& s = *AsSpace(Adr);
    Approach(Run, {s.Start.x, s.Start.y}, k, TEnSpace::OpenPline(Adr) ? pkOpen : pkCont, true);
    CutFeed(Run, k);
    // The walk returns the XY position it ended at; the retract that follows changes only the
    // height, so the position stays valid.
    Run.LastPos = WriteSpaceSegments(Run, s, SpaceCutZ(Run, s.Start.z));
    RetractPline(Run);
}

void NcpPassStart(TOutRun& Run, int k) {
    PassBlocks(Ncp(Run), Run.Tool(), k);
}

void NcpToolBlock(TOutRun& Run) {
    // The tool number is the layer's number. The name is forced onto one line because a line break
    // in it would end the comment and leave the rest as a program line.
    Ncp(Run).Line("GETTOOL " + std::to_string(Run.CurLayer) + " ;" +
                  OneLineText(Run.Tool().JmNastroje));
}

// A coolant switched on is switched off at the layer's end, also when its last pass stopped
// the spindle already.
void NcpLayerEnd(TOutRun& Run) {
    TNcpDialect& d = Ncp(Run);
    // COOLANT OFF is also written when only the spindle runs. Both flags end up false, so the next
    // layer starts from a stopped state.
    if (d.CoolantOn || d.SpindleOn) {
        d.Line("COOLANT OFF");
        d.CoolantOn = false;
    }
    if (d.SpindleOn) {
        d.Line("SPINDLE OFF");
        d.SpindleOn = false;
    }
}

void NcpProgramEnd(TOutRun& Run) {
    Ncp(Run).Line("PROGEND");
}

// Has to be a compile-time constant, since FamilyWriters takes it as a template argument.
constexpr TProgramFamily NcpFamily = {.Name = "NCP",
                                      .MaxCoordinate = MaxCoordinate,
                                      .MaxPasses = ToolPassCount,
                                      .ToolBlock = NcpToolBlock,
                                      .PassStart = NcpPassStart,
                                      .LayerEnd = NcpLayerEnd,
                                      .ProgramEnd = NcpProgramEnd,
                                      .PointPass = PointPass,
                                      .PlinePass = PlinePass,
                                      .SpacePass = SpacePass};

void WriteHeader(TNcpDialect& d) {
    d.Line(std::string("; Vytvoreno programem Lumenarch ") + ProgramVersion);
    d.Line("; Datum " + OneLineText(TodayShortDate()));
    d.Line("; Cas " + OneLineText(NowLongTimeText()));
    d.Line("; Zdrojovy soubor " + OneLineText(Glob.JmSouboru));
    d.Line(";Pouzite nastroje");
    // The rapid speed is written once, here; the VEL lines of the passes set only the plunge and
    // cutting feeds.
    d.Line("FASTVEL " + NcpNumber(Glob.SpolParObr.Rychloposuv));
    d.Line("PLANE XY");
}

} // namespace

std::string NcpNumber(long double Value) {
    // 0.0625 gives 62.5 and is written as 62, while 0.1875 gives 187.5 and is written as 188.
    return std::to_string(RoundHalfEven(Value * Micro));
}

void SaveNCP(const std::string& FileName, bool All) {
    TNcpDialect d;
    TOutRun run(d);
    run.Debug = MainForm.Debug;
    // The header must be in d before the program's lines are appended to the same text.
    WriteHeader(d);
    SaveFamilyProgram(FileName, All, run, d.Text, NcpFamily, FamilyWriters<NcpFamily>);
}
