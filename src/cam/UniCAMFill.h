// The fills of the pocket generator: the offset fill (contours following the outline inward one
// stepover apart, with corner spikes where a large stepover would leave a rib of material) and
// the cleaning of the polylines it makes.
#pragma once

#include "model/Entity.h"
#include "model/PlineOffset.h"
#include "model/Types.h"

#include <cstdint>

// The trimming lines of an island group (the members from srcFirst, outer contour first): the
// offsets at R, the outer contour inward and the islands outward with Inside (the other way
// without it), cut at their crossings and joined again, appended to Out on layer La. Nothing is
// appended when a member has no offset.
void OffsetOffsets(bool Inside, Adresa srcFirst, Extended R, std::uint8_t La, Adresa& OutStart,
                   Adresa& OutEnd);

// Appends to Out the offset contours of the island group Group (a group record whose members are
// the outer contour, then its islands), one Step apart, outer levels before inner ones, on layer
// La. FlatR is the flat-bottom radius of the tool. Recursive.
void CreateOffsets(Adresa Group, Adresa& OutFirst, Adresa& OutLast, std::uint8_t La, Extended FlatR,
                   Extended Step);

// A new closed polyline: Contour with a spike into every corner sharper than the stepover lets
// the tool clear, each reaching the limiting contours H; a plain copy when no corner is sharp;
// null when a spike meets no limiting contour within Step. First: Contour is the outer contour
// of its region. Corners at an end of a centre line of Lines are left alone. The limiting list
// keeps its contours (their order may change).
Adresa AddCorners(Adresa Contour, Adresa& HFirst, Adresa& HLast, Extended FlatR, Extended Step,
                  bool First, Adresa LineFirst);

// A new polyline on the layer of Adr, linked into no list, with consecutive collinear straight
// segments of Adr merged.
Adresa FilterPline(Adresa Adr);

// The smallest angle by which a contour must turn at a corner for the corner to get a spike: the
// turn beyond which two passes Step apart leave material that a tool with flat radius FlatR does
// not reach. A tool without a flat bottom, or a step above its flat diameter, spikes every turn
// above a quarter of a full turn less the margin.
Extended CornerLimitAngle(Extended FlatR, Extended Step);

// The meander fill of one island group In (outer contour first, then its islands; consumed and
// freed): parallel strokes at Angle (radians, 0..pi), Step apart, cut at the contours, linked
// into zigzag paths along the contours between their ends, appended to Out on layer La.
void CreateMeanderPath(Adresa& InFirst, Adresa& InLast, Adresa& OutFirst, std::uint8_t La,
                       Extended Step, Extended Angle, Adresa& OutLast);

// Cuts the strokes at every crossing with the boundary contours, and the contours at the same
// points (at a vertex as well), so that no stroke crosses a contour inside and every crossing
// ends a boundary piece. Strokes shorter than the coincidence distance are dropped.
void SplitStrokes(Adresa& BoundFirst, Adresa& BoundLast, Adresa& StrokeFirst, std::uint8_t La,
                  Adresa& StrokeLast);

// Chains the strokes (from the first, or from the last one) into paths on layer La, each stroke
// linked to the one starting nearest to its end by a boundary piece between them; the strokes
// and the pieces used are consumed.
void JoinMeanderStrokes(bool FromFirst, Adresa& StrokeFirst, Adresa& StrokeLast, std::uint8_t La,
                        Adresa& OutFirst, Adresa& OutLast, Adresa& PieceFirst, Adresa& PieceLast);

// Whether two stroke ends are one point for the meander.
bool PointsCoincide(const Osy& A, const Osy& B);

// OffsetOffsets that also hands over the collapsed pieces, where the offset region has no width
// left: the open pieces left when the offset pieces could not be joined into closed contours, and
// pairs of pieces that run through a thin passage between the same two points of the contours in
// opposite directions.
void OffsetOffsets(bool Inside, Adresa srcFirst, Extended R, std::uint8_t La, Adresa& OutStart,
                   Adresa& OutEnd, Adresa& RestStart, Adresa& RestEnd);

// OffsetOffsets in a chain of offsets, each level made from the one before: Proof.SourceSimple
// tells that no member from srcFirst crosses itself (the caller knows; nothing checks it), and
// Proof.ResultSimple comes back true when every contour appended to Out (one at least) is the
// raw offset of a member as it was traced, which its self-crossing test found not to cross
// itself.
void OffsetOffsets(bool Inside, Adresa srcFirst, Extended R, std::uint8_t La, Adresa& OutStart,
                   Adresa& OutEnd, Adresa& RestStart, Adresa& RestEnd,
                   TEnPline::TOffsetProof& Proof);

