/*
 * Checks the command table Prikaz and the ComSet.cfg file that gives its commands captions, user
 * names, repeat flags and shortcuts. Most tests write a file into ProgramDir, call LoadComSet()
 * and then compare the table, the log and the messages shown. Others go on to SaveComSet() and
 * read the bytes back. The table, ComSetApplied and the log are global state, so a test that loads
 * several files in turn also depends on what each load resets. Throughout, a file may change only
 * what the user can configure, while keywords and undo flags stay built in.
 */
#include "commands/ComTable.h"

#include "mainwin/Texts.h"
#include "model/Global.h"
#include "platform/SafeFile.h"
#include "support/Fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Path into the source tree, fixed when the tests are built, so they check the very file that lies
// in the data folder.
const fs::path ShippedComSet = fs::path(LUMENARCH_SOURCE_DIR) / "data" / "ComSet.cfg";

// Helpers shared by the plain tests and, through ComTableLineTest, by the parametrised ones.
class ComTableTest : public LumenarchTest {
protected:
    // Binary mode keeps the bytes as given. CR LF, bare LF and 8-bit characters are the subject of
    // several cases and must not be translated on the way to disk.
    void WriteComSet(const std::string& text) const {
        std::ofstream(ProgramDir / ComSetFileName, std::ios::binary) << text;
    }
    std::string ReadComSet() const {
        std::string text;
        EXPECT_TRUE(ReadWholeFile(ProgramDir / ComSetFileName, text));
        return text;
    }
    // FindComKeyword() answers 0 for a keyword it does not know. Index 0 is the blank entry of the
    // table, so a misspelt keyword is reported here while the reference stays valid.
    static const TPrikazRec& Com(const std::string& keyword) {
        const int slot = FindComKeyword(keyword);
        EXPECT_NE(slot, 0) << keyword;
        return Prikaz[static_cast<std::size_t>(slot)];
    }
    static std::vector<std::string> ErrLines() {
        std::vector<std::string> errs;
        for (const std::string& line : LogMessages()) {
            // rfind() with position 0 can match only at the start, so this is a prefix test.
            if (line.rfind("Err:", 0) == 0) {
                errs.push_back(line);
            }
        }
        return errs;
    }
    // Keywords and undo flags are the program's own: no file may change them.
    static void ExpectBuiltInKeywordsAndUndo() {
        // Sample slots that include both ends of each range: 1 and 101 for the built-in commands,
        // 102 and 201 for the plug-in ones. An inserted or dropped command shifts the slots after
        // it and shows up here.
        const std::map<int, std::pair<std::string, bool>> spots = {
            {1, {"NEW", true}},           {4, {"SAVE", false}},       {10, {"EXIT", false}},
            {11, {"UNDO", false}},        {25, {"LINE", true}},       {30, {"DIMSTYLE", false}},
            {50, {"SCALE", true}},        {84, {"STATISTIC", false}}, {96, {"SPEC", true}},
            {98, {"RELOADFONTS", false}}, {101, {"SURFACE", true}},   {102, {"USER0", true}},
            {201, {"USER99", true}},
        };
        for (const auto& [slot, expected] : spots) {
            EXPECT_EQ(Prikaz[static_cast<std::size_t>(slot)].Orig, expected.first) << slot;
            EXPECT_EQ(Prikaz[static_cast<std::size_t>(slot)].Undo, expected.second) << slot;
        }
        // 31 of the 101 built-in commands take no snapshot (counted in the command list).
        int undoable = 0;
        for (int slot = 1; slot <= ComBuiltInCount; ++slot) {
            undoable += Prikaz[static_cast<std::size_t>(slot)].Undo ? 1 : 0;
        }
        EXPECT_EQ(undoable, 70);
    }
};

