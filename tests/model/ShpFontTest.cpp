/*
 * Checks how SHP shape fonts are loaded into a fixed table of font slots, found by name, and used
 * to turn UTF-8 text into font codes. A test loads ready-made files from the test data folder, or
 * files it puts into the program folder, then fetches the slot with FindFont and compares lengths
 * and raw bytes. The slot table is shared by these calls, so slot positions and counts depend on
 * the loads made before, and FontFreeMem empties it where a test needs a fresh start. Failed loads
 * show up as a log message and as a slot that is absent or unchanged.
 */
#include "model/IntFont.h"
#include "support/Fixture.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string ShpDir = std::string(LUMENARCH_TEST_DATA) + "/shp";

using Bytes = std::vector<std::uint8_t>;

// The first n bytes of the shape buffer of Code.
Bytes Prefix(const TFontSlot& font, int Code, std::size_t n) {
    const Bytes& b = font.Shape[static_cast<std::size_t>(Code)];
    // Clamped to the buffer size, so a buffer that is too short gives a failed comparison and not
    // a read past its end.
    return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(std::min(n, b.size())));
}

// Fixtures in ShpDir are only read; files that a test makes or overwrites go to ProgramDir.
class ShpFontTest : public LumenarchTest {
protected:
    // Writes an SHP file into the program folder.
    void WriteFont(const std::string& name, const std::string& text) {
        // Binary mode keeps the line ends as the test wrote them. The temporary stream closes at
        // the end of the statement, so the file is complete before a load reads it.
        std::ofstream(ProgramDir / name, std::ios::binary) << text;
    }
    void CopyFixture(const std::string& fixture, const std::string& name) {
        // Overwriting is needed because the damaged-file test copies several files to the same
        // name in turn.
        fs::copy_file(fs::path(ShpDir) / fixture, ProgramDir / name,
                      fs::copy_options::overwrite_existing);
    }
    std::string Dir() const { return ProgramDir.string(); }
};

int UsedSlots() {
    int n = 0;
    for (int i = 0; i < FontSlotCount; ++i) {
        // A slot is free exactly when its name is empty. The scan covers the whole table, so gaps
        // would not stop the count.
        n += FontSlot(i).Name.empty() ? 0 : 1;
    }
    return n;
}

