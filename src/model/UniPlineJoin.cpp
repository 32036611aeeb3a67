#include "model/EntityOps.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/PlineBuild.h"
#include "model/PlineCross.h"
#include "model/PlineJoin.h"
#include "model/SegIndex.h"
#include "model/Selection.h"
#include "model/UniLog.h"
#include "model/UniPline.h"
#include "model/UniPoint.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using TEnPline::EndPt;
using TEnPline::StartPt;

// Half-size of the window in which Duplicity looks for the other outline's start vertex.
constexpr Extended DuplicityWindow = 0.001L;
// Open pieces shorter than this are what welding leaves of outlines that only touched.
constexpr Extended WeldMinOpenLength = 0.01L;
// How far beside a shared edge the union is probed to tell an outline edge from an inner one.
constexpr Extended WeldSideProbe = 1e-6L;
constexpr int MinMarks = 3;

constexpr const char* WeldCutLimitErr = "Err:Weld: crossings could not be resolved, stopped";

bool IsPline(Adresa adr) {
    return adr != nullptr && adr->Kind == ekPline;
}

void FreeRecord(Adresa adr) {
    Adresa first = adr;
    Adresa last = adr;
    EntDelete(adr, first, last);
}

TBoxXY PointBox(const Osy& P, Extended Half) {
    return {{P.x - Half, P.y - Half}, {P.x + Half, P.y + Half}};
}

TBoxXY EnvelopeBox(Adresa adr) {
    TBoxXY b;
    TEnPline::Envelope(adr, b.Min, b.Max);
    return b;
}

// ---- Join ----------------------------------------------------------------------------------

// The end points of the polylines that take part, by their position in the list: the scan
// takes partners in list order, and joins only delete records behind the current one, so
// the positions stay in list order throughout.
class TEndIndex {
public:
    TEndIndex(Adresa StartAdr, std::uint8_t Layer) {
        std::size_t pos = 0;
        for (Adresa r = StartAdr; r != nullptr; r = r->Next, ++pos) {
            if (TakesPart(r, Layer)) {
                Pos[r] = pos;
                ByPos[pos] = r;
                Insert(r);
            }
        }
    }

    static bool TakesPart(Adresa r, std::uint8_t Layer) {
        return IsPline(r) && EntityOps::IsSelected(r) && (Layer == 0 || r->Layer == Layer);
    }

    // The first taking part record behind a with an end within Glob.JoinTol of an end of a.
    Adresa FirstPartner(Adresa a) {
        const std::size_t pa = Pos.at(a);
        std::vector<std::size_t> found;
        std::vector<std::size_t> keys;
        for (const Osy& end : {StartPt(a), EndPt(a)}) {
            Index.Query(PointBox(end, Glob.JoinTol), keys);
            for (std::size_t k : keys) {
                if (k / 2 > pa) {
                    found.push_back(k / 2);
                }
            }
        }
        std::sort(found.begin(), found.end());
        for (std::size_t pb : found) {
            Adresa b = ByPos.at(pb);
            if (EndsMeet(a, b)) {
                return b;
            }
        }
        return nullptr;
    }

    void Remove(Adresa r) {
        const std::size_t p = Pos.at(r);
        Index.Remove(PointBox(Ends.at(p).first, 0), 2 * p);
        Index.Remove(PointBox(Ends.at(p).second, 0), 2 * p + 1);
    }

    void Forget(Adresa r) {
        Remove(r);
        ByPos.erase(Pos.at(r));
        Ends.erase(Pos.at(r));
        Pos.erase(r);
    }

    void Insert(Adresa r) {
        const std::size_t p = Pos.at(r);
        Ends[p] = {StartPt(r), EndPt(r)};
        Index.Insert(PointBox(Ends[p].first, 0), 2 * p);
        Index.Insert(PointBox(Ends[p].second, 0), 2 * p + 1);
    }

private:
    static bool EndsMeet(Adresa a, Adresa b) {
        const Extended tol = Glob.JoinTol;
        const Osy sa = StartPt(a);
        const Osy ea = EndPt(a);
        const Osy sb = StartPt(b);
        const Osy eb = EndPt(b);
        return Dist(ea, eb) <= tol || Dist(sa, sb) <= tol || Dist(ea, sb) <= tol ||
               Dist(eb, sa) <= tol;
    }

