// The language file: its line syntax, its sections and keys, the texts it replaces, the captions
// it gives the forms when they are shown, and the files it reads in either encoding.
#include "services/UniLang.h"

#include "mainwin/LayerTable.h"
#include "mainwin/Texts.h"
#include "model/Global.h"
#include "output/SinumericDgState.h"
#include "platform/qt/QtCaptions.h"
#include "services/SetDg.h"
#include "services/SetDgState.h"
#include "support/Fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class UniLangTest : public LumenarchTest {
protected:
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
    const std::string msg7 = Msg[7];
    InitLanguage();
    LoadLanguageFile();
    EXPECT_EQ(Msg[24], "Disk full");
    EXPECT_EQ(Msg[5], "A=B");
    EXPECT_EQ(Msg[3], "Uložit jako");
    EXPECT_EQ(Msg[7], msg7);
    EXPECT_EQ(Prompt[1], longPrompt);
    EXPECT_EQ(PrSelObject, "Select>");
    EXPECT_EQ(StrToolName, "Tool");
    EXPECT_EQ(StrLayerName[3], "Origin");
    EXPECT_EQ(CaptionOf("SetDialog", "BitBtnOK"), "OK");
    EXPECT_EQ(CaptionOf("SetDialog", "LabMinX"), " Min X");
    EXPECT_EQ(CaptionOf("SetDialog", "SetDialog"), "Settings");
    EXPECT_EQ(CaptionOf("SetDialog", "BitBtnCancel"), "<none>");
    EXPECT_EQ(CaptionOf("ConfirmDialog", "BitBtnYes"), "Oui");
    EXPECT_EQ(CaptionOf("ReportDialog", "Report"), "Pocket report");
    const std::vector<TLangCaption>& main = LangCaptionsOfForm("MainForm");
    ASSERT_EQ(main.size(), 2u);
    EXPECT_EQ(main[0].Target, TLangTarget::Menu);
    EXPECT_EQ(main[1].Target, TLangTarget::Hint);
    EXPECT_EQ(LogMessages().back(), "Sys:Load ext. language file");
}

TEST_F(UniLangTest, AUtf8FileIsReadAsUtf8AndNoFileChangesNothing) {
    const std::string msg3 = Msg[3];
    LoadLanguageFile();
    EXPECT_EQ(LogMessages().back(), "Sys:no ext. language files found");
    EXPECT_EQ(Msg[3], msg3);

    WriteFile(LanguageFileName, "[Message]\r\nMsg3=Uložit jako…\r\n");
    LoadLanguageFile();
    EXPECT_EQ(Msg[3], "Uložit jako…");
    EXPECT_FALSE(LangHelpSort.has_value());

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
    EXPECT_EQ(form.findChild<QPushButton*>("BitBtnOK")->text(), "&&OK");
    auto* label = form.findChild<QLabel*>("LabMinX");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "<b>Min</b> X");
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    auto* pages = form.findChild<QTabWidget*>("PageControlSetup");
    EXPECT_EQ(pages->tabText(0), "Desktop");
    EXPECT_EQ(pages->tabText(1), "Zobrazení");
}

} // namespace
