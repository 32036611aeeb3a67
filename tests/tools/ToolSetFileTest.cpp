// The TOOLS section: both forms written and read back field by field, the exact layout, the
// short and damaged lines the reader meets, and the parameter-set file on disk.
#include "tools/ToolSetFile.h"

#include "ToolFileFixture.h"
#include "ToolSectionFixture.h"
#include "support/Fixture.h"
#include "tools/ToolData.h"

#include <functional>

namespace {

// A field of a tool, compared after a round trip; Packed and Expanded say which forms carry it.
struct TToolField {
    const char* Name;
    // Type-erased, so that members of different types, from strings to the whole pass table, fit
    // in one list.
    std::function<bool(const TTool&, const TTool&)> Same;
    bool Packed;
    bool Expanded;
};

// The member pointer is captured by value and F is deduced from it; F needs an operator==. The two
// flags default to a field that both forms carry.
template <typename F>
TToolField Field(const char* name, F TTool::*f, bool packed = true, bool expanded = true) {
    return {name, [f](const TTool& a, const TTool& b) { return a.*f == b.*f; }, packed, expanded};
}

// The round trip checks only what is listed here, so a new field of TTool goes unnoticed until it
// gets an entry. Material has none. ToolType, PocetBritu and AngleA are marked as packed only: the
// expanded form has no key for them.
const std::vector<TToolField>& ToolFields() {
    static const std::vector<TToolField> fields = {
        Field("JmNastroje", &TTool::JmNastroje),
        Field("MatNastroje", &TTool::MatNastroje),
        Field("Tnum", &TTool::Tnum),
        Field("Dnum", &TTool::Dnum),
        Field("ToolType", &TTool::ToolType, true, false),
        Field("SpodniPrumer", &TTool::SpodniPrumer),
        Field("Radius", &TTool::Radius),
        Field("UhelSpicky", &TTool::UhelSpicky),
        Field("HorniPrumer", &TTool::HorniPrumer),
        Field("DelkaBritu", &TTool::DelkaBritu),
        Field("PocetBritu", &TTool::PocetBritu, true, false),
        Field("Poznamka", &TTool::Poznamka),
        Field("VretTime", &TTool::VretTime),
        Field("LaserTime", &TTool::LaserTime),
        Field("LaserTime2", &TTool::LaserTime2),
        Field("ChlazTime", &TTool::ChlazTime),
        Field("OfukTime", &TTool::OfukTime),
        Field("OfukCount", &TTool::OfukCount),
        Field("Chlaz", &TTool::Chlaz),
        Field("ChlazPrejezd", &TTool::ChlazPrejezd),
        Field("UseLaser", &TTool::UseLaser),
        Field("UseOfuk", &TTool::UseOfuk),
        Field("VyjezdZapichem", &TTool::VyjezdZapichem),
        Field("BezVyjezdu", &TTool::BezVyjezdu),
        Field("Obrob", &TTool::Obrob),
        Field("HloubkaRychloposuvem", &TTool::HloubkaRychloposuvem),
        Field("Pruchod", &TTool::Pruchod),
        Field("AngleA", &TTool::AngleA, true, false),
    };
    return fields;
}

class ToolSetFileTest : public LumenarchTest {
protected:
    // The base SetUp runs first, then every layer and the shared parameters get known values.
    // Tests rely on these: layer 2 starts with SpodniPrumer 2.25, Tnum 2 and Dnum 4, for example.
    void SetUp() override {
        LumenarchTest::SetUp();
        // Tool numbers in range: the old-name repair leaves such tools alone.
        for (int n = 1; n <= ToolLayerCount; ++n) {
            FillTool(Glob.Tool[n], n);
        }
        TSpolParObr& s = Glob.SpolParObr;
        s.VelUnit = MmPerMin;
        s.Rychloposuv = 50;
        s.PrejezdNadMat = 2.5L;
        // Below 0.00001: the general format would write an exponent that does not read back.
        s.DepthToPlunge = 0.000001L;
        s.PrejezdNadUpin = 12.75L;
        s.PocatekXY = "vlevo dole";
        s.RozmerPolot = "100x200";
        s.MatIndex = 3;
        s.MatPolot = "Dural";
        s.Poznamka = "zakázka 7";
    }

    std::string Written(bool packed, bool tmpCopy = false) {
        std::string out;
        MillsetToText(out, "job.mdf", packed, tmpCopy);
        return out;
    }