    TBoxIndex Index; // keys 2 x position for the start, + 1 for the end
    std::unordered_map<Adresa, std::size_t> Pos;
    std::unordered_map<std::size_t, Adresa> ByPos;
    std::unordered_map<std::size_t, std::pair<Osy, Osy>> Ends;
};

// A chain whose ends came within the join distance is closed as its joins were: exactly.
void CloseIfEndsMeet(Adresa a) {
    TPlineRec& p = *AsPline(a);
    if (p.V.size() >= 2 && Dist(p.Start, p.V.back().P) <= Glob.JoinTol) {
        p.V.back().P = p.Start;
    }
}

// Joins b behind a, turning either of them where their ends ask for it. The caller has made
// sure that some end of b lies within the join distance of some end of a.
void JoinPair(Adresa& a, Adresa b, Adresa& StartAdr, Adresa& EndAdr) {
    const Extended tol = Glob.JoinTol;
    Osy sa = StartPt(a);
    Osy ea = EndPt(a);
    Osy sb = StartPt(b);
    Osy eb = EndPt(b);
    if (Dist(ea, eb) <= tol) {
        TEnPline::ChangeDir(b);
        std::swap(sb, eb);
    }
    if (Dist(sa, sb) <= tol) {
        TEnPline::ChangeDir(a);
        std::swap(sa, ea);
    }
    TEnPline::SetSelectedBit(a);
    TEnPline::SetSelectedBit(b);
    if (Dist(ea, sb) > tol) {
        TEnPline::ChangeDir(a);
        TEnPline::ChangeDir(b);
    }
    TEnPline::AppendPlineRecord(a, b, StartAdr, EndAdr);
    TEnPline::SetSelectedBit(a);
    CloseIfEndsMeet(a);
}

// ---- Duplicity -----------------------------------------------------------------------------

bool SameVertices(const TPlineRec& a, const TPlineRec& b) {
    if (!SamePoint(a.Start, b.Start) || a.V.size() != b.V.size()) {
        return false;
    }
    for (std::size_t k = 0; k < a.V.size(); ++k) {
        if (!SamePoint(a.V[k].P, b.V[k].P) || std::fabs(a.V[k].Angle - b.V[k].Angle) > Epsilon) {
            return false;
        }
    }
    return true;
}

// Restarts the closed copy (the only record of First/Last) at the vertex lying at Adr1's
// start, when it starts elsewhere, and compares. False when no vertex lies there.
bool SameFromStart(Adresa Adr1, Adresa& First, Adresa& Last) {
    const Osy s1 = StartPt(Adr1);
    const TPlineRec& c = *AsPline(First);
    if (!SamePoint(c.Start, s1)) {
        const auto at = std::find_if(c.V.begin(), c.V.end(),
                                     [&](const TVertex& v) { return SamePoint(v.P, s1); });
        if (at == c.V.end()) {
            return false;
        }
        const Osy w{DuplicityWindow, DuplicityWindow};
        Adresa restarted = TEnPline::ChangeStart(First, at->P, {at->P.x - w.x, at->P.y - w.y},
                                                 {at->P.x + w.x, at->P.y + w.y});
        if (restarted != nullptr) {
            ListReplace(First, restarted, First, Last);
        }
    }
    return SameVertices(*AsPline(Adr1), *AsPline(First));
}

bool SelfCrossing(Adresa adr) {
    // FindDir leaves the clockwise bit alone, without the closed bit, on a self-crossing one.
    return (AsPline(adr)->DirFlags & (DirClosed | DirClockwise)) == DirClockwise;
}

bool ClosedDuplicity(Adresa Adr1, Adresa& First, Adresa& Last) {
    const bool cw1 = TEnPline::FindDir(Adr1);
    const bool cw2 = TEnPline::FindDir(First);
    if (SelfCrossing(Adr1) != SelfCrossing(First)) {
        return false;
    }
    if (SelfCrossing(Adr1)) {
        // A self-crossing outline has no turning direction to tell the walking order by.
        if (SameFromStart(Adr1, First, Last)) {
            return true;
        }
        TEnPline::ChangeDir(First);
        return SameFromStart(Adr1, First, Last);
    }
    if (cw1 != cw2) {
        TEnPline::ChangeDir(First);
    }
    return SameFromStart(Adr1, First, Last);
}

