/*
 * Creates, copies, links and frees the entity records of the drawing. Records form doubly linked
 * lists whose two ends the caller holds and passes by reference; a group owns a list of members
 * and a text may own an outline record, so copying and deleting follow both downwards. A copy can
 * draw on a stock of records taken from a discarded list, which reuses their storage. Linking,
 * unlinking and freeing advance a shared generation counter, by which caches that hold addresses
 * notice that they are out of date.
 */
#include "model/Entity.h"

#include <cassert>
#include <cstdint>

#include "cam/CamOp.h"
#include "model/EntityStyle.h"
#include "model/UniGroup.h"
#include "model/UniLog.h"

namespace {

// Byte sizes as the original record layout counts them: header (two links, Size, Layer, Flags,
// SavedFlags, Kind) and each body.
constexpr std::size_t HeaderBytes = 4 + 4 + 4 + 4;
// Each number counts as 10 bytes here, whatever its size in memory, so these sums are not sizeof
// values.
constexpr std::size_t OsyBytes = 2 * 10;
constexpr std::size_t Osy3DBytes = 3 * 10;
constexpr std::size_t VertexBytes = 10 + OsyBytes;
constexpr std::size_t Vertex3DBytes = 10 + Osy3DBytes;
constexpr std::size_t GroupBodyBytes = 4 + 4 + 4;
constexpr std::size_t TextBodyBytes = 1024;

template <class Rec>
Rec* Make(std::uint8_t layer, TEntityKind kind) {
    auto* r = new Rec{};
    r->Layer = layer;
    r->Kind = kind;
    return r;
}

// Compare it only for equality with an earlier reading: one deletion advances it more than once,
// in ListRemove and again in FreeRecord. Changing the fields of a record does not advance it.
std::uint64_t storeGeneration = 0;

// The one place a record's memory is released; the kind says what was allocated.
void FreeRecord(Adresa a) {
    ++storeGeneration;
    // Nothing owned is followed here: group members and a text's outline must already be freed or
    // shelved on their own, or they would be lost.
    switch (a->Kind) {
    case ekPoint: delete AsPoint(a); break;
    case ekPline: delete AsPline(a); break;
    case ekSpace: delete AsSpace(a); break;
    case ekGroup: delete AsGroup(a); break;
    case ekText: delete AsText(a); break;
    default: delete a; break;
    }
}

// A copy of the record made of a stocked one of its kind where the stock has one; the copy
// assignment keeps the stocked record's vertex and text storage where it is large enough.
template <class Rec>
Rec* CopyOf(Adresa a, TRecordStock* stock) {
    Adresa reused = stock != nullptr ? stock->Take(a->Kind) : nullptr;
    Rec* copy = nullptr;
    if (reused != nullptr) {
        copy = static_cast<Rec*>(reused);
        *copy = *static_cast<const Rec*>(a);
    } else {
        copy = new Rec(*static_cast<const Rec*>(a));
    }
    // Copying also brought over the source's links; left in place, they would make the copy point
    // into the source's list.
    copy->Next = nullptr;
    copy->Prev = nullptr;
    return copy;
}

Adresa CloneRecord(Adresa a, TRecordStock* stock);

// Copies the list in order and returns the first copy, with the last one in copyLast; an empty
// list gives null for both.
Adresa CloneList(Adresa first, Adresa& copyLast, TRecordStock* stock) {
    Adresa copyFirst = nullptr;
    copyLast = nullptr;
    for (Adresa a = first; a != nullptr; a = a->Next) {
        ListAppend(CloneRecord(a, stock), copyFirst, copyLast);
    }
    return copyFirst;
}

Adresa CloneRecord(Adresa a, TRecordStock* stock) {
    switch (a->Kind) {
    case ekPoint:
        return CopyOf<TPointRec>(a, stock);
    case ekPline:
        return CopyOf<TPlineRec>(a, stock);
    case ekSpace:
        return CopyOf<TSpaceRec>(a, stock);
    case ekGroup: {
        TGroupRec* g = CopyOf<TGroupRec>(a, stock);
        // Until this line the copy's First and Last still name the source's members, and two
        // groups freeing the same list would free it twice. Members a stocked group once had are
        // on the shelves themselves, so overwriting the links loses nothing.
        g->First = CloneList(AsGroup(a)->First, g->Last, stock);
        return g;
    }
    case ekText: {
        TTextRec* t = CopyOf<TTextRec>(a, stock);
        // The copied parameters still name the source's outline, so the text gets an outline of
        // its own for EntDelete to free.
        if (t->Par.AdrGroup != nullptr) {
            t->Par.AdrGroup = CloneRecord(t->Par.AdrGroup, stock);
        }
        return t;
    }
    default:
        // Copies the common header alone. A new kind with fields of its own needs a case here and
        // in FreeRecord.
        return CopyOf<TEntityRec>(a, nullptr);
    }
}

// Ask IsStocked first: the subtraction is unsigned, so a kind of 0 would wrap to a huge index.
std::size_t ShelfOf(TEntityKind kind) {
    return static_cast<std::size_t>(kind) - 1;
}

bool IsStocked(TEntityKind kind) {
    return kind >= ekPoint && kind <= ekSpace;
}

} // namespace

