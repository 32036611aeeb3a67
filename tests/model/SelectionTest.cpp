/*
 * Checks how entities in the document list are selected, highlighted, counted, copied and removed
 * by layer. Each test builds a small list of points, lines and groups with the fixture's helpers,
 * runs an operation on it, then reads back entity flags, list links and the texts shown on
 * MainForm. The list's ends live in TMainVars, while the view, layer table and highlight array
 * live in Glob, so helpers, tests and tested calls all work on shared state. Build order matters:
 * the helpers append at the end, and several expectations depend on which entity comes first.
 */
#include "model/Selection.h"

#include "model/EntityFixture.h"
#include "model/EntityOps.h"
#include "model/UniGroup.h"
#include "model/UniPline.h"
#include "model/UniPoint.h"

#include <string>
#include <vector>

namespace {

// Works on the document list, which the global reset frees.
class SelectionTest : public EntityFixture {
protected:
    // References, not copies: a new head or tail written by a list function lands in TMainVars,
    // where calls that take no list argument, such as SelectEntities, work on it.
    Adresa& DocFirst = TMainVars.DataStart;
    Adresa& DocLast = TMainVars.DataEnd;

    // Relies on the new point being appended, so that the list's tail is the record just made.
    Adresa Point(Osy p, std::uint8_t layer = 1) {
        TEnPoint::Add(p, layer, DocFirst, DocLast);
        return DocLast;
    }
    Adresa Line(Osy a, Osy b, std::uint8_t layer = 1) {
        return TEnPline::LineAdd(a, b, layer, DocFirst, DocLast);
    }
    // Moves the records from first to the end of the document into a new group there.
    Adresa GroupFrom(Adresa first) {
        Adresa f = nullptr;
        Adresa l = nullptr;
        while (first != nullptr) {
            // Next is read before the record moves, because ListAppend relinks it into the other
            // list and it could no longer lead to the rest of the document.
            Adresa next = first->Next;
            ListRemove(first, DocFirst, DocLast);
            ListAppend(first, f, l);
            first = next;
        }
        Adresa g = GroupFromList(false, f, l);
        // The group is appended after its members have left, so it is the last record, and passing
        // it to GroupFrom again wraps that group alone.
        ListAppend(g, DocFirst, DocLast);
        return g;
    }
    // Walks the top level only: a selected child inside a group adds nothing, so tests that care
    // about children look at them through AsGroup.
    static int Selected() {
        int n = 0;
        for (Adresa a = TMainVars.DataStart; a != nullptr; a = a->Next) {
            n += EntityOps::IsSelected(a) ? 1 : 0;
        }
        return n;
    }
};

TEST_F(SelectionTest, PickTogglesOnlyTheFirstOfOverlappingEntities) {
    Adresa other = Point({50, 50});
    // Selected by hand and far outside the pick box, so it must stay selected; with the one entity
    // the pick adds, the caption reads 2.
    other->Flags |= FlagSelected;
    Adresa a = Point({10, 10});
    Adresa b = Point({10, 10});
    SelectEntities({9, 9}, {11, 11}, SelModePick);
    EXPECT_TRUE(EntityOps::IsSelected(a));
    EXPECT_FALSE(EntityOps::IsSelected(b));
    EXPECT_EQ(MainForm.PanelSelect.Caption, "2") << "the whole drawing's selection";
}

// A click takes the entity under the cursor, not the earlier one its box also reaches: an
// outline and a path 0.6 mm beside it, both within a pick box of half size 1.75 mm (7 pixels at
// 2 pixels a millimetre). What lies within half a pixel of the cursor is under it: the earlier
// of that. The highlight shows the same entity before the click.
TEST_F(SelectionTest, PickTakesTheNearestOfTheEntitiesItsBoxHits) {
    struct TCase {
        const char* Name;
        Extended PathY, ClickY;
        int Taken; // 0 the outline, 1 the path, 2 the point in a group
    };
    // Distances decide each case. A click at 11.2 is 1.2 from the outline and 0.6 from the path,
    // so the path wins. At 9.2 the grouped point is 0.5 away sideways and the outline 0.8, so the
    // group wins. In the last case the path is at distance 0, but the outline is 0.2 away, less
    // than half a pixel (0.25 mm), so list order decides.
    const TCase cases[] = {
        {"on the path", 10.6L, 10.6L, 1},
        {"on the outline", 10.6L, 10, 0},
        {"halfway: the earlier in the list", 10.6L, 10.3L, 0},
        {"beside the path, away from the outline", 10.6L, 11.2L, 1},
        {"on the grouped point", 10.6L, 9.2L, 2},
        {"on a path within half a pixel of the outline", 10.2L, 10.2L, 0},
    };
    Glob.SelectSize = 7;
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Name);
        // Each case starts from an empty document; leftovers would come earlier in the list and
        // could win the pick.
        ListFree(DocFirst, DocLast);
        const Adresa outline = Line({0, 10}, {40, 10});
        const Adresa path = Line({0, k.PathY}, {40, k.PathY});
        const Adresa group = GroupFrom(Point({20.5L, 9.2L}));
        const Adresa taken[] = {outline, path, group};
        const Osy lo{20 - 1.75L, k.ClickY - 1.75L};
        const Osy hi{20 + 1.75L, k.ClickY + 1.75L};
        // The highlight is collected before the click, since it skips entities that are already
        // selected.
        CollectHighlight(lo, hi, SelModePick);
        EXPECT_EQ(Glob.HighLightAdrArr, std::vector<Adresa>{taken[k.Taken]});
        SelectEntities(lo, hi, SelModePick);
        EXPECT_EQ(Selected(), 1);
        EXPECT_TRUE(EntityOps::IsSelected(taken[k.Taken]));
        // A second click there gives it back: the selected one is still the nearest.
        SelectEntities(lo, hi, SelModePick);
        EXPECT_EQ(Selected(), 0);
    }
}

