/*
 * Lines of key='value' text are turned into a TGcodeConfig, and the numbers and comment texts
 * formatted for NC output are compared with exact strings. The parsing tests hand text to Parse,
 * which splits it into lines for ParseGcodeCfg, while the missing-file test goes through
 * LoadGcodeCfg and so also covers the path and the log. Each test builds its own config, so a
 * value that is not accepted shows up as the default or as what an earlier line set. The
 * formatting tests need no file: FormatNcNumber takes its multiplier and decimals directly, and
 * CommentSafeText takes its delimiters from the config.
 */
#include "output/UniGcodeCfg.h"
#include "support/CommaLocale.h"
#include "support/Fixture.h"

#include <string>
#include <vector>

namespace {

using GcodeCfgTest = LumenarchTest;

// Accepts LF and CR LF mixed in one text and drops one CR per line, so "a\r\nb" gives "a" and "b".
// Empty lines inside the text are passed on, but a final line end adds none.
void Parse(const std::string& text, TGcodeConfig& c) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        // Without a further line end, end is npos; the count is then larger than what remains and
        // substr stops at the end of the text.
        std::string line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
        pos = end == std::string::npos ? text.size() : end + 1;
    }
    ParseGcodeCfg(lines, c);
}

TEST_F(GcodeCfgTest, ValuesAreReadByTheirType) {
    TGcodeConfig c;
    Parse("OddelovacKomentare='('\r\n"
          "UkonceniKomentare=')'\n"
          "InkrementRadku='10'\r\n"
          "StylVymeny='x2'\r\n" // not an integer: unchanged
          "RozkladRychloposuvu='false'\r\n"
          "ObloukZ='TrUe'\r\n"
          "StylOblouku='p'\r\n"
          "NasobitelSouradnic='25.4*2'\r\n"
          "NasobitelRychlosti='1,5'\r\n"
          "NasobitelOtacek='2 times'\r\n"
          "NasobitelProdlev='abc'\r\n" // not a number: unchanged
          "SouradniceX='X '\r\n"       // blanks kept
          "SouradniceY='Y\r\n"         // no closing apostrophe: empty
          "Posuv=\"G01'\r\n"           // the character after "=" is skipped, whatever it is
          "nonsense line\r\n"
          "Unknown='1'\r\n"
          "Rychloposuv='G00'\r\n"
          "Rychloposuv='G0 '\r\n", // the later line wins
          c);
    EXPECT_EQ(c.OddelovacKomentare, "(");
    EXPECT_EQ(c.UkonceniKomentare, ")");
    EXPECT_EQ(c.InkrementRadku, 10);
    EXPECT_EQ(c.StylVymeny, 0);
    EXPECT_FALSE(c.RozkladRychloposuvu);
    EXPECT_TRUE(c.ObloukZ);
    // A lower-case letter is stored in upper case.
    EXPECT_EQ(c.StylOblouku, 'P');
    // Number values may be expressions: 25.4*2 gives 50.8. Below, a comma serves as the decimal
    // point and the text after a blank is ignored.
    EXPECT_NEAR(static_cast<double>(c.NasobitelSouradnic), 50.8, 1e-12);
    EXPECT_NEAR(static_cast<double>(c.NasobitelRychlosti), 1.5, 1e-12);
    EXPECT_NEAR(static_cast<double>(c.NasobitelOtacek), 2, 1e-12);
    EXPECT_EQ(c.NasobitelProdlev, 1);
    EXPECT_EQ(c.SouradniceX, "X ");
    EXPECT_EQ(c.SouradniceY, "");
    EXPECT_EQ(c.Posuv, "G01");
    EXPECT_EQ(c.Rychloposuv, "G0 ");
    // Untouched keys keep their defaults.
    EXPECT_EQ(c.CislovaniRadku, "N");
    EXPECT_EQ(c.DesetinnychMistSouradnic, 3);
    EXPECT_EQ(c.StylPosuvu, 0);
}

