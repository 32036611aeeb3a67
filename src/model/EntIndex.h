// Spatial index of the boxes of a drawing list's entities, kept in the order of a walk of the
// list, so that a search near a point visits only the entities whose boxes lie near it.
#pragma once

#include "model/Entity.h"
#include "model/SegIndex.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The entries are the entities a walk of the list meets, groups entered in depth (a group is not
// an entry itself): points and polylines by their boxes, texts apart from the boxes (searches
// take them at any distance). 3-D polylines and other kinds are not entries.
class TEntIndex {
public:
    // Built from the list First..Last as it is now; Change is the drawing-change count at that
    // moment (TMainVars.DrawingChange), kept to tell whether the index is still current.
    TEntIndex(Adresa First, Adresa Last, std::uint64_t Change);

    // Whether it was built from this list at this change count.
    bool Current(Adresa First, Adresa Last, std::uint64_t Change) const;

    // The entries whose boxes touch Box and, with WithTexts, every text, in walk order.
    void Query(const TBoxXY& Box, bool WithTexts, std::vector<Adresa>& Found) const;

    // The number of entries, texts included.
    std::size_t Size() const { return Entries.size(); }

private:
    void Add(Adresa First, std::vector<std::pair<TBoxXY, std::size_t>>& BoxList);

    std::vector<Adresa> Entries;    // in walk order; the key of an entry is its position
    std::vector<std::size_t> Texts; // keys of the texts, ascending
    TBoxIndex Boxes;
    Adresa BuiltFirst = nullptr;
    Adresa BuiltLast = nullptr;
    std::uint64_t BuiltChange = 0;
};

// The box that holds every point of a point or polyline entity, widened by the slack of the
// distance routines; nullopt for other kinds and when no part of it is finite. A polyline's box
// holds its start point and every segment whose box is finite (a segment with non-finite
// numbers is never nearer than any distance).
std::optional<TBoxXY> EntSearchBox(Adresa a);

// The index of the drawing list (TMainVars.DataStart), rebuilt first when the drawing changed
// since it was built: when TMainVars.DrawingChange, the entity store (a record freed or a link
// changed) or either end of the list differs.
const TEntIndex& DrawingIndex();

// The boxes of a list's entities, in list order, as the view draws them: a point's or a
// polyline's envelope, a group's union when every member has one; none for the kinds whose
// drawing reaches beyond their geometry (texts, 3-D polylines and groups holding them). Kept
// while the list is unchanged, so that a repaint tests boxes instead of measuring entities.
class TListBoxes {
public:
    TListBoxes(Adresa First, Adresa Last, std::uint64_t Change);

    bool Current(Adresa First, Adresa Last, std::uint64_t Change) const;

    // The box of the entity at position Pos of the list, which must be Adr; false when it has
    // none or Pos holds another entity.
    bool Box(std::size_t Pos, Adresa Adr, Osy& Lo, Osy& Hi) const;

private:
    struct TEntry {
        Adresa Adr = nullptr;
        bool Has = false;
        Osy Lo, Hi;
    };
    std::vector<TEntry> Entries;
    Adresa BuiltFirst = nullptr;
    Adresa BuiltLast = nullptr;
    std::uint64_t BuiltChange = 0;
};

// The drawing box of one entity, as TListBoxes keeps it.
bool EntDrawBox(Adresa a, Osy& Lo, Osy& Hi);

// The boxes of the drawing list (TMainVars.DataStart), rebuilt when the drawing changed as for
// DrawingIndex.
const TListBoxes& DrawingBoxes();
