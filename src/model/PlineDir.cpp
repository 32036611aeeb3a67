#include "model/PlineDir.h"

#include "model/Geom.h"
#include "model/Intersect.h"
#include "model/SegIndex.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace {

constexpr std::uint8_t DirStateMask = DirClosed | DirClockwise;
// The clockwise bit alone marks a self-crossing polyline.
constexpr std::uint8_t DirSelfCrossing = DirClockwise;

struct TSeg {
    Osy A;
    Osy B;
    Extended Alfa;
};

template <class TPl>
TSeg SegmentOf(const TPl& p, std::size_t k) {
    return {k == 0 ? p.Start : p.V[k - 1].P, p.V[k].P, p.V[k].Angle};
}

// The included angle as the closure and turning sums read it: a straight segment turns by 0.
Extended SweepOf(const TVertex& v) {
    return IsStraight(v.Angle) ? 0 : v.Angle;
}

// A segment of no length is a repeated vertex, as damaged files have them.
template <class TPl>
bool HasLength(const TPl& p, std::size_t k) {
    return !SamePoint(SegmentOf(p, k).A, p.V[k].P);
}

// The first segments that have a length, up to three of them: all that the closure and the
// self-crossing rules look at. Kept in place, as these rules run on every polyline made.
struct TFirstWithLength {
    std::array<std::size_t, 3> K{};
    std::size_t N = 0;
    std::size_t size() const { return N; }
    std::size_t operator[](std::size_t i) const { return K[i]; }
};

template <class TPl>
TFirstWithLength FirstWithLength(const TPl& p) {
    TFirstWithLength found;
    for (std::size_t k = 0; k < p.V.size() && found.N < found.K.size(); ++k) {
        if (HasLength(p, k)) {
            found.K[found.N++] = k;
        }
    }
    return found;
}

bool IsPline(Adresa adr) {
    return adr != nullptr && adr->Kind == ekPline;
}

// ---- Self-crossing ------------------------------------------------------------------------

// Whether segment k runs between two vertices of the run a piece sees in place: then it is the
// very segment of the polyline the run lies in, as only the piece's ends are new. A record has
// no run.
bool BetweenRunVertices(const TPlineRec& /*p*/, std::size_t /*k*/) {
    return false;
}
bool BetweenRunVertices(const TPieceView& p, std::size_t k) {
    const std::size_t lead = p.V.First ? 1 : 0;
    return k > lead && k < lead + p.V.RunSize;
}

// The polyline's segments, each prepared on first use (an arc's geometry then serves all its
// pairs), or all at once for a scan that looks at every segment anyway. Lazily, a scan that
// stops at an early crossing pays only for the segments it looked at.
template <class TPl>
class TSegments {
public:
    TSegments(const TPl& p, bool all) : P(p) {
        if (all) {
            Own = SegmentsOf(p);
            Prepared = &Own;
        }
    }
    // Segments prepared already, all of them.
    TSegments(const TPl& p, const std::vector<TSegment>& prepared) : P(p), Prepared(&prepared) {}
    // A piece of the polyline whose segments Whole holds prepared, its segment k being segment
    // Offset + k there: taken from there where they are the very same (between two vertices of
    // its run, which lie in the vertices Whole was prepared from, or at the piece's new ends found
    // equal bit for bit), else prepared on first use.
    // Ends: segments of its first and last segment prepared already, where the cut made them.
    TSegments(const TPl& p, const std::vector<TSegment>& whole, std::size_t offset,
              const TEnPline::TPieceEnds& ends)
        : P(p), Whole(&whole), Offset(offset) {
        if (!p.V.empty()) {
            Seed(0, ends.First);
            Seed(p.V.size() - 1, ends.Last);
        }
    }