    // Takes text with CRLF or bare LF line ends. With tmpCopy the tools go into ToolCopy instead
    // of Glob.Tool.
    void Read(const std::string& text, bool tmpCopy = false) {
        LinesToMillset(SplitFileLines(text), "job.mdf", tmpCopy);
    }
};

// Writes the tables, overwrites them with a second set of values, reads the text back and compares
// field by field. A carried field must return to what was written; one that is not carried must
// keep the second set's value.
TEST_F(ToolSetFileTest, BothFormsReadBackEveryFieldTheyCarry) {
    for (const bool packed : {true, false}) {
        SCOPED_TRACE(packed ? "packed" : "expanded");
        const TToolArr written = Glob.Tool;
        const TSpolParObr params = Glob.SpolParObr;
        const std::string text = Written(packed);
        for (int n = 1; n <= ToolLayerCount; ++n) {
            FillTool(Glob.Tool[n], n, 1);
            // The second set would give other numbers here (n + 1 and 2n + 1). They are put back
            // to the written ones, so these two fields hold the expected value before the read as
            // well.
            Glob.Tool[n].Tnum = written[n].Tnum;
            Glob.Tool[n].Dnum = written[n].Dnum;
        }
        // State just before the read, the expectation for fields the form does not carry.
        const TToolArr other = Glob.Tool;
        Glob.SpolParObr = TSpolParObr{};
        // Differs from the 3 that SetUp gives and the text contains, so that reading MatIndex by
        // mistake would show.
        Glob.SpolParObr.MatIndex = 9;
        Read(text);
        for (int n = 1; n <= ToolLayerCount; ++n) {
            for (const TToolField& f : ToolFields()) {
                const bool carried = packed ? f.Packed : f.Expanded;
                // The one field that is neither read nor kept in the expanded form: the reader
                // sets it to 0. The name is wrapped in a string_view because comparing two const
                // char* would compare addresses.
                if (!carried && std::string_view(f.Name) == "AngleA") {
                    EXPECT_EQ(Glob.Tool[n].AngleA, 0) << "reset before the section";
                    continue;
                }
                // In the expanded form layer 2 was written with PocetBritu 3 and holds 4 before
                // the read; the form has no key for it, so 4 must remain.
                const TTool& expected = carried ? written[n] : other[n];
                EXPECT_TRUE(f.Same(Glob.Tool[n], expected))
                    << "T" << n << " " << f.Name << (carried ? " not read back" : " changed");
            }
        }
        TSpolParObr expected = params;
        expected.MatIndex = 9; // written, never read
        EXPECT_EQ(Glob.SpolParObr, expected);
        FillTool(Glob.Tool[1], 1);
        // Back to the first set, so that the expanded pass writes the same values as the packed
        // one.
        Glob.Tool = written;
        Glob.SpolParObr = params;
    }
}

TEST_F(ToolSetFileTest, PackedLayoutOfHeaderToolAndPasses) {
    TTool& t = Glob.Tool[3];
    // Starting from an empty tool makes each field not set below a known zero in the expected
    // line.
    t = TTool{};
    t.JmNastroje = "Fréza 6,0";
    t.MatNastroje = "HSS";
    t.SpodniPrumer = 6;
    t.Radius = 0.25L;
    t.Poznamka = "a,b";
    t.Tnum = 3;
    t.Dnum = 4;
    t.ToolType = 1;
    t.PocetBritu = 2;
    t.UseOfuk = true;
    // Marks all passes as unused, so that only the two set below may appear in the text.
    t.Pruchod.Items.fill({UnusedDepth, UnusedDepth, SameFeedMarker, SameSpeedMarker});
    t.Pruchod[1] = {0, -1, 5, 10000};
    t.Pruchod[3] = {1.5L, 2, 5.5L, 12000};
    t.AngleA = 90;
    const TFileLines lines = SplitFileLines(Written(true));
    const std::vector<std::string> head = {
        "TOOLS",
        "  PACKED",
        "  VelUnit=mm/min",
        "  Rychloposuv=50",
        "  PrejezdNadMat=2.5",
        "  VyskaZapichRez=0.000001",
        "  PrejezdNadUpin=12.75",
        "  PocatekXY=vlevo dole",
        "  RozmerPolot=100x200",
        "  MatIndex=3",
        "  MatPolot=Dural",
        "  Poznamka=zakázka 7",
    };
    // Must stop the test when it fails: the next line builds a range of head.size() lines from the
    // start.
    ASSERT_GT(lines.size(), head.size());
    EXPECT_EQ(TFileLines(lines.begin(), lines.begin() + head.size()), head);
    EXPECT_EQ(lines.back(), "ENDTOOLS");
    // Searches for the whole line and then checks its neighbours, which fixes the order within a
    // tool: main line, used passes, angle. Commas inside the name and the note are written as
    // dots, because a comma separates the fields.
    const auto at = std::find(lines.begin(), lines.end(),
                              "  T3=Fréza 6.0,HSS,6.0,0.25,0.0,0.0,0.0,a.b,0.0,0.0,0.0,0.0,0,0,0,1,"
                              "0,0,0,0.0,0.0,0,3,4,1,2");
    ASSERT_NE(at, lines.end());
    // The depth-0 pass is in use, the unused one between is not written.
    EXPECT_EQ(*(at + 1), "    T3Pruchod1=0.0,-1.0,5.0,10000.0");
    EXPECT_EQ(*(at + 2), "    T3Pruchod3=1.5,2.0,5.5,12000.0");
    EXPECT_EQ(*(at + 3), "    T3Angle=90.0");
    // rfind with position 0 can match only at the start, so this says that the next tool follows
    // the angle directly.
    EXPECT_EQ((at + 4)->rfind("  T4=", 0), 0u);
}

TEST_F(ToolSetFileTest, ExpandedFormKeepsCommasAndWritesFlagsAsWords) {
    Glob.Tool[2].JmNastroje = "Fréza 6,0";
    const TFileLines lines = SplitFileLines(Written(false));
    // The expected words and numbers follow from FillTool: UseLaser is true where the layer
    // divides by 3, and the speed of pass 255 in layer 2 is 1000 * 2 + 255 = 2255.
    for (const char* line : {"  T2JmNastroje=Fréza 6,0", "  T2UseLaser=FALSE", "  T2UseOfuk=FALSE",
                             "  T3UseLaser=TRUE", "  T2UzavreneBezVyjezdu=FALSE",
                             "  T2Pruchod1Hloubka=0.125", "  T2Pruchod255Otacky=2255.0"}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "  PACKED"), lines.end());
    Read(Written(false));
    EXPECT_EQ(Glob.Tool[2].JmNastroje, "Fréza 6,0");
    // The packed form turned the comma into a dot when writing, and reading does not turn it back.
    Read(Written(true));
    EXPECT_EQ(Glob.Tool[2].JmNastroje, "Fréza 6.0");
}

