#include "model/Selection.h"

#include "mainwin/FormState.h"
#include "mainwin/Redraw.h"
#include "model/EntityOps.h"
#include "model/EntityStyle.h"
#include "model/Global.h"
#include "model/UniGroup.h"
#include "model/UniPline.h"
#include "model/UniSpace.h"
#include "model/UniText.h"

#include <algorithm>
#include <string>

namespace {

// The box of an empty selection: inverted, so that nothing lies in it.
constexpr Extended NoSelectionBox = 10000;

// In the sorting view the passes look only at groups and at records of the active layer.
bool Considered(Adresa e) {
    return Glob.View != vSort || e->Kind == ekGroup || e->Layer == Glob.LayerDraw;
}

void ShowSelectedCount(int count) {
    MainForm.PanelSelect.Caption = std::to_string(count);
}

// CollectHighlight visits each record of one list once, so its records are new to the
// emptied array; the membership scan of HighlightAdd would make a large window quadratic.
void AppendHighlight(Adresa Adr) {
    if (MainForm.Debug) {
        MainForm.MemoDebugOps.push_back("Adr:" + AdrText(Adr) +
                                        " Typ:" + std::to_string(static_cast<int>(Adr->Kind)));
    }
    Glob.HighLightAdrArr.push_back(Adr);
}

Adresa OutlineGroup(Adresa e) {
    if (e->Kind != ekText) {
        return nullptr;
    }
    const ParText& t = AsText(e)->Par;
    return IsTrueTypeText(t) ? t.AdrGroup : nullptr;
}

bool ShownForCopy(Adresa e) {
    return e->Layer == LayerOrig || EntityStyle::LayerShown(e->Layer);
}

} // namespace

void SelectEntities(const Osy& Min, const Osy& Max, std::uint8_t Mode) {
    int count = 0;
    bool changed = false;
    for (Adresa e = TMainVars.DataStart; e != nullptr; e = e->Next) {
        if (!Considered(e)) {
            continue;
        }
        const bool before = EntityOps::IsSelected(e);
        bool now = before;
        if (Mode != SelModePick || !changed) {
            now = EntityOps::Select(e, Min, Max, Mode == SelModeWindow);
            if (now && e->Kind == ekGroup) {
                TEnGroup::Draw(e, EntityStyle::FormCanvas());
            }
        }
        if (now) {
            ++count;
            MainForm.labObjAdr = AdrText(e);
        }
        if (Mode == SelModePick && EntityOps::IsSelected(e) != before) {
            changed = true;
        }
    }
    ShowSelectedCount(count);
}

void CollectHighlight(const Osy& Min, const Osy& Max, std::uint8_t Mode) {
    Glob.HighLightAdrArr.clear();
    for (Adresa e = TMainVars.DataStart; e != nullptr; e = e->Next) {
        if (!Considered(e) || EntityOps::IsSelected(e)) {
            continue;
        }
        if (EntityOps::RawSelect(e, Min, Max, Mode == SelModeWindow)) {
            AppendHighlight(e);
            if (Mode == SelModePick) {
                return;
            }
        }
    }
}

void HighlightAdd(Adresa Adr) {
    if (!HighlightContains(Adr)) {
        AppendHighlight(Adr);
    }
}

bool HighlightContains(Adresa Adr) {
    const auto& list = Glob.HighLightAdrArr;
    return std::find(list.begin(), list.end(), Adr) != list.end();
}

void MarkSelectedRec(Adresa First) {
    for (Adresa e = First; e != nullptr; e = e->Next) {
        e->Flags |= FlagSelected;
        if (e->Kind == ekGroup) {
            MarkSelectedRec(AsGroup(e)->First);
        } else if (Adresa outline = OutlineGroup(e)) {
            // Only the text itself carries the selection, not its outlines.
            UnmarkSelectedRec(AsGroup(outline)->First);
        }
    }
}

void UnmarkSelectedRec(Adresa First) {
    for (Adresa e = First; e != nullptr; e = e->Next) {
        EntityOps::ClearSelected(e);
        if (e->Kind == ekGroup) {
            UnmarkSelectedRec(AsGroup(e)->First);
        } else if (Adresa outline = OutlineGroup(e)) {
            EntityOps::ClearSelected(outline);
            UnmarkSelectedRec(AsGroup(outline)->First);
        }
    }
}

void SaveSelection() {
    for (Adresa e = TMainVars.DataStart; e != nullptr; e = e->Next) {
        e->SavedFlags = e->Flags;
    }
}

void SelectionXorSaved() {
    int count = 0;
    for (Adresa e = TMainVars.DataStart; e != nullptr; e = e->Next) {
        e->Flags ^= e->SavedFlags;
        if (EntityOps::IsSelected(e)) {
            ++count;
        }
    }
    ShowSelectedCount(count);
    ComRedraw();
}

void CountSelected() {
    int count = 0;
    for (Adresa e = TMainVars.DataStart; e != nullptr; e = e->Next) {
        if (!EntityOps::IsSelected(e)) {
            continue;
        }
        ++count;
        if (MainForm.Debug) {
            MainForm.MemoDebugOps.push_back(AdrText(e));
        }
    }
    ShowSelectedCount(count);
}

