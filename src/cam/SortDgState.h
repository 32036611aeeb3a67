// The machining order: a nearest-neighbour chain over the entities of one tool layer, with the
// options of the sort dialog (joining, ordering inside groups, reversing polylines), and the
// division of groups whose children lie on several layers.
#pragma once

#include "cam/CamOp.h"
#include "model/Entity.h"
#include "model/Types.h"

#include <cstdint>
#include <functional>

// The four check boxes of the sort dialog. The fills order their paths with all of them off,
// so that what the user last chose in the dialog never changes a regenerated operation.
struct TSortOptions {
    bool SortGroup = false; // order the contents of groups too (recursively)
    bool DivGroup = false;  // divide groups by layer before ordering
    bool Join = false;      // join the layer's polylines before ordering
    bool PlineSwap = false; // allow polylines to be reversed
};

// Progress of one ordering, 0..100.
using TSortProgress = std::function<void(int)>;

// Orders the entities of the list that belong to Layer (non-group entities on it, groups that
// hold one at any depth) as a chain from StartPt, each next one the nearest by its start (or,
// with PlineSwap, a polyline by its nearer end, reversed then). Afterwards they stand at the
// end of the list in their new order; the others keep their order ahead of them. The joining
// hands the links of the polylines it frees to the chains they went into; the operations whose
// sources changed are added to Queue (when given) for the caller to solve once the order stands.
void SortLayer(std::uint8_t Layer, Adresa& StartAdr, Adresa& EndAdr, Osy StartPt,
               const TSortOptions& Opt, const TSortProgress& Progress = {},
               TOpsArray* Queue = nullptr);

// Replaces the group record Group of the list StartAdr..EndAdr by one group per layer of its
// children (nested groups divided first); the new groups stand at the head of the list and take
// over the operation links of the record they replace.
void SortDivideGroups(Adresa Group, Adresa& StartAdr, Adresa& EndAdr);

// The dialog's Start: the division (with DivGroup), then the ordering of every checked tool
// layer (Layers[k] for layer k + 1) of the drawing from the origin. Logs its parameter line.
void SortStart(const TSortOptions& Opt, const bool (&Layers)[64], const TSortProgress& Progress);

// The modal showing of the sort dialog, installed by the Qt form.
using TSortDgShow = std::function<void()>;
void SetSortDgShow(TSortDgShow show);
void ShowSortDialog();