// A note with a line break used to split its tool line: the rest of the tool was lost, and a
// note line reading ENDTOOLS ended the section before the tools after it.
TEST_F(ToolSetFileTest, NotesWithLineBreaksStayOnTheirLine) {
    for (const bool packed : {true, false}) {
        SCOPED_TRACE(packed ? "packed" : "expanded");
        // Each break character becomes one space, so CRLF leaves two spaces and the lone LF one.
        Glob.Tool[4].Poznamka = "první\r\nENDTOOLS\ntřetí";
        const std::string text = Written(packed);
        FillTool(Glob.Tool[4], 4, 1);
        FillTool(Glob.Tool[9], 9, 1);
        Glob.Tool[4].Tnum = 4;
        Glob.Tool[4].Dnum = 8;
        Read(text);
        EXPECT_EQ(Glob.Tool[4].Poznamka, "první  ENDTOOLS třetí");
        // The count stands after the note in the packed line. It was 12 before the read, so 11
        // shows that the rest of the tool was read.
        EXPECT_EQ(Glob.Tool[4].OfukCount, 4 + 7);
        // Layer 9 held 109.25 before the read; a section ended by the note's ENDTOOLS would have
        // left that.
        EXPECT_EQ(Glob.Tool[9].SpodniPrumer, 9.25L);
    }
}

