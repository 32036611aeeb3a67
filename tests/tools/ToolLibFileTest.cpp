#include "tools/ToolLibFile.h"

#include "mainwin/Texts.h"
#include "model/Global.h"
#include "support/Fixture.h"
#include "tools/ToolData.h"
#include "tools/ToolFileFixture.h"

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using ToolLibFileTest = LumenarchTest;

bool StartsWith(const std::string& s, const std::string& p) {
    return s.rfind(p, 0) == 0;
}

// A material whose every stored field differs from the defaults; the fields the file does not
// store (Vf, Edge, SpiralAngle, SpiralLeft, SpiralOuter, IgnoreDepthDiv) stay 0.
TMaterial RichMaterial(int seed) {
    TMaterial m;
    m.Jmeno = "Dřevo č. " + std::to_string(seed);
    m.MID = 10 + seed;
    m.TID = 20 + seed;
    m.Tech = {1200 + seed, 24000, 800, 250.5L, 0, 0.05L, 0.1L, 1.25L, 0.75L, 2, 0, false, true};
    for (int k = 0; k < PlungeKindCount; ++k) {
        TToolPlunge& p = m.Zapich[static_cast<std::size_t>(k)];
        p.Method = static_cast<std::uint8_t>(k % 4);
        p.FeedTime = 0.5L + k;
        p.FeedPct = 15 + k;
        p.FeedPercent = k % 2 == 0;
        p.RampAngle = 3 + k;
        p.RampLength = 12.5L;
        p.RampPercent = k == 3;
        p.SpiralPitch = 0.8L;
        p.SpiralRad = 40 + k;
        p.SpiralRadPercent = k != 2;
        p.SpiralDownStep = k == 1;
        // Kept since the helix angle of a contour came back as 0 after a restart.
        p.SpiralAngle = 15 + k;
        p.SpiralLeft = k == 3;
        p.TangAngle = 30 + k;
        p.TangRad = 2.5L;
        p.TangEntry = k == 4;
        p.TangExit = k == 5;
        p.TangCenter = k == 0;
        p.TangRadPercent = k == 2;
    }
    m.Vystup = {true, 3, Mlha, 2.5L, true, true, 4, 0.25L};
    return m;
}

TToolLib RichTool(int i, int materials) {
    TToolLib lib;
    TTool& t = lib.Tool;
    t.TID = 100 + i;
    t.JmNastroje = "Kuželová fréza " + std::to_string(i);
    t.MatNastroje = "HSS";
    t.ToolType = 2;
    t.Tnum = i + 1;
    t.Dnum = i + 2;
    t.SpodniPrumer = 0.2L;
    t.HorniPrumer = 6;
    t.Radius = 0.1L;
    t.UhelSpicky = 60;
    t.DelkaBritu = 8.5L;
    t.VyskaKuzele = 4.75L;
    t.PocetBritu = 3;
    ClearPasses(t.Pruchod);
    for (int j = 0; j < materials; ++j) {
        lib.Material.push_back(RichMaterial(i * 10 + j));
    }
    return lib;
}

void MakeRichLibrary() {
    Glob.Material = {RichMaterial(1), RichMaterial(2)};
    Glob.ToolLib = {RichTool(0, 1), RichTool(1, 2), RichTool(2, 1)};
}

TEST_F(ToolLibFileTest, MissingFileLeavesTheDefaultsSilentlyAndIsWrittenAtExit) {
    const std::vector<TToolLib> lib = Glob.ToolLib;
    const std::vector<TMaterial> mat = Glob.Material;
    EXPECT_EQ(FileToToolLib(ToolLibFileName()), TToolFileRead::Missing);
    EXPECT_EQ(Glob.ToolLib, lib);
    EXPECT_EQ(Glob.Material, mat);
    EXPECT_TRUE(LogMessages().empty());
    EXPECT_TRUE(Ui.Messages.empty());
    EXPECT_TRUE(ToolLibToFile(ToolLibFileName()));
    EXPECT_TRUE(fs::exists(ToolLibFileName()));
    EXPECT_FALSE(fs::exists(ProgramDir / TempFileName));
}

