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
#include <iterator>
#include <string>
#include <vector>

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

// How often the search for the nearest entity halves its span of box sizes.
constexpr int PickRefinements = 10;

// The entity a click takes. What the box hits within half a pixel of its centre lies under the
// cursor: the earliest of it in the list. Else the nearest of what the box hits (the smallest
// box about the same centre that still hits something, found by halving the span of sizes), so
// that a click on the nearer of two close outlines (a contour path and its source) takes that
// one rather than the earlier in the list; the earliest among those equally near. SkipSelected
// leaves the selected ones out (the highlight shows what a click would add). Null when the box
// hits nothing.
Adresa PickTarget(const Osy& Min, const Osy& Max, bool SkipSelected) {
    std::vector<Adresa> hit;
    for (Adresa e = TMainVars.DataStart; e != nullptr; e = e->Next) {
        if (Considered(e) && !(SkipSelected && EntityOps::IsSelected(e)) &&
            EntityOps::Hits(e, Min, Max, false)) {
            hit.push_back(e);
        }
    }
    const Osy centre{(Min.x + Max.x) / 2, (Min.y + Max.y) / 2};
    const Osy half{(Max.x - Min.x) / 2, (Max.y - Min.y) / 2};
    std::vector<Adresa> nearer;
    // The entities of `hit` that a box of this fraction of the pick box hits, into `hit` when
    // there are any.
    const auto narrow = [&](Extended f) {
        const Osy lo{centre.x - half.x * f, centre.y - half.y * f};
        const Osy hi{centre.x + half.x * f, centre.y + half.y * f};
        nearer.clear();
        std::copy_if(hit.begin(), hit.end(), std::back_inserter(nearer),
                     [&](Adresa e) { return EntityOps::Hits(e, lo, hi, false); });
        if (nearer.empty()) {
            return false;
        }
        hit.swap(nearer);
        return true;
    };
    // The box is SelectSize pixels wide: half a pixel is this fraction of its half.
    const Extended underCursor = 1 / static_cast<Extended>(std::max<int>(Glob.SelectSize, 1));
    if (hit.size() > 1 && !narrow(underCursor)) {
        Extended none = underCursor; // fractions of the box: nothing is hit at `none`,
        Extended some = 1;           // the entities of `hit` are at `some`
        for (int k = 0; k < PickRefinements && hit.size() > 1; ++k) {
            const Extended f = (none + some) / 2;
            (narrow(f) ? some : none) = f;
        }
    }
    return hit.empty() ? nullptr : hit.front();
}

bool ShownForCopy(Adresa e) {
    return e->Layer == LayerOrig || EntityStyle::LayerShown(e->Layer);
}

} // namespace

void SelectEntities(const Osy& Min, const Osy& Max, std::uint8_t Mode) {
    int count = 0;
    const Adresa target = Mode == SelModePick ? PickTarget(Min, Max, false) : nullptr;
    for (Adresa e = TMainVars.DataStart; e != nullptr; e = e->Next) {
        if (!Considered(e)) {
            continue;
        }
        bool now = EntityOps::IsSelected(e);
        if (Mode != SelModePick || e == target) {
            now = EntityOps::Select(e, Min, Max, Mode == SelModeWindow);
            if (now && e->Kind == ekGroup) {
                TEnGroup::Draw(e, EntityStyle::FormCanvas());
            }
        }
        if (now) {
            ++count;
            MainForm.labObjAdr = AdrText(e);
        }
    }
    ShowSelectedCount(count);
}

void CollectHighlight(const Osy& Min, const Osy& Max, std::uint8_t Mode) {
    Glob.HighLightAdrArr.clear();
    if (Mode == SelModePick) {
        if (const Adresa target = PickTarget(Min, Max, true)) {
            AppendHighlight(target);
        }
        return;
    }
    for (Adresa e = TMainVars.DataStart; e != nullptr; e = e->Next) {
        if (!Considered(e) || EntityOps::IsSelected(e)) {
            continue;
        }
        if (EntityOps::RawSelect(e, Min, Max, Mode == SelModeWindow)) {
            AppendHighlight(e);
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
