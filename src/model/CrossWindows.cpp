#include "model/CrossWindows.h"

#include "model/Geom.h"
#include "model/Intersect.h"
#include "model/SegIndex.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();

// Beyond this size a coordinate's square would not be finite in double; damaged input only.
constexpr double MaxCoordinate = 1e100;

// The tolerances, in units of LineTol (see the header): how far a tracked piece segment may
// drift from its reference, how far a window reaches beyond where the two meet, and the room
// left for round-off on top of that.
constexpr double DriftUnits = 16;
constexpr double ReachUnits = 48;
constexpr double SpareUnits = 12;

// The part of LineTol relative to the coordinates: far above the round-off of the double
// arithmetic here (a few units in the last place, 2^-52 each).
constexpr int RelativeTolExponent = -36;

// A window longer than this part of its reference is looked through for every head on it.
constexpr double LongWindowParts = 64;

// Where to start looking, in a list sorted by the ranges' starts, for the ranges that reach
// From: none that starts before this is longer than MaxLen, so none ends at or after From.
// With room for the round-off of the lengths.
double ReachFrom(double From, double MaxLen, double Room) {
    return From - 2 * MaxLen - Room;
}

// Shortens [t0, t1] to where f0 + f1 t lies within [Lo, Hi].
void Clip(double f0, double f1, double Lo, double Hi, double& t0, double& t1) {
    if (f1 == 0) {
        if (!(f0 >= Lo && f0 <= Hi)) {
            t0 = Inf;
            t1 = -Inf;
        }
        return;
    }
    double u = (Lo - f0) / f1;
    double v = (Hi - f0) / f1;
    if (f1 < 0) {
        std::swap(u, v);
    }
    t0 = std::max(t0, u);
    t1 = std::min(t1, v);
}

Osy SegStart(const TPlineRec& p, std::size_t k) {
    return k == 0 ? p.Start : p.V[k - 1].P;
}

} // namespace

std::optional<TCrossingWindows>
TCrossingWindows::Build(const std::vector<std::pair<std::size_t, const TPlineRec*>>& Live) {
    double size = 0;
    const auto grow = [&size](const Osy& p) {
        size = std::max(
            {size, std::fabs(static_cast<double>(p.x)), std::fabs(static_cast<double>(p.y))});
        return std::isfinite(static_cast<double>(p.x)) && std::isfinite(static_cast<double>(p.y));
    };
    for (const auto& [key, p] : Live) {
        bool finite = grow(p->Start);
        for (const TVertex& v : p->V) {
            finite = grow(v.P) && std::isfinite(static_cast<double>(v.Angle)) && finite;
        }
        if (!finite) {
            return std::nullopt;
        }
    }
    if (!(size <= MaxCoordinate)) {
        return std::nullopt;
    }
    TCrossingWindows w;
    w.LineTol = 4 * static_cast<double>(Epsilon) + std::ldexp(size, RelativeTolExponent);
    w.Drift = DriftUnits * w.LineTol;
    w.Reach = ReachUnits * w.LineTol;
    w.Spare = SpareUnits * w.LineTol;
    for (const auto& [key, p] : Live) {
        TPieceTracks& piece = w.PieceOf(key);
        piece = {w.Pool.size(), p->V.size(), true};
        for (std::size_t k = 0; k < p->V.size(); ++k) {
            const Osy a = SegStart(*p, k);
            const TVertex& v = p->V[k];
            const auto ref = static_cast<std::uint32_t>(w.Refs.size());
            w.Refs.push_back(ReferenceOf(a, v.P, v.Angle, w.Drift, 4 * w.Reach));
            const std::optional<TTrack> t = w.TrackOf(ref, a, v.P, v.Angle);
            piece.Tracked = piece.Tracked && t.has_value();
            w.Pool.push_back(t.value_or(TTrack{ref, 0, 0}));
        }
    }
    w.OnRef.resize(w.Refs.size());
    w.FindWindows();
    for (const auto& [key, p] : Live) {
        w.Enter(key);
    }
    return w;
}

