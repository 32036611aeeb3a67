// The toolpath generators of the CAM operations: the contour generator with its open and closed
// paths, leads and 3-D corners, and the regeneration of a contour operation from its record.
#pragma once

#include "model/Entity.h"
#include "model/Types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct TCamOp;

// Which side of an open polyline gets its path: left of its direction, right of it, or both
// (one closed loop round it).
enum class TOpenSide : std::uint8_t { Left, Right, Both };

// Everything one contour run needs, filled from the contour dialog (new operation, edit) or
// from the stored operation (regeneration), so that no run reads stale controls. Angles in
// radians, lengths in millimetres.
struct TContourParams {
    std::string Name;
    int La = 1; // tool layer 1..64
    bool Inside = false;
    bool Outside = true;
    bool Revers = true;
    bool Sousledne = true;
    bool Fillet = false;
    bool Corner3D = false;
    Extended Corner3DUhel = 0;
    bool TgIn = false;
    bool TgOut = false;
    Extended TgPolomer = 1;
    Extended TgUhel = 0;
    Extended Pridavek = 0;
    Extended Depth = 1;
};

// The tangential lead arcs of a path that starts at S, made for a source that starts at P0: on
// the circle of radius R (TgPolomer) about C = S + R in the direction P0 -> S, on the far side of
// the path from the source. The lead-in runs from In to S, the lead-out from the path's end to
// Out, each with the included angle Sweep = -s * T; s is -1 for a path that turns towards its
// outer side (clockwise outside, counter-clockwise inside), else +1.
struct TContourLeads {
    Osy In;
    Osy Out;
    Extended Sweep = 0;
};
TContourLeads ContourLeads(const Osy& P0, const Osy& S, Extended R, Extended T, int s);

// Frees a record that is linked into no list.
void FreeLoneRec(Adresa a);

// The record a stored contour operation regenerates from.
TContourParams ContourParamsFromOp(const TCamOp& op);

// The side of the open paths that the closed-contour sides stand for: inner is left, outer is
// right, both sides both.
TOpenSide OpenSideOf(bool Inside, bool Outside);

// Offset distance of the paths: the tool radius at the depth plus the allowance. False (with
// its log line and message) when the tool gives no radius there or the distance would not be
// above zero.
bool ContourDist(const TContourParams& p, Extended& Dist);

// The driver: the selection list SelStart/SelEnd (copies, owned and freed here) becomes the
// paths of operation Index, appended to OutStart/OutEnd. The parameters come from the contour
// dialog, or in regeneration from the stored operation. False when a parameter was invalid or
// the user declined to go on (the caller then marks the operation failed).
bool CreateContourToolpath(Adresa& SelStart, Adresa& SelEnd, Adresa& OutStart, Adresa& OutEnd);

// The generation itself, once the parameters are known and the operation recorded: nests the
// sources, appends the paths to Out and links them as children of operation OpNum (none when
// negative). Failures counts the sources without a path, Crossings the crossing pairs of paths.
void GenerateContours(Adresa& WorkStart, Adresa& WorkEnd, const TContourParams& p, Extended Dist,
                      int OpNum, Adresa& OutStart, Adresa& OutEnd, int& Failures, int& Crossings);

// The path along an open polyline on the given side; null (logged) when an offset fails.
Adresa CreateOpenContour(Adresa adr, TOpenSide Side, bool Sousledne, bool TgIn, bool TgOut,
                         Extended Dist, Extended TgPolomer, Extended TgUhel, std::uint8_t La);

// The paths on one side of a closed polyline, one per loop of its offset (an inner offset of a
// dumbbell gives two), each with its leads, appended to OutStart/OutEnd. Returns how many were
// made; 0 (logged) when the offset yields nothing.
int CreateClosedContour(Adresa adr, bool Inside, bool Dir, bool TgIn, bool TgOut, Extended Dist,
                        Extended TgPolomer, Extended TgUhel, std::uint8_t La, Adresa& OutStart,
                        Adresa& OutEnd);

// The same with 3-D corners for a conical tool: the paths are 3-D polylines at the deepest pass
// of La's tool, rising to the surface at every corner sharper than LimitAngle (radians).
int Create3DClosedContour(Adresa adr, bool Inside, bool Dir, bool TgIn, bool TgOut, Extended Dist,
                          Extended TgPolomer, Extended TgUhel, Extended LimitAngle, std::uint8_t La,
                          Adresa& OutStart, Adresa& OutEnd);

// Calls visit(a, b) for every pair of polylines of items whose boxes overlap (found through an
// index of the boxes), a before b in items, in the order of a, then of b; stops when visit
// returns false.
void ForTouchingPlines(const std::vector<Adresa>& items,
                       const std::function<bool(Adresa, Adresa)>& visit);
// The records of a list from first, in order.
std::vector<Adresa> ListItems(Adresa first);

// "OpNew:true OpEdit:false OpRegen:false", the generators' mode text of their log lines.
std::string OpModeText();

// ---- The pocket and surfacing drivers

// The pocket operation: the working list (copies, consumed) checked (CheckOpen: open,
// self-crossing and crossing polylines), the fill dialog run (not in regeneration), the
// operation recorded with its sources and every island group filled; the paths go to Data.
// False when the run stopped on the check, a refused join or wrong parameters (the caller then
// marks the operation failed); true when paths were made and when the dialog was cancelled.
bool CreatePocketToolpath(Adresa& First, Adresa& Last, bool CheckOpen, Adresa& DataStart,
                          Adresa& DataEnd);

// The surfacing operation, alike, through the surface dialog and the thin-error fill.
bool CreateSurfaceToolpath(Adresa& First, Adresa& Last, bool CheckOpen, Adresa& DataStart,
                           Adresa& DataEnd);