TEST_F(ToolLibFileTest, DefaultsReadBackTheSame) {
    const std::vector<TToolLib> lib = Glob.ToolLib;
    const std::vector<TMaterial> mat = Glob.Material;
    ASSERT_TRUE(ToolLibToFile(ToolLibFileName()));
    Glob.Material.clear();
    Glob.ToolLib.clear();
    ASSERT_EQ(FileToToolLib(ToolLibFileName()), TToolFileRead::Loaded);
    // Vf is not read back; the defaults of a new record hold 0 there.
    ASSERT_EQ(Glob.Material.size(), 1u);
    EXPECT_EQ(Glob.Material[0].Tech.Vf, 0);
    Glob.Material[0].Tech.Vf = mat[0].Tech.Vf;
    EXPECT_EQ(Glob.Material, mat);
    ASSERT_EQ(Glob.ToolLib.size(), lib.size());
    for (std::size_t i = 0; i < lib.size(); ++i) {
        ASSERT_EQ(Glob.ToolLib[i].Material.size(), 1u);
        Glob.ToolLib[i].Material[0].Tech.Vf = lib[i].Material[0].Tech.Vf;
    }
    EXPECT_EQ(Glob.ToolLib, lib);
}

TEST_F(ToolLibFileTest, EveryStoredFieldReadsBackTheSame) {
    MakeRichLibrary();
    // A shop names its cutters by the diameter sign, which the 8-bit code page lacks.
    Glob.ToolLib[1].Tool.JmNastroje = "Fréza Ø6 → Ω";
    const std::vector<TToolLib> lib = Glob.ToolLib;
    const std::vector<TMaterial> mat = Glob.Material;
    ASSERT_TRUE(ToolLibToFile(ToolLibFileName()));
    // The names are kept in the 8-bit code page.
    EXPECT_NE(FileBytes(ToolLibFileName()).find("MatName=D\xF8\x65vo \xE8. 1\r\n"),
              std::string::npos);
    EXPECT_NE(FileBytes(ToolLibFileName()).find("\n    PSAngle=15.0\r\n    PSLeft=FALSE\r\n"),
              std::string::npos);
    // What it lacks is kept as an escape, not as "?".
    EXPECT_NE(FileBytes(ToolLibFileName()).find("Fr\xE9za \\U+00D86 \\U+2192 \\U+03A9\r\n"),
              std::string::npos);
    Glob.Material.clear();
    Glob.ToolLib.clear();
    ASSERT_EQ(FileToToolLib(ToolLibFileName()), TToolFileRead::Loaded);
    EXPECT_EQ(Glob.Material, mat);
    EXPECT_EQ(Glob.ToolLib, lib);
    EXPECT_TRUE(Ui.Messages.empty());
}

// A loaded tool gets an unused pass table, whatever it held; the fields the file does not store
// keep what the record had.
TEST_F(ToolLibFileTest, LoadedToolsGetAnUnusedPassTable) {
    ASSERT_TRUE(ToolLibToFile(ToolLibFileName()));
    Glob.ToolLib[1].Tool.Pruchod[1] = {2, 1, 1, 1};
    Glob.ToolLib[1].Tool.VretTime = 7;
    ASSERT_EQ(FileToToolLib(ToolLibFileName()), TToolFileRead::Loaded);
    EXPECT_EQ(Glob.ToolLib[1].Tool.Pruchod[1].Hloubka, UnusedDepth);
    EXPECT_EQ(Glob.ToolLib[1].Tool.Pruchod[1].Posuv, 5);
    EXPECT_EQ(Glob.ToolLib[1].Tool.VretTime, 7);
}

std::vector<std::string> LibFile(const std::vector<std::string>& materialBody,
                                 const std::vector<std::string>& toolBody) {
    std::vector<std::string> f = {"anything at all", "[MatLib]=1"};
    f.insert(f.end(), materialBody.begin(), materialBody.end());
    f.push_back("[EndMatLib]");
    f.push_back("[ToolLib]=1");
    f.insert(f.end(), toolBody.begin(), toolBody.end());
    f.push_back("[EndToolLib]");
    return f;
}