TCrossingWindows::TReference TCrossingWindows::ReferenceOf(const Osy& A, const Osy& B,
                                                           Extended Angle, double Drift,
                                                           double MinRuled) {
    TReference r;
    const TSegment s(A, B, Angle);
    if (s.Straight) {
        r.A = s.DA;
        const double dx = s.DB.x - s.DA.x;
        const double dy = s.DB.y - s.DA.y;
        const double len = std::hypot(dx, dy);
        if (len > MinRuled) {
            r.Ruled = true;
            r.U = {dx / len, dy / len};
            r.L = len;
            r.Min = {std::min(s.DA.x, s.DB.x), std::min(s.DA.y, s.DB.y)};
            r.Max = {std::max(s.DA.x, s.DB.x), std::max(s.DA.y, s.DB.y)};
            return r;
        }
    }
    // A part of an arc reaches beyond the whole's reach box by at most the whole's sagitta
    // bound and by its own reach per unit of radius, which is at most the whole's once more;
    // past a half turn the whole's box is only bounded about its start, by its own size.
    double widen = Drift;
    if (!s.Straight) {
        const double extent =
            static_cast<double>(std::max(s.ReachMax.x - s.ReachMin.x, s.ReachMax.y - s.ReachMin.y));
        widen += (std::isnan(s.DBulge) ? extent : s.DBulge) + s.DNear;
    }
    r.Min = {static_cast<double>(s.ReachMin.x) - widen, static_cast<double>(s.ReachMin.y) - widen};
    r.Max = {static_cast<double>(s.ReachMax.x) + widen, static_cast<double>(s.ReachMax.y) + widen};
    r.Wild = !(std::isfinite(r.Min.x) && std::isfinite(r.Min.y) && std::isfinite(r.Max.x) &&
               std::isfinite(r.Max.y));
    return r;
}

std::optional<TCrossingWindows::TTrack>
TCrossingWindows::TrackOf(std::uint32_t Ref, const Osy& A, const Osy& B, Extended Angle) const {
    const TReference& r = Refs[Ref];
    if (r.Wild) {
        return std::nullopt;
    }
    if (r.Ruled) {
        if (!IsStraight(Angle)) {
            return std::nullopt;
        }
        // Along and across the reference's line; the segment lies between its ends' values.
        const auto place = [&r](const Osy& p, double& along, double& across) {
            const double px = static_cast<double>(p.x) - r.A.x;
            const double py = static_cast<double>(p.y) - r.A.y;
            along = px * r.U.x + py * r.U.y;
            across = px * r.U.y - py * r.U.x;
        };
        double ta = 0;
        double da = 0;
        double tb = 0;
        double db = 0;
        place(A, ta, da);
        place(B, tb, db);
        // Half the drift, the other half kept for the round-off of these figures.
        const double limit = Drift / 2;
        const auto near = [&](double t, double d) {
            return std::fabs(d) <= limit && t >= -limit && t <= r.L + limit;
        };
        if (!near(ta, da) || !near(tb, db)) {
            return std::nullopt;
        }
        return TTrack{Ref, std::min(ta, tb), std::max(ta, tb)};
    }
    const TSegment s(A, B, Angle);
    if (s.ReachMin.x >= r.Min.x && s.ReachMin.y >= r.Min.y && s.ReachMax.x <= r.Max.x &&
        s.ReachMax.y <= r.Max.y) {
        return TTrack{Ref, 0, 0};
    }
    return std::nullopt;
}

std::optional<std::pair<double, double>> TCrossingWindows::WindowOn(const TReference& a,
                                                                    const TReference& b) const {
    if (!a.Ruled) {
        return std::pair{-Inf, Inf};
    }
    double lo = -Reach;
    double hi = a.L + Reach;
    const double w = Reach + Spare;
    if (b.Ruled) {
        // Within w of b's line, and along it within w of its ends.
        const double px = a.A.x - b.A.x;
        const double py = a.A.y - b.A.y;
        Clip(b.U.x * py - b.U.y * px, b.U.x * a.U.y - b.U.y * a.U.x, -w, w, lo, hi);
        Clip(b.U.x * px + b.U.y * py, b.U.x * a.U.x + b.U.y * a.U.y, -w, b.L + w, lo, hi);
    } else {
        Clip(a.A.x, a.U.x, b.Min.x - w, b.Max.x + w, lo, hi);
        Clip(a.A.y, a.U.y, b.Min.y - w, b.Max.y + w, lo, hi);
    }
    if (!(lo <= hi)) {
        return std::nullopt;
    }
    return std::pair{lo - Spare, hi + Spare};
}