TEST_F(ComTableTest, StartsWithBuiltInKeywordsAndNoNames) {
    // 202 entries are the blank one at index 0, 101 built-in commands and 100 plug-in commands
    // USER0 to USER99. Slots therefore count from 1 and 0 can mean "not found".
    EXPECT_EQ(Prikaz.size(), 202u);
    EXPECT_TRUE(Prikaz[0].Orig.empty());
    ExpectBuiltInKeywordsAndUndo();
    std::set<std::string> keywords;
    for (int slot = 1; slot <= ComSlotCount; ++slot) {
        const TPrikazRec& p = Prikaz[static_cast<std::size_t>(slot)];
        SCOPED_TRACE(p.Orig);
        keywords.insert(p.Orig);
        EXPECT_TRUE(p.User.empty() && p.MenuName.empty() && p.Short.empty());
        // By default an empty Enter may repeat the built-in commands but not the plug-in ones.
        EXPECT_EQ(p.RBtnRep, slot <= ComBuiltInCount);
        if (slot > ComBuiltInCount) {
            // The number in the keyword is the slot less 102, so slot 102 is USER0 and slot 201 is
            // USER99.
            EXPECT_EQ(p.Orig, "USER" + std::to_string(slot - 102));
            EXPECT_TRUE(p.Undo);
        }
    }
    // The set drops duplicates, so 201 entries mean that no two slots share a keyword.
    EXPECT_EQ(keywords.size(), 201u);
    EXPECT_FALSE(ComSetApplied);
    EXPECT_EQ(ComMenuItem(42), "MoveMnu");
    EXPECT_EQ(ComMenuItem(96), "");  // SPEC has no main-menu item
    EXPECT_EQ(ComMenuItem(102), ""); // nor has any plug-in command
}

TEST_F(ComTableTest, MissingFileKeepsDefaultsWithLogAndMessage) {
    LoadComSet();
    // The whole log is compared, so nothing else may be logged before or during the load.
    EXPECT_EQ(LogMessages(), (std::vector<std::string>{
                                 "Sys:Load Comset.cfg",
                                 "Err:FAILED Load ComSet.cfg, file not found",
                             }));
    EXPECT_EQ(Ui.Messages, std::vector<std::string>{"Error:Comset.cfg not found"});
    EXPECT_FALSE(ComSetApplied);
    ExpectBuiltInKeywordsAndUndo();
    EXPECT_TRUE(Com("LINE").User.empty());

    // Saving does not create the file either.
    SaveComSet();
    // Saving needs an existing file to replace. Its failure adds two log lines, the announcement
    // and the error, and a second message to the user.
    EXPECT_EQ(LogMessages().back(), "Err:FAILED Save ComSet.cfg, file not found");
    EXPECT_EQ(LogMessages()[LogMessages().size() - 2], "Sys:Save Comset.cfg");
    EXPECT_EQ(Ui.Messages.size(), 2u);
    EXPECT_EQ(Ui.Messages.back(), "Error:Comset.cfg not found");
    EXPECT_TRUE(fs::is_empty(ProgramDir));
}

// A file of the written form, with every kind of field the writer produces.
std::string EditedComSet(const std::string& shipped) {
    // The lines to replace, by keyword. Between them they cover a shortcut, a flag without one, an
    // empty caption together with an empty user name, an empty user name alone, and a shortcut
    // that itself ends in "=".
    const std::map<std::string, std::string> edits = {
        {"CIRCLE", "CIRCLE=Kružnice=C=TRUE=Ctrl+K"},
        {"MOVE", "MOVE=Posun_objektu=M=FALSE"},
        {"SPEC", "SPEC===TRUE"},
        {"POINT", "POINT=Bod=P=TRUE=Ctrl+="},
        {"ARC", "ARC=Oblouk==TRUE=Shift+F12"},
    };
    std::string out;
    std::size_t pos = 0;
    // Every line of the input must end with a line feed. Without one, nl would be npos, nl + 1
    // would wrap to 0 and the loop would start over.
    while (pos < shipped.size()) {
        const std::size_t nl = shipped.find('\n', pos);
        const std::string line = shipped.substr(pos, nl - pos);
        // The text before the first "=" is the keyword. STARTCOM has no "=", so the whole line is
        // looked up, finds no edit and is copied as it is.
        const auto edit = edits.find(line.substr(0, line.find('=')));
        out += (edit == edits.end() ? line : edit->second) + '\n';
        pos = nl + 1;
    }
    return out;
}

