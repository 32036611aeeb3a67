#include "output/UniSimpl.h"

#include "mainwin/FormState.h"
#include "model/EntityOps.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/UniSpace.h"
#include "output/OutProgram.h"
#include "output/OutRun.h"
#include "output/OutWalk.h"
#include "output/UniGcodeCfg.h"
#include "output/UniMcr.h"
#include "output/UniOutClamp.h"
#include "output/UniOutPline.h"
#include "platform/Clock.h"
#include "tools/ToolPasses.h"
#include "tools/ToolSection.h"

#include <algorithm>
#include <filesystem>

namespace {

// Feeds are stored in mm/s and written in mm/min.
constexpr Extended FeedToPerMinute = 60;
// The approach feed is this many times the plunge feed.
constexpr Extended ApproachPerPlunge = 5;
// The passes a tool's table gives a SimPL program.
constexpr int SimplMaxPasses = 50;
// The control reads lines of at most this many characters.
constexpr std::size_t MaxLineChars = 255;
// Start values of the workpiece box.
constexpr Extended BoxStart = 10000;

constexpr const char* CrLf = "\r\n";

// The four parts of the module, joined in this order when the export ends; the moves of the
// sequences are the dialect's own text.
class TSimplDialect final : public TTextDialect {
public:
    std::string Module;
    std::string Prog;
    std::string Oper;
    std::string File;
    bool All = true;
    int ObjectNo = 0;   // objects of the layer written object by object
    int LayerKind = -1; // plunge settings of the layer's pass sequences: its first object's
};

TSimplDialect& Simpl(TOutRun& Run) {
    return static_cast<TSimplDialect&>(Run.Out);
}

void Add(std::string& Part, const std::string& Line) {
    Part += Line;
    Part += CrLf;
}

std::string N(Extended v) {
    return FormatSimplNumber(v);
}

// A line of the form Head + Text + Tail within the line length (each character one byte in the
// file's code page), Text cut where it must be.
std::string FittedLine(const std::string& Head, const std::string& Text, const std::string& Tail) {
    const std::size_t fixed = Head.size() + Tail.size();
    return Head + Utf8Prefix(Text, fixed < MaxLineChars ? MaxLineChars - fixed : 0) + Tail;
}

// The plunge feed of pass k for objects of the kind, by the plunge-feed rule.
std::string FeedTechnology(const TTool& t, int k, int Kind) {
    const Extended plunge = PlungeFeed(t, k, Kind) * FeedToPerMinute;
    return "  SetFeedTechnology finishing=" + N(t.Pruchod[k].Posuv * FeedToPerMinute) +
           " approach=" + N(plunge * ApproachPerPlunge) + " plunge=" + N(plunge);
}

// A sequence: its line in the module, its call with the speed and feeds of pass k in the
// operation, and its header.
void BeginSequence(TOutRun& Run, const std::string& Name, int k, int Kind) {
    TSimplDialect& d = Simpl(Run);
    const TTool& t = Run.Tool();
    Add(d.Module, "sequence " + Name);
    Add(d.Oper, "  Rpm=" + N(t.Pruchod[k].Otacky));
    Add(d.Oper, FeedTechnology(t, k, Kind));
    Add(d.Oper, "  " + Name);
    d.Line("");
    d.Line("###############################");
    d.Line("$$$ " + Name);
    d.Line("Spindle On");
}

std::string LayerText(const TOutRun& Run) {
    return std::to_string(Run.CurLayer);
}

// The plunge settings the object's plunge feed comes from, as the G-code writer chooses them.
int PlungeKindOf(const TOutRun& Run, Adresa Adr) {
    switch (Adr->Kind) {
    case ekPoint:
        return pkPoint;
    case ekPline:
        return ChoosePlunge(Run, Adr).Kind;
    default:
        return TEnSpace::OpenPline(Adr) ? pkOpen : pkCont;
    }
}

// Object by object, each pass of an object is a sequence of its own.
void ObjectSequence(TOutRun& Run, int k, Adresa Adr) {
    if (Run.Tool().Obrob == CelyPruchod) {
        return;
    }
    TSimplDialect& d = Simpl(Run);
    if (k == 1) {
        ++d.ObjectNo;
    }
    BeginSequence(Run,
                  "SEQUENCE_LAYER" + LayerText(Run) + "_OBJECT" + std::to_string(d.ObjectNo) +
                      "_CYCLE" + std::to_string(k),
                  k, PlungeKindOf(Run, Adr));
}

std::string Rapid(const Osy& P, Extended Z, const char* Comment) {
    return "Rapid X=" + N(P.x) + " Y=" + N(P.y) + " Z=" + N(Z) + Comment;
}

constexpr const char* LongRapid = "            # na hladinu prejezdu";
constexpr const char* ShortRapid = "      # na hladinu prejezdu";

std::string LineTo(const Osy& P, Extended Z) {
    return "Line X=" + N(P.x) + " Y=" + N(P.y) + " Z=" + N(Z);
}

// The arc line; nothing when the start and end angle texts are equal, unless it nearly closes.
void ArcTo(TOutRun& Run, const Osy& S, const Osy& E, Extended Alfa) {
    if (FormatMcrAngle(ArcStartAngle(S, E, Alfa)) == FormatMcrAngle(ArcEndAngle(S, E, Alfa))) {
        if (ArcNearlyCloses(Alfa)) {
            const Osy3D m = ArcHalfway({S.x, S.y, 0}, {E.x, E.y, 0}, Alfa);
            ArcTo(Run, S, {m.x, m.y}, Alfa / 2);
            ArcTo(Run, {m.x, m.y}, E, Alfa / 2);
        }
        return;
    }
    Osy c;
    Extended r = 0;
    ArcCenter(S, E, Alfa, c, r);
    Run.Out.Line(std::string(Alfa > 0 ? "Arc CCW " : "Arc CW ") + "X=" + N(E.x) + " Y=" + N(E.y) +
                 " Z=" + N(Run.CurDepth) + " dX=" + N(c.x - S.x) + " dY=" + N(c.y - S.y));
}

// A move from where the tool was left that crosses a clamp zone rises over the clamp at its
// start and travels over it to the object.
void ClampCrossing(TOutRun& Run, const Osy& S) {
    if (CrossesClamp(Run, Run.LastPos, S)) {
        const Extended z = Glob.SpolParObr.PrejezdNadUpin;
        Run.Out.Line(Rapid(Run.LastPos, z, "      # nad upinky"));
        Run.Out.Line(Rapid(S, z, "      # nad upinky"));
    }
}

// The rapid over S, then down to just above the previous pass and the plunge to the pass depth.
void Approach(TOutRun& Run, const Osy& S, const char* RapidComment) {
    ClampCrossing(Run, S);
    TOutDialect& d = Run.Out;
    d.Line(Rapid(S, Glob.SpolParObr.PrejezdNadMat, RapidComment));
    d.Line("Feed Approach            # priblizeni");
    d.Line(LineTo(S, Run.PrevDepth + Glob.SpolParObr.DepthToPlunge));
    d.Line("Feed Plunge              # zapich");
    d.Line(LineTo(S, Run.CurDepth));
}

const char* PathRapid(const TOutRun& Run) {
    return Run.Tool().Obrob == CelyPruchod ? ShortRapid : LongRapid;
}

void Leave(TOutRun& Run, const Osy& P) {
    Run.Out.Line(Rapid(P, Glob.SpolParObr.PrejezdNadMat, ShortRapid));
    Run.LastPos = P;
}

void PointPass(TOutRun& Run, Adresa Adr, int k) {
    const Osy p = AsPoint(Adr)->P;
    ObjectSequence(Run, k, Adr);
    Approach(Run, p, LongRapid);
    Leave(Run, p);
}

void PlinePass(TOutRun& Run, Adresa Adr, int k) {
    const TPlineRec& p = *AsPline(Adr);
    ObjectSequence(Run, k, Adr);
    Approach(Run, p.Start, PathRapid(Run));
    Run.Out.Line("Feed finishing              # posuv");
    Osy prev = p.Start;
    for (const TVertex& v : p.V) {
        if (IsStraight(v.Angle)) {
            Run.Out.Line(LineTo(v.P, Run.CurDepth));
        } else {
            ArcTo(Run, prev, v.P, v.Angle);
        }
        prev = v.P;
    }
    Leave(Run, prev);
}

// Vertices off the surface go to the pass depth; a segment that changes height is a straight
// move, an arc included; the others are cut at the pass depth as in a 2-D polyline.
void SpacePass(TOutRun& Run, Adresa Adr, int k) {
    const TSpaceRec& s = *AsSpace(Adr);
    ObjectSequence(Run, k, Adr);
    Approach(Run, {s.Start.x, s.Start.y}, PathRapid(Run));
    Run.Out.Line("Feed finishing              # posuv");
    const Osy last = ForEachSpaceSegment(
        Run, s, [&Run](const Osy& From, const Osy& To, Extended Z, Extended Alfa, bool Climbs) {
            if (Climbs) {
                Run.Out.Line(LineTo(To, Z));
            } else if (IsStraight(Alfa)) {
                Run.Out.Line(LineTo(To, Run.CurDepth));
            } else {
                ArcTo(Run, From, To, Alfa);
            }
        });
    Leave(Run, last);
}

// The plunge settings of the layer's first object stand for the whole layer where its passes
// share one feed line.
void ProbeKind(TOutRun& Run, Adresa Adr, int) {
    TSimplDialect& d = Simpl(Run);
    if (d.LayerKind < 0 && Adr->Layer == Run.CurLayer) {
        d.LayerKind = PlungeKindOf(Run, Adr);
    }
}

constexpr TObjectWriters KindProbe = {ProbeKind, ProbeKind, ProbeKind};

void SimplToolBlock(TOutRun& Run) {
    TSimplDialect& d = Simpl(Run);
    const TTool& t = Run.Tool();
    d.ObjectNo = 0;
    d.LayerKind = -1;
    WriteDrawing(Run, d.All, 1, KindProbe);
    if (d.LayerKind < 0) {
        d.LayerKind = pkOpen;
    }
    const std::string la = LayerText(Run);
    Add(d.Prog, "  Operation_" + la);
    Add(d.Oper, "");
    Add(d.Oper, "program Operation_" + la);
    Add(d.Oper, "  BeginBlock name=\"Layer " + la + "\"");
    Add(d.Oper, "  Smoothing On");
    // The name ends at a quote or a line break in it, and the line at the control's length.
    std::string name = OneLineText(t.JmNastroje);
    std::replace(name.begin(), name.end(), '"', ' ');
    Add(d.Oper, FittedLine("  Tool name=\"", name,
                           "\" newRpm=" + N(t.Pruchod[1].Otacky) + " skipRestoring"));
    Add(d.Oper, FeedTechnology(t, 1, d.LayerKind));
    Add(d.Oper, "  Coolant Alcohol");
    Add(d.Oper, "  SpraySystem On");
    Add(d.Oper, "  ZAxisOffset=0");
}

// Pass by pass, each pass of the layer is one sequence holding every object's moves.
void SimplPassStart(TOutRun& Run, int k) {
    if (Run.Tool().Obrob == CelyPruchod) {
        BeginSequence(Run, "SEQUENCE_LAYER" + LayerText(Run) + "_CYCLE" + std::to_string(k), k,
                      Simpl(Run).LayerKind);
    }
}

void SimplLayerEnd(TOutRun& Run) {
    Add(Simpl(Run).Oper, "  EndBlock");
    Add(Simpl(Run).Oper, "endprogram");
}

void SimplProgramEnd(TOutRun& Run) {
    TSimplDialect& d = Simpl(Run);
    for (const char* l :
         {"  SpraySystem Off", "  Spindle Off", "  MoveToParkPosition", "endprogram"}) {
        Add(d.Prog, l);
    }
    for (const char* l : {"", "end", ""}) {
        Add(d.Oper, l);
    }
    d.File = d.Module + d.Prog + d.Oper + d.Text;
}

constexpr TProgramFamily SimplFamily = {.Name = "SimPL",
                                        .MaxCoordinate = McrMaxNumber,
                                        .MaxPasses = SimplMaxPasses,
                                        .ToolBlock = SimplToolBlock,
                                        .PassStart = SimplPassStart,
                                        .LayerEnd = SimplLayerEnd,
                                        .ProgramEnd = SimplProgramEnd,
                                        .PointPass = PointPass,
                                        .PlinePass = PlinePass,
                                        .SpacePass = SpacePass,
                                        .LogsEnd = false,
                                        .WrongToolText = "+Špatně definovaný nástroj nebo upínka"};

// The workpiece box keeps to the format's numbers.
Extended InRange(Extended v) {
    return std::clamp(v, -McrMaxNumber, McrMaxNumber);
}

void WriteModuleHeader(TSimplDialect& d, const std::string& FileName) {
    std::string name = std::filesystem::path(FileName).filename().string();
    name = OneLineText(name.substr(0, name.find('.')));
    Add(d.Module, FittedLine("module ", name, ""));
    Add(d.Module, "");
    Add(d.Module, "@ MeasuringSystem = \"Metric\" @");
    Add(d.Module, "@ Author = \"Lumenarch v2.5\" @");
    Add(d.Module, "@ Comment = \"Export dne:" + OneLineText(TodayShortDate()) + " " +
                      OneLineText(NowLongTimeText()) + "\" @");
    Osy mn, mx;
    Extended minZ = 0;
    GetSimplWorkpiece(mn, mx, minZ);
    Add(d.Module, "@ WorkpieceGeometry :\"MinEdge\":{\"X\":" + N(InRange(mn.x)) +
                      ",\"Y\":" + N(InRange(mn.y)) + ",\"Z\":" + N(InRange(minZ)) +
                      "},\"MaxEdge\":{\"X\":" + N(InRange(mx.x)) + ",\"Y\":" + N(InRange(mx.y)) +
                      ",\"Z\":0.0} @");
    Add(d.Module, "");
    Add(d.Module, "using Base");
    Add(d.Prog, "");
    Add(d.Prog, "export program Main");
}

} // namespace

