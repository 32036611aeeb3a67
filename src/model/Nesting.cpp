#include "model/Nesting.h"

#include "model/EntityOps.h"
#include "model/Geom.h"
#include "model/SegIndex.h"
#include "model/Selection.h"
#include "model/UniLog.h"
#include "model/UniPline.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace {

constexpr const char* NoOuterContourErr =
    "Err:NestContours: contours crossing or duplicated, each left in a group of its own";

// Whether Pt lies inside Container; only a closed polyline contains anything.
bool Contains(Adresa Container, const Osy& Pt) {
    return Container->Kind == ekPline && TEnPline::PointInside(Container, Pt);
}

// The boxes of a list's closed contours, so that finding the contours a point may lie inside
// visits only those whose box holds it: a board of many small outlines would otherwise test
// every pair. The boxes are widened by Epsilon, so that round-off in a box never hides a
// contour that holds the point. A contour taken out of the list (Drop) holds nothing any more.
class TContainerBoxes {
public:
    explicit TContainerBoxes(Adresa First) {
        std::vector<std::pair<TBoxXY, std::size_t>> boxes;
        for (Adresa o = First; o != nullptr; o = o->Next) {
            if (o->Kind == ekPline) {
                TBoxXY b;
                TEnPline::Envelope(o, b.Min, b.Max);
                b.Min = {b.Min.x - Epsilon, b.Min.y - Epsilon};
                b.Max = {b.Max.x + Epsilon, b.Max.y + Epsilon};
                boxes.emplace_back(b, Items.size());
            }
            Items.push_back(o);
        }
        Live.assign(Items.size(), true);
        Index = TBoxIndex(boxes);
    }

    // The record at place Key of the list has left it.
    void Drop(std::size_t Key) { Live[Key] = false; }

    // Whether e's reference point lies inside another record still in the list.
    bool InsideAnother(Adresa e) const {
        Osy p;
        ContourRefPoint(e, p);
        std::vector<std::size_t> keys;
        Index.Query({p, p}, keys);
        for (std::size_t k : keys) {
            if (Live[k] && Items[k] != e && Contains(Items[k], p)) {
                return true;
            }
        }
        return false;
    }

private:
    std::vector<Adresa> Items;
    std::vector<bool> Live;
    TBoxIndex Index;
};

// Marks (selects) the records that lie inside no other one; false when there is none.
bool MarkOuterContours(Adresa First) {
    bool any = false;
    const TContainerBoxes boxes(First);
    for (Adresa e = First; e != nullptr; e = e->Next) {
        if (!boxes.InsideAnother(e)) {
            e->Flags = FlagNew | FlagSelected;
            any = true;
        }
    }
    return any;
}

// When every contour left lies inside another (crossing or duplicated contours), no pass could
// ever take one out: they are all taken as outer contours so that the nesting ends.
void MarkAll(Adresa First) {
    for (Adresa e = First; e != nullptr; e = e->Next) {
        e->Flags = FlagNew | FlagSelected;
    }
}

// Moves the marked records, in order, each into a new group of its own appended to G.
void TakeOuterContours(Adresa& First, Adresa& Last, std::uint8_t Layer, Adresa& GFirst,
                       Adresa& GLast) {
    Adresa e = First;
    while (e != nullptr) {
        const Adresa next = e->Next;
        if (EntityOps::IsSelected(e)) {
            e->Flags = FlagSelected;
            ListRemove(e, First, Last);
            ListAppend(EntNewGroup(Layer, e, e, 1), GFirst, GLast);
        }
        e = next;
    }
}

void MoveChild(Adresa c, Adresa& FromFirst, Adresa& FromLast, Adresa& ToFirst, Adresa& ToLast) {
    ListRemove(c, FromFirst, FromLast);
    ListAppend(c, ToFirst, ToLast);
}