TEST_F(ToolLibFileTest, ValuesAreReadAsTheFileRulesSay) {
    const fs::path file = ProgramDir / "v.mlf";
    const TMaterial before = Glob.Material[0];
    Glob.ToolLib.clear();
    WriteLines(file, LibFile({"[MatDef]=0",
                              "         mid=3",
                              "  TID=abc",
                              "  MatName=  Buk  ",
                              "  [Tech]",
                              "    Vf=123",
                              "    Ap=1+1",
                              "    Ae=2,5",
                              "    Vc=",
                              "    Method=2",
                              "    MaxRpm=2,5",
                              "  [EndTech]",
                              "  [Outs]",
                              "    LaserTime=2,5",
                              "    CoolantTime=2,5",
                              "    CoolantType=7",
                              "    AirBlowCount=3.5",
                              "    LaserUse=1",
                              "    CoolantRapid=true",
                              "  [EndOuts]",
                              "  [plungedef]=4",
                              "    PMethod=3",
                              "    PTanRadPct=TRUE",
                              "    PSAngle=9",
                              "  [EndPlungeDef]",
                              "[EndMatDef]"},
                             {"[LibRecord]=0", "  [ToolDef]", "    ToolName=Vrták",
                              "  [EndToolDef]", "[EndLibRecord]"}));
    ASSERT_EQ(FileToToolLib(file), TToolFileRead::Loaded);
    const TMaterial& m = Glob.Material[0];
    EXPECT_EQ(m.MID, 3);
    EXPECT_EQ(m.TID, before.TID);
    EXPECT_EQ(m.Jmeno, "Buk");
    EXPECT_EQ(m.Tech.Vf, before.Tech.Vf);
    EXPECT_EQ(m.Tech.Ap, 2);
    EXPECT_EQ(m.Tech.Ae, 2.5L);
    EXPECT_EQ(m.Tech.Vc, before.Tech.Vc);
    EXPECT_EQ(m.Tech.Method, 2);
    EXPECT_EQ(m.Tech.MaxN, 2); // 2.5 rounds to the even 2
    EXPECT_EQ(m.Vystup.LaserTime, 2);
    EXPECT_EQ(m.Vystup.CoolantTime, 2.5L);
    EXPECT_EQ(m.Vystup.CoolantType, before.Vystup.CoolantType);
    EXPECT_EQ(m.Vystup.OfukCount, 4);
    EXPECT_FALSE(m.Vystup.LaserUse); // only TRUE, in any letter case, is true
    EXPECT_TRUE(m.Vystup.CoolantRapid);
    EXPECT_EQ(m.Zapich[4].Method, pmHeli);
    EXPECT_TRUE(m.Zapich[4].TangRadPercent);
    EXPECT_EQ(m.Zapich[3], before.Zapich[3]);
    ASSERT_EQ(Glob.ToolLib.size(), 1u);
    EXPECT_EQ(Glob.ToolLib[0].Tool.JmNastroje, "Vrták");
    // A new tool without materials gets a copy of the first one.
    ASSERT_EQ(Glob.ToolLib[0].Material.size(), 1u);
    EXPECT_EQ(Glob.ToolLib[0].Material[0], m);
}

TEST_F(ToolLibFileTest, EmptyMaterialListLeavesToolsWithoutMaterials) {
    const fs::path file = ProgramDir / "e.mlf";
    WriteLines(file,
               {"", "[MatLib]=0", "[EndMatLib]", "[ToolLib]=1", "[LibRecord]=0", "  [ToolDef]",
                "    MatCount=0", "  [EndToolDef]", "[EndLibRecord]", "[EndToolLib]"});
    ASSERT_EQ(FileToToolLib(file), TToolFileRead::Loaded);
    EXPECT_TRUE(Glob.Material.empty());
    ASSERT_EQ(Glob.ToolLib.size(), 1u);
    EXPECT_TRUE(Glob.ToolLib[0].Material.empty());
    // Without a material no layer tool can be made.
    InitTool();
    EXPECT_EQ(LogMessages().back(), "Err:FAILED init Tools, no materials");
}

