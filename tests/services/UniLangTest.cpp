// The language file: its line syntax, its sections and keys, the texts it replaces, the captions
// it gives the forms when they are shown, and the files it reads in either encoding.
#include "services/UniLang.h"

#include "cam/ContourDgState.h"
#include "cam/FillDgState.h"
#include "cam/GenParams.h"
#include "cam/LenDg.h"
#include "cam/LenStat.h"
#include "cam/MeaRepDg.h"
#include "cam/MeaRepDgState.h"
#include "mainwin/LayerTable.h"
#include "mainwin/Texts.h"
#include "model/Global.h"
#include "model/TextDgFields.h"
#include "output/SinumericDgState.h"
#include "platform/qt/QtCaptions.h"
#include "services/SetDg.h"
#include "services/SetDgState.h"
#include "support/Fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Each test puts bytes into the language folder under ProgramDir, runs LoadLanguageFile and then
// compares what it left in the global texts, in the caption list of a form or in a dialog built
// afterwards. The file therefore has to be written before the load, and the load has to come
// before a form takes its captions. The texts are global state, so a test that loads more than
// once sets them back or removes a file in between where a value of the earlier load would blur
// the result. The expected Czech texts are the built-in ones, which stay wherever the file has no
// line.
class UniLangTest : public LumenarchTest {
protected:
    // Binary mode keeps the bytes as given, so CRLF, a byte-order mark and Windows-1250 letters
    // reach the disk unchanged. The stream is a temporary: it is flushed and closed at the end of
    // the statement, so the loader can read the file at once. A second call with the same name
    // replaces the earlier content.
    void WriteFile(const char* name, const std::string& bytes) {
        fs::create_directories(ProgramDir / LanguageFolder);
        std::ofstream(ProgramDir / LanguageFolder / name, std::ios::binary) << bytes;
    }
    static std::string CaptionOf(const std::string& form, const std::string& control) {
        for (const TLangCaption& c : LangCaptionsOfForm(form)) {
            if (c.Control == control) {
                return c.Text;
            }
        }
        return "<none>";
    }
};

TEST_F(UniLangTest, LinesSplitIntoKeyAndValue) {
    struct TCase {
        const char* Line;
        const char* Key;
        const char* Value;
    };
    // The rules the rows pin down: the first "=" splits, so "Msg5=A=B" gives "A=B"; a ";" ends the
    // value, so "Disk full; not saved" gives "Disk full"; blanks after the value go, but a blank
    // right after "=" stays, as in " Min X". Keys come back in upper case, while a section header
    // keeps its case and brackets and has an empty value.
    const std::vector<TCase> cases = {
        {"ConfirmDialog=Confirm ; window title", "CONFIRMDIALOG", "Confirm"},
        {"LabMinX = Min X", "LABMINX", " Min X"},
        {"Msg24=Disk full; not saved", "MSG24", "Disk full"},
        {"Msg5=A=B", "MSG5", "A=B"},
        {"  \t", "", ""},
        {"; only a comment", "", ""},
        {"[setdg]", "[setdg]", ""},
        {"\tStrOk=OK\t", "STROK", "OK"},
        {"Prompt1=<b>bold</b>", "PROMPT1", "<b>bold</b>"},
    };
    for (const TCase& c : cases) {
        // Both strings start non-empty, so that the blank line and the comment line pass only if
        // the reader clears them.
        std::string key = "x";
        std::string value = "x";
        LangReadLine(c.Line, key, value);
        EXPECT_EQ(key, c.Key) << c.Line;
        EXPECT_EQ(value, c.Value) << c.Line;
    }
}

