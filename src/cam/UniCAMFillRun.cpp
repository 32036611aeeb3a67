/*
 * Runs a fill operation from selected contours to finished paths, with the operation's own parts
 * passed in as the steps of TFillRunSteps. RunFillOperation drives the sequence: it checks and
 * repairs the working copies, runs the dialog and parameter steps, nests and orients the contours,
 * then lets the Generate step make the paths. Every exit after its start goes through one closing
 * routine, which frees the working copies and calls FinishFillRun to show errors, set the status
 * and count a new operation. The stages share the global operation list TOpList and the error
 * dialog's ErrorList, which is how a failed stage reports its reason.
 */
#include "cam/UniCAMFillRun.h"

#include "cam/CamOp.h"
#include "cam/ContourDgState.h"
#include "cam/MeaRepDgState.h"
#include "cam/UniCAM.h"
#include "cam/UniCAMFill.h"
#include "commands/PlineEdit.h"
#include "mainwin/Redraw.h"
#include "mainwin/Texts.h"
#include "model/Global.h"
#include "model/Nesting.h"
#include "model/PlineDir.h"
#include "model/PlineJoin.h"
#include "model/UniLog.h"
#include "model/UniPline.h"
#include "output/ErrorDgState.h"
#include "platform/Ui.h"

#include <algorithm>

namespace {

// Positions in the message table Msg, so a change to the order of that table has to be repeated
// here.
constexpr int MsgOpenSelected = 15;
constexpr int MsgLoops = 16;
constexpr int MsgCrossings = 46;
constexpr int MsgOpenObjects = 64;
constexpr int MsgJoinQ = 65;
constexpr int MsgErrors = 71;
constexpr int MsgCloseQ = 84;
constexpr int MsgParamErrors = 78;
constexpr int MsgResultErrors = 79;
constexpr int SmallErrorWidth = 160;
constexpr int SmallErrorHeight = 80;
constexpr int ParamErrorWidth = 300;
constexpr int ParamErrorHeight = 160;

// The two rings that mark a fault of the check in the view, by their radii in pixels.
constexpr int MarkOuterPixels = 5;
constexpr int MarkInnerPixels = 4;

// Two rings about P on the drawing layer, in the view's own list: they stay on screen through
// repaints until Escape or the next check, and scale with the zoom they were made at.
void MarkInView(const Osy& P) {
    // The radii below are divided by this scale, so a zero or negative scale draws no mark. With a
    // scale of 4, the 5 and 4 pixel rings get radii of 1.25 and 1 in drawing units.
    if (!(Glob.BoduNaMm > 0)) {
        return;
    }
    const std::uint8_t layer = Glob.LayerDraw;
    for (const int px : {MarkOuterPixels, MarkInnerPixels}) {
        TEnPline::CircleAdd(P, px / Glob.BoduNaMm, layer, TMainVars.ViewStart, TMainVars.ViewEnd);
    }
}

// The kind is tested first, so records that are not polylines count as not open and are neither
// marked nor joined.
bool IsOpen(Adresa e) {
    return e->Kind == ekPline && TEnPline::OpenPline(e);
}

// Besides counting, it marks the start point of each open polyline, so the caller clears the old
// marks before calling it.
int CountOpen(Adresa first) {
    int n = 0;
    for (Adresa e = first; e != nullptr; e = e->Next) {
        if (IsOpen(e)) {
            MarkInView(TEnPline::StartPt(e));
            ++n;
        }
    }
    return n;
}

// Any result other than Yes counts as a refusal.
bool AskYes(const std::string& question) {
    if (TheUi().MessageDlg(question, DlgType::Confirmation, DlgButtons::YesNo) == mrYes) {
        LogAdd("Usr:Yes");
        return true;
    }
    LogAdd("Usr:No");
    return false;
}

// A straight line from the end of every selected open polyline of the list back to its start,
// added to the list and marked for the join that follows.
void CloseLines(Adresa& IntoFirst, Adresa& IntoLast) {
    // The open ones first: the lines go to the end of the same list.
    std::vector<Adresa> open;
    for (Adresa e = IntoFirst; e != nullptr; e = e->Next) {
        if (IsOpen(e) && (e->Flags & FlagSelected) != 0) {
            open.push_back(e);
        }
    }
    for (Adresa e : open) {
        Adresa line = TEnPline::LineAdd(TEnPline::EndPt(e), TEnPline::StartPt(e), e->Layer,
                                        IntoFirst, IntoLast);
        if (line != nullptr) {
            // The join works on selected records, so an unselected closing line would stay a
            // separate piece and leave its polyline open.
            TEnPline::SetSelectedBit(line);
        }
    }
}

// The join of the selected sources in the drawing: the sources and paths of other operations
// that go into a chain are handed to it, and those operations are marked out of date (a
// regeneration now would run inside this one).
void JoinSources(Adresa& DataStart, Adresa& DataEnd) {
    TOpsArray queue;
    PlineEdit::JoinKeepingLinks(0, DataStart, DataEnd, true, queue);
    for (int k : queue) {
        TOpList.Cam[k].Status = OpStatusSourcesEdited;
    }
    Glob.HighLightAdrArr.clear();
}

// Counts polylines, not loops: one that crosses itself three times adds one to the result and gets
// a mark at the first point LoopTest returns.
int CountLoops(Adresa first) {
    int n = 0;
    for (Adresa e = first; e != nullptr; e = e->Next) {
        Osy p1;
        Osy p2;
        TSegRef at = 0;
        if (e->Kind == ekPline && TEnPline::LoopTest(e, p1, p2, at) > 0) {
            MarkInView(p1);
            ++n;
        }
    }
    return n;
}

// Polylines that cross a later one, each counted once.
int CountCrossing(Adresa first) {
    std::vector<Adresa> items = ListItems(first);
    std::vector<Adresa> counted;
    ForTouchingPlines(items, [&](Adresa a, Adresa b) {
        Osy c;
        // The lookup comes before CrossTest, so a polyline already counted costs no further
        // geometry test. If A crosses B and C, and B crosses C, the pairs (A,B), (A,C) and (B,C)
        // give 2: A and B are counted, and C is not.
        if (std::find(counted.begin(), counted.end(), a) == counted.end() &&
            TEnPline::CrossTest(a, b, c)) {
            MarkInView(c);
            counted.push_back(a);
        }
        return true;
    });
    return static_cast<int>(counted.size());
}

} // namespace

