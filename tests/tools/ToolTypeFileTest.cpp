#include "tools/ToolTypeFile.h"

#include "model/Global.h"
#include "support/Fixture.h"
#include "tools/ToolData.h"
#include "tools/ToolFileFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using ToolTypeFileTest = LumenarchTest;

std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        out.push_back(bytes.substr(start, end - start));
        start = end == std::string::npos ? bytes.size() : end + 2;
    }
    return out;
}

bool StartsWith(const std::string& s, const std::string& p) {
    return s.rfind(p, 0) == 0;
}

bool EndsWith(const std::string& s, const std::string& p) {
    return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
}

// A block of a mill type with the given lines between its markers.
std::vector<std::string> TypeFile(int millMax, const std::vector<std::string>& body) {
    std::vector<std::string> f = {"[Lumenarch tool type definition file]",
                                  "MillTypesCount=" + std::to_string(millMax), "LatheTypesCount=0",
                                  "[MillTypesDef]"};
    f.insert(f.end(), body.begin(), body.end());
    f.insert(f.end(), {"[EndMillTypesDef]", "[EndToolTypeDef]"});
    return f;
}

TEST_F(ToolTypeFileTest, FirstRunWithoutTheFileWritesTheDefaults) {
    const fs::path file = ToolTypeFileName();
    EXPECT_EQ(FileToToolType(file), TToolFileRead::Missing);
    EXPECT_EQ(LogMessages().back(),
              "Err:FAILED, load tool types, file not found (" + file.string() + ")");
    ASSERT_TRUE(ToolTypeToFile(file));
    EXPECT_FALSE(fs::exists(ProgramDir / TempFileName));

    const std::vector<std::string> lines = Lines(FileBytes(file));
    EXPECT_EQ(lines.front(), "[Lumenarch tool type definition file]");
    EXPECT_EQ(lines.back(), "[EndToolTypeDef]");
    int plunge = 0, values = 0, lathe = 0;
    for (const std::string& l : lines) {
        if (StartsWith(l, "  PlunEna")) {
            ++plunge;
            EXPECT_TRUE(EndsWith(l, "=FALSE")) << l;
        }
        if (StartsWith(l, "  GeoVal") || StartsWith(l, "  TechVal")) {
            ++values;
            EXPECT_TRUE(EndsWith(l, "=-1.0") || l == "  TechValMaxSpRev=   -1.0") << l;
        }
        lathe += StartsWith(l, "[LTType]=") ? 1 : 0;
    }
    EXPECT_EQ(plunge, 9 * 24);
    EXPECT_EQ(values, 9 * 16);
    EXPECT_EQ(lathe, 1);
    // The lathe block 0 carries the name of mill type 0, in the 8-bit code page.
    const std::string bytes = FileBytes(file);
    EXPECT_NE(bytes.find("[LTType]=0\r\n  TypeName=Univerz\xE1ln\xED\r\n"), std::string::npos);
}

TEST_F(ToolTypeFileTest, WrittenTypesReadBackTheSame) {
    MillTypeMax = 10;
    Glob.MillToolType.resize(11);
    TToolType& t = Glob.MillToolType[10];
    t.Name = "Rytec šikmý";
    t.JobID = 3;
    t.GeoEnaV = true;
    t.GeoValU = 0.25L;
    t.GeoValV = -2;
    t.TechValN = 8000.9L;
    t.TechValMaxSpRev = 24000;
    t.PlunEnaOpenHeli = true;
    t.PlunEnaSurfTang = true;
    Glob.MillToolType[3].PlunEnaPockRoughRamp = true;
    LatheTypeMax = 2;
    const std::vector<TToolType> written = Glob.MillToolType;
    ASSERT_TRUE(ToolTypeToFile(ToolTypeFileName()));

    ResetGlobals();
    Glob.ProgramDir = ProgramDir.string();
    EXPECT_EQ(FileToToolType(ToolTypeFileName()), TToolFileRead::Loaded);
    EXPECT_EQ(MillTypeMax, 10);
    EXPECT_EQ(LatheTypeMax, 2);
    EXPECT_EQ(Glob.LatheToolType.size(), 3u);
    EXPECT_EQ(Glob.MillToolType, written);
    EXPECT_EQ(LogMessages().back(), "Sys:Load tool types (" + ToolTypeFileName().string() + ")");
}

