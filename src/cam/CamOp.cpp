/*
 * Keeps the machining operations in TOpList in step with the drawing: it stores their parameters,
 * links them to source entities (parents) and generated paths (children), and renumbers operations
 * and tool layers after a deletion. Both kinds of link share one set of helpers, steered by a
 * TLinkSide. While a TCamLinkIndex lives, questions about an entity are answered from a map built
 * at the first question; single link edits update it and bulk changes drop it. A whole deletion
 * frees the path entities before the record, because removing the record shifts the numbers above
 * it.
 */
#include "cam/CamOp.h"

#include "model/Global.h"
#include "model/UniLog.h"
#include "platform/Ui.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

const std::string MsgOpListFull =
    "Seznam operací je plný: více než " + std::to_string(CamOpCapacity) + " operací nelze přidat.";

std::string MsgLinkListFull(const std::string& opName) {
    return "Operace \"" + opName + "\" už má " + std::to_string(CamLinkCapacity) +
           " propojených objektů, další objekty k ní nelze přidat.";
}

// The parent and the child side of an operation share one implementation; these are the
// differences, log texts included.
struct TLinkSide {
    // Copied into each TCamLink to tell the sides apart; false sorts before true, so an
    // operation's parent link precedes its path link.
    bool Path;
    // Pointers to members: op.*List and op.*Count reach the chosen side of whichever record is at
    // hand.
    TLinkList TCamOp::*List;
    int TCamOp::*Count;
    const char* AddingLog;
    const char* DeletingLog;
    const char* KnownLog; // the "already exist" line, before the entity
    const char* FullLog;
};

const TLinkSide ParentSide{.Path = false,
                           .List = &TCamOp::Parents,
                           .Count = &TCamOp::ParCnt,
                           .AddingLog = "Ops:Adding parent (Adr:",
                           .DeletingLog = "Ops:Deleting parent (Adr:",
                           .KnownLog = "Ops:Parrent Adr:",
                           .FullLog = "Err:Parent list full (Adr:"};
const TLinkSide ChildSide{.Path = true,
                          .List = &TCamOp::Childs,
                          .Count = &TCamOp::ChilCnt,
                          .AddingLog = "Ops:Adding child (Adr:",
                          .DeletingLog = "Ops:Deleting child (Adr:",
                          .KnownLog = "Ops:Child:",
                          .FullLog = "Err:Child list full (Adr:"};

// The list may be longer than its count, since cleared records are filled with null entries, or
// shorter in a record never sized. Clamping covers both: a count of 5 on 3 entries gives the
// list's end, and a negative count gives its beginning.
TLinkList::const_iterator UsedEnd(const TLinkList& list, int count) {
    return list.begin() + std::clamp<std::ptrdiff_t>(count, 0, std::ssize(list));
}

// ---- The link index of the live list, while a TCamLinkIndex scope exists.

struct TLinkIndexState {
    // Number of living TCamLinkIndex objects; nested ones share this one index.
    int Scopes = 0;
    // False until the first question inside a scope, so opening a scope costs nothing by itself.
    bool Built = false;
    // Entries stand in the order they were added, which after edits need not be operation order;
    // CamOpLinksOf sorts its copy.
    std::unordered_map<Adresa, std::vector<TCamLink>> Links;
};

TLinkIndexState& IndexState() {
    static TLinkIndexState state;
    return state;
}

// Forgets the index; the next question rebuilds it from the lists.
void IndexDrop() {
    TLinkIndexState& s = IndexState();
    s.Built = false;
    s.Links.clear();
}

void IndexBuild() {
    TLinkIndexState& s = IndexState();
    s.Links.clear();
    const int count = std::clamp(TOpList.CamCnt, 0, CamOpCapacity);
    // Counts links rather than distinct entities, so the reservation may be larger than needed but
    // spares rehashing while the map fills.
    std::size_t total = 0;
    for (int k = 0; k < count; ++k) {
        total += static_cast<std::size_t>(std::max(TOpList.Cam[k].ParCnt, 0) +
                                          std::max(TOpList.Cam[k].ChilCnt, 0));
    }
    s.Links.reserve(total);
    for (int k = 0; k < count; ++k) {
        for (const TLinkSide* side : {&ParentSide, &ChildSide}) {
            const TCamOp& op = TOpList.Cam[k];
            const TLinkList& list = op.*side->List;
            for (auto it = list.cbegin(); it != UsedEnd(list, op.*side->Count); ++it) {
                // Null entries name no entity and are left out of the map.
                if (*it != nullptr) {
                    s.Links[*it].push_back({k, side->Path});
                }
            }
        }
    }
    s.Built = true;
}

