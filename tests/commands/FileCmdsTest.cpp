// The file commands on a small drawing: the backup and the failures of SAVE and SAVEAS, IMPORT
// placement, the clipboard commands with operations, PRINT's preparation, SET and the autosave.
#include "commands/FileCmds.h"

#include "cam/CamOp.h"
#include "commands/ClipCmds.h"
#include "commands/UndoRing.h"
#include "formats/DxfIn.h"
#include "formats/MdfFixture.h"
#include "formats/UniMDF.h"
#include "mainwin/FormState.h"
#include "mainwin/Main.h"
#include "model/EntityOps.h"
#include "model/UniLog.h"
#include "output/OutTexts.h"
#include "platform/Clipboard.h"
#include "platform/RunMarker.h"
#include "platform/SafeFile.h"
#include "platform/qt/QtUi.h"
#include "services/SetDgFileHist.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

class FileCmdsTest : public MdfTest {
protected:
    void SetUp() override {
        MdfTest::SetUp();
        FileForms() = {};
        PrintJob() = {};
        SetClipboard(nullptr);
        TheClipboard().SetText("");
    }
    void TearDown() override {
        FileForms() = {};
        PrintJob() = {};
        MdfTest::TearDown();
    }

    // Runs a one-step command as the dispatcher would start it.
    static void Run(void (*com)()) {
        TMainVars.ComCnt = 0;
        com();
    }

    // Runs the steps of a command with these inputs (the first call is step 0).
    static void Steps(const std::function<void()>& com, const std::vector<std::string>& inputs) {
        TMainVars.ComCnt = 0;
        com();
        for (const std::string& in : inputs) {
            ++TMainVars.ComCnt;
            TMainVars.Command[static_cast<std::size_t>(TMainVars.ComCnt)] = in;
            com();
            if (TMainVars.ComCnt < 0) {
                break;
            }
        }
    }

    static std::string Text(const fs::path& p) {
        std::string s;
        ReadWholeFile(p, s);
        return s;
    }

    void Name(const std::string& name) {
        Glob.JmSouboru = name;
        Glob.IniDirOpenSave = ProgramDir.string();
    }
};

TEST_F(FileCmdsTest, SaveKeepsThePreviousFileAsBackupOnlyOnceTheNewOneIsWritten) {
    Name("job");
    Add(EntNewPoint(1, {1, 1}));
    ASSERT_TRUE(ComSave());
    const std::string first = Text(ProgramDir / "job.mdf");
    EXPECT_FALSE(fs::exists(ProgramDir / "job.bak"));
    Add(EntNewPoint(1, {2, 2}));
    TMainVars.FileSaved = false;
    ASSERT_TRUE(ComSave());
    EXPECT_EQ(Text(ProgramDir / "job.bak"), first);
    EXPECT_TRUE(TMainVars.FileSaved);
    ASSERT_FALSE(FileHistList.empty());
    EXPECT_EQ(FileHistList.back(), (ProgramDir / "job.mdf").string());
    EXPECT_TRUE(MainForm.Timer1Enabled);

    // The backup opens as a drawing: the first state.
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    fs::copy_file(ProgramDir / "job.bak", ProgramDir / "bak.mdf");
    ASSERT_TRUE(OpenDrawingFile((ProgramDir / "bak.mdf").string()));
    EXPECT_EQ(Drawing().size(), 1u);

    // A write that cannot replace the target (a folder stands in its place) keeps the old
    // backup, counts as not saved, and the autosave runs again.
    Name("dir");
    fs::create_directory(ProgramDir / "dir.mdf");
    std::ofstream(ProgramDir / "dir.bak") << "old backup";
    TMainVars.FileSaved = false;
    EXPECT_FALSE(ComSave());
    EXPECT_FALSE(TMainVars.FileSaved);
    EXPECT_EQ(Text(ProgramDir / "dir.bak"), "old backup");
    EXPECT_TRUE(MainForm.Timer1Enabled);
    EXPECT_EQ(Ui.Messages.back(), Msg[25]);

    // So does a drawing file the user made read-only, in a folder that would allow the rename.
    Name("locked");
    std::ofstream(ProgramDir / "locked.mdf") << "kept as it is";
    fs::permissions(ProgramDir / "locked.mdf", fs::perms::owner_read);
    Ui.Messages.clear();
    TMainVars.FileSaved = false;
    EXPECT_FALSE(ComSave());
    EXPECT_FALSE(TMainVars.FileSaved);
    EXPECT_EQ(Text(ProgramDir / "locked.mdf"), "kept as it is");
    EXPECT_FALSE(fs::exists(ProgramDir / "locked.bak"));
    EXPECT_EQ(Ui.Messages, std::vector<std::string>{Msg[25]});
}