    const TSegment& operator[](std::size_t k) {
        if (Prepared != nullptr) {
            return (*Prepared)[k];
        }
        const Osy& start = k == 0 ? P.Start : P.V[k - 1].P;
        if (Whole == nullptr || Offset + k >= Whole->size()) {
            return Lazy.try_emplace(k, start, P.V[k].P, P.V[k].Angle).first->second;
        }
        const TSegment& w = (*Whole)[Offset + k];
        if (BetweenRunVertices(P, k)) {
            return w;
        }
        // One of the few segments at the piece's ends, asked for in pair after pair.
        for (std::size_t e = 0; e < EndCount; ++e) {
            if (Ends[e].K == k) {
                return *Ends[e].Seg;
            }
        }
        const TSegment* seg = &w;
        if (!IsPreparedFrom(w, start, P.V[k].P, P.V[k].Angle)) {
            seg = &Lazy.try_emplace(k, start, P.V[k].P, P.V[k].Angle).first->second;
        }
        if (EndCount < Ends.size()) {
            Ends[EndCount++] = {k, seg};
        }
        return *seg;
    }

    // Every segment; only when prepared all at once.
    const std::vector<TSegment>& All() const { return Prepared != nullptr ? *Prepared : Own; }

private:
    void Seed(std::size_t k, const TSegment* seg) {
        const Osy& start = k == 0 ? P.Start : P.V[k - 1].P;
        if (seg != nullptr && IsPreparedFrom(*seg, start, P.V[k].P, P.V[k].Angle)) {
            Ends[EndCount++] = {k, seg};
        }
    }

    const TPl& P;
    std::vector<TSegment> Own;
    const std::vector<TSegment>* Prepared = nullptr;
    const std::vector<TSegment>* Whole = nullptr;
    std::size_t Offset = 0;
    std::unordered_map<std::size_t, TSegment> Lazy;
    // The segments of a piece's ends found so far: at most the first two and the last.
    struct TEnd {
        std::size_t K = 0;
        const TSegment* Seg = nullptr;
    };
    std::array<TEnd, 3> Ends{};
    std::size_t EndCount = 0;
};

struct TPairResult {
    int N = 0;
    Osy P1;
    Osy P2;
    TSegRef Ref = 0;
};

// Which segments take part in the self-crossing test, and which of them are neighbours. A
// segment of no length (a repeated vertex of damaged input) takes no part: it cannot cross
// anything its neighbours do not, and the segments on either side of it meet at their common
// vertex like neighbours. Everything is looked up where asked, so that a scan which stops early
// pays for no more than it looked at.
template <class TPl>
class TLinks {
public:
    // Eager: every segment will be looked at, so whether each counts is found once, at once.
    // Passed: pairs of segments both before this one are known not to cross.
    TLinks(const TPl& p, bool closed, bool eager, std::size_t passed = 0)
        : P(p), Closed(closed), Passed(passed) {
        const std::size_t n = p.V.size();
        if (eager) {
            Known.reserve(n);
            for (std::size_t k = 0; k < n; ++k) {
                Known.push_back(HasLength(p, k));
            }
        }
        while (First < n && !Counts(First)) {
            ++First;
        }
        Last = n - 1;
        while (Last > First && !Counts(Last)) {
            --Last;
        }
    }

    bool Counts(std::size_t k) const { return Known.empty() ? HasLength(P, k) : Known[k] != 0; }
    // Only segments of no length between i < j.
    bool Neighbours(std::size_t i, std::size_t j) const {
        for (std::size_t m = i + 1; m < j; ++m) {
            if (Counts(m)) {
                return false;
            }
        }
        return true;
    }
    // The first and the last segment meeting at the start of a closed outline.
    bool Closing(std::size_t i, std::size_t j) const { return Closed && i == First && j == Last; }
    bool IsFirst(std::size_t i) const { return i == First; }
    bool IsLast(std::size_t j) const { return j == Last; }
    // Segments i < j that both lie before Passed: known not to cross. Only a piece is handed
    // what its parent's test passed; a record is tested whole.
    bool KnownApart(std::size_t j) const {
        if constexpr (std::is_same_v<TPl, TPlineRec>) {
            return false;
        } else {
            return j < Passed;
        }
    }

private:
    const TPl& P;
    bool Closed;
    std::size_t Passed = 0;
    std::vector<std::uint8_t> Known;
    std::size_t First = 0;
    std::size_t Last = 0;
};

