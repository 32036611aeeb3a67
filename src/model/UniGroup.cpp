/*
 * Carries out each operation on a group by walking its child list and handing the work down,
 * mostly through EntityOps and in a few places by direct recursion for nested groups. The group's
 * own flags lead: drawing and point collection copy them onto the children, so a child's selection
 * state does not outlast the next draw. Moving, rotating, scaling, mirroring and changing the
 * layer end by clearing the group's selection, while the Raw forms leave it alone. The layer
 * queries walk in depth and stop at the first match.
 */
#include "model/UniGroup.h"

#include "model/EntityOps.h"
#include "model/EntityStyle.h"
#include "model/Global.h"
#include "model/UniPline.h"

#include <algorithm>

namespace {

TGroupRec& G(Adresa adr) {
    return *AsGroup(adr);
}

// Calls Op for every child, reading the follower first so that Op may replace or delete it.
template <class Op>
void ForEachChild(Adresa adr, Op op) {
    // Op may remove c but not its follower, whose address is already held when Op runs.
    for (Adresa c = G(adr).First; c != nullptr;) {
        Adresa next = c->Next;
        op(c);
        c = next;
    }
}

// A leaf's end point on Layer (first or last): points and polylines give one; the other kinds
// do not end the layer walk.
bool LeafEndPoint(Adresa c, std::uint8_t Layer, bool First, Osy& P) {
    // P is written only on success, so StartPt and EndPt can offer their own output to child after
    // child and still leave it unchanged when nothing matches.
    if (c->Layer != Layer) {
        return false;
    }
    switch (c->Kind) {
    case ekPoint:
        P = AsPoint(c)->P;
        return true;
    case ekPline:
        P = First ? TEnPline::StartPt(c) : TEnPline::EndPt(c);
        return true;
    default:
        return false;
    }
}

} // namespace