// ---- Weld ----------------------------------------------------------------------------------

struct TWeldBox {
    Adresa Rec = nullptr;
    std::size_t Src = 0;
    TBoxXY Box;
};

// Bound on the cuts of one weld. Exactly computed, every cut lies at one of the at most two
// meeting points of a pair of the sources' segments; only tolerances going round in circles
// on damaged input can reach it.
std::size_t WeldCutLimit(std::size_t Segments) {
    constexpr std::size_t Slack = 16;
    return 4 * Segments * Segments + Slack;
}

// The pieces still to be cut, in box-list order (by sequence number), with their boxes in an
// index. Pieces of one source are never cut against each other.
class TWeldCutter {
public:
    // False (and the record freed) when its box is a single point.
    bool Add(Adresa rec, std::size_t Src) {
        const TBoxXY box = EnvelopeBox(rec);
        if (SamePoint(box.Min, box.Max)) {
            FreeRecord(rec);
            return false;
        }
        Boxes.emplace(NextSeq, TWeldBox{rec, Src, box});
        Index.Insert(box, NextSeq);
        ++NextSeq;
        Segments += AsPline(rec)->V.size();
        return true;
    }

    std::vector<TWeldBox> Run() {
        const std::size_t limit = WeldCutLimit(Segments);
        std::size_t cuts = 0;
        std::vector<TWeldBox> finished;
        std::size_t head = NoSeq;
        std::size_t doneUpTo = 0; // the head was compared with every box up to this one
        std::vector<std::size_t> keys;
        while (!Boxes.empty()) {
            const auto a = Boxes.begin();
            if (a->first != head) {
                head = a->first;
                doneUpTo = head;
            }
            Index.Query(a->second.Box, keys);
            bool cut = false;
            for (std::size_t key : keys) {
                if (key <= doneUpTo) {
                    continue;
                }
                doneUpTo = key;
                const TWeldBox& b = Boxes.at(key);
                if (b.Src == a->second.Src) {
                    continue;
                }
                TSegRef s1 = 0;
                TSegRef s2 = 0;
                Osy x;
                if (!TEnPline::CrossTestSect(a->second.Rec, b.Rec, s1, s2, x)) {
                    continue;
                }
                if (++cuts > limit) {
                    LogAdd(WeldCutLimitErr);
                    while (!Boxes.empty()) {
                        Finish(Boxes.begin(), finished);
                    }
                    return finished;
                }
                const bool cutB = !IsEndPoint(b.Rec, x);
                if (!IsEndPoint(a->second.Rec, x)) {
                    Cut(a->first, x, s1);
                }
                if (cutB) {
                    Cut(key, x, s2);
                }
                cut = true;
                break;
            }
            if (!cut) {
                Finish(Boxes.begin(), finished);
            }
        }
        return finished;
    }

private:
    static constexpr std::size_t NoSeq = std::numeric_limits<std::size_t>::max();

    static bool IsEndPoint(Adresa adr, const Osy& X) {
        return SamePoint(X, StartPt(adr)) || SamePoint(X, EndPt(adr));
    }

    void Finish(std::map<std::size_t, TWeldBox>::iterator it, std::vector<TWeldBox>& finished) {
        finished.push_back(it->second);
        Index.Remove(it->second.Box, it->first);
        Boxes.erase(it);
    }

    void Cut(std::size_t seq, const Osy& X, TSegRef Sect) {
        const auto it = Boxes.find(seq);
        const TWeldBox box = it->second;
        Index.Remove(box.Box, seq);
        Boxes.erase(it);
        Adresa pf = box.Rec;
        Adresa pl = box.Rec;
        TEnPline::BreakPlineOnPoint(X, box.Rec, Sect, pf, pl);
        while (pf != nullptr) {
            Adresa piece = pf;
            ListRemove(piece, pf, pl);
            Add(piece, box.Src);
        }
    }

    std::map<std::size_t, TWeldBox> Boxes;
    TBoxIndex Index;
    std::size_t NextSeq = 0;
    std::size_t Segments = 0;
};

