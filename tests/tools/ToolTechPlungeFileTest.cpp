// The TECH, PLUNGES and OUTS sections in their job and library forms, the GEO section and the
// tool file: written and read back, their layout, and the short and damaged lines they meet.
#include "ToolFileFixture.h"
#include "ToolSectionFixture.h"
#include "support/Fixture.h"
#include "tools/ToolData.h"
#include "tools/ToolPlungeFile.h"
#include "tools/ToolTechFile.h"

#include <functional>

namespace {

// Fills the global job tools and a small library with known values, then drives the section
// writers and readers over them and compares what comes back. The job forms are called with both
// indices at -1 and work on Glob.Tool, one tool per T number; the library forms are given an index
// into LibCopy and, below that, a material index. The readers change these globals in place and
// leave alone what a line does not supply, so each test overwrites or resets the values before
// reading. Otherwise a value left over from earlier would pass for one that was read.
class ToolSectionTest : public LumenarchTest {
protected:
    // The base set-up runs first. The fill number makes the values predictable: a test can call
    // FillTool again with the same number to get the original values back for comparison.
    void SetUp() override {
        LumenarchTest::SetUp();
        for (int n = 1; n <= ToolLayerCount; ++n) {
            FillTool(Glob.Tool[n], n);
        }
        // Entry 0 stays default-constructed and the tests work on entry 1, so the valid library
        // indices are 0 and 1.
        LibCopy.assign(2, TToolLib{});
        FillTool(LibCopy[1].Tool, 5);
        LibCopy[1].Material.resize(2);
        for (int i = 0; i < 2; ++i) {
            TTool t;
            FillTool(t, 20 + i);
            LibCopy[1].Material[static_cast<std::size_t>(i)] = t.Material;
            // The name is set after the copy, which would otherwise overwrite it. It is the text
            // expected after MatName= in the library form.
            LibCopy[1].Material[static_cast<std::size_t>(i)].Jmeno = "Mat " + std::to_string(i);
        }
    }

    using TWriter = std::function<void(std::string&)>;
    using TReader = std::function<void(const TFileLines&)>;