// A chord deviation of 0 or below would divide by zero in the chord count: refused, logged.
TEST_F(GcodeCfgTest, ChordDeviationAtOrBelowZeroIsRefused) {
    for (const char* v : {"0", "-0.5", "0*1"}) {
        SCOPED_TRACE(v);
        TGcodeConfig c;
        Parse(std::string("OdchylkaSecny='0.05'\r\nOdchylkaSecny='") + v + "'\r\n", c);
        // The refused second line leaves the 0.05 of the first in place. "0*1" shows that the
        // evaluated result is checked, while the log quotes the text as written.
        EXPECT_NEAR(static_cast<double>(c.OdchylkaSecny), 0.05, 1e-15);
        EXPECT_EQ(LogMessages().back(),
                  std::string("Err:Gcode CFG value refused (OdchylkaSecny='") + v + "')");
    }
}

TEST_F(GcodeCfgTest, MissingFileGivesTheDefaultsAndItsLogLine) {
    TGcodeConfig c;
    // Changed beforehand, so that "G1" afterwards proves the load resets the config even when
    // there is no file.
    c.Posuv = "changed";
    LoadGcodeCfg(c);
    EXPECT_EQ(c.Posuv, "G1");
    const std::string path = (ProgramDir / "Gcode.cfg").string();
    EXPECT_EQ(LogMessages(),
              (std::vector<std::string>{"Sys:Load Gcode CFG Start (" + path + ")",
                                        "Err:FAILED Load Gcode CFG, file not exist (" + path + ")",
                                        "Sys:Load Gcode CFG End"}));
}

// Value times Mult is rounded to Decimals places: 1.5 * 25.4 with 3 decimals gives "38.100".
struct TNumCase {
    long double Value;
    long double Mult;
    int Decimals;
    const char* Text;
};

TEST_F(GcodeCfgTest, NumbersRoundHalvesAwayFromZeroWithAPoint) {
    // A negative count of decimals acts as 0, and a result that rounds to zero loses its minus:
    // -0.0004 with 3 decimals gives "0.000".
    const std::vector<TNumCase> cases = {
        {12, 1, 3, "12.000"},
        {0.125L, 1, 2, "0.13"},
        {-0.125L, 1, 2, "-0.13"},
        {2.5L, 1, 0, "3"},
        {-2.5L, 1, 0, "-3"},
        {-0.0004L, 1, 3, "0.000"},
        {-0.0L, 1, 3, "0.000"},
        {5, 60, 1, "300.0"},
        {1.5L, 25.4L, 3, "38.100"},
        {12000, 1, 0, "12000"},
        {0.05L, 1, 1, "0.1"},
        {-123.4567L, 1, 2, "-123.46"},
        {7, 1, -2, "7"},
        {1e20L, 1, 0, "100000000000000000000"},
        {1e20L, 1, 2, "100000000000000000000.00"},
        {-1.5L, 1, 19, "-1.5000000000000000000"},
    };
    for (const TNumCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(FormatNcNumber(c.Value, c.Mult, c.Decimals), c.Text);
    }
}

// The program runs in the user's locale: where it writes a decimal comma (German, Czech), every
// number still has its point, also those beyond the quick format (more than 18 decimals, or too
// large for it), which took the comma.
TEST_F(GcodeCfgTest, NumbersKeepTheirPointInALocaleWithADecimalComma) {
    std::string why;
    const std::string comma = CommaLocale(why);
    if (comma.empty()) {
        GTEST_SKIP() << why;
    }
    // It must be a named variable: a temporary would be destroyed before the loop runs.
    const TNumericLocale locale(comma);
    const std::vector<TNumCase> cases = {
        {1.5L, 1, 3, "1.500"},
        {-1.5L, 1, 19, "-1.5000000000000000000"},
        {1e20L, 1, 2, "100000000000000000000.00"},
    };
    for (const TNumCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(FormatNcNumber(c.Value, c.Mult, c.Decimals), c.Text);
    }
}

TEST_F(GcodeCfgTest, CommentTextsCannotEndOrNestTheComment) {
    TGcodeConfig paren;
    paren.OddelovacKomentare = "(";
    paren.UkonceniKomentare = ")";
    // Both parentheses are removed, while CR, LF and tab each become one blank, hence the two
    // blanks before "next".
    EXPECT_EQ(CommentSafeText("T1 (6 mm)\r\nnext\tcol", paren), "T1 6 mm  next col");
    TGcodeConfig semi; // ";" to the line's end: only the line break could end it
    // Only the config's own delimiters are removed: here ";" goes and the parentheses stay.
    EXPECT_EQ(CommentSafeText("a;b(c)\nd", semi), "ab(c) d");
}

} // namespace
