// The G-code program writer: the export of the drawing as a program in the dialect of
// Gcode.cfg, and the dialect's line writer and word emitters.
#pragma once

#include "output/OutRun.h"
#include "output/UniGcodeCfg.h"

#include <string>

// Writes the drawing (All) or its selected objects as a G-code program to FileName. Reports
// only through the log, message boxes and the file.
void SaveNC(const std::string& FileName, bool All);

// The digits of a tool name that begins with "T" and at least one digit, as written; empty
// otherwise.
std::string ParseToolLabel(const std::string& Name);

// The words of the G-code dialect, written into Text (UTF-8, CR LF lines).
class TNcDialect final : public TOutDialect {
public:
    explicit TNcDialect(const TGcodeConfig& Config) : Cfg(Config) {}

    void Line(std::string_view Text) override;
    void Spindle(Extended Speed, Extended Dwell) override;
    void Coolant(TChlaz Kind, Extended Dwell) override;
    void Feed(bool Plunge, Extended Feed) override;
    void Z(bool Rapid, Extended Z) override;
    void XY(bool Rapid, const Osy& P) override;
    void XYZ(bool Rapid, const Osy3D& P) override;
    void Arc(const Osy& S, const Osy& E, Extended Alfa) override;
    void HelixArc(const Osy3D& S, const Osy3D& E, Extended Alfa) override;
    void PassStart(const TTool& Tool, int Pass) override;
    void Approach(const TTool& Tool, const Osy& Entry, Extended Z, bool CoolantDue) override;
    void Retract(const TTool& Tool, Extended Z, bool CoolantDue) override;
    void PointPlunge(const TTool& Tool, int Pass, Extended Depth, Extended Top) override;

    // C(x): the text as a comment of the dialect; nothing when it has no comments.
    std::string Comment(std::string_view Text) const;
    // A line copied as it is: no number, no line end text.
    void RawLine(std::string_view Text);
    void ClearLastCoords();

    const TGcodeConfig& Cfg;
    std::string Text;
    int LineNo = 0;
    bool SpindleOn = false;
    Extended LastSpindleSpeed = 0;
    TChlaz CoolantState = Zadne;
    std::string PendingFeed;
    std::string LastX, LastY, LastZ;
    bool ForceCoords = false;
    bool AWordPending = true;
    Extended AngleA = 0; // of the current layer's tool

private:
    std::string Coord(Extended v) const;
    const std::string& Motion(bool Rapid) const { return Rapid ? Cfg.Rychloposuv : Cfg.Posuv; }
    void AppendFeedWord(std::string& line, bool Rapid) const;
    void DwellLine(Extended Dwell);
    // A straight move; the A word goes only with a rapid XY move.
    void Move(bool Rapid, const Osy3D& P, bool WithZ);
    // An arc as one line of the dialect's style; false when it must be written as chords.
    bool ArcLine(const Osy& S, const Osy& E, const Osy& C, Extended R, Extended Alfa,
                 const std::string* z);
    void AnyArc(const Osy3D& S, const Osy3D& E, Extended Alfa, bool Helix);
};