TEST_F(ToolTypeFileTest, KeysInAnyCaseAndValuesAsTyped) {
    const fs::path file = ProgramDir / "t.mtf";
    Glob.MillToolType[2].GeoValR = 7;
    Glob.MillToolType[2].JobID = 4;
    WriteLines(file, TypeFile(8, {"[mttype]=2", "    typename=  Kužel  ", "  jobid=abc",
                                  "  GEOVALRADIUS=abc", "  GeoValAngle=1,5",
                                  "  GeoValDHi=", "  GeoValHeight=2*3", "  GeoEnaDLow=1",
                                  "  GeoEnaRadius=true", "  GeoEnaAngle=True", "  TechEnaN=yes",
                                  "  PlunEnaOpenHeli=TRUE", "  UnknownKey=5", "[EndMTType]"}));
    ASSERT_EQ(FileToToolType(file), TToolFileRead::Loaded);
    const TToolType& t = Glob.MillToolType[2];
    EXPECT_EQ(t.Name, "Kužel");
    EXPECT_EQ(t.JobID, 4);         // "abc" leaves it
    EXPECT_EQ(t.GeoValR, 7);       // "abc" leaves it
    EXPECT_EQ(t.GeoValU, 1.5L);    // a decimal comma
    EXPECT_EQ(t.GeoValDHorni, -1); // empty leaves it
    EXPECT_EQ(t.GeoValV, 6);
    EXPECT_FALSE(t.GeoEnaDSpodni); // only TRUE is true
    EXPECT_TRUE(t.GeoEnaR);
    EXPECT_TRUE(t.GeoEnaU);
    EXPECT_FALSE(t.TechEnaN);
    EXPECT_TRUE(t.PlunEnaOpenHeli);
    EXPECT_FALSE(t.PlunEnaOpenRamp);
    // Keys a block leaves out keep their values; other types are untouched.
    EXPECT_TRUE(t.TechEnaAe);
    EXPECT_EQ(Glob.MillToolType[1].Name, "Fréza válcová");
}

TEST_F(ToolTypeFileTest, CountAndBlocksMakeMoreTypes) {
    const fs::path file = ProgramDir / "t.mtf";
    std::vector<std::string> body;
    for (int i = 0; i <= 10; ++i) {
        body.insert(body.end(), {"[MTType]=" + std::to_string(i),
                                 "  TypeName=Typ" + std::to_string(i), "[EndMTType]"});
    }
    WriteLines(file, TypeFile(10, body));
    ASSERT_EQ(FileToToolType(file), TToolFileRead::Loaded);
    EXPECT_EQ(MillTypeMax, 10);
    ASSERT_EQ(Glob.MillToolType.size(), 11u);
    EXPECT_EQ(Glob.MillToolType[10].Name, "Typ10");
    EXPECT_FALSE(Glob.MillToolType[10].GeoEnaDSpodni); // a new type starts empty
    EXPECT_TRUE(Glob.MillToolType[8].GeoEnaDSpodni);   // an old one keeps its content
}

// Without "[MillTypesDef]" the array keeps its length; blocks within it are still read, and a
// count beyond the array is cut to the types there are.
TEST_F(ToolTypeFileTest, FileWithoutTheDefinitionLineKeepsTheLength) {
    const fs::path file = ProgramDir / "t.mtf";
    WriteLines(file, {"x", "MillTypesCount=12", "[MTType]=8", "  TypeName=Sonda 2", "[EndMTType]",
                      "[EndToolTypeDef]"});
    ASSERT_EQ(FileToToolType(file), TToolFileRead::Loaded);
    EXPECT_EQ(Glob.MillToolType.size(), 9u);
    EXPECT_EQ(MillTypeMax, 8);
    EXPECT_EQ(Glob.MillToolType[8].Name, "Sonda 2");
    ASSERT_TRUE(ToolTypeToFile(file));
    const std::vector<std::string> lines = Lines(FileBytes(file));
    EXPECT_EQ(lines[1], "MillTypesCount=8");
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return StartsWith(l, "[MTType]="); }),
              9);
}