// A save adds its file to the history and writes the history file once: SAVE under the
// drawing's name, SAVEAS under a new one, and SAVE of a drawing never saved, which saves as.
TEST_F(FileCmdsTest, EachSaveWritesTheFileHistoryOnce) {
    Add(EntNewPoint(1, {1, 1}));
    const struct {
        const char* Case;
        std::string Name;
        std::string Chosen;
        bool (*Com)();
        std::string File;
    } cases[] = {
        {"save", "job", "", ComSave, "job.mdf"},
        {"save as", "job", (ProgramDir / "other.mdf").string(), ComSaveAs, "other.mdf"},
        {"save of a new drawing", "", (ProgramDir / "new.mdf").string(), ComSave, "new.mdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        Name(c.Name);
        if (!c.Chosen.empty()) {
            Ui.FileNames.push_back(c.Chosen);
        }
        const std::uint64_t from = LogLineCount();
        ASSERT_TRUE(c.Com());
        int writes = 0;
        for (std::uint64_t n = from; n < LogLineCount(); ++n) {
            writes += LogMessageOf(n) == "Sys:Save file history Start" ? 1 : 0;
        }
        EXPECT_EQ(writes, 1);
        const std::string path = (ProgramDir / c.File).string();
        EXPECT_EQ(std::count(FileHistList.begin(), FileHistList.end(), path), 1);
        EXPECT_EQ(FileHistList.back(), path);
    }
}

// File names are case-sensitive here: SAVE writes the very file the drawing was opened from or
// saved as, whatever the case of its extension, and not a second file beside it.
TEST_F(FileCmdsTest, SaveWritesTheFileTheDrawingCameFrom) {
    const struct {
        const char* Case;
        std::string Name; // the file as the user named it
        bool Open;        // opened (else saved as) before the SAVE
    } cases[] = {
        {"saved as upper case", "Part.MDF", false},
        {"opened upper case", "Plan.MDF", true},
        {"saved as mixed case", "Job.Mdf", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        const fs::path file = ProgramDir / c.Name;
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        Add(EntNewPoint(1, {1, 1}));
        if (c.Open) {
            ASSERT_TRUE(SaveMDF(file.string(), true, true));
            ListFree(TMainVars.DataStart, TMainVars.DataEnd);
            ASSERT_TRUE(OpenDrawingFile(file.string()));
        } else {
            Ui.FileNames.push_back(file.string());
            ASSERT_TRUE(ComSaveAs());
        }
        Add(EntNewPoint(1, {2, 2}));
        TMainVars.FileSaved = false;
        ASSERT_TRUE(ComSave());
        EXPECT_EQ(FileHistList.back(), file.string());
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        ASSERT_TRUE(OpenDrawingFile(file.string()));
        EXPECT_EQ(Drawing().size(), 2u) << "the second point went into the file";
        EXPECT_FALSE(fs::exists(file.parent_path() / (file.stem().string() + ".mdf")));
    }
    // NEW starts a drawing that saves as ".mdf" again.
    Run(ComNew);
    Add(EntNewPoint(1, {3, 3}));
    Ui.FileNames.push_back((ProgramDir / "fresh").string());
    ASSERT_TRUE(ComSave());
    TMainVars.FileSaved = false;
    ASSERT_TRUE(ComSave());
    EXPECT_TRUE(fs::exists(ProgramDir / "fresh.mdf"));
}

// SAVEAS proposes the drawing's file as it is named, so that accepting it saves over that very
// file: the extension as the file has it, and a name holding a dot of its own whole.
TEST_F(FileCmdsTest, SaveAsProposesTheDrawingsOwnFile) {
    for (const std::string name : {"flange no.1.MDF", "Part.mdf"}) {
        SCOPED_TRACE(name);
        Add(EntNewPoint(1, {1, 1}));
        ASSERT_TRUE(SaveMDF((ProgramDir / name).string(), true, true));
        ASSERT_TRUE(OpenDrawingFile((ProgramDir / name).string()));
        Ui.DialogNames.clear();
        EXPECT_FALSE(ComSaveAs()); // the dialog cancelled
        EXPECT_EQ(Ui.DialogNames, std::vector<std::string>{name});
    }
    TMainVars.FileSaved = true;
    Run(ComNew);
    Ui.DialogNames.clear();
    EXPECT_FALSE(ComSaveAs());
    EXPECT_EQ(Ui.DialogNames, std::vector<std::string>{""}) << "a new drawing has no name yet";
}

TEST_F(FileCmdsTest, FailedOrRefusedSaveAsKeepsNameAndFolder) {
    Name("job");
    Add(EntNewPoint(1, {1, 1}));
    TMainVars.FileSaved = false;
    const struct {
        const char* Case;
        std::string File;
        int Answer;
    } cases[] = {
        {"folder missing", (ProgramDir / "none" / "x.mdf").string(), mrOk},
        {"wrong extension", (ProgramDir / "x.txt").string(), mrOk},
        {"overwrite refused", (ProgramDir / "exists.mdf").string(), mrCancel},
    };
    std::ofstream(ProgramDir / "exists.mdf") << "keep";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        Ui.FileNames.push_back(c.File);
        Ui.Answers.push_back(c.Answer);
        EXPECT_FALSE(ComSaveAs());
        EXPECT_EQ(Glob.JmSouboru, "job");
        EXPECT_EQ(Glob.IniDirOpenSave, ProgramDir.string());
        EXPECT_FALSE(TMainVars.FileSaved);
        Ui.Answers.clear();
    }
    EXPECT_EQ(Text(ProgramDir / "exists.mdf"), "keep");
    // The older format variant is the save dialog's second entry.
    Ui.FileNames.push_back((ProgramDir / "old").string());
    Ui.FilterIndexes.push_back(2);
    EXPECT_TRUE(ComSaveAs());
    EXPECT_EQ(Glob.JmSouboru, "old");
    EXPECT_TRUE(TMainVars.FileSaved);
}

// The file dialogs of OPEN, IMPORT, SAVEAS, EXPORT and EXPORTSEL carry their titles, the last three
// from the message table.
TEST_F(FileCmdsTest, EachFileDialogCarriesItsTitle) {
    Add(EntNewPoint(1, {1, 1}))->Flags |= FlagSelected;
    TMainVars.FileSaved = true;
    const struct {
        const char* Command;
        std::function<void()> Run;
        std::string Title;
    } cases[] = {
        {"OPEN", [] { Run(ComOpen); }, "Otevřít"},
        {"IMPORT", [] { ComImport(); }, "Import"},
        {"SAVEAS", [] { ComSaveAs(); }, Msg[3]},
        {"EXPORT", [] { Run(ComExport); }, Msg[6]},
        {"EXPORTSEL", [] { Steps(ComExportSel, {""}); }, Msg[6]},
    };
    for (const auto& c : cases) {
        Ui.DialogTitles.clear();
        c.Run(); // the dialog cancelled
        ASSERT_EQ(Ui.DialogTitles.size(), 1u) << c.Command;
        EXPECT_EQ(Ui.DialogTitles.front(), c.Title) << c.Command;
    }
}

// OPEN of a file that is not there or not a drawing, or with a wrong extension, keeps the drawing;
// a save the user asked for that fails keeps it too.
TEST_F(FileCmdsTest, OpenThatCannotReadKeepsTheDrawing) {
    Adresa keep = Add(EntNewPoint(1, {1, 1}));
    Name("job");
    std::ofstream(ProgramDir / "junk.mdf") << "not a drawing";
    for (const std::string& f : {(ProgramDir / "none.mdf").string(),
                                 (ProgramDir / "a.eps").string(), (ProgramDir / "junk").string()}) {
        SCOPED_TRACE(f);
        Ui.FileNames.push_back(f);
        Run(ComOpen);
        EXPECT_EQ(Drawing(), std::vector<Adresa>{keep});
        EXPECT_EQ(Glob.JmSouboru, "job");
    }
    TMainVars.FileSaved = false;
    Glob.JmSouboru.clear();
    Ui.Answers.push_back(mrOk); // save it: then the save dialog is cancelled
    Run(ComNew);
    EXPECT_EQ(Drawing(), std::vector<Adresa>{keep});
}

// The question before NEW or OPEN replaces an unsaved drawing. Its buttons once read "OK" and
// "Zrušit" (cancel), and cancel threw the drawing away: a user who took it for cancelling the
// command lost the drawing. Its answers say what they do: "Ano" saves, "Ne" discards. Backing out
// of the box (Escape, the window's close button) once answered "Ne" as well: it now leaves the
// drawing and the command is not carried out (OPEN shows no file dialog).
TEST_F(FileCmdsTest, TheSaveQuestionBeforeNewOrOpenAsksYesOrNo) {
    enum class TWay { No, Escape, Close };
    const struct {
        const char* Name;
        void (*Command)();
        TWay Way;
    } cases[] = {
        {"NEW, Ne", ComNew, TWay::No},         {"OPEN, Ne", ComOpen, TWay::No},
        {"NEW, Escape", ComNew, TWay::Escape}, {"OPEN, Escape", ComOpen, TWay::Escape},
        {"NEW, closed", ComNew, TWay::Close},  {"OPEN, closed", ComOpen, TWay::Close},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Adresa line = EntNewPline(68, {0, 0}, {{0, {10, 0}}});
        Add(line);
        TMainVars.FileSaved = false;
        QtUi qtUi;
        SetUi(&qtUi);
        QMessageBox::StandardButtons offered;
        std::vector<QString> shownTexts;
        int fileDialogs = 0;
        QTimer poll;
        // The question is answered the case's way; an open dialog that OPEN shows is cancelled.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* shown = QApplication::activeModalWidget();
            if (shown == nullptr || !shown->isActiveWindow()) {
                return;
            }
            if (auto* box = qobject_cast<QMessageBox*>(shown)) {
                offered = {};
                for (QAbstractButton* b : box->buttons()) {
                    if (b->isVisibleTo(box)) {
                        offered |= box->standardButton(b);
                        shownTexts.push_back(b->text());
                    }
                }
                if (c.Way == TWay::No) {
                    QAbstractButton* no = box->button(QMessageBox::No);
                    no != nullptr ? no->click() : box->reject();
                } else if (c.Way == TWay::Escape) {
                    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    QApplication::sendEvent(box, &esc);
                } else {
                    box->close();
                }
            } else if (auto* files = qobject_cast<QFileDialog*>(shown)) {
                ++fileDialogs;
                files->reject();
            }
        });
        poll.start(10);
        Run(c.Command);
        poll.stop();
        SetUi(&Ui);
        EXPECT_EQ(offered, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(shownTexts.size(), 2u);
        if (c.Way == TWay::No) {
            if (c.Command == ComNew) {
                EXPECT_TRUE(Drawing().empty()) << "no: the drawing is discarded";
            } else {
                EXPECT_EQ(fileDialogs, 1);
            }
        } else {
            EXPECT_EQ(Drawing(), std::vector<Adresa>{line}) << "backed out: the drawing stays";
            EXPECT_FALSE(TMainVars.FileSaved);
            EXPECT_EQ(fileDialogs, 0);
        }
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    }
}

