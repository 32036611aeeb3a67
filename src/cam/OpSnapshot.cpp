#include "cam/OpSnapshot.h"

#include "model/UniLog.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace {

// Where an entity is linked: one entry of one operation's parents or children. Positions of
// the same entity are chained in operation order, parents before children.
struct TLinkPos {
    int Op = 0;
    int Entry = 0;
    bool Child = false;
    int Next = -1;
};

// Every link of an operation list by entity, so that a copy of the drawing finds the links of
// each entity at once instead of scanning all operations per entity. The entities are found
// through an open-addressing table in one block: a snapshot of a large job builds it anew with
// hundreds of thousands of links, and a node per entity cost more than the rest of the copy.
class TLinkMap {
public:
    explicit TLinkMap(const TOpListRec& ops) {
        const int count = std::clamp(ops.CamCnt, 0, CamOpCapacity);
        std::size_t total = 0;
        for (int k = 0; k < count; ++k) {
            total += UsedCount(ops.Cam[k].Parents, ops.Cam[k].ParCnt) +
                     UsedCount(ops.Cam[k].Childs, ops.Cam[k].ChilCnt);
        }
        Pos.reserve(total);
        // At most seven eighths full, however many of the links name the same entity.
        std::size_t size = MinTableSize;
        while (size * 7 < total * 8) {
            size *= 2;
        }
        Table.resize(size);
        Mask = size - 1;
        for (int k = 0; k < count; ++k) {
            AddAll(ops.Cam[k].Parents, ops.Cam[k].ParCnt, k, false);
            AddAll(ops.Cam[k].Childs, ops.Cam[k].ChilCnt, k, true);
        }
    }

    // Moves every link of from to to, logging each as the undo log has it.
    void Move(TOpListRec& ops, Adresa from, Adresa to, int slotId) const {
        for (std::size_t i = Start(from);; i = (i + 1) & Mask) {
            const TChain& chain = Table[i];
            if (chain.Key == nullptr) {
                return;
            }
            if (chain.Key == from) {
                for (int at = chain.Head; at >= 0; at = Pos[static_cast<std::size_t>(at)].Next) {
                    const TLinkPos& p = Pos[static_cast<std::size_t>(at)];
                    TCamOp& op = ops.Cam[p.Op];
                    (p.Child ? op.Childs : op.Parents)[p.Entry] = to;
                    LogAddUndoLink(p.Child, from, p.Op, to, slotId);
                }
                return;
            }
        }
    }

private:
    static constexpr std::size_t MinTableSize = 16;

    struct TChain {
        Adresa Key = nullptr; // nullptr: a free place
        int Head = -1;
        int Tail = -1;
    };
    std::vector<TLinkPos> Pos;
    std::vector<TChain> Table;
    std::size_t Mask = 0;

    // Where the search for a's place starts: the address mixed by a multiplicative hash, whose
    // high bits do not repeat the alignment of the allocations.
    std::size_t Start(Adresa a) const {
        const std::uint64_t v = reinterpret_cast<std::uintptr_t>(a) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(v >> 32) & Mask;
    }

    TChain& PlaceOf(Adresa a) {
        std::size_t i = Start(a);
        while (Table[i].Key != nullptr && Table[i].Key != a) {
            i = (i + 1) & Mask;
        }
        Table[i].Key = a;
        return Table[i];
    }

    static std::size_t UsedCount(const TLinkList& list, int count) {
        return static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(count, 0, std::ssize(list)));
    }

    void AddAll(const TLinkList& list, int count, int op, bool child) {
        const std::size_t used = UsedCount(list, count);
        for (std::size_t i = 0; i < used; ++i) {
            if (list[i] == nullptr) {
                continue;
            }
            const int at = static_cast<int>(Pos.size());
            Pos.push_back({op, static_cast<int>(i), child, -1});
            TChain& chain = PlaceOf(list[i]);
            if (chain.Tail < 0) {
                chain.Head = at;
            } else {
                Pos[static_cast<std::size_t>(chain.Tail)].Next = at;
            }
            chain.Tail = at;
        }
    }
};

// orig and copy are the same tree (EntClone copies groups and text outlines member by member):
// the links of each record of orig move to its counterpart in copy.
void MoveTreeLinks(const TLinkMap& map, TOpListRec& ops, Adresa orig, Adresa copy, int slotId) {
    map.Move(ops, orig, copy, slotId);
    if (orig->Kind == ekGroup) {
        Adresa o = AsGroup(orig)->First;
        Adresa c = AsGroup(copy)->First;
        for (; o != nullptr && c != nullptr; o = o->Next, c = c->Next) {
            MoveTreeLinks(map, ops, o, c, slotId);
        }
    } else if (orig->Kind == ekText) {
        Adresa o = AsText(orig)->Par.AdrGroup;
        Adresa c = AsText(copy)->Par.AdrGroup;
        if (o != nullptr && c != nullptr) {
            MoveTreeLinks(map, ops, o, c, slotId);
        }
    }
}

