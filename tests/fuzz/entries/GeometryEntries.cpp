// The geometry kernel under fuzzing: segments and polylines decoded from the bytes. Beyond not
// crashing, the results must keep the routines' own promises: finite points, a closed offset
// or fillet of a closed polyline, the length of a polyline kept when it is only cut.
#include "FuzzEntries.h"
#include "FuzzSupport.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/Intersect.h"
#include "model/PlineCross.h"
#include "model/PlineDir.h"
#include "model/PlineFillet.h"
#include "model/PlineOffset.h"
#include "model/PlineTrim.h"
#include "model/UniPline.h"

#include <algorithm>
#include <cmath>

namespace Fuzz {

namespace {

// Relative round-off allowed where a length or a distance is compared.
constexpr Extended RelTol = 1e-6L;
constexpr std::uint8_t ResultLayer = 2;

// The largest coordinate of the segment, at least 1: the scale of its round-off.
Extended Scale(const Osy& A, const Osy& B) {
    return std::max({Extended(1), std::fabs(A.x), std::fabs(A.y), std::fabs(B.x), std::fabs(B.y)});
}

// Distance from P to the segment A -> B (Alfa).
Extended DistToSegment(const Osy& P, const Osy& A, const Osy& B, Extended Alfa) {
    Extended d = 0;
    Osy foot;
    const bool within =
        IsStraight(Alfa) ? ProjectToLine(P, A, B, d, foot) : ProjectToArc(P, A, B, Alfa, d, foot);
    return within ? d : std::min(Dist(P, A), Dist(P, B));
}

struct TList {
    Adresa First = nullptr;
    Adresa Last = nullptr;
    ~TList() { ListFree(First, Last); }
};

bool IsClosed(Adresa a) {
    return !TEnPline::OpenPline(a);
}

// Count polylines from the bytes appended to First/Last; the first of them.
Adresa ReadPlines(TBytes& In, int Count, Adresa& First, Adresa& Last) {
    Adresa first = nullptr;
    for (int k = 0; k < Count; ++k) {
        const TPlineIn p = ReadPline(In);
        Show("polyline", p);
        const Adresa a = AddPline(p, First, Last);
        first = first != nullptr ? first : a;
    }
    return first;
}

// The pieces polylines Before long were cut into: finite, and as long as they were.
void CheckCut(Adresa First, Extended Before) {
    CheckFiniteList(First, "the pieces of cut polylines are finite");
    const Extended after = ListLength(First);
    Check(std::fabs(after - Before) <= RelTol * (1 + Before),
          "the pieces of cut polylines are as long as the polylines",
          [&] { return Pair("length", Before, "pieces", after); });
}

} // namespace

int SegmentIntersections(const std::uint8_t* Data, std::size_t Size) {
    StartClean();
    TBytes in(Data, Size);
    const std::uint8_t shared = in.Byte();
    const TPlineIn p = ReadPline(in);
    const TPlineIn q = ReadPline(in);
    Show("first (its first segment)", p);
    Show("second (its first segment)", q);
    Show("shared ends", shared & 3);
    const Osy P1 = p.Start, P2 = p.V[0].P;
    const Extended A1 = p.V[0].Angle, A2 = q.V[0].Angle;
    // Shared end points, where the crossings of neighbouring segments lie.
    const Osy P3 = (shared & 1) != 0 ? P2 : q.Start;
    const Osy P4 = (shared & 2) != 0 ? P1 : q.V[0].P;
    Osy I1, I2, J1, J2;
    const int n = IntersectSegments(TSegment(P1, P2, A1), TSegment(P3, P4, A2), I1, I2);
    const int plain = IntersectSegmentsPlain(P1, P2, A1, P3, P4, A2, J1, J2);
    Check(n >= 0 && n <= 2, "at most two crossings");
    Check(n == plain, "the prepared segments give the plain count");
    const Extended tol = RelTol * std::max(Scale(P1, P2), Scale(P3, P4));
    for (int k = 0; k < n; ++k) {
        const Osy& I = k == 0 ? I1 : I2;
        Check(Finite(I), "a crossing is finite");
        Check(SamePoint(I, k == 0 ? J1 : J2), "the prepared segments give the plain crossings");
        Check(DistToSegment(I, P1, P2, A1) <= tol, "a crossing lies on the first segment");
        Check(DistToSegment(I, P3, P4, A2) <= tol, "a crossing lies on the second segment");
    }
    return 0;
}

int PlineClosure(const std::uint8_t* Data, std::size_t Size) {
    StartClean();
    TBytes in(Data, Size);
    TList list;
    const Adresa a = ReadPlines(in, 1, list.First, list.Last);
    Osy P1, P2;
    TSegRef at = 0;
    const int n = TEnPline::LoopTest(a, P1, P2, at);
    Check(n >= 0 && n <= 2, "a crossing pair has at most two points");
    Check(n < 1 || Finite(P1), "a self-crossing is finite");
    Check(n < 2 || Finite(P2), "a second self-crossing is finite");
    if (!IsClosed(a)) {
        return 0;
    }
    const bool clockwise = TEnPline::FindDir(a);
    const TPlineRec& p = *AsPline(a);
    if ((p.DirFlags & DirClosed) == 0) {
        return 0;
    }
    // A closed polyline that does not cross itself turns the way its area says, where the area
    // is clearly more than round-off.
    const Extended perimeter = TEnPline::Length(a);
    const Extended area = SignedArea(p);
    if (std::fabs(area) > 1e-3L * perimeter * perimeter) {
        Check(clockwise == (area < 0), "the turning direction is the sign of the area",
              [&] { return Pair("clockwise", clockwise, "area", area); });
    }
    return 0;
}

int PlineOffset(const std::uint8_t* Data, std::size_t Size) {
    StartClean();
    TBytes in(Data, Size);
    const Extended dist = ReadDistance(in);
    const std::uint8_t mode = in.Byte();
    TList list, out;
    Show("distance", dist);
    Show("mode (1 inside or right, 2 raw)", mode & 3);
    const Adresa a = ReadPlines(in, 1, list.First, list.Last);
    if (IsClosed(a)) {
        const bool analyse = (mode & 2) == 0;
        TEnPline::GenOffsetClose(a, dist, (mode & 1) != 0, analyse, ResultLayer, out.First,
                                 out.Last);
        CheckFiniteList(out.First, "a closed polyline's offset is finite");
        if (analyse && AsPline(a)->DirFlags != 2) {
            for (Adresa o = out.First; o != nullptr; o = o->Next) {
                Check(IsClosed(o), "a closed polyline's offset is closed");
            }
        }
    } else {
        TEnPline::GenOffsetOpen(a, dist, (mode & 1) != 0, ResultLayer, out.First, out.Last);
        CheckFiniteList(out.First, "an open polyline's offset is finite");
    }
    return 0;
}

int PlineFillet(const std::uint8_t* Data, std::size_t Size) {
    StartClean();
    TBytes in(Data, Size);
    const std::uint8_t mode = in.Byte();
    const Extended radius = ReadDistance(in) * ((mode & 1) != 0 ? -1 : 1);
    TList list, out;
    Show("radius", radius);
    Show("chamfer", (mode & 2) != 0);
    const Adresa a = ReadPlines(in, 1, list.First, list.Last);
    const bool closed = IsClosed(a);
    out.First = out.Last = TEnPline::FilletAll(a, radius, (mode & 2) != 0);
    CheckFiniteList(out.First, "a filleted polyline is finite");
    if (out.First != nullptr && closed) {
        Check(IsClosed(out.First), "a closed polyline's fillet is closed");
    }
    return 0;
}

int PlineDivide(const std::uint8_t* Data, std::size_t Size) {
    StartClean();
    TBytes in(Data, Size);
    TList list;
    const Adresa a = ReadPlines(in, 1, list.First, list.Last);
    const Extended before = TEnPline::Length(a);
    TEnPline::Divide(a, list.First, list.Last);
    CheckCut(list.First, before);
    return 0;
}

int PlineTrunc(const std::uint8_t* Data, std::size_t Size) {
    StartClean();
    TBytes in(Data, Size);
    const int count = 2 + in.Byte() % 2;
    TList list;
    ReadPlines(in, count, list.First, list.Last);
    const Extended before = ListLength(list.First);
    TEnPline::PlineTrunc(list.First, list.Last);
    CheckCut(list.First, before);
    return 0;
}

// The first polyline of the drawing is trimmed at a pick box about the middle of one of its
// segments, against all of them.
int PlineTrim(const std::uint8_t* Data, std::size_t Size) {
    StartClean();
    TBytes in(Data, Size);
    const int count = 2 + in.Byte() % 2;
    const std::uint8_t pick = in.Byte();
    const Extended half = ReadDistance(in);
    Show("pick box half size", half);
    const Adresa target = ReadPlines(in, count, TMainVars.DataStart, TMainVars.DataEnd);
    const TPlineRec& p = *AsPline(target);
    const std::size_t seg = pick % p.V.size();
    Show("picked segment", static_cast<Extended>(seg));
    Osy mid;
    ArcMidPoint(TEnPline::SegmentStart(p, seg), p.V[seg].P, p.V[seg].Angle, mid);
    const Extended before = ListLength(TMainVars.DataStart);
    Adresa r1 = nullptr, r2 = nullptr;
    TEnPline::Trim(target, {mid.x - half, mid.y - half}, {mid.x + half, mid.y + half},
                   TMainVars.DataStart, nullptr, r1, r2);
    CheckFiniteList(TMainVars.DataStart, "a trimmed drawing is finite");
    const Extended after = ListLength(TMainVars.DataStart);
    Check(after <= before + RelTol * (1 + before), "trimming makes nothing longer",
          [&] { return Pair("length", before, "after", after); });
    return 0;
}

} // namespace Fuzz
