/*
 * Runs the two hatching commands as step machines driven by TMainVars.ComCnt, with working lists
 * in TMainVars that survive between steps. HATCH copies the selected outlines into the Save list,
 * checks them, asks for spacing and angle, then nests the copies into groups and hatches those.
 * INTELIHATCH takes the numbers first, builds a boundary network in the Save list and collects one
 * area per successful pick until an input is no point. Both end in HatchGroups, which consumes the
 * list it is given.
 */
#include "commands/HatchCmds.h"

#include "commands/Dispatcher.h"
#include "commands/DrawCmds.h"
#include "mainwin/FormState.h"
#include "mainwin/Texts.h"
#include "model/Area.h"
#include "model/EntIndex.h"
#include "model/EntityOps.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/Hatch.h"
#include "model/Nesting.h"
#include "model/PlineDir.h"
#include "model/PlineJoin.h"
#include "model/SegIndex.h"
#include "model/Selection.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "model/UniPline.h"
#include "model/UniPoint.h"
#include "platform/Ui.h"

#include <vector>

namespace {

constexpr const char* HatchLog = "ComHatch";
constexpr const char* InteliHatchLog = "ComInteliHatch";
constexpr const char* WrongDistOrAngle = "Wrong dist or angle";

constexpr int DistPrompt = 28;
constexpr int AnglePrompt = 29;
constexpr int FirstAreaPrompt = 16;
constexpr int AreaPrompt = 30;
constexpr int MsgAreasMissing = 13;
constexpr int MsgOpenObjects = 15;
constexpr int MsgLoops = 16;
constexpr int MsgCrossing = 17;

const Osy Origin{0, 0};

void LogStart(const char* name) {
    LogAdd(std::string("Sys:") + name + " Start");
}

// The spacing (Command[1 + offset]) and the angle in degrees (the next input) as the hatching
// takes them; false (logged, the command ended) when either is no number.
bool HatchNumbers(std::size_t First, Extended& Spacing, Extended& Angle) {
    // First is 2 for HATCH, whose step 1 is the selection, and 1 for INTELIHATCH; the angle is
    // always the input after it.
    const std::string& dist = TMainVars.Command[First];
    const std::string& angle = TMainVars.Command[First + 1];
    if (!EvalExpr(dist, Spacing, false) || !EvalExpr(angle, Angle, false)) {
        ComFail(WrongDistOrAngle, dist + "/" + angle);
        return false;
    }
    // Converted only once both texts have been evaluated: 90 degrees becomes about 1.5708 radians.
    Angle = Angle * Pi / 180;
    return true;
}

// Hatches every island group of the list and frees it.
void HatchGroups(Adresa& First, Adresa& Last, Extended Spacing, Extended Angle) {
    // The nodes are handled as groups, so the list must have passed through NestContours or
    // AreaJoin first.
    for (Adresa g = First; g != nullptr; g = g->Next) {
        TEnGroup::Hatch(g, Spacing, Angle);
    }
    ListFree(First, Last);
}

// ---- HATCH

void HatchBoundaries() {
    // The copies stay in the Save list while the two numbers are asked for, and HatchMake regroups
    // them, leaving the drawing's own outlines out of it.
    CopySelectedRec(TMainVars.DataStart, false, false, false, TMainVars.SaveStart,
                    TMainVars.SaveEnd);
    const std::string fault = HatchBoundaryFault(TMainVars.SaveStart);
    // An empty selection gives no fault text, so it is tested separately and ends the command
    // without a message.
    if (TMainVars.SaveStart == nullptr || !fault.empty()) {
        if (!fault.empty()) {
            TheUi().ShowMessage(fault);
        }
        ListFree(TMainVars.SaveStart, TMainVars.SaveEnd);
        TMainVars.ComCnt = -1;
        TMainVars.Mouse.NextMove = mmCross;
        TMainVars.Mouse.NextDown = mdNone;
        return;
    }
    AskNext(DistPrompt, mmNone, mdNone);
}

void HatchMake() {
    Extended spacing = 0;
    Extended angle = 0;
    if (!HatchNumbers(2, spacing, angle)) {
        return;
    }
    ComFinishStep();
    NestContours(TMainVars.SaveStart, TMainVars.SaveEnd, Glob.LayerDraw);
    HatchGroups(TMainVars.SaveStart, TMainVars.SaveEnd, spacing, angle);
    ComEndLog(HatchLog);
}

// ---- INTELIHATCH

// The boundary network: copies of the selected and shown polylines of the Orig layer, joined,
// cut at their crossings and cleaned.
void BuildNetwork() {
    Adresa first = nullptr;
    Adresa last = nullptr;
    CopySelectedRec(TMainVars.DataStart, true, false, false, first, last);
    for (Adresa a = first; a != nullptr;) {
        // The successor is read first because EntDelete may take the current node out of the list.
        Adresa next = a->Next;
        if (a->Layer != LayerOrig) {
            EntDelete(a, first, last);
        } else {
            TEnPline::SetSelectedBit(a);
        }
        a = next;
    }
    TEnPline::SelectBorder(first, last);
    // Whatever an earlier run left in the three lists is freed here. The Area and View lists must
    // start empty, because InteliFinish compares their lengths.
    ListFree(TMainVars.SaveStart, TMainVars.SaveEnd);
    TMainVars.SaveStart = first;
    TMainVars.SaveEnd = last;
    ListFree(TMainVars.AreaStart, TMainVars.AreaEnd);
    ListFree(TMainVars.ViewStart, TMainVars.ViewEnd);
}

void InteliPick() {
    // Every pick adds a point to the View list, whether or not a region is found around it; only a
    // found region adds to the Area list. The difference in length therefore counts the failed
    // picks.
    TEnPoint::Add(TMainVars.PickPoint, LayerOrig, TMainVars.ViewStart, TMainVars.ViewEnd);
    DrawNew(TMainVars.ViewEnd);
    if (Adresa area =
            TEnPline::SelectArea(TMainVars.PickPoint, TMainVars.SaveStart, TMainVars.SaveEnd)) {
        ListAppend(area, TMainVars.AreaStart, TMainVars.AreaEnd);
    }
    // Step 3 again, the spacing and the angle kept in inputs 1 and 2.
    TMainVars.Command[3].clear();
    TMainVars.ComCnt = 2;
    AskNext(AreaPrompt, mmCross, mdCoord);
}

// Any input that is no point ends the picking, so the log line marked as an error is also written
// on the normal way out.
void InteliFinish() {
    LogAdd("Err:" + std::string(WrongPickPointErr) + " (" + ComInput() + ")");
    Extended spacing = 0;
    Extended angle = 0;
    // The result can be ignored because step 2 already evaluated the same two inputs before it let
    // the picking start.
    HatchNumbers(1, spacing, angle);
    ComFinishStep();
    ListFree(TMainVars.SaveStart, TMainVars.SaveEnd);
    // Three picks with two areas found give 3 > 2 and the message. The comparison must come before
    // the View list is freed and before DropTwinAreas, since two picks into one region would
    // otherwise look like a missing area.
    if (ListCount(TMainVars.ViewStart) > ListCount(TMainVars.AreaStart)) {
        TheUi().ShowMessage(Msg[MsgAreasMissing]);
    }
    ListFree(TMainVars.ViewStart, TMainVars.ViewEnd);
    TEnPline::DropTwinAreas(TMainVars.AreaStart, TMainVars.AreaEnd);
    TEnPline::AreaJoin(TMainVars.AreaStart, TMainVars.AreaEnd);
    HatchGroups(TMainVars.AreaStart, TMainVars.AreaEnd, spacing, angle);
    ComEndLog(InteliHatchLog);
}

} // namespace

