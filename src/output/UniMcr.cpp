/*
 * Turns the job into statement lines collected in a TMcrDialect and has them saved as one program.
 * SaveMCR writes the header, then gives SaveFamilyProgram the McrFamily table, whose functions
 * write the tool block, spindle, object passes, layer end and closing line. A pass runs through
 * Approach, any cutting moves and Retract, which leaves the tool at the material travel height and
 * keeps its position in Run.LastPos for the next clamp test. Run.PrevDepth and Run.CurDepth are
 * only read here, so they must be set before a pass function runs.
 */
#include "output/UniMcr.h"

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
#include <numbers>

namespace {

// Serves both ways: millimetres are multiplied by it to get thousandths, spindle speeds are
// divided by it.
constexpr Extended Milli = 1000;
// Feeds are stored in mm/s and written in m/min.
constexpr Extended FeedToMetresPerMinute = 0.06L;
// Also the largest value that fits the std::uint8_t ParseMcrToolNumber returns.
constexpr int MaxToolNumber = 255;

std::string La(int la) {
    return "(La:" + std::to_string(la) + ")";
}

// A job text inside "! ... !": on one line, trimmed, without the comment's own delimiter.
std::string CommentText(const std::string& Text) {
    // The delimiter is blanked before trimming, so "!a!" becomes " a " and then "a". A text with
    // nothing but blanks returns early, because substr from npos would throw.
    std::string t = OneLineText(Text);
    std::replace(t.begin(), t.end(), '!', ' ');
    const auto b = t.find_first_not_of(' ');
    if (b == std::string::npos) {
        return {};
    }
    return t.substr(b, t.find_last_not_of(' ') - b + 1);
}

// Besides the statements it keeps the spindle state, which has to outlast a single pass:
// PassSpindle compares with it and McrLayerEnd clears it.
class TMcrDialect final : public TTextDialect {
public:
    // Comment is appended after the ";" as it stands, so the caller supplies both "!" delimiters.
    void Axyz(bool Rapid, const Osy& P, Extended Zv, const char* Comment = "") {
        Line(std::string("Axyz ") + (Rapid ? "1, " : "0, ") + FormatMcrNumber(P.x) + ", " +
             FormatMcrNumber(P.y) + ", " + FormatMcrNumber(Zv) + ", 0, 0;" + Comment);
    }
    // The same feed fills all four places: 20 mm/s gives 20 * 0.06 = 1.2, written as "Feed 1.2,
    // 1.2, 1.2, 1.2;".
    void FeedLine(Extended Feed, const char* Comment) {
        const std::string f = FormatMcrNumber(Feed * FeedToMetresPerMinute);
        Line("Feed " + f + ", " + f + ", " + f + ", " + f + "; " + Comment);
    }
    // An arc at the height Zv as its Circle line; nothing when its start and end angle texts are
    // equal, unless it nearly closes. One too small for an arc word is the feed move to its end.
    void Circle(const Osy& S, const Osy& E, Extended Alfa, Extended Zv) {
        Osy c;
        Extended r = 0;
        ArcCenter(S, E, Alfa, c, r);
        if (r < MinArcWordRadius) {
            Axyz(false, E, Zv);
            return;
        }
        // The angles are compared as texts, since two values that differ by less than the written
        // decimals reach the machine as one.
        const std::string a1 = FormatMcrAngle(ArcStartAngle(S, E, Alfa));
        const std::string a2 = FormatMcrAngle(ArcEndAngle(S, E, Alfa));
        if (a1 == a2) {
            if (ArcNearlyCloses(Alfa)) {
                // A nearly full circle would start and end at the same written angle and lose its
                // sweep. Cut at its halfway point, it goes out as two arcs of half the angle,
                // whose ends lie on opposite sides.
                const Osy3D m = ArcHalfway({S.x, S.y, Zv}, {E.x, E.y, Zv}, Alfa);
                Circle(S, {m.x, m.y}, Alfa / 2, Zv);
                Circle({m.x, m.y}, E, Alfa / 2, Zv);
            }
            return;
        }
        // The line carries the diameter (radius 5 gives 10), the direction and the two angles, but
        // neither S nor Zv. The tool must therefore already stand at S and at the cutting height
        // when it is written.
        Line("Circle " + FormatMcrNumber(2 * r) + ", 0, 0, " + (Alfa > 0 ? " 0" : " -360") + ", " +
             a1 + ", " + a2 + ", 0, 0, 2, 1, 0;");
    }

