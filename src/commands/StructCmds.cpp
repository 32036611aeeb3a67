// DELETE, CHANGELAYER, GROUP, UNGROUP and ORIGTOFRONT: edits of the drawing list's structure.
// DELETE goes through CamOpsEraseEntities, the one service that frees linked entities.
#include "cam/CamOp.h"
#include "commands/Dispatcher.h"
#include "commands/DrawCmds.h"
#include "commands/EditCmds.h"
#include "commands/EditRelink.h"
#include "mainwin/FormState.h"
#include "mainwin/Redraw.h"
#include "mainwin/Texts.h"
#include "model/EntityOps.h"
#include "model/Global.h"
#include "model/Selection.h"
#include "model/TypedInput.h"
#include "model/UniGroup.h"
#include "model/UniLog.h"
#include "model/UniText.h"

#include <algorithm>

namespace {

constexpr int NewLayerPrompt = 38;

constexpr const char* DeleteLog = "ComDelete";
constexpr const char* ChangeLayerLog = "ComChangeLayer";
constexpr const char* GroupLog = "ComGroup";
constexpr const char* UngroupLog = "ComUngroup";
constexpr const char* OrigToFrontLog = "ComOrigToFront";

void LogStart(const char* name) {
    LogAdd(std::string("Sys:") + name + " Start");
}
void LogEnd(const char* name) {
    LogAdd(std::string("Sys:") + name + " End");
}

void DeleteSelected() {
    TMainVars.ComCnt = -1;
    TMainVars.FileSaved = false;
    const std::vector<Adresa> doomed = SelectedEntities();
    LogAdd("Sys:Deleted:" + std::to_string(doomed.size()) + " objects");
    CamOpsEraseEntities(doomed);
    TMainVars.Mouse.NextMove = mmCross;
    TMainVars.Mouse.NextDown = mdNone;
    RefreshPanel(PanelHooks().CamOpsToPanel);
    ComEndLog(DeleteLog);
}

// ---- CHANGELAYER

// The highest layer from 1 whose name is the input, compared in ASCII capitals; 0 for none.
int LayerNamed(const std::string& input) {
    std::string wanted;
    UpperAscii(input, wanted);
    for (int n = LayerCount - 1; n >= 1; --n) {
        std::string name;
        UpperAscii(Glob.TabLayer[static_cast<std::size_t>(n)].Name, name);
        if (name == wanted) {
            return n;
        }
    }
    return 0;
}

void PutOnLayer(Adresa a, std::uint8_t layer) {
    switch (a->Kind) {
    case ekGroup:
        TEnGroup::ChangeLayer(a, layer);
        break;
    case ekText:
        TEnText::ChangeLayer(a, layer);
        break;
    default:
        a->Layer = layer;
        break;
    }
}

void ChangeLayerTo() {
    const std::string input = ComInput();
    ComFinishStep();
    const int layer = LayerNamed(input);
    if (layer == 0) {
        LogAdd("Err:Wrong layer (0)");
        return;
    }
    LogAdd("Usr:Change layer to:" + std::to_string(layer));
    for (Adresa a : SelectedEntities()) {
        EntityOps::ClearSelected(a);
        PutOnLayer(a, static_cast<std::uint8_t>(layer));
        DrawNew(a);
    }
    ComEndLog(ChangeLayerLog);
}

// ---- GROUP

// Moves the selected top-level entities, in list order, into group; each takes its links out
// of the operations, and the group takes every one of them in its role (each link once, in the
// order met), so that no operation loses a source or a toolpath to the grouping.
std::vector<TCamLink> GatherIntoGroup(Adresa group) {
    const TCamLinkIndex index;
    TGroupRec* g = AsGroup(group);
    std::vector<TCamLink> links;
    for (Adresa a = TMainVars.DataStart; a != nullptr;) {
        Adresa next = a->Next;
        if (a != group && EntityOps::IsSelected(a)) {
            ListRemove(a, TMainVars.DataStart, TMainVars.DataEnd);
            EntityOps::ClearSelected(a);
            ListAppend(a, g->First, g->Last);
            ++g->Count;
            for (const TCamLink& l : CamOpLinksOf(a)) {
                l.Path ? CamOpRemoveChild(a, l.Op) : CamOpRemoveParent(a, l.Op);
                if (std::find(links.begin(), links.end(), l) == links.end()) {
                    links.push_back(l);
                }
            }
        }
        a = next;
    }
    return links;
}

void GroupSelected() {
    ComFinishStep();
    if (TMainVars.DataStart == nullptr) {
        LogAdd("Err:no objects to group");
        return;
    }
    Adresa group = EntNewGroup(0, nullptr, nullptr, 0);
    ListAppend(group, TMainVars.DataStart, TMainVars.DataEnd);
    const std::vector<TCamLink> links = GatherIntoGroup(group);
    TOpsArray queue;
    if (AsGroup(group)->First == nullptr) {
        EntDelete(group, TMainVars.DataStart, TMainVars.DataEnd);
    } else {
        // The members carry the layers that matter; the group record shows its first one's.
        group->Layer = AsGroup(group)->First->Layer;
        group->SavedFlags = 0;
        for (const TCamLink& l : links) {
            if (l.Path) {
                CamOpAddChild(group, l.Op);
            } else {
                CamOpAddParent(group, l.Op);
                AddCamOpToRegen(l.Op, queue);
            }
        }
        DrawNew(group);
    }
    SolveEditedOps(queue);
    LogAdd("Sys:ComGRoup End");
}

// ---- UNGROUP

// Dissolves group (already out of the drawing list): its members go to the end of the list in
// order, and each operation that held the group holds every member in its place.
void Dissolve(Adresa group) {
    TGroupRec* g = AsGroup(group);
    std::vector<Adresa> members;
    for (Adresa m = g->First; m != nullptr; m = m->Next) {
        members.push_back(m);
    }
    ListConcat(TMainVars.DataStart, TMainVars.DataEnd, g->First, g->Last);
    g->Count = 0;
    for (const TCamLink& l : CamOpLinksOf(group)) {
        if (l.Path) {
            CamOpRemoveChild(group, l.Op);
        } else {
            CamOpRemoveParent(group, l.Op);
        }
        for (Adresa m : members) {
            l.Path ? CamOpAddChild(m, l.Op) : CamOpAddParent(m, l.Op);
        }
    }
    std::erase(Glob.HighLightAdrArr, group);
    Adresa first = group;
    Adresa last = group;
    EntDelete(group, first, last);
}

void UngroupSelected() {
    ComFinishStep();
    {
        const TCamLinkIndex index;
        for (Adresa a = TMainVars.DataStart; a != nullptr;) {
            Adresa next = a->Next;
            if (EntityOps::IsSelected(a)) {
                EntityOps::ClearSelected(a);
                if (a->Kind == ekGroup) {
                    // Not drawn: a group's drawing hands its flags to its members, which would
                    // clear the mark of a selected group among them. The walk goes on into the
                    // members appended at the end.
                    if (next == nullptr) {
                        next = AsGroup(a)->First;
                    }
                    ListRemove(a, TMainVars.DataStart, TMainVars.DataEnd);
                    Dissolve(a);
                } else {
                    DrawNew(a);
                }
            }
            a = next;
        }
    }
    RefreshPanel(PanelHooks().CamOpsToPanel);
    LogEnd(UngroupLog);
}

// ---- ORIGTOFRONT

void OrigToFront() {
    LogStart(OrigToFrontLog);
    TMainVars.ComCnt = -1;
    TMainVars.Mouse.OsnapAuto.Search = false;
    ClearEditTable();
    Adresa first = nullptr;
    Adresa last = nullptr;
    for (Adresa a = TMainVars.DataStart; a != nullptr;) {
        Adresa next = a->Next;
        if (a->Layer == LayerOrig && a->Kind != ekGroup) {
            AddEditEntry(a, nullptr, {a});
            ListRemove(a, TMainVars.DataStart, TMainVars.DataEnd);
            ListAppend(a, first, last);
        }
        a = next;
    }
    // Drawn last, over the toolpaths.
    ListConcat(TMainVars.DataStart, TMainVars.DataEnd, first, last);
    RelinkMovedRecords();
    ComRedraw();
    LogEnd(OrigToFrontLog);
}

// Step 0 and the selection step of the commands here; true when the selection is taken.
bool SelectionSteps(const char* logName) {
    if (TMainVars.ComCnt == 0) {
        LogStart(logName);
        AskSelection();
        return false;
    }
    return SelectionStep();
}

} // namespace

void ComDelete() {
    if (SelectionSteps(DeleteLog)) {
        DeleteSelected();
    }
}

void ComChangeLayer() {
    if (TMainVars.ComCnt >= 2) {
        ChangeLayerTo();
    } else if (SelectionSteps(ChangeLayerLog)) {
        TMainVars.Mouse.OsnapAuto.Search = false;
        TMainVars.Command[ComMaxInputs].clear();
        AskNext(NewLayerPrompt, mmCross, mdNone);
    }
}

void ComGroup() {
    if (SelectionSteps(GroupLog)) {
        GroupSelected();
    }
}

void ComUngroup() {
    if (SelectionSteps(UngroupLog)) {
        UngroupSelected();
    }
}

void ComOrigToFront() {
    OrigToFront();
}
