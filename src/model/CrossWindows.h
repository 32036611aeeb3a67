// Which pieces of a mutual cutting can still meet: the crossing windows of the segments the
// pieces are cut from, found once, and each piece segment's place on the segment it lies on.
#pragma once

#include "model/Chunked.h"
#include "model/Entity.h"
#include "model/Types.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// Asks for the cache line at P ahead of its use; it changes no result.
inline void Prefetch(const void* P) {
    __builtin_prefetch(P);
}

// Asks for every cache line of the Size bytes at P.
inline void PrefetchLines(const void* P, std::size_t Size) {
    constexpr std::uintptr_t Line = 64;
    const auto from = reinterpret_cast<std::uintptr_t>(P) & ~(Line - 1);
    const auto to = reinterpret_cast<std::uintptr_t>(P) + Size;
    for (std::uintptr_t at = from; at < to; at += Line) {
        Prefetch(reinterpret_cast<const void*>(at));
    }
}

// Ranges [T0, T1] under keys, by T0 (one inserted at the T0 of others goes after them). Each
// entry keeps the largest T1 of it and all before it, so that a search for the ranges reaching
// into a window starts at the first entry that reaches it: a long range early in the list does
// not make every search walk the short ones after it.
class TRangeList {
public:
    void Insert(std::size_t Key, double T0, double T1);
    // Removes Key's range that starts at T0; nothing when there is none.
    void Erase(std::size_t Key, double T0);
    // F(key) for each range with T0 <= Hi and T1 >= Lo, in list order.
    template <class F>
    void ForEachMeeting(double Lo, double Hi, F f) const {
        auto e = std::partition_point(Entries.begin(), Entries.end(),
                                      [Lo](const TEntry& x) { return x.UpTo < Lo; });
        for (; e != Entries.end() && e->T0 <= Hi; ++e) {
            if (e->T1 >= Lo) {
                f(e->Key);
            }
        }
    }
    // Asks for the lines a search will read, up to MaxAsked entries.
    void Ahead() const;
    static constexpr std::size_t MaxAsked = 32;

private:
    struct TEntry {
        std::size_t Key = 0;
        double T0 = 0;
        double T1 = 0;
        double UpTo = 0;
    };
    std::vector<TEntry> Entries;
};

// The segments of the polylines alive when the windows are taken are the references. Every
// segment of a piece that a cut makes lies on the reference of the segment it was cut from:
// on its line (a ruled reference: a straight segment long enough to measure along) at a known
// range of the distance along it, or within a box about it (any other reference). For each
// pair of references that come near enough to meet, the window is the range of each where it
// does. Two pieces can only meet where a window on the reference of a segment of one overlaps
// that segment and the window's other side overlaps a segment of the other on the partner.
//
// Why nothing is missed: a point a crossing test reports lies within LineTol of a straight
// segment (Epsilon across and beyond its ends, and round-off; the frame tests say so), and
// within the reach box of any segment (TSegment::ReachMin, ReachMax hold every such point). A
// piece segment is tracked only while it lies within Drift of its ruled reference's line and
// along it within Drift of its ends, or within the box of its boxed reference, which holds the
// reference's reach widened by Drift and by what a part of an arc may reach beyond the whole
// (its sagitta bound and its reach per unit of radius). So a reported point X has feet on the
// two references' lines (or lies in the boxes) within LineTol + Drift, the feet lie within
// 2 (LineTol + Drift) of the other reference, and the windows, found for Reach = 48 LineTol
// with 12 LineTol to spare for round-off (everything here is worked out in double; its errors
// stay below 1e-15 of the coordinates, and LineTol holds 2^-36 of them), hold both feet. A
// piece not tracked (its cut segment drifted too far, or it was cut through the builder, which
// may drop vertices) meets every piece its box touches, as without the windows.
class TCrossingWindows {
public:
    // The references: the segments of these polylines, each under its key (a piece's number).
    // Nullopt when a coordinate is not finite or too large to square.
    static std::optional<TCrossingWindows>
    Build(const std::vector<std::pair<std::size_t, const TPlineRec*>>& Live);

    // The polyline under Parent (Start, segment count, end point given, as it was) was cut; its
    // pieces are under these keys. Kept: it was cut in place, every vertex kept, so the pieces'
    // segments are its own but for the cut ones; else they are not tracked.
    struct TParent {
        std::size_t Key = 0;
        Osy Start;
        Osy End;
        std::size_t Segments = 0;
        bool Kept = false;
    };
    void Cut(const TParent& Parent,
             const std::vector<std::pair<std::size_t, const TPlineRec*>>& Made);

    // Whether the pieces under keys Head and Other may meet; false only when they cannot.
    // Called for one head after another: the head's windows are gathered once.
    bool MayMeet(std::size_t Head, std::size_t Other);

    // The pieces that may meet the tracked piece under Head (MayMeet true), each once or more,
    // in no order: the live pieces with a segment in one of its windows. Pieces leave the
    // count when they are cut or Forget is called.
    void Partners(std::size_t Head, std::vector<std::size_t>& Keys);
    // The piece under Key is likely the head Depth heads from now (1 the next, up to
    // AheadDepth): asks for the cache lines its gathering will read, one link of the chain
    // per head of the way, the earlier links having been asked for on the heads before.
    static constexpr int AheadDepth = 5;
    void Ahead(std::size_t Key, int Depth) const;
    // The piece under Key is about to be cut: asks for what Cut will read of it, one link of
    // the chain per stage (0 to 3, in order), so that the cut's own work between the stages
    // waits for the memory instead of Cut.
    void CutAhead(std::size_t Key, int Stage) const;
    // The piece under Key is finished: it is no one's partner any more.
    void Forget(std::size_t Key);