TEST_F(FileCmdsTest, ImportPlacesTheFileAtTheTarget) {
    Add(EntNewPline(1, {5, 5}, {{0, {15, 5}}}));
    TOpList.CamCnt = 1;
    CamOpAddParent(TMainVars.DataStart, 0);
    ASSERT_TRUE(SaveMDF((ProgramDir / "part.mdf").string(), true, true));
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    InitCamOps();
    int shown = 0;
    FileForms().ImportPlacement = [&] {
        ++shown;
        DxfInDgShow();
        DxfInputDialog.EditXdest = "10+5";
        DxfInputDialog.EditYdest = "50";
        DxfInDgOk();
        DxfInDgClose();
        return mrOk;
    };
    const struct {
        bool ZeroCoord;
        Osy Start;
    } cases[] = {{true, {20, 55}}, {false, {15, 50}}};
    for (const auto& c : cases) {
        DxfInputDialog.RBtnZeroDxfCoord = c.ZeroCoord;
        Ui.FileNames.push_back((ProgramDir / "part").string());
        Adresa last = TMainVars.DataEnd;
        TMainVars.ComCnt = 0;
        ASSERT_TRUE(ComImport());
        Adresa added = last == nullptr ? TMainVars.DataStart : last->Next;
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(AsPline(added)->Start, c.Start);
        EXPECT_FALSE(TMainVars.FileSaved);
    }
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(Glob.Dest, (Osy{15, 50}));
    // Each import appended its operation and linked its entity to it.
    ASSERT_EQ(TOpList.CamCnt, 2);
    EXPECT_EQ(TOpList.Cam[1].Parents[0], TMainVars.DataEnd);
    // A cancelled dialog imports nothing.
    FileForms().ImportPlacement = [] { return mrCancel; };
    Ui.FileNames.push_back((ProgramDir / "part.mdf").string());
    TMainVars.ComCnt = 0;
    EXPECT_FALSE(ComImport());
    EXPECT_EQ(Drawing().size(), 2u);
}