// Crossing of segments i < j that both take part (A and B, prepared) as the self-crossing test
// counts it: neighbours meeting at their common vertex, and the first and last segment meeting
// at the start of a closed outline, are no crossing.
template <class TPl>
TPairResult CountedPairCrossing(const TPl& p, const TSegment& A, const TSegment& B,
                                const TLinks<TPl>& links, std::size_t i, std::size_t j) {
    // Segments that meet anyway need a second meeting point to cross; arcs whose circles only
    // touch cannot have one.
    const bool joined = links.Neighbours(i, j) || links.Closing(i, j);
    if (joined && (NeighboursMeetOnlyAtJoint(A, B) || CrossingsAtMost(A, B) <= 1)) {
        return {};
    }
    TCrossingPoints x;
    int n = IntersectSegments(A, B, x.P1, x.P2);
    if (n == 1 && joined) {
        n = 0;
    }
    if (n == 0) {
        return {};
    }
    TPairResult r{n, x.P1, x.P2, i};
    // A later segment passing through the start point: the crossing is cut on that segment,
    // since the first segment has nothing before the start to cut off.
    if (links.IsFirst(i) && SamePoint(x.P1, p.Start)) {
        if (n == 2 && links.IsLast(j)) {
            r.P1 = x.P2;
        } else {
            r.Ref = j;
        }
    }
    return r;
}

// The same of any segments i < j: one that takes no part crosses nothing.
template <class TPl>
TPairResult PairCrossing(const TPl& p, TSegments<TPl>& segs, const TLinks<TPl>& links,
                         std::size_t i, std::size_t j) {
    if (links.KnownApart(j) || !links.Counts(i) || !links.Counts(j)) {
        return {};
    }
    return CountedPairCrossing(p, segs[i], segs[j], links, i, j);
}

// Every pair in turn; one whose reach boxes lie apart has no crossing, told before any of the
// pair's tests (most pairs of a small outline are such).
template <class TPl>
TPairResult FirstCrossingDirect(const TPl& p, TSegments<TPl>& segs, const TLinks<TPl>& links) {
    const std::size_t n = p.V.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!links.Counts(i)) {
            continue;
        }
        const TSegment& a = segs[i];
        for (std::size_t j = i + 1; j < n; ++j) {
            if (links.KnownApart(j) || !links.Counts(j)) {
                continue;
            }
            const TSegment& b = segs[j];
            if (ReachApart(a, b)) {
                continue;
            }
            if (TPairResult r = CountedPairCrossing(p, a, b, links, i, j); r.N > 0) {
                return r;
            }
        }
    }
    return {};
}

// The same scan order as the direct one (i ascending, then j ascending), but only over the
// pairs whose boxes touch: pairs with apart boxes have no crossing and cannot be the first.
// Index holds boxes that contain the segments' boxes, segment k under the key Offset + k: a
// TBoxIndex or a TPreparedIndex.
template <class TPl, class TIndex>
TPairResult FirstCrossingIndexed(const TPl& p, TSegments<TPl>& segs, const TLinks<TPl>& links,
                                 const TIndex& index, std::size_t offset) {
    const std::size_t n = p.V.size();
    std::vector<std::size_t> keys;
    for (std::size_t i = 0; i < n; ++i) {
        // The index's own box of the segment holds this one's and saves working it out again.
        std::optional<TBoxXY> box;
        if (const TBoxXY* held = index.BoxOf(offset + i)) {
            box = *held;
        } else {
            box = SegSlackBox(segs[i]);
        }
        if (!box) {
            return FirstCrossingDirect(p, segs, links);
        }
        index.Query(*box, keys);
        for (std::size_t key : keys) {
            if (key <= offset + i) {
                continue;
            }
            if (key >= offset + n) {
                break;
            }
            if (TPairResult r = PairCrossing(p, segs, links, i, key - offset); r.N > 0) {
                return r;
            }
        }
    }
    return {};
}