void TCrossingWindows::FindWindows() {
    const auto boxOf = [this](const TReference& r) {
        return TBoxXY{{r.Min.x - Reach, r.Min.y - Reach}, {r.Max.x + Reach, r.Max.y + Reach}};
    };
    std::vector<std::pair<TBoxXY, std::size_t>> keyed;
    keyed.reserve(Refs.size());
    for (std::size_t k = 0; k < Refs.size(); ++k) {
        if (!Refs[k].Wild) {
            keyed.emplace_back(boxOf(Refs[k]), k);
        }
    }
    const TBoxIndex index(keyed);
    struct TPair {
        std::uint32_t A;
        std::uint32_t B;
        std::pair<double, double> OnA;
        std::pair<double, double> OnB;
    };
    std::vector<TPair> pairs;
    std::vector<std::size_t> count(Refs.size() + 1, 0);
    std::vector<std::size_t> keys;
    for (const auto& [box, i] : keyed) {
        index.Query(box, keys);
        for (std::size_t j : keys) {
            if (j < i) {
                continue;
            }
            const std::optional<std::pair<double, double>> onA = WindowOn(Refs[i], Refs[j]);
            const std::optional<std::pair<double, double>> onB =
                onA ? WindowOn(Refs[j], Refs[i]) : std::nullopt;
            if (!onB) {
                continue;
            }
            pairs.push_back(
                {static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j), *onA, *onB});
            ++count[i];
            count[j] += j != i ? 1 : 0;
        }
    }
    std::size_t from = 0;
    for (std::size_t k = 0; k < Refs.size(); ++k) {
        OnRef[k].WindowFrom = from;
        OnRef[k].Span = Refs[k].L;
        from += count[k];
    }
    Windows.resize(from);
    Bucket.assign(from, 0);
    std::vector<std::size_t> fill(Refs.size());
    for (std::size_t k = 0; k < Refs.size(); ++k) {
        fill[k] = OnRef[k].WindowFrom;
    }
    for (const TPair& p : pairs) {
        Windows[fill[p.A]++] = WindowOf(p.A, p.B, p.OnA, p.OnB);
        if (p.B != p.A) {
            Windows[fill[p.B]++] = WindowOf(p.B, p.A, p.OnB, p.OnA);
        }
    }
    // Most windows are short, where chords cross at an angle; the few long ones (neighbours
    // nearly in line, a boxed reference's whole range) are looked through every time.
    for (std::size_t k = 0; k < Refs.size(); ++k) {
        TOnRef& on = OnRef[k];
        const auto begin = Windows.begin() + static_cast<std::ptrdiff_t>(on.WindowFrom);
        const auto end = begin + static_cast<std::ptrdiff_t>(count[k]);
        const double longer = Refs[k].L / LongWindowParts;
        const auto mid = std::partition(
            begin, end, [longer](const TWindow& w) { return !(w.Hi - w.Lo <= longer); });
        std::sort(mid, end, [](const TWindow& a, const TWindow& b) { return a.Lo < b.Lo; });
        on.LongCount = static_cast<std::uint32_t>(mid - begin);
        on.ShortCount = static_cast<std::uint32_t>(end - mid);
        // Bucket b starts at its share of the span: the first short window from there on; the
        // first bucket holds those before as well.
        const std::size_t s = on.WindowFrom + on.LongCount;
        std::uint32_t first = 0;
        for (std::size_t b = 1; b < on.ShortCount; ++b) {
            const double start = BucketStart(b, on);
            while (first < on.ShortCount && mid[first].Lo < start) {
                ++first;
            }
            Bucket[s + b] = first;
        }
        for (auto w = mid; w != end; ++w) {
            on.MaxShort = std::max(on.MaxShort, w->Hi - w->Lo);
        }
    }
}

TCrossingWindows::TWindow TCrossingWindows::WindowOf(std::uint32_t On, std::uint32_t Other,
                                                     std::pair<double, double> Range,
                                                     std::pair<double, double> OtherRange) const {
    TWindow w{Other, false, Range.first, Range.second, OtherRange.first, OtherRange.second};
    const TReference& a = Refs[On];
    const TReference& b = Refs[Other];
    if (a.Ruled && b.Ruled) {
        w.BothRuled = true;
        w.Along0 = b.U.x * (a.A.x - b.A.x) + b.U.y * (a.A.y - b.A.y);
        w.AlongPer = b.U.x * a.U.x + b.U.y * a.U.y;
    }
    return w;
}

