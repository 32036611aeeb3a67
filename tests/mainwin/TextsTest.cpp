/*
 * Checks the program's text tables as one set. AllTexts gathers a pointer to each text and
 * Snapshot copies the values, so a test can compare everything before and after a step.
 * InitLanguage, ResetTexts and ResetGlobals bring the built-in Czech texts back, while
 * ReplaceLanguageText changes a single entry and reports by its result whether section and key
 * named one. The tables are globals that the tests overwrite, so the test that replaces many
 * entries resets them before each case.
 */
#include "mainwin/Texts.h"

#include "model/Global.h"
#include "support/Fixture.h"

#include <set>
#include <string>
#include <vector>

namespace {

using TextsTest = LumenarchTest;

// Every text of every table, so a test can see which ones a step changed.
std::vector<std::string*> AllTexts() {
    std::vector<std::string*> all = {
        &StrLayer, &StrDir,      &StrSort,      &StrToolUp,  &StrToolDn, &StrOn,   &StrOff,
        &StrUndo,  &StrUpToDate, &StrOutOfDate, &StrUnknown, &StrDepth,  &StrTool, &PrSelObject,
    };
    // Takes the table by reference, since a copy would leave pointers to strings that are gone
    // after the call. Being generic, it accepts tables of different sizes.
    auto addAll = [&all](auto& table) {
        for (std::string& s : table) {
            all.push_back(&s);
        }
    };
    addAll(StrLayerName);
    addAll(Prompt);
    addAll(Msg);
    addAll(StrMillTType);
    addAll(StrLatheTType);
    addAll(CoolantName);
    addAll(OpStatusText);
    return all;
}

// Copies the values in the order of AllTexts, so the same index means the same text in two
// snapshots.
std::vector<std::string> Snapshot() {
    std::vector<std::string> values;
    for (const std::string* s : AllTexts()) {
        values.push_back(*s);
    }
    return values;
}

TEST_F(TextsTest, EveryTableSlotHasItsTextExceptTheUnusedMessages) {
    // Message numbers the program never shows.
    const std::set<int> noText = {1, 2, 12, 14, 66, 67, 68, 69, 110};
    // Messages are numbered from 1 to 147; slot 0 exists only to let the number serve as the index
    // and stays empty.
    EXPECT_EQ(Msg.size(), 148u);
    EXPECT_TRUE(Msg[0].empty());
    int withText = 0;
    for (int k = 1; k <= MsgCount; ++k) {
        SCOPED_TRACE("Msg " + std::to_string(k));
        // Works in both directions: a listed number must be empty and any other must have a text.
        EXPECT_EQ(Msg[static_cast<std::size_t>(k)].empty(), noText.count(k) == 1);
        withText += Msg[static_cast<std::size_t>(k)].empty() ? 0 : 1;
    }
    // 147 numbers less the 9 without a text.
    EXPECT_EQ(withText, 138);

    // Laid out like the messages: 47 prompts counted from 1, and an empty slot 0.
    EXPECT_EQ(Prompt.size(), 48u);
    EXPECT_TRUE(Prompt[0].empty());
    for (int k = 1; k <= PromptCount; ++k) {
        SCOPED_TRACE("Prompt " + std::to_string(k));
        EXPECT_FALSE(Prompt[static_cast<std::size_t>(k)].empty());
        // Every command prompt ends in the prompt mark.
        EXPECT_EQ(Prompt[static_cast<std::size_t>(k)].back(), '>');
    }

    // These tables count from 0, so their first slot holds a text too, unlike Msg and Prompt.
    EXPECT_EQ(StrMillTType.size(), 9u);
    EXPECT_EQ(StrLatheTType.size(), 18u);
    EXPECT_EQ(CoolantName.size(), 4u);
    EXPECT_EQ(OpStatusText.size(), 5u);
    for (const std::string& s : StrLatheTType) {
        EXPECT_FALSE(s.empty());
    }
    for (const std::string& s : StrMillTType) {
        EXPECT_FALSE(s.empty());
    }
}

TEST_F(TextsTest, BuiltInTextsAreTheCzechOnesByteForByte) {
    struct Case {
        const char* Name;
        // A reference, so the comparison reads the table entry itself.
        const std::string& Actual;
        const char* Expected;
    };
    const Case cases[] = {
        {"first message", Msg[3], "Uložit jako"},
        {"last message", Msg[147],
         "Pro kapsování meandrem nelze použít spirální zápich, nastaveno na vertikální."},
        {"message before a count keeps its blank", Msg[80], "Nástroj se nevejde do "},
        {"message after a count keeps its blank", Msg[81], " objektů"},
        {"three trailing blanks", Msg[49], "rádku tabulky:   "},
        {"four leading blanks", Msg[36], "    byly nahrazeny fontem MF01.SHP"},
        {"message around a gap", Msg[65], "spojit?"},
        {"message after a gap", Msg[70], "Průsečíky, pokračovat?"},
        {"message after the last gap", Msg[111],
         "Chyba:objekt je použit v obráběcí operaci, funkci nelze použít"},
        {"first prompt", Prompt[1], "První roh>"},
        {"prompt with four marks", Prompt[5], "Šířka můstku>"},
        {"last prompt", Prompt[47], "Pořadové číslo objektu>"},
        {"selection prompt", PrSelObject, "Vyber objekty>"},
        {"undo word ends in a blank", StrUndo, "Zpět "},
        {"sort word", StrSort, "Poř."},
        {"out of date", StrOutOfDate, "NEAKTUÁLNÍ"},
        {"first mill type", StrMillTType[0], "Univerzální"},
        {"last mill type", StrMillTType[8], "Sonda"},
        {"lathe type 16 as the program spells it", StrLatheTType[16], "Vnějčí zápich./upích."},
        {"last lathe type", StrLatheTType[17], "Vnitřní zápichovací"},
        {"no coolant", CoolantName[0], "Žádné"},
        {"last coolant", CoolantName[3], "Proud kapaliny"},
        {"operation OK", OpStatusText[0], "operace OK"},
        {"paths edited", OpStatusText[4], "Neaktuální, Dráhy byly editovány"},
        {"stock layer", StrLayerName[0], "Mat"},
        {"default drawing layer", StrLayerName[3], "Orig"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The contents are compared byte by byte, so the leading and trailing blanks count. They
        // matter where the program joins a number to the text.
        EXPECT_EQ(c.Actual, c.Expected);
    }
    // The texts are UTF-8: "Ž" is C5 BD, "á" C3 A1, "é" C3 A9.
    EXPECT_EQ(CoolantName[0], "\xC5\xBD\xC3\xA1\x64n\xC3\xA9");
}

TEST_F(TextsTest, InitLanguageLogsFirstAndRestoresEveryBuiltInText) {
    // Taken before anything is changed; it relies on the fixture having left the built-in texts in
    // place.
    const std::vector<std::string> builtIn = Snapshot();
    // Slots without a built-in text are overwritten as well, so they have to come back empty.
    for (std::string* s : AllTexts()) {
        *s = "changed";
    }
    InitLanguage();
    EXPECT_EQ(Snapshot(), builtIn);
    // The comparison covers the whole log, so restoring the texts may add no line besides this
    // one.
    EXPECT_EQ(LogMessages(), std::vector<std::string>{"Sys:Init Language (czech)"});
}

TEST_F(TextsTest, ResetGlobalsPutsTheBuiltInTextsBack) {
    ASSERT_TRUE(ReplaceLanguageText("Message", "Msg3", "Save as"));
    // Message 12 has no built-in text. The reset must therefore clear such slots too and not just
    // write the texts it has.
    Msg[12] = "left over";
    ResetGlobals();
    EXPECT_EQ(Msg[3], "Uložit jako");
    EXPECT_TRUE(Msg[12].empty());
}

TEST_F(TextsTest, LanguageFileReplacesOnlyTheEntryOfItsKey) {
    struct Case {
        const char* Section;
        const char* Key;
        const std::string* Target;
    };
    // Section and key are matched without regard to case. The number in a key is the table index,
    // except for the layer names, where 65 to 68 stand for indices 0 to 3.
    const Case cases[] = {
        {"MainForm", "StrOn", &StrOn},
        {"mainform", "stroff", &StrOff},
        {"MAINFORM", "STRUNDO", &StrUndo},
        {"Prompt", "PrSelObject", &PrSelObject},
        {"Prompt", "Prompt1", &Prompt[1]},
        {"Prompt", "prompt47", &Prompt[47]},
        {"Message", "Msg147", &Msg[147]},
        {"Message", "Msg1", &Msg[1]}, // a slot without a built-in text can still be given one
        {"ViewDg", "StrLayer65Name", &StrLayerName[0]},
        {"viewdg", "strlayer68name", &StrLayerName[3]},
        {"ToolDg", "StrMillTType0", &StrMillTType[0]},
        {"ToolDg", "StrMillTType8", &StrMillTType[8]},
        {"ToolDg", "StrLatheTType17", &StrLatheTType[17]},
    };
    const std::vector<std::string*> all = AllTexts();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Section) + " " + c.Key);
        // Each case starts from the built-in texts, so the count below concerns one replacement
        // only.
        ResetTexts();
        const std::vector<std::string> before = Snapshot();
        // The new text has to differ from the one it replaces, or no change would be counted.
        ASSERT_TRUE(ReplaceLanguageText(c.Section, c.Key, "Ersatz Ü"));
        EXPECT_EQ(*c.Target, "Ersatz Ü");
        const std::vector<std::string> after = Snapshot();
        int changed = 0;
        for (std::size_t i = 0; i < all.size(); ++i) {
            changed += before[i] != after[i] ? 1 : 0;
        }
        // Together with the check of the target, a count of one shows that no neighbouring slot or
        // other table was written.
        EXPECT_EQ(changed, 1);
    }
}