TEST_F(ShpFontTest, ReadsHeadersAndByteLinesByTheFormatRules) {
    LoadFont(ShpDir, "rules.shp");
    const TFontSlot* font = FindFont("rules.shp");
    ASSERT_NE(font, nullptr);
    // The slot holds the name in upper case, although it was loaded and looked up in lower case.
    EXPECT_EQ(font->Name, "RULES.SHP");

    struct Case {
        const char* Name;
        int Code;
        std::uint16_t Len;
        Bytes Start;
    };
    // A leading 0 marks a hexadecimal number: code 041 is 4 x 16 + 1 = 65 and value 012 is 18.
    // Negative values are stored modulo 256, so -125 becomes 131 = 0x83.
    const Case cases[] = {
        {"header shape", 0, 4, {100, 34, 0, 0}},
        {"hex code 041, negatives in parentheses", 65, 6, {2, 14, 8, 0xF9, 0xFA, 0}},
        {"hex code 0A, hex values 012 and 0C", 10, 2, {18, 12}},
        {"file code 269 stored as 232", 232, 3, {1, 2, 0}},
        {"comment, letters, -125, trailing comma", 66, 4, {8, 0, 0x83, 0}},
        {"blanks before hex values", 67, 3, {18, 12, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(font->HasShape(c.Code));
        EXPECT_EQ(font->ShapeLen[c.Code], c.Len);
        // The buffer is longer than the declared count by the spare bytes; ShapeLen holds the
        // declared count alone.
        EXPECT_EQ(font->Shape[c.Code].size(), c.Len + ShapeSpareBytes);
        EXPECT_EQ(Prefix(*font, c.Code, c.Start.size()), c.Start);
    }
    // Code 300 is not in the Czech table: nothing is defined, not even its low byte 44, and its
    // bytes went nowhere (the shape before it keeps zeros behind its own bytes).
    EXPECT_FALSE(font->HasShape(44));
    Bytes after232(3 + ShapeSpareBytes, 0);
    after232[0] = 1;
    after232[1] = 2;
    EXPECT_EQ(font->Shape[232], after232);
    // Collecting the defined codes and comparing the exact set also catches a shape stored under a
    // code that no case above expects.
    std::set<int> defined;
    for (int c = 0; c < ShapeCodeCount; ++c) {
        if (font->HasShape(c)) {
            defined.insert(c);
        }
    }
    EXPECT_EQ(defined, (std::set<int>{0, 10, 65, 66, 67, 232}));
}

TEST_F(ShpFontTest, CommentsBlankLinesAndLineEndsChangeNothing) {
    // rules-bare.shp holds the same shapes without comments or blank lines, with CR LF ends.
    LoadFont(ShpDir, "rules.shp");
    LoadFont(ShpDir, "rules-bare.shp");
    const TFontSlot* plain = FindFont("RULES.SHP");
    const TFontSlot* bare = FindFont("RULES-BARE.SHP");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(bare, nullptr);
    // Undefined codes are compared too, so neither file may leave anything behind under a code it
    // does not define.
    for (int c = 0; c < ShapeCodeCount; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(plain->ShapeLen[c], bare->ShapeLen[c]);
        EXPECT_EQ(plain->Shape[c], bare->Shape[c]);
    }
}

TEST_F(ShpFontTest, TwoSpellingsOfOneNameShareOneSlot) {
    WriteFont("font.shp", "*0,4,F\n100,34,0,0\n*65,2,A\n7,0\n*66,2,B\n8,0\n");
    WriteFont("FONT.SHP", "*0,4,F\n50,34,0,0\n*65,2,A\n9,0\n*67,2,C\n6,0\n");
    LoadFont(Dir(), "font.shp");
    LoadFont(Dir(), "FONT.SHP");
    EXPECT_EQ(UsedSlots(), 1);
    // This spelling matches neither file name exactly, so it is found only if the lookup ignores
    // case.
    const TFontSlot* font = FindFont("Font.shp");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Name, "FONT.SHP");
    EXPECT_EQ(Prefix(*font, 0, 1), Bytes{50});
    EXPECT_EQ(Prefix(*font, 65, 2), Bytes({9, 0})); // replaced by the second file
    EXPECT_EQ(Prefix(*font, 66, 2), Bytes({8, 0})); // defined only by the first: kept
    EXPECT_EQ(Prefix(*font, 67, 2), Bytes({6, 0}));
}

TEST_F(ShpFontTest, TheSixtyFifthFontIsNotLoaded) {
    LoadInternalFont();
    // The built-in font already holds slot 0, so f1 to f63 fill the other 63 of the 64 slots and
    // f64 finds none free.
    for (int i = 1; i <= 64; ++i) {
        CopyFixture("rules.shp", "f" + std::to_string(i) + ".shp");
        LoadFont(Dir(), "f" + std::to_string(i) + ".shp");
    }
    EXPECT_EQ(UsedSlots(), 64);
    EXPECT_EQ(FontSlot(0).Name, InternalFontName);
    EXPECT_NE(FindFont("f63.shp"), nullptr);
    EXPECT_EQ(FindFont("f64.shp"), nullptr);
}

TEST_F(ShpFontTest, ReloadingPutsTheBuiltInFontFirstAgain) {
    LoadFont(ShpDir, "rules.shp");
    LoadInternalFont();
    // Slots are given out in load order: the SHP file came first and took slot 0.
    ASSERT_EQ(FontSlot(1).Name, InternalFontName);

    // Without emptying the table, the built-in font would stay behind the file loaded before it.
    FontFreeMem();
    EXPECT_EQ(UsedSlots(), 0);
    EXPECT_EQ(FindFont("rules.shp"), nullptr);
    LoadInternalFont();
    LoadFont(ShpDir, "rules.shp");
    EXPECT_EQ(FontSlot(0).Name, InternalFontName);
    EXPECT_EQ(FontSlot(1).Name, "RULES.SHP");
}

// Each damaged file is logged and loads nothing; a sound font loaded after it still loads, and
// a damaged file under the name of a loaded font leaves that font as it was.
TEST_F(ShpFontTest, DamagedFilesAreLoggedAndSkipped) {
    struct Case {
        const char* File;
        const char* Log;
    };
    const Case cases[] = {
        {"overflow.shp", "Err:FAILED, load SHP font, more shape bytes than declared at line 5 "
                         "(overflow.shp)"},
        {"badheader.shp",
         "Err:FAILED, load SHP font, shape header is not a number at line 4 (badheader.shp)"},
        {"toolong.shp",
         "Err:FAILED, load SHP font, shape byte count too large at line 4 (toolong.shp)"},
        {"missing.shp", "Err:FAILED, load SHP font, file not found (missing.shp)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        // Each case starts with an empty table; the count of one slot below relies on it.
        FontFreeMem();
        LoadFont(ShpDir, c.File);
        LoadFont(ShpDir, "rules.shp");
        // The sound font loaded last adds no message of its own, so the failure is still the
        // latest entry.
        EXPECT_EQ(LogMessages().back(), c.Log);
        EXPECT_EQ(FindFont(c.File), nullptr);
        EXPECT_EQ(UsedSlots(), 1);
        EXPECT_NE(FindFont("rules.shp"), nullptr);

        // The missing file cannot be copied, so the reload check runs only for files that exist.
        if (fs::exists(fs::path(ShpDir) / c.File)) {
            CopyFixture("rules.shp", "reload.shp");
            LoadFont(Dir(), "reload.shp");
            // Replaces the file on disk while its sound version is still loaded. The failing load
            // must not touch that slot, so shape 65 keeps the bytes from rules.shp.
            CopyFixture(c.File, "reload.shp");
            LoadFont(Dir(), "reload.shp");
            const TFontSlot* kept = FindFont("reload.shp");
            ASSERT_NE(kept, nullptr);
            EXPECT_EQ(Prefix(*kept, 65, 6), Bytes({2, 14, 8, 0xF9, 0xFA, 0}));
        }
    }
}

TEST_F(ShpFontTest, ABufferFilledToItsSpareBytesStillLoads) {
    // The sibling of the overflow case: 2 declared bytes and exactly 2 + 16 values.
    WriteFont(
        "full.shp", "*0,4,F\n100,34,0,0\n*041,2,A\n" + [] {
            // The first value stands without a comma, so the loop starts at 1 and adds 17 more.
            std::string line = "1";
            for (std::size_t i = 1; i < 2 + ShapeSpareBytes; ++i) {
                line += ",1";
            }
            return line + "\n";
        }());
    LoadFont(Dir(), "full.shp");
    const TFontSlot* font = FindFont("full.shp");
    ASSERT_NE(font, nullptr);
    // The values beyond the two declared ones land in the spare bytes, so all 18 bytes are 1.
    EXPECT_EQ(font->Shape[65], Bytes(2 + ShapeSpareBytes, 1));
}

TEST_F(ShpFontTest, ATruncatedFileKeepsWhatItHolds) {
    LoadFont(ShpDir, "truncated.shp");
    const TFontSlot* font = FindFont("truncated.shp");
    ASSERT_NE(font, nullptr);
    // The length is the count declared in the file, even though the data ends early; bytes that
    // never arrived stay zero.
    EXPECT_EQ(font->ShapeLen[65], 9);
    Bytes expected(9 + ShapeSpareBytes, 0);
    const Bytes read = {2, 8, 50, 0, 1, 8, 0};
    std::copy(read.begin(), read.end(), expected.begin());
    EXPECT_EQ(font->Shape[65], expected);
}

TEST_F(ShpFontTest, TheBuiltInFontHoldsItsHeaderAndEveryCharacter) {
    LoadInternalFont();
    const TFontSlot* font = FindFont("mf01.shp");
    ASSERT_NE(font, nullptr);
    // The lookup returns the address of the slot itself, not of a copy.
    EXPECT_EQ(font, &FontSlot(0));
    EXPECT_EQ(Prefix(*font, 0, 4), Bytes({100, 34, 0, 0}));
    EXPECT_EQ(Prefix(*font, 10, 8), Bytes({2, 8, 0, 156, 8, 0, 166, 0}));
    EXPECT_EQ(Prefix(*font, 32, 5), Bytes({2, 8, 80, 0, 0}));

    std::vector<int> codes;
    for (int c = 32; c <= 126; ++c) {
        codes.push_back(c);
    }
    for (const int c :
         {138, 141, 142, 154, 157, 158, 164, 176, 177, 193, 200, 201, 204, 205, 207, 210, 211,
          216, 217, 218, 221, 225, 232, 233, 236, 237, 239, 242, 243, 248, 249, 250, 253}) {
        codes.push_back(c);
    }
    // Every shape ends with its code 0 within its declared count, and uses only pen, stack,
    // move and bulge codes and the length-and-direction bytes.
    for (const int code : codes) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(font->HasShape(code));
        const Bytes& b = font->Shape[code];
        // Built-in shapes carry no spare bytes, unlike those read from files.
        EXPECT_EQ(b.size(), font->ShapeLen[code]);
        std::size_t i = 0;
        bool ended = false;
        while (i < b.size() && !ended) {
            const std::uint8_t op = b[i++];
            // Operands must be skipped, or a zero among them would pass for the end. In shape 10
            // above, 2, 8, 0, 156, 8, 0, 166, 0, the zeros after each 8 are operands and only the
            // eighth byte ends the shape.
            if (op == 8) {
                i += 2;
            } else if (op == 12) {
                i += 3;
            } else if (op == 0) {
                ended = true;
            } else {
                EXPECT_TRUE(op == 1 || op == 2 || op == 5 || op == 6 || op >= 16) << int(op);
            }
        }
        EXPECT_TRUE(ended);
        // Equality rules out both bytes left over after the end code and operands running past the
        // buffer.
        EXPECT_EQ(i, b.size());
    }
}

TEST_F(ShpFontTest, TextsTurnIntoTheFontsCodePage) {
    struct Case {
        const char* Name;
        std::string Utf8;
        std::string Codes;
    };
    // Each character gives one byte, as č gives 0xE8. Both diameter signs share 0xA4 = 164, a code
    // the built-in font defines, and a character without a code becomes a question mark.
    const Case cases[] = {
        {"ASCII", "Ab 1", "Ab 1"},
        {"Czech", "žluťoučký kůň Ř", "\x9El\x75\x9Do\x75\xE8k\xFD k\xF9\xF2 \xD8"},
        {"diameter signs", "\u2205 10 \u2300", "\xA4 10 \xA4"},
        {"outside the code page", "\u65E5", "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ShapeCodes(c.Utf8), c.Codes);
    }
}

} // namespace