// The index entries of adr, or none when no scope is open.
const std::vector<TCamLink>* IndexFind(Adresa adr) {
    // An open scope that knows no link for adr returns this empty vector, while a null pointer
    // means there is no index and the caller must scan the lists.
    static const std::vector<TCamLink> none;
    TLinkIndexState& s = IndexState();
    if (s.Scopes == 0) {
        return nullptr;
    }
    if (!s.Built) {
        IndexBuild();
    }
    const auto it = s.Links.find(adr);
    // The pointer leads into the map, where IndexRemove may erase the vector behind it.
    // CamOpLinksOf therefore copies the entries before its callers change any link.
    return it == s.Links.end() ? &none : &it->second;
}

void IndexAdd(Adresa adr, int opNum, bool path) {
    TLinkIndexState& s = IndexState();
    // An index not yet built needs no entry: AddLink has already changed the list, and the later
    // build reads the link from there.
    if (s.Scopes > 0 && s.Built) {
        s.Links[adr].push_back({opNum, path});
    }
}

void IndexRemove(Adresa adr, int opNum, bool path) {
    TLinkIndexState& s = IndexState();
    if (s.Scopes == 0 || !s.Built) {
        return;
    }
    const auto it = s.Links.find(adr);
    if (it == s.Links.end()) {
        return;
    }
    std::vector<TCamLink>& links = it->second;
    const auto found = std::find(links.begin(), links.end(), TCamLink{opNum, path});
    if (found != links.end()) {
        links.erase(found);
    }
    // Dropping the emptied vector keeps the map to entities that still have links.
    if (links.empty()) {
        s.Links.erase(it);
    }
}

std::string OpNumText(int opNum) {
    return std::to_string(opNum);
}

// The operation that a link routine may touch: none for a null entity or a negative number
// (silently, as callers use them for "no operation"), none with an Err line past the list.
TCamOp* LinkTarget(Adresa adr, int opNum) {
    if (adr == nullptr || opNum < 0) {
        return nullptr;
    }
    if (opNum >= CamOpCapacity) {
        LogAdd("Err:CamOp number out of range (Adr:" + AdrText(adr) +
               ", OpNum:" + OpNumText(opNum) + ")");
        return nullptr;
    }
    // The bound is the capacity, not CamCnt, so a record can receive links before it is counted as
    // part of the list.
    return &TOpList.Cam[opNum];
}

void AddLink(Adresa adr, int opNum, const TLinkSide& side) {
    TCamOp* op = LinkTarget(adr, opNum);
    if (op == nullptr) {
        return;
    }
    TLinkList& list = op->*side.List;
    int& count = op->*side.Count;
    const std::string adrText = AdrText(adr);
    LogAdd(side.AddingLog + adrText + ", OpNum:" + OpNumText(opNum) + ", OpName:" + op->Name + ")");
    const auto used = UsedEnd(list, count);
    // Tested before the capacity, so adding a known entity again to a full list is logged as a
    // duplicate and raises no "full" message.
    if (std::find(list.cbegin(), used, adr) != used) {
        LogAdd(side.KnownLog + adrText + " already exist in OpNum:" + OpNumText(opNum) + ", exit");
        return;
    }
    if (count >= CamLinkCapacity) {
        LogAdd(side.FullLog + adrText + ", OpNum:" + OpNumText(opNum) +
               ", Max:" + std::to_string(CamLinkCapacity) + ")");
        // The log gets a line for every refused link, but the user sees the message once per
        // record until a link is removed. Both sides share the flag.
        if (!op->LinkFullShown) {
            op->LinkFullShown = true;
            TheUi().ShowMessage(MsgLinkListFull(op->Name));
        }
        return;
    }
    // A record that was never cleared has no entries yet; it grows up to the capacity.
    if (std::ssize(list) <= count) {
        list.resize(count + 1);
    }
    list[count] = adr;
    ++count;
    IndexAdd(adr, opNum, side.Path);
}

void RemoveLink(Adresa adr, int opNum, const TLinkSide& side) {
    TCamOp* op = LinkTarget(adr, opNum);
    if (op == nullptr) {
        return;
    }
    TLinkList& list = op->*side.List;
    int& count = op->*side.Count;
    LogAdd(side.DeletingLog + AdrText(adr) + ", OpNum:" + OpNumText(opNum) +
           ", OpName:" + op->Name + ")");
    // UsedEnd gives a const iterator; going through the distance from the start turns it into one
    // that can be written through.
    const auto used = list.begin() + (UsedEnd(list, count) - list.cbegin());
    const auto found = std::find(list.begin(), used, adr);
    if (found == used) {
        return;
    }
    // Closes the gap and keeps the order of the rest: removing A from A, B, C gives B, C, C, and
    // the next line turns the stale last entry into null. The list's size stays, only the count
    // drops.
    std::move(found + 1, used, found);
    *(used - 1) = nullptr;
    --count;
    // There is room again, so a later overflow may be shown to the user once more.
    op->LinkFullShown = false;
    IndexRemove(adr, opNum, side.Path);
}