TEST_F(TextsTest, KeysWithoutAnEntryChangeNothing) {
    struct Case {
        const char* Section;
        const char* Key;
    };
    const Case cases[] = {
        // Words, coolants and status texts that stay Czech whatever the file holds.
        {"MainForm", "StrUpToDate"},
        {"MainForm", "StrOutOfDate"},
        {"MainForm", "StrUnknown"},
        {"MainForm", "StrDepth"},
        {"MainForm", "StrTool"},
        {"ToolDg", "CoolantName0"},
        {"CamDg", "OpStatusText0"},
        // Keys in another section than their own.
        {"Message", "StrOn"},
        {"MainForm", "StrLayer65Name"},
        {"Prompt", "Msg3"},
        // Indices outside their tables.
        {"Message", "Msg0"},
        {"Message", "Msg148"},
        {"Message", "Msg03"},
        {"Prompt", "Prompt0"},
        {"Prompt", "Prompt48"},
        {"ViewDg", "StrLayer64Name"},
        {"ViewDg", "StrLayer69Name"},
        {"ToolDg", "StrMillTType9"},
        {"ToolDg", "StrLatheTType18"},
        // Near misses.
        {"Message", "Msg"},
        {"Message", "Msg 3"},
        {"", ""},
    };
    // One snapshot serves all cases and nothing is reset between them, because none may change a
    // text. A change made by one case would show up in the later ones too.
    const std::vector<std::string> builtIn = Snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Section) + " " + c.Key);
        // A key must match exactly apart from case: Msg03 is refused although message 3 exists,
        // and so is a key with a blank before its number.
        EXPECT_FALSE(ReplaceLanguageText(c.Section, c.Key, "Ersatz"));
        EXPECT_EQ(Snapshot(), builtIn);
    }
}

} // namespace