TEST_F(SelectionTest, WindowTogglesWhatLiesInsideAndShowsTheCount) {
    Adresa a = Point({10, 10});
    Point({50, 50});
    Point({90, 90});
    SelectEntities({0, 0}, {20, 20}, SelModeWindow);
    EXPECT_TRUE(EntityOps::IsSelected(a));
    EXPECT_EQ(MainForm.PanelSelect.Caption, "1");
    EXPECT_EQ(MainForm.labObjAdr, AdrText(a));
    // The same window again must undo the first call: selection toggles instead of being set, and
    // the caption drops back to 0.
    SelectEntities({0, 0}, {20, 20}, SelModeWindow);
    EXPECT_FALSE(EntityOps::IsSelected(a));
    EXPECT_EQ(MainForm.PanelSelect.Caption, "0");
}

TEST_F(SelectionTest, WindowNeedsTheWholeEntityCrossingOnlyATouch) {
    struct TCase {
        std::string Name;
        std::uint8_t Mode;
        bool LineHit, GroupHit;
    };
    const TCase cases[] = {
        {"window", SelModeWindow, false, false},
        {"crossing", SelModeCrossing, true, true},
    };
    for (const TCase& k : cases) {
        ListFree(DocFirst, DocLast);
        Adresa line = Line({10, 10}, {40, 10});
        Adresa g0 = Point({12, 20});
        Point({60, 60});
        // Takes g0 and the point after it, so the group has one member inside the first box, at
        // (12, 20), and one outside, at (60, 60).
        Adresa g = GroupFrom(g0);
        SelectEntities({0, 0}, {20, 30}, k.Mode);
        EXPECT_EQ(EntityOps::IsSelected(line), k.LineHit) << k.Name;
        EXPECT_EQ(EntityOps::IsSelected(g), k.GroupHit) << k.Name;
        // The larger box holds everything, so both modes hit and toggle. What the first call
        // selected is now cleared, and what it left alone is now selected, hence the negated
        // expectation.
        SelectEntities({0, 0}, {70, 70}, k.Mode);
        EXPECT_EQ(EntityOps::IsSelected(line), !k.LineHit) << k.Name << ": all inside";
    }
}