// Positions start at 0, and 0 is also the answer for an entity that is not linked. Where the two
// must be told apart, ask IsUsed first.
int LinkIndex(const TCamOp& op, Adresa adr, const TLinkSide& side) {
    const TLinkList& list = op.*side.List;
    const auto used = UsedEnd(list, op.*side.Count);
    const auto found = std::find(list.cbegin(), used, adr);
    return found == used ? 0 : static_cast<int>(found - list.cbegin());
}

bool IsUsed(const TCamOp& op, Adresa adr, const TLinkSide& side) {
    const TLinkList& list = op.*side.List;
    const auto used = UsedEnd(list, op.*side.Count);
    return std::find(list.cbegin(), used, adr) != used;
}

// The record that a record routine writes, or none (refused) when opNum has no slot.
TCamOp* RecordTarget(int opNum) {
    return CamOpSlotFree(opNum) ? &TOpList.Cam[opNum] : nullptr;
}

// Deletes the doomed entities from the list that holds each of them, top level or group; a
// deleted group takes its members with it. Entities not found are not freed.
void DeleteHeldEntities(Adresa& first, Adresa& last, const std::unordered_set<Adresa>& doomed) {
    for (Adresa a = first; a != nullptr;) {
        // Read before the deletion, because a cannot be followed once EntDelete has taken it.
        Adresa next = a->Next;
        // A doomed group is deleted whole and not entered, so members that are doomed as well are
        // not deleted a second time.
        if (doomed.contains(a)) {
            EntDelete(a, first, last);
        } else if (a->Kind == ekGroup) {
            TGroupRec* g = AsGroup(a);
            // The group's own First and Last are passed by reference, so deleting its first or
            // last member updates the group itself.
            DeleteHeldEntities(g->First, g->Last, doomed);
        }
        a = next;
    }
}

// Deletes the doomed entities from the drawing; the view's highlight list lets go of them, so
// that the next repaint does not draw a freed record.
void DeleteFromDrawing(const std::unordered_set<Adresa>& doomed) {
    std::erase_if(Glob.HighLightAdrArr, [&doomed](Adresa a) { return doomed.contains(a); });
    DeleteHeldEntities(TMainVars.DataStart, TMainVars.DataEnd, doomed);
}

// Entities on layers above removed and up to the last tool layer move down one layer; groups
// are walked in depth and keep their own layer byte.
void MoveLayersDown(Adresa first, int removed) {
    for (Adresa a = first; a != nullptr; a = a->Next) {
        if (a->Kind == ekGroup) {
            // With removed = 3, an entity on layer 4 moves to 3, while one already on 3 stays
            // there.
            MoveLayersDown(AsGroup(a)->First, removed);
        } else if (a->Layer > removed && a->Layer <= ToolLayerCount) {
            --a->Layer;
        }
    }
}

// The drawing, the tool table and the operations are shifted together, since all three refer to a
// tool by its layer number. exceptOp is the operation being deleted, whose own layer numbers stay
// as they were.
void RemoveToolLayer(int layer, int exceptOp) {
    MoveLayersDown(TMainVars.DataStart, layer);
    // Each tool takes the place of the one below it. The last entry has no successor and keeps its
    // contents.
    for (int n = layer; n < ToolLayerCount; ++n) {
        Glob.Tool[n] = Glob.Tool[n + 1];
    }
    for (int k = 0; k < TOpList.CamCnt; ++k) {
        if (k == exceptOp) {
            continue;
        }
        TCamOp& op = TOpList.Cam[k];
        if (op.La1 > layer) {
            --op.La1;
        }
        if (op.La2 > layer) {
            --op.La2;
        }
    }
}

// The tool layers of operation opNum that no other operation uses, in the order they are
// removed, each under its number at the time of its removal.
void RemoveOwnLayers(int opNum) {
    const TCamOp& op = TOpList.Cam[opNum];
    // Both numbers are copied and both decisions made before anything is removed, because the
    // first removal renumbers the layers that the second would look at.
    const int la1 = op.La1;
    const int la2 = op.La2;
    // The count includes this operation, so a value below 2 means that no other one uses the
    // layer.
    const bool drop1 = la1 >= 1 && la1 <= ToolLayerCount && OpsCountOfLayer(la1) < 2;
    const bool drop2 = la2 >= 1 && la2 <= ToolLayerCount && OpsCountOfLayer(la2) < 2;
    if (drop1) {
        RemoveToolLayer(la1, opNum);
    }
    if (drop2) {
        // The first removal has moved higher layers down by one. With la1 = 3 and la2 = 5, layer 3
        // goes first and the old 5 is then removed as 4; with la1 = 5 and la2 = 3 the second
        // number still holds.
        RemoveToolLayer(drop1 && la2 > la1 ? la2 - 1 : la2, opNum);
    }
}