TEST_F(ComTableTest, LoadThenSaveReproducesTheFile) {
    std::string shipped;
    ASSERT_TRUE(ReadWholeFile(ShippedComSet, shipped)) << ShippedComSet;
    const std::vector<std::pair<std::string, std::string>> files = {
        {"shipped", shipped},
        {"edited", EditedComSet(shipped)},
    };
    for (const auto& [name, text] : files) {
        SCOPED_TRACE(name);
        ASSERT_NE(text, "");
        // Clears what the previous file left in the table, so that the second round cannot pass on
        // values from the first. The program folder is set again afterwards because load and save
        // look for the file there.
        ResetGlobals();
        Glob.ProgramDir = ProgramDir.string();
        WriteComSet(text);
        LoadComSet();
        EXPECT_TRUE(ComSetApplied);
        SaveComSet();
        // Byte for byte: order, empty fields and line ends must all survive the round trip.
        EXPECT_EQ(ReadComSet(), text);
        EXPECT_EQ(ErrLines(), std::vector<std::string>{});
        // No temporary file may remain after a successful save.
        EXPECT_FALSE(fs::exists(ProgramDir / TempFileName));
    }
    EXPECT_EQ(Ui.Messages, std::vector<std::string>{});
}

TEST_F(ComTableTest, ShippedFileNamesEveryCommandByItsKeyword) {
    std::string shipped;
    ASSERT_TRUE(ReadWholeFile(ShippedComSet, shipped));
    // "STARTCOM" and one line per built-in command.
    EXPECT_EQ(std::count(shipped.begin(), shipped.end(), '\n'), 102);
    EXPECT_EQ(shipped.rfind("STARTCOM\nNEW=", 0), 0u);
    WriteComSet(shipped);
    LoadComSet();
    EXPECT_EQ(ErrLines(), std::vector<std::string>{});
    ExpectBuiltInKeywordsAndUndo();
    std::set<std::string> shortcuts;
    for (int slot = 1; slot <= ComBuiltInCount; ++slot) {
        const TPrikazRec& p = Prikaz[static_cast<std::size_t>(slot)];
        SCOPED_TRACE(p.Orig);
        EXPECT_EQ(p.User, p.Orig); // so that an empty Enter can repeat it
        // Only the two keywords that start nothing must not come back on an empty Enter.
        EXPECT_EQ(p.RBtnRep, p.Orig != "EXIT" && p.Orig != "RELOADFONTS");
        // A caption exactly where there is a menu item to carry it.
        EXPECT_EQ(p.MenuName.empty(), ComMenuItem(slot).empty());
        // Underscores in the file stand for blanks, so none may be left in a caption once it is
        // loaded.
        EXPECT_EQ(p.MenuName.find('_'), std::string::npos);
        // One key, one menu item: Qt fires neither of two items that share a shortcut.
        if (!p.Short.empty()) {
            EXPECT_TRUE(shortcuts.insert(p.Short).second) << p.Short;
        }
    }
    // The number of different shortcuts in use. Since a repeated one already fails above, it is
    // also the number of commands that have one.
    EXPECT_EQ(shortcuts.size(), 31u);
    // Plug-in commands are never written, so they keep their defaults.
    EXPECT_TRUE(Prikaz[102].User.empty());
    EXPECT_FALSE(Prikaz[102].RBtnRep);

    // Spot checks of caption and shortcut, among them accented text, a caption with brackets and a
    // hyphen, keys without a modifier, and a command with neither caption nor shortcut.
    const std::map<std::string, std::pair<std::string, std::string>> captions = {
        {"OPEN", {"Otevřít", "Ctrl+O"}},
        {"EXPORTSEL", {"Export (jen vybrané)", ""}},
        {"SNAPUP", {"Krok +", "PgUp"}},
        {"DELETE", {"Mazání", "Del"}},
        {"MOVE", {"Posun", "Ctrl+M"}},
        {"FILLETOFFS", {"Zaoblení - vše (offsetově)", ""}},
        {"FILTR", {"Filtrace", "Ctrl+F"}},
        {"RELOADFONTS", {"Znovu načíst fonty", ""}},
        {"STATISTIC", {"Statistika", ""}},
        {"OPEDIT", {"Editace", ""}},
        {"OPDELETE", {"", ""}},
    };
    for (const auto& [keyword, expected] : captions) {
        EXPECT_EQ(Com(keyword).MenuName, expected.first) << keyword;
        EXPECT_EQ(Com(keyword).Short, expected.second) << keyword;
    }
}