// The grid of prepared segments' boxes asked as an index keyed by segment number: it reports the
// keys a TBoxIndex of the same boxes reports.
struct TPreparedIndex {
    const TPreparedSegments& Prep;
    void Query(const TBoxXY& Box, std::vector<std::size_t>& Keys) const {
        Prep.Grid->Query(Box, Keys);
    }
    const TBoxXY* BoxOf(std::size_t Key) const {
        return Key < Prep.Boxes.size() ? &Prep.Boxes[Key] : nullptr;
    }
};

// The same scan order again, over the touching pairs of the segments' boxes found at once.
// Pairs holds them under the keys Offset + k, of this polyline or of a larger one that it is a
// piece of.
template <class TPl>
TPairResult FirstCrossingPaired(const TPl& p, TSegments<TPl>& segs, const TLinks<TPl>& links,
                                const TTouchingPairs& pairs, std::size_t offset = 0) {
    const std::size_t n = p.V.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::uint32_t key : pairs.Of(offset + i)) {
            if (key >= offset + n) {
                break;
            }
            if (TPairResult r = PairCrossing(p, segs, links, i, key - offset); r.N > 0) {
                return r;
            }
        }
    }
    return {};
}

// The slack boxes of all the polyline's segments (the index's own when it holds exactly
// these), or nullopt when one is not finite.
template <class TPl>
std::optional<std::vector<TBoxXY>> SegmentBoxes(TSegments<TPl>& segs, std::size_t n,
                                                const TBoxIndex* index) {
    std::vector<TBoxXY> boxes;
    boxes.reserve(n);
    for (std::size_t k = 0; k < n; ++k) {
        const TBoxXY* held = index != nullptr ? index->BoxOf(k) : nullptr;
        if (held != nullptr) {
            boxes.push_back(*held);
        } else if (const std::optional<TBoxXY> box = SegSlackBox(segs[k])) {
            boxes.push_back(*box);
        } else {
            return std::nullopt;
        }
    }
    return boxes;
}

// ---- Direction ----------------------------------------------------------------------------

// A turn brought into [-pi, pi].
Extended TurnBetween(Extended fromDir, Extended toDir) {
    Extended t = toDir - fromDir;
    if (t > Pi) {
        t -= TwoPi;
    }
    if (t < -Pi) {
        t += TwoPi;
    }
    return t;
}

// The outline doubles back on itself: the sign of the turn is arbitrary.
bool IsCusp(Extended t) {
    return std::fabs(std::fabs(t) - Pi) < Epsilon;
}

// Total turning of the closed outline, tangent to tangent plus each arc's sweep. With chords the
// arcs count as their chords. Without chords a cusp gives nullopt, since its sign is a guess.
// A segment of no length has no direction and is passed over.
std::optional<Extended> TotalTurning(const TPlineRec& p, bool chords) {
    Extended sum = 0;
    Extended firstStart = 0;
    Extended prevEnd = 0;
    bool first = true;
    for (std::size_t k = 0; k < p.V.size(); ++k) {
        if (!HasLength(p, k)) {
            continue;
        }
        const TSeg s = SegmentOf(p, k);
        const Extended a = chords ? 0 : SweepOf(p.V[k]);
        const Extended d = DirAngle(s.A, s.B);
        const Extended start = NormalizedAngle(d - a / 2);
        if (first) {
            first = false;
            sum = a;
            firstStart = start;
        } else {
            const Extended t = TurnBetween(prevEnd, start);
            if (!chords && IsCusp(t)) {
                return std::nullopt;
            }
            sum += t + a;
        }
        prevEnd = NormalizedAngle(d + a / 2);
    }
    const Extended closing = TurnBetween(prevEnd, firstStart);
    if (!chords && IsCusp(closing)) {
        return std::nullopt;
    }
    return sum + closing;
}

