// What the polyline editing commands share: the pick box, the first polyline under it, and the
// replacement of polylines by new records with their operations following them.
#pragma once

#include "cam/CamOp.h"
#include "model/Entity.h"
#include "model/SegIndex.h"
#include "model/Types.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace PlineEdit {

// The square about a pick that the pick commands test, half side Glob.SelectSize /
// (2 x Glob.BoduNaMm) millimetres.
struct TPickBox {
    Osy Min;
    Osy Max;
};
TPickBox PickBox(const Osy& P);

// The first top-level polyline of the drawing list (on a shown layer) that the box touches;
// with unselectedOnly a selected one is passed over. Null when none is hit.
Adresa FirstPlineHit(const TPickBox& box, bool unselectedOnly);

// The selected top-level polylines, in list order.
std::vector<Adresa> SelectedPlines();

// The polylines of the drawing list that are selected, in list order; each loses its selected
// bit. Other selected kinds only lose the bit and are drawn again.
std::vector<Adresa> TakeSelectedPlines();

// A replacement of whole records: each replaced record gets its table entry, its successors
// join the drawing list, and Finish re-links the operations before the replaced records are
// erased, so that no operation ever holds a freed record.
class TReplacement {
public:
    // Orig is replaced by the records in news, which are linked into no list (or into a list
    // the caller has already appended to the drawing list, when appended is set).
    void Replace(Adresa orig, const std::vector<Adresa>& news, bool appended = false);
    // Re-links (replace rule, paths marked), erases the replaced records, solves the queue.
    // before runs between the re-linking and the erasing (FILLETOFFS' direction flags).
    void Finish();
    template <typename F>
    void Finish(F before) {
        Relink();
        before();
        EraseAndSolve();
    }
    bool Empty() const { return origs_.empty(); }

private:
    void Relink();
    void EraseAndSolve();
    std::vector<Adresa> origs_;
    TOpsArray queue_;
};

// The records that a kernel operation appended to the drawing list behind mark (the whole list
// when mark is null).
std::vector<Adresa> AppendedAfter(Adresa mark);
// A record of the drawing list that stays while doomed is deleted: its last record, or the one
// before when doomed is the last.
Adresa StableTail(Adresa doomed);

// Re-linking after the kernel freed the edited records itself (their entries are in the table):
// replace rule with paths marked, the queue solved; the view's highlight list forgets them.
void RelinkFreed();

// Tells which new piece lies on which old polyline: of the polylines it was built from, the one
// nearest to a point, within Glob.JoinTol.
class TPlineLocator {
public:
    explicit TPlineLocator(std::vector<Adresa> plines);
    // Null when none lies within Glob.JoinTol of P.
    Adresa Nearest(const Osy& P) const;

private:
    std::vector<Adresa> plines_;
    TBoxIndex index_;
};

// The edit table entries of a join: each polyline of Before (with the point at its middle) that
// is no longer among Joined went into the chain through that point, which takes its links.
void AddJoinEntries(const std::vector<std::pair<Adresa, Osy>>& Before,
                    const std::vector<Adresa>& Joined);

// TEnPline::Join of the list's selected polylines (on Layer, on any layer when 0), each one that
// went into a chain handing its operation links to the chain (paths marked edited with
// MarkPaths); the operations whose sources changed are added to Queue.
void JoinKeepingLinks(std::uint8_t Layer, Adresa& First, Adresa& Last, bool MarkPaths,
                      TOpsArray& Queue);

// Moves the records of the list First..Last to the end of the drawing list.
void AppendToDrawing(Adresa& First, Adresa& Last);

// Draws the record on the view.
void Redraw(Adresa a);

} // namespace PlineEdit