// One line of the file and its effect. User, MenuName, Short and RBtnRep are compared only for the
// command in Keyword; when that is null they are not looked at and every slot must still have its
// defaults.
struct LineCase {
    const char* Name;
    std::string Line;
    const char* Keyword; // the command the line should reach; null: none
    std::string User, MenuName, Short;
    bool RBtnRep;
    std::optional<std::string> Err; // the log line expected, if any
};

// Case names, not bytes, in the test listing.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.Name;
}

// Joins the helpers of ComTableTest with the gtest parameter, so each LineCase runs as a separate
// test with a fresh fixture.
class ComTableLineTest : public ComTableTest, public testing::WithParamInterface<LineCase> {};

TEST_P(ComTableLineTest, AppliesOneLine) {
    const LineCase& c = GetParam();
    // The line is the last of the file and has no line end, as in a truncated file.
    WriteComSet("STARTCOM\n" + c.Line);
    LoadComSet();
    EXPECT_EQ(ErrLines(), c.Err ? std::vector<std::string>{*c.Err} : std::vector<std::string>{});
    ExpectBuiltInKeywordsAndUndo();
    // Counts the other commands that picked up a name, caption or shortcut. It must stay 0, so a
    // line that lands in the wrong slot is caught as well as one that is lost.
    int named = 0;
    for (int slot = 1; slot <= ComSlotCount; ++slot) {
        const TPrikazRec& p = Prikaz[static_cast<std::size_t>(slot)];
        // With a null Keyword this is false for every slot, and the checks for untouched commands
        // then cover the whole table.
        if (c.Keyword != nullptr && p.Orig == c.Keyword) {
            EXPECT_EQ(p.User, c.User);
            EXPECT_EQ(p.MenuName, c.MenuName);
            EXPECT_EQ(p.Short, c.Short);
            EXPECT_EQ(p.RBtnRep, c.RBtnRep);
            continue;
        }
        named += p.User.empty() && p.MenuName.empty() && p.Short.empty() ? 0 : 1;
        EXPECT_EQ(p.RBtnRep, slot <= ComBuiltInCount) << p.Orig;
    }
    EXPECT_EQ(named, 0) << "a line changed another command";
}

// Errors give the line number counted from 1 with the marker included, so the line under test is
// number 2.
const std::string ErrAt2 = "Err:ComSet.cfg line 2 ";