// One file with what a translator's file holds: the sections in any case, texts of the tables and
// of other units, captions, repeats, comments, stray lines and bare LF line ends, in Windows-1250.
TEST_F(UniLangTest, AFileReplacesTextsAndCaptionsOfItsSections) {
    const std::string longPrompt(300, 'p');
    // The byte \x9E on its own is not valid UTF-8, so this file can't be taken for the other
    // encoding. The escape ends there because the "i" after it is no hexadecimal digit. The last
    // line has no line end and must still be read, as the "Pocket report" check shows.
    const std::string file = "BitBtnCancel=before any section\r\n"
                             "[setdg]\r\n"
                             "bitbtnok=OK\r\n"
                             "LabMinX = Min X\r\n"
                             "; only a comment\r\n"
                             "\r\n"
                             "SetDialog=Settings\r\n"
                             "NoSuchControl=x\r\n"
                             "[Message]\r\n"
                             "Msg24=Disk full; not saved\r\n"
                             "Msg5=A=B\r\n"
                             "Msg3=Ulo\x9Eit jako\r\n" // "Uložit jako" in Windows-1250
                             "Msg148=beyond the table\r\n"
                             "[Unknown]\r\n"
                             "Msg7=never\r\n"
                             "[ConfirmDg]\n"
                             "BitBtnYes=Ja\n"
                             "BitBtnYes=Oui\n"
                             "[Prompt]\n"
                             "Prompt1=" +
                             longPrompt +
                             "\n"
                             "PrSelObject=Select>\n"
                             "[SinumericDg]\n"
                             "StrToolName=Tool\n"
                             "[ViewDg]\n"
                             "StrLayer68Name=Origin\n"
                             "[MainForm]\n"
                             "mFileMnu=File\n"
                             "SpdBtnPer=Perpendicular\n"
                             "[MeaRepDg]\n"
                             "Report=Pocket report";
    WriteFile(LanguageFileName, file);
    // Taken before the load, so that the check for the line under [Unknown] compares with the text
    // that was in force and not with a copy of it written here.
    const std::string msg7 = Msg[7];
    InitLanguage();
    LoadLanguageFile();
    EXPECT_EQ(Msg[24], "Disk full");
    EXPECT_EQ(Msg[5], "A=B");
    // The texts are held in UTF-8, so the single Windows-1250 byte has become the two bytes of
    // "ž".
    EXPECT_EQ(Msg[3], "Uložit jako");
    EXPECT_EQ(Msg[7], msg7);
    // All 300 characters have to arrive; a reader with a shorter line buffer would fail here.
    EXPECT_EQ(Prompt[1], longPrompt);
    EXPECT_EQ(PrSelObject, "Select>");
    EXPECT_EQ(StrToolName, "Tool");
    // The key says 68 but the text lands at index 3, so the number in the key can't be used as an
    // index into StrLayerName.
    EXPECT_EQ(StrLayerName[3], "Origin");
    // The file spells the key "bitbtnok" under "[setdg]"; the entry carries the control's own
    // spelling, which the exact comparison in CaptionOf needs.
    EXPECT_EQ(CaptionOf("SetDialog", "BitBtnOK"), "OK");
    EXPECT_EQ(CaptionOf("SetDialog", "LabMinX"), " Min X");
    EXPECT_EQ(CaptionOf("SetDialog", "SetDialog"), "Settings");
    // The only BitBtnCancel line stands above the first header, so it belongs to no form.
    EXPECT_EQ(CaptionOf("SetDialog", "BitBtnCancel"), "<none>");
    // A repeated key replaces the earlier entry. CaptionOf stops at the first match, so an
    // appended second entry would still give "Ja".
    EXPECT_EQ(CaptionOf("ConfirmDialog", "BitBtnYes"), "Oui");
    // The section is named MeaRepDg but the form ReportDialog: captions are looked up by the
    // form's name, not by the header in the file.
    EXPECT_EQ(CaptionOf("ReportDialog", "Report"), "Pocket report");
    const std::vector<TLangCaption>& main = LangCaptionsOfForm("MainForm");
    // Fatal on a mismatch, because the next lines index both entries. They stand in file order,
    // the menu item first and the button's hint second.
    ASSERT_EQ(main.size(), 2u);
    EXPECT_EQ(main[0].Target, TLangTarget::Menu);
    EXPECT_EQ(main[1].Target, TLangTarget::Hint);
    EXPECT_EQ(LogMessages().back(), "Sys:Load ext. language file");
}

TEST_F(UniLangTest, AUtf8FileIsReadAsUtf8AndNoFileChangesNothing) {
    // Nothing has been written yet, so this first load finds no language file. It must say so in
    // the log and leave the texts alone.
    const std::string msg3 = Msg[3];
    LoadLanguageFile();
    EXPECT_EQ(LogMessages().back(), "Sys:no ext. language files found");
    EXPECT_EQ(Msg[3], msg3);

    // With or without the byte-order mark an editor may put before the first section's header.
    for (const std::string bom : {"", "\xEF\xBB\xBF"}) {
        SCOPED_TRACE(bom.size());
        InitLanguage();
        // If the mark were left in place, the first line would not start with "[" and Msg3 would
        // belong to no section.
        WriteFile(LanguageFileName, bom + "[Message]\r\nMsg3=Uložit jako…\r\n");
        WriteFile(HelpFiltrFileName, bom + "Filtr\r\n");
        LoadLanguageFile();
        EXPECT_EQ(Msg[3], "Uložit jako…");
        // The sort file has not been written yet, and a missing help file is an empty optional,
        // not an empty string.
        EXPECT_FALSE(LangHelpSort.has_value());
        ASSERT_TRUE(LangHelpFiltr.has_value());
        // The help text is kept whole with its line end; only the byte-order mark is taken off.
        EXPECT_EQ(*LangHelpFiltr, "Filtr\r\n");
    }
    // The filter text is still held from the last pass. With its file gone, the next load has to
    // drop it, which the last check of this test confirms.
    fs::remove(ProgramDir / LanguageFolder / HelpFiltrFileName);

    WriteFile(HelpSortFileName, "Nápověda\r\n");
    LoadLanguageFile();
    ASSERT_TRUE(LangHelpSort.has_value());
    EXPECT_EQ(*LangHelpSort, "Nápověda\r\n");
    EXPECT_FALSE(LangHelpFiltr.has_value());
}

