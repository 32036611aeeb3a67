// The layer panel's rows: which layers count as used, the row mapping of the two pages, the
// active-layer marks and the panel's buttons.
#include "mainwin/LayerRows.h"

#include "ViewFixture.h"
#include "mainwin/Texts.h"

// Each test sets layer state in Glob or adds entities to the drawing, runs one of the panel's
// handlers, and reads the outcome from the panel's row data, the form's captions or Glob itself.
// UpdateLayPanel carries changes made directly in Glob or the entity list over to the rows, so
// such tests call it before reading them. Tool rows are numbered from 1 within the shown page,
// while their entries in Rows start at 0.
class LayerRowsTest : public ViewTest {
protected:
    static Adresa Add(Adresa e) {
        ListAppend(e, TMainVars.DataStart, TMainVars.DataEnd);
        return e;
    }
    // Returned by reference, so a read after a refresh or a click sees the current rows.
    static const TLayPanelView& View() { return MainForm.LayRows; }
};

TEST_F(LayerRowsTest, AGroupMarksItsChildrensLayersNotItsOwn) {
    Adresa first = nullptr;
    Adresa last = nullptr;
    ListAppend(EntNewPoint(7, {0, 0}), first, last);
    ListAppend(EntNewPoint(9, {1, 0}), first, last);
    Add(EntNewGroup(5, first, last, 2));
    Add(EntNewPoint(0, {2, 0}));
    Glob.TabLayer[12].Use = 1; // stale: the refresh clears it
    UpdateLayPanel();
    // Going through every layer also proves that the group's own layer 5 stays unused and that the
    // stale mark on 12 is gone.
    for (int layer = 0; layer < LayerCount; ++layer) {
        const bool used = layer == 7 || layer == 9 || layer == 0;
        EXPECT_EQ(Glob.TabLayer[static_cast<std::size_t>(layer)].Use, used ? 1 : 0) << layer;
    }
    // On the low page layer n is at index n - 1, so these are layer 7, used by a child, and layer
    // 5, the group's own.
    EXPECT_EQ(View().Rows[6].Image, 1);
    EXPECT_EQ(View().Rows[4].Image, 0);
}

