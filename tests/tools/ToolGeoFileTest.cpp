// Tool geometry files: the layer tool saved and loaded through the dialogs' steps, the name the
// file gets, and the lines a reader must pass over.
#include "tools/ToolGeoFile.h"

#include "ToolFileFixture.h"
#include "ToolSectionFixture.h"
#include "support/Fixture.h"
#include "tools/ToolData.h"

namespace {

class ToolGeoFileTest : public LumenarchTest {};

// Only the last extension is replaced, whatever its letter case, so "a.b.Tool" keeps its inner dot
// and becomes "a.b.geo"; a name without an extension gets one appended.
TEST_F(ToolGeoFileTest, NameTakesTheGeoExtension) {
    EXPECT_EQ(GeoFileName("/t/cutter.tool"), "/t/cutter.geo");
    EXPECT_EQ(GeoFileName("/t/cutter"), "/t/cutter.geo");
    EXPECT_EQ(GeoFileName("/t/a.b.Tool"), "/t/a.b.geo");
}

TEST_F(ToolGeoFileTest, SavedToolLoadsBack) {
    FillTool(ToolCopy[3], 3);
    // Neither the cone height nor the TID appears in the expected lines below, so the values set
    // here must not reach slot 5 on loading.
    ToolCopy[3].VyskaKuzele = 7;
    ToolCopy[3].TID = 12;
    Ui.FileNames.push_back((ProgramDir / "cutter.tool").string());
    ASSERT_TRUE(SaveToolGeo(3));
    const std::string file = (ProgramDir / "cutter.geo").string();
    // The file holds 8-bit text, so it is converted before the comparison with the UTF-8 "Fréza".
    // Comparing the whole list also fixes the order of the lines.
    const TFileLines lines = SplitFileLines(AnsiToUtf8(FileBytes(file)));
    EXPECT_EQ(lines,
              (TFileLines{"JmNastroje=Fréza 3", "MatNastroje=HSS 3", "SpodniPrumer=3.25",
                          "Radius=3.5", "UhelSpicky=3.75", "HorniPrumer=4.125", "DelkaBritu=4.5",
                          "CisloPozice=3", "CisloKorekce=6", "TypNastroje=3", "PocetBritu=4"}));
    const TTool saved = ToolCopy[3];
    // Slot 5 is filled differently from slot 3 first, so that matching fields after the load come
    // from the file.
    FillTool(ToolCopy[5], 5, 1);
    ToolCopy[5].VyskaKuzele = 9;
    Ui.FileNames.push_back(file);
    ASSERT_TRUE(OpenToolGeo(5));
    const TTool& t = ToolCopy[5];
    EXPECT_EQ(t.JmNastroje, saved.JmNastroje);
    EXPECT_EQ(t.MatNastroje, saved.MatNastroje);
    EXPECT_EQ(t.SpodniPrumer, saved.SpodniPrumer);
    EXPECT_EQ(t.DelkaBritu, saved.DelkaBritu);
    EXPECT_EQ(t.Tnum, saved.Tnum);
    EXPECT_EQ(t.PocetBritu, saved.PocetBritu);
    EXPECT_EQ(t.TID, -1);
    EXPECT_EQ(t.VyskaKuzele, 9) << "the cone height is not in the file";
    // Saving over it asks first; no means nothing is written.
    ToolCopy[3].Radius = 99;
    // The name without an extension resolves to the existing cutter.geo, which is what triggers
    // the question. Radius is 99 in memory by now, so finding 3.5 in the file shows that it was
    // not rewritten.
    Ui.FileNames.push_back((ProgramDir / "cutter").string());
    Ui.Answers.push_back(mrCancel);
    EXPECT_FALSE(SaveToolGeo(3));
    EXPECT_EQ(Ui.Messages.back(), "Přepsat soubor ?");
    EXPECT_NE(FileBytes(file).find("Radius=3.5"), std::string::npos);
}

TEST_F(ToolGeoFileTest, ReaderPassesOverWhatIsNotItsKeys) {
    const std::string file = (ProgramDir / "t.geo").string();
    // Keys must match exactly: a leading blank or another letter case makes a line unknown. The
    // valid HorniPrumer comes last to show that reading goes on after bad lines, and its sum is
    // evaluated to 3.
    WriteLines(file, {" JmNastroje=blank before", "jmnastroje=lower case", "SpodniPrumer=6,5",
                      "CisloPozice=2.5", "CisloKorekce=3.5", "TypNastroje=300", "PocetBritu=-1",
                      "Radius=abc", "no equals sign", "HorniPrumer=1+2"});
    FillTool(ToolCopy[1], 1);
    const TTool before = ToolCopy[1];
    ASSERT_TRUE(FileToToolGeoLa(file, 1));
    const TTool& t = ToolCopy[1];
    EXPECT_EQ(t.JmNastroje, before.JmNastroje);
    EXPECT_EQ(t.SpodniPrumer, 6.5L);
    // Both halves are needed: rounding up would give 3 and 4, truncation 2 and 3; only half to
    // even gives 2 and 4.
    EXPECT_EQ(t.Tnum, 2);
    EXPECT_EQ(t.Dnum, 4) << "halves to even";
    // Values that are out of range or not numbers leave the field as it was, without clamping it
    // or failing the load.
    EXPECT_EQ(t.ToolType, before.ToolType);
    EXPECT_EQ(t.PocetBritu, before.PocetBritu);
    EXPECT_EQ(t.Radius, before.Radius);
    EXPECT_EQ(t.HorniPrumer, 3);
    EXPECT_FALSE(FileToToolGeoLa((ProgramDir / "none.geo").string(), 1));
    EXPECT_EQ(LogMessages().back(), "Err:FAILED Load tool geo, file not found (" +
                                        (ProgramDir / "none.geo").string() + ")");
}

} // namespace
