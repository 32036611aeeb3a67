// The Sinumerik 802S / 808D part-program writer: the export, its blocks of at most 39
// characters, its word emitters and the corner rule that chooses exact stop or continuous path.
#pragma once

#include "output/OutRun.h"

#include <cstdint>
#include <string>

// Writes the drawing (All) or its selected objects as a part program to FileName, with the
// options of the Sinumerik dialog and settings. Reports only through the log, messages and the
// file.
void SaveMPF(const std::string& FileName, bool All);

// The number with three decimals, halves away from zero, trailing zeros and point dropped.
std::string FormatMpfNumber(Extended Value);

// The block number increment of the dialog's text: a decimal integer, else 0 (no numbers).
std::int64_t MpfBlockIncrement(const std::string& Text);

// The longest block the controls take, block number included.
constexpr std::size_t MpfBlockLength = 39;

// The words of the Sinumerik dialect, written into Text (UTF-8, CR LF lines).
class TMpfDialect final : public TOutDialect {
public:
    void Line(std::string_view T) override { Block(T); }
    void Spindle(Extended Speed, Extended Dwell) override;
    void Coolant(TChlaz Kind, Extended Dwell) override;
    void Feed(bool Plunge, Extended Feed) override;
    void Z(bool Rapid, Extended Z) override { ZMove(Rapid ? "G0" : "G1", Z); }
    void XY(bool Rapid, const Osy& P) override;
    void XYZ(bool Rapid, const Osy3D& P) override;
    void Arc(const Osy& S, const Osy& E, Extended Alfa) override;
    void HelixArc(const Osy3D& S, const Osy3D& E, Extended Alfa) override;
    void PassStart(const TTool& Tool, int Pass) override;
    void Approach(const TTool& Tool, const Osy& Entry, Extended Z, bool CoolantDue) override;
    void Retract(const TTool& Tool, Extended Z, bool CoolantDue) override;
    void PointPlunge(const TTool& Tool, int Pass, Extended Depth, Extended Top) override;
    void HoleApproach(const TTool& Tool, const Osy& Hole, Extended Z, bool CoolantDue,
                      bool FirstPass) override;
    void HoleEnd(const TTool& Tool, bool CoolantDue) override;
    bool UsesPathMode() const override { return true; }
    void PathMode(bool First, Extended In, Extended Out) override;
    void ExactStop() override { PathState = false; }
    bool LogsPlineStartAlways() const override { return false; }
    bool LogsVerticalPointAlways() const override { return true; }
    bool LogsSpaceRefusals() const override { return true; }

    // A block: numbered when the increment is above 0, a comment cut to the block length. A
    // block that still does not fit is not written: the first such one is kept in Failed and
    // every later block is left out, so that the export can be refused.
    void Block(std::string_view T);
    // A line written as it stands: no number, no cut.
    void RawLine(std::string_view T);
    // Whether the text fits into the next block with its number.
    bool Fits(std::string_view T) const;
    // A Z move with the motion word Prefix ("G0", "G1", "G63").
    void ZMove(const char* Prefix, Extended Z);
    void ClearLastCoords();

    std::string Text;
    std::int64_t BlockNo = 0;
    std::int64_t BlockIncr = 0;
    bool SpindleOn = false;
    Extended LastSpindleSpeed = 0;
    bool CoolantOn = false;
    std::string LastX, LastY, LastZ;
    bool ForceCoords = false;
    // True: the control was last put into continuous-path mode; false: exact stop.
    bool PathState = false;
    int StopMode = 0; // SinumStopMode
    bool ArcToLines = false;
    Extended ArcErr = 0.01L;
    std::string Failed;

private:
    void Dwell(Extended Dwell);
    void Move(bool Rapid, const Osy3D& P, bool WithZ);
    // The rapid approach over P, the rapid descent to Z with a rapid retract (or Descend),
    // the coolant when due.
    void ApproachTo(const TTool& Tool, const Osy& P, Extended Z, bool CoolantDue, bool Descend);
    void AnyArc(const Osy3D& S, const Osy3D& E, Extended Alfa, bool Helix);
};