// CLIPCUT erases the cut entities as DELETE does: no operation keeps a link to them, and an
// operation left without sources goes with them; the unselected entity stays. Pasting with the
// base point as insertion point puts them back, linked to nothing.
TEST_F(FileCmdsTest, CutUnlinksOperationsAndPasteMovesByTheBase) {
    Adresa cut = Add(EntNewPline(2, {0, 0}, {{0, {10, 0}}}));
    Adresa stay = Add(EntNewPoint(1, {3, 3}));
    TOpList.CamCnt = 1;
    TOpList.Cam[0].Name = "op";
    CamOpAddParent(cut, 0);
    cut->Flags |= FlagSelected;
    Steps([] { ComClipCopy(true); }, {"", "10 10"});
    EXPECT_EQ(Drawing(), std::vector<Adresa>{stay});
    EXPECT_EQ(TOpList.CamCnt, 0);
    EXPECT_EQ(TheClipboard().Text().rfind("BasePoint= x=10.0 y=10.0\r\nOBJECTS\r\n  PLINE\r\n", 0),
              0u);
    Steps(ComClipPaste, {"30 10"});
    ASSERT_EQ(Drawing().size(), 2u);
    const TPlineRec* p = AsPline(TMainVars.DataEnd);
    EXPECT_EQ(p->Start, (Osy{20, 0}));
    EXPECT_EQ(p->V[0].P, (Osy{30, 0}));
    EXPECT_EQ(p->Layer, 2);
    // Text of another program pastes nothing.
    TheClipboard().SetText("hello\r\nOBJECTS\r\n  POINT\r\n  ENDPOINT\r\nENDOBJECTS\r\n");
    Steps(ComClipPaste, {"0 0"});
    EXPECT_EQ(Drawing().size(), 2u);
}