// ---- Self-crossing of a whole polyline or of a piece seen in place ---------------------

// The first crossing pair when every segment will be looked at: their touching pairs are found
// at once, or else candidates are taken from an index of them.
template <class TPl>
TPairResult FirstCrossingOfAll(const TPl& p, TSegments<TPl>& segs, const TLinks<TPl>& links,
                               const TTouchingPairs* pairs) {
    if (pairs != nullptr) {
        return FirstCrossingPaired(p, segs, links, *pairs);
    }
    if (p.V.size() <= IndexMinSegments) {
        return FirstCrossingDirect(p, segs, links);
    }
    if (const std::optional<TBoxIndex> own = SegmentIndex(segs.All())) {
        return FirstCrossingIndexed(p, segs, links, *own, 0);
    }
    return FirstCrossingDirect(p, segs, links);
}

// Prep, when given, holds p's own segments prepared. Whole, when given, holds the segments of a
// polyline p is a piece of, prepared with their grid, segment k of p under Offset + k.
template <class TPl>
int LoopTestOf(const TPl& p, const TBoxIndex* Index, std::size_t Offset,
               const TPreparedSegments* Prep, const TPreparedSegments* Whole, Osy& P1, Osy& P2,
               TSegRef& AdrP, const TEnPline::TPieceEnds& Ends = {}, std::size_t Passed = 0) {
    const std::size_t n = p.V.size();
    const bool closed = n > 0 && SamePoint(p.Start, p.V.back().P);
    if (n == 1 || (n == 2 && closed)) {
        return 0;
    }
    if (n == 0) {
        AdrP = 0;
        return 0;
    }
    // Repeated vertices aside, the same rule again.
    const std::size_t counted = FirstWithLength(p).size();
    if (counted <= 1 || (counted == 2 && closed)) {
        return 0;
    }
    // With prepared segments, no index, or one of exactly these segments, every segment will be
    // looked at. An index of more (a piece of what it was built for) is queried box by box.
    const bool whole =
        Prep != nullptr ||
        (Whole == nullptr && (Index == nullptr || (Offset == 0 && Index->Size() == n)));
    const TLinks<TPl> links(p, closed, whole, Passed);
    TPairResult r;
    if (Whole != nullptr) {
        // The whole's touching pairs are the pairs its grid reports for the whole's boxes, which
        // the piece's segments are queried by.
        TSegments<TPl> segs(p, Whole->Segs, Offset, Ends);
        const TTouchingPairs* pairs =
            Offset + n <= Whole->Boxes.size() ? Whole->TouchingPairs() : nullptr;
        r = pairs != nullptr ? FirstCrossingPaired(p, segs, links, *pairs, Offset)
                             : FirstCrossingIndexed(p, segs, links, TPreparedIndex{*Whole}, Offset);
    } else if (Prep != nullptr) {
        TSegments<TPl> segs(p, Prep->Segs);
        r = FirstCrossingOfAll(
            p, segs, links, n > IndexMinSegments && Prep->Grid ? Prep->TouchingPairs() : nullptr);
    } else {
        TSegments<TPl> segs(p, whole);
        std::optional<TTouchingPairs> pairs;
        if (whole && n > IndexMinSegments) {
            if (const std::optional<std::vector<TBoxXY>> boxes = SegmentBoxes(segs, n, Index)) {
                pairs = TTouchingPairs::Find(*boxes);
            }
        }
        r = !pairs && Index != nullptr
                ? FirstCrossingIndexed(p, segs, links, *Index, Offset)
                : FirstCrossingOfAll(p, segs, links, pairs ? &*pairs : nullptr);
    }
    if (r.N == 0) {
        AdrP = n;
        return 0;
    }
    P1 = r.P1;
    P2 = r.P2;
    AdrP = r.Ref;
    return r.N;
}