TEST_F(SelectionTest, SortingViewSkipsOtherLayers) {
    Glob.View = vSort;
    Glob.LayerDraw = 2;
    // On layer 3 while layer 2 is the one being sorted. It starts selected so that both a wrong
    // toggle and a wrong count would show.
    Adresa off = Point({10, 10}, 3);
    off->Flags |= FlagSelected;
    Adresa on = Point({10, 10}, 2);
    SelectEntities({0, 0}, {20, 20}, SelModeWindow);
    EXPECT_TRUE(EntityOps::IsSelected(off)) << "not toggled";
    EXPECT_TRUE(EntityOps::IsSelected(on));
    EXPECT_EQ(MainForm.PanelSelect.Caption, "1") << "nor counted";
}

TEST_F(SelectionTest, HighlightCollectsWithoutSelecting) {
    MainForm.Debug = true;
    Adresa a = Point({10, 10});
    Adresa sel = Point({11, 11});
    sel->Flags |= FlagSelected;
    Adresa b = Point({12, 12});
    Point({80, 80});
    CollectHighlight({0, 0}, {20, 20}, SelModeWindow);
    EXPECT_EQ(Glob.HighLightAdrArr, (std::vector<Adresa>{a, b})) << "the selected one is skipped";
    EXPECT_FALSE(EntityOps::IsSelected(a));
    // Debug mode writes one line for each collected entity, so the skipped selected point and the
    // one outside the box leave no line.
    ASSERT_EQ(MainForm.MemoDebugOps.size(), 2u);
    EXPECT_EQ(MainForm.MemoDebugOps[0], "Adr:" + AdrText(a) + " Typ:1");
    // The box is centred on (10, 10), exactly where the first point lies. The pick replaces the
    // two entries of the window call with that single one.
    CollectHighlight({0, 0}, {20, 20}, SelModePick);
    EXPECT_EQ(Glob.HighLightAdrArr, (std::vector<Adresa>{a}));
    HighlightAdd(a);
    HighlightAdd(b);
    EXPECT_EQ(Glob.HighLightAdrArr, (std::vector<Adresa>{a, b})) << "no entry twice";
    EXPECT_TRUE(HighlightContains(b));
    EXPECT_FALSE(HighlightContains(sel));
}

TEST_F(SelectionTest, EnvelopeOfTheSelection) {
    SelectionEnvelope();
    // With nothing selected the minimum corner lies above the maximum corner, which is how a
    // caller can tell an empty envelope from a real one.
    EXPECT_EQ(TMainVars.SelEnv1, (Osy{10000, 10000})) << "nothing selected: inverted box";
    EXPECT_EQ(TMainVars.SelEnv3, (Osy{-10000, -10000}));

    Point({3, 4})->Flags |= FlagSelected;
    Point({50, 50});
    SelectionEnvelope();
    // A single point has no extent, so all four corners fall on it; the unselected point at (50,
    // 50) must not widen the box.
    for (const Osy& c :
         {TMainVars.SelEnv1, TMainVars.SelEnv2, TMainVars.SelEnv3, TMainVars.SelEnv4}) {
        EXPECT_EQ(c, (Osy{3, 4}));
    }
}

// Geometry beyond 10 m used to keep a corner at the fixed starting box; an empty selected
// group must not pull the box to its starting values either.
TEST_F(SelectionTest, EnvelopeOfFarGeometryHasItsTrueCorners) {
    ListAppend(EntNewGroup(1, nullptr, nullptr, 0), DocFirst, DocLast);
    DocLast->Flags |= FlagSelected;
    Point({20000, 15000})->Flags |= FlagSelected;
    Line({25000, 12000}, {30000, 16000})->Flags |= FlagSelected;
    SelectionEnvelope();
    // The corners run counterclockwise from the lower left. The left edge, 20000, comes from the
    // point and the other three edges from the line. A minimum that started at 10000 would never
    // move up to these values.
    EXPECT_EQ(TMainVars.SelEnv1, (Osy{20000, 12000}));
    EXPECT_EQ(TMainVars.SelEnv2, (Osy{30000, 12000}));
    EXPECT_EQ(TMainVars.SelEnv3, (Osy{30000, 16000}));
    EXPECT_EQ(TMainVars.SelEnv4, (Osy{20000, 16000}));
}