TCrossingWindows::TPieceTracks& TCrossingWindows::PieceOf(std::size_t Key) {
    if (Key >= Pieces.size()) {
        Pieces.resize(Key + 1);
    }
    return Pieces[Key];
}

void TCrossingWindows::Untracked(std::size_t Key) {
    PieceOf(Key) = TPieceTracks{};
}

bool TCrossingWindows::Tracked(std::size_t Key) const {
    return Key < Pieces.size() && Pieces[Key].Tracked;
}

void TCrossingWindows::Cut(const TParent& Parent,
                           const std::vector<std::pair<std::size_t, const TPlineRec*>>& Made) {
    Leave(Parent.Key);
    TrackMade(Parent, Made);
    for (const auto& piece : Made) {
        Enter(piece.first);
    }
}

void TCrossingWindows::TrackMade(
    const TParent& Parent, const std::vector<std::pair<std::size_t, const TPlineRec*>>& Made) {
    const TPieceTracks par = PieceOf(Parent.Key);
    for (const auto& piece : Made) {
        Untracked(piece.first);
    }
    const std::size_t n = Parent.Segments;
    if (!par.Tracked || !Parent.Kept || par.Count != n || n == 0) {
        return;
    }
    if (Made.size() == 1) {
        // Cut at an end: an identical copy, which keeps the tracks.
        const TPlineRec& p = *Made.front().second;
        if (p.V.size() == n && p.Start == Parent.Start && p.V.back().P == Parent.End) {
            PieceOf(Made.front().first) = par;
        }
        return;
    }
    if (Made.size() != 2) {
        return;
    }
    // The head keeps the parent's first segments and ends at the cut point on the last of them;
    // the tail starts there on the parent's segment of its first and keeps the rest.
    const auto derived = [&](std::size_t parentSeg, const Osy& a, const TVertex& v) {
        return TrackOf(Pool[par.From + parentSeg].Ref, a, v.P, v.Angle);
    };
    const TPlineRec& head = *Made[0].second;
    const std::size_t m = head.V.size();
    if (m >= 1 && m <= n && head.Start == Parent.Start) {
        if (const std::optional<TTrack> last =
                derived(m - 1, SegStart(head, m - 1), head.V[m - 1])) {
            const std::size_t from = Pool.size();
            for (std::size_t k = 0; k + 1 < m; ++k) {
                const TTrack t = Pool[par.From + k];
                Pool.push_back(t);
            }
            Pool.push_back(*last);
            PieceOf(Made[0].first) = {from, m, true};
        }
    }
    const TPlineRec& tail = *Made[1].second;
    const std::size_t s = tail.V.size();
    if (s >= 1 && s <= n && tail.V.back().P == Parent.End) {
        const std::size_t off = n - s;
        if (const std::optional<TTrack> first = derived(off, tail.Start, tail.V[0])) {
            const std::size_t from = Pool.size();
            Pool.push_back(*first);
            for (std::size_t k = 1; k < s; ++k) {
                const TTrack t = Pool[par.From + off + k];
                Pool.push_back(t);
            }
            PieceOf(Made[1].first) = {from, s, true};
        }
    }
}

void TRangeList::Insert(std::size_t Key, double T0, double T1) {
    const auto at = std::upper_bound(Entries.begin(), Entries.end(), T0,
                                     [](double v, const TEntry& e) { return v < e.T0; });
    const double before = at == Entries.begin() ? -Inf : std::prev(at)->UpTo;
    auto e = Entries.insert(at, {Key, T0, T1, std::max(before, T1)});
    for (++e; e != Entries.end() && e->UpTo < T1; ++e) {
        e->UpTo = T1;
    }
}

void TRangeList::Erase(std::size_t Key, double T0) {
    auto it = std::lower_bound(Entries.begin(), Entries.end(), T0,
                               [](const TEntry& e, double v) { return e.T0 < v; });
    while (it != Entries.end() && it->T0 == T0 && it->Key != Key) {
        ++it;
    }
    if (it == Entries.end() || it->Key != Key) {
        return;
    }
    const auto at = Entries.erase(it);
    // Those after it reach as far as before, from the first that it did not decide on.
    double upTo = at == Entries.begin() ? -Inf : std::prev(at)->UpTo;
    for (auto e = at; e != Entries.end(); ++e) {
        upTo = std::max(upTo, e->T1);
        if (e->UpTo == upTo) {
            break;
        }
        e->UpTo = upTo;
    }
}

