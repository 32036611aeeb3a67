#include "commands/FiltrDgState.h"

#include "commands/EditRelink.h"
#include "commands/PlineEdit.h"
#include "mainwin/Texts.h"
#include "model/EntityOps.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/PlineBuild.h"
#include "model/PlineJoin.h"
#include "model/SegIndex.h"
#include "model/Selection.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "model/UniPline.h"
#include "platform/Ui.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_set>

TFiltrDgCtl FiltrCtl;

const char* const FiltrCaption = "Filtrace";
const char* const FiltrSmallCaption = "Filtr úseků kratších než";
const char* const FiltrDuplicityCaption = "Smazat duplicitní polyline";
const char* const FiltrEqLayerCaption = "Jen ve stejné hladině";
const char* const FiltrAnyLayerCaption = "V jakékoli hladině";
const char* const FiltrArcCaption = "Smazat oblouky s paprsky";
const char* const FiltrHelp =
    "Filtr úseků: úseky kratší než zadaná délka (0,01 až 1 mm) se vypustí, konec polyline "
    "zůstane na místě.\n"
    "Duplicitní polyline: z polyline ležících přesně na sobě zůstane jen jedna.\n"
    "Oblouky s paprsky: oblouky o jednom úseku na koncích spojů z programů pro plošné spoje se "
    "smažou i s paprsky ze svého středu.";