// The kind is checked by assert alone, so in a build with NDEBUG a wrong kind passes through these
// casts unnoticed. Test Kind before calling.
TPointRec* AsPoint(Adresa a) {
    assert(a != nullptr && a->Kind == ekPoint);
    return static_cast<TPointRec*>(a);
}
TPlineRec* AsPline(Adresa a) {
    assert(a != nullptr && a->Kind == ekPline);
    return static_cast<TPlineRec*>(a);
}
TSpaceRec* AsSpace(Adresa a) {
    assert(a != nullptr && a->Kind == ekSpace);
    return static_cast<TSpaceRec*>(a);
}
TGroupRec* AsGroup(Adresa a) {
    assert(a != nullptr && a->Kind == ekGroup);
    return static_cast<TGroupRec*>(a);
}
TTextRec* AsText(Adresa a) {
    assert(a != nullptr && a->Kind == ekText);
    return static_cast<TTextRec*>(a);
}

// Counts the record itself, without a group's members or a text's outline. A polyline with two
// vertices gives 16 + 1 + 20 + 2 * 30 = 97.
std::size_t EntSize(Adresa a) {
    switch (a->Kind) {
    case ekPoint: return HeaderBytes + 1 + OsyBytes;
    case ekPline: return HeaderBytes + 1 + OsyBytes + AsPline(a)->V.size() * VertexBytes;
    case ekSpace: return HeaderBytes + 1 + Osy3DBytes + AsSpace(a)->V.size() * Vertex3DBytes;
    case ekGroup: return HeaderBytes + GroupBodyBytes;
    case ekText: return HeaderBytes + TextBodyBytes;
    default: return HeaderBytes;
    }
}

Adresa EntNewPoint(std::uint8_t layer, Osy p) {
    auto* r = Make<TPointRec>(layer, ekPoint);
    r->P = p;
    return r;
}

Adresa EntNewPline(std::uint8_t layer, Osy start, std::vector<TVertex> vertices) {
    auto* r = Make<TPlineRec>(layer, ekPline);
    r->Start = start;
    r->V = std::move(vertices);
    return r;
}

Adresa EntNewSpace(std::uint8_t layer, Osy3D start, std::vector<TVertex3D> vertices) {
    auto* r = Make<TSpaceRec>(layer, ekSpace);
    r->Start = start;
    r->V = std::move(vertices);
    return r;
}

// Takes over the list first..last as it is linked, and EntDelete later frees it with the group.
// The count is stored unchecked, so it has to match the list.
Adresa EntNewGroup(std::uint8_t layer, Adresa first, Adresa last, int count) {
    auto* r = Make<TGroupRec>(layer, ekGroup);
    r->First = first;
    r->Last = last;
    r->Count = count;
    return r;
}

// An outline named in par.AdrGroup belongs to the new text from here on and is freed with it.
Adresa EntNewText(std::uint8_t layer, const ParText& par) {
    auto* r = Make<TTextRec>(layer, ekText);
    r->Par = par;
    return r;
}

Adresa EntNewPlaceholder() {
    return Make<TEntityRec>(0, ekSortPlaceholder);
}

// The copy is deep and belongs to no list yet; the caller links it or frees it.
Adresa EntClone(Adresa a) {
    return CloneRecord(a, nullptr);
}

TRecordStock::TRecordStock(Adresa& first, Adresa& last) {
    // The records leave their list: whatever keeps addresses outside the lists must look again.
    ++storeGeneration;
    Add(first);
    first = nullptr;
    last = nullptr;
}

// Group members and text outlines are shelved right after their owner, in the order a copy of
// the same tree asks for them.
void TRecordStock::Add(Adresa first) {
    for (Adresa a = first; a != nullptr;) {
        // Next is read first because the record may be freed below.
        Adresa next = a->Next;
        if (!IsStocked(a->Kind)) {
            FreeRecord(a); // a kind without members
            a = next;
            continue;
        }
        // The owner goes on its shelf before its members, as CloneRecord also takes a group before
        // the members. Copying a similar tree then tends to meet records whose vertex storage
        // already fits.
        Shelves[ShelfOf(a->Kind)].Records.push_back(a);
        if (a->Kind == ekGroup) {
            Add(AsGroup(a)->First);
        } else if (a->Kind == ekText && AsText(a)->Par.AdrGroup != nullptr) {
            Adresa outline = AsText(a)->Par.AdrGroup;
            // Add walks along Next, so the link is cut to shelve the outline alone.
            outline->Next = nullptr;
            Add(outline);
        }
        a = next;
    }
}

