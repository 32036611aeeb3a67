#include "cam/SortDgState.h"

#include "commands/EditRelink.h"
#include "commands/PlineEdit.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/PlineJoin.h"
#include "model/Selection.h"
#include "model/UniGroup.h"
#include "model/UniLog.h"
#include "model/UniPline.h"
#include "model/UniText.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

// A candidate no nearer than this is never chosen.
constexpr Extended FarAway = 1e9L;

// One entry of the working list: the entity with the ends the chain compares. Groups and texts
// get their ends once, as the quadratic scan would otherwise walk them at every comparison.
struct TSortItem {
    Adresa Adr = nullptr;
    Osy S;
    Osy E;
    bool Pline = false;
};

bool BelongsTo(Adresa e, std::uint8_t Layer) {
    return e->Kind == ekGroup ? TEnGroup::Contents(Layer, e) : e->Layer == Layer;
}

// The ends of a point, polyline or 3-D polyline (first vertex to last).
void PlainEnds(Adresa e, Osy& S, Osy& E) {
    switch (e->Kind) {
    case ekPoint:
        S = E = AsPoint(e)->P;
        break;
    case ekPline:
        S = TEnPline::StartPt(e);
        E = TEnPline::EndPt(e);
        break;
    case ekSpace: {
        const TSpaceRec& x = *AsSpace(e);
        S = {x.Start.x, x.Start.y};
        const Osy3D last = x.V.empty() ? x.Start : x.V.back().P;
        E = {last.x, last.y};
        break;
    }
    default:
        S = E = {0, 0};
        break;
    }
}

TSortItem ItemOf(Adresa e, std::uint8_t Layer) {
    TSortItem it;
    it.Adr = e;
    if (e->Kind == ekGroup) {
        TEnGroup::StartPt(e, Layer, it.S);
        TEnGroup::EndPt(e, Layer, it.E);
    } else if (e->Kind == ekText) {
        TEnText::StartEndPt(e, it.S, it.E);
    } else {
        PlainEnds(e, it.S, it.E);
        it.Pline = e->Kind == ekPline;
    }
    return it;
}

int ProgressOf(std::size_t n, std::size_t i) {
    const Extended N = static_cast<Extended>(n) * static_cast<Extended>(n);
    const Extended rest = static_cast<Extended>(n - i);
    return static_cast<int>(RoundHalfEven((N - rest * rest) * 100 / N));
}

void Report(const TSortProgress& Progress, int value) {
    if (Progress) {
        Progress(value);
    }
}

// The nearest-neighbour chain over W from StartPt, in place.
void ChainItems(std::vector<TSortItem>& W, Osy StartPt, bool Swap, const TSortProgress& Progress) {
    Osy C = StartPt;
    const std::size_t n = W.size();
    for (std::size_t slot = 0; slot < n; ++slot) {
        std::size_t best = n;
        Extended bestDist = FarAway;
        for (std::size_t k = slot; k < n; ++k) {
            TSortItem& x = W[k];
            const Extended d = Dist(C, x.S);
            if (d < bestDist) {
                bestDist = d;
                best = k;
            }
            if (Swap && x.Pline) {
                const Extended d2 = Dist(C, x.E);
                if (d2 < bestDist) {
                    bestDist = d2;
                    best = k;
                    // The reversal stays even when a later candidate wins.
                    TEnPline::ChangeDir(x.Adr);
                    std::swap(x.S, x.E);
                }
            }
        }
        if (best != n && best != slot) {
            std::swap(W[slot], W[best]);
        }
        C = W[slot].E;
        Report(Progress, ProgressOf(n, slot + 1));
    }
}

// The links of the records the last step freed, as the edit table lists them, handed to their
// replacements at once (a freed record's address may be given to a new one by the next step).
// The paths are only reordered or joined end to end: no operation's paths count as edited.
void RelinkReplaced(TOpsArray& Queue) {
    RelinkEditedOps(TRelinkMode::Replace, false, Queue);
    ClearEditTable();
}

