#include "output/UniPelmarit.h"

#include "mainwin/FormState.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/UniPline.h"
#include "model/UniSpace.h"
#include "output/OutProgram.h"
#include "output/OutRun.h"
#include "output/UniGcodeCfg.h"
#include "output/UniOutClamp.h"
#include "output/UniOutPline.h"
#include "tools/ToolPasses.h"

#include <filesystem>
#include <limits>

namespace {

// The chords of an arc stay within this distance (mm) of it.
constexpr Extended ChordError = 0.01L;
// Feeds are stored in mm/s and written in mm/min.
constexpr Extended FeedToPerMinute = 60;
constexpr int CoordDecimals = 3;
constexpr int FeedDecimals = 1;

std::string Num(Extended v) {
    return FormatNcNumber(v, 1, CoordDecimals);
}

// The words of the per-tool files: a move line carries the pending motion and feed words and
// is left out when its coordinate texts repeat the last written ones.
class TCncDialect final : public TTextDialect {
public:
    // Every file starts with nothing written and nothing pending.
    void Restart() {
        Text.clear();
        LastX.clear();
        LastY.clear();
        LastZ.clear();
        PendingG.clear();
        PendingF.clear();
    }
    void Z(bool, Extended Zv) override {
        const std::string z = Num(Zv);
        if (z != LastZ) {
            Move("Z" + z);
            LastZ = z;
        }
    }
    void XY(bool, const Osy& P) override {
        const std::string x = Num(P.x);
        const std::string y = Num(P.y);
        if (x != LastX || y != LastY) {
            Move("X" + x + "Y" + y);
            LastX = x;
            LastY = y;
        }
    }
    void XYZ(bool, const Osy3D& P) override {
        const std::string x = Num(P.x);
        const std::string y = Num(P.y);
        const std::string z = Num(P.z);
        if (x != LastX || y != LastY || z != LastZ) {
            Move("X" + x + "Y" + y + "Z" + z);
            LastX = x;
            LastY = y;
            LastZ = z;
        }
    }
    // The arc A -> B as the chords that keep within ChordError of it; nothing when the tool
    // stands at its end already.
    void Arc(const Osy& A, const Osy& B, Extended Alfa) override {
        if (Num(B.x) == LastX && Num(B.y) == LastY && !ArcNearlyCloses(Alfa)) {
            return;
        }
        Osy c;
        Extended r = 0;
        ArcCenter(A, B, Alfa, c, r);
        WriteChords(*this, c, r, DirAngle(c, A), Alfa, ChordError, nullptr);
    }
    void Feed(bool, Extended F) override {
        PendingF = "F" + FormatNcNumber(F, FeedToPerMinute, FeedDecimals);
    }
    void Rapid() { PendingG = "G0"; }
    void Cut() { PendingG = "G1"; }

private:
    void Move(const std::string& Words) {
        Line(PendingG + Words + PendingF);
        PendingG.clear();
        PendingF.clear();
    }