struct TDamageCase {
    const char* Name;
    const char* Why; // in the log line
    std::string (*Make)(const std::string& good);
    int Materials; // materials and library tools the partial load leaves
    int Tools;
};

// Each fixture is the written default library with one fault put in.
const std::vector<TDamageCase> DamagedLibFiles = {
    {"PMethod above a byte", "value out of range (PMethod=300)",
     [](const std::string& g) { return Replaced(g, "PMethod=0", "PMethod=300"); }, 1, 5},
    {"integer beyond 32 bits", "value out of range (MaxRpm=99999999999)",
     [](const std::string& g) { return Replaced(g, "MaxRpm=8000", "MaxRpm=99999999999"); }, 1, 5},
    {"third record of two", "library tool 2 beyond its list",
     [](const std::string& g) { return Replaced(g, "[ToolLib]=5", "[ToolLib]=2"); }, 1, 2},
    {"tool definition before any record", "tool definition before [LibRecord]",
     [](const std::string& g) { return Replaced(g, "[LibRecord]=0", "[Record]=0"); }, 1, 5},
    {"plunge block before any material", "material data before its index line",
     [](const std::string& g) { return Replaced(g, "[MatDef]=0", "[Mat]=0"); }, 1, 5},
    {"plunge index above 5", "plunge index 6",
     [](const std::string& g) { return Replaced(g, "[PlungeDef]=5", "[PlungeDef]=6"); }, 1, 5},
    {"huge material count", "material count out of range (1e12)",
     [](const std::string& g) { return Replaced(g, "[MatLib]=1", "[MatLib]=1e12"); }, 1, 5},
    {"material count beyond the limit", "material count out of range (100000)",
     [](const std::string& g) { return Replaced(g, "[MatLib]=1", "[MatLib]=100000"); }, 1, 5},
    {"negative tool count", "library tool count out of range (-1)",
     [](const std::string& g) { return Replaced(g, "[ToolLib]=5", "[ToolLib]=-1"); }, 1, 5},
    {"huge tool material count", "tool material count out of range (2147483647)",
     [](const std::string& g) { return Replaced(g, "MatCount=1", "MatCount=2147483647"); }, 1, 5},
    {"material index beyond the count", "material 1 beyond its list",
     [](const std::string& g) { return Replaced(g, "[MatDef]=0", "[MatDef]=1"); }, 1, 5},
    {"key longer than 255 characters", "\"=\" after character 255",
     [](const std::string& g) {
         return Replaced(g, "    Vc=100.0", "    " + std::string(300, 'x') + "=1");
     },
     1, 5},
    {"cut in the middle", "no end line [EndToolLib]",
     [](const std::string& g) { return g.substr(0, g.size() / 2); }, 1, 5},
    {"no end of the tool list", "no end line [EndToolLib]",
     [](const std::string& g) { return Replaced(g, "[EndToolLib]", ""); }, 1, 5},
    {"empty file", "no end line [EndMatLib] at line 0",
     [](const std::string&) { return std::string(); }, 1, 5},
};

