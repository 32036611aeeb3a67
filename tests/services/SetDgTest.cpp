// The settings dialog: the conversions of its controls, Save and Load through "Default.cfg", the
// command grid with what it refuses, and what OK carries out.
#include "commands/ComTable.h"
#include "mainwin/FormHost.h"
#include "mainwin/FormState.h"
#include "mainwin/LayerTable.h"
#include "mainwin/Texts.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "output/SinumericDgState.h"
#include "services/FirstRunDgState.h"
#include "services/SetDgCfg.h"
#include "services/SetDgState.h"
#include "support/Fixture.h"
#include "tools/ToolSection.h"

#include <fstream>

namespace {

class RecordingHost : public TFormHost {
public:
    std::vector<std::string> Styles;
    std::vector<std::pair<std::string, int>> Fonts;
    std::vector<std::string> Glyphs;
    void RepaintView() override {}
    void PaintForm() override {}
    void Maximise() override {}
    bool ApplyStyle(const std::string& Name) override {
        Styles.push_back(Name);
        return Name == "Fusion";
    }
    void ApplyFont(const std::string& Name, int Size) override { Fonts.emplace_back(Name, Size); }
    void SetOsnapGlyphs(const std::array<std::string, 6>& Files) override {
        Glyphs.assign(Files.begin(), Files.end());
    }
};

class SetDgTest : public LumenarchTest {
protected:
    void SetUp() override {
        LumenarchTest::SetUp();
        InitView();
        SetDgCreate({"DejaVu Sans", "Liberation Sans", "Tahoma"});
        SetFormHost(&host);
        // SaveComSet writes only over a file that is there.
        std::ofstream(ProgramDir / ComSetFileName) << "STARTCOM\r\n";
    }
    void TearDown() override {
        SetFormHost(nullptr);
        LumenarchTest::TearDown();
    }
    static void Show() { SetDgShow({"Windows", "Fusion"}, "Fusion"); }
    static std::string& Edit(const char* name) { return SetDialog.Text[name]; }