std::string FormatSimplNumber(long double Value) {
    return FormatMcrNumber(Value);
}

void GetSimplWorkpiece(Osy& Min, Osy& Max, Extended& MinZ) {
    Min = {BoxStart, BoxStart};
    Max = {-BoxStart, -BoxStart};
    for (Adresa a = TMainVars.DataStart; a != nullptr; a = a->Next) {
        Osy lo, hi;
        if (!Glob.TabLayer[static_cast<std::size_t>(a->Layer)].Show ||
            !EntityOps::Envelope(a, lo, hi)) {
            continue;
        }
        Min = {std::min(Min.x, lo.x), std::min(Min.y, lo.y)};
        Max = {std::max(Max.x, hi.x), std::max(Max.y, hi.y)};
    }
    MinZ = BoxStart;
    for (int la = 1; la <= ToolLayerCount; ++la) {
        if (!Glob.TabLayer[static_cast<std::size_t>(la)].Show) {
            continue;
        }
        const TTool& t = Glob.Tool[la];
        for (int k = 1; k <= FamilyPassCount(t, SimplFamily); ++k) {
            MinZ = std::min(MinZ, -t.Pruchod[k].Hloubka);
        }
    }
}

void SaveSimpl(const std::string& FileName, bool All) {
    TSimplDialect d;
    TOutRun run(d);
    run.Debug = MainForm.Debug;
    d.All = All;
    WriteModuleHeader(d, FileName);
    SaveFamilyProgram(FileName, All, run, d.File, SimplFamily, FamilyWriters<SimplFamily>);
}