// Every record left in the input that lies inside a group's outer contour joins the first such
// group, in the input's order. The records' reference points are indexed, so that a group tests
// only those that lie in its outer contour's box: a board of many letters would otherwise test
// every letter against every outline.
void GatherIslands(Adresa GFirst, Adresa& First, Adresa& Last) {
    std::vector<Adresa> items;
    std::vector<Osy> points;
    std::vector<std::pair<TBoxXY, std::size_t>> boxes;
    for (Adresa e = First; e != nullptr; e = e->Next) {
        Osy p;
        ContourRefPoint(e, p);
        boxes.emplace_back(TBoxXY{p, p}, items.size());
        items.push_back(e);
        points.push_back(p);
    }
    const TBoxIndex index(boxes);
    std::vector<bool> taken(items.size(), false);
    std::vector<std::size_t> keys;
    for (Adresa g = GFirst; g != nullptr; g = g->Next) {
        TGroupRec& grp = *AsGroup(g);
        if (grp.First->Kind != ekPline) {
            continue;
        }
        TBoxXY b;
        TEnPline::Envelope(grp.First, b.Min, b.Max);
        b.Min = {b.Min.x - Epsilon, b.Min.y - Epsilon};
        b.Max = {b.Max.x + Epsilon, b.Max.y + Epsilon};
        index.Query(b, keys);
        for (std::size_t k : keys) {
            if (!taken[k] && Contains(grp.First, points[k])) {
                taken[k] = true;
                MoveChild(items[k], First, Last, grp.First, grp.Last);
            }
        }
    }
}

// An island inside another island of its group lies deeper than directly inside the outer
// contour: it goes back to the input for a later pass. Each island is tested against the
// islands still in the group when its turn comes.
void ReturnDeeperIslands(Adresa GFirst, Adresa& First, Adresa& Last) {
    for (Adresa g = GFirst; g != nullptr; g = g->Next) {
        TGroupRec& grp = *AsGroup(g);
        TContainerBoxes islands(grp.First->Next);
        std::size_t k = 0;
        for (Adresa c = grp.First->Next; c != nullptr; ++k) {
            const Adresa next = c->Next;
            if (islands.InsideAnother(c)) {
                islands.Drop(k);
                MoveChild(c, grp.First, grp.Last, First, Last);
            }
            c = next;
        }
        grp.Count = ListCount(grp.First);
    }
}

} // namespace

void ContourRefPoint(Adresa Adr, Osy& P) {
    P = {};
    switch (Adr->Kind) {
    case ekPline: {
        const TPlineRec& p = *AsPline(Adr);
        P = p.Start;
        if (!p.V.empty()) {
            ArcMidPoint(p.Start, p.V[0].P, p.V[0].Angle, P);
        }
        break;
    }
    case ekPoint:
        P = AsPoint(Adr)->P;
        break;
    case ekSpace:
        P = {AsSpace(Adr)->Start.x, AsSpace(Adr)->Start.y};
        break;
    case ekText:
        P = AsText(Adr)->Par.Origin;
        break;
    case ekGroup:
        if (AsGroup(Adr)->First != nullptr) {
            ContourRefPoint(AsGroup(Adr)->First, P);
        }
        break;
    default:
        break;
    }
}

namespace {

void NestWithDirections(Adresa& First, Adresa& Last, std::uint8_t Layer, bool KnownSimple) {
    for (Adresa e = First; e != nullptr; e = e->Next) {
        if (e->Kind == ekPline) {
            if (KnownSimple) {
                TEnPline::FindDirNoCrossing(e);
            } else {
                TEnPline::FindDir(e);
            }
        }
    }
    Adresa rFirst = nullptr;
    Adresa rLast = nullptr;
    // Every pass takes at least one record out of the input for good (an outer contour never
    // goes back), so the passes end.
    while (First != nullptr) {
        UnmarkSelectedRec(First);
        // A lone record lies inside no other: its boxes would tell nothing (a pocket's chain of
        // offsets nests one contour per level).
        if (First == Last) {
            MarkAll(First);
        } else if (!MarkOuterContours(First)) {
            LogAdd(NoOuterContourErr);
            MarkAll(First);
        }
        Adresa gFirst = nullptr;
        Adresa gLast = nullptr;
        TakeOuterContours(First, Last, Layer, gFirst, gLast);
        // With nothing left to gather, every group holds its outer contour alone.
        if (First != nullptr) {
            GatherIslands(gFirst, First, Last);
            ReturnDeeperIslands(gFirst, First, Last);
        }
        ListConcat(gFirst, gLast, rFirst, rLast);
        rFirst = gFirst;
        rLast = gLast;
    }
    First = rFirst;
    Last = rLast;
}

} // namespace

void NestContours(Adresa& First, Adresa& Last, std::uint8_t Layer) {
    NestWithDirections(First, Last, Layer, false);
}

void NestSimpleContours(Adresa& First, Adresa& Last, std::uint8_t Layer) {
    NestWithDirections(First, Last, Layer, true);
}