// Hands out the records of a kind in the order they were shelved and moves Next past them; from
// then on they belong to the caller. A used-up shelf gives null, and CopyOf allocates instead.
Adresa TRecordStock::Take(TEntityKind kind) {
    if (!IsStocked(kind)) {
        return nullptr;
    }
    TShelf& shelf = Shelves[ShelfOf(kind)];
    return shelf.Next < shelf.Records.size() ? shelf.Records[shelf.Next++] : nullptr;
}

Adresa TRecordStock::Clone(Adresa a) {
    return CloneRecord(a, this);
}

TRecordStock::~TRecordStock() {
    // Members and outlines are shelved on their own: each record is freed alone.
    for (TShelf& shelf : Shelves) {
        // Records before Next were handed out by Take and live on in copies, so freeing starts at
        // Next.
        for (std::size_t i = shelf.Next; i < shelf.Records.size(); ++i) {
            FreeRecord(shelf.Records[i]);
        }
    }
}

std::string AdrText(Adresa a) {
    return std::to_string(reinterpret_cast<std::uintptr_t>(a));
}

// Unlinks without freeing. The ends move only if they name adr, so a record outside any list
// leaves them alone.
void ListRemove(Adresa adr, Adresa& first, Adresa& last) {
    if (adr == nullptr) {
        return;
    }
    ++storeGeneration;
    if (adr->Prev != nullptr) {
        adr->Prev->Next = adr->Next;
    } else if (first == adr) {
        first = adr->Next;
    }
    if (adr->Next != nullptr) {
        adr->Next->Prev = adr->Prev;
    } else if (last == adr) {
        last = adr->Prev;
    }
    adr->Next = nullptr;
    adr->Prev = nullptr;
}

// The old links of adr are overwritten without telling its neighbours, so a record still in a list
// must go through ListRemove first.
void ListAppend(Adresa adr, Adresa& first, Adresa& last) {
    if (adr == nullptr) {
        return;
    }
    ++storeGeneration;
    adr->Next = nullptr;
    adr->Prev = last;
    if (last != nullptr) {
        last->Next = adr;
    } else {
        first = adr;
    }
    last = adr;
}

void EntDelete(Adresa adr, Adresa& first, Adresa& last) {
    if (adr == nullptr) {
        return;
    }
    ListRemove(adr, first, last);
    if (adr->Kind == ekGroup) {
        TGroupRec* g = AsGroup(adr);
        ListFree(g->First, g->Last);
    } else if (adr->Kind == ekText) {
        Adresa outline = AsText(adr)->Par.AdrGroup;
        if (outline != nullptr) {
            // The outline is in no list, so two local ends stand in for the ones EntDelete
            // expects.
            Adresa of = outline;
            Adresa ol = outline;
            EntDelete(outline, of, ol);
        }
    }
    FreeRecord(adr);
}

void ListFree(Adresa& first, Adresa& last) {
    while (first != nullptr) {
        // The record is passed by value and first by reference: ListRemove moves first on to the
        // next record before this one is freed. That needs a head whose Prev is null.
        EntDelete(first, first, last);
    }
    last = nullptr;
}

void ListReplace(Adresa oldRec, Adresa newRec, Adresa& first, Adresa& last) {
    if (oldRec == nullptr || newRec == nullptr) {
        return;
    }
    ++storeGeneration;
    newRec->Next = oldRec->Next;
    newRec->Prev = oldRec->Prev;
    if (newRec->Prev != nullptr) {
        newRec->Prev->Next = newRec;
    }
    if (newRec->Next != nullptr) {
        newRec->Next->Prev = newRec;
    }
    if (first == oldRec) {
        first = newRec;
    }
    if (last == oldRec) {
        last = newRec;
    }
    // The neighbours now point at newRec. With its old links still set, oldRec would be unlinked
    // by EntDelete in the usual way, joining its neighbours directly and dropping newRec from the
    // list.
    oldRec->Next = nullptr;
    oldRec->Prev = nullptr;
    Adresa of = oldRec;
    Adresa ol = oldRec;
    EntDelete(oldRec, of, ol);
}