// The quick reading of the turning sum: each turn's and the sum's round-off in double lie far
// below these, per turn and per unit of the sum's terms' sizes.
constexpr double QuickTurnSlack = 1e-12;
constexpr double QuickSumSlack = 1e-15;
constexpr double QuickPi = std::numbers::pi;

// A turn in double brought into [-pi, pi]; the directions it is taken between lie within two
// full turns of 0.
double QuickTurn(double fromDir, double toDir) {
    double t = toDir - fromDir;
    while (t > QuickPi) {
        t -= 2 * QuickPi;
    }
    while (t < -QuickPi) {
        t += 2 * QuickPi;
    }
    return t;
}

// Whether a turn in double surely reads as no cusp in TotalTurning: its own round-off and that
// of the long double turn both lie within the slack.
bool SurelyNoCusp(double t) {
    return QuickPi - std::fabs(t) > static_cast<double>(Epsilon) + QuickTurnSlack;
}

// The direction state of a closed polyline that does not cross itself, from its turning; true
// when clockwise.
bool SetTurning(TPlineRec& p) {
    const std::optional<bool> quick = TEnPline::TurnsClockwiseQuick(p);
    const bool clockwise = quick ? *quick : TEnPline::TurnsClockwise(p);
    p.DirFlags |= DirClosed;
    if (clockwise) {
        p.DirFlags |= DirClockwise;
    } else {
        p.DirFlags &= static_cast<std::uint8_t>(~DirClockwise);
    }
    return clockwise;
}

} // namespace