// Whether P is the start point or a vertex of one of the polylines from First.
bool AtContourPoint(const Osy& P, Adresa First);

// Turns the closed loops of List into 3-D paths that rise into every corner sharper than A
// (radians) with the conical tool of La; List holds them afterwards. Nothing changes when A is
// not above the tolerance.
void Create3DFinish(bool Inside, Adresa srcFirst, Extended A, Adresa& ListStart, Adresa& ListEnd,
                    std::uint8_t La);

// ---- The fill strategies of one island group (outer contour first, then its islands)

// The sub-operations a fill adds its paths to: the roughing and the finishing one of the
// operation; -1 adds nothing there.
struct TFillSubOps {
    int Rough = -1;
    int Fin = -1;
};

// What a thin-error or rest fill counted, for the pocket report.
struct TFillCounters {
    int ClosedAreaCount = 0;
    int OpenAreaCount = 0;
    int CenterLineCount = 0;
    int FailedCenterLineCount = 0;
};
TFillCounters& FillCounters();

// One tool: the roughing fill inside the boundary at Offset, then the finishing contours at
// FinishOffset, wrapped into one group appended to Data (Made; null when nothing was made).
// False when an offset of the group collapsed somewhere or lost a contour.
bool SimpleFill(Adresa Group, bool Meander, Adresa& DataStart, Adresa& DataEnd, std::uint8_t La,
                bool Crossing, Extended Corner3DAngle, Extended FlatR, Extended Angle,
                Extended Step, Extended Offset, Extended FinishOffset, const TFillSubOps& Sub,
                Adresa& Made);

// One tool, the thin places reported through the counters (and, with ThinStep, finishing
// contours); Inside offsets the outer contour inward (pockets) or outward (surfacing). Always
// true.
bool ThinErrFill(Adresa Group, bool Meander, Adresa& DataStart, Adresa& DataEnd, bool Inside,
                 bool ThinStep, std::uint8_t La, bool Crossing, Extended Corner3DAngle,
                 Extended ThinWidth, Extended FlatR, Extended Angle, Extended Step, Extended Offset,
                 Extended FinishOffset, const TFillSubOps& Sub, Adresa& Made);

// The parameters of the main and the rest tool of a rest fill.
struct TRestTools {
    std::uint8_t La1 = 1;
    std::uint8_t La2 = 2;
    Extended FlatR1 = 0;
    Extended Angle1 = 0;
    Extended Step1 = 0;
    Extended R1 = 0;
    Extended FlatR2 = 0;
    Extended Angle2 = 0;
    Extended Step2 = 0;
    Extended R2 = 0;
    Extended Allowance2 = 0;
    Extended Widen = 0;
};

// The main tool, then the smaller rest tool in what the main tool's boundary pass could not
// reach. Appends the rest group, then the main group (MadeRest, MadeMain; null when not made);
// the roughing of both tools goes to Sub.Rough, the rest finishing to Sub.Fin. False when the
// rest tool finds no room or its finishing contours are incomplete.
bool RestFill(Adresa Group, bool Meander, Adresa& DataStart, Adresa& DataEnd, bool Crossing,
              Extended Corner3DAngle, const TRestTools& T, const TFillSubOps& Sub, Adresa& MadeRest,
              Adresa& MadeMain);

// The fill paths of the area bounded by the contours from InFirst (copied; the input stays with
// the caller), meander or offsets, appended to Out. AddContours appends copies of the boundary
// after the offset fill.
void CreateFills(Adresa InFirst, bool Meander, std::uint8_t La, Adresa& OutFirst, Adresa& OutLast,
                 Extended FlatR, Extended Angle, Extended Step, bool AddContours);

// Links consecutive fill paths by straight moves that cross none of the obstacles.
void JoinFills(Adresa& FillFirst, Adresa& FillLast, Adresa ObstFirst);

// A new polyline of A followed by the vertices of B (A must end where B starts), linked into no
// list; A and B are deleted from the list. A itself when A and B are one record.
Adresa JoinPlinePair(Adresa A, Adresa B, Adresa& ListFirst, Adresa& ListLast);

// The centre lines between consecutive pairs of collapsed pieces, one polyline per pair that
// got one, appended to Out; a line whose points stray further than KeepDist from the pieces is
// dropped; Reach limits how far the centre line is looked for.
void CreateCenterLine(Adresa InFirst, Adresa& OutFirst, std::uint8_t La, Adresa& OutLast,
                      Extended KeepDist, Extended Reach);