    // Every layer's material refilled with the second value set.
    static void OtherMaterials() {
        // Only the material is replaced; the geometry of the job tools stays as SetUp made it.
        for (int n = 1; n <= ToolLayerCount; ++n) {
            TTool t;
            FillTool(t, n, 1);
            Glob.Tool[n].Material = t.Material;
        }
    }
};

TEST_F(ToolSectionTest, JobFormsReadBackEveryField) {
    // The comparison takes the written material first and the one read back second, and leaves out
    // the members its section does not carry.
    struct Case {
        const char* name;
        std::function<void(std::string&)> write;
        std::function<void(const TFileLines&)> read;
        std::function<bool(const TMaterial&, const TMaterial&)> same;
    };
    const std::vector<Case> cases = {
        {"TECH", [](std::string& o) { ToolTechToText(o, "f", false, -1, -1); },
         [](const TFileLines& l) { LinesToToolTech(l, "f", false, -1, -1); },
         [](const TMaterial& a, const TMaterial& b) {
             // Works on a copy: the members not carried are taken from the other side, so the
             // whole-struct comparison covers just the rest.
             TToolTech x = a.Tech;
             // Vf and Edge are not in the section.
             x.Vf = b.Tech.Vf;
             x.Edge = b.Tech.Edge;
             return x == b.Tech;
         }},
        {"PLUNGES", [](std::string& o) { ToolPlungesToText(o, "f", false, -1, -1); },
         [](const TFileLines& l) { LinesToToolPlunges(l, "f", false, -1, -1); },
         [](const TMaterial& a, const TMaterial& b) {
             for (std::size_t k = 0; k < a.Zapich.size(); ++k) {
                 TToolPlunge x = a.Zapich[k];
                 // Neither form carries these two.
                 x.SpiralOuter = b.Zapich[k].SpiralOuter;
                 x.IgnoreDepthDiv = b.Zapich[k].IgnoreDepthDiv;
                 if (!(x == b.Zapich[k])) {
                     return false;
                 }
             }
             return true;
         }},
        {"OUTS", [](std::string& o) { ToolOutsToText(o, "f", false, -1, -1); },
         [](const TFileLines& l) { LinesToToolOuts(l, "f", false, -1, -1); },
         [](const TMaterial& a, const TMaterial& b) { return a.Vystup == b.Vystup; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the overwrite, as the reader works on the same global array that the writer
        // took its values from.
        const TToolArr written = Glob.Tool;
        std::string text;
        c.write(text);
        OtherMaterials();
        // The second value set is kept too. A member that is not in the section must still hold
        // this value after the read, neither the written one nor a default.
        const TToolArr other = Glob.Tool;
        c.read(SplitFileLines(text));
        for (int n = 1; n <= ToolLayerCount; ++n) {
            EXPECT_TRUE(c.same(written[n].Material, Glob.Tool[n].Material)) << "T" << n;
            TToolPlunge kept = Glob.Tool[n].Material.Zapich[2];
            EXPECT_EQ(kept.SpiralOuter, other[n].Material.Zapich[2].SpiralOuter);
            EXPECT_EQ(Glob.Tool[n].Material.Tech.Vf, other[n].Material.Tech.Vf);
        }
        // Puts the first value set back, so the next section is again written from values that
        // differ from the second set.
        Glob.Tool = written;
    }
}

TEST_F(ToolSectionTest, JobFormLayout) {
    TTool& t = Glob.Tool[2];
    // The order in the file is not the member order: 8000 is the first member but the fourth value
    // of the line, and the last two flags, true then false, come out as 0,1. The two zeros belong
    // to Vf and Edge, which are not written.
    t.Material.Tech = {8000, 9000, 1000, 100, 0, 0.01L, 0.02L, 25, 10, 2, 0, true, false};
    // The line starts with the kind, here the array index 3, followed by 19 of the 21 members. The
    // neighbours 30 and 5 are swapped in the file, so their distinct values pin the order down.
    t.Material.Zapich[3] = {2,     1,    20,    true, 10,  0,    false, 1,     30,   5,    true,
                            false, true, false, 45,   100, true, false, false, true, false};
    t.Material.Vystup = {true, 2.5L, Mlha, 0, false, true, 3, 1};
    // The writers append to the string, so the three calls build one text with the sections in
    // call order.
    std::string text;
    ToolTechToText(text, "f", false, -1, -1);
    ToolPlungesToText(text, "f", false, -1, -1);
    ToolOutsToText(text, "f", false, -1, -1);
    const TFileLines lines = SplitFileLines(text);
    // Matches whole lines, including the two leading spaces and the number format, such as 100.0
    // for a real value and 1 for a flag.
    const auto has = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has("  T2=1000,9000,2,8000,100.0,0.01,0.02,25.0,10.0,0,1"));
    EXPECT_TRUE(has("  T2=3,2,1.0,20.0,1,10.0,0.0,0,1.0,5.0,30.0,1,1,0,45.0,100.0,1,0,0,1"));
    EXPECT_TRUE(has("  T2=1,2.5,2,0.0,0,1,3,1.0"));
    EXPECT_TRUE(has("obj,typ,Ftim,Fpct,FPB,RA,RL,RPB,SP,SR,SRPB,SDS,SL,TA,TR,TIN,TOU,TCN,TRPB"));
    // 64 tech lines, 64 x 6 plunge lines, 64 output lines and the frame lines.
    EXPECT_EQ(lines.size(), 2 + 64 + 3 + 64 * 6 + 2 + 64);
    // The count above comes to 519: TECH and OUTS have two frame lines each, PLUNGES three because
    // of its line of column names.
    EXPECT_EQ(lines.front(), "TECH");
    EXPECT_EQ(lines.back(), "ENDOUTS");
}

TEST_F(ToolSectionTest, ShortAndDamagedJobLines) {
    // A copy, not a reference, since the readers change tool 1 in every round. The checks use it
    // to tell a value that was kept from one that was read.
    const TMaterial base = Glob.Tool[1].Material;
    struct Case {
        const char* name;
        std::string text;
        std::function<void(const TMaterial&)> check;
    };
    const std::vector<Case> cases = {
        {"TECH with nine fields sets MaxPwr to Ae", "TECH\r\n  T1=1,2,1,4,5,6,7,8,9\r\nENDTECH",
         [&](const TMaterial& m) {
             // The values are taken by position: 1 is the first, 7 the seventh and 8 the eighth. A
             // value before the last position of the full form counts only when a comma follows
             // it.
             EXPECT_EQ(m.Tech.MaxPwr, 1);
             EXPECT_EQ(m.Tech.Fn, 7);
             EXPECT_EQ(m.Tech.Ae, 8);
             EXPECT_EQ(m.Tech.Ap, base.Tech.Ap) << "the ninth field has no comma after it";
             EXPECT_EQ(m.Tech.AePercent, base.Tech.AePercent);
         }},
        {"TECH method 300 is passed over, 2.7 gives 2",
         "TECH\r\n  T1=1,2,300,4,5,6,7,8,9,1,1\r\n  T2=1,2,2.7,4,5,6,7,8,9,1,1\r\nENDTECH",
         [&](const TMaterial& m) {
             // A value that does not fit is skipped on its own; the rest of the line is still
             // usable. A fraction is cut off, not rounded, so 2.7 becomes 2.
             EXPECT_EQ(m.Tech.Method, base.Tech.Method);
             EXPECT_EQ(Glob.Tool[2].Material.Tech.Method, 2);
         }},
        {"PLUNGES with 19 values keeps the last two",
         "PLUNGES\r\n  T1=2,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,0,1\r\nENDPLUNGES",
         [&](const TMaterial& m) {
             // The 0 in position 18 still has a comma after it and is read. The 1 in position 19
             // ends the line without one, and position 20 is absent, so both of those flags keep
             // their old state.
             EXPECT_EQ(m.Zapich[2].TangExit, false);
             EXPECT_EQ(m.Zapich[2].TangCenter, base.Zapich[2].TangCenter);
             EXPECT_EQ(m.Zapich[2].TangRadPercent, base.Zapich[2].TangRadPercent);
             EXPECT_EQ(m.Zapich[2].TangRad, 1);
         }},
        {"PLUNGES flags: 2 on, -1 off, 1.0 unchanged; kind 3.9 is kind 3",
         "PLUNGES\r\n  T1=3.9,1,1,1,2,1,1,-1,1,1,1,1.0,1,1,1,1,1,1,1,1\r\nENDPLUNGES",
         [&](const TMaterial& m) {
             // The flags sit in positions 5, 8 and 12. They are read as integers, so 1.0 is no
             // valid flag and leaves the old state, while the kind 3.9 is cut to 3.
             EXPECT_TRUE(m.Zapich[3].FeedPercent);
             EXPECT_FALSE(m.Zapich[3].RampPercent);
             EXPECT_EQ(m.Zapich[3].SpiralRadPercent, base.Zapich[3].SpiralRadPercent);
             EXPECT_EQ(m.Zapich[2], base.Zapich[2]);
         }},
        {"PLUNGES kinds out of range and unreadable are passed over",
         "PLUNGES\r\n  T1=6,3,9,9\r\n  T1=x,3,9,9\r\n  T1=-1,3,9,9\r\nENDPLUNGES",
         [&](const TMaterial& m) { EXPECT_EQ(m.Zapich, base.Zapich); }},
        {"OUTS coolant 7 unchanged, later values read", "OUTS\r\n  T1=1,2,7,4,1,1,6,8\r\nENDOUTS",
         [&](const TMaterial& m) {
             EXPECT_EQ(m.Vystup.CoolantType, base.Vystup.CoolantType);
             EXPECT_EQ(m.Vystup.CoolantTime, 4);
             EXPECT_EQ(m.Vystup.OfukCount, 6);
             EXPECT_EQ(m.Vystup.OfukTime, 8);
         }},
        {"the last value is the rest of the line, where a decimal comma reads",
         "OUTS\r\n  T1=0,1,1,1,1,1,1,2,5\r\nENDOUTS",
         [&](const TMaterial& m) { EXPECT_EQ(m.Vystup.OfukTime, 2.5L); }},
        {"library-form lines read in the job form change nothing",
         "TECH\r\nMatName=X\r\n  Vc=77\r\nEndMat\r\nENDTECH\r\nPLUNGES\r\n  Plunge2Method=3\r\n"
         "ENDPLUNGES\r\nOUTS\r\n  LaserTime=9\r\nENDOUTS",
         [&](const TMaterial& m) { EXPECT_EQ(m, base); }},
        {"no end line, then a second section that is not read",
         "OUTS\r\n  T1=1,3,1,1,1,1,1,1\r\nENDOUTS\r\nOUTS\r\n  T1=1,4,1,1,1,1,1,1",
         [&](const TMaterial& m) { EXPECT_EQ(m.Vystup.LaserTime, 3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset the values read in one case would carry over into the next, because
        // the readers leave missing values as they are.
        Glob.Tool[1].Material = base;
        const TFileLines lines = SplitFileLines(c.text);
        // Each text goes through all three readers, so a reader also has to leave the material
        // alone when its own section is absent.
        LinesToToolTech(lines, "f", false, -1, -1);
        LinesToToolPlunges(lines, "f", false, -1, -1);
        LinesToToolOuts(lines, "f", false, -1, -1);
        c.check(Glob.Tool[1].Material);
    }
}

TEST_F(ToolSectionTest, LibraryFormsOfAToolFile) {
    const std::string file = (ProgramDir / "fréza.tool").string();
    ASSERT_TRUE(ToolToFile(file, 1));
    TFileLines lines;
    ASSERT_TRUE(LoadFileLines(file, lines));
    // Gives the position of the first match, or the line count when there is none, so a missing
    // line on the left of a less-than check makes it fail.
    const auto at = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    EXPECT_EQ(lines.front(), "GEO");
    EXPECT_LT(at("ENDGEO"), at("TECH"));
    EXPECT_LT(at("ENDTECH"), at("PLUNGES"));
    EXPECT_LT(at("ENDPLUNGES"), at("OUTS"));
    EXPECT_EQ(lines.back(), "ENDOUTS");
    EXPECT_LT(at("  JmNastroje=Fréza 5"), at("ENDGEO"));
    EXPECT_LT(at("  Aepercent=1"), at("ENDTECH"));
    EXPECT_LT(at("  Plunge3RampAngle=" + TrimNumber(LibCopy[1].Material[1].Zapich[3].RampAngle)),
              at("ENDPLUNGES"));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "EndMat"), 4) << "two materials, two sections";

    // The library forms read back into a material.
    const TToolLib written = LibCopy[1];
    // The tool and both materials get values from another fill number and value set, so a match
    // with the written copy can only come from reading the file.
    TTool other;
    FillTool(other, 40, 1);
    LibCopy[1].Tool = other;
    LibCopy[1].Material[0] = other.Material;
    LibCopy[1].Material[1] = other.Material;
    FileToToolGeo(file, 1);
    FileToToolTech(file, true, 1, 0);
    FileToToolPlunges(file, true, 1, 0);
    FileToToolOuts(file, true, 1, 0);
    const TTool& t = LibCopy[1].Tool;
    EXPECT_EQ(t.JmNastroje, written.Tool.JmNastroje);
    EXPECT_EQ(t.SpodniPrumer, written.Tool.SpodniPrumer);
    EXPECT_EQ(t.PocetBritu, written.Tool.PocetBritu);
    EXPECT_EQ(t.ToolType, written.Tool.ToolType);
    EXPECT_EQ(t.Poznamka, other.Poznamka) << "the note is not in GEO";
    // Two material blocks read into one material: the second block's values stay.
    const TMaterial& m = LibCopy[1].Material[0];
    // The blocks are not matched by name or number: both go into the material that was asked for,
    // one after the other, and the later one overwrites the earlier.
    EXPECT_EQ(m.Tech.Vc, written.Material[1].Tech.Vc);
    EXPECT_EQ(m.Zapich[4].TangRad, written.Material[1].Zapich[4].TangRad);
    EXPECT_EQ(m.Vystup.OfukCount, written.Material[1].Vystup.OfukCount);
    // Material 1 still has the overwritten values, which shows that the read touched only the
    // material index it was given.
    EXPECT_EQ(LibCopy[1].Material[1], other.Material);
    // Job-form sections read in the library form change nothing.
    std::string job;
    ToolTechToText(job, "f", false, -1, -1);
    ToolOutsToText(job, "f", false, -1, -1);
    const TToolLib before = LibCopy[1];
    LinesToToolTech(SplitFileLines(job), "f", true, 1, 0);
    LinesToToolOuts(SplitFileLines(job), "f", true, 1, 0);
    EXPECT_EQ(LibCopy[1], before);
}

TEST_F(ToolSectionTest, GeoKeysInAnyCaseAndOutOfRangeIntegers) {
    // The lines before GEO and after ENDGEO must have no effect; the closing Radius=9 would show
    // up in the radius check if the section did not end.
    LinesToToolGeo(
        SplitFileLines("x=1\r\nGEO\r\n  JMNASTROJE=Nůž\r\n  matnastroje=Slinutý karbid\r\n"
                       "  SpodniPrumer=6,5\r\n  CisloPozice=2.7\r\n  TypNastroje=300\r\n"
                       "  PocetBritu=-2\r\n  Radius=1E-6\r\nENDGEO\r\n  Radius=9"),
        "f", 1);
    // A reference into the library, so the last check in this test also sees what the later call
    // with index 7 would have changed.
    const TTool& t = LibCopy[1].Tool;
    EXPECT_EQ(t.JmNastroje, "Nůž");
    EXPECT_EQ(t.MatNastroje, "Slinutý karbid");
    EXPECT_EQ(t.SpodniPrumer, 6.5L);
    EXPECT_EQ(t.Tnum, 2) << "integer part";
    // Rebuilds the tool as SetUp made it. The type 300 and the count -2 are out of range, so both
    // members must still have these values.
    TTool filled;
    FillTool(filled, 5);
    EXPECT_EQ(t.ToolType, filled.ToolType);
    EXPECT_EQ(t.PocetBritu, filled.PocetBritu);
    EXPECT_EQ(t.Radius, filled.Radius) << "an exponent is not read, and ENDGEO ends the section";
    // A tool index outside the library reads nothing and does not fail.
    LinesToToolGeo(SplitFileLines("GEO\r\n  Radius=3\r\nENDGEO"), "f", 7);
    EXPECT_EQ(t.Radius, filled.Radius);
}

TEST_F(ToolSectionTest, FilesOnDisk) {
    // No such file exists yet, so the three reads meet a missing file and change nothing but the
    // log.
    const std::string file = (ProgramDir / "t.tech").string();
    FileToToolTech(file, false, -1, -1);
    FileToToolPlunges(file, false, -1, -1);
    FileToToolOuts(file, false, -1, -1);
    const auto log = LogMessages();
    // The tech reader adds one line and the other two add three each. Only the last seven entries
    // are compared, as set-up may have logged before them.
    const std::vector<std::string> expected = {
        "Sys:Load Tool tech Start (" + file + ", Tnum:-1, Mnum:-1)",
        "Sys:Load Tool plunges Start (" + file + ")",
        "Err:FAILED Load tool plunges, file not found",
        "Sys:Load Tool plunges End",
        "Sys:Load Tool outs Start (" + file + ")",
        "Err:FAILED Load tool outs, file not found",
        "Sys:Load Tool outs End",
    };
    EXPECT_EQ(std::vector<std::string>(log.end() - 7, log.end()), expected);
    // Append adds the section; without it the file is made anew.
    ASSERT_TRUE(ToolOutsToFile(file, false, false, -1, -1));
    ASSERT_TRUE(ToolOutsToFile(file, false, true, -1, -1));
    // One job-form OUTS section has 66 lines, 64 tools and two frame lines. The appended second
    // one makes 132; had it replaced the first, 66 would remain.
    EXPECT_EQ(SplitFileLines(AnsiToUtf8(FileBytes(file))).size(), 2 * 66u);
    // With append off the two OUTS sections are gone afterwards, and the indices 1 and 1 give a
    // single library block, that of material 1.
    ASSERT_TRUE(ToolTechToFile(file, false, false, 1, 1));
    TFileLines lines;
    LoadFileLines(file, lines);
    EXPECT_EQ(lines,
              (TFileLines{
                  "TECH", "MatName=Mat 1", "  MaxPwr=" + std::to_string(2021), lines[3], lines[4],
                  lines[5], lines[6], lines[7], lines[8], lines[9], lines[10], lines[11],
                  std::string("  ApPercent=") + (LibCopy[1].Material[1].Tech.ApPercent ? "1" : "0"),
                  "EndMat", "ENDTECH"}));
}

} // namespace