    // Zero stands for a stopped spindle, so a first pass of speed 0 writes no Rpm line.
    Extended LastSpindleSpeed = 0;
    bool SpindleOn = false;
};

// The cast is unchecked: it holds only because SaveMCR builds the run on a TMcrDialect.
TMcrDialect& Mcr(TOutRun& Run) {
    return static_cast<TMcrDialect&>(Run.Out);
}

// The spindle of pass k, written when its speed differs from the running one.
void PassSpindle(TMcrDialect& d, const TTool& t, int k) {
    const Extended speed = t.Pruchod[k].Otacky;
    if (speed != d.LastSpindleSpeed) {
        d.LastSpindleSpeed = speed;
        // The speed goes out in thousands: 18000 is written as "Rpm 3, 18, 0, 0;".
        d.Line("Rpm 3, " + FormatMcrNumber(speed / Milli) + ", 0, 0;");
        d.SpindleOn = true;
    }
}

// Two rapids at the clamp height, over the start and the end of a move that crosses a zone.
void ClampCrossing(TOutRun& Run, const Osy& From, const Osy& To) {
    // The first rapid lifts the tool where it stands and the second carries it across at that
    // height. In the other order of points it would travel through the zone while still low.
    if (CrossesClamp(Run, From, To)) {
        const Extended z = Glob.SpolParObr.PrejezdNadUpin;
        Mcr(Run).Axyz(true, From, z, " ! nad upinky !");
        Mcr(Run).Axyz(true, To, z, " ! nad upinky !");
    }
}

// The approach of pass k over S, down to the pass depth at the plunge feed of the object's kind.
void Approach(TOutRun& Run, const Osy& S, int k, int Kind) {
    TMcrDialect& d = Mcr(Run);
    // This has to come before the rapid to S, which runs at the lower material height. Without a
    // crossing nothing is written and the tool travels at the height Retract left it.
    ClampCrossing(Run, Run.LastPos, S);
    d.Axyz(true, S, Glob.SpolParObr.PrejezdNadMat);
    // The rapid stops short of the material left by the previous pass: with PrevDepth -2 and
    // DepthToPlunge 0.5 it ends at -1.5, and only the rest is done at the plunge feed.
    d.Axyz(true, S, Run.PrevDepth + Glob.SpolParObr.DepthToPlunge);
    // A pass's plunge feed of -1 takes the plunge settings of the object's kind.
    d.FeedLine(PlungeFeed(Run.Tool(), k, Kind), "! zapich !");
    d.Axyz(false, S, Run.CurDepth);
}

// Must follow Approach, whose plunge feed would otherwise stay in force for the cutting moves.
void CutFeed(TOutRun& Run, int k) {
    const TTool& t = Run.Tool();
    Mcr(Run).FeedLine(t.Pruchod[k].Posuv, t.Obrob == CelyPruchod ? "! posuv !" : "! posuv. !");
}

// P must be the point where the cut ended, since the rapid would otherwise also move sideways
// while still in the material.
void Retract(TOutRun& Run, const Osy& P) {
    Mcr(Run).Axyz(true, P, Glob.SpolParObr.PrejezdNadMat);
    Run.LastPos = P;
}

// A point has no sideways cut, so no cutting feed is written between plunge and retract.
void PointPass(TOutRun& Run, Adresa Adr, int k) {
    const Osy p = AsPoint(Adr)->P;
    Approach(Run, p, k, pkPoint);
    Retract(Run, p);
}

void PlinePass(TOutRun& Run, Adresa Adr, int k) {
    const TPlineRec& p = *AsPline(Adr);
    Approach(Run, p.Start, k, ChoosePlunge(Run, Adr).Kind);
    CutFeed(Run, k);
    // Each vertex holds the end of its segment and the angle leading to it, so the start of an arc
    // has to be carried along. With no vertices, prev stays at Start and the tool retracts where
    // it plunged.
    Osy prev = p.Start;
    for (const TVertex& v : p.V) {
        if (IsStraight(v.Angle)) {
            Mcr(Run).Axyz(false, v.P, Run.CurDepth);
        } else {
            Mcr(Run).Circle(prev, v.P, v.Angle, Run.CurDepth);
        }
        prev = v.P;
    }
    Retract(Run, prev);
}

// Vertices off the surface go to the pass depth; a segment that changes height is a straight
// feed move, an arc included.
void SpacePass(TOutRun& Run, Adresa Adr, int k) {
    // Only x and y of the start are used for the approach; the plunge goes to the pass depth. An
    // open path takes the open plunge settings, a closed one the contour settings.
    const TSpaceRec& s = *AsSpace(Adr);
    Approach(Run, {s.Start.x, s.Start.y}, k, TEnSpace::OpenPline(Adr) ? pkOpen : pkCont);
    CutFeed(Run, k);
    TMcrDialect& d = Mcr(Run);
    // The walk returns the position after the last segment, which Retract needs to lift straight
    // up.
    const Osy last = ForEachSpaceSegment(
        Run, s, [&](const Osy& From, const Osy& To, Extended Z, Extended Alfa, bool Climbs) {
            if (Climbs) {
                d.Axyz(false, To, Z);
            } else if (IsStraight(Alfa)) {
                d.Axyz(false, To, Run.CurDepth);
            } else {
                d.Circle(From, To, Alfa, Run.CurDepth);
            }
        });
    Retract(Run, last);
}

// The file name passes through CommentText because a "!" in it would end the comment early and
// leave the rest as program text.
void WriteHeader(TMcrDialect& d) {
    d.Line(std::string("! Vytvoreno programem Lumenarch ") + ProgramVersion + "  !");
    d.Line("! Datum: " + CommentText(TodayShortDate()) +
           "  Cas: " + CommentText(NowLongTimeText()) + " !");
    d.Line("! Zdrojovy soubor:  " + CommentText(Glob.JmSouboru) + " !");
    d.Line("_Sprache 1;");
}

void McrToolBlock(TOutRun& Run) {
    TMcrDialect& d = Mcr(Run);
    const TTool& t = Run.Tool();
    bool valid = true;
    // The number comes from the tool's name, not from the layer. A name without a leading "N"
    // gives tool 0 silently; one above the limit gives tool 0 and a log entry, and the program is
    // still written.
    const std::uint8_t n = ParseMcrToolNumber(t.JmNastroje, valid);
    if (!valid) {
        LogAdd("Err:Tool number above 255, tool 0 written " + La(Run.CurLayer));
    }
    d.Line("! ======================================== !");
    d.Line("! Vymena nastroje, Pozn: " + CommentText(t.Poznamka) + " !");
    d.Line("Tool " + std::to_string(n) + ", 0, 0, 0; ! " + CommentText(t.JmNastroje) + " !");
}

void McrPassStart(TOutRun& Run, int k) {
    PassSpindle(Mcr(Run), Run.Tool(), k);
}

void McrLayerEnd(TOutRun& Run) {
    TMcrDialect& d = Mcr(Run);
    // Clearing the speed makes the next layer write its Rpm line even when it uses the same speed;
    // otherwise PassSpindle would see no change and leave the spindle stopped.
    if (d.SpindleOn) {
        d.Line("Rpm 3, 0, 0, 0;");
        d.LastSpindleSpeed = 0;
        d.SpindleOn = false;
    }
}

void McrProgramEnd(TOutRun& Run) {
    Mcr(Run).Line("! That's all folks !");
}

// A compile-time constant because FamilyWriters takes it as a template argument.
constexpr TProgramFamily McrFamily = {.Name = "MCR",
                                      .MaxCoordinate = McrMaxNumber,
                                      .MaxPasses = ToolPassCount,
                                      .ToolBlock = McrToolBlock,
                                      .PassStart = McrPassStart,
                                      .LayerEnd = McrLayerEnd,
                                      .ProgramEnd = McrProgramEnd,
                                      .PointPass = PointPass,
                                      .PlinePass = PlinePass,
                                      .SpacePass = SpacePass};

} // namespace