    RecordingHost host;
};

// Each conversion of the dialog: what a control shows and what a typed value stores.
TEST_F(SetDgTest, ControlsShowAndStoreTheirSettingsByTheirConversion) {
    Glob.SelObjOpac = 0.36f;
    Glob.MinOffsArc = Pi / 12;
    Glob.DecNum = "0.0000";
    Show();
    EXPECT_EQ(SetDialog.Value["TrBarSelObjOpac"], 4);
    EXPECT_EQ(Edit("EditMinOffsArc"), "15");
    EXPECT_EQ(Edit("EditDecNum"), "4");
    EXPECT_EQ(Edit("EditMaxUndo"), "4");

    struct TCase {
        const char* Control;
        const char* Typed;
        std::function<bool()> Stored;
    };
    const std::vector<TCase> cases = {
        {"EditSelObjWidth", "2.5", [] { return Glob.SelObjWidth == 2; }},
        {"EditPrevObjWidth", "3.5", [] { return Glob.PrevObjWidth == 4; }},
        {"EditMaxShowLogCount", "99.9", [] { return Glob.MaxShowLogCount == 99; }},
        {"EditDecNum", "8", [] { return Glob.DecNum == "0.000000"; }},
        {"EditDimDecNum", "0", [] { return Glob.DimDecForm == "0.0"; }},
        {"EditMinOffsArc", "45", [] { return Glob.MinOffsArc == Pi / 6; }},
        {"EditMinOffsArc", "10", [] { return std::fabs(Glob.MinOffsArc - Pi / 18) < 1e-15L; }},
        {"EditSizeBitMap", "0", [] { return Glob.BitmapSize == 100; }},
        {"EditSizeBitMap", "-5", [] { return Glob.BitmapSize == 100; }},
        {"EditSizeBitMap", "250", [] { return Glob.BitmapSize == 250; }},
        {"EditJoinTol", "abc", [] { return Glob.JoinTol == 0.01L; }},
        {"EditMaxLimX", "1,5*2", [] { return Glob.MaxLim.x == 10; }}, // 3, widened to min + 10
        // One-byte fields: clamped to a byte, then the limits of the settings.
        {"EditSelSize", "300", [] { return Glob.SelectSize == 31; }},
        {"EditSelSize", "-1", [] { return Glob.SelectSize == 5; }},
        {"EditSelSize", "8", [] { return Glob.SelectSize == 9; }},
        {"EditOSnapSymbSize", "300", [] { return Glob.OsnapSymbSize == 255; }},
        {"EditOSnapSymbSize", "-1", [] { return Glob.OsnapSymbSize == 0; }},
        {"EditMaxUndo", "1e40", [] { return Glob.MaxUndo == 4; }},
        {"EditFontSize", "12.7", [] { return Glob.ProgramFontSize == 12; }},
    };
    for (const TCase& c : cases) {
        ResetGlobals();
        InitView();
        Show();
        Edit(c.Control) = c.Typed;
        EditToGlobal();
        EXPECT_TRUE(c.Stored()) << c.Control << " = " << c.Typed;
    }

    // The opacity comes back from its position.
    ResetGlobals();
    Glob.SelObjOpac = 0.36f;
    Show();
    EditToGlobal();
    EXPECT_EQ(Glob.SelObjOpac, 0.4f);
}

TEST_F(SetDgTest, ListsRadioPairsAndGroupsFollowTheirSettings) {
    Glob.GridType = 2;
    Glob.CursorType = 1;
    Glob.ViewPanelIcons = 2;
    Glob.ToolLoc = 1;
    Glob.DimLayerKot = false;
    Glob.SinumStopMode = 2;
    Glob.ProgramFont = "Liberation Sans";
    Show();
    EXPECT_EQ(SetDialog.Value["CboxTypRastru"], 2);
    EXPECT_EQ(SetDialog.Value["CboxCursorType"], 1);
    EXPECT_EQ(SetDialog.Value["RGroupPanelIcons"], 2);
    EXPECT_EQ(SetDialog.Value["RGroupToolLoc"], 1);
    EXPECT_FALSE(SetDialog.Checked["RBtnDimLayKoty"]);
    EXPECT_EQ(SetDialog.Value["CboxFont"], 1);
    EXPECT_EQ(SetDialog.ShownFont, "Liberation Sans");
    // The styles sorted, the setting's one selected; the Sinumerik dialog's stop mode joined.
    EXPECT_EQ(SetDialog.StyleItems, (std::vector<std::string>{"Fusion", "Windows"}));
    EXPECT_EQ(SetDialog.Value["CboxGuiStyle"], 1);
    EXPECT_EQ(SinumericDialog.RGroupStopMode, 2);

    // No item: the grid type becomes -1, the one-byte choices keep their values.
    SetDialog.Value["CboxTypRastru"] = -1;
    SetDialog.Value["CboxCursorType"] = -1;
    SetDialog.Value["RGroupPanelIcons"] = -1;
    SetDialog.Value["CboxFont"] = -1;
    SetDialog.Checked["RBtnRotLeave"] = true;
    SetDialog.Checked["CheckBoxWheel"] = true;
    EditToGlobal();
    EXPECT_EQ(Glob.GridType, -1);
    EXPECT_EQ(Glob.CursorType, 1);
    EXPECT_EQ(Glob.ViewPanelIcons, 2);
    EXPECT_EQ(Glob.ProgramFont, "Liberation Sans");
    EXPECT_TRUE(SetDialogCtl.RBtnRotLeave);
    EXPECT_FALSE(SetDialogCtl.RBtnRotDel);
    EXPECT_TRUE(SetDialogCtl.CheckBoxWheel);

    // An item beyond the list shows none; a style the list lacks leaves the active one.
    Glob.CursorType = 7;
    Glob.GuiStyle = "Auric";
    Show();
    EXPECT_EQ(SetDialog.Value["CboxCursorType"], -1);
    EXPECT_EQ(SetDialog.Value["CboxGuiStyle"], 0);
}

// Save writes "Default.cfg"; Load reads it back into the settings and every control the block
// carries (the picture's controls and the style are not in the block).
TEST_F(SetDgTest, SaveThenLoadGivesBackEveryControl) {
    Show();
    const std::vector<std::string> notInBlock = {"LblBitMapFile", "EditSizeBitMap",
                                                 "ChBoxUseBitMap", "CboxGuiStyle"};
    // A value away from the start-up one for each control.
    for (const TSetControl& c : SetControls()) {
        const std::string name = c.Name;
        switch (c.Code) {
        case TSetCode::K:
            SetDialog.Value[name] = 0x123456;
            break;
        case TSetCode::P:
            SetDialog.Value[name] = 3;
            break;
        case TSetCode::C:
        case TSetCode::Q:
            SetDialog.Checked[name] = !SetDialog.Checked[name];
            break;
        case TSetCode::X:
        case TSetCode::XGroup:
        case TSetCode::Radio:
            SetDialog.Value[name] = 2;
            break;
        case TSetCode::L:
            SetDialog.Value[name] = 1;
            break;
        case TSetCode::S:
            Edit(c.Name) = "/tmp/" + name;
            break;
        case TSetCode::D4:
        case TSetCode::D6:
            Edit(c.Name) = "2";
            break;
        default:
            Edit(c.Name) = "7";
        }
    }
    Edit("EditMaxLimX") = "70";
    Edit("EditMaxLimY") = "70";
    SetDgSave();
    // The controls as the settings now hold them (the limits applied).
    GlobalToEdit();
    const TSetDgState saved = SetDialog;
    std::vector<std::string> lines;
    ASSERT_TRUE(LoadFileLines((ProgramDir / DefaultCfgName).string(), lines));
    EXPECT_EQ(lines.front(), DefaultCfgVersionLine);

    ResetGlobals();
    Glob.ProgramDir = ProgramDir.string();
    InitView();
    Show();
    SetDgLoad();
    for (const TSetControl& c : SetControls()) {
        const std::string name = c.Name;
        if (std::find(notInBlock.begin(), notInBlock.end(), name) != notInBlock.end()) {
            continue;
        }
        switch (c.Code) {
        case TSetCode::K:
        case TSetCode::P:
        case TSetCode::X:
        case TSetCode::XGroup:
        case TSetCode::Radio:
        case TSetCode::L:
            EXPECT_EQ(SetDialog.Value.at(name), saved.Value.at(name)) << name;
            break;
        case TSetCode::C:
        case TSetCode::Q:
            EXPECT_EQ(SetDialog.Checked.at(name), saved.Checked.at(name)) << name;
            break;
        default:
            EXPECT_EQ(SetDialog.Text.at(name), saved.Text.at(name)) << name;
        }
    }
    // Save applied nothing of OK: no style file change of the look, no font.
    EXPECT_TRUE(host.Fonts.empty());
    EXPECT_TRUE(host.Styles.empty());
}

// The settings are kept for the next start only in "Default.cfg" and the style file; when they
// could not be written (the program folder full or read-only) the user's Save, or the first-run
// wizard's choices, were lost with a log line only. Each file not written is named to the user.
TEST_F(SetDgTest, SettingsFilesThatCannotBeWrittenAreNamedToTheUser) {
    struct Case {
        const char* name;
        void (*save)();
    };
    const std::vector<Case> cases = {
        {"the dialog's Save",
         [] {
             Show();
             SetDgSave();
         }},
        {"the first-run wizard's end",
         [] {
             FirstRunShow();
             FirstRunDialog.Page = FirstRunPageCount - 1;
             FirstRunNext();
         }},
    };
    const std::vector<std::filesystem::path> files = {ProgramDir / DefaultCfgName,
                                                      ProgramDir / StyleFileName};
    for (const std::filesystem::path& f : files) {
        std::filesystem::create_directory(f); // nothing can be renamed over it
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ui.Messages.clear();
        c.save();
        ASSERT_EQ(Ui.Messages.size(), files.size());
        for (std::size_t i = 0; i < files.size(); ++i) {
            EXPECT_EQ(Ui.Messages[i], Msg[MsgNotWritten] + "\r\n" + files[i].string());
            EXPECT_TRUE(std::filesystem::is_directory(files[i]));
        }
    }
}

TEST_F(SetDgTest, TheCommandGridIsTakenBackUpperCasedAndRefusesWhatCannotBeReadBack) {
    Show();
    const int slot = FindComKeyword("LINE");
    ASSERT_GT(slot, 0);
    TComGridRow& row = SetDialog.Grid[static_cast<std::size_t>(slot)];
    EXPECT_EQ(row[0], "LINE");
    EXPECT_EQ(SetDialog.Grid[0][1], "Název v menu");
    row[1] = "Čára";
    row[2] = "ln";
    row[3] = "Ctrl+L";
    row[4] = "a";
    std::string error;
    ASSERT_TRUE(EditToTabCmd(error));
    const TPrikazRec& p = Prikaz[static_cast<std::size_t>(slot)];
    EXPECT_EQ(p.User, "LN");
    EXPECT_EQ(p.MenuName, "Čára");
    EXPECT_EQ(p.Short, "Ctrl+L");
    EXPECT_FALSE(p.RBtnRep); // only "A" repeats
    EXPECT_EQ(FindComSlot("ln"), slot);

    struct TBad {
        int Column;
        const char* Text;
    };
    for (const TBad& bad : std::vector<TBad>{{1, "a=b"}, {2, "x=y"}, {2, "l n"}, {3, "Ctrl L"}}) {
        TabCmdToEdit();
        SetDialog.Grid[static_cast<std::size_t>(slot)][static_cast<std::size_t>(bad.Column)] =
            bad.Text;
        Ui.Messages.clear();
        EXPECT_FALSE(SetDgOk()) << bad.Text;
        EXPECT_EQ(Ui.Messages.size(), 1u) << bad.Text;
        EXPECT_EQ(p.User, "LN") << bad.Text;
        EXPECT_EQ(p.MenuName, "Čára") << bad.Text;
    }
    // A blank in a menu caption is fine.
    TabCmdToEdit();
    SetDialog.Grid[static_cast<std::size_t>(slot)][1] = "Nová čára";
    EXPECT_TRUE(SetDgOk());
    EXPECT_EQ(p.MenuName, "Nová čára");
}

TEST_F(SetDgTest, OkWritesTheCommandTableAppliesPanelsFontAndStyle) {
    Glob.GuiStyle = "Fusion";
    Show();
    SetDgOk();
    EXPECT_TRUE(host.Fonts.empty()); // nothing changed, no font applied
    EXPECT_TRUE(host.Styles.empty());
    std::vector<std::string> comSet;
    ASSERT_TRUE(LoadFileLines((ProgramDir / ComSetFileName).string(), comSet));
    EXPECT_GT(comSet.size(), 100u);

    Show();
    Edit("EditFontSize") = "18";
    SetDialog.Value["RGroupPanelOps"] = 1;
    SetDialog.Value["CboxGuiStyle"] = 1; // "Windows"
    ASSERT_TRUE(SetDgOk());
    EXPECT_TRUE(MainForm.OpsPanel.Visible);
    ASSERT_EQ(host.Fonts.size(), 1u);
    EXPECT_EQ(host.Fonts[0], (std::pair<std::string, int>{Glob.ProgramFont, 18}));
    EXPECT_EQ(host.Styles, std::vector<std::string>{"Windows"});
    std::vector<std::string> style;
    ASSERT_TRUE(LoadFileLines((ProgramDir / "Style").string(), style));
    EXPECT_EQ(style, std::vector<std::string>{"Windows"});
    EXPECT_TRUE(TMainVars.StyleType);
    ASSERT_EQ(host.Glyphs.size(), 6u);
    EXPECT_EQ(std::filesystem::path(host.Glyphs[0]).filename(), "IcoOsnapPerLight.bmp");

    // A style the platform does not know is stored and written; the icons follow the name.
    Show();
    SetDialog.StyleItems.push_back("Auric");
    SetDialog.Value["CboxGuiStyle"] = 2;
    ASSERT_TRUE(SetDgOk());
    EXPECT_EQ(Glob.GuiStyle, "Auric");
    EXPECT_FALSE(TMainVars.StyleType);
    EXPECT_EQ(std::filesystem::path(host.Glyphs[5]).filename(), "IcoOsnapMidDark.bmp");
    ASSERT_TRUE(LoadFileLines((ProgramDir / "Style").string(), style));
    EXPECT_EQ(style, std::vector<std::string>{"Auric"});
}

TEST_F(SetDgTest, PickersTakeTheirChoices) {
    Show();
    Ui.Colors.push_back(0x00FF00);
    PickShapeColor("ShBackColor");
    EXPECT_EQ(SetDialog.Value["ShBackColor"], 0x00FF00);
    EXPECT_EQ(Glob.BackColor, 0); // only OK or Save takes it

    // The backup folder acts at once, also when the dialog is cancelled later.
    Ui.FileNames.push_back("/srv/bak");
    PickBakFilesDir();
    EXPECT_EQ(Glob.BakFilesDir, "/srv/bak");
    EXPECT_EQ(Edit("EditBakfilesDir"), "/srv/bak");
    EXPECT_EQ(LogMessages().back(), "Usr:Select bak files dir (/srv/bak)");
    PickBakFilesDir(); // cancelled
    EXPECT_EQ(LogMessages().back(), "Usr:Select bak files dir (/srv/bak)");

    Ui.FileNames.push_back((ProgramDir / "missing.bmp").string());
    PickBitmapFile();
    EXPECT_EQ(Ui.DialogTitles.back(), "Obrázek pro podsvícení");
    EXPECT_EQ(LogMessages().back(),
              "Err:bitmap file not found:" + (ProgramDir / "missing.bmp").string());
    EXPECT_EQ(Edit("LblBitMapFile"), "");

    Ui.FileNames.push_back("/usr/bin/editor");
    PickGCodeEditor();
    EXPECT_EQ(Edit("EditGCodeEd"), "/usr/bin/editor");
    EXPECT_TRUE(Glob.GCodeEd.empty());
}

} // namespace