template <class Pred>
int CountOps(Pred pred) {
    int n = 0;
    for (int k = 0; k < TOpList.CamCnt; ++k) {
        // Adds the predicate's value rather than testing it, so a predicate may count one
        // operation more than once, as OpsCountOfLayer does.
        n += pred(TOpList.Cam[k]);
    }
    return n;
}

bool UsesLayer(const TCamOp& op, int layer) {
    return op.La1 == layer || op.La2 == layer;
}

} // namespace

void ClearCamOpRec(TCamOp& op, int linkEntries) {
    // The lists are moved out before the record is reset so that their memory can be used again,
    // then refilled with linkEntries nulls. With 0 entries the memory is given up as well.
    // Entities the lists pointed at are not deleted.
    TLinkList parents = std::move(op.Parents);
    TLinkList childs = std::move(op.Childs);
    op = TCamOp{};
    parents.assign(linkEntries, nullptr);
    childs.assign(linkEntries, nullptr);
    if (linkEntries == 0) {
        parents.shrink_to_fit();
        childs.shrink_to_fit();
    }
    op.Parents = std::move(parents);
    op.Childs = std::move(childs);
}

void InitCamOps() {
    LogAdd("Sys:Init CamOps");
    // All links are about to vanish without passing through RemoveLink, so the index would
    // otherwise keep answering with them.
    IndexDrop();
    for (TCamOp& op : TOpList.Cam) {
        ClearCamOpRec(op, CamLinkCapacity);
    }
    TOpList.CamCnt = 0;
    TOpList.CadCnt = 0;
    // With -1 as the current number, RecordOpContour, RecordOpPocket and RecordOpSurface are
    // refused until a valid index is set.
    TOpList.Index = -1;
    TOpList.LastLa = 1;
    TOpList.LastTID = -1;
    TOpList.LastHintIndex = -1;
}

// Tests the range only: 0 to CamOpCapacity - 1 passes whether or not that record is in use. A
// negative number is just logged, while one past the end is also shown to the user.
bool CamOpSlotFree(int opNum) {
    if (opNum < 0) {
        LogAdd("Err:CamOp number out of range (OpNum:" + OpNumText(opNum) + ")");
        return false;
    }
    if (opNum >= CamOpCapacity) {
        LogAdd("Err:CamOp list full (OpNum:" + OpNumText(opNum) +
               ", Max:" + std::to_string(CamOpCapacity) + ")");
        TheUi().ShowMessage(MsgOpListFull);
        return false;
    }
    return true;
}

void RecordOpContour(const std::string& name, int la, Extended depth, bool inside, bool outside,
                     bool revers, bool sousledne, bool tgIn, bool tgOut, Extended tgUhel,
                     Extended tgPolomer, Extended pridavek, bool fillet, bool corner3D,
                     Extended corner3DUhel) {
    // Writes into the record that TOpList.Index points at, so the caller sets the index first.
    // CamCnt and the links are not changed here, and fields not assigned below, such as FillType,
    // keep their earlier values.
    TCamOp* op = RecordTarget(TOpList.Index);
    if (op == nullptr) {
        return;
    }
    op->OpType = OpTypeContour;
    op->Name = name;
    op->Depth = depth;
    op->Inside = inside;
    op->Outside = outside;
    op->Revers = revers;
    op->Sousledne = sousledne;
    op->TgIn = tgIn;
    op->TgOut = tgOut;
    op->TgUhel = tgUhel;
    op->TgPolomer = tgPolomer;
    op->Pridavek = pridavek;
    op->Fillet = fillet;
    op->Corner3D = corner3D;
    op->Corner3DUhel = corner3DUhel;
    op->La1 = la;
    op->La2 = 0;
    // No operation has the number -1, so this marks a main operation; OwnerOp then returns the
    // operation itself.
    op->MasterOp = -1;
    LogAdd("CAM:OpContour record (OpName:" + name + ", OpNum:" + OpNumText(TOpList.Index) +
           ", La:" + std::to_string(la) + ")");
}