TEST_F(ToolSetFileTest, SectionMissingLeavesThePassTables) {
    // The reset of the pass tables belongs to a section that is there; without one, a drawing
    // used to wipe every tool's passes.
    const TToolArr before = Glob.Tool;
    const TSpolParObr params = Glob.SpolParObr;
    // PACKED inside another section does not count as a tool section.
    Read("SETUP\r\n  PACKED\r\nENDSETUP\r\n");
    EXPECT_EQ(Glob.Tool, before);
    EXPECT_EQ(Glob.SpolParObr, params);
    // With the section every pass is reset first: those without a line are unused.
    Read("TOOLS\r\n  T1Angle=5\r\nENDTOOLS\r\n");
    EXPECT_EQ(Glob.Tool[1].Pruchod[1], (TToolPass{-1, -1, 0.888L, 8888}));
    EXPECT_EQ(Glob.Tool[1].HloubkaRychloposuvem, 0);
    EXPECT_EQ(Glob.Tool[2].AngleA, 0);
    // The shared parameters are reset as well: SetUp chose MmPerMin and the section has no VelUnit
    // line.
    EXPECT_EQ(Glob.SpolParObr.VelUnit, MmPerSec);
    EXPECT_EQ(Glob.Tool[1].AngleA, 0) << "Angle is a packed key";
    EXPECT_EQ(Glob.Tool[1].JmNastroje, before[1].JmNastroje);
}