// The fields are keyword, caption, user name, repeat flag and shortcut. Keyword, user name and
// flag ignore case, and the user name is stored in upper case: "line=Úsečka=l=false" gives LINE
// the name L and no repeat. Everything after the fourth "=" belongs to the shortcut, so "Ctrl+=="
// keeps both of its signs. A blank ends the keyword, which is why "OPEN Otevřít=O=TRUE" has no
// fields. The closing lambda makes the case name part of the test name, so names must be unique
// and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Lines, ComTableLineTest,
    testing::Values(
        LineCase{"UserName", "SCALE=Měřítko=SC=TRUE", "SCALE", "SC", "Měřítko", "", true, {}},
        LineCase{"UnderscoreIsBlankAndFalseStopsRepeat",
                 "MOVE=Posun_objektu=M=FALSE",
                 "MOVE",
                 "M",
                 "Posun objektu",
                 "",
                 false,
                 {}},
        LineCase{"Shortcut",
                 "CIRCLE=Kružnice=C=TRUE=Ctrl+K",
                 "CIRCLE",
                 "C",
                 "Kružnice",
                 "Ctrl+K",
                 true,
                 {}},
        LineCase{"ShortcutKeepsItsSeparators",
                 "POINT=Bod=P=TRUE=Ctrl+==",
                 "POINT",
                 "P",
                 "Bod",
                 "Ctrl+==",
                 true,
                 {}},
        LineCase{"LowerCaseKeywordUserAndFlag",
                 "line=Úsečka=l=false",
                 "LINE",
                 "L",
                 "Úsečka",
                 "",
                 false,
                 {}},
        LineCase{"LeadingBlanksAndCarriageReturn",
                 "  HATCH=Šrafy=H=FALSE\r",
                 "HATCH",
                 "H",
                 "Šrafy",
                 "",
                 false,
                 {}},
        // A file of the 8-bit code page, as older installations have it.
        LineCase{
            "EightBitCaption", "LINE=\xDAse\xE8ka=L=TRUE", "LINE", "L", "Úsečka", "", true, {}},
        LineCase{"NoFlagKeepsRepeat", "ARC=Oblouk=A", "ARC", "A", "Oblouk", "", true, {}},
        LineCase{"TruncatedAfterCaption", "ARC=Obl", "ARC", "", "Obl", "", true, {}},
        LineCase{"BadFlagKeepsRepeat", "ARC=Oblouk=A=YES=F3", "ARC", "A", "Oblouk", "F3", true,
                 ErrAt2 + "repeat flag YES of ARC is neither TRUE nor FALSE"},
        LineCase{
            "EmptyUserNameClearsIt", "DELETE=Mazání==TRUE", "DELETE", "", "Mazání", "", true, {}},
        LineCase{"PluginCommandMayBeNamed",
                 "USER5=Plugin=U5=TRUE",
                 "USER5",
                 "U5",
                 "Plugin",
                 "",
                 false,
                 {}},
        LineCase{"BlankAfterKeyword", "OPEN Otevřít=O=TRUE", nullptr, "", "", "", true,
                 ErrAt2 + "ignored, no fields: OPEN"},
        LineCase{"NothingAfterSeparator", "TEXT=", nullptr, "", "", "", true,
                 ErrAt2 + "ignored, no fields: TEXT="},
        LineCase{"UnknownKeyword", "NOSUCH=X=Y=FALSE", nullptr, "", "", "", true,
                 ErrAt2 + "ignored, unknown command NOSUCH"},
        LineCase{"TruncatedKeyword", "CIRC", nullptr, "", "", "", true,
                 ErrAt2 + "ignored, no fields: CIRC"},
        LineCase{"EmptyKeyword", "=Bod=P=FALSE", nullptr, "", "", "", true,
                 ErrAt2 + "ignored, unknown command "},
        LineCase{"BlankLine", "   \r", nullptr, "", "", "", true, {}}),
    [](const testing::TestParamInfo<LineCase>& p) { return std::string(p.param.Name); });

TEST_F(ComTableTest, OnlyLinesAfterStartcomCount) {
    struct Case {
        const char* Name;
        std::string Text;
        bool Applied;
        std::string LineUser, ArcUser;
        // Expected repeat flag of LINE. True is the default of a built-in command, so only a FALSE
        // that was applied makes it false.
        bool LineRep;
    };
    // A file without the marker, even an empty one, loads without effect and leaves ComSetApplied
    // false. The marker may be in lower case, have blanks before it and further text after it.
    const std::vector<Case> cases = {
        {"NoMarker", "LINE=Úsečka=L=FALSE\n", false, "", "", true},
        {"Empty", "", false, "", "", true},
        {"BeforeMarkerIgnored", "LINE=x=X=FALSE\nstartcom\nARC=Oblouk=A=TRUE\n", true, "", "A",
         true},
        {"MarkerTrimmedAndCut", "comment\n  StartCom  v2\r\nLINE=Úsečka=L=TRUE\n", true, "L", "",
         true},
        // An editor's byte-order mark before the marker.
        {"ByteOrderMark", "\xEF\xBB\xBFSTARTCOM\r\nLINE=Úsečka=L=TRUE\r\n", true, "L", "", true},
        {"SecondMarkerIsALine", "STARTCOM\nSTARTCOM\nLINE=Úsečka=L=TRUE\n", true, "L", "", true},
        // The last line wins its fields; only FALSE changes the flag, so the first one stays.
        {"DuplicateLastWins", "STARTCOM\nLINE=a=A=FALSE\nLINE=b=B=TRUE\n", true, "B", "", false},
    };
    // The cases share one table and are not reset in between, so each load must itself return to
    // the defaults. BeforeMarkerIgnored names ARC as A, and the next case already expects that
    // name to be gone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteComSet(c.Text);
        LoadComSet();
        EXPECT_EQ(ComSetApplied, c.Applied);
        EXPECT_EQ(Com("LINE").User, c.LineUser);
        EXPECT_EQ(Com("ARC").User, c.ArcUser);
        EXPECT_EQ(Com("LINE").RBtnRep, c.LineRep);
    }
    EXPECT_EQ(Ui.Messages, std::vector<std::string>{});
}