TEST_F(FileCmdsTest, PrintPreparesThePageAndPutsTheViewBack) {
    Glob.MinLim = {0, 0};
    Glob.MaxLim = {300, 200};
    Glob.TabLayer[5].Color = 0xFFFFFF;
    Glob.BackColor = 0;
    const Osy zoomMin = Glob.ZoomMin;
    const Extended scale = Glob.BoduNaMm;
    struct TSeen {
        Extended BoduNaMm = 0;
        Osy Min, Max;
        int Layer5 = 0;
        int Back = 0;
    } seen;
    PrintJob().Dialog = [](TPrintChoice& c) {
        c.What = TPrintWhat::Limits;
        c.Scale1 = false;
        return true;
    };
    PrintJob().Begin = [](TPrintPage& p) {
        p = {2000, 1000, 200, 100};
        return true;
    };
    PrintJob().DrawPage = [&] {
        seen = {Glob.BoduNaMm, Glob.ZoomMin, Glob.ZoomMax, Glob.TabLayer[5].Color, Glob.BackColor};
    };
    Run(ComPrint);
    // 300 x 200 mm on 2000 x 1000 dots: the height limits, 5 dots per mm.
    EXPECT_EQ(seen.BoduNaMm, 5);
    EXPECT_EQ(seen.Min, (Osy{0, 0}));
    EXPECT_EQ(seen.Max, (Osy{400, 200}));
    EXPECT_EQ(seen.Layer5, 0);
    EXPECT_EQ(seen.Back, 0xFFFFFF);
    EXPECT_EQ(Glob.TabLayer[5].Color, 0xFFFFFF);
    EXPECT_EQ(Glob.BackColor, 0);
    EXPECT_EQ(Glob.ZoomMin, zoomMin);
    EXPECT_EQ(Glob.BoduNaMm, scale);
}