namespace TEnGroup {

void Draw(Adresa adr, Canvas& Canv) {
    Glob.Sort.InGroup = true;
    const std::uint8_t flags = adr->Flags;
    ForEachChild(adr, [&](Adresa c) {
        // Overwrites whatever the child held, including a toggle that Select made on the child
        // alone.
        c->Flags = flags;
        EntityOps::Draw(c, Canv);
    });
    // Also after a nested group, so the outer group's later children draw in their own colour.
    Glob.Sort.InGroup = false;
}

void RawDraw(Adresa adr, Canvas& Canv) {
    ForEachChild(adr, [&](Adresa c) {
        // The layer byte is checked before it indexes TabLayer; a child that fails the check is
        // drawn in the pen colour left by the one before.
        if (c->Kind != ekGroup && c->Layer < LayerCount) {
            Canv.State.PenColor = Glob.TabLayer[c->Layer].Color;
        }
        EntityOps::RawDraw(c, Canv);
    });
}

bool Select(Adresa adr, const Osy& Min, const Osy& Max, bool Window) {
    // The group's state is the reference for every child, which works because drawing has given
    // the children the group's flags.
    const bool before = EntityOps::IsSelected(adr);
    int children = 0;
    int changed = 0;
    ForEachChild(adr, [&](Adresa c) {
        // A child on a hidden layer answers "not selected" without being hit; counting that as
        // a change would deselect a selected group wherever the user clicks.
        if (c->Kind != ekGroup && !EntityStyle::LayerShown(c->Layer)) {
            return;
        }
        ++children;
        if (EntityOps::Select(c, Min, Max, Window) != before) {
            ++changed;
        }
    });
    // The children counted now: groups made by island nesting gain children after Count was
    // taken. A group without (shown) children has nothing to lie in the window.
    const bool hit = Window ? (changed >= 1 && changed == children) : changed >= 1;
    // With three shown children of which two toggled, changed is 2 and children is 3: a crossing
    // box toggles the group, a window does not.
    if (hit) {
        EntityOps::ToggleSelected(adr);
    }
    // Must follow the toggle. Draw hands the group's final flags to all children, so in the window
    // case above the two toggled children return to the group's state.
    if (changed >= 1) {
        Draw(adr, EntityStyle::FormCanvas());
    }
    return EntityOps::IsSelected(adr);
}

bool RawSelect(Adresa adr, const Osy& Min, const Osy& Max, bool Window) {
    for (Adresa c = G(adr).First; c != nullptr; c = c->Next) {
        if (EntityOps::RawSelect(c, Min, Max, Window)) {
            return true;
        }
    }
    return false;
}

bool Hits(Adresa adr, const Osy& Min, const Osy& Max, bool Window) {
    for (Adresa c = G(adr).First; c != nullptr; c = c->Next) {
        if (EntityOps::Hits(c, Min, Max, Window)) {
            return true;
        }
    }
    return false;
}

bool Envelope(Adresa adr, Osy& Min, Osy& Max) {
    return EntityOps::ListEnvelope(G(adr).First, Min, Max);
}

void Delete(Adresa adr, Adresa& StartAdr, Adresa& EndAdr) {
    TGroupRec& g = G(adr);
    ForEachChild(adr, [&](Adresa c) {
        if (c->Kind == ekGroup) {
            // The nested group is a member of this group's list, so that list's ends are passed,
            // not StartAdr and EndAdr.
            Delete(c, g.First, g.Last);
        } else {
            EntDelete(c, g.First, g.Last);
        }
    });
    // Comes last because g refers to this record and the children are unlinked through its First
    // and Last.
    EntDelete(adr, StartAdr, EndAdr);
}

void Move(Adresa adr, const Osy& Rel) {
    ForEachChild(adr, [&](Adresa c) { EntityOps::Move(c, Rel); });
    EntityOps::ClearSelected(adr);
}

void RawMove(Adresa adr, const Osy& Rel) {
    ForEachChild(adr, [&](Adresa c) { EntityOps::RawMove(c, Rel); });
}

void Copy(Adresa adr, const Osy& Rel, Adresa& StartAdr, Adresa& EndAdr) {
    // Cleared before the flags are copied below, so source and copy both end up unselected.
    EntityOps::ClearSelected(adr);
    const TGroupRec& src = G(adr);
    // Starts with an empty list that the loop fills. Count is taken over as it stands and may be
    // lower than the number of children.
    Adresa copy = EntNewGroup(adr->Layer, nullptr, nullptr, src.Count);
    copy->Flags = adr->Flags;
    copy->SavedFlags = 0;
    ListAppend(copy, StartAdr, EndAdr);
    TGroupRec& dst = G(copy);
    for (Adresa c = src.First; c != nullptr; c = c->Next) {
        EntityOps::Copy(c, Rel, dst.First, dst.Last);
    }
}

void CopyIdent(Adresa adr, Adresa& StartAdr, Adresa& EndAdr) {
    EntityOps::ClearSelected(adr);
    const TGroupRec& src = G(adr);
    Adresa copy = EntNewGroup(adr->Layer, nullptr, nullptr, src.Count);
    copy->Flags = adr->Flags;
    // Unlike Copy, which zeroes them, the saved flags are kept.
    copy->SavedFlags = adr->SavedFlags;
    ListAppend(copy, StartAdr, EndAdr);
    TGroupRec& dst = G(copy);
    for (Adresa c = src.First; c != nullptr; c = c->Next) {
        EntityOps::CopyIdent(c, dst.First, dst.Last);
    }
}

void Rotate(Adresa adr, const Osy& Base, Extended Angle) {
    ForEachChild(adr, [&](Adresa c) { EntityOps::Rotate(c, Base, Angle); });
    EntityOps::ClearSelected(adr);
}

void RawRotate(Adresa adr, const Osy& Base, Extended Angle) {
    ForEachChild(adr, [&](Adresa c) { EntityOps::RawRotate(c, Base, Angle); });
}

void Scale(Adresa adr, const Osy& Base, Extended Scale) {
    ForEachChild(adr, [&](Adresa c) { EntityOps::Scale(c, Base, Scale); });
    EntityOps::ClearSelected(adr);
}

void RawScale(Adresa adr, const Osy& Base, Extended Scale) {
    ForEachChild(adr, [&](Adresa c) { EntityOps::RawScale(c, Base, Scale); });
}

void NpropScale(Adresa adr, const Osy& Base, const Osy& Scale, bool DrawIt, Adresa& Adr) {
    TGroupRec& g = G(adr);
    ForEachChild(adr, [&](Adresa c) {
        // The group's list ends are passed so that the operation can exchange the child within
        // this list. An empty group leaves Adr as the caller set it.
        EntityOps::NpropScale(c, Base, Scale, g.First, g.Last, DrawIt, Adr);
    });
    EntityOps::ClearSelected(adr);
}

void Mirror(Adresa adr, const Osy& P1, const Osy& P2) {
    ForEachChild(adr, [&](Adresa c) { EntityOps::Mirror(c, P1, P2); });
    EntityOps::ClearSelected(adr);
}

void RawMirror(Adresa adr, const Osy& P1, const Osy& P2) {
    ForEachChild(adr, [&](Adresa c) { EntityOps::RawMirror(c, P1, P2); });
}

void ChangeLayer(Adresa adr, std::uint8_t Layer) {
    ForEachChild(adr, [&](Adresa c) {
        if (c->Kind == ekGroup) {
            // The recursive call also clears the nested group's selection.
            ChangeLayer(c, Layer);
        } else {
            c->Layer = Layer;
        }
    });
    EntityOps::ClearSelected(adr);
}

bool StartPt(Adresa adr, std::uint8_t Layer, Osy& S) {
    for (Adresa c = G(adr).First; c != nullptr; c = c->Next) {
        if (c->Kind == ekGroup && StartPt(c, Layer, S)) {
            return true;
        }
        // A nested group without a match also comes here and is turned down by its kind, even if
        // its own layer byte equals Layer.
        if (LeafEndPoint(c, Layer, true, S)) {
            return true;
        }
    }
    return false;
}

bool EndPt(Adresa adr, std::uint8_t Layer, Osy& E) {
    // Walks backwards: with polylines on layers 2, 3 and 2, layer 2 gives the end of the third
    // here and the start of the first in StartPt.
    for (Adresa c = G(adr).Last; c != nullptr; c = c->Prev) {
        if (c->Kind == ekGroup && EndPt(c, Layer, E)) {
            return true;
        }
        if (LeafEndPoint(c, Layer, false, E)) {
            return true;
        }
    }
    return false;
}

void GetPoints(Adresa A, int OpIndex) {
    const std::uint8_t flags = A->Flags;
    ForEachChild(A, [&](Adresa c) {
        // Set before descending, so descendants at any depth receive the outermost group's flags.
        c->Flags = flags;
        if (c->Kind == ekPline) {
            TEnPline::GetPoints(c, OpIndex);
        } else if (c->Kind == ekGroup) {
            GetPoints(c, OpIndex);
        }
    });
}

bool Contents(std::uint8_t Layer, Adresa adr) {
    for (Adresa c = G(adr).First; c != nullptr; c = c->Next) {
        // A nested group is judged by its contents alone; its own layer byte does not count.
        if (c->Kind == ekGroup ? Contents(Layer, c) : c->Layer == Layer) {
            return true;
        }
    }
    return false;
}

} // namespace TEnGroup
