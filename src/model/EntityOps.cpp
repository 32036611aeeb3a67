/*
 * Routes an operation on a record to the function set that belongs to its Kind, so a caller can
 * walk a list of mixed records without asking what each one is. The record is read at once, so it
 * must not be null. The switches end in a default that quietly does nothing or answers false, so
 * the compiler does not warn when a new kind lacks a case; each switch has to be checked by hand.
 * Below the dispatchers, two functions find the box of one record and of a whole list, and four
 * pure functions hold the arithmetic of rotating, scaling and mirroring a single point.
 */
#include "model/EntityOps.h"

#include "model/Geom.h"
#include "model/UniGroup.h"
#include "model/UniPline.h"
#include "model/UniPoint.h"
#include "model/UniSpace.h"
#include "model/UniText.h"

#include <algorithm>
#include <cmath>

namespace EntityOps {

// Makes no layer or view test itself: the kind's own Draw receives whatever record is handed in.
// Canv goes on as it stands, with the pen and brush state the previous record left in it.
void Draw(Adresa a, Canvas& Canv) {
    switch (a->Kind) {
    case ekPoint:
        TEnPoint::Draw(a, Canv);
        break;
    case ekPline:
        TEnPline::Draw(a, Canv);
        break;
    case ekSpace:
        TEnSpace::Draw(a, Canv);
        break;
    case ekGroup:
        TEnGroup::Draw(a, Canv);
        break;
    case ekText:
        TEnText::Draw(a, Canv);
        break;
    default:
        break;
    }
}

// The canvas comes from the caller here, whereas RawMove, RawRotate, RawScale and RawMirror take
// none and draw on the main form's canvas.
void RawDraw(Adresa a, Canvas& Canv) {
    switch (a->Kind) {
    case ekPoint:
        TEnPoint::RawDraw(a, Canv);
        break;
    case ekPline:
        TEnPline::RawDraw(a, Canv);
        break;
    case ekSpace:
        TEnSpace::RawDraw(a, Canv);
        break;
    case ekGroup:
        TEnGroup::RawDraw(a, Canv);
        break;
    case ekText:
        TEnText::RawDraw(a, Canv);
        break;
    default:
        break;
    }
}

// Window is passed on unread, so its effect rests with each kind's Select. A sort placeholder
// answers false, which the caller cannot tell from a miss.
bool Select(Adresa a, const Osy& Min, const Osy& Max, bool Window) {
    switch (a->Kind) {
    case ekPoint:
        return TEnPoint::Select(a, Min, Max, Window);
    case ekPline:
        return TEnPline::Select(a, Min, Max, Window);
    case ekSpace:
        return TEnSpace::Select(a, Min, Max, Window);
    case ekGroup:
        return TEnGroup::Select(a, Min, Max, Window);
    case ekText:
        return TEnText::Select(a, Min, Max, Window);
    default:
        return false;
    }
}

bool RawSelect(Adresa a, const Osy& Min, const Osy& Max, bool Window) {
    switch (a->Kind) {
    case ekPoint:
        return TEnPoint::RawSelect(a, Min, Max, Window);
    case ekPline:
        return TEnPline::RawSelect(a, Min, Max, Window);
    case ekSpace:
        return TEnSpace::RawSelect(a, Min, Max, Window);
    case ekGroup:
        return TEnGroup::RawSelect(a, Min, Max, Window);
    case ekText:
        return TEnText::RawSelect(a, Min, Max, Window);
    default:
        return false;
    }
}

// Groups and texts have a hit test of their own. The other kinds go through RawSelect, whose
// second switch also gives the false for a placeholder.
bool Hits(Adresa a, const Osy& Min, const Osy& Max, bool Window) {
    switch (a->Kind) {
    case ekGroup:
        return TEnGroup::Hits(a, Min, Max, Window);
    case ekText:
        return TEnText::Hits(a, Min, Max, Window);
    default:
        return RawSelect(a, Min, Max, Window);
    }
}

void Move(Adresa a, const Osy& Rel) {
    switch (a->Kind) {
    case ekPoint:
        TEnPoint::Move(a, Rel);
        break;
    case ekPline:
        TEnPline::Move(a, Rel);
        break;
    case ekSpace:
        TEnSpace::Move(a, Rel);
        break;
    case ekGroup:
        TEnGroup::Move(a, Rel);
        break;
    case ekText:
        TEnText::Move(a, Rel);
        break;
    default:
        break;
    }
}

void RawMove(Adresa a, const Osy& Rel) {
    switch (a->Kind) {
    case ekPoint:
        TEnPoint::RawMove(a, Rel);
        break;
    case ekPline:
        TEnPline::RawMove(a, Rel);
        break;
    case ekSpace:
        TEnSpace::RawMove(a, Rel);
        break;
    case ekGroup:
        TEnGroup::RawMove(a, Rel);
        break;
    case ekText:
        TEnText::RawMove(a, Rel);
        break;
    default:
        break;
    }
}

// The list ends are passed on by reference, so the kind's function can change the caller's first
// and last record. For a placeholder nothing is copied and both ends stay as they were.
void Copy(Adresa a, const Osy& Rel, Adresa& StartAdr, Adresa& EndAdr) {
    switch (a->Kind) {
    case ekPoint:
        TEnPoint::Copy(a, Rel, StartAdr, EndAdr);
        break;
    case ekPline:
        TEnPline::Copy(a, Rel, StartAdr, EndAdr);
        break;
    case ekSpace:
        TEnSpace::Copy(a, Rel, StartAdr, EndAdr);
        break;
    case ekGroup:
        TEnGroup::Copy(a, Rel, StartAdr, EndAdr);
        break;
    case ekText:
        TEnText::Copy(a, Rel, StartAdr, EndAdr);
        break;
    default:
        break;
    }
}

void CopyIdent(Adresa a, Adresa& StartAdr, Adresa& EndAdr) {
    switch (a->Kind) {
    case ekPoint:
        TEnPoint::CopyIdent(a, StartAdr, EndAdr);
        break;
    case ekPline:
        TEnPline::CopyIdent(a, StartAdr, EndAdr);
        break;
    case ekSpace:
        TEnSpace::CopyIdent(a, StartAdr, EndAdr);
        break;
    case ekGroup:
        TEnGroup::CopyIdent(a, StartAdr, EndAdr);
        break;
    case ekText:
        TEnText::CopyIdent(a, StartAdr, EndAdr);
        break;
    default:
        break;
    }
}

void Rotate(Adresa a, const Osy& Base, Extended Angle) {
    switch (a->Kind) {
    case ekPoint:
        TEnPoint::Rotate(a, Base, Angle);
        break;
    case ekPline:
        TEnPline::Rotate(a, Base, Angle);
        break;
    case ekSpace:
        TEnSpace::Rotate(a, Base, Angle);
        break;
    case ekGroup:
        TEnGroup::Rotate(a, Base, Angle);
        break;
    case ekText:
        TEnText::Rotate(a, Base, Angle);
        break;
    default:
        break;
    }
}

void RawRotate(Adresa a, const Osy& Base, Extended Angle) {
    switch (a->Kind) {
    case ekPoint:
        TEnPoint::RawRotate(a, Base, Angle);
        break;
    case ekPline:
        TEnPline::RawRotate(a, Base, Angle);
        break;
    case ekSpace:
        TEnSpace::RawRotate(a, Base, Angle);
        break;
    case ekGroup:
        TEnGroup::RawRotate(a, Base, Angle);
        break;
    case ekText:
        TEnText::RawRotate(a, Base, Angle);
        break;
    default:
        break;
    }
}

void Scale(Adresa a, const Osy& Base, Extended Scale) {
    switch (a->Kind) {
    case ekPoint:
        TEnPoint::Scale(a, Base, Scale);
        break;
    case ekPline:
        TEnPline::Scale(a, Base, Scale);
        break;
    case ekSpace:
        TEnSpace::Scale(a, Base, Scale);
        break;
    case ekGroup:
        TEnGroup::Scale(a, Base, Scale);
        break;
    case ekText:
        TEnText::Scale(a, Base, Scale);
        break;
    default:
        break;
    }
}

void RawScale(Adresa a, const Osy& Base, Extended Scale) {
    switch (a->Kind) {
    case ekPoint:
        TEnPoint::RawScale(a, Base, Scale);
        break;
    case ekPline:
        TEnPline::RawScale(a, Base, Scale);
        break;
    case ekSpace:
        TEnSpace::RawScale(a, Base, Scale);
        break;
    case ekGroup:
        TEnGroup::RawScale(a, Base, Scale);
        break;
    case ekText:
        TEnText::RawScale(a, Base, Scale);
        break;
    default:
        break;
    }
}

void Mirror(Adresa a, const Osy& P1, const Osy& P2) {
    switch (a->Kind) {
    case ekPoint:
        TEnPoint::Mirror(a, P1, P2);
        break;
    case ekPline:
        TEnPline::Mirror(a, P1, P2);
        break;
    case ekSpace:
        TEnSpace::Mirror(a, P1, P2);
        break;
    case ekGroup:
        TEnGroup::Mirror(a, P1, P2);
        break;
    case ekText:
        TEnText::Mirror(a, P1, P2);
        break;
    default:
        break;
    }
}

void RawMirror(Adresa a, const Osy& P1, const Osy& P2) {
    switch (a->Kind) {
    case ekPoint:
        TEnPoint::RawMirror(a, P1, P2);
        break;
    case ekPline:
        TEnPline::RawMirror(a, P1, P2);
        break;
    case ekSpace:
        TEnSpace::RawMirror(a, P1, P2);
        break;
    case ekGroup:
        TEnGroup::RawMirror(a, P1, P2);
        break;
    case ekText:
        TEnText::RawMirror(a, P1, P2);
        break;
    default:
        break;
    }
}

// The list ends go only to the two kinds that swap their record for a new one. A caller walking
// the list should take a's Next before the call, because a polyline passed in is no longer linked
// there afterwards, and StartAdr or EndAdr changes when it stood at an end. For a placeholder Adr
// is not written, so it should hold a known value beforehand.
void NpropScale(Adresa a, const Osy& Base, const Osy& Scale, Adresa& StartAdr, Adresa& EndAdr,
                bool DrawIt, Adresa& Adr) {
    switch (a->Kind) {
    case ekPoint:
        TEnPoint::NpropScale(a, Base, Scale, Adr);
        break;
    case ekPline:
        TEnPline::NpropScale(a, Base, Scale, StartAdr, EndAdr, DrawIt, Adr);
        break;
    case ekSpace:
        TEnSpace::NpropScale(a, Base, Scale, StartAdr, EndAdr, Adr);
        break;
    case ekGroup:
        TEnGroup::NpropScale(a, Base, Scale, DrawIt, Adr);
        break;
    case ekText:
        TEnText::NpropScale(a, Base, Scale, Adr);
        break;
    default:
        break;
    }
}

// Groups, texts and 3-D polylines have no preview of this transform.
void RawNpropScale(Adresa a, const Osy& Base, const Osy& Scale, Adresa& StartAdr, Adresa& EndAdr,
                   Adresa& Adr) {
    // For the kinds that fall to the default, Adr keeps what it held before the call, so a caller
    // that reads it afterwards has to set it first.
    switch (a->Kind) {
    case ekPoint:
        TEnPoint::RawNpropScale(a, Base, Scale, Adr);
        break;
    case ekPline:
        TEnPline::RawNpropScale(a, Base, Scale, StartAdr, EndAdr, Adr);
        break;
    default:
        break;
    }
}

// Only a group passes on a result of its own, since it may have no box; the other four kinds count
// as having one.
bool Envelope(Adresa a, Osy& Min, Osy& Max) {
    switch (a->Kind) {
    case ekPoint:
        // A point at (4, 7) gives Min = Max = (4, 7), a box of no width or height that still
        // widens a list's box correctly.
        Min = Max = AsPoint(a)->P;
        return true;
    case ekPline:
        TEnPline::Envelope(a, Min, Max);
        return true;
    case ekSpace:
        TEnSpace::Envelope(a, Min, Max);
        return true;
    case ekGroup:
        return TEnGroup::Envelope(a, Min, Max);
    case ekText:
        TEnText::Envelope(a, Min, Max);
        return true;
    default:
        return false;
    }
}

// Walks the Next links of this one level; a group's children count only through the box the group
// itself reports. An empty list gives false.
bool ListEnvelope(Adresa First, Osy& Min, Osy& Max) {
    bool any = false;
    for (Adresa c = First; c != nullptr; c = c->Next) {
        Osy lo;
        Osy hi;
        if (!Envelope(c, lo, hi)) {
            continue;
        }
        // The first box found is taken over whole, so what the caller left in Min and Max never
        // enters the result. After that each corner is merged per axis: (0, 0)-(2, 1) and (-1,
        // 0.5)-(1, 3) give (-1, 0)-(2, 3).
        Min = any ? Osy{std::min(Min.x, lo.x), std::min(Min.y, lo.y)} : lo;
        Max = any ? Osy{std::max(Max.x, hi.x), std::max(Max.y, hi.y)} : hi;
        any = true;
    }
    return any;
}

// Works in polar form: the distance from Base is kept and Angle is added to the direction, so
// Angle must be in the unit DirAngle returns. With Base (0, 0) and P (3, 4) the result stays 5
// away from Base. When P equals Base the distance is 0 and the direction does not matter.
Osy RotatedPoint(const Osy& P, const Osy& Base, Extended Angle) {
    return PolarOsy(Base, Dist(Base, P), DirAngle(Base, P) + Angle);
}

// Scales the offset from Base, which itself stays fixed. Base (1, 1), P (3, 2) and Scale 2 give (1
// + 2 * 2, 1 + 1 * 2) = (5, 3). A factor of 0 puts each point on Base, and -1 turns it to the
// opposite side.
Osy ScaledPoint(const Osy& P, const Osy& Base, Extended Scale) {
    return {Base.x + (P.x - Base.x) * Scale, Base.y + (P.y - Base.y) * Scale};
}

// Each axis has its own factor, and equal factors give what ScaledPoint gives. Base (1, 1), P (3,
// 2) and Scale (2, -1) give (5, 0): x doubles its offset while y flips to the other side of Base.
Osy NpropScaledPoint(const Osy& P, const Osy& Base, const Osy& Scale) {
    return {Base.x + (P.x - Base.x) * Scale.x, Base.y + (P.y - Base.y) * Scale.y};
}

// Mirrors by angle around P1, keeping the distance to it; P2 serves only to give the line its
// direction.
Osy MirroredPoint(const Osy& P, const Osy& P1, const Osy& P2) {
    const Extended a = DirAngle(P1, P2);
    // d is how far P's direction lies past the line's, and the result goes as far to the other
    // side. In degrees, a line at 30 and P at 50 give d = 20 and a result at 10. The angle a - d
    // may be negative, as with 10 and 50, which give -30, and is passed on without bringing it
    // into one turn.
    const Extended d = DirAngle(P1, P) - a;
    return PolarOsy(P1, Dist(P1, P), a - d);
}

} // namespace EntityOps