TEST_F(SelectionTest, SaveThenXorLeavesNothingSelected) {
    Point({1, 1})->Flags |= FlagSelected;
    Point({2, 2});
    SaveSelection();
    EXPECT_EQ(DocFirst->SavedFlags & FlagSelected, FlagSelected);
    // Flags equal to their saved copies cancel out: the selected point gives 1 xor 1 and the other
    // 0 xor 0, so both end unselected.
    SelectionXorSaved();
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(MainForm.PanelSelect.Caption, "0");
}

TEST_F(SelectionTest, CountSelectedListsAddressesInDebugMode) {
    MainForm.Debug = true;
    Adresa a = Point({1, 1});
    a->Flags |= FlagSelected;
    Point({2, 2});
    CountSelected();
    EXPECT_EQ(MainForm.PanelSelect.Caption, "1");
    EXPECT_EQ(MainForm.MemoDebugOps, (std::vector<std::string>{AdrText(a)}));
}

TEST_F(SelectionTest, MarkAndUnmarkGoInDepth) {
    Adresa g = GroupFrom(Point({1, 1}));
    Point({2, 2});
    MarkSelectedRec(DocFirst);
    EXPECT_TRUE(EntityOps::IsSelected(g));
    EXPECT_TRUE(EntityOps::IsSelected(AsGroup(g)->First));
    // Two top-level records, the group and the loose point; the marked child is checked separately
    // above.
    EXPECT_EQ(Selected(), 2);
    UnmarkSelectedRec(DocFirst);
    EXPECT_FALSE(EntityOps::IsSelected(AsGroup(g)->First));
    EXPECT_EQ(Selected(), 0);
}

TEST_F(SelectionTest, CopySelectedTakesShownPolylinesAndOptionalPoints) {
    Glob.TabLayer[5].Show = false;
    Glob.TabLayer[LayerOrig].Show = false;
    Adresa shown = Line({0, 0}, {1, 0}, 1);
    Line({0, 0}, {2, 0}, 5);         // hidden layer
    Line({0, 0}, {3, 0}, LayerOrig); // always counts as shown
    Point({1, 1});
    Adresa inGroup = Line({0, 0}, {4, 0}, 1);
    GroupFrom(inGroup);
    Adresa df = nullptr;
    Adresa dl = nullptr;
    // The first flag takes entities whether selected or not. The grouped line arrives as a plain
    // polyline in the flat result, so the lengths are 1, 3 and 4, without the 2 on the hidden
    // layer.
    CopySelectedRec(DocFirst, true, false, false, df, dl);
    std::vector<Extended> lengths;
    for (Adresa a = df; a != nullptr; a = a->Next) {
        ASSERT_EQ(a->Kind, ekPline) << "no point without Points";
        lengths.push_back(TEnPline::Length(a));
    }
    EXPECT_EQ(lengths, (std::vector<Extended>{1, 3, 4}));
    ListFree(df, dl);

    shown->Flags |= FlagSelected;
    DocFirst->Next->Next->Next->Flags |= FlagSelected; // the point
    // Now only selected entities count, and points are let in: the line and the point qualify. The
    // list ends are reused, which relies on ListFree leaving both empty.
    CopySelectedRec(DocFirst, false, true, false, df, dl);
    EXPECT_EQ(ListCount(df), 2);
    EXPECT_EQ(dl->Kind, ekPoint);
    EXPECT_TRUE(EntityOps::IsSelected(df)) << "exact copies";
    ListFree(df, dl);
}