TEST_F(ComTableTest, DamagedFilesNeverReachBeyondTheTable) {
    // Far more lines than the table has slots, names of every length, and raw bytes.
    std::string text = "STARTCOM\n";
    // USER0 to USER99 exist and take their names; the other 900 lines must be refused without
    // writing past the last slot.
    for (int k = 0; k < 1000; ++k) {
        text += "USER" + std::to_string(k) + "=m=u" + std::to_string(k) + "=FALSE\n";
    }
    // A keyword of 100000 characters followed by a long run of separators, so that neither the
    // length of a field nor the number of fields has a convenient limit.
    text += std::string(100000, 'A') + "=" + std::string(5000, '=') + "\n";
    // Each possible byte once as the caption of MOVE. Among them are the line feed, which splits
    // the line in two, and "=", which shifts the fields.
    for (int b = 0; b < 256; ++b) {
        text += "MOVE=" + std::string(1, static_cast<char>(b)) + "=\n";
    }
    // The explicit length keeps the zero bytes, where a plain literal would end at the first; 8
    // also takes in the terminating one. The final MOVE line has no line end and must still be
    // applied, replacing what the byte lines left there.
    text += std::string("\0\0=\xff\xfe=\x01", 8) + "\nMOVE=Posun=M=TRUE=Ctrl+M";
    WriteComSet(text);
    LoadComSet();
    ExpectBuiltInKeywordsAndUndo();
    // Slot 201, the last of the table, got its own line: u99 in the file, upper case once loaded.
    EXPECT_EQ(Prikaz[102 + 99].User, "U99");
    EXPECT_EQ(Com("MOVE").User, "M");
    EXPECT_EQ(Com("MOVE").Short, "Ctrl+M");
    // USER100 .. USER999 name no slot.
    const std::vector<std::string> log = LogMessages();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& s) {
                                return s.find("ignored, unknown command USER") != s.npos;
                            }),
              900);
    EXPECT_EQ(Ui.Messages, std::vector<std::string>{});
}

TEST_F(ComTableTest, LookupByKeywordOrUserName) {
    WriteComSet("STARTCOM\nSCALE=Měřítko=SC=TRUE\nUSER7=Plugin=p7=FALSE\n");
    LoadComSet();
    // Written straight into the table, past the upper-casing done by the load. Neither "ob" nor
    // "OB" finds it, so a user name works for lookup only in upper case.
    Prikaz[static_cast<std::size_t>(FindComKeyword("ARC"))].User = "ob"; // typed into the grid
    // What is typed may be in either case and may be the user name or the keyword. It has to match
    // as a whole: "LI" is no abbreviation of LINE, and "LINE " with its blank finds nothing. The
    // empty text also finds nothing, although many commands have an empty user name.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"SC", "SCALE"}, {"sc", "SCALE"}, {"SCALE", "SCALE"}, {"line", "LINE"},   {"LINE", "LINE"},
        {"LI", ""},      {"", ""},        {"P7", "USER7"},    {"USER7", "USER7"}, {"ob", ""},
        {"OB", ""},      {"LINE ", ""},   {"Přesun", ""},
    };
    for (const auto& [typed, keyword] : cases) {
        const int slot = FindComSlot(typed);
        EXPECT_EQ(slot == 0 ? std::string() : Prikaz[static_cast<std::size_t>(slot)].Orig, keyword)
            << "'" << typed << "'";
    }
    // FindComKeyword() is the strict lookup: exact case and keywords only, so the user name SC
    // gives 0 here while FindComSlot() accepts it.
    EXPECT_EQ(FindComKeyword("SCALE"), 50);
    EXPECT_EQ(FindComKeyword("scale"), 0);
    EXPECT_EQ(FindComKeyword("SC"), 0);
}

