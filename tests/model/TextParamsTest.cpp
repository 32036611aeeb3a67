/*
 * Checks the starting values of the shared text styles, then how one justify byte yields a row, a
 * column and three style flags.
 */
#include "model/TextParams.h"

#include "support/Fixture.h"

namespace {

using TextParamsTest = LumenarchTest;

TEST_F(TextParamsTest, StyleDefaultsAndDimensionStyleCopy) {
    EXPECT_EQ(TextStyle.JmFontu, "MF01.SHP");
    EXPECT_EQ(TextStyle.Vyska, 5);
    EXPECT_EQ(TextStyle.WidthFactor, 1);
    EXPECT_EQ(TextStyle.MeziRadky, 10);
    EXPECT_EQ(TextStyle.Origin, (Osy{0, 10}));
    // Compared with TextStyle rather than with literals, so a changed default must reach both
    // styles.
    EXPECT_EQ(DimTextStyle.JmFontu, TextStyle.JmFontu);
    EXPECT_EQ(DimTextStyle.Vyska, TextStyle.Vyska);
    EXPECT_TRUE(WorkText.JmFontu.empty());
}

TEST_F(TextParamsTest, JustifyByteDecoding) {
    struct Case {
        const char* Name;
        std::uint8_t Justify;
        int Row, Column;
        bool TrueType, Bold, Italic;
    };
    // The low bits number the cells row by row, three to a row: 8 gives row 8 / 3 = 2 and column 8
    // % 3 = 2. The high bits must not leak into either, and 0x40 and 0x20 count only beside 0x80.
    const Case cases[] = {
        {"left end of the base line", 0, 0, 0, false, false, false},
        {"middle of the text box", 4, 1, 1, false, false, false},
        {"top right", 8, 2, 2, false, false, false},
        {"bold italic TrueType centred", 0x80 | 0x40 | 0x20 | 4, 1, 1, true, true, true},
        {"style bits without TrueType mean nothing", 0x40 | 0x20 | 2, 0, 2, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ParText t;
        t.Justify = c.Justify;
        EXPECT_EQ(JustifyRow(t), c.Row);
        EXPECT_EQ(JustifyColumn(t), c.Column);
        EXPECT_EQ(IsTrueTypeText(t), c.TrueType);
        EXPECT_EQ(IsBoldText(t), c.Bold);
        EXPECT_EQ(IsItalicText(t), c.Italic);
    }
}

} // namespace