std::string HatchBoundaryFault(Adresa First) {
    std::vector<Adresa> copies;
    for (Adresa a = First; a != nullptr; a = a->Next) {
        // One open outline ends the check at once, so the loop and crossing tests below run on
        // closed outlines only.
        if (TEnPline::OpenPline(a)) {
            return Msg[MsgOpenObjects];
        }
        copies.push_back(a);
    }
    int loops = 0;
    for (Adresa a : copies) {
        Osy p1;
        Osy p2;
        TSegRef at = 0;
        // This counts outlines that cross themselves, not the crossings: two such outlines put 2
        // after the message, however often each one loops.
        if (TEnPline::LoopTest(a, p1, p2, at) != 0) {
            ++loops;
        }
    }
    if (loops != 0) {
        return Msg[MsgLoops] + std::to_string(loops);
    }
    // Each box carries the outline's index in copies, because outlines without a box are skipped
    // and positions in boxes may differ from it. If only outline 1 of three has none, the boxes
    // belong to 0 and 2.
    std::vector<std::pair<TBoxXY, std::size_t>> boxes;
    for (std::size_t k = 0; k < copies.size(); ++k) {
        if (const std::optional<TBoxXY> box = EntSearchBox(copies[k])) {
            boxes.emplace_back(*box, k);
        }
    }
    const TBoxIndex index(boxes);
    std::vector<std::size_t> near;
    for (const auto& [box, k] : boxes) {
        index.Query(box, near);
        for (std::size_t j : near) {
            Osy cross;
            // With j > k an outline is never tested against itself, and each pair is tested from
            // one side only: 0 and 1 when k is 0, not again when k is 1.
            if (j > k && TEnPline::CrossTest(copies[k], copies[j], cross)) {
                return Msg[MsgCrossing];
            }
        }
    }
    return {};
}

void ComHatch() {
    switch (TMainVars.ComCnt) {
    case 0:
        LogStart(HatchLog);
        AskSelection();
        break;
    case 1:
        // HatchBoundaries runs only once SelectionStep reports true; until then this step does
        // nothing more.
        if (SelectionStep()) {
            HatchBoundaries();
        }
        break;
    case 2:
        AskNext(AnglePrompt, mmNone, mdNone);
        break;
    default:
        HatchMake();
        break;
    }
}

void ComInteliHatch() {
    switch (TMainVars.ComCnt) {
    case 0:
        ComBegin(InteliHatchLog, DistPrompt, mmCross, mdNone, false);
        break;
    case 1:
        AskNext(AnglePrompt, mmCross, mdNone);
        break;
    case 2: {
        Extended spacing = 0;
        Extended angle = 0;
        // On a bad number HatchNumbers has already ended the command, so no network is built and
        // no pick is asked for.
        if (HatchNumbers(1, spacing, angle)) {
            BuildNetwork();
            AskNext(FirstAreaPrompt, mmCross, mdCoord);
        }
        break;
    }
    default:
        if (PickPointInput(ComInput(), Origin)) {
            InteliPick();
        } else {
            InteliFinish();
        }
        break;
    }
}
