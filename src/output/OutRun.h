// The state of one machine-program export and the words of its dialect, on which the object
// writers, plunge strategies, helix and clamp avoidance shared by the G-code and the Sinumerik
// writer work.
#pragma once

#include "model/Entity.h"
#include "model/Types.h"
#include "tools/ToolRec.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The words of one dialect. Every line of an object writer comes through these; the steps in
// which the dialects differ are hooks, filled by each dialect.
class TOutDialect {
public:
    virtual ~TOutDialect() = default;

    virtual void Line(std::string_view Text) = 0;
    virtual void Spindle(Extended Speed, Extended Dwell) = 0;
    virtual void Coolant(TChlaz Kind, Extended Dwell) = 0;
    virtual void Feed(bool Plunge, Extended Feed) = 0;
    virtual void Z(bool Rapid, Extended Z) = 0;
    virtual void XY(bool Rapid, const Osy& P) = 0;
    virtual void XYZ(bool Rapid, const Osy3D& P) = 0;
    virtual void Arc(const Osy& S, const Osy& E, Extended Alfa) = 0;
    virtual void HelixArc(const Osy3D& S, const Osy3D& E, Extended Alfa) = 0;

    // Spindle (and in G-code coolant) at the start of a pass that an object writer runs itself.
    virtual void PassStart(const TTool& Tool, int Pass) = 0;
    // The rapid approach over Entry down to Z. CoolantDue: the Sinumerik rule for switching the
    // coolant on after the approach holds (first pass, or an object that is retracted).
    virtual void Approach(const TTool& Tool, const Osy& Entry, Extended Z, bool CoolantDue) = 0;
    // The retract to Z; CoolantDue as for the approach (last pass, or retracted every pass).
    virtual void Retract(const TTool& Tool, Extended Z, bool CoolantDue) = 0;
    // A hole's straight plunge to Depth and its retract to Top.
    virtual void PointPlunge(const TTool& Tool, int Pass, Extended Depth, Extended Top) = 0;
    // The approach over a hole. FirstPass: the first pass of the hole, which in the Sinumerik
    // dialect always descends at rapid, whatever the retract mode.
    virtual void HoleApproach(const TTool& Tool, const Osy& Hole, Extended Z, bool CoolantDue,
                              bool FirstPass) {
        (void)FirstPass;
        Approach(Tool, Hole, Z, CoolantDue);
    }
    // After a pass of a hole, plunge and retract done; CoolantDue: the Sinumerik rule for
    // switching the coolant off holds (last pass, or pass by pass).
    virtual void HoleEnd(const TTool& Tool, bool CoolantDue) {
        (void)Tool;
        (void)CoolantDue;
    }

    // Sinumerik only: exact stop or continuous path before a segment of the cut at depth, from
    // the direction in which it arrives and the one in which the next leaves (-10: none). A
    // dialect that uses path modes also gets the fixed exact-stop and continuous-path blocks of
    // the helix and of 3-D polylines as lines.
    virtual bool UsesPathMode() const { return false; }
    virtual void PathMode(bool First, Extended In, Extended Out) {
        (void)First;
        (void)In;
        (void)Out;
    }
    // Sinumerik only: the vertical plunge sets exact stop.
    virtual void ExactStop() {}
    // Whether "Out:Pline Start" is logged outside debug mode.
    virtual bool LogsPlineStartAlways() const { return true; }
    // Whether "Out:Vertical Point" is logged outside debug mode for a hole machined object by
    // object.
    virtual bool LogsVerticalPointAlways() const { return false; }
    // Whether a 3-D polyline refused under a clamp or for want of passes is logged.
    virtual bool LogsSpaceRefusals() const { return false; }

    // Set by the clamp test before each approach: the travel to the entry crosses a clamp
    // zone, so the tool has risen to the clamp height and may descend only over the entry.
    bool TravelOverClamp = false;
};