TEST_F(ComTableTest, SavedFileReadsBackEvenWithNamesTheFormatCannotHold) {
    // The marker alone is enough for a load that counts as applied, and it provides the file that
    // SaveComSet() needs to find.
    WriteComSet("STARTCOM\n");
    LoadComSet();
    TPrikazRec& move = Prikaz[static_cast<std::size_t>(FindComKeyword("MOVE"))];
    // As the settings grid may leave them: a blank in the user name would end the line early
    // and lose the flag and the shortcut; a "=" would shift every later field.
    move.User = "m v";
    move.MenuName = "Posun=objektu";
    move.Short = "Ctrl+ M";
    move.RBtnRep = false;
    TPrikazRec& line = Prikaz[static_cast<std::size_t>(FindComKeyword("LINE"))];
    line.User = "l";
    // A blank in a caption can be written as an underscore, so it is neither dropped nor logged.
    // The "=" in the shortcut below is kept too, because the shortcut is the last field and runs
    // to the end of the line.
    line.MenuName = "Úsečka od bodu";
    line.Short = "Ctrl+=";
    SaveComSet();
    const std::string text = ReadComSet();
    // The offending characters are left out rather than replaced: "m v" becomes mv,
    // "Posun=objektu" becomes Posunobjektu and "Ctrl+ M" becomes Ctrl+M. One log line covers all
    // three fields.
    EXPECT_NE(text.find("\nMOVE=Posunobjektu=mv=FALSE=Ctrl+M\n"), std::string::npos);
    EXPECT_NE(text.find("\nLINE=Úsečka_od_bodu=l=TRUE=Ctrl+=\n"), std::string::npos);
    EXPECT_EQ(ErrLines(), std::vector<std::string>{
                              "Err:ComSet.cfg MOVE: blanks and \"=\" left out of its names"});

    // The second load shows that the cleaned fields are still in their places: the FALSE flag and
    // the shortcut of MOVE come back, and both user names return in upper case.
    LoadComSet();
    EXPECT_EQ(Com("MOVE").User, "MV");
    EXPECT_EQ(Com("MOVE").Short, "Ctrl+M");
    EXPECT_FALSE(Com("MOVE").RBtnRep);
    EXPECT_EQ(Com("LINE").User, "L");
    EXPECT_EQ(Com("LINE").MenuName, "Úsečka od bodu");
    EXPECT_EQ(Com("LINE").Short, "Ctrl+=");
}

TEST_F(ComTableTest, FailedSaveLeavesTargetAndSaysSo) {
    // A folder in the file's place: it exists, but cannot be read or replaced.
    fs::create_directory(ProgramDir / ComSetFileName);
    LoadComSet();
    EXPECT_EQ(ErrLines(),
              std::vector<std::string>{"Err:FAILED Load ComSet.cfg, file not readable"});
    EXPECT_FALSE(ComSetApplied);
    SaveComSet();
    ASSERT_EQ(ErrLines().size(), 2u);
    // Only the start of the line is compared; the reason after the comma is left open.
    EXPECT_EQ(ErrLines()[1].rfind("Err:FAILED Save ComSet.cfg, ", 0), 0u);
    // Load and save both failed, yet the user is shown just this one message. The load error
    // appears only in the log.
    EXPECT_EQ(Ui.Messages, std::vector<std::string>{Msg[25]});
    EXPECT_TRUE(fs::is_directory(ProgramDir / ComSetFileName));
    // The failed save must also clear away its temporary file, and the folder standing in the
    // target's place must still be there.
    EXPECT_FALSE(fs::exists(ProgramDir / TempFileName));
}

} // namespace