void TRangeList::Ahead() const {
    PrefetchLines(Entries.data(), std::min(Entries.size(), MaxAsked) * sizeof(TEntry));
}

void TCrossingWindows::Enter(std::size_t Key) {
    ForEachTrack(Key, [this, Key](const TTrack& t) { OnRef[t.Ref].Live.Insert(Key, t.T0, t.T1); });
}

void TCrossingWindows::Leave(std::size_t Key) {
    ForEachTrack(Key, [this, Key](const TTrack& t) { OnRef[t.Ref].Live.Erase(Key, t.T0); });
}

void TCrossingWindows::Forget(std::size_t Key) {
    Leave(Key);
}

void TCrossingWindows::Partners(std::size_t Head, std::vector<std::size_t>& Keys) {
    if (Head != HeadKey) {
        GatherHead(Head);
    }
    // The partners' lists are scattered: ask for all of them before walking any.
    for (const THeadWindow& w : HeadWindows) {
        Prefetch(&OnRef[w.Other]);
    }
    // The search in a list reads lines all over it: the whole of a list is asked for, up to
    // a bound, so that the searches do not wait line by line.
    for (const THeadWindow& w : HeadWindows) {
        OnRef[w.Other].Live.Ahead();
    }
    for (const THeadWindow& w : HeadWindows) {
        OnRef[w.Other].Live.ForEachMeeting(w.Lo, w.Hi,
                                           [&Keys](std::size_t key) { Keys.push_back(key); });
    }
}

void TCrossingWindows::GatherHead(std::size_t Head) {
    HeadKey = Head;
    HeadWindows.clear();
    HeadSorted = false;
    const TPieceTracks p = PieceOf(Head);
    HeadTracked = p.Tracked;
    if (!HeadTracked) {
        return;
    }
    for (std::size_t k = p.From; k < p.From + p.Count; ++k) {
        const TTrack& t = Pool[k];
        const TOnRef& on = OnRef[t.Ref];
        const auto from = Windows.begin() + static_cast<std::ptrdiff_t>(on.WindowFrom);
        const auto shortFrom = from + on.LongCount;
        const auto to = shortFrom + on.ShortCount;
        for (auto w = from; w != shortFrom; ++w) {
            AddHeadWindow(t, *w);
        }
        auto w = FirstShort(on, ReachFrom(t.T0, on.MaxShort, Spare));
        for (; w != to && w->Lo <= t.T1; ++w) {
            AddHeadWindow(t, *w);
        }
    }
}

void TCrossingWindows::Ahead(std::size_t Key, int Depth) const {
    if (Key >= Pieces.size()) {
        return;
    }
    const TPieceTracks& p = Pieces[Key];
    if (Depth == AheadDepth) {
        Prefetch(&p);
        return;
    }
    if (!p.Tracked || p.Count == 0) {
        return;
    }
    if (Depth == AheadDepth - 1) {
        Prefetch(&Pool[p.From]);
        Prefetch(&Pool[p.From + p.Count - 1]);
        return;
    }
    for (std::size_t k = p.From; k < p.From + p.Count; ++k) {
        const TTrack& t = Pool[k];
        const TOnRef& on = OnRef[t.Ref];
        if (Depth == AheadDepth - 2) {
            Prefetch(&on);
            continue;
        }
        if (Depth == AheadDepth - 3 && on.LongCount > 0) {
            Prefetch(&Windows[on.WindowFrom]);
        }
        if (on.ShortCount > 0) {
            const std::size_t s = on.WindowFrom + on.LongCount;
            const std::size_t b = BucketOf(ReachFrom(t.T0, on.MaxShort, Spare), on);
            Prefetch(Depth == 1 ? static_cast<const void*>(Windows.data() + s + Bucket[s + b])
                                : static_cast<const void*>(&Bucket[s + b]));
        }
    }
}