// A dialect whose program is built as text in memory (CR LF lines) and whose writers write their
// own moves: the hooks of the shared object writers do nothing.
class TTextDialect : public TOutDialect {
public:
    void Line(std::string_view T) override {
        Text += T;
        Text += "\r\n";
    }
    void Spindle(Extended, Extended) override {}
    void Coolant(TChlaz, Extended) override {}
    void Feed(bool, Extended) override {}
    void Z(bool, Extended) override {}
    void XY(bool, const Osy&) override {}
    void XYZ(bool, const Osy3D&) override {}
    void Arc(const Osy&, const Osy&, Extended) override {}
    void HelixArc(const Osy3D&, const Osy3D&, Extended) override {}
    void PassStart(const TTool&, int) override {}
    void Approach(const TTool&, const Osy&, Extended, bool) override {}
    void Retract(const TTool&, Extended, bool) override {}
    void PointPlunge(const TTool&, int, Extended, Extended) override {}

    std::string Text;
};

// The Sinumerik blocks of exact stop and continuous-path mode.
constexpr const char* ExactStopBlock = "G60";
constexpr const char* ContinuousPathBlock = "G64";

// Where the contour helix of a pass reached its depth; its spiral finish stops there.
struct TSpiralEnd {
    bool Set = false;
    Osy Pt;
    std::size_t Vertex = 0; // index of the vertex that ends the segment holding Pt
    Extended Alfa = 0;      // an arc's part from its start to Pt
};

// One export. Nothing of it survives the export.
struct TOutRun {
    explicit TOutRun(TOutDialect& Dialect) : Out(Dialect) {}
    TOutRun(const TOutRun&) = delete;
    TOutRun& operator=(const TOutRun&) = delete;
    ~TOutRun();

    TOutDialect& Out;
    bool Debug = false;
    std::uint8_t CurLayer = 1;
    std::uint8_t PrevLayer = 64;
    Extended CurDepth = 0;
    Extended PrevDepth = 0;
    int ObjCounter = 0;
    Osy LastPos;
    Adresa ClampFirst = nullptr;
    Adresa ClampLast = nullptr;
    // Objects left out for settings that cannot be machined, for the message at the end.
    std::vector<std::string> Refused;

    const TTool& Tool() const;
};

// An arc of a smaller radius (mm) goes as its chord: controls refuse arcs this small (LinuxCNC
// below 0.002 mm), formats of whole micrometres round their centre onto their ends, and the
// chord keeps within this of the arc.
constexpr Extended MinArcWordRadius = 0.005L;

// An arc whose end is written as the point where the tool stands is left out, as a move of no
// length; one of more than a half turn is not: its ends meet because it nearly closes. It goes
// as its two halves, whose ends a program's numbers tell apart.
bool ArcNearlyCloses(Extended Alfa);
// The point half way along the arc S -> E, at the height half way between theirs.
Osy3D ArcHalfway(const Osy3D& S, const Osy3D& E, Extended Alfa);

// An arc (centre C, radius R, from the direction StartDir through Alfa) as the fewest chords
// that keep within MaxErr of it, each written as a feed move; with Helix (its two ends) the
// height moves evenly from the first end's to the second's.
void WriteChords(TOutDialect& Out, const Osy& C, Extended R, Extended StartDir, Extended Alfa,
                 Extended MaxErr, const Osy3D* Helix);

// The passes in use: the leading entries whose depth is above minus the tolerance.
int PassCount(const TTool& Tool);
// The Z that stands for the pass before the first one: the rapid descent before the first pass
// ends DepthToPlunge above it. Minus the tool's rapid depth, but never below its first pass: a
// rapid depth typed deeper than the cut would take the tool at rapid into the material below
// the pass, and below the final depth of a shallow tool.
Extended FirstPassTop(const TTool& Tool);

// Leaves an object out for settings that cannot be machined: its "Err:" line now, its entry in
// the message at the end of the export.
void RefuseObject(TOutRun& Run, Adresa Adr, std::string_view Reason);
// Whether every coordinate of the point, polyline or 3-D polyline is within Limit of zero.
bool ObjectWithin(Adresa Adr, Extended Limit);

// The message that lists the refused objects, when there are any.
void ReportRefused(const TOutRun& Run);