namespace {

constexpr int MsgWrongNumber = 56;
constexpr int FirstFilterLayer = 1;
constexpr int LastFilterLayer = 68;
// The longest segment the short-segment filter may drop.
constexpr Extended MaxShortLen = 1;

std::function<int()>& ShowHook() {
    static std::function<int()> hook;
    return hook;
}

void MoveToEnd(Adresa a) {
    ListRemove(a, TMainVars.DataStart, TMainVars.DataEnd);
    ListAppend(a, TMainVars.DataStart, TMainVars.DataEnd);
}

// ---- Duplicates

// Duplicates have equal envelopes, so each polyline is compared only with the survivors whose
// envelope starts at its own.
class TTwinFinder {
public:
    Adresa TwinOf(Adresa b) {
        Osy lo;
        Osy hi;
        TEnPline::Envelope(b, lo, hi);
        std::vector<std::size_t> keys;
        index_.Query({{lo.x - Epsilon, lo.y - Epsilon}, {lo.x + Epsilon, lo.y + Epsilon}}, keys);
        for (std::size_t k : keys) {
            const TKept& a = kept_[k];
            if (SamePoint(a.Lo, lo) && SamePoint(a.Hi, hi) && TEnPline::Duplicity(a.Rec, b)) {
                return a.Rec;
            }
        }
        index_.Insert({lo, lo}, kept_.size());
        kept_.push_back({b, lo, hi});
        return nullptr;
    }

private:
    struct TKept {
        Adresa Rec;
        Osy Lo;
        Osy Hi;
    };
    TBoxIndex index_;
    std::vector<TKept> kept_;
};

// The duplicates go, each leaving its links to the twin that stays; the survivors move to the
// end of the drawing list, layer by layer when duplicates count only within a layer.
void DeleteDuplicates(bool anyLayer) {
    std::vector<Adresa> plines = PlineEdit::SelectedPlines();
    if (!anyLayer) {
        std::stable_sort(plines.begin(), plines.end(),
                         [](Adresa a, Adresa b) { return a->Layer < b->Layer; });
        std::erase_if(plines, [](Adresa a) {
            return a->Layer < FirstFilterLayer || a->Layer > LastFilterLayer;
        });
    }
    ClearEditTable();
    std::map<int, TTwinFinder> finders;
    std::vector<Adresa> doomed;
    for (Adresa b : plines) {
        TTwinFinder& finder = finders[anyLayer ? 0 : b->Layer];
        if (Adresa twin = finder.TwinOf(b)) {
            AddEditEntry(b, nullptr, {twin});
            doomed.push_back(b);
        } else {
            MoveToEnd(b);
        }
    }
    TOpsArray queue;
    RelinkEditedOps(TRelinkMode::Replace, true, queue);
    ClearEditTable();
    CamOpsEraseEntities(doomed);
    SolveEditedOps(queue);
}

// ---- Short segments

// The shortest kept segment length, from the tolerance to 1 mm; false when the text is no number.
bool ShortLength(Extended& l) {
    if (!EvalExpr(FiltrCtl.EditSmall, l, false)) {
        return false;
    }
    l = std::clamp(l, Epsilon, MaxShortLen);
    return true;
}

Adresa Rebuilt(Adresa p, Extended l, Adresa& first, Adresa& last) {
    const TPlineRec& r = *AsPline(p);
    PlineBegin(r.Start);
    for (const TVertex& v : r.V) {
        PlineAddVertex(v.P, l, v.Angle);
    }
    PlineAddPointFiltered(TEnPline::EndPt(p));
    return PlineEnd(p->Layer, first, last);
}

void DropShortSegments(Extended l) {
    ClearEditTable();
    Adresa first = nullptr;
    Adresa last = nullptr;
    PlineEdit::TReplacement edit;
    for (Adresa p : PlineEdit::SelectedPlines()) {
        if (Adresa n = Rebuilt(p, l, first, last)) {
            n->Flags = p->Flags;
            edit.Replace(p, {n}, true);
        }
    }
    PlineEdit::AppendToDrawing(first, last);
    edit.Finish();
}

// ---- Arcs with spokes

bool IsOneArc(Adresa p) {
    const TPlineRec& r = *AsPline(p);
    return r.V.size() == 1 && !IsStraight(r.V[0].Angle);
}

struct TArc {
    Adresa Rec;
    Osy C;
    Extended R;
    bool Spoked = false;
};

// A spoke runs from the arc's centre to its circle.
bool IsSpoke(const TArc& arc, const Osy& S, const Osy& E) {
    return (SamePoint(arc.C, S) || SamePoint(arc.C, E)) && std::fabs(Dist(S, E) - arc.R) < Epsilon;
}

// Only the arcs that had a spoke go, with their spokes; every other arc keeps its place.
void DeleteSpokedArcs() {
    std::vector<TArc> arcs;
    std::vector<Adresa> others;
    for (Adresa p : PlineEdit::SelectedPlines()) {
        if (IsOneArc(p)) {
            const TPlineRec& r = *AsPline(p);
            TArc arc{p, {}, 0};
            ArcCenter(r.Start, r.V[0].P, r.V[0].Angle, arc.C, arc.R);
            arcs.push_back(arc);
        } else {
            others.push_back(p);
        }
    }
    std::vector<Adresa> doomed;
    for (Adresa p : others) {
        const Osy S = TEnPline::StartPt(p);
        const Osy E = TEnPline::EndPt(p);
        for (TArc& arc : arcs) {
            if (IsSpoke(arc, S, E)) {
                arc.Spoked = true;
                doomed.push_back(p);
                break;
            }
        }
    }
    for (const TArc& arc : arcs) {
        if (arc.Spoked) {
            doomed.push_back(arc.Rec);
        }
    }
    // The queue is solved before the erasing, which may delete operations and renumber the rest.
    TOpsArray queue;
    for (Adresa d : doomed) {
        QueueMovedEntity(d, true, queue);
    }
    SolveEditedOps(queue);
    CamOpsEraseEntities(doomed);
}

const char* TrueFalse(bool b) {
    return b ? "true" : "false";
}

void LogParams() {
    const TFiltrDgCtl& c = FiltrCtl;
    LogAdd(std::string("Sys:Filter param:") + "FilterShort:" + TrueFalse(c.ChBoxSmall) +
           ", ShortLen:" + c.EditSmall +
           (c.ChBoxDuplicity ? " DeleteDuplicit:true" : " DeleteDupl:false") +
           (c.RBtnEqLayer ? " DuplicityDetect:Same layer" : " DuplicityDetect:Any layer") +
           " DeleteArcRungs:" + TrueFalse(c.ChBoxArc));
}

} // namespace

void ResetFiltrDg() {
    FiltrCtl = TFiltrDgCtl{};
}

void FiltrDgShow() {
    LogAdd("Sys:FilterDg Open");
}

void FiltrDgOk() {
    LogAdd("Usr:ok");
    LogParams();
    // The length is checked before any filter runs, so that a bad one changes nothing.
    Extended l = 0;
    if (FiltrCtl.ChBoxSmall && !ShortLength(l)) {
        TheUi().ShowMessage(Msg[MsgWrongNumber]);
        return;
    }
    if (FiltrCtl.ChBoxDuplicity) {
        DeleteDuplicates(!FiltrCtl.RBtnEqLayer);
    }
    if (FiltrCtl.ChBoxSmall) {
        DropShortSegments(l);
    }
    if (FiltrCtl.ChBoxArc) {
        DeleteSpokedArcs();
    }
    UnmarkSelectedRec(TMainVars.DataStart);
}

void FiltrDgCancel() {
    LogAdd("Usr:cancel");
}

void SetFiltrDgShow(std::function<int()> show) {
    ShowHook() = std::move(show);
}

int ShowFiltrDialog() {
    return ShowHook() ? ShowHook()() : mrCancel;
}