void RecordOpPocket(std::uint8_t fillType, std::uint8_t strategy, bool sousledne,
                    Extended thinError, Extended allError, Extended mFillUhel, Extended mFillPresah,
                    Extended mfillPridavek, Extended rFillUhel, Extended rFillPresah,
                    Extended rFillPridavek, Extended corner3DUhel, bool crossing, bool corner3D,
                    int la1, int la2, const std::string& name, Extended depth, bool onePassFin) {
    // Uses the current index like the contour routine, but fills two layers: la1 and la2 both tie
    // the operation to a tool, and the layer routines below look at either.
    TCamOp* op = RecordTarget(TOpList.Index);
    if (op == nullptr) {
        return;
    }
    op->OpType = OpTypePocket;
    op->Name = name;
    op->FillType = fillType;
    op->Strategy = strategy;
    op->Sousledne = sousledne;
    op->ThinError = thinError;
    op->AllError = allError;
    op->MFillUhel = mFillUhel;
    op->MFillPresah = mFillPresah;
    op->MfillPridavek = mfillPridavek;
    op->RFillUhel = rFillUhel;
    op->RFillPresah = rFillPresah;
    op->RFillPridavek = rFillPridavek;
    op->Corner3DUhel = corner3DUhel;
    op->Crossing = crossing;
    op->Corner3D = corner3D;
    op->La1 = la1;
    op->La2 = la2;
    op->Depth = depth;
    op->OnePassFin = onePassFin;
    op->MasterOp = -1;
    LogAdd("CAM:OpPocket record (OpName:" + name + ", OpNum:" + OpNumText(TOpList.Index) +
           ", La1:" + std::to_string(la1) + ", La2:" + std::to_string(la2) + ")");
}

void RecordOpSurface(bool sousledne, int la, const std::string& name, std::uint8_t edgeMode,
                     Extended depth, Extended mfillPridavek, Extended mFillPresah,
                     Extended mFillUhel, Extended thinError) {
    TCamOp* op = RecordTarget(TOpList.Index);
    if (op == nullptr) {
        return;
    }
    op->OpType = OpTypeSurface;
    op->Name = name;
    op->Sousledne = sousledne;
    op->EdgeMode = edgeMode;
    op->Depth = depth;
    op->MfillPridavek = mfillPridavek;
    op->MFillPresah = mFillPresah;
    op->MFillUhel = mFillUhel;
    op->ThinError = thinError;
    op->La1 = la;
    op->La2 = 0;
    // A record may have held a pocket before, so the fields a surface does not take from its
    // caller are set to fixed values instead of being left over.
    op->FillType = 0;
    op->Strategy = 1;
    op->AllError = 0;
    op->RFillUhel = 0;
    op->RFillPresah = 0;
    op->RFillPridavek = 0;
    op->Corner3DUhel = 0;
    op->Crossing = false;
    op->Corner3D = false;
    op->OnePassFin = false;
    op->MasterOp = -1;
    LogAdd("CAM:OpSurface record  (OpName:" + name + ", OpNum:" + OpNumText(TOpList.Index) +
           ", La:" + std::to_string(la) + ")");
}

void RecordOpSubOp(int opNum, int opType, const std::string& name, int la, int masterOp) {
    // The number comes from the caller, not from TOpList.Index. It should be higher than masterOp,
    // because DeleteOpRecords looks for sub-operations only above their main operation.
    TCamOp* op = RecordTarget(opNum);
    if (op == nullptr) {
        return;
    }
    op->OpType = opType;
    op->Name = name;
    op->La1 = la;
    op->La2 = 0;
    op->MasterOp = masterOp;
    op->FillType = 0;
    op->Strategy = 0;
    op->ThinError = 0;
    op->AllError = 0;
    op->MFillUhel = 0;
    op->MFillPresah = 0;
    op->MfillPridavek = 0;
    op->RFillUhel = 0;
    op->RFillPresah = 0;
    op->RFillPridavek = 0;
    op->Corner3DUhel = 0;
    op->Depth = 0;
    op->Sousledne = false;
    op->Crossing = false;
    op->Corner3D = false;
    op->OnePassFin = false;
    LogAdd("CAM:SubOp record  (OpName:" + name + ", OpNum:" + OpNumText(opNum) +
           ", La:" + std::to_string(la) + ", MopId:" + std::to_string(masterOp) + ")");
}

void CamOpAddParent(Adresa adr, int opNum) {
    AddLink(adr, opNum, ParentSide);
}

void CamOpAddChild(Adresa adr, int opNum) {
    AddLink(adr, opNum, ChildSide);
}

void CamOpRemoveParent(Adresa adr, int opNum) {
    RemoveLink(adr, opNum, ParentSide);
}

void CamOpRemoveChild(Adresa adr, int opNum) {
    RemoveLink(adr, opNum, ChildSide);
}