    // Whether the piece under Key is tracked; an untracked one may meet every piece.
    bool Tracked(std::size_t Key) const;

private:
    struct TReference {
        bool Ruled = false;
        bool Wild = false; // no finite box: its pieces are not tracked
        // Ruled: the start, the unit direction and the length, in double.
        OsyD A;
        OsyD U;
        double L = 0;
        // Boxed: where every tracked piece segment on it lies; ruled: the segment's box.
        OsyD Min;
        OsyD Max;
    };
    // A piece segment: its reference and, on a ruled one, the range along it.
    struct TTrack {
        std::uint32_t Ref = 0;
        double T0 = 0;
        double T1 = 0;
    };
    // A window on a reference: the range along it, and the partner with its range. When both
    // are ruled, a distance t along this one lies at Along0 + AlongPer t along the partner.
    struct TWindow {
        std::uint32_t Other = 0;
        bool BothRuled = false;
        double Lo = 0;
        double Hi = 0;
        double OtherLo = 0;
        double OtherHi = 0;
        double Along0 = 0;
        double AlongPer = 0;
    };
    // A piece: its tracks in the pool, or not tracked.
    struct TPieceTracks {
        std::size_t From = 0;
        std::size_t Count = 0;
        bool Tracked = false;
    };
    // A partner window of the head: the partner reference and its range.
    struct THeadWindow {
        std::uint32_t Other = 0;
        double Lo = 0;
        double Hi = 0;
    };

    TCrossingWindows() = default;
    static TReference ReferenceOf(const Osy& A, const Osy& B, Extended Angle, double Drift,
                                  double MinRuled);
    // The track of the segment A->B on reference Ref, when it lies close enough to be tracked.
    std::optional<TTrack> TrackOf(std::uint32_t Ref, const Osy& A, const Osy& B,
                                  Extended Angle) const;
    // The window on a for the pair a, b; nullopt when a comes nowhere near b.
    std::optional<std::pair<double, double>> WindowOn(const TReference& a,
                                                      const TReference& b) const;
    void FindWindows();
    // The window on reference On for its pair with Other.
    TWindow WindowOf(std::uint32_t On, std::uint32_t Other, std::pair<double, double> Range,
                     std::pair<double, double> OtherRange) const;
    TPieceTracks& PieceOf(std::size_t Key);
    void Untracked(std::size_t Key);
    void GatherHead(std::size_t Head);
    // Window W on the reference of the head's segment T, when it overlaps it, as a window on
    // the partner.
    void AddHeadWindow(const TTrack& T, const TWindow& W);
    // F(track) for each segment of the piece under Key, when it is tracked.
    template <class F>
    void ForEachTrack(std::size_t Key, F f) {
        const TPieceTracks p = PieceOf(Key);
        for (std::size_t k = p.From; p.Tracked && k < p.From + p.Count; ++k) {
            f(Pool[k]);
        }
    }
    // The tracked piece's segments join or leave their references' lists.
    void Enter(std::size_t Key);
    // The tracks of the pieces of a cut.
    void TrackMade(const TParent& Parent,
                   const std::vector<std::pair<std::size_t, const TPlineRec*>>& Made);
    void Leave(std::size_t Key);

    double LineTol = 0;
    double Drift = 0;
    double Reach = 0;
    double Spare = 0;
    std::vector<TReference> Refs;
    // What a head or a partner looks up on a reference, in one cache line: its windows from
    // Windows[WindowFrom], LongCount long ones, then ShortCount others by Lo, none longer than
    // MaxShort; the ranges of the live tracked pieces' segments on it under their pieces'
    // keys; and its length (the span of those ranges, 0 when boxed).
    struct alignas(64) TOnRef {
        std::size_t WindowFrom = 0;
        std::uint32_t LongCount = 0;
        std::uint32_t ShortCount = 0;
        double MaxShort = 0;
        double Span = 0;
        TRangeList Live;
    };
    std::vector<TWindow> Windows;
    // The short windows of a reference in ShortCount buckets of equal share of its span (the
    // first also holding those that start before it): beside the k-th of them, the number of
    // them before the first in the k-th bucket.
    std::vector<std::uint32_t> Bucket;
    std::vector<TOnRef> OnRef;
    // Where bucket B of the reference starts along it, and the bucket where V lies (the last
    // whose start is not above V, or the first).
    static double BucketStart(std::size_t B, const TOnRef& On);
    static std::size_t BucketOf(double V, const TOnRef& On);
    // The first short window on the reference that does not start below V.
    std::vector<TWindow>::const_iterator FirstShort(const TOnRef& On, double V) const;
    TChunked<TTrack, 10> Pool;
    TChunked<TPieceTracks, 10> Pieces;
    static constexpr std::size_t NoKey = static_cast<std::size_t>(-1);
    std::size_t HeadKey = NoKey;
    bool HeadTracked = false;
    // The head's partner windows; sorted by partner once MayMeet asks.
    std::vector<THeadWindow> HeadWindows;
    bool HeadSorted = false;
};