void SelectionEnvelope() {
    // The box grows from the first selected entity's own box, so that drawings beyond any
    // fixed starting box get their true corners.
    Osy Min{NoSelectionBox, NoSelectionBox};
    Osy Max{-NoSelectionBox, -NoSelectionBox};
    bool any = false;
    for (Adresa e = TMainVars.DataStart; e != nullptr; e = e->Next) {
        Osy lo;
        Osy hi;
        if (!EntityOps::IsSelected(e) || !EntityOps::Envelope(e, lo, hi)) {
            continue;
        }
        if (any) {
            Min = {std::min(Min.x, lo.x), std::min(Min.y, lo.y)};
            Max = {std::max(Max.x, hi.x), std::max(Max.y, hi.y)};
        } else {
            Min = lo;
            Max = hi;
            any = true;
        }
    }
    TMainVars.SelEnv1 = Min;
    TMainVars.SelEnv2 = {Max.x, Min.y};
    TMainVars.SelEnv3 = Max;
    TMainVars.SelEnv4 = {Min.x, Max.y};
}

void CopySelectedRec(Adresa First, bool All, bool Points, bool Explode, Adresa& DstFirst,
                     Adresa& DstLast) {
    for (Adresa e = First; e != nullptr; e = e->Next) {
        const bool taken =
            EntityOps::IsSelected(e) || (All && (e->Kind == ekGroup || ShownForCopy(e)));
        if (!taken) {
            continue;
        }
        switch (e->Kind) {
        case ekPoint:
            if (Points) {
                EntityOps::CopyIdent(e, DstFirst, DstLast);
            }
            break;
        case ekPline:
            EntityOps::CopyIdent(e, DstFirst, DstLast);
            break;
        case ekGroup:
            CopySelectedRec(AsGroup(e)->First, All, Points, Explode, DstFirst, DstLast);
            break;
        case ekText:
            if (Explode) {
                TEnText::Explode(e, false, DstFirst, DstLast);
            }
            break;
        default:
            break;
        }
    }
}

void CopyMarkedRec(Adresa First, Adresa& DstFirst, Adresa& DstLast) {
    for (Adresa e = First; e != nullptr; e = e->Next) {
        if ((e->SavedFlags & FlagSelected) == 0) {
            continue;
        }
        switch (e->Kind) {
        case ekPoint:
        case ekPline:
            EntityOps::CopyIdent(e, DstFirst, DstLast);
            break;
        case ekGroup:
            CopyMarkedRec(AsGroup(e)->First, DstFirst, DstLast);
            break;
        case ekText:
            TEnText::Explode(e, false, DstFirst, DstLast);
            break;
        default:
            break;
        }
    }
}

void RenumberLayerRec(Adresa First, std::uint8_t OldLayer, std::uint8_t NewLayer) {
    for (Adresa e = First; e != nullptr; e = e->Next) {
        if (e->Kind == ekGroup) {
            RenumberLayerRec(AsGroup(e)->First, OldLayer, NewLayer);
        } else if (e->Layer == OldLayer) {
            e->Layer = NewLayer;
        }
    }
}

bool LayerIsFreeRec(Adresa First, std::uint8_t Layer) {
    for (Adresa e = First; e != nullptr; e = e->Next) {
        if (e->Kind == ekGroup ? !LayerIsFreeRec(AsGroup(e)->First, Layer) : e->Layer == Layer) {
            return false;
        }
    }
    return true;
}

void DeleteLayerRec(Adresa& First, Adresa& Last, std::uint8_t Layer) {
    for (Adresa e = First; e != nullptr;) {
        Adresa next = e->Next;
        if (e->Kind == ekGroup) {
            TGroupRec& g = *AsGroup(e);
            const bool hadChildren = g.First != nullptr;
            DeleteLayerRec(g.First, g.Last, Layer);
            if (hadChildren && g.First == nullptr) {
                EntDelete(e, First, Last);
            }
        } else if (e->Layer == Layer) {
            EntDelete(e, First, Last);
        }
        e = next;
    }
}

bool HasKindOnLayerRec(std::uint8_t Kind, std::uint8_t Layer, Adresa First) {
    for (Adresa e = First; e != nullptr; e = e->Next) {
        if (e->Kind == Kind && e->Layer == Layer) {
            return true;
        }
        if (e->Kind == ekGroup && HasKindOnLayerRec(Kind, Layer, AsGroup(e)->First)) {
            return true;
        }
    }
    return false;
}

void FindDirAll(Adresa First) {
    for (Adresa e = First; e != nullptr; e = e->Next) {
        switch (e->Kind) {
        case ekPline:
            TEnPline::FindDir(e);
            break;
        case ekSpace:
            TEnSpace::FindDir(e);
            break;
        case ekGroup:
            FindDirAll(AsGroup(e)->First);
            break;
        default:
            break;
        }
    }
}