TEST_F(SelectionTest, CopyMarkedTakesThePreviousSelection) {
    Adresa a = Point({1, 1});
    // Only SavedFlags is set and the current selection stays empty, so a copy that looked at Flags
    // would find nothing.
    a->SavedFlags = FlagSelected;
    Point({2, 2});
    Adresa g = GroupFrom(Line({0, 0}, {1, 1}));
    g->SavedFlags = FlagSelected;
    AsGroup(g)->First->SavedFlags = FlagSelected;
    Adresa df = nullptr;
    Adresa dl = nullptr;
    CopyMarkedRec(DocFirst, df, dl);
    // The marked group is not copied as a record; its marked line is, which makes two entries with
    // the group's content at the end.
    ASSERT_EQ(ListCount(df), 2);
    EXPECT_EQ(df->Kind, ekPoint);
    EXPECT_EQ(dl->Kind, ekPline);
    ListFree(df, dl);
}

TEST_F(SelectionTest, DeleteLayerInGroups) {
    Adresa both5 = Line({0, 0}, {1, 0}, 5);
    Line({0, 0}, {2, 0}, 5);
    GroupFrom(both5);
    Adresa mixed = Line({0, 0}, {3, 0}, 5);
    Line({0, 0}, {4, 0}, 6);
    Adresa kept = GroupFrom(mixed);
    Adresa inner = GroupFrom(Line({0, 0}, {5, 0}, 5));
    GroupFrom(inner); // a group whose only child empties
    Point({1, 1}, 5);
    Adresa other = Point({1, 1}, 7);
    // The list's first record, a group holding nothing but layer 5, disappears too, so the call
    // must move DocFirst as well as unlink records.
    DeleteLayerRec(DocFirst, DocLast, 5);
    ASSERT_EQ(ListCount(DocFirst), 2);
    EXPECT_EQ(DocFirst, kept);
    EXPECT_EQ(DocLast, other);
    ASSERT_EQ(ListCount(AsGroup(kept)->First), 1);
    EXPECT_EQ(AsGroup(kept)->First->Layer, 6);
    // Removing the group's first child must update the group's own ends; with one child left, both
    // point to it.
    EXPECT_EQ(AsGroup(kept)->First, AsGroup(kept)->Last);
}

TEST_F(SelectionTest, LayerPassesLookIntoGroups) {
    Adresa g = GroupFrom(Line({0, 0}, {1, 0}, 3));
    // The group gets a different layer from its line, so a pass that confuses the record with its
    // content gives a visibly wrong answer.
    g->Layer = 4;
    EXPECT_FALSE(LayerIsFreeRec(DocFirst, 3));
    EXPECT_TRUE(LayerIsFreeRec(DocFirst, 4)) << "a group's own layer does not count";
    EXPECT_TRUE(LayerIsFreeRec(nullptr, 3));
    EXPECT_TRUE(HasKindOnLayerRec(ekGroup, 4, DocFirst)) << "the group record itself";
    EXPECT_TRUE(HasKindOnLayerRec(ekPline, 3, DocFirst));
    EXPECT_FALSE(HasKindOnLayerRec(ekPoint, 3, DocFirst));
    RenumberLayerRec(DocFirst, 3, 7);
    EXPECT_EQ(AsGroup(g)->First->Layer, 7);
    EXPECT_EQ(g->Layer, 4);
}

TEST_F(SelectionTest, FindDirAllFixesPolylinesInDepth) {
    Adresa top = TEnPline::RectangleAdd({0, 0}, {10, 10}, 1, DocFirst, DocLast);
    Adresa nested = TEnPline::RectangleAdd({20, 0}, {30, 10}, 1, DocFirst, DocLast);
    GroupFrom(nested);
    // Both rectangles have the same size and drawing direction, so the flags RectangleAdd gave the
    // first serve as the expected value for both.
    const std::uint8_t want = AsPline(top)->DirFlags;
    ASSERT_EQ(want & DirClosed, DirClosed);
    AsPline(top)->DirFlags = 0;
    AsPline(nested)->DirFlags = 0;
    FindDirAll(DocFirst);
    EXPECT_EQ(AsPline(top)->DirFlags, want);
    EXPECT_EQ(AsPline(nested)->DirFlags, want);
}

} // namespace