// Deletes the path entities themselves, unlike CamOpRemoveChild, which only takes one out of the
// list. It has to run before DeleteCamOp, which clears the record without deleting any entity.
void CamOpDeleteChilds(int opNum) {
    if (opNum < 0 || opNum >= CamOpCapacity) {
        return;
    }
    TCamOp& op = TOpList.Cam[opNum];
    LogAdd("Ops:Deleting all childs (OpNum:" + OpNumText(opNum) + ", OpName:" + op.Name + ")");
    // Collecting the paths first lets one walk of the drawing delete them all, and a path listed
    // twice is deleted once.
    std::unordered_set<Adresa> doomed;
    const int used = static_cast<int>(UsedEnd(op.Childs, op.ChilCnt) - op.Childs.cbegin());
    for (int i = 0; i < used; ++i) {
        LogAdd("Ops:Deleting child (Adr:" + AdrText(op.Childs[i]) + ")");
        doomed.insert(op.Childs[i]);
        op.Childs[i] = nullptr;
    }
    // A toolpath may be a member of a group: it is deleted from the list that holds it, never
    // from the drawing list by a reference that list does not own.
    DeleteFromDrawing(doomed);
    op.ChilCnt = 0;
    op.LinkFullShown = false;
    // The links were cleared here directly, without IndexRemove, so the index is rebuilt at the
    // next question.
    IndexDrop();
}

// Returns a copy, so a caller may add or remove links while going through the result. Indexed or
// scanned, the order is the same: by operation number, parent before path.
std::vector<TCamLink> CamOpLinksOf(Adresa adr) {
    std::vector<TCamLink> links;
    const int count = std::clamp(TOpList.CamCnt, 0, CamOpCapacity);
    if (const std::vector<TCamLink>* indexed = IndexFind(adr)) {
        for (const TCamLink& l : *indexed) {
            // Links may exist on records at or above CamCnt, which the scan further down never
            // visits; the indexed answer leaves them out too.
            if (l.Op < count) {
                links.push_back(l);
            }
        }
        // For example, path of 4, path of 1, parent of 1 becomes parent of 1, path of 1, path of
        // 4. Sorting also brings equal entries together, as unique requires.
        std::sort(links.begin(), links.end(), [](const TCamLink& a, const TCamLink& b) {
            return a.Op != b.Op ? a.Op < b.Op : a.Path < b.Path;
        });
        links.erase(std::unique(links.begin(), links.end()), links.end());
        return links;
    }
    for (int k = 0; k < count; ++k) {
        for (const TLinkSide* side : {&ParentSide, &ChildSide}) {
            if (IsUsed(TOpList.Cam[k], adr, *side)) {
                links.push_back({k, side->Path});
            }
        }
    }
    return links;
}

TCamLinkIndex::TCamLinkIndex() {
    // Only the link routines here keep the index current. Code that writes to the lists in TOpList
    // directly while a scope is open would get stale answers.
    ++IndexState().Scopes;
}

TCamLinkIndex::~TCamLinkIndex() {
    // An inner scope leaves the index to the outer one; the last to end drops it, so the next
    // scope starts from the lists as they are then.
    if (--IndexState().Scopes == 0) {
        IndexDrop();
    }
}

void AdrInOpList(const TOpListRec& ops, Adresa adr, TOpMarks& marks) {
    marks.fill(MarkNone);
    // The index describes the live list alone, recognised by its address; any other list is
    // scanned. IndexFind also builds the index here if that has not happened yet.
    if (&ops == &TOpList && IndexFind(adr) != nullptr) {
        for (const TCamLink& l : CamOpLinksOf(adr)) {
            // An operation that has adr on both sides is marked as parent, whichever link comes
            // first; the scan below keeps the same precedence.
            if (!l.Path) {
                marks[l.Op] = MarkParent;
            } else if (marks[l.Op] == MarkNone) {
                marks[l.Op] = MarkChild;
            }
        }
        return;
    }
    const int count = std::clamp(ops.CamCnt, 0, CamOpCapacity);
    for (int k = 0; k < count; ++k) {
        if (IsUsed(ops.Cam[k], adr, ParentSide)) {
            marks[k] = MarkParent;
        } else if (IsUsed(ops.Cam[k], adr, ChildSide)) {
            marks[k] = MarkChild;
        }
    }
}

void AdrInCamOps(Adresa adr, TOpMarks& marks) {
    AdrInOpList(TOpList, adr, marks);
}

int OpListParentIndex(const TOpListRec& ops, Adresa adr, int opNum) {
    // opNum must be the number of an existing record, and 0 also stands for "not linked", as in
    // LinkIndex.
    return LinkIndex(ops.Cam[opNum], adr, ParentSide);
}

int OpListChildIndex(const TOpListRec& ops, Adresa adr, int opNum) {
    return LinkIndex(ops.Cam[opNum], adr, ChildSide);
}

int CamOpParentIndex(Adresa adr, int opNum) {
    return OpListParentIndex(TOpList, adr, opNum);
}

int CamOpChildIndex(Adresa adr, int opNum) {
    return OpListChildIndex(TOpList, adr, opNum);
}

