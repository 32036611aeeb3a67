/*
 * Checks what InitView writes into the global layer table, the direction and order settings and
 * the main form's captions, and what it leaves as it found it. Each test calls InitView once and
 * then reads the results back from Glob, MainForm or the log. Values planted to be overwritten or
 * kept must be in place before that call. Rows 1 to 64 of the table are the tool layers, rows 65
 * to 68 the special layers, and row 0 stays blank.
 */
#include "mainwin/LayerTable.h"

#include "mainwin/FormState.h"
#include "mainwin/Texts.h"
#include "model/Global.h"
#include "support/Fixture.h"

#include <string>
#include <vector>

namespace {

using LayerTableTest = LumenarchTest;

// Colours hold red in the lowest byte and blue in the third, the reverse of the usual RRGGBB
// order.
constexpr int Red = 0x0000FF;
constexpr int Yellow = 0x00FFFF;
constexpr int Lime = 0x00FF00;
constexpr int Aqua = 0xFFFF00;
constexpr int Blue = 0xFF0000;
constexpr int Fuchsia = 0xFF00FF;
constexpr int White = 0xFFFFFF;
constexpr int Silver = 0xC0C0C0;

TEST_F(LayerTableTest, ToolLayersAreShownNamedAndColouredInEights) {
    // What a previous run may have left: InitView must set every tool layer regardless.
    Glob.TabLayer[3] = TLayer{"old", false, true, 0x123456, 0};
    InitView();
    struct Case {
        int Layer;
        int Color;
    };
    // The eight colours repeat, so layer n takes entry (n - 1) % 8: layer 33 gives 0, Red, and
    // layer 63 gives 6, White. The cases cover one full round, the first wrap at 9 and the end of
    // the range.
    const Case cases[] = {{1, Red},     {2, Yellow}, {3, Lime},   {4, Aqua},   {5, Blue},
                          {6, Fuchsia}, {7, White},  {8, Silver}, {9, Red},    {16, Silver},
                          {17, Red},    {33, Red},   {57, Red},   {63, White}, {64, Silver}};
    for (const Case& c : cases) {
        SCOPED_TRACE("layer " + std::to_string(c.Layer));
        const TLayer& layer = Glob.TabLayer[static_cast<std::size_t>(c.Layer)];
        EXPECT_EQ(layer.Color, c.Color);
    }
    // This pass includes row 3, whose planted name and flags are all the opposite of what is
    // expected here.
    for (int n = 1; n <= 64; ++n) {
        SCOPED_TRACE("layer " + std::to_string(n));
        const TLayer& layer = Glob.TabLayer[static_cast<std::size_t>(n)];
        EXPECT_EQ(layer.Name, "T" + std::to_string(n));
        EXPECT_TRUE(layer.Show);
        EXPECT_FALSE(layer.Apply);
    }
}

TEST_F(LayerTableTest, SpecialLayersAreNamedButKeepTheirStartValues) {
    InitView();
    const char* names[] = {"Mat", "Upin", "Koty", "Orig"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        // Index i maps to rows 65 to 68, so "Orig" is row 68, the layer that becomes active.
        const TLayer& layer = Glob.TabLayer[static_cast<std::size_t>(65 + i)];
        EXPECT_EQ(layer.Name, names[i]);
        EXPECT_FALSE(layer.Show);
        EXPECT_FALSE(layer.Apply);
        EXPECT_EQ(layer.Color, 0);
    }
    const TLayer& row0 = Glob.TabLayer[0];
    EXPECT_TRUE(row0.Name.empty());
    EXPECT_FALSE(row0.Show);
    EXPECT_EQ(row0.Color, 0);
}

TEST_F(LayerTableTest, ActiveLayerIsOrigAndTheStatusLineShowsIt) {
    // A start value other than 68 shows that InitView sets the active layer itself.
    Glob.LayerDraw = 5;
    InitView();
    EXPECT_EQ(Glob.LayerDraw, 68);
    EXPECT_EQ(MainForm.Panel_L_D.Caption, "Hlad");
    EXPECT_EQ(MainForm.PanelDraw.Caption, "Orig");
    EXPECT_EQ(MainForm.PanelDraw.Color, 0);
}

TEST_F(LayerTableTest, NamesComeFromTheLanguageTexts) {
    // The texts must be replaced first, because InitView copies them into the table and captions
    // when it runs.
    ASSERT_TRUE(ReplaceLanguageText("ViewDg", "StrLayer68Name", "Origin"));
    ASSERT_TRUE(ReplaceLanguageText("MainForm", "StrLayer", "Layer"));
    InitView();
    EXPECT_EQ(Glob.TabLayer[68].Name, "Origin");
    EXPECT_EQ(MainForm.PanelDraw.Caption, "Origin");
    EXPECT_EQ(MainForm.Panel_L_D.Caption, "Layer");
}

TEST_F(LayerTableTest, FieldsOfTheDrawingAndTheSettingsAreLeftAlone) {
    Glob.TabLayer[5].Use = 1;
    // Both values differ from the start values of a special layer, so a reset by InitView would
    // show.
    Glob.TabLayer[66].Show = true;
    Glob.TabLayer[66].Color = Blue;
    Glob.Sort.InGroup = true;
    Glob.Sort.Index = 42;
    InitView();
    EXPECT_EQ(Glob.TabLayer[5].Use, 1);
    // Row 6 was not touched, which shows that the 1 in row 5 is the planted value and not one
    // InitView gives to tool layers.
    EXPECT_EQ(Glob.TabLayer[6].Use, 0);
    EXPECT_TRUE(Glob.TabLayer[66].Show);
    EXPECT_EQ(Glob.TabLayer[66].Color, Blue);
    EXPECT_TRUE(Glob.Sort.InGroup);
    EXPECT_EQ(Glob.Sort.Index, 42);
}

TEST_F(LayerTableTest, DirectionStylesAndOrderSettings) {
    InitView();
    // Left-turning, right-turning, open, self-crossing, texts.
    const int directColors[] = {Red, Lime, Yellow, Fuchsia, Aqua};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("direction style " + std::to_string(i + 1));
        EXPECT_TRUE(Glob.Direct[static_cast<std::size_t>(i)].Show);
        EXPECT_EQ(Glob.Direct[static_cast<std::size_t>(i)].Color, directColors[i]);
    }
    EXPECT_FALSE(Glob.Sort.Prejezdy);
    EXPECT_TRUE(Glob.Sort.Cisla);
    EXPECT_EQ(Glob.Sort.PointColor, Yellow);
    EXPECT_EQ(Glob.Sort.PlineColor, Red);
    EXPECT_EQ(Glob.Sort.TextColor, Aqua);
    EXPECT_EQ(Glob.Sort.GroupColor, Lime);
    EXPECT_EQ(Glob.Sort.SpaceColor, Fuchsia);
}

TEST_F(LayerTableTest, LogsItsLine) {
    InitView();
    // The whole log is compared, so an extra line fails as well as a missing one.
    EXPECT_EQ(LogMessages(), std::vector<std::string>{"Sys:Init View"});
}

} // namespace