void TCrossingWindows::CutAhead(std::size_t Key, int Stage) const {
    if (Key >= Pieces.size()) {
        return;
    }
    const TPieceTracks& p = Pieces[Key];
    if (Stage == 0) {
        Prefetch(&p);
        return;
    }
    if (!p.Tracked) {
        return;
    }
    for (std::size_t k = p.From; k < p.From + p.Count; ++k) {
        if (Stage == 1) {
            Prefetch(&Pool[k]);
            continue;
        }
        const TTrack& t = Pool[k];
        if (Stage == 2) {
            Prefetch(&OnRef[t.Ref]);
            PrefetchLines(&Refs[t.Ref], sizeof(TReference));
        } else {
            OnRef[t.Ref].Live.Ahead();
        }
    }
}

double TCrossingWindows::BucketStart(std::size_t B, const TOnRef& On) {
    return On.Span / static_cast<double>(On.ShortCount) * static_cast<double>(B);
}

std::size_t TCrossingWindows::BucketOf(double V, const TOnRef& On) {
    const std::size_t n = On.ShortCount;
    const double at = V / On.Span * static_cast<double>(n);
    std::size_t b = 0;
    if (at >= static_cast<double>(n)) {
        b = n - 1;
    } else if (at > 0) {
        b = static_cast<std::size_t>(at);
    }
    while (b > 0 && !(BucketStart(b, On) <= V)) {
        --b;
    }
    return b;
}

std::vector<TCrossingWindows::TWindow>::const_iterator
TCrossingWindows::FirstShort(const TOnRef& On, double V) const {
    const std::size_t s = On.WindowFrom + On.LongCount;
    const auto first = Windows.begin() + static_cast<std::ptrdiff_t>(s);
    if (On.ShortCount == 0) {
        return first;
    }
    const std::size_t b = BucketOf(V, On);
    // Every window before the bucket's first starts before BucketStart(b), which is not
    // above V (or it is the first bucket, which starts with the first window); when V is not
    // above the next bucket's start, none from that one's first on starts below V.
    const std::size_t next =
        b + 1 < On.ShortCount && V <= BucketStart(b + 1, On) ? Bucket[s + b + 1] : On.ShortCount;
    return std::lower_bound(first + Bucket[s + b], first + static_cast<std::ptrdiff_t>(next), V,
                            [](const TWindow& e, double v) { return e.Lo < v; });
}

void TCrossingWindows::AddHeadWindow(const TTrack& t, const TWindow& w) {
    if (w.Lo > t.T1 || w.Hi < t.T0) {
        return;
    }
    double lo = w.OtherLo;
    double hi = w.OtherHi;
    if (w.BothRuled) {
        // Only the part of the partner's window beside this segment: the feet of a reported
        // point on the two lines lie within 2 (LineTol + Drift) of each other, each within
        // LineTol of its segment's range along its line.
        const double s0 = w.Along0 + w.AlongPer * t.T0;
        const double s1 = w.Along0 + w.AlongPer * t.T1;
        lo = std::max(lo, std::min(s0, s1) - Reach - Spare);
        hi = std::min(hi, std::max(s0, s1) + Reach + Spare);
        if (!(lo <= hi)) {
            return;
        }
    }
    HeadWindows.push_back({w.Other, lo, hi});
}

bool TCrossingWindows::MayMeet(std::size_t Head, std::size_t Other) {
    if (Head != HeadKey) {
        GatherHead(Head);
    }
    if (!HeadTracked) {
        return true;
    }
    const TPieceTracks o = PieceOf(Other);
    if (!o.Tracked) {
        return true;
    }
    if (!HeadSorted) {
        std::sort(HeadWindows.begin(), HeadWindows.end(),
                  [](const THeadWindow& a, const THeadWindow& b) { return a.Other < b.Other; });
        HeadSorted = true;
    }
    const auto byOther = [](const THeadWindow& w, std::uint32_t ref) { return w.Other < ref; };
    for (std::size_t k = o.From; k < o.From + o.Count; ++k) {
        const TTrack& t = Pool[k];
        auto w = std::lower_bound(HeadWindows.begin(), HeadWindows.end(), t.Ref, byOther);
        for (; w != HeadWindows.end() && w->Other == t.Ref; ++w) {
            if (w->Lo <= t.T1 && w->Hi >= t.T0) {
                return true;
            }
        }
    }
    return false;
}