// Regression: a damaged library was read part-way (a range error or the damaged-file message)
// and the close sequence then wrote the partial lists over it, so the user's library was lost.
// Now the reading stops with the message and a log line, what was read stays, and the file is
// kept as it was at exit; a library read whole is still written.
TEST_F(ToolLibFileTest, DamagedFileIsReadUpToTheFaultAndKeptAtExit) {
    ASSERT_TRUE(ToolLibToFile(ToolLibFileName()));
    const std::string good = FileBytes(ToolLibFileName());
    for (const TDamageCase& c : DamagedLibFiles) {
        SCOPED_TRACE(c.Name);
        ResetGlobals();
        Glob.ProgramDir = ProgramDir.string();
        Ui.Messages.clear();
        const std::string damaged = c.Make(good);
        ASSERT_NE(damaged, good);
        WriteBytes(ToolLibFileName(), damaged);

        EXPECT_EQ(FileToToolLib(ToolLibFileName()), TToolFileRead::Damaged);
        EXPECT_EQ(Ui.Messages, std::vector<std::string>{Msg[88]});
        const std::string why = LogMessages().back();
        EXPECT_TRUE(StartsWith(why, "Err:FAILED, load tool library, ")) << why;
        EXPECT_NE(why.find(c.Why), std::string::npos) << why;
        EXPECT_EQ(Glob.Material.size(), static_cast<std::size_t>(c.Materials));
        EXPECT_EQ(Glob.ToolLib.size(), static_cast<std::size_t>(c.Tools));
        for (const TToolLib& lib : Glob.ToolLib) {
            EXPECT_LE(lib.Material.size(), 1u);
        }

        EXPECT_FALSE(ToolLibToFile(ToolLibFileName()));
        EXPECT_EQ(FileBytes(ToolLibFileName()), damaged);
        EXPECT_EQ(Ui.Messages.size(), 1u); // told of at start, not again at exit
        EXPECT_EQ(LogMessages().back(),
                  "Err:FAILED, save tool library, the file damaged at start is kept (" +
                      ToolLibFileName().string() + ")");
    }
    // The sibling that must still work: a good file is read whole and written at exit.
    ResetGlobals();
    Glob.ProgramDir = ProgramDir.string();
    WriteBytes(ToolLibFileName(), good);
    ASSERT_EQ(FileToToolLib(ToolLibFileName()), TToolFileRead::Loaded);
    Glob.Material[0].Jmeno = "Změněný";
    EXPECT_TRUE(ToolLibToFile(ToolLibFileName()));
    EXPECT_NE(FileBytes(ToolLibFileName()), good);
}

TEST_F(ToolLibFileTest, PartialLoadKeepsTheRecordsReadBeforeTheFault) {
    MakeRichLibrary();
    ASSERT_TRUE(ToolLibToFile(ToolLibFileName()));
    const std::vector<TToolLib> lib = Glob.ToolLib;
    // The second library record is damaged in its first plunge block.
    std::string text = FileBytes(ToolLibFileName());
    const std::size_t second = text.find("[LibRecord]=1");
    text.replace(text.find("PMethod=", second), 9, "PMethod=-1");
    WriteBytes(ToolLibFileName(), text);
    Glob.ToolLib.clear();
    ASSERT_EQ(FileToToolLib(ToolLibFileName()), TToolFileRead::Damaged);
    ASSERT_EQ(Glob.ToolLib.size(), 3u);
    EXPECT_EQ(Glob.ToolLib[0], lib[0]);
    EXPECT_EQ(Glob.ToolLib[1].Tool, lib[1].Tool);
    EXPECT_EQ(Glob.ToolLib[2].Tool.JmNastroje, ""); // never reached
}

TEST_F(ToolLibFileTest, FailedWriteKeepsTheOldLibrary) {
    const fs::path file = ToolLibFileName();
    WriteLines(file, {"old"});
    Glob.ProgramDir = (ProgramDir / "missing").string(); // no temporary file can be made
    EXPECT_FALSE(ToolLibToFile(file));
    EXPECT_EQ(FileBytes(file), "old\r\n");
    EXPECT_TRUE(StartsWith(LogMessages().back(), "Err:FAILED, save tool library ("));
}

TEST_F(ToolLibFileTest, LibraryDialogCreationReadsTheFileBeforeTheLayerTools) {
    Glob.Material = {RichMaterial(5)};
    ASSERT_TRUE(ToolLibToFile(ToolLibFileName()));
    ResetGlobals();
    Glob.ProgramDir = ProgramDir.string();
    CreateToolMatLib();
    EXPECT_EQ(Glob.Material[0].Jmeno, "Dřevo č. 5");
    // The layer tools copy material 0 as read from the file.
    EXPECT_EQ(Glob.Tool[1].Material.Jmeno, "Dřevo č. 5");
    EXPECT_EQ(Glob.Tool[1].Material.MID, 15);
}

} // namespace