// The identical copies of the sources, by box, for the inside tests.
class TWeldSources {
public:
    // The copy leaves out zero-length segments: to FindDir they look like self-crossings,
    // and a self-crossing outline has no inside.
    void Add(Adresa src, std::size_t Src) {
        const TPlineRec& p = *AsPline(src);
        PlineBegin(p.Start);
        PlineAddVertices(p.V, 0, p.V.size(), Epsilon);
        Adresa f = nullptr;
        Adresa l = nullptr;
        PlineEnd(src->Layer, f, l);
        if (!IsPline(f)) {
            ListFree(f, l);
            return;
        }
        const TBoxXY box = EnvelopeBox(f);
        Index.Insert(box, Copies.size());
        Copies.push_back({f, Src, box});
    }

    ~TWeldSources() {
        for (const TWeldBox& c : Copies) {
            FreeRecord(c.Rec);
        }
    }

    // Whether the piece lies inside the outline of a source other than its own.
    bool InsideOther(const TWeldBox& piece) const {
        std::vector<std::size_t> keys;
        Index.Query(piece.Box, keys);
        return std::any_of(keys.begin(), keys.end(), [&](std::size_t k) {
            return Copies[k].Src != piece.Src && TEnPline::PlineInside(piece.Rec, Copies[k].Rec);
        });
    }

    // Whether P lies inside some source outline.
    bool InUnion(const Osy& P) const {
        std::vector<std::size_t> keys;
        Index.Query({P, P}, keys);
        return std::any_of(keys.begin(), keys.end(),
                           [&](std::size_t k) { return TEnPline::PointInside(Copies[k].Rec, P); });
    }

    // A shared edge borders the union when the union lies on one side of it only; between two
    // outlines that abut along it, it lies on both.
    bool BordersUnion(Adresa piece) const {
        const TPlineRec& p = *AsPline(piece);
        Osy m;
        ArcMidPoint(p.Start, p.V[0].P, p.V[0].Angle, m);
        // At an arc's midpoint the tangent runs parallel to its chord.
        const Extended t = DirAngle(p.Start, p.V[0].P);
        return InUnion(PolarOsy(m, WeldSideProbe, t + HalfPi)) !=
               InUnion(PolarOsy(m, WeldSideProbe, t - HalfPi));
    }

private:
    std::vector<TWeldBox> Copies;
    TBoxIndex Index;
};

// Splits the finished pieces into those with a duplicate (one of each kept) and the others;
// the duplicates themselves are freed.
void SplitShared(const std::vector<TWeldBox>& finished, std::vector<TWeldBox>& kept,
                 std::vector<TWeldBox>& shared) {
    TBoxIndex byMin;
    for (std::size_t i = 0; i < finished.size(); ++i) {
        byMin.Insert({finished[i].Box.Min, finished[i].Box.Min}, i);
    }
    std::vector<bool> gone(finished.size(), false);
    std::vector<std::size_t> keys;
    for (std::size_t i = 0; i < finished.size(); ++i) {
        if (gone[i]) {
            continue;
        }
        const TWeldBox& a = finished[i];
        byMin.Query(PointBox(a.Box.Min, Epsilon), keys);
        bool duplicated = false;
        for (std::size_t j : keys) {
            const TWeldBox& b = finished[j];
            if (j > i && !gone[j] && SamePoint(a.Box.Min, b.Box.Min) &&
                SamePoint(a.Box.Max, b.Box.Max) && TEnPline::Duplicity(a.Rec, b.Rec)) {
                FreeRecord(b.Rec);
                gone[j] = true;
                duplicated = true;
            }
        }
        (duplicated ? shared : kept).push_back(a);
    }
}

void MarkAndJoin(Adresa& First, Adresa& Last) {
    MarkSelectedRec(First);
    TEnPline::Join(0, First, Last);
}

// ---- Mark ----------------------------------------------------------------------------------

// The point at length t along the segment Q -> v of length L.
Osy PointAlong(const Osy& Q, const TVertex& v, Extended t, Extended L) {
    if (IsStraight(v.Angle)) {
        return {Q.x + (v.P.x - Q.x) * t / L, Q.y + (v.P.y - Q.y) * t / L};
    }
    const TArcGeom g = ArcGeomOf(Q, v.P, v.Angle);
    return PolarOsy(g.C, g.R, g.S + v.Angle * t / L);
}

} // namespace