void DivideGroups(Adresa Group, Adresa& StartAdr, Adresa& EndAdr, TOpsArray& Queue) {
    TGroupRec& g = *AsGroup(Group);
    Adresa kf = g.First;
    Adresa kl = g.Last;
    g.First = g.Last = nullptr;
    g.Count = 0;
    for (Adresa c = kf; c != nullptr;) {
        Adresa next = c->Next;
        if (c->Kind == ekGroup) {
            DivideGroups(c, kf, kl, Queue);
        }
        c = next;
    }
    std::vector<Adresa> made;
    // Layer 0 too: a construction member must not be lost with the divided record.
    for (int L = 0; L < LayerCount && kf != nullptr; ++L) {
        Adresa nf = nullptr;
        Adresa nl = nullptr;
        int count = 0;
        for (Adresa c = kf; c != nullptr;) {
            Adresa next = c->Next;
            if (c->Layer == L) {
                ListRemove(c, kf, kl);
                ListAppend(c, nf, nl);
                ++count;
            }
            c = next;
        }
        if (nf != nullptr) {
            Adresa ng = EntNewGroup(static_cast<std::uint8_t>(L), nf, nl, count);
            ListInsertAfter(nullptr, ng, StartAdr, EndAdr);
            made.push_back(ng);
        }
    }
    ClearEditTable();
    AddEditEntry(Group, nullptr, std::move(made));
    EntDelete(Group, StartAdr, EndAdr);
    RelinkReplaced(Queue);
}

} // namespace

void SortLayer(std::uint8_t Layer, Adresa& StartAdr, Adresa& EndAdr, Osy StartPt,
               const TSortOptions& Opt, const TSortProgress& Progress, TOpsArray* Queue) {
    Report(Progress, 0);
    Adresa wf = nullptr;
    Adresa wl = nullptr;
    for (Adresa e = StartAdr; e != nullptr;) {
        Adresa next = e->Next;
        if (BelongsTo(e, Layer)) {
            ListRemove(e, StartAdr, EndAdr);
            ListAppend(e, wf, wl);
        }
        e = next;
    }
    if (wf == nullptr) {
        return;
    }
    if (Opt.Join) {
        TOpsArray dropped;
        MarkSelectedRec(wf);
        // The paths are only joined end to end: they do not count as edited.
        PlineEdit::JoinKeepingLinks(Layer, wf, wl, false, Queue != nullptr ? *Queue : dropped);
        UnmarkSelectedRec(wf);
    }
    std::vector<TSortItem> W;
    std::vector<TSortItem> proxies;
    for (Adresa e = wf; e != nullptr; e = e->Next) {
        if (e->Kind == ekGroup && Opt.SortGroup) {
            TGroupRec& g = *AsGroup(e);
            SortLayer(Layer, g.First, g.Last, StartPt, Opt, {}, Queue);
        }
        TSortItem it = ItemOf(e, Layer);
        (e->Kind == ekGroup || e->Kind == ekText ? proxies : W).push_back(it);
    }
    W.insert(W.end(), proxies.begin(), proxies.end());
    for (const TSortItem& it : W) {
        ListRemove(it.Adr, wf, wl);
    }
    ChainItems(W, StartPt, Opt.PlineSwap, Progress);
    for (const TSortItem& it : W) {
        ListAppend(it.Adr, StartAdr, EndAdr);
    }
    Report(Progress, 100);
}

void SortDivideGroups(Adresa Group, Adresa& StartAdr, Adresa& EndAdr) {
    TOpsArray queue;
    DivideGroups(Group, StartAdr, EndAdr, queue);
    SolveEditedOps(queue);
}

void SortStart(const TSortOptions& Opt, const bool (&Layers)[64], const TSortProgress& Progress) {
    const auto tf = [](bool b) { return b ? std::string("true") : std::string("false"); };
    LogAdd("Usr:Start sort (params:SortGroups:" + tf(Opt.SortGroup) + " DivGroups:" +
           tf(Opt.DivGroup) + " JoinPlines:" + tf(Opt.Join) + " ChDirPlines:" + tf(Opt.PlineSwap));
    TOpsArray queue;
    if (Opt.DivGroup) {
        for (Adresa e = TMainVars.DataStart; e != nullptr;) {
            Adresa next = e->Next;
            if (e->Kind == ekGroup) {
                DivideGroups(e, TMainVars.DataStart, TMainVars.DataEnd, queue);
            }
            e = next;
        }
    }
    for (int L = 1; L <= ToolLayerCount; ++L) {
        if (Layers[L - 1]) {
            SortLayer(static_cast<std::uint8_t>(L), TMainVars.DataStart, TMainVars.DataEnd, {0, 0},
                      Opt, Progress, &queue);
        }
    }
    if (Opt.DivGroup || Opt.Join) {
        // The highlighted records may be among those freed.
        Glob.HighLightAdrArr.clear();
    }
    // Operations whose sources were joined are marked or regenerated once the order stands.
    SolveEditedOps(queue);
}

namespace {

TSortDgShow& ShowHook() {
    static TSortDgShow hook;
    return hook;
}

} // namespace

void SetSortDgShow(TSortDgShow show) {
    ShowHook() = std::move(show);
}

void ShowSortDialog() {
    if (!ShowHook()) {
        LogAdd("Err:Sort dialog not available");
        return;
    }
    ShowHook()();
}
