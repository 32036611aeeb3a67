/*
 * Finds, gathers and replaces polylines in the drawing list while the operations that refer to
 * them are moved to the new records. Old-to-new pairs go into the shared edit table, which the
 * relinking then reads and which is cleared once it has been used. TReplacement relinks while the
 * old records still exist and erases them afterwards. RelinkFreed and JoinKeepingLinks serve
 * kernel calls that free records themselves, so this code compares those old addresses but does
 * not read through them.
 */
#include "commands/PlineEdit.h"

#include "commands/EditRelink.h"
#include "mainwin/Preview.h"
#include "model/EntIndex.h"
#include "model/EntityOps.h"
#include "model/EntityStyle.h"
#include "model/Global.h"
#include "model/PlineJoin.h"
#include "model/UniPline.h"

#include <unordered_set>

namespace PlineEdit {

TPickBox PickBox(const Osy& P) {
    const Extended h = PickBoxHalf();
    return {{P.x - h, P.y - h}, {P.x + h, P.y + h}};
}

Adresa FirstPlineHit(const TPickBox& box, bool unselectedOnly) {
    for (Adresa a = TMainVars.DataStart; a != nullptr; a = a->Next) {
        if (a->Kind != ekPline || (unselectedOnly && EntityOps::IsSelected(a))) {
            continue;
        }
        if (TEnPline::RawSelect(a, box.Min, box.Max, false)) {
            return a;
        }
    }
    return nullptr;
}

std::vector<Adresa> SelectedPlines() {
    std::vector<Adresa> out;
    for (Adresa a = TMainVars.DataStart; a != nullptr; a = a->Next) {
        if (a->Kind == ekPline && EntityOps::IsSelected(a)) {
            out.push_back(a);
        }
    }
    return out;
}

std::vector<Adresa> TakeSelectedPlines() {
    std::vector<Adresa> out;
    for (Adresa a = TMainVars.DataStart; a != nullptr; a = a->Next) {
        if (!EntityOps::IsSelected(a)) {
            continue;
        }
        // The bit goes before the redraw below, so other kinds are drawn unselected. Polylines are
        // not redrawn here, because the caller is about to replace them.
        EntityOps::ClearSelected(a);
        if (a->Kind == ekPline) {
            out.push_back(a);
        } else {
            Redraw(a);
        }
    }
    return out;
}

void TReplacement::Replace(Adresa orig, const std::vector<Adresa>& news, bool appended) {
    for (Adresa n : news) {
        if (!appended) {
            ListAppend(n, TMainVars.DataStart, TMainVars.DataEnd);
        }
        Redraw(n);
    }
    // An empty news still makes an entry: orig then has no successor, but it is erased in
    // EraseAndSolve all the same. Until then orig stays in the drawing list.
    AddEditEntry(orig, nullptr, news);
    origs_.push_back(orig);
}

void TReplacement::Relink() {
    RelinkEditedOps(TRelinkMode::Replace, true, queue_);
}

void TReplacement::EraseAndSolve() {
    if (!origs_.empty()) {
        CamOpsEraseEntities(origs_);
    }
    // These pointers and the table entries are stale after the erase, so both are dropped before
    // solving. Clearing the queue at the end leaves the object ready for another round.
    origs_.clear();
    ClearEditTable();
    SolveEditedOps(queue_);
    queue_.clear();
}

void TReplacement::Finish() {
    Relink();
    EraseAndSolve();
}

std::vector<Adresa> AppendedAfter(Adresa mark) {
    std::vector<Adresa> out;
    // mark is read after the kernel operation has run, so it must be a record that survived it;
    // StableTail picks such a one.
    for (Adresa a = mark == nullptr ? TMainVars.DataStart : mark->Next; a != nullptr; a = a->Next) {
        out.push_back(a);
    }
    return out;
}

Adresa StableTail(Adresa doomed) {
    // For a list A, B, C, deleting C gives B and deleting A gives C. If doomed is the only record
    // the result is null, which AppendedAfter takes as the whole list.
    return TMainVars.DataEnd == doomed ? doomed->Prev : TMainVars.DataEnd;
}

void RelinkFreed() {
    TOpsArray queue;
    RelinkEditedOps(TRelinkMode::Replace, true, queue);
    ClearEditTable();
    // The edited records are gone; a repaint must not draw them as highlighted.
    Glob.HighLightAdrArr.clear();
    SolveEditedOps(queue);
}

void AddJoinEntries(const std::vector<std::pair<Adresa, Osy>>& Before,
                    const std::vector<Adresa>& Joined) {
    const std::unordered_set<Adresa> present(Joined.begin(), Joined.end());
    const TPlineLocator locator(Joined);
    for (const auto& [piece, half] : Before) {
        // A piece still present kept its address and its links, so it needs no entry. The others
        // may be freed, which is why their middle point comes along in Before.
        if (!present.contains(piece)) {
            Adresa chain = locator.Nearest(half);
            AddEditEntry(piece, nullptr,
                         chain == nullptr ? std::vector<Adresa>{} : std::vector{chain});
        }
    }
}

namespace {

std::vector<Adresa> SelectedOn(std::uint8_t Layer, Adresa First) {
    std::vector<Adresa> out;
    for (Adresa a = First; a != nullptr; a = a->Next) {
        if (a->Kind == ekPline && EntityOps::IsSelected(a) && (Layer == 0 || a->Layer == Layer)) {
            out.push_back(a);
        }
    }
    return out;
}

} // namespace

void JoinKeepingLinks(std::uint8_t Layer, Adresa& First, Adresa& Last, bool MarkPaths,
                      TOpsArray& Queue) {
    ClearEditTable();
    std::vector<std::pair<Adresa, Osy>> before;
    for (Adresa a : SelectedOn(Layer, First)) {
        // The middle must be taken before the join, since the record may not exist afterwards.
        before.emplace_back(a, TEnPline::HalfPoint(a));
    }
    TEnPline::Join(Layer, First, Last);
    AddJoinEntries(before, SelectedOn(Layer, First));
    // Queue is only filled here; the caller solves it when its own work is done.
    RelinkEditedOps(TRelinkMode::Replace, MarkPaths, Queue);
    ClearEditTable();
}

namespace {

std::vector<std::pair<TBoxXY, std::size_t>> SearchBoxes(const std::vector<Adresa>& plines) {
    std::vector<std::pair<TBoxXY, std::size_t>> boxes;
    for (std::size_t k = 0; k < plines.size(); ++k) {
        if (const std::optional<TBoxXY> box = EntSearchBox(plines[k])) {
            // The key is the position in plines, not in boxes, because a polyline without a search
            // box is left out and the two can differ.
            boxes.emplace_back(*box, k);
        }
    }
    return boxes;
}

} // namespace

// The index is built from plines_, so plines_ must stay declared before index_ in the class:
// members are initialised in declaration order.
TPlineLocator::TPlineLocator(std::vector<Adresa> plines)
    : plines_(std::move(plines)), index_(SearchBoxes(plines_)) {}

Adresa TPlineLocator::Nearest(const Osy& P) const {
    const Extended tol = Glob.JoinTol;
    std::vector<std::size_t> keys;
    index_.Query({{P.x - tol, P.y - tol}, {P.x + tol, P.y + tol}}, keys);
    Adresa best = nullptr;
    Extended bestDist = tol;
    for (std::size_t k : keys) {
        TSegRef seg = 0;
        const Extended d = TEnPline::DistPoint(plines_[k], P, seg);
        // The query box only yields candidates; the distance decides. With a tolerance of 0.01,
        // candidates at 0.008 and 0.003 give the second, and on a tie the later one wins.
        if (d <= bestDist) {
            bestDist = d;
            best = plines_[k];
        }
    }
    return best;
}

void AppendToDrawing(Adresa& First, Adresa& Last) {
    ListConcat(TMainVars.DataStart, TMainVars.DataEnd, First, Last);
}

void Redraw(Adresa a) {
    if (a != nullptr) {
        EntityOps::Draw(a, EntityStyle::FormCanvas());
    }
}

} // namespace PlineEdit