std::string FormatMcrNumber(long double Value) {
    const bool negative = Value < 0;
    // Works on the digits of the rounded thousandths, sign aside: 1.5 gives "1500", "1.500", then
    // "1.5". Padding to three digits makes room for the point: 0.0625 gives 62.5, rounded to "62",
    // then "062", ".062" and "0.062".
    std::string t = std::to_string(RoundHalfEven(std::fabs(Value) * Milli));
    if (t.size() < 3) {
        t.insert(0, 3 - t.size(), '0');
    }
    t.insert(t.size() - 3, ".");
    // The point is already in place here, so trimming stops at it and 10 keeps its own zero:
    // "10.000" becomes "10." and then "10". A zero value shrinks to an empty text, replaced below
    // by "0".
    t.erase(t.find_last_not_of('0') + 1);
    if (!t.empty() && t.back() == '.') {
        t.pop_back();
    }
    if (t.empty()) {
        t = "0";
    } else if (t.front() == '.') {
        t.insert(0, "0");
    }
    return negative ? "-" + t : t;
}

std::string FormatMcrAngle(long double Rad) {
    // fmod keeps the sign of its argument, so -90 degrees stays negative and is turned into 270. A
    // tiny negative angle can round to exactly 360 in the addition, which the last line writes as
    // 0.
    Extended d = std::fmod(Rad * 180 / std::numbers::pi_v<Extended>, 360);
    if (d < 0) {
        d += 360;
    }
    return FormatMcrNumber(d >= 360 ? 0 : d);
}

std::uint8_t ParseMcrToolNumber(const std::string& Name, bool& Valid) {
    Valid = true;
    if (Name.empty() || Name.front() != 'N') {
        return 0;
    }
    int n = 0;
    // Reading stops at the first character that is no digit: "N12 x" gives 12 and "N" alone gives
    // 0, both valid. "N256" is refused as soon as 256 is reached, which also keeps n from
    // overflowing on a long row of digits.
    for (std::size_t i = 1; i < Name.size() && Name[i] >= '0' && Name[i] <= '9'; ++i) {
        n = n * 10 + (Name[i] - '0');
        if (n > MaxToolNumber) {
            Valid = false;
            return 0;
        }
    }
    return static_cast<std::uint8_t>(n);
}

void SaveMCR(const std::string& FileName, bool All) {
    LogAdd("Sys:Save MCR Start (" + FileName + ")");
    TMcrDialect d;
    TOutRun run(d);
    run.Debug = MainForm.Debug;
    // The header goes into d first, because the program's later lines are appended to the same
    // text.
    WriteHeader(d);
    SaveFamilyProgram(FileName, All, run, d.Text, McrFamily, FamilyWriters<McrFamily>);
}