// Runs at most two passes over the working copies. A first pass that finds open polylines offers
// to join and close them, then starts again; a second pass that still finds some gives up instead
// of asking again. Failures over open polylines leave ErrorList empty because the user has already
// seen a message, while loops and crossings are returned in the list for FinishFillRun to show.
bool CheckFillGeometry(Adresa& First, Adresa& Last, bool CheckOpen, Adresa& DataStart,
                       Adresa& DataEnd) {
    bool joined = false;
    for (;;) {
        ErrorDialog().ErrorList.clear();
        // Without CheckOpen the loop and crossing tests are skipped too, and marks from an earlier
        // run stay in the view.
        if (!CheckOpen) {
            return true;
        }
        // The marks of the pass before (or of an earlier run) make way for this pass's.
        ListFree(TMainVars.ViewStart, TMainVars.ViewEnd);
        const int open = CountOpen(First);
        if (open > 0 && joined) {
            LogAdd("Err:Open plines selected");
            TheUi().ShowMessage(Msg[MsgOpenSelected]);
            return false;
        }
        if (open > 0) {
            LogAdd("Sys:Join pline?");
            if (!AskYes(Msg[MsgOpenObjects] + ": " + std::to_string(open) + ", " + Msg[MsgJoinQ])) {
                TheUi().ShowMessage(Msg[MsgOpenSelected]);
                ListFree(First, Last);
                return false;
            }
            // The drawing's sources and the working copies are separate lists, so each repair is
            // done on both; joining just one would leave the operation's contours different from
            // its sources.
            JoinSources(DataStart, DataEnd);
            TEnPline::Join(0, First, Last);
            joined = true;
            LogAdd("Sys:Close open plines?");
            if (AskYes(Msg[MsgOpenObjects] + ", " + Msg[MsgCloseQ])) {
                // The sources are closed with their working copies, so that the check that
                // follows passes and a regeneration later finds closed sources.
                CloseLines(DataStart, DataEnd);
                CloseLines(First, Last);
                JoinSources(DataStart, DataEnd);
                TEnPline::Join(0, First, Last);
            }
            // Starts over so that the open count, the loops and the crossings are measured on the
            // joined contours, since a closing line can itself cross something.
            continue;
        }
        std::vector<std::string>& errors = ErrorDialog().ErrorList;
        const int loops = CountLoops(First);
        if (loops > 0) {
            errors.push_back(Msg[MsgLoops] + std::to_string(loops));
        }
        const int crossing = CountCrossing(First);
        if (crossing > 0) {
            errors.push_back(Msg[MsgCrossings] + std::to_string(crossing));
        }
        // Loops and crossings are both gathered before this test, so one run reports both faults.
        if (!errors.empty()) {
            ErrorDialog().Caption = Msg[MsgErrors];
            ErrorDialog().Width = SmallErrorWidth;
            ErrorDialog().Height = SmallErrorHeight;
            return false;
        }
        return true;
    }
}