    std::string LastX, LastY, LastZ;
    std::string PendingG, PendingF;
};

TCncDialect& Cnc(TOutRun& Run) {
    return static_cast<TCncDialect&>(Run.Out);
}

// Over a clamp zone the tool first rises to the clamp height.
void ClampCrossing(TOutRun& Run, const Osy& S) {
    if (CrossesClamp(Run, Run.LastPos, S)) {
        Cnc(Run).Rapid();
        Cnc(Run).Z(true, Glob.SpolParObr.PrejezdNadUpin);
    }
}

// The rapid over S and down to just above the previous pass.
void Approach(TOutRun& Run, const Osy& S) {
    TCncDialect& d = Cnc(Run);
    ClampCrossing(Run, S);
    d.Rapid();
    d.XY(true, S);
    d.Rapid();
    d.Z(true, Run.PrevDepth + Glob.SpolParObr.DepthToPlunge);
}

// The plunge to the pass depth at the plunge feed of the object's kind.
void Plunge(TOutRun& Run, int k, int Kind) {
    TCncDialect& d = Cnc(Run);
    d.Feed(true, PlungeFeed(Run.Tool(), k, Kind));
    d.Cut();
    d.Z(false, Run.CurDepth);
}

void CutFeed(TOutRun& Run, int k) {
    Cnc(Run).Feed(false, Run.Tool().Pruchod[k].Posuv);
    Cnc(Run).Cut();
}

void Retract(TOutRun& Run) {
    Cnc(Run).Rapid();
    Cnc(Run).Z(true, Glob.SpolParObr.PrejezdNadMat);
}

void PointPass(TOutRun& Run, Adresa Adr, int k) {
    const Osy p = AsPoint(Adr)->P;
    Approach(Run, p);
    Plunge(Run, k, pkPoint);
    Retract(Run);
    Run.LastPos = p;
}

// A closed polyline of a tool without retracts, object by object, stays down between its
// passes: one approach before the first, one retract after the last.
void PlinePass(TOutRun& Run, Adresa Adr, int k) {
    const TPlineRec& p = *AsPline(Adr);
    const TTool& t = Run.Tool();
    const bool stayDown = t.BezVyjezdu && t.Obrob == CelyObjekt && !TEnPline::OpenPline(Adr);
    if (!stayDown || k == 1) {
        Approach(Run, p.Start);
    }
    Plunge(Run, k, ChoosePlunge(Run, Adr).Kind);
    CutFeed(Run, k);
    Osy prev = p.Start;
    for (const TVertex& v : p.V) {
        if (IsStraight(v.Angle)) {
            Run.Out.XY(false, v.P);
        } else {
            Run.Out.Arc(prev, v.P, v.Angle);
        }
        prev = v.P;
    }
    if (!stayDown || k == PassCount(t)) {
        Retract(Run);
    }
    Run.LastPos = prev;
}

// Vertices off the surface go to the pass depth; a segment that changes height from the point
// before (at first the pass depth, where the plunge has left the tool) is one straight move, the
// others move in XY only.
void SpacePass(TOutRun& Run, Adresa Adr, int k) {
    const TSpaceRec& s = *AsSpace(Adr);
    Approach(Run, {s.Start.x, s.Start.y});
    Plunge(Run, k, TEnSpace::OpenPline(Adr) ? pkOpen : pkCont);
    CutFeed(Run, k);
    Run.LastPos = WriteSpaceSegments(Run, s, Run.CurDepth);
    Retract(Run);
}

void CncToolBlock(TOutRun& Run) {
    Cnc(Run).Restart();
    Run.Out.Line("T" + std::to_string(Run.CurLayer) + "M6");
}

void CncPassStart(TOutRun&, int) {}

void CncLayerEnd(TOutRun& Run) {
    Run.Out.Line("M30");
}

void CncProgramEnd(TOutRun&) {}

// The format's numbers are decimal texts of any size.
constexpr TProgramFamily CncFamily = {.Name = "CNC",
                                      .MaxCoordinate = std::numeric_limits<Extended>::max(),
                                      .MaxPasses = ToolPassCount,
                                      .ToolBlock = CncToolBlock,
                                      .PassStart = CncPassStart,
                                      .LayerEnd = CncLayerEnd,
                                      .ProgramEnd = CncProgramEnd,
                                      .PointPass = PointPass,
                                      .PlinePass = PlinePass,
                                      .SpacePass = SpacePass,
                                      .LogsEnd = false};

} // namespace

std::string CncToolFileName(const std::string& FileName, int La) {
    const std::filesystem::path p(FileName);
    return (p.parent_path() /
            (p.stem().string() + "_T" + std::to_string(La) + p.extension().string()))
        .string();
}

void SaveCNC(const std::string& FileName, bool All) {
    TCncDialect d;
    TOutRun run(d);
    run.Debug = MainForm.Debug;
    for (int la = 1; la <= ToolLayerCount; ++la) {
        if (!LayerToWrite(la)) {
            continue;
        }
        run.CurLayer = static_cast<std::uint8_t>(la);
        if (WriteFamilyLayer(run, All, CncFamily, FamilyWriters<CncFamily>) == TLayerResult::Stop ||
            !WriteFamilyFile(CncToolFileName(FileName, la), d.Text, CncFamily)) {
            break;
        }
    }
    ReportRefused(run);
}