// Regression: a lathe count above the mill count made the writer fail at the first lathe index
// without a mill type, so nothing was written at shut-down. Now the lathe blocks beyond are
// empty and the count is kept; a lathe count within the mill types still copies their values.
TEST_F(ToolTypeFileTest, LatheCountAboveTheMillCountIsWritten) {
    const fs::path file = ToolTypeFileName();
    WriteLines(file,
               {"h", "MillTypesCount=8", "LatheTypesCount=12", "[LatheTypesDef]", "[LTType]=0",
                "  TypeName=ignored", "[EndLTType]", "[EndLatheTypesDef]", "[EndToolTypeDef]"});
    ASSERT_EQ(FileToToolType(file), TToolFileRead::Loaded);
    EXPECT_EQ(LatheTypeMax, 12);
    EXPECT_EQ(Glob.LatheToolType.size(), 13u);
    EXPECT_EQ(Glob.MillToolType[0].Name, "Univerzální"); // lathe blocks are passed over

    ASSERT_TRUE(ToolTypeToFile(file));
    const std::string bytes = FileBytes(file);
    EXPECT_NE(bytes.find("LatheTypesCount=12\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("[LTType]=8\r\n  TypeName=Sonda\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("[LTType]=12\r\n  TypeName=\r\n  JobID=0\r\n  GeoEnaRadius=FALSE\r\n"),
              std::string::npos);
    EXPECT_TRUE(EndsWith(bytes, "[EndLatheTypesDef]\r\n[EndToolTypeDef]\r\n"));

    ResetGlobals();
    ASSERT_EQ(FileToToolType(file), TToolFileRead::Loaded);
    EXPECT_EQ(LatheTypeMax, 12);
}

struct TDamageCase {
    const char* Name;
    const char* Why; // in the log line
    std::vector<std::string> Lines;
};

// Each file stops the reading at its fault; what was read before stays.
const std::vector<TDamageCase> DamagedTypeFiles = {
    {"block index beyond the types", "type index out of range (9)",
     TypeFile(8, {"[MTType]=0", "  TypeName=Read", "[EndMTType]", "[MTType]=9", "[EndMTType]"})},
    {"negative block index", "type index out of range (-1)",
     TypeFile(8, {"[MTType]=0", "  TypeName=Read", "[EndMTType]", "[MTType]=-1", "[EndMTType]"})},
    {"huge count",
     "type count out of range (99999999999)",
     {"h", "[MTType]=0", "  TypeName=Read", "[EndMTType]", "MillTypesCount=99999999999",
      "[MillTypesDef]", "[EndToolTypeDef]"}},
    {"count beyond a byte index",
     "type count out of range (256)",
     {"h", "[MTType]=0", "  TypeName=Read", "[EndMTType]", "MillTypesCount=256",
      "[EndToolTypeDef]"}},
    {"negative count",
     "type count out of range (-1)",
     {"h", "[MTType]=0", "  TypeName=Read", "[EndMTType]", "LatheTypesCount=-1",
      "[EndToolTypeDef]"}},
    {"no end line",
     "no end line [EndToolTypeDef]",
     {"h", "[MillTypesDef]", "[MTType]=0", "  TypeName=Read", "[EndMTType]"}},
    {"truncated block",
     "no end line [EndToolTypeDef]",
     {"h", "[MTType]=0", "  TypeName=Read", "  JobID=2"}},
    {"empty file", "no end line [EndToolTypeDef] at line 0", {}},
};

// Regression: a damaged file was read part-way and the close wrote the partial types over it.
// Now the file is kept as it was and the log says why; a file read whole is written as before.
TEST_F(ToolTypeFileTest, DamagedFileIsReadUpToTheFaultAndKept) {
    for (const TDamageCase& c : DamagedTypeFiles) {
        SCOPED_TRACE(c.Name);
        ResetGlobals();
        Glob.ProgramDir = ProgramDir.string();
        const fs::path file = ToolTypeFileName();
        WriteLines(file, c.Lines);
        const std::string original = FileBytes(file);
        EXPECT_EQ(FileToToolType(file), TToolFileRead::Damaged);
        const std::string damage = LogMessages().back();
        EXPECT_TRUE(StartsWith(damage, "Err:FAILED, load tool types, ")) << damage;
        EXPECT_NE(damage.find(c.Why), std::string::npos) << damage;
        EXPECT_TRUE(EndsWith(damage, "(" + file.string() + ")")) << damage;
        if (!c.Lines.empty()) {
            EXPECT_EQ(Glob.MillToolType[0].Name, "Read");
        }
        EXPECT_EQ(MillTypeMax, 8);
        EXPECT_EQ(Glob.MillToolType.size(), 9u);
        EXPECT_LE(LatheTypeMax, 255);
        EXPECT_GE(LatheTypeMax, 0);

        EXPECT_FALSE(ToolTypeToFile(file));
        EXPECT_EQ(FileBytes(file), original);
        EXPECT_EQ(LogMessages().back(),
                  "Err:FAILED, save tool types, the file damaged at start is kept (" +
                      file.string() + ")");
        // Another file is still written.
        EXPECT_TRUE(ToolTypeToFile(ProgramDir / "other.mtf"));
    }
}

TEST_F(ToolTypeFileTest, FailedWriteKeepsTheOldFile) {
    const fs::path file = ToolTypeFileName();
    WriteLines(file, {"old"});
    Glob.ProgramDir = (ProgramDir / "missing").string(); // no temporary file can be made
    EXPECT_FALSE(ToolTypeToFile(file));
    EXPECT_EQ(FileBytes(file), "old\r\n");
    EXPECT_TRUE(StartsWith(LogMessages().back(), "Err:FAILED, save tool types ("));
}

TEST_F(ToolTypeFileTest, FirstShowingMakesTheDefaultsAndReadsTheFile) {
    WriteLines(ToolTypeFileName(),
               TypeFile(8, {"[MTType]=7", "  TypeName=Vrták HSS", "[EndMTType]"}));
    LoadToolTypes();
    EXPECT_EQ(LogMessages(), (std::vector<std::string>{"Sys:Init Tool types",
                                                       "Sys:Load tool types (" +
                                                           ToolTypeFileName().string() + ")"}));
    EXPECT_EQ(Glob.MillToolType[7].Name, "Vrták HSS");
}

} // namespace