// Builds the groups of outer contour and islands, then gives them opposite directions. With Climb
// true, an outer contour for which FindDir is true gets reversed, so outer contours end up false
// and their islands true; with Climb false it is the other way round.
void NestAndOrient(Adresa& First, Adresa& Last, std::uint8_t La, bool Climb) {
    NestContours(First, Last, La);
    for (Adresa g = First; g != nullptr; g = g->Next) {
        if (g->Kind != ekGroup || AsGroup(g)->First == nullptr) {
            continue;
        }
        Adresa outer = AsGroup(g)->First;
        if (TEnPline::FindDir(outer) == Climb) {
            TEnPline::ChangeDir(outer);
        }
        // Read again after the possible reversal, because the islands are compared with the
        // direction the outer contour has now.
        const bool outerCw = TEnPline::FindDir(outer);
        for (Adresa i = outer->Next; i != nullptr; i = i->Next) {
            if (TEnPline::FindDir(i) == outerCw) {
                TEnPline::ChangeDir(i);
            }
        }
    }
}

// Finds or makes the record Offset places after Master and returns its index, or -1 when there is
// no room, which the fills take as "add nothing there". A record already there with the same
// master and type is reused, so repeated generation does not add a new one each time.
int PrepareSubOp(int Master, int Offset, int OpType, const std::string& Name, int La) {
    const int slot = Master + Offset;
    const bool own = slot < TOpList.CamCnt && TOpList.Cam[slot].MasterOp == Master &&
                     TOpList.Cam[slot].OpType == OpType;
    if (!own) {
        if (!CamOpSlotFree(std::max(slot, TOpList.CamCnt))) {
            return -1;
        }
        if (slot < TOpList.CamCnt) {
            // Another operation holds the slot: the later records move up by one.
            const auto begin = TOpList.Cam.begin();
            // The unused record just past the end is rotated into the slot. With slot 3 and a
            // count of 5, record 5 moves to 3, and records 3 and 4 move to 4 and 5.
            std::rotate(begin + slot, begin + TOpList.CamCnt, begin + TOpList.CamCnt + 1);
            for (int k = slot + 1; k <= TOpList.CamCnt; ++k) {
                // Master links are indices, so those pointing at the slot or beyond must follow
                // the shift; links to earlier records stay valid.
                if (TOpList.Cam[k].MasterOp >= slot) {
                    ++TOpList.Cam[k].MasterOp;
                }
            }
        }
        ClearCamOpRec(TOpList.Cam[slot], CamLinkCapacity);
        ++TOpList.CamCnt;
    }
    RecordOpSubOp(slot, OpType, Name, La, Master);
    // Resets the count without deleting paths, so the old ones must be gone already;
    // RunFillOperation calls DeleteOpPaths before Generate when editing.
    TOpList.Cam[slot].ChilCnt = 0;
    return slot;
}

// Clears the paths of the sub-operations and then of the master itself. The records stay in the
// list, so PrepareSubOp can find and reuse them.
void DeleteOpPaths(int Master) {
    for (int k = TOpList.CamCnt - 1; k > Master; --k) {
        if (TOpList.Cam[k].MasterOp == Master) {
            CamOpDeleteChilds(k);
        }
    }
    CamOpDeleteChilds(Master);
}

// Tests the last slot needed: with 5 operations and 3 slots wanted, that is index 7.
bool SlotsFree(int Slots) {
    return CamOpSlotFree(TOpList.CamCnt + Slots - 1);
}

void LinkSelectedSources(int OpNum) {
    for (Adresa e = TMainVars.DataStart; e != nullptr; e = e->Next) {
        if ((e->Flags & FlagSelected) != 0) {
            // An element that belongs to a text is linked through the text object, so the
            // operation depends on the whole text instead of a single outline.
            Adresa text = OrigOfTextAdr(e);
            CamOpAddParent(text != nullptr ? text : e, OpNum);
        }
    }
    Glob.OpCamOp = true;
}

// Errors take priority over Result: a run that generated paths but also reported errors is marked
// with errors, though a new operation is still counted. A cancelled run without errors leaves the
// status as it was.
void FinishFillRun(bool Result, bool Stop, bool NewOp) {
    const int index = TOpList.Index;
    const bool slot = index >= 0 && index < CamOpCapacity;
    if (!ErrorDialog().ErrorList.empty()) {
        ErrorDialog().Left = 0;
        ErrorDialog().Top = 0;
        ShowErrorDialog();
        if (slot) {
            TOpList.Cam[index].Status = OpStatusWithErrors;
        }
    } else if (Result && !Stop && slot) {
        TOpList.Cam[index].Status = OpStatusOk;
    }
    Adresa of = nullptr;
    Adresa ol = nullptr;
    for (Adresa e = TMainVars.DataStart; e != nullptr;) {
        // Saved before the move, because appending the record to the other list changes its links.
        Adresa next = e->Next;
        if (e->Layer == LayerOrig && e->Kind != ekGroup) {
            ListRemove(e, TMainVars.DataStart, TMainVars.DataEnd);
            ListAppend(e, of, ol);
        }
        e = next;
    }
    // Source elements outside groups end up after everything else in the drawing, in their former
    // relative order.
    ListConcat(TMainVars.DataStart, TMainVars.DataEnd, of, ol);
    if (Result && NewOp && !Stop) {
        // Until here a new operation sits at the index equal to the count, outside the counted
        // records. Counting it last means a stopped run leaves no operation behind; sub-operations
        // made meanwhile have already added themselves.
        ++TOpList.CamCnt;
    }
}