namespace TEnPline {

bool OpenPline(Adresa adr) {
    if (!IsPline(adr)) {
        return true;
    }
    TPlineRec& p = *AsPline(adr);
    const std::size_t n = p.V.size();
    bool open = true;
    if (n >= 2) {
        // Repeated vertices aside, two segments whose angles cancel run back over each other.
        const TFirstWithLength two = n == 2 ? TFirstWithLength{{0, 1, 0}, 2} : FirstWithLength(p);
        const bool backOver =
            two.size() == 2 && std::fabs(SweepOf(p.V[two[0]]) + SweepOf(p.V[two[1]])) < Epsilon;
        open = backOver || Dist(p.Start, p.V.back().P) > Epsilon;
    }
    if (open) {
        // An open polyline has no turning direction; a clockwise bit left alone would read as
        // the self-crossing mark.
        p.DirFlags &= static_cast<std::uint8_t>(~DirStateMask);
    } else if ((p.DirFlags & DirStateMask) != DirSelfCrossing) {
        // Setting the closed bit on the self-crossing mark would turn it into "clockwise";
        // FindDir decides whether the mark still holds.
        p.DirFlags |= DirClosed;
    }
    return open;
}

bool TurnsClockwise(const TPlineRec& p) {
    std::optional<Extended> sum = TotalTurning(p, false);
    if (!sum) {
        sum = TotalTurning(p, true);
    }
    return *sum < 0;
}

std::optional<bool> TurnsClockwiseQuick(const TPlineRec& p) {
    double sum = 0;
    double size = 0;
    double firstStart = 0;
    double prevEnd = 0;
    bool first = true;
    std::size_t terms = 1;
    for (std::size_t k = 0; k < p.V.size(); ++k) {
        if (!HasLength(p, k)) {
            continue;
        }
        const TSeg s = SegmentOf(p, k);
        const Extended sweep = SweepOf(p.V[k]);
        // Past a full turn TotalTurning's directions are no longer brought into [0, 2pi).
        if (!(std::fabs(sweep) <= TwoPi)) {
            return std::nullopt;
        }
        // The differences in long double as DirAngle takes them, then rounded: the direction
        // is as good as double allows, however far from the origin the segment lies.
        const double dx = static_cast<double>(s.B.x - s.A.x);
        const double dy = static_cast<double>(s.B.y - s.A.y);
        if (!std::isfinite(dx) || !std::isfinite(dy)) {
            return std::nullopt;
        }
        const double d = std::atan2(dy, dx);
        const double a = static_cast<double>(sweep);
        const double start = d - a / 2;
        if (first) {
            first = false;
            sum = a;
            firstStart = start;
        } else {
            const double t = QuickTurn(prevEnd, start);
            if (!SurelyNoCusp(t)) {
                return std::nullopt;
            }
            sum += t + a;
            size += std::fabs(t);
        }
        size += std::fabs(a);
        prevEnd = d + a / 2;
        ++terms;
    }
    const double closing = QuickTurn(prevEnd, firstStart);
    if (!SurelyNoCusp(closing)) {
        return std::nullopt;
    }
    sum += closing;
    size += std::fabs(closing);
    const double bound = static_cast<double>(terms) * (QuickTurnSlack + QuickSumSlack * size);
    if (sum > bound) {
        return false;
    }
    if (sum < -bound) {
        return true;
    }
    return std::nullopt;
}

bool FindDir(Adresa adr) {
    return FindDirPrepared(adr, nullptr);
}

bool FindDirPrepared(Adresa adr, const TPreparedSegments* Prep) {
    if (!IsPline(adr) || OpenPline(adr)) {
        return false;
    }
    TPlineRec& p = *AsPline(adr);
    Osy p1;
    Osy p2;
    TSegRef ref = 0;
    if (LoopTestOf(p, nullptr, 0, Prep, nullptr, p1, p2, ref) > 0) {
        p.DirFlags = DirSelfCrossing;
        return false;
    }
    return SetTurning(p);
}

bool FindDirNoCrossing(Adresa adr) {
    if (!IsPline(adr) || OpenPline(adr)) {
        return false;
    }
    return SetTurning(*AsPline(adr));
}

int LoopTest(Adresa adr, Osy& P1, Osy& P2, TSegRef& AdrP) {
    return LoopTestIndexed(adr, nullptr, 0, P1, P2, AdrP);
}

int LoopTestIndexed(Adresa adr, const TBoxIndex* Index, std::size_t Offset, Osy& P1, Osy& P2,
                    TSegRef& AdrP) {
    if (!IsPline(adr)) {
        return 0;
    }
    return LoopTestOf(*AsPline(adr), Index, Offset, nullptr, nullptr, P1, P2, AdrP);
}

int LoopTestPrepared(Adresa adr, const TPreparedSegments& Prep, Osy& P1, Osy& P2, TSegRef& AdrP) {
    if (!IsPline(adr)) {
        return 0;
    }
    return LoopTestOf(*AsPline(adr), nullptr, 0, &Prep, nullptr, P1, P2, AdrP);
}

int LoopTestPiece(const TPieceView& p, const TBoxIndex* Index, std::size_t Offset, Osy& P1, Osy& P2,
                  TSegRef& AdrP, std::size_t Passed) {
    return LoopTestOf(p, Index, Offset, nullptr, nullptr, P1, P2, AdrP, {}, Passed);
}

int LoopTestPieceOf(const TPieceView& p, const TPreparedSegments& Whole, std::size_t Offset,
                    Osy& P1, Osy& P2, TSegRef& AdrP, const TPieceEnds& Ends, std::size_t Passed) {
    if (!Whole.Grid) {
        return LoopTestOf(p, nullptr, 0, nullptr, nullptr, P1, P2, AdrP, {}, Passed);
    }
    return LoopTestOf(p, nullptr, Offset, nullptr, &Whole, P1, P2, AdrP, Ends, Passed);
}

} // namespace TEnPline