// A null after puts the record at the front.
void ListInsertAfter(Adresa after, Adresa newRec, Adresa& first, Adresa& last) {
    if (newRec == nullptr) {
        return;
    }
    ++storeGeneration;
    if (first == nullptr || after == last) {
        ListAppend(newRec, first, last);
        return;
    }
    if (after == nullptr) {
        Adresa nf = nullptr;
        Adresa nl = nullptr;
        ListAppend(newRec, nf, nl);
        // ListConcat empties first and last after joining them behind the new record, so both are
        // set again from nf and nl.
        ListConcat(nf, nl, first, last);
        first = nf;
        last = nl;
        return;
    }
    newRec->Next = after->Next;
    newRec->Prev = after;
    // after->Next is not null here, because after == last was handled above.
    after->Next->Prev = newRec;
    after->Next = newRec;
}

void ListSwap(Adresa a, Adresa b, Adresa& first, Adresa& last) {
    if (a == nullptr || b == nullptr || a == b) {
        return;
    }
    ++storeGeneration;
    if (first == a) {
        first = b;
    } else if (first == b) {
        first = a;
    }
    if (last == a) {
        last = b;
    } else if (last == b) {
        last = a;
    }
    Adresa aPrev = a->Prev;
    Adresa aNext = a->Next;
    Adresa bPrev = b->Prev;
    Adresa bNext = b->Next;
    // Neighbours need their own branches, as the general one would link a record to itself: with a
    // directly before b, b->Next = aNext would be b. Here P a b N becomes P b a N, and the next
    // branch does the same with b in front.
    if (aNext == b) {
        if (aPrev != nullptr) {
            aPrev->Next = b;
        }
        b->Prev = aPrev;
        if (bNext != nullptr) {
            bNext->Prev = a;
        }
        a->Next = bNext;
        b->Next = a;
        a->Prev = b;
    } else if (bNext == a) {
        if (bPrev != nullptr) {
            bPrev->Next = a;
        }
        a->Prev = bPrev;
        if (aNext != nullptr) {
            aNext->Prev = b;
        }
        b->Next = aNext;
        a->Next = b;
        b->Prev = a;
    } else {
        b->Next = aNext;
        b->Prev = aPrev;
        a->Next = bNext;
        a->Prev = bPrev;
        if (aPrev != nullptr) {
            aPrev->Next = b;
        }
        if (aNext != nullptr) {
            aNext->Prev = b;
        }
        if (bPrev != nullptr) {
            bPrev->Next = a;
        }
        if (bNext != nullptr) {
            bNext->Prev = a;
        }
    }
}

// Moves records from the end of the old list to the end of a new one, so 1 2 3 comes out as 3 2 1.
// No record is copied, and addresses stay valid.
void ListReverse(Adresa& first, Adresa& last) {
    Adresa nf = nullptr;
    Adresa nl = nullptr;
    while (last != nullptr) {
        Adresa r = last;
        ListRemove(r, first, last);
        ListAppend(r, nf, nl);
    }
    first = nf;
    last = nl;
}

// Moves the second list behind the first and leaves the second empty, so the records are not
// reachable from two pairs of ends. Either list may be empty.
void ListConcat(Adresa& aFirst, Adresa& aLast, Adresa& bFirst, Adresa& bLast) {
    ++storeGeneration;
    if (aFirst == nullptr) {
        aFirst = bFirst;
        aLast = bLast;
    } else if (bFirst != nullptr) {
        aLast->Next = bFirst;
        bFirst->Prev = aLast;
        aLast = bLast;
    }
    bFirst = nullptr;
    bLast = nullptr;
}

std::uint64_t EntStoreGeneration() {
    return storeGeneration;
}

int ListCount(Adresa first) {
    int n = 0;
    for (Adresa a = first; a != nullptr; a = a->Next) {
        ++n;
    }
    return n;
}

// The group takes the layer of the first member and owns the list from now on, which is why the
// caller's ends are cleared. It is not linked into any list itself, and an empty list gives null.
Adresa GroupFromList(bool draw, Adresa& first, Adresa& last) {
    if (first == nullptr) {
        return nullptr;
    }
    Adresa g = EntNewGroup(first->Layer, first, last, ListCount(first));
    first = nullptr;
    last = nullptr;
    if (draw) {
        TEnGroup::Draw(g, EntityStyle::FormCanvas());
    }
    return g;
}

// Registers firstAdr and all records after it up to the end of its list, so passing a record from
// the middle includes the rest. Next is read after the call, so CamOpAddChild must leave the
// record linked.
void CamOpAddChilds(int subOpId, Adresa firstAdr) {
    if (firstAdr == nullptr) {
        LogAdd("Err:FAILED Add obj to SubOp (Adr:0)");
        return;
    }
    LogAdd("Ops:Adding Child to SubOp (SubOpId:" + std::to_string(subOpId) +
           ", Adr:" + AdrText(firstAdr) + ")");
    for (Adresa a = firstAdr; a != nullptr; a = a->Next) {
        CamOpAddChild(a, subOpId);
    }
}