Adresa OrigOfTextAdr(Adresa adr) {
    const int count = std::min<int>(Glob.OpTextAdrCnt, std::ssize(Glob.OpTextAdr));
    // Searched from the latest entry back, so when adr stands in several entries the newest one
    // decides. Null means that adr came from none of them.
    for (int i = count - 1; i >= 0; --i) {
        const TEditAdr& e = Glob.OpTextAdr[i];
        if (std::find(e.New.begin(), e.New.end(), adr) != e.New.end()) {
            return e.Orig;
        }
    }
    return nullptr;
}

int CountSubOps(int opNum) {
    // Passing -1 counts the operations that have no main operation.
    return CountOps([opNum](const TCamOp& op) { return op.MasterOp == opNum; });
}

void CamOpParentsToHighlight(int opNum) {
    // Cleared before the number is checked, so an invalid number leaves nothing highlighted.
    Glob.HighLightAdrArr.clear();
    if (opNum < 0 || opNum >= TOpList.CamCnt) {
        return;
    }
    const TCamOp& op = TOpList.Cam[static_cast<std::size_t>(opNum)];
    Glob.HighLightAdrArr.assign(op.Parents.cbegin(), UsedEnd(op.Parents, op.ParCnt));
}

void OpsOfLayer(int layer, TOpMarks& list) {
    list.fill(NoOpOfLayer);
    for (int k = 0; k < TOpList.CamCnt; ++k) {
        if (UsesLayer(TOpList.Cam[k], layer)) {
            // The slot of each operation using the layer holds that operation's own number: if 0
            // and 2 use it, slots 0 and 2 hold 0 and 2 and the others NoOpOfLayer.
            list[k] = static_cast<std::uint8_t>(k);
        }
    }
}

bool LayerHasOps(int layer) {
    return CountOps([layer](const TCamOp& op) { return UsesLayer(op, layer); }) > 0;
}

int OpsCountOfLayer(int layer) {
    // An operation that has the layer in both fields counts as two; LayerHasOps counts it once.
    return CountOps([layer](const TCamOp& op) { return (op.La1 == layer) + (op.La2 == layer); });
}

int MaxOpLayer() {
    // An empty list gives 1. The La2 = 0 of an operation with a single layer never wins the
    // maximum.
    int top = 1;
    for (int k = 0; k < TOpList.CamCnt; ++k) {
        top = std::max({top, TOpList.Cam[k].La1, TOpList.Cam[k].La2});
    }
    return top;
}

void SetOpsDepthOfLayer(std::uint8_t layer, Extended depth) {
    for (int k = 0; k < TOpList.CamCnt; ++k) {
        if (UsesLayer(TOpList.Cam[k], layer)) {
            TOpList.Cam[k].Depth = depth;
        }
    }
}

void DeleteCamOp(int opNum) {
    if (opNum < 0 || opNum >= TOpList.CamCnt) {
        return;
    }
    // Nothing is deleted while this flag is off. DeleteOpRecords compares CamCnt before and after
    // the call to learn whether the record went.
    if (!Glob.OpCamOp) {
        return;
    }
    if (Glob.AutoLayNum) {
        // Has to come before the records move, since it reads the layers of opNum and exempts it
        // by that number.
        RemoveOwnLayers(opNum);
    }
    // Only operations above the deleted one shift; a sub-operation of a main operation below it
    // keeps its number.
    for (int k = opNum + 1; k < TOpList.CamCnt; ++k) {
        if (TOpList.Cam[k].MasterOp > opNum) {
            --TOpList.Cam[k].MasterOp;
        }
    }
    // The deleted record goes to the freed slot, so that the slot keeps its sized link lists.
    // Every operation above moves down one number.
    IndexDrop();
    const auto begin = TOpList.Cam.begin();
    // Deleting number 1 of A, B, C, D gives A, C, D, B; the count then drops to 3 and slot 3,
    // which holds B, is cleared.
    std::rotate(begin + opNum, begin + opNum + 1, begin + TOpList.CamCnt);
    --TOpList.CamCnt;
    ClearCamOpRec(TOpList.Cam[TOpList.CamCnt], CamLinkCapacity);
    if (Glob.AutoLayNum) {
        // The layers may just have been renumbered, so the last layer and its tool are worked out
        // again from the remaining operations. A layer above the tool table has no tool and gives
        // -1.
        TOpList.LastLa = MaxOpLayer();
        TOpList.LastTID = TOpList.LastLa <= ToolLayerCount ? Glob.Tool[TOpList.LastLa].TID : -1;
    }
}