// Appends a copy of every entity from first to the list dst, made of the stock's records where
// it has them; ops, whose links point at the source entities, is moved over to the copies.
void CopyListMovingLinks(Adresa first, Adresa& dstFirst, Adresa& dstLast, TOpListRec& ops,
                         int slotId, TRecordStock& stock) {
    std::optional<TLinkMap> map;
    std::optional<TLogBurst> burst;
    if (ops.CamCnt > 0) {
        map.emplace(ops);
        burst.emplace();
    }
    for (Adresa e = first; e != nullptr; e = e->Next) {
        Adresa c = stock.Clone(e);
        ListAppend(c, dstFirst, dstLast);
        if (map) {
            LogAddUndoObj(e, c);
            MoveTreeLinks(*map, ops, e, c, slotId);
        }
    }
}

void CopyOpList(const TOpListRec& from, TOpListRec& to) {
    to.CamCnt = from.CamCnt;
    to.CadCnt = from.CadCnt;
    // Assignment keeps each target list's storage when it is large enough.
    for (int k = 0; k < CamOpCapacity; ++k) {
        to.Cam[k] = from.Cam[k];
    }
}

void ClearSnapshot(TOpListRec& ops, int linkEntries) {
    for (TCamOp& op : ops.Cam) {
        ClearCamOpRec(op, linkEntries);
    }
    ops.CamCnt = 0;
    ops.CadCnt = 0;
}

bool IsListed(int opNum) {
    return opNum >= 0 && opNum < TOpList.CamCnt;
}

} // namespace

void InitUndoCamOps(UndoRec& slot) {
    LogAdd("Sys:Init UndoCamOps");
    ClearSnapshot(slot.Ops, CamLinkCapacity);
    slot.Ops.LastLa = 1;
    slot.Ops.LastTID = -1;
    slot.Ops.LastHintIndex = -1;
}

void CamOpsToUndo(UndoRec& slot) {
    CopyOpList(TOpList, slot.Ops);
}

void UndoToCamOps(const UndoRec& slot) {
    CopyOpList(slot.Ops, TOpList);
}

void ClearUndoCamOps(UndoRec& slot) {
    ClearSnapshot(slot.Ops, 0);
}

void ClearUndoSlot(UndoRec& slot) {
    ListFree(slot.StartUndo, slot.EndUndo);
    slot.StartUndo = nullptr;
    slot.EndUndo = nullptr;
    slot.Jmeno.clear();
    slot.File.reset();
    slot.Ops.CamCnt = 0;
    slot.Ops.CadCnt = 0;
}

void AdrInUndoCamOps(Adresa adr, const UndoRec& slot, TOpMarks& marks) {
    AdrInOpList(slot.Ops, adr, marks);
}

int UndoCamOpParentIndex(Adresa adr, int opNum, const UndoRec& slot) {
    return OpListParentIndex(slot.Ops, adr, opNum);
}

int UndoCamOpChildIndex(Adresa adr, int opNum, const UndoRec& slot) {
    return OpListChildIndex(slot.Ops, adr, opNum);
}

void DrawingToUndo(UndoRec& slot, int slotId) {
    // The slot's old copy is made into the new one: nothing outside the slot refers to it.
    TRecordStock oldCopy(slot.StartUndo, slot.EndUndo);
    InitUndoCamOps(slot);
    CamOpsToUndo(slot);
    CopyListMovingLinks(TMainVars.DataStart, slot.StartUndo, slot.EndUndo, slot.Ops, slotId,
                        oldCopy);
}

void UndoToDrawing(const UndoRec& slot, int slotId) {
    // Only the slot, which nothing outside refers to, hands its records on; the drawing's are
    // freed as the program has always done.
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    UndoToCamOps(slot);
    TRecordStock none;
    CopyListMovingLinks(slot.StartUndo, TMainVars.DataStart, TMainVars.DataEnd, TOpList, slotId,
                        none);
}

void AddCamOpToRegen(int opNum, TOpsArray& list) {
    if (opNum < 0 || opNum >= CamOpCapacity) {
        LogAdd("Err:CamOp number out of range (OpNum:" + std::to_string(opNum) + ")");
        return;
    }
    if (IsInIntArray(opNum, list) || IsSubOp(TOpList.Cam[opNum].OpType)) {
        return;
    }
    list.push_back(opNum);
}

bool IsInIntArray(int value, const TOpsArray& list) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

void SolveCamOpRegen(const TOpsArray& list, const TRegenOp& regenOpByNum) {
    if (Glob.OpNew || list.empty()) {
        return;
    }
    if (!Glob.AutoRegen) {
        for (int n : list) {
            if (IsListed(n)) {
                TOpList.Cam[n].Status = OpStatusSourcesEdited;
            }
        }
        return;
    }
    // Regenerating an operation may delete it (and the sub-operations behind it), which moves
    // every later operation down. Highest number first, a deletion only moves operations that
    // are done already.
    TOpsArray order = list;
    std::sort(order.begin(), order.end(), std::greater<>());
    order.erase(std::unique(order.begin(), order.end()), order.end());
    for (int n : order) {
        if (IsListed(n)) {
            regenOpByNum(n);
        }
    }
}