// A form built after the file was read takes its captions when shown: buttons, labels as plain
// text, the page's tab and the window's title.
TEST_F(UniLangTest, AFormTakesItsCaptionsWhenShown) {
    WriteFile(LanguageFileName, "[SetDg]\r\n"
                                "SetDialog=Settings\r\n"
                                "BitBtnOK=&OK\r\n"
                                "LabMinX=<b>Min</b> X\r\n"
                                "TabDesktop=Desktop\r\n");
    LoadLanguageFile();
    SetDgCreate({});
    TSetDialog form(nullptr);
    ApplyLanguageCaptions(form);
    EXPECT_EQ(form.windowTitle(), "Settings");
    // Qt takes a single "&" in a button text as the mark of a shortcut key, so it is doubled to be
    // shown as the character it is in the file.
    EXPECT_EQ(form.findChild<QPushButton*>("BitBtnOK")->text(), "&&OK");
    auto* label = form.findChild<QLabel*>("LabMinX");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "<b>Min</b> X");
    // Without the plain format Qt would detect the tags as rich text and show "Min" in bold
    // instead of the text as written.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    auto* pages = form.findChild<QTabWidget*>("PageControlSetup");
    EXPECT_EQ(pages->tabText(0), "Desktop");
    // The file has no line for the second page, so its tab keeps the Czech text.
    EXPECT_EQ(pages->tabText(1), "Zobrazení");
}

// The texts the contour, fill, length, report, text, machining-parameter and Sinumerik dialogs
// show later: each takes its own line of the file and no other, and each is the built-in Czech
// without the file (and again after a reset). The status panel's "StrLayer" of the main window
// shares a key with the length dialog's.
TEST_F(UniLangTest, EachDialogTextTakesOnlyItsOwnLine) {
    // Text points at the live global string, so reading through it after each load gives the
    // current value. This relies on the resets assigning to the strings in place.
    struct TCase {
        const char* Section;
        const char* Key;
        const std::string* Text;
        const char* Czech;
    };
    // Some keys occur in more than one section on purpose: StrBadTool in ContourDg and FillDg,
    // StrLayer in LenDg ("Hladina") and in MainForm ("Hlad"). A lookup by key alone would change
    // both.
    const std::vector<TCase> cases = {
        {"TextDg", "LabAngle", &TextDgTexts.LabAngle, "Zkosení"},
        {"TextDg", "LabSpace", &TextDgTexts.LabSpace, "Proložka % Vv"},
        {"ContourDg", "StrBadTool", &ContourTexts.StrBadTool, "Špatně zadaný nástroj!"},
        {"ContourDg", "StrDistance", &ContourTexts.StrDistance, "Odstup"},
        {"ContourDg", "StrNoTool", &ContourTexts.StrNoTool, "Hladina bez nástroje!"},
        {"FillDg", "StrBadTool", &FillTexts.Tool.StrBadTool, "Špatně zadaný nástroj!"},
        {"FillDg", "StrDistance", &FillTexts.Tool.StrDistance, "Odstup"},
        {"FillDg", "StrNoTool", &FillTexts.Tool.StrNoTool, "Hladina bez nástroje!"},
        {"FillDg", "StrNoUsed", &FillTexts.StrNoUsed, "NEPOUŽIT"},
        {"LenDg", "StrLayer", &LengthTexts.StrLayer, "Hladina"},
        {"LenDg", "StrSum", &LengthTexts.StrSum, "Součet"},
        {"LenDg", "StrLen", &LengthTexts.StrLen, "Délky"},
        {"LenDg", "StrPlunge", &LengthTexts.StrPlunge, "Zápichy"},
        {"LenDg", "StrFeed", &LengthTexts.StrFeed, "Posuvy"},
        {"LenDg", "StrCross", &LengthTexts.StrCross, "Rychloposuvy"},
        {"LenDg", "StrWait", &LengthTexts.StrWait, "Prodlevy"},
        {"MeaRepDg", "StrType", &ReportTexts.StrType, "Typ"},
        {"MeaRepDg", "StrToolNotFit", &ReportTexts.StrToolNotFit, "Nástroj se nevejde"},
        {"MeaRepDg", "StrClosedRegions", &ReportTexts.StrClosedRegions, "Uzavřené oblasti"},
        {"MeaRepDg", "StrOpenRegions", &ReportTexts.StrOpenRegions, "Otevřené oblasti"},
        {"MeaRepDg", "StrSuccessAxis", &ReportTexts.StrSuccessAxis, "Povedené středovky"},
        {"MeaRepDg", "StrFailAxis", &ReportTexts.StrFailAxis, "Nepovedené středovky"},
        {"MeaRepDg", "StrStatus", &ReportTexts.StrStatus, "Status"},
        {"MeaRepDg", "StrError", &ReportTexts.StrError, "Chyba"},
        {"MeaRepDg", "StrOk", &ReportTexts.StrOk, "OK"},
        {"MeaRepDg", "StrUnknown", &ReportTexts.StrUnknown, "??"},
        {"MeaRepDg", "StrCount", &ReportTexts.StrCount, "Počet"},
        {"MainForm", "StrLayer", &StrLayer, "Hlad"},
        {"GenParamDg", "StrRapidmmps", &StrRapidmmps, "Rychloposuv [mm/s]"},
        {"GenParamDg", "StrRapidmmpm", &StrRapidmmpm, "Rychloposuv [mm/min]"},
        {"SinumericDg", "StrLumenLayer", &StrLumenLayer, "Hladina Lumenarchu"},
        {"SinumericDg", "StrToolName", &StrToolName, "Jm.nástroje(max.24znaků)"},
        {"SinumericDg", "StrNote2", &StrNote2, "Poznamka:            "},
        {"SinumericDg", "StrMaterialNote", &StrMaterialNote, "Material polotovaru: "},
    };
    LoadLanguageFile();
    for (const TCase& c : cases) {
        EXPECT_EQ(*c.Text, c.Czech) << "no file: " << c.Section << " " << c.Key;
    }
    for (const TCase& line : cases) {
        // Without the two resets the value from the previous round would remain, and its row would
        // no longer be Czech.
        ResetLanguage();
        ResetTexts();
        // The value names its own row, for example " LenDg.StrLayer", so a text that turns up in
        // the wrong place shows where it came from. The leading blank has to survive too.
        const std::string value = std::string(" ") + line.Section + "." + line.Key;
        WriteFile(LanguageFileName,
                  std::string("[") + line.Section + "]\r\n" + line.Key + "=" + value + "\r\n");
        LoadLanguageFile();
        for (const TCase& c : cases) {
            // The row is recognised by the address of its text, since the key is not unique. With
            // 34 rows this makes 34 × 34 comparisons.
            EXPECT_EQ(*c.Text, c.Text == line.Text ? value : std::string(c.Czech))
                << "file line " << line.Section << " " << line.Key << ", text " << c.Section << " "
                << c.Key;
        }
    }
}