// Each case reads one damaged body into layers 1 and 10 and checks what was taken over. The
// general rule is that a value that is missing or unusable leaves the field as it was, while
// passes, rapid depth and angle fall back to their reset values.
TEST_F(ToolSetFileTest, DamagedAndShortLines) {
    const TTool base = Glob.Tool[1];
    struct Case {
        const char* name;
        std::string body; // lines after "TOOLS" / "  PACKED"
        std::function<void(const TTool& t1, const TTool& t10)> check;
    };
    const std::vector<Case> cases = {
        {"short form of older files ends after the rapid depth",
         "  T1=N,M,1,2,3,4,5,P,6,7,8,9,10,1,1,1,2,1,1,3.5",
         [&](const TTool& t, const TTool&) {
             // The value is the twentieth and last of the line. The fields that follow it in the
             // full layout, such as Tnum and ToolType, keep their values.
             EXPECT_EQ(t.HloubkaRychloposuvem, 3.5L);
             EXPECT_EQ(t.OfukCount, 10);
             EXPECT_EQ(t.VyjezdZapichem, Revers);
             EXPECT_EQ(t.Tnum, base.Tnum);
             EXPECT_EQ(t.ToolType, base.ToolType);
             EXPECT_EQ(t.LaserTime2, base.LaserTime2);
             EXPECT_EQ(t.BezVyjezdu, base.BezVyjezdu);
         }},
        {"a line cut after a field keeps the fields before it", "  T1=N,M,7,8",
         [&](const TTool& t, const TTool&) {
             EXPECT_EQ(t.JmNastroje, "N");
             EXPECT_EQ(t.SpodniPrumer, 7);
             // The 8 ends the line with no comma after it and is not taken over, so Radius keeps
             // 1.5. The 7 before it has its comma and counts.
             EXPECT_EQ(t.Radius, base.Radius);
             EXPECT_EQ(t.UhelSpicky, base.UhelSpicky);
         }},
        {"ordinals out of range, decimal comma, expression",
         "  T1=N,M,6,5,1+1,4,3,P,1,1,1,1,2.5,7,-1,0,9,2,5,0,0,0,1,2,300,-3",
         [&](const TTool& t, const TTool&) {
             // The comma always separates fields here: "6,5" is a diameter of 6 and a radius of 5,
             // not 6.5. The expression 1+1 after it is evaluated to 2.
             EXPECT_EQ(t.Radius, 5);
             EXPECT_EQ(t.UhelSpicky, 2);
             EXPECT_EQ(t.OfukCount, 2) << "2.5 rounds half to even";
             EXPECT_EQ(t.Chlaz, base.Chlaz);
             EXPECT_TRUE(t.UseLaser) << "any integer but 0 is on";
             EXPECT_EQ(t.VyjezdZapichem, base.VyjezdZapichem);
             EXPECT_EQ(t.Obrob, CelyPruchod);
             EXPECT_EQ(t.ToolType, base.ToolType) << "beyond the type tables";
             EXPECT_EQ(t.PocetBritu, base.PocetBritu);
         }},
        {"pass lines: three values, empty values",
         "  T1Pruchod2=1,5,2\r\n  T1Pruchod3=,4,5,6\r\n  T1Pruchod4=1,2,3,",
         [&](const TTool& t, const TTool&) {
             // The third value has no comma after it and is dropped like a cut field, so the feed
             // stays at the reset value 0.888.
             EXPECT_EQ(t.Pruchod[2], (TToolPass{1, 5, 0.888L, 8888}));
             EXPECT_EQ(t.Pruchod[3], (TToolPass{-1, 4, 5, 6}));
             EXPECT_EQ(t.Pruchod[4], (TToolPass{1, 2, 3, 8888}));
         }},
        {"keys are exact: T10 is not T1, T01 and t1 are nobody, pass 0 and 256 do not exist",
         "  T10=X,M,9,\r\n  T01=Y,M,9\r\n  t1=Z,M,9\r\n  T1Pruchod0=1,1,1,1\r\n"
         "  T1Pruchod256=1,1,1,1\r\n  T10Pruchod1=4,4,4,4",
         [&](const TTool& t1, const TTool& t10) {
             EXPECT_EQ(t1.JmNastroje, base.JmNastroje);
             EXPECT_EQ(t10.JmNastroje, "X");
             EXPECT_EQ(t10.SpodniPrumer, 9);
             // Pass 1 shows the reset depth: the lines for pass 0 and pass 256 did not spill into
             // it.
             EXPECT_EQ(t1.Pruchod[1].Hloubka, -1);
             EXPECT_EQ(t10.Pruchod[1], (TToolPass{4, 4, 4, 4}));
         }},
        {"no end line: read to the end", "  T1Angle=33",
         [](const TTool& t, const TTool&) { EXPECT_EQ(t.AngleA, 33); }},
        {"a second section is not read", "  T1Angle=1\r\nENDTOOLS\r\nTOOLS\r\n  T1Angle=2",
         [](const TTool& t, const TTool&) { EXPECT_EQ(t.AngleA, 1); }},
        {"letters where numbers belong", "  T1Angle=abc\r\n  T1=N,M,x,,",
         [&](const TTool& t, const TTool&) {
             // The angle ends at 0, not at the base tool's 1.0625, because it is reset before the
             // section; the diameter has no such reset and keeps its value.
             EXPECT_EQ(t.AngleA, 0);
             EXPECT_EQ(t.SpodniPrumer, base.SpodniPrumer);
             EXPECT_EQ(t.Radius, base.Radius);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both layers are set up again for each case, so that nothing read by one case reaches the
        // next.
        Glob.Tool[1] = base;
        FillTool(Glob.Tool[10], 10);
        // Adds no ENDTOOLS, so a body without its own end line is read to the end of the text.
        Read("TOOLS\r\n  PACKED\r\n" + c.body + "\r\n");
        c.check(Glob.Tool[1], Glob.Tool[10]);
    }
    // Damaged lines are skipped without a message to the user.
    EXPECT_TRUE(Ui.Messages.empty());
}

// In older files VyjezdZapichem may be a word instead of an ordinal: true, in any case, gives
// Zapich and false gives Rychloposuv. The ordinal 9 is out of range and leaves layer 5 as FillTool
// set it.
TEST_F(ToolSetFileTest, ExpandedKeysOfOlderFiles) {
    Read("TOOLS\nT2VyjezdZapichem=true\nT3VyjezdZapichem=False\nT4VyjezdZapichem=3\n"
         "T5VyjezdZapichem=9\nT2UseLaser=yes\nT3UseLaser=tRuE\nT2ToolType=5\nT2Angle=7\n"
         "T2LaserTime2=2,5\nT2UzavreneBezVyjezdu=TRUE\nENDTOOLS");
    EXPECT_EQ(Glob.Tool[2].VyjezdZapichem, Zapich);
    EXPECT_EQ(Glob.Tool[3].VyjezdZapichem, Rychloposuv);
    EXPECT_EQ(Glob.Tool[4].VyjezdZapichem, CyklG63);
    EXPECT_EQ(Glob.Tool[5].VyjezdZapichem, TVyjezd((5 + 1) % 4));
    // Layer 2 starts with false and layer 3 with true: "yes" does not switch the laser on, and the
    // mixed case of "tRuE" does not switch it off.
    EXPECT_FALSE(Glob.Tool[2].UseLaser);
    EXPECT_TRUE(Glob.Tool[3].UseLaser);
    EXPECT_EQ(Glob.Tool[2].ToolType, 2) << "the expanded form carries no tool type";
    EXPECT_EQ(Glob.Tool[2].AngleA, 0);
    // In this form a line holds a single value, so the comma can be a decimal one.
    EXPECT_EQ(Glob.Tool[2].LaserTime2, 2.5L);
    EXPECT_TRUE(Glob.Tool[2].BezVyjezdu);
}

TEST_F(ToolSetFileTest, ToolNumbersFromAnOldNameAreCheckedAgainstTheStoredOnes) {
    // With numbers in range the old-name repair would leave the tool alone; zeros let it run.
    Glob.Tool[7].Tnum = 0;
    Glob.Tool[7].Dnum = 0;
    Read("TOOLS\r\n  PACKED\r\n  T7=T12D3 Fréza,M,1,1,1,1,1,P,1,1,1,1,1,0,0,0,0,0,0,0,0,0,"
         "12,5,1,2\r\nENDTOOLS\r\n");
    EXPECT_EQ(Glob.Tool[7].JmNastroje, " Fréza ");
    EXPECT_EQ(Glob.Tool[7].Tnum, 12);
    // The name says D3 and the line stores 5: the stored number wins and the difference is
    // reported.
    EXPECT_EQ(Glob.Tool[7].Dnum, 5);
    ASSERT_EQ(Ui.Messages.size(), 1u) << "the D number differs, the T number does not";
    EXPECT_EQ(Ui.Messages[0], "Chyba:Číslo nástroje D z názvu nástroje, neodpovídá číslu D z "
                              "nastavení nástroje\r\nZkontrolujte nastavení čísla nástroje v "
                              "hladině:7");
    const auto log = LogMessages();
    EXPECT_NE(
        std::find(log.begin(), log.end(), "Err: Tool number differs, Dnum name3 Dnum stored5"),
        log.end());
}

// A parameter set opened into the tool dialog's working copy set the numbers of an old tool
// name in Glob.Tool, which Cancel could not undo; they go into the tool being read.
TEST_F(ToolSetFileTest, OldToolNamesSplitIntoTheTableBeingRead) {
    Glob.Tool[7].Tnum = 0;
    Glob.Tool[7].Dnum = 0;
    // Copied after the zeros are set, so both tables start alike and any change in Glob.Tool would
    // come from the read.
    ToolCopy = Glob.Tool;
    Read("TOOLS\r\n  PACKED\r\n  T7=T12D3 Fréza,M,1,1,1,1,1,P,1,1,1,1,1,0,0,0,0,0,0,0,0,0,"
         "12,3,1,2\r\nENDTOOLS\r\n",
         true);
    EXPECT_EQ(ToolCopy[7].JmNastroje, " Fréza ");
    EXPECT_EQ(ToolCopy[7].Tnum, 12);
    EXPECT_EQ(ToolCopy[7].Dnum, 3);
    EXPECT_EQ(Glob.Tool[7].Tnum, 0);
    EXPECT_EQ(Glob.Tool[7].Dnum, 0);
}

TEST_F(ToolSetFileTest, ParameterSetFileOnDisk) {
    const std::string file = (ProgramDir / "sada.set").string();
    FileToMillset(file, true);
    auto log = LogMessages();
    // The last three entries: the end is logged even when the file is not found.
    EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()),
              (std::vector<std::string>{"Sys:Load Millset Start (" + file + ")",
                                        "Err:FAILED Load Millset, file not found",
                                        "Sys:Load Millset End"}));
    for (int n = 1; n <= ToolLayerCount; ++n) {
        FillTool(ToolCopy[n], n, 2);
    }
    ASSERT_TRUE(MillsetToFile(file, true, true));
    const TToolArr copy = ToolCopy;
    // Replaces the set just written, so that the values compared below can come only from the
    // file: layer 33 is "Fréza 33" here and "Fréza 35" in the file.
    ToolCopy = Glob.Tool;
    // LF-only lines are read the same.
    std::string bytes = FileBytes(file);
    std::erase(bytes, '\r');
    WriteBytes(file, bytes);
    FileToMillset(file, true);
    EXPECT_EQ(ToolCopy[33].JmNastroje, copy[33].JmNastroje);
    EXPECT_EQ(ToolCopy[33].Pruchod, copy[33].Pruchod);
    // PocetBritu is the last field of the packed line, right where the removed CR stood. Layer 64
    // has 2 in the file and 5 before the read.
    EXPECT_EQ(ToolCopy[64].PocetBritu, copy[64].PocetBritu);
    // The file is in the 8-bit code page.
    EXPECT_NE(FileBytes(file).find(Utf8ToAnsi("Fréza 35")), std::string::npos);
}

} // namespace