namespace TEnPline {

void SetSelectedBit(Adresa adr) {
    adr->Flags |= FlagSelected;
}

void Join(std::uint8_t Layer, Adresa& StartAdr, Adresa& EndAdr) {
    TEndIndex ends(StartAdr, Layer);
    for (Adresa a = StartAdr; a != nullptr; a = a->Next) {
        if (!TEndIndex::TakesPart(a, Layer)) {
            continue;
        }
        while (Adresa b = ends.FirstPartner(a)) {
            ends.Remove(a);
            ends.Forget(b);
            JoinPair(a, b, StartAdr, EndAdr);
            ends.Insert(a);
        }
    }
    for (Adresa r = StartAdr; r != nullptr; r = r->Next) {
        if (IsPline(r)) {
            FindDir(r);
        }
    }
}

bool Duplicity(Adresa Adr1, Adresa Adr2) {
    if (!IsPline(Adr1) || !IsPline(Adr2) || AsPline(Adr1)->V.size() != AsPline(Adr2)->V.size()) {
        return false;
    }
    const bool open1 = OpenPline(Adr1);
    if (open1 != OpenPline(Adr2)) {
        return false;
    }
    Adresa first = nullptr;
    Adresa last = nullptr;
    CopyIdent(Adr2, first, last);
    bool same = false;
    if (open1) {
        if (!SamePoint(StartPt(first), StartPt(Adr1))) {
            ChangeDir(first);
        }
        same = SameVertices(*AsPline(Adr1), *AsPline(first));
    } else {
        same = ClosedDuplicity(Adr1, first, last);
    }
    ListFree(first, last);
    return same;
}

void Weld(Adresa& StartAdr, Adresa& EndAdr) {
    TWeldCutter cutter;
    TWeldSources sources;
    std::size_t src = 0;
    for (Adresa r = StartAdr; r != nullptr;) {
        Adresa next = r->Next;
        if (IsPline(r)) {
            ListRemove(r, StartAdr, EndAdr);
            if (cutter.Add(r, src)) {
                sources.Add(r, src);
            }
            ++src;
        }
        r = next;
    }
    std::vector<TWeldBox> kept;
    std::vector<TWeldBox> shared;
    SplitShared(cutter.Run(), kept, shared);

    Adresa rf = nullptr;
    Adresa rl = nullptr;
    for (const TWeldBox& piece : kept) {
        if (sources.InsideOther(piece)) {
            FreeRecord(piece.Rec);
        } else {
            ListAppend(piece.Rec, rf, rl);
        }
    }
    MarkAndJoin(rf, rl);
    for (const TWeldBox& piece : shared) {
        if (sources.BordersUnion(piece.Rec)) {
            ListAppend(piece.Rec, rf, rl);
        } else {
            FreeRecord(piece.Rec);
        }
    }
    MarkAndJoin(rf, rl);
    for (Adresa r = rf; r != nullptr;) {
        Adresa next = r->Next;
        if (OpenPline(r) && Length(r) < WeldMinOpenLength) {
            EntDelete(r, rf, rl);
        }
        r = next;
    }
    UnmarkSelectedRec(rf);
    ListConcat(StartAdr, EndAdr, rf, rl);
}

Adresa Mark(Adresa adr, int Count) {
    if (!IsPline(adr) || Count < MinMarks) {
        return nullptr;
    }
    const Extended spacing = Length(adr) / (Count - 1);
    if (spacing <= Epsilon) {
        return nullptr;
    }
    const TPlineRec& p = *AsPline(adr);
    Adresa first = nullptr;
    Adresa last = nullptr;
    TEnPoint::Add(p.Start, Glob.LayerDraw, first, last);
    Extended done = 0;
    int k = 1;
    for (TSegRef s = 0; s < p.V.size(); ++s) {
        const Osy q = SegmentStart(p, s);
        const Extended len = SegmentLength(q, p.V[s]);
        for (; k <= Count - 2 && done + len - k * spacing >= Epsilon; ++k) {
            TEnPoint::Add(PointAlong(q, p.V[s], k * spacing - done, len), Glob.LayerDraw, first,
                          last);
        }
        done += len;
    }
    TEnPoint::Add(EndPt(adr), Glob.LayerDraw, first, last);
    return EntNewGroup(Glob.LayerDraw, first, last, Count);
}

} // namespace TEnPline