TEST_F(FileCmdsTest, SetClearsUndoOnlyWhenItsDepthChangesAndSetsTheAutosave) {
    Glob.MaxUndo = 4;
    TMainVars.Command[0] = "LINE";
    TakeUndoSnapshot();
    FileForms().Settings = [] { return mrOk; };
    Run(ComSet);
    EXPECT_EQ(TMainVars.UndoCount, 1);
    FileForms().Settings = [] {
        Glob.MaxUndo = 7;
        Glob.AutoSave = 5;
        return mrOk;
    };
    Run(ComSet);
    EXPECT_EQ(TMainVars.UndoCount, 0);
    EXPECT_EQ(MainForm.Timer1Interval, 300000);
}

// Minutes beyond what the timer holds in milliseconds wrapped round: 71583 minutes saved every
// 13 seconds, 40000 never. The timer now waits as long as it can.
TEST_F(FileCmdsTest, AutosaveIntervalBeyondTheTimerWaitsItsLongest) {
    constexpr int Longest = std::numeric_limits<int>::max();
    const std::pair<int, int> cases[] = {{5, 300000},      {35791, 2147460000}, {35792, Longest},
                                         {40000, Longest}, {71583, Longest},    {Longest, Longest}};
    for (const auto& [minutes, ms] : cases) {
        FileForms().Settings = [minutes] {
            Glob.AutoSave = minutes;
            return mrOk;
        };
        Run(ComSet);
        EXPECT_EQ(MainForm.Timer1Interval, ms) << minutes;
    }
}

TEST_F(FileCmdsTest, AutosaveWritesTheWholeDrawingToItsFile) {
    Add(EntNewPoint(3, {7, 8}));
    Timer1Timer();
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    ASSERT_TRUE(OpenDrawingFile((ProgramDir / AutoSaveFileName).string()));
    ASSERT_EQ(Drawing().size(), 1u);
    EXPECT_EQ(AsPoint(TMainVars.DataStart)->P, (Osy{7, 8}));
    EXPECT_EQ(Glob.JmSouboru, "AutoSave");
}

// An autosave that cannot be written (here a folder stands in its place, as a read-only program
// folder refuses it) is told once, with the file's name, and told again only after an autosave
// has succeeded in between; every failed try is logged. A SAVE that fails is still told each time.
TEST_F(FileCmdsTest, FailedAutosaveIsToldOnceWithItsFileName) {
    Add(EntNewPoint(3, {7, 8}));
    const fs::path autoSave = ProgramDir / AutoSaveFileName;
    const std::string told = Msg[MsgNotWritten] + "\r\n" + autoSave.string();
    const auto failedTries = [] {
        const std::vector<std::string> log = LogMessages();
        return std::count_if(log.begin(), log.end(), [](const std::string& l) {
            return l.rfind("ERR:FAILED Save MDF (", 0) == 0;
        });
    };
    fs::create_directories(autoSave / "keep");
    for (int i = 0; i < 3; ++i) {
        Timer1Timer();
    }
    EXPECT_EQ(Ui.Messages, std::vector<std::string>{told});
    EXPECT_EQ(failedTries(), 3);

    fs::remove_all(autoSave);
    Timer1Timer();
    EXPECT_TRUE(fs::is_regular_file(autoSave));
    EXPECT_EQ(Ui.Messages.size(), 1u);

    fs::remove(autoSave);
    fs::create_directories(autoSave / "keep");
    Timer1Timer();
    Timer1Timer();
    EXPECT_EQ(Ui.Messages, (std::vector<std::string>{told, told}));

    Name("dir");
    fs::create_directory(ProgramDir / "dir.mdf");
    for (int i = 0; i < 2; ++i) {
        Ui.Messages.clear();
        TMainVars.FileSaved = false;
        EXPECT_FALSE(ComSave());
        EXPECT_EQ(Ui.Messages, std::vector<std::string>{Msg[MsgNotWritten]});
    }
}

