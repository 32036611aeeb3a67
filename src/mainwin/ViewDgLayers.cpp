/*
 * Carries out three edits of the tool layer numbering: removing a layer, opening an empty one and
 * exchanging two. Each edit asks for layer numbers and changes nothing until the answers are valid
 * and, for delete and insert, a warning about a layer in use is accepted. Delete and insert first
 * erase what would collide, then renumber. One mapping function is applied to entities and
 * operations alike, and the tool table is moved by hand to match. LayersChanged closes each edit,
 * dropping the undo data and marking the file unsaved.
 */
#include "mainwin/ViewDgLayers.h"

#include "cam/CamOp.h"
#include "commands/UndoRing.h"
#include "mainwin/Redraw.h"
#include "mainwin/Texts.h"
#include "model/Global.h"
#include "model/Selection.h"
#include "model/UniLog.h"
#include "platform/Ui.h"

#include <vector>

namespace {

constexpr const char* LayerPrompt = "T1...T64";
constexpr int WrongLayerMsg = 30;

// Asks for a tool layer; 0 when the answer names none (a cancelled box answers empty).
int AskLayer(const std::string& caption) {
    std::string answer;
    if (!TheUi().InputQuery(caption, LayerPrompt, answer)) {
        answer.clear();
    }
    return LayerOfAnswer(answer);
}

// What deleting every entity of the layer frees: the entities on it, and the groups left
// without children (a group that was empty before stays). True when all of first's list goes.
bool CollectLayer(Adresa first, int layer, std::vector<Adresa>& out) {
    bool all = true;
    for (Adresa e = first; e != nullptr; e = e->Next) {
        if (e->Kind == ekGroup) {
            const TGroupRec* g = AsGroup(e);
            std::vector<Adresa> inner;
            // A group that goes entirely is listed by itself, without its children; otherwise only
            // its doomed children are. For layer 3, a group holding layers 3 and 3 yields the
            // group, one holding 3 and 5 yields just the first child.
            if (g->First != nullptr && CollectLayer(g->First, layer, inner)) {
                out.push_back(e);
            } else {
                out.insert(out.end(), inner.begin(), inner.end());
                all = false;
            }
        } else if (e->Layer == layer) {
            out.push_back(e);
        } else {
            all = false;
        }
    }
    return all;
}

// Deletes the layer's entities by the operation-list rule, then every operation still using the
// layer: its tool is gone with it.
void EraseLayer(int layer) {
    std::vector<Adresa> doomed;
    CollectLayer(TMainVars.DataStart, layer, doomed);
    CamOpsEraseEntities(doomed);
    // Counting down keeps the indices still to be visited valid when a deletion closes up the list
    // above them.
    for (int k = TOpList.CamCnt - 1; k >= 0; --k) {
        const TCamOp& op = TOpList.Cam[k];
        if (op.MasterOp < 0 && (op.La1 == layer || op.La2 == layer)) {
            CamOpDeleteWhole(k);
        }
    }
}

// Every operation layer reference passes through f.
template <class F>
void MapOpLayers(F f) {
    for (int k = 0; k < TOpList.CamCnt; ++k) {
        TCamOp& op = TOpList.Cam[k];
        if (op.La1 != 0) {
            op.La1 = f(op.La1);
        }
        if (op.La2 != 0) {
            op.La2 = f(op.La2);
        }
    }
}

// Every entity's layer, in groups too, passes through f; one pass, so no layer is visited twice.
template <class F>
void MapEntityLayers(Adresa first, F f) {
    for (Adresa e = first; e != nullptr; e = e->Next) {
        if (e->Kind == ekGroup) {
            MapEntityLayers(AsGroup(e)->First, f);
        } else {
            // The layer is stored in a byte, so f must return a value that fits one.
            e->Layer = static_cast<std::uint8_t>(f(e->Layer));
        }
    }
}

template <class F>
void MapLayers(F f) {
    MapEntityLayers(TMainVars.DataStart, f);
    MapOpLayers(f);
}

void LayersChanged() {
    ClearUndoTab();
    TMainVars.FileSaved = false;
}

bool Confirmed(const std::string& question) {
    return TheUi().MessageDlg(question, DlgType::Warning, DlgButtons::YesNo) == mrYes;
}

// The appended 0 is the refused layer number, as a refusal happens only when AskLayer gave 0.
void RefuseLayer(const char* log, const std::string& message) {
    LogAdd(std::string(log) + "0");
    TheUi().ShowMessage(message);
}

} // namespace

