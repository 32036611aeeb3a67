// Object snap: the search for the two entities nearest to the cursor, the finders of the six
// kinds of snap point, the choice among them drawn as the repaint's overlay, and the handlers
// of the snap buttons.
#pragma once

#include "model/Entity.h"
#include "model/Types.h"
#include "platform/Canvas.h"

#include <cstdint>

class TEntIndex;

// Both coordinates of an empty candidate slot and of an absent snap point; a candidate at
// exactly this position counts as absent.
constexpr Extended OsnapNoCoord = 100000;
constexpr Osy OsnapNoPoint{OsnapNoCoord, OsnapNoCoord};

// Start of the nearest-pair distances: farther than anything in a drawing.
constexpr Extended OsnapFarDistance = 1000000;

// The aperture radius in millimetres: half of Glob.OsnapSize pixels at the current zoom.
Extended OsnapAperture();

// Updates the nearest pair D1 <= D2, A1, A2 (null: none) with the entities of the list StartAdr
// near the cursor (TMainVars.PosMouse): entities on shown layers, groups entered whatever their
// layer, points and texts left out with SkipPointsTexts. A point or polyline takes part within
// the aperture, a text at any distance; on equal distance the entity met first stays. An
// entity already in the pair is not taken a second time.
void NearestTwoEntities(Adresa StartAdr, bool SkipPointsTexts, Extended& D1, Extended& D2,
                        Adresa& A1, Adresa& A2);
// The same with the entities taken from Index, built from the list: the same result without
// visiting entities whose boxes lie beyond the aperture.
void NearestTwoIndexed(const TEntIndex& Index, bool SkipPointsTexts, Extended& D1, Extended& D2,
                       Adresa& A1, Adresa& A2);

// The finders: each gives one candidate point P and returns whether it found one. Distances are
// measured from the cursor; From is the previous picked point.
// The crossing of the two polylines nearest to the cursor (the first found on equal distance).
bool SnapIntersection(Adresa A1, Adresa A2, Osy& P);
// A point's position, a text's insertion point, or the centre of the polyline's arc whose
// midpoint lies nearest to the cursor.
bool SnapCentre(Adresa A, Osy& P);
// The midpoint of the polyline's segment nearest to the cursor.
bool SnapMidpoint(Adresa A, Osy& P);
// The polyline's vertex nearest to the cursor within the aperture, else the nearer end of the
// segment nearest to the cursor.
bool SnapEndpoint(Adresa A, Osy& P);
// The foot of the perpendicular from From on the polyline's segment nearest to the cursor.
bool SnapPerpendicular(Adresa A, const Osy& From, Osy& P);
// The point where a tangent from From touches the polyline's arc nearest to the cursor.
bool SnapTangent(Adresa A, const Osy& From, Osy& P);

// How the search finds the entities near the cursor: through the drawing's entity index, or by
// walking the whole drawing list (the reference the index must agree with).
enum class TOsnapScan { Index, Walk };

// The search and choice of one repaint without the marker: sets Index, PointFound, LastIndex and
// LastPoint of TMainVars.Mouse.OsnapAuto. Nothing is searched unless Enabled and Search are set
// (LastIndex and LastPoint then stay). Returns PointFound.
bool OsnapSearch(TOsnapScan Scan = TOsnapScan::Index);

// The repaint's overlay: the search, and the marker of the chosen point.
void DrawOsnap(Canvas& Canv);

// The snap buttons: each mode flag is the down state of its button.
void UpdateOsnapNone();
void SpdBtnEndClick(bool Down);
void SpdBtnMidClick(bool Down);
void SpdBtnCenClick(bool Down);
void SpdBtnIntClick(bool Down);
void SpdBtnPerClick(bool Down);
void SpdBtnTanClick(bool Down);
// The switch of object snap as a whole (also its menu item); repaints.
void SbtnOsnapSwitchClick(bool Down);