int NewOpLayer() {
    return ToolLayerOr1(Glob.AutoLayNum ? TOpList.LastLa : Glob.LayerDraw);
}

// Returns false when the geometry check or the parameters fail. An empty selection, a lack of room
// and a cancelled dialog return true but set stop, so nothing is counted and no status is set to
// OK.
bool RunFillOperation(Adresa& First, Adresa& Last, bool CheckOpen, Adresa& DataStart,
                      Adresa& DataEnd, const TFillRunSteps& Steps) {
    const std::string what = Steps.What;
    LogAdd("CAM:Creating " + what + " toolpath Start");
    const bool newOp = Glob.OpNew && !Glob.OpEdit;
    if (newOp) {
        TOpList.Index = TOpList.CamCnt;
    }
    const int index = TOpList.Index;
    const bool slot = index >= 0 && index < CamOpCapacity;
    LogAdd("CAM:" + OpModeText() + ", OpNum:" + std::to_string(index) +
           ", OpCnt:" + std::to_string(TOpList.CamCnt) + ", OpName" +
           (slot ? TOpList.Cam[index].Name : std::string()));
    std::vector<std::string>& errors = ErrorDialog().ErrorList;
    bool result = false;
    bool stop = false;
    // Captures by reference, so result and stop must be set before it is called.
    const auto end = [&] {
        ListFree(First, Last);
        FinishFillRun(result, stop, newOp);
        LogAdd("CAM:Creating " + what + " toolpath End");
        return result;
    };
    // Nothing is asked or made without room for the operation and its sub-operations, nor for
    // an empty selection.
    if (!slot || (newOp && !SlotsFree(Steps.Slots)) || First == nullptr) {
        if (slot && First == nullptr) {
            LogAdd(Steps.NoObjects);
        }
        // Errors left from an earlier run would otherwise be shown by FinishFillRun and mark this
        // operation as faulty.
        errors.clear();
        result = stop = true;
        return end();
    }
    if (!CheckFillGeometry(First, Last, CheckOpen, DataStart, DataEnd)) {
        stop = true;
        return end();
    }
    if (!Glob.OpEdit) {
        Steps.ChooseLayers();
    }
    // A regeneration skips the dialog and goes on with the parameters already stored.
    if (!Glob.OpRegen && Steps.ShowDialog() != mrOk) {
        result = stop = true;
        return end();
    }
    Steps.Params(errors);
    if (!errors.empty()) {
        ErrorDialog().Caption = Msg[MsgParamErrors];
        ErrorDialog().Width = ParamErrorWidth;
        ErrorDialog().Height = ParamErrorHeight;
        stop = true;
        return end();
    }
    // Set before generating, so that errors added by the later steps appear under the caption for
    // results, not the one for parameters.
    ErrorDialog().Caption = Msg[MsgResultErrors];
    ComRedraw();
    std::uint8_t La = 1;
    bool climb = true;
    Steps.Prepare(La, climb);
    NestAndOrient(First, Last, La, climb);
    // An edited operation keeps its source links and loses its old paths; otherwise the selected
    // elements are linked as its sources.
    if (Glob.OpEdit) {
        DeleteOpPaths(index);
    } else {
        LinkSelectedSources(index);
    }
    Steps.Generate(First);
    DrawingChanged();
    result = true;
    return end();
}

// Adds the shared counters without clearing them, so a second call after the same fill would count
// it twice: 3 closed areas would become 6.
void AddFillCounters(TFillCounters& Totals) {
    const TFillCounters& k = FillCounters();
    Totals.ClosedAreaCount += k.ClosedAreaCount;
    Totals.OpenAreaCount += k.OpenAreaCount;
    Totals.CenterLineCount += k.CenterLineCount;
    Totals.FailedCenterLineCount += k.FailedCenterLineCount;
}

void ShowFillReport(int Failed, const TFillCounters& Totals) {
    // Filled by position, so this order must match the fields of the report record, and it has to
    // happen before the dialog opens.
    ReportCounts() = {Failed, Totals.ClosedAreaCount, Totals.OpenAreaCount, Totals.CenterLineCount,
                      Totals.FailedCenterLineCount};
    ShowReportDialog();
}