int LayerOfAnswer(const std::string& answer) {
    // At most two digits get through, so n cannot exceed 99 below; T65 to T99 fall to the final
    // range test.
    if (answer.size() < 2 || answer.size() > 3 || (answer[0] != 'T' && answer[0] != 't') ||
        answer[1] == '0') {
        return 0;
    }
    int n = 0;
    for (std::size_t i = 1; i < answer.size(); ++i) {
        if (answer[i] < '0' || answer[i] > '9') {
            return 0;
        }
        n = n * 10 + (answer[i] - '0');
    }
    return n >= 1 && n <= ToolLayerCount ? n : 0;
}

void DeleteToolLayer() {
    LogAdd("Usr:delete layer");
    const int n = AskLayer(StrDeleteLayer);
    if (n == 0) {
        RefuseLayer("Err:Invalid layer, T", StrInvalidLayer);
        return;
    }
    if (!LayerIsFreeRec(TMainVars.DataStart, static_cast<std::uint8_t>(n)) &&
        !Confirmed(StrNotEmptyLayer)) {
        return;
    }
    // Must come before the renumbering, or the entities moved down from n + 1 would be erased as
    // well.
    EraseLayer(n);
    if (n < ToolLayerCount) {
        // With n = 3, layer 4 becomes 3 and 64 becomes 63, while 1 and 2 stay.
        MapLayers([n](int la) { return la > n && la <= ToolLayerCount ? la - 1 : la; });
        for (int k = n; k < ToolLayerCount; ++k) {
            Glob.Tool[k] = Glob.Tool[k + 1];
        }
    }
    LayersChanged();
}

void InsertToolLayer() {
    LogAdd("Usr:insert layer");
    const int n = AskLayer(StrInsertLayer);
    if (n == 0) {
        RefuseLayer("Err:Invalid layer, T", StrInvalidLayer);
        return;
    }
    // The last layer is the one pushed out by an insertion, so the question concerns T64 and not
    // n.
    if (!LayerIsFreeRec(TMainVars.DataStart, ToolLayerCount) && !Confirmed(StrNotEmptyT64)) {
        return;
    }
    EraseLayer(ToolLayerCount);
    if (n < ToolLayerCount) {
        MapLayers([n](int la) { return la >= n && la < ToolLayerCount ? la + 1 : la; });
        // Runs from the top so that each tool is copied before its slot is overwritten. Slot n is
        // not cleared: the new layer starts with the tool that also moved to n + 1.
        for (int k = ToolLayerCount - 1; k >= n; --k) {
            Glob.Tool[k + 1] = Glob.Tool[k];
        }
    }
    LayersChanged();
}

void SwapToolLayers() {
    LogAdd("Usr:Change layer");
    const int a = AskLayer(StrFirstLayer);
    if (a == 0) {
        RefuseLayer("Err:Invalid layer2, T", Msg[WrongLayerMsg]);
        return;
    }
    const int b = AskLayer(StrSecondLayer);
    if (b == 0) {
        RefuseLayer("Err:Invalid layer2, T", StrInvalidLayer);
        return;
    }
    // Both directions are decided in a single pass; two renamings in turn, a to b and then b to a,
    // would merge the layers.
    MapLayers([a, b](int la) { return la == a ? b : la == b ? a : la; });
    std::swap(Glob.Tool[a], Glob.Tool[b]);
    LayersChanged();
    ComRedraw();
}
