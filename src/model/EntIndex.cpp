/*
 * Gathers boxes of the drawing's entities in two forms, a searchable index for queries near a
 * place and a plain table in list order for repainting, and caches both until the drawing changes.
 * The index walks the list into groups and numbers what it meets, so a box or text carries the
 * position of its entity as its key and a query turns keys back into addresses. The table stays at
 * the top level and folds a group into one union. The accessors at the end rebuild a cached
 * structure when its list ends or change count no longer match.
 */
#include "model/EntIndex.h"

#include "model/EntityOps.h"
#include "model/Global.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <utility>

namespace {

bool Finite(const Osy& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

void Widen(TBoxXY& box, const TBoxXY& by) {
    box.Min = {std::min(box.Min.x, by.Min.x), std::min(box.Min.y, by.Min.y)};
    box.Max = {std::max(box.Max.x, by.Max.x), std::max(box.Max.y, by.Max.y)};
}

// Segment k runs from the previous vertex, or from Start for k = 0, to V[k].P with the angle
// stored at V[k]. The box stays unset until something finite turns up, so a polyline with a bad
// start can still be found by its good segments.
std::optional<TBoxXY> PlineSearchBox(const TPlineRec& p) {
    std::optional<TBoxXY> box;
    if (Finite(p.Start)) {
        box = TBoxXY{p.Start, p.Start};
    }
    for (std::size_t k = 0; k < p.V.size(); ++k) {
        const Osy& q = k == 0 ? p.Start : p.V[k - 1].P;
        if (const std::optional<TBoxXY> seg = SegSlackBox(q, p.V[k].P, p.V[k].Angle)) {
            if (box) {
                Widen(*box, *seg);
            } else {
                box = seg;
            }
        }
    }
    return box;
}

} // namespace

std::optional<TBoxXY> EntSearchBox(Adresa a) {
    if (a == nullptr) {
        return std::nullopt;
    }
    switch (a->Kind) {
    case ekPoint: {
        const Osy& p = AsPoint(a)->P;
        return Finite(p) ? std::optional<TBoxXY>(TBoxXY{p, p}) : std::nullopt;
    }
    case ekPline:
        return PlineSearchBox(*AsPline(a));
    default:
        return std::nullopt;
    }
}

TEntIndex::TEntIndex(Adresa First, Adresa Last, std::uint64_t Change)
    : BuiltFirst(First), BuiltLast(Last), BuiltChange(Change) {
    std::vector<std::pair<TBoxXY, std::size_t>> boxes;
    Add(First, boxes);
    Boxes = TBoxIndex(boxes);
}

// A key is the size of Entries just before the push, so it equals the entity's position. A point,
// a text and a polyline get keys 0, 1 and 2: Texts holds 1, BoxList holds 0 and 2. An entity
// without a box gets no key and no query returns it.
void TEntIndex::Add(Adresa First, std::vector<std::pair<TBoxXY, std::size_t>>& BoxList) {
    for (Adresa a = First; a != nullptr; a = a->Next) {
        if (a->Kind == ekGroup) {
            Add(AsGroup(a)->First, BoxList);
            continue;
        }
        if (a->Kind == ekText) {
            Texts.push_back(Entries.size());
            Entries.push_back(a);
            continue;
        }
        if (const std::optional<TBoxXY> box = EntSearchBox(a)) {
            BoxList.emplace_back(*box, Entries.size());
            Entries.push_back(a);
        }
    }
}

bool TEntIndex::Current(Adresa First, Adresa Last, std::uint64_t Change) const {
    return First == BuiltFirst && Last == BuiltLast && Change == BuiltChange;
}

void TEntIndex::Query(const TBoxXY& Box, bool WithTexts, std::vector<Adresa>& Found) const {
    std::vector<std::size_t> keys;
    Boxes.Query(Box, keys);
    if (WithTexts) {
        std::vector<std::size_t> near = std::move(keys);
        keys.clear();
        // The merge needs both key lists ascending; near keys 0 and 2 with text key 1 give 0, 1,
        // 2, which is walk order.
        std::merge(near.begin(), near.end(), Texts.begin(), Texts.end(), std::back_inserter(keys));
    }
    Found.clear();
    Found.reserve(keys.size());
    for (std::size_t key : keys) {
        Found.push_back(Entries[key]);
    }
}

namespace {

// Both counters only grow, so their sum changes whenever either does.
std::uint64_t DrawingChangeCount() {
    return TMainVars.DrawingChange + EntStoreGeneration();
}

// The cached structure of the drawing list, made anew when it is not current.
template <class T>
const T& CurrentFor(std::shared_ptr<T>& cached) {
    const Adresa first = TMainVars.DataStart;
    const Adresa last = TMainVars.DataEnd;
    const std::uint64_t change = DrawingChangeCount();
    if (!cached || !cached->Current(first, last, change)) {
        // The old structure is replaced here, so a reference from an earlier call must not be kept
        // across a change of the drawing.
        cached = std::make_shared<T>(first, last, change);
    }
    return *cached;
}

} // namespace

const TEntIndex& DrawingIndex() {
    return CurrentFor(TMainVars.SnapIndex);
}

// Lo and Hi count only when the result is true: a group whose later member has no box returns
// false with a partial union already written. An empty group has no box either.
bool EntDrawBox(Adresa a, Osy& Lo, Osy& Hi) {
    switch (a->Kind) {
    case ekPoint:
    case ekPline:
        return EntityOps::Envelope(a, Lo, Hi);
    case ekGroup: {
        bool any = false;
        for (Adresa c = AsGroup(a)->First; c != nullptr; c = c->Next) {
            Osy clo, chi;
            if (!EntDrawBox(c, clo, chi)) {
                return false;
            }
            // The first member sets the corners outright, since the caller's Lo and Hi may hold
            // anything.
            Lo = any ? Osy{std::min(Lo.x, clo.x), std::min(Lo.y, clo.y)} : clo;
            Hi = any ? Osy{std::max(Hi.x, chi.x), std::max(Hi.y, chi.y)} : chi;
            any = true;
        }
        return any;
    }
    default:
        return false;
    }
}

TListBoxes::TListBoxes(Adresa First, Adresa Last, std::uint64_t Change)
    : BuiltFirst(First), BuiltLast(Last), BuiltChange(Change) {
    for (Adresa a = First; a != nullptr; a = a->Next) {
        TEntry e;
        e.Adr = a;
        e.Has = EntDrawBox(a, e.Lo, e.Hi);
        // Entities without a box are stored too, otherwise the positions after them would no
        // longer match the list.
        Entries.push_back(e);
    }
}

bool TListBoxes::Current(Adresa First, Adresa Last, std::uint64_t Change) const {
    return First == BuiltFirst && Last == BuiltLast && Change == BuiltChange;
}

bool TListBoxes::Box(std::size_t Pos, Adresa Adr, Osy& Lo, Osy& Hi) const {
    if (Pos >= Entries.size() || Entries[Pos].Adr != Adr || !Entries[Pos].Has) {
        return false;
    }
    Lo = Entries[Pos].Lo;
    Hi = Entries[Pos].Hi;
    return true;
}

const TListBoxes& DrawingBoxes() {
    return CurrentFor(TMainVars.ViewBoxes);
}