// After a run that did not end normally, its autosave is the only copy of its work: the next
// start keeps it under its own name before the first autosave of the new run replaces the
// file. After a normal end, and beside a program still running, the autosave stays as it is.
TEST_F(FileCmdsTest, AnUnfinishedRunsAutosaveIsKeptFromTheNextRunsFirstAutosave) {
    const fs::path autoSave = ProgramDir / AutoSaveFileName;
    const fs::path marker = ProgramDir / AutoSaveRunFileName;
    Add(EntNewPoint(3, {7, 8}));
    Timer1Timer();
    const std::string lostRun = Text(autoSave);
    std::ofstream(marker).flush(); // left behind, with no program holding it

    const std::string kept = KeepUnfinishedAutoSave();
    ASSERT_EQ(kept.rfind(AutoSaveKeptPrefix, 0), 0u) << kept;
    EXPECT_EQ(fs::path(kept).extension(), MdfExtension);
    EXPECT_FALSE(fs::exists(autoSave));
    EXPECT_EQ(LogMessages().back(), "Sys:Last run did not end, its autosave kept as " + kept);
    Add(EntNewPoint(3, {1, 1}));
    Timer1Timer();
    EXPECT_EQ(Text(ProgramDir / kept), lostRun);
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    ASSERT_TRUE(OpenDrawingFile((ProgramDir / kept).string()));
    ASSERT_EQ(Drawing().size(), 1u);
    EXPECT_EQ(AsPoint(TMainVars.DataStart)->P, (Osy{7, 8}));

    // This run ends normally: the next start keeps the autosave where it is.
    EndAutoSaveRun();
    EXPECT_FALSE(fs::exists(marker));
    const std::string closedRun = Text(autoSave);
    EXPECT_EQ(KeepUnfinishedAutoSave(), "");
    EXPECT_EQ(Text(autoSave), closedRun);
    EndAutoSaveRun();

    // A second program from the folder, started while another runs, leaves its autosave alone.
    TRunMarker running;
    ASSERT_TRUE(running.Take(marker));
    EXPECT_EQ(KeepUnfinishedAutoSave(), "");
    EXPECT_EQ(Text(autoSave), closedRun);
    running.Release();

    // A crash before any autosave of the run: nothing to keep, and the earlier copy stays.
    fs::remove(autoSave);
    std::ofstream(marker).flush();
    EXPECT_EQ(KeepUnfinishedAutoSave(), "");
    EXPECT_EQ(Text(ProgramDir / kept), lostRun);
    EndAutoSaveRun();
}

TEST_F(FileCmdsTest, ExportSelectedWritesOnlyTheSelection) {
    Add(EntNewPoint(1, {1, 1}))->Flags |= FlagSelected;
    Add(EntNewPoint(1, {2, 2}));
    Ui.FileNames.push_back((ProgramDir / "sel").string());
    Steps(ComExportSel, {""});
    TMdfFile f;
    ASSERT_TRUE(ReadMdf((ProgramDir / "sel.mdf").string(), f));
    EXPECT_EQ(ListCount(f.First), 1);
    EXPECT_EQ(AsPoint(f.First)->P, (Osy{1, 1}));
    EXPECT_FALSE(EntityOps::IsSelected(TMainVars.DataStart));
}

} // namespace

namespace {

TEST_F(FileCmdsTest, DrawingNamedOnTheCommandLineOpensAtStartUp) {
    Add(EntNewPoint(2, {4, 4}));
    const std::string file = (ProgramDir / "Start.MDF").string();
    ASSERT_TRUE(SaveMDF(file, true, true));
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    FormShow({file});
    ASSERT_EQ(Drawing().size(), 1u);
    EXPECT_EQ(AsPoint(TMainVars.DataStart)->P, (Osy{4, 4}));
    EXPECT_EQ(Glob.JmSouboru, "Start");
    EXPECT_EQ(MainForm.AppTitle, "Start");
    EXPECT_TRUE(TMainVars.FileSaved);
}

} // namespace