// The length and report dialogs put the file's texts into their grids when shown; the texts the
// file leaves out stay Czech.
TEST_F(UniLangTest, TheLengthAndReportGridsShowTheFilesTexts) {
    WriteFile(LanguageFileName, "[LenDg]\r\n"
                                "StrLayer=Layer\r\n"
                                "StrSum=Total\r\n"
                                "StrWait=Dwells\r\n"
                                "[MeaRepDg]\r\n"
                                "StrType=Type\r\n"
                                "StrError=Error\r\n"
                                "StrCount=Count\r\n");
    LoadLanguageFile();
    const auto cell = [](QWidget& form, int row, int col) {
        const QTableWidgetItem* item = form.findChild<QTableWidget*>("StrGrid")->item(row, col);
        return item == nullptr ? std::string("<none>") : item->text().toStdString();
    };
    TLengthDialog length(nullptr);
    length.show();
    // StrSum is used twice, as the heading of column 8 and as the label of row 71. StrLen has no
    // line in the file, so column 1 stays "Délky".
    EXPECT_EQ(cell(length, 0, 0), "Layer");
    EXPECT_EQ(cell(length, 0, 8), "Total");
    EXPECT_EQ(cell(length, 71, 0), "Total");
    EXPECT_EQ(cell(length, 0, 6), "Dwells");
    EXPECT_EQ(cell(length, 0, 1), "Délky");
    length.close();

    // Set before the form is shown, because that is when the grid is filled. It is the only count
    // set here, so the 3 must turn up in the last row alone. The status does not follow from the
    // count: the tool row reads "Error" with a count of 0.
    ReportCounts().FailedCenterLines = 3;
    TReportDialog report(nullptr);
    report.show();
    const std::vector<std::vector<std::string>> expected = {
        {"Type", "Status", "Count"},       {"Nástroj se nevejde", "Error", "0"},
        {"Uzavřené oblasti", "OK", "0"},   {"Otevřené oblasti", "??", "0"},
        {"Povedené středovky", "OK", "0"}, {"Nepovedené středovky", "Error", "3"},
    };
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(cell(report, r, c),
                      expected[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])
                << "row " << r << " column " << c;
        }
    }
    report.close();
}

} // namespace
