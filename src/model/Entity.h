// Entity records of the five kinds and the doubly linked lists that hold them.
#pragma once

#include "model/TextParams.h"
#include "model/Types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum TEntityKind : std::uint8_t {
    ekPoint = 1,
    ekPline = 2,
    ekGroup = 3,
    ekText = 4,
    ekSpace = 5,
    ekSortPlaceholder = 255, // the machining-order sort's own records
};

// Bits of TEntityRec::Flags.
constexpr std::uint8_t FlagNew = 1;
constexpr std::uint8_t FlagSelected = 2;

// Bits of the direction state of a polyline or 3-D polyline (TPlineRec::DirFlags).
constexpr std::uint8_t DirClosed = 1;
constexpr std::uint8_t DirClockwise = 2;

// The common header. A record never moves while it exists; its address is its reference.
struct TEntityRec {
    TEntityRec* Next = nullptr;
    TEntityRec* Prev = nullptr;
    std::uint8_t Layer = 0;
    std::uint8_t Flags = FlagNew;
    std::uint8_t SavedFlags = 0;
    TEntityKind Kind = ekPoint;
};

using Adresa = TEntityRec*;

struct TPointRec : TEntityRec {
    std::uint8_t BodyFlags = 0;
    Osy P;
};

struct TPlineRec : TEntityRec {
    std::uint8_t DirFlags = 0; // 0 open, 1 closed CCW, 3 closed CW, 2 self-crossing
    Osy Start;
    std::vector<TVertex> V;
};

struct TSpaceRec : TEntityRec {
    std::uint8_t DirFlags = 0; // DirClosed only
    Osy3D Start;
    std::vector<TVertex3D> V;
};

struct TGroupRec : TEntityRec {
    Adresa First = nullptr;
    Adresa Last = nullptr;
    int Count = 0; // children counted when the group was made
};

struct TTextRec : TEntityRec {
    ParText Par; // Par.AdrGroup is the owned outline group, linked into no list
};

// Typed views of a record; the kind must match.
TPointRec* AsPoint(Adresa a);
TPlineRec* AsPline(Adresa a);
TSpaceRec* AsSpace(Adresa a);
TGroupRec* AsGroup(Adresa a);
TTextRec* AsText(Adresa a);

// Size in bytes of the record as the file formats and statistics count it: header and body,
// vertices included. Derived from the contents, never stored.
std::size_t EntSize(Adresa a);

// Record makers: the only places that allocate. Each new record has Flags 1, SavedFlags 0 and
// is linked into no list.
Adresa EntNewPoint(std::uint8_t layer, Osy p);
Adresa EntNewPline(std::uint8_t layer, Osy start, std::vector<TVertex> vertices);
Adresa EntNewSpace(std::uint8_t layer, Osy3D start, std::vector<TVertex3D> vertices);
Adresa EntNewGroup(std::uint8_t layer, Adresa first, Adresa last, int count);
Adresa EntNewText(std::uint8_t layer, const ParText& par);
Adresa EntNewPlaceholder();

// A whole copy of the record (flags included), linked into no list; a group's children and a
// text's outline group are copied in depth.
Adresa EntClone(Adresa a);

// The records of a list that is done with, made into copies of other records instead of being
// freed: an undo slot that a snapshot overwrites holds a copy of much the same drawing, and
// handing its records and vertex lists back costs far less than freeing them all and
// allocating as many new ones. Records of each kind are handed out in the list's order; those
// left over are freed with the stock.
class TRecordStock {
public:
    TRecordStock() = default;
    // Takes the whole list over, group members and text outlines included; first and last
    // become empty.
    TRecordStock(Adresa& first, Adresa& last);
    ~TRecordStock();
    TRecordStock(const TRecordStock&) = delete;
    TRecordStock& operator=(const TRecordStock&) = delete;

    // What EntClone gives, made of a stocked record of the same kind while one is left.
    Adresa Clone(Adresa a);
    // A stocked record of the kind, unlinked, or nullptr when none is left.
    Adresa Take(TEntityKind kind);

private:
    void Add(Adresa first);

    struct TShelf {
        std::vector<Adresa> Records;
        std::size_t Next = 0; // the first record not yet handed out
    };
    // Points, polylines, groups, texts and 3-D polylines; other records are not stocked.
    std::array<TShelf, ekSpace> Shelves;
};

void ListRemove(Adresa adr, Adresa& first, Adresa& last);
void ListAppend(Adresa adr, Adresa& first, Adresa& last);
void EntDelete(Adresa adr, Adresa& first, Adresa& last);
void ListFree(Adresa& first, Adresa& last);
void ListReplace(Adresa oldRec, Adresa newRec, Adresa& first, Adresa& last);
void ListInsertAfter(Adresa after, Adresa newRec, Adresa& first, Adresa& last);
void ListSwap(Adresa a, Adresa b, Adresa& first, Adresa& last);
void ListReverse(Adresa& first, Adresa& last);
void ListConcat(Adresa& aFirst, Adresa& aLast, Adresa& bFirst, Adresa& bLast);
Adresa GroupFromList(bool draw, Adresa& first, Adresa& last);
void CamOpAddChilds(int subOpId, Adresa firstAdr);

// Grows whenever a record is freed or any list link changes. Whatever keeps record addresses
// outside the lists (the snap search's index) compares it to know its addresses may be stale.
std::uint64_t EntStoreGeneration();

// Number of records along the Next links from first.
int ListCount(Adresa first);

// The record's reference in decimal, as log lines write it.
std::string AdrText(Adresa a);