namespace {

// EXPORT by extension: a name without one takes the chosen entry's; G-code goes to the G-code
// writer and then to the editor, started as a program with the file's name, never a shell line.
TEST_F(FileCmdsTest, ExportChoosesTheWriterByExtension) {
    Add(EntNewPline(1, {0, 0}, {{0, {10, 0}}}));
    Ui.FileNames.push_back((ProgramDir / "job").string());
    Ui.FilterIndexes.push_back(1);
    Run(ComExport);
    EXPECT_TRUE(fs::exists(ProgramDir / "job.mdf"));
    Glob.GCodeEd = "true";
    Ui.FileNames.push_back((ProgramDir / "job").string());
    Ui.FilterIndexes.push_back(5);
    Run(ComExport);
    EXPECT_TRUE(fs::exists(ProgramDir / "job.nc"));
    const auto log = LogMessages();
    EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const std::string& l) {
        return l.find("editor not started") != std::string::npos;
    }));
    Ui.FileNames.push_back((ProgramDir / "job.xyz").string());
    Run(ComExport);
    EXPECT_EQ(Ui.Messages.back(), Msg[7]);
}

} // namespace

namespace {

// An ".exp" stream written now goes to the engraver on the parallel port, byte for byte; a
// failed send is reported and keeps the file; an ".hp" file and a stream that was not written
// send nothing.
TEST_F(FileCmdsTest, EngraverStreamGoesToTheParallelPort) {
    Glob.TabLayer[1].Show = true;
    Glob.Tool[1].Pruchod[1] = {0.5L, 2, 10, 1000};
    ListAppend(EntNewPoint(1, {1, 2}), TMainVars.DataStart, TMainVars.DataEnd);
    const fs::path exp = ProgramDir / "job.exp";
    Ui.FileNames.push_back(exp.string());
    Run(ComExport);
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(exp, bytes));
    EXPECT_EQ(bytes.rfind("IN; PA; PU;\r\n", 0), 0u);
    EXPECT_EQ(Port.Sent, std::vector<std::string>{bytes});
    Ui.FileNames.push_back((ProgramDir / "job.hp").string());
    Run(ComExport);
    EXPECT_TRUE(fs::exists(ProgramDir / "job.hp"));
    EXPECT_EQ(Port.Sent.size(), 1u);
    Port.FailWith = "/dev/lp0: No such device";
    Ui.FileNames.push_back(exp.string());
    Ui.Answers.push_back(mrOk);
    Run(ComExport);
    EXPECT_EQ(Ui.Messages.back(), std::string(MsgExpNotSent) + "/dev/lp0: No such device");
    const auto log = LogMessages();
    EXPECT_EQ(log[log.size() - 2], "Err:FAILED send EXP to the parallel port (" + exp.string() +
                                       "): /dev/lp0: No such device");
    EXPECT_TRUE(fs::exists(exp));
    Port.FailWith.clear();
    Glob.Tool[1].Obrob = CelyPruchod;
    Glob.Tool[1].Pruchod[1].Hloubka = UnusedDepth;
    Ui.FileNames.push_back(exp.string());
    Ui.Answers.push_back(mrOk);
    Run(ComExport);
    EXPECT_EQ(Port.Sent.size(), 1u);
}

// Drill data and G-code land at their own coordinates and make the origin the target of later
// imports.
TEST_F(FileCmdsTest, ImportOfDrillDataKeepsItsCoordinates) {
    Glob.Dest = {7, 7};
    std::ofstream(ProgramDir / "holes.drl", std::ios::binary) << "%\r\nX000300Y000400\r\nM30\r\n";
    Ui.FileNames.push_back((ProgramDir / "holes.drl").string());
    TMainVars.ComCnt = 0;
    ASSERT_TRUE(ComImport());
    EXPECT_EQ(Glob.Dest, (Osy{0, 0}));
    ASSERT_EQ(TMainVars.DataEnd->Kind, ekPoint);
    EXPECT_EQ(AsPoint(TMainVars.DataEnd)->P, (Osy{3, 4}));
    // A known extension without its reader imports nothing, and says why in the log.
    Ui.FileNames.push_back((ProgramDir / "a.pcb").string());
    TMainVars.ComCnt = 0;
    EXPECT_FALSE(ComImport());
    EXPECT_EQ(LogMessages()[LogMessages().size() - 2], "Err:Import of .pcb not available");
}

} // namespace