TEST_F(LayerRowsTest, RowsFollowThePageAndTheActiveMarkItsRow) {
    struct Case {
        const char* name;
        bool high;
        std::uint8_t active;
        bool draw1, draw2;
        int special, row;
    };
    // Draw2Row is the row within the page, 0 when the active tool layer is not on it: layer 40 on
    // the high page gives 40 - 32 = 8, layer 3 there gives 0. Draw1Special is an index into
    // Special, -1 for none.
    const Case cases[] = {
        {"tool layer on the low page", false, 3, false, true, -1, 3},
        {"tool layer on the other page", true, 3, false, false, -1, 0},
        {"high page", true, 40, false, true, -1, 8},
        {"Orig", false, LayerOrig, true, false, 3, 0},
        {"layer 0", false, 0, false, false, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Glob.ViewHighLayer = c.high;
        Glob.LayerDraw = c.active;
        UpdateLayPanel();
        EXPECT_EQ(View().Rows[0].Label, c.high ? "33" : "1");
        EXPECT_EQ(View().Rows[31].Layer, c.high ? 64 : 32);
        EXPECT_EQ(View().Special[3].Layer, LayerOrig);
        EXPECT_EQ(View().Draw1Visible, c.draw1);
        EXPECT_EQ(View().Draw2Visible, c.draw2);
        EXPECT_EQ(View().Draw1Special, c.special);
        EXPECT_EQ(View().Draw2Row, c.row);
        // The caption names the active layer even when neither mark is visible.
        EXPECT_EQ(MainForm.PanelDraw.Caption, Glob.TabLayer[c.active].Name);
    }
}

TEST_F(LayerRowsTest, ClicksOnRowsChangeTheActiveLayerVisibilityAndColour) {
    Glob.ViewHighLayer = true;
    Glob.TabLayer[37].Show = false;
    // Row 5 of the high page is layer 32 + 5 = 37.
    LayerRowClick(TLayButton::Left, 5);
    EXPECT_EQ(Glob.LayerDraw, 37);
    EXPECT_TRUE(Glob.TabLayer[37].Show);

    // A right click on a tool row leaves a hidden layer hidden and the active layer alone.
    Glob.TabLayer[34].Show = false;
    LayerRowClick(TLayButton::Right, 2);
    EXPECT_FALSE(Glob.TabLayer[34].Show);
    EXPECT_EQ(Glob.LayerDraw, 37);
    // On a special row it only shows the layer.
    Glob.TabLayer[LayerUpin].Show = false;
    // A special row is passed by its layer number, and the page's offset of 32 is not added to it.
    LayerRowClick(TLayButton::Right, LayerUpin);
    EXPECT_TRUE(Glob.TabLayer[LayerUpin].Show);
    EXPECT_EQ(Glob.LayerDraw, 37);

    // A cancelled colour dialog still shows the layer.
    Glob.TabLayer[33].Show = false;
    const int before = Glob.TabLayer[33].Color;
    LayerRowClick(TLayButton::Middle, 1);
    EXPECT_EQ(Glob.TabLayer[33].Color, before);
    EXPECT_TRUE(Glob.TabLayer[33].Show);
    // The queued colour answers the next colour dialog; the click before had none queued.
    Ui.Colors.push_back(0x123456);
    LayerRowClick(TLayButton::Middle, 1);
    EXPECT_EQ(Glob.TabLayer[33].Color, 0x123456);

    ToggleLayerVisible(1);
    EXPECT_FALSE(Glob.TabLayer[33].Show);
    const bool orig = Glob.TabLayer[LayerOrig].Show;
    ToggleLayerVisible(LayerOrig);
    EXPECT_EQ(Glob.TabLayer[LayerOrig].Show, !orig);
}

TEST_F(LayerRowsTest, PanelButtons) {
    const auto shown = [] {
        int n = 0;
        // Counting starts at layer 1, so the full count is LayerCount - 1.
        for (int layer = 1; layer < LayerCount; ++layer) {
            n += Glob.TabLayer[static_cast<std::size_t>(layer)].Show ? 1 : 0;
        }
        return n;
    };
    Glob.TabLayer[0].Show = true;
    SpBtnAllClick();
    EXPECT_EQ(shown(), 0);
    EXPECT_TRUE(Glob.TabLayer[0].Show); // layer 0 is not touched
    SpBtnAllClick();
    EXPECT_EQ(shown(), LayerCount - 1);

    // With only layer 4 hidden, inverting leaves it the only one shown; inverting again restores
    // all but that one.
    Glob.TabLayer[4].Show = false;
    SpBtnInvertClick();
    EXPECT_EQ(shown(), 1);
    EXPECT_TRUE(Glob.TabLayer[4].Show);
    SpBtnInvertClick();
    EXPECT_EQ(shown(), LayerCount - 2);

    // The cycle is checked from a fixed start, and five clicks return to it, which the caption
    // check below relies on.
    Glob.View = vLayer;
    const TView order[] = {vDir, vToolUp, vToolDn, vSort, vLayer};
    for (TView expected : order) {
        SpBtnStyleClick();
        EXPECT_EQ(Glob.View, expected);
    }
    EXPECT_EQ(MainForm.Panel_L_D.Caption, StrLayer);

    SpBtnLoHiClick();
    EXPECT_TRUE(Glob.ViewHighLayer);
    EXPECT_EQ(View().Rows[0].Layer, 33);
}

TEST_F(LayerRowsTest, TheHintShowsOnlyForAUsedToolLayer) {
    Glob.Tool[6].Tnum = 4;
    Glob.Tool[6].Dnum = 2;
    Glob.Tool[6].JmNastroje = "Fréza 6";
    UpdateLayPanel();
    LayerRowHintShow(6);
    EXPECT_FALSE(View().HintVisible);
    Add(EntNewPoint(6, {0, 0}));
    // Appending the point does not mark layer 6 as used; the refresh does, and the hint depends on
    // that mark.
    UpdateLayPanel();
    LayerRowHintShow(6);
    EXPECT_TRUE(View().HintVisible);
    EXPECT_EQ(View().HintTDnum, "T4D2");
    EXPECT_EQ(View().HintTname, "Nástroj:Fréza 6");
    // The hovered layer is stored as 100 plus its number, here 100 + 6; hiding the hint sets it
    // back to 0.
    EXPECT_EQ(Glob.DrawHighLight, 106);
    LayerRowHintHide();
    EXPECT_FALSE(View().HintVisible);
    EXPECT_EQ(Glob.DrawHighLight, 0);
}
