// The "Gcode.cfg" shipped beside the program: every key of the dialect in the record's order, so
// that a user sees what can be set, with the values a LinuxCNC control reads and the built-in
// defaults elsewhere.
#include "model/Global.h"
#include "model/TypedInput.h"
#include "output/UniGcodeCfg.h"
#include "support/Fixture.h"
#include "support/ShippedFile.h"

#include <filesystem>
#include <type_traits>

namespace {

// What LinuxCNC needs that the built-in defaults do not give.
TGcodeConfig LinuxCncDialect() {
    TGcodeConfig c;
    // Parenthesised comments, the standard form; a comment cannot run on to the line's end.
    c.OddelovacKomentare = "(";
    c.UkonceniKomentare = ")";
    // Its default arc distance mode takes I and J from the arc's start.
    c.StylOblouku = 'R';
    // It feeds in units per minute; the program holds feeds in mm/s.
    c.NasobitelRychlosti = 60;
    // A three-axis mill has no A axis.
    c.SouradniceA.clear();
    // Its dwell takes the seconds in a P word.
    c.UrceniProdlev = "G4 P";
    // Its program header: what the programs assume of the control's state (the shipped
    // Hlavicka.txt, judged by rs274 with the programs).
    c.Hlavicka = "Hlavicka.txt";
    return c;
}

// The file's line of a key: Key='Value', the value as the reader takes it back.
std::string CfgLine(const TGcodeConfig& c, const TGcodeCfgKey& k) {
    const std::string value = std::visit(
        [&](auto field) -> std::string {
            const auto& v = c.*field;
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<V, bool>) {
                return v ? "TRUE" : "FALSE";
            } else if constexpr (std::is_same_v<V, char>) {
                return std::string(1, v);
            } else if constexpr (std::is_same_v<V, int>) {
                return std::to_string(v);
            } else {
                return FloatToGeneralText(v);
            }
        },
        k.Field);
    return std::string(k.Key) + "='" + value + "'\r\n";
}

class ShippedGcodeCfgTest : public LumenarchTest {};

TEST_F(ShippedGcodeCfgTest, ListsEveryKeyWithTheLinuxCncDialect) {
    const TGcodeConfig dialect = LinuxCncDialect();
    std::string written;
    for (const TGcodeCfgKey& k : GcodeCfgKeys()) {
        written += CfgLine(dialect, k);
    }
    EXPECT_EQ(GcodeCfgKeys().size(), 54u);
    ExpectShipped(GcodeCfgName, written);
    // The program reads it back as that dialect, without a complaint.
    std::filesystem::copy_file(ShippedFile(GcodeCfgName), ProgramDir / GcodeCfgName);
    TGcodeConfig read;
    LoadGcodeCfg(read);
    EXPECT_TRUE(read == dialect);
    for (const std::string& line : LogMessages()) {
        EXPECT_NE(line.rfind("Err:", 0), 0u) << line;
    }
}

} // namespace