namespace {

// Removes operation opNum's sub-operations and then its record, each through DeleteCamOp, and
// returns the numbers removed in the order of removal (empty when tracking is off).
std::vector<int> DeleteOpRecords(int opNum) {
    std::vector<int> removed;
    // Going downwards, a removal shifts only records already visited, and opNum stays valid
    // because everything removed is above it. With sub-operations 2 and 4 of operation 1, the
    // result is 4, 2, 1.
    for (int k = TOpList.CamCnt - 1; k > opNum; --k) {
        if (TOpList.Cam[k].MasterOp != opNum) {
            continue;
        }
        LogAdd("Sys:Delete CamOp (OpNum:" + OpNumText(k) + ", OpName:" + TOpList.Cam[k].Name + ")");
        CamOpDeleteChilds(k);
        const int before = TOpList.CamCnt;
        DeleteCamOp(k);
        if (TOpList.CamCnt < before) {
            removed.push_back(k);
        }
    }
    LogAdd("Sys:Delete CamOp:" + OpNumText(opNum));
    CamOpDeleteChilds(opNum);
    const int before = TOpList.CamCnt;
    DeleteCamOp(opNum);
    if (TOpList.CamCnt < before) {
        removed.push_back(opNum);
    }
    return removed;
}

// The operation that loses its paths or sources when one of k's links goes: a sub-operation
// goes with its main operation.
int OwnerOp(int k) {
    // A main operation number outside the list counts as none, and k then owns itself.
    const int master = TOpList.Cam[k].MasterOp;
    return master >= 0 && master < TOpList.CamCnt ? master : k;
}

void AddOnce(std::vector<int>& ops, int k) {
    // Keeps each number once, so CamOpsEraseEntities does not delete an operation twice when
    // several of its links go.
    if (std::find(ops.begin(), ops.end(), k) == ops.end()) {
        ops.push_back(k);
    }
}

// Takes adr, and the members of a group, out of every operation's links; operations left
// without sources or paths are added to doomed.
void UnlinkEntity(Adresa adr, std::vector<int>& doomed) {
    for (const TCamLink& l : CamOpLinksOf(adr)) {
        // A reference, so the counts tested below are those after the removal. Losing the last
        // source or the last path is enough to doom the operation.
        const TCamOp& op = TOpList.Cam[l.Op];
        if (!l.Path) {
            CamOpRemoveParent(adr, l.Op);
            if (op.ParCnt == 0) {
                AddOnce(doomed, OwnerOp(l.Op));
            }
        } else {
            CamOpRemoveChild(adr, l.Op);
            if (op.ChilCnt == 0) {
                AddOnce(doomed, OwnerOp(l.Op));
            }
        }
    }
    // Members can be linked on their own, apart from their group, and they are deleted together
    // with it.
    if (adr->Kind == ekGroup) {
        for (Adresa m = AsGroup(adr)->First; m != nullptr; m = m->Next) {
            UnlinkEntity(m, doomed);
        }
    }
}

} // namespace

void CamOpDeleteWhole(int opNum) {
    if (opNum < 0 || opNum >= TOpList.CamCnt) {
        return;
    }
    // Takes the sub-operations and all their path entities along, whereas DeleteCamOp removes the
    // single record.
    DeleteOpRecords(opNum);
}

void CamOpsEraseEntities(const std::vector<Adresa>& ents) {
    // One index serves the questions for all the entities and their members instead of a scan of
    // every list for each.
    const TCamLinkIndex index;
    std::vector<int> doomed;
    // Unlinking comes first, so the given entities are no longer in the child lists that
    // DeleteOpRecords empties and are left for the deletion at the end.
    for (Adresa e : ents) {
        if (e != nullptr) {
            UnlinkEntity(e, doomed);
        }
    }
    // Each number refers to the operation found, wherever earlier deletions moved it.
    for (std::size_t i = 0; i < doomed.size(); ++i) {
        for (int r : DeleteOpRecords(doomed[i])) {
            for (std::size_t j = i + 1; j < doomed.size(); ++j) {
                // Each removed number is applied in turn, as it was valid at its own removal. With
                // doomed 2 and 5, deleting 2 and its sub-operation 3 returns 3, 2, and the 5
                // becomes 4, then 3.
                if (doomed[j] > r) {
                    --doomed[j];
                }
            }
        }
    }
    const std::unordered_set<Adresa> set(ents.begin(), ents.end());
    DeleteFromDrawing(set);
}

void SaveOpFlags() {
    // There is one saved set, not a stack: a second save before RestoreOpFlags overwrites the
    // first.
    Glob.SavOpEdit = Glob.OpEdit;
    Glob.SavOpRegen = Glob.OpRegen;
    Glob.SavOpNew = Glob.OpNew;
}

void RestoreOpFlags() {
    Glob.OpEdit = Glob.SavOpEdit;
    Glob.OpRegen = Glob.SavOpRegen;
    Glob.OpNew = Glob.SavOpNew;
}
