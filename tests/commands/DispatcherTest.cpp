#include "commands/Dispatcher.h"

#include "commands/CommandFixture.h"
#include "commands/History.h"
#include "commands/UndoRing.h"
#include "model/Entity.h"
#include "model/Selection.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// What a step procedure saw when it was called.
struct TStepCall {
    std::string Keyword;
    int ComCnt = 0;
    std::string Input; // Command[ComCnt]
    std::string OrigText;
    std::string ComLine2;
};

class DispatcherTest : public CommandTest {
protected:
    std::vector<TStepCall> Calls;

    void Record() {
        const int n = TMainVars.ComCnt;
        Calls.push_back({TMainVars.Command[0], n,
                         n >= 0 ? TMainVars.Command[static_cast<std::size_t>(n)] : std::string(),
                         TMainVars.OrigText, MainForm.ComLine2});
    }

    // A step procedure shaped like the line command: a point prompt, every point taken in a loop
    // with the last one kept in Command[1], an empty input ends it.
    void RegisterLoopCommand(const std::string& keyword, const std::string& prompt) {
        RegisterComProc(keyword, [this, prompt] {
            Record();
            if (TMainVars.ComCnt == 0) {
                MainForm.ComLine2 = prompt;
                TMainVars.Mouse.NextMove = mmLine;
                TMainVars.Mouse.NextDown = mdCoord;
                TMainVars.Mouse.OsnapAuto.Search = true;
                return;
            }
            const std::string input = TMainVars.Command[static_cast<std::size_t>(TMainVars.ComCnt)];
            if (input.empty()) {
                TMainVars.ComCnt = -1;
                return;
            }
            TMainVars.Command[1] = input;
            TMainVars.ComCnt = 1;
            MainForm.ComLine2 = prompt;
        });
    }

    // A command that needs no input and ends in its first call.
    void RegisterOneShot(const std::string& keyword) {
        RegisterComProc(keyword, [this] {
            Record();
            TMainVars.ComCnt = -1;
        });
    }

    std::vector<std::string> CalledKeywords() const {
        std::vector<std::string> out;
        for (const TStepCall& c : Calls) {
            out.push_back(c.Keyword);
        }
        return out;
    }
};

TEST_F(DispatcherTest, NamesStartCommandsByKeywordOrUserName) {
    struct TCase {
        const char* Typed;
        const char* Keyword; // empty: nothing starts
        const char* Shown;   // ComLine2 during the first step
    };
    const TCase cases[] = {
        {"line", "LINE", "?>L"},    {"LINE", "LINE", "?>L"},
        {"l", "LINE", "?>L"},       {"  sc ", "SCALE", "?>SC"},
        {"SCALE", "SCALE", "?>SC"}, {"LI", "", ""},
        {"Úsečka", "", ""},         {"", "", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typed);
        Restart();
        Calls.clear();
        RegisterOneShot("LINE");
        RegisterOneShot("SCALE");
        EnterLine(std::string("?>") + c.Typed);
        const std::string keyword = c.Keyword;
        if (keyword.empty()) {
            EXPECT_TRUE(Calls.empty());
            EXPECT_TRUE(LinesWith("Usr:").empty());
            EXPECT_TRUE(HistoryLines().empty());
        } else {
            ASSERT_EQ(Calls.size(), 1u);
            EXPECT_EQ(Calls[0].Keyword, keyword);
            EXPECT_EQ(Calls[0].ComCnt, 0);
            EXPECT_EQ(Calls[0].ComLine2, c.Shown);
            EXPECT_EQ(LinesWith("Usr:"), std::vector<std::string>{"Usr:" + keyword});
            EXPECT_EQ(HistoryLines(), std::vector<std::string>{c.Shown});
            EXPECT_EQ(MainForm.ComLine1, c.Shown);
        }
        EXPECT_TRUE(Idle());
    }
}

TEST_F(DispatcherTest, InputsGoToTheRunningCommandUpperCasedAndAsTyped) {
    RegisterLoopCommand("LINE", "Bod>");
    Enter("line");
    EXPECT_EQ(MainForm.ComLine2, "Bod>");
    EXPECT_EQ(TMainVars.Mouse.NextDown, mdCoord);
    Enter("10 20");
    Enter("@5,5 0");
    // Only the first ">" ends the prompt; the rest of the line is input.
    EnterLine("Bod>ab>c ");
    ASSERT_EQ(Calls.size(), 4u);
    EXPECT_EQ(Calls[1].Input, "10 20");
    EXPECT_EQ(Calls[2].Input, "@5,5 0");
    EXPECT_EQ(Calls[3].Input, "AB>C");
    EXPECT_EQ(Calls[3].OrigText, "ab>c");
    // The command keeps its last point in Command[1], so every later input arrives as the second.
    EXPECT_EQ(Calls[1].ComCnt, 1);
    EXPECT_EQ(Calls[2].ComCnt, 2);
    EXPECT_EQ(Calls[3].ComCnt, 2);
    EXPECT_FALSE(Idle());
    EXPECT_EQ(TMainVars.Command[0], "LINE");

    // While a command runs, an empty line is its next input, not a repeat.
    Enter("");
    ASSERT_EQ(Calls.size(), 5u);
    EXPECT_EQ(Calls[4].Input, "");
    EXPECT_TRUE(Idle());
    EXPECT_EQ(LinesWith("Usr:").size(), 1u);
    EXPECT_EQ(TMainVars.Mouse.NextMove, mmCross);
    EXPECT_EQ(TMainVars.Mouse.NextDown, mdNone);
    EXPECT_EQ(HistoryLines(),
              (std::vector<std::string>{"?>L", "Bod>10 20", "Bod>@5,5 0", "Bod>ab>c ", "Bod>"}));
}

TEST_F(DispatcherTest, EmptyLineRepeatsTheLastRepeatableCommand) {
    struct TCase {
        const char* First;
        int Starts; // how often the command has started after the empty Enter
    };
    // PRINT never repeats; MOVE's table entry forbids it; LINE and SCALE repeat by user name.
    const TCase cases[] = {{"LINE", 2}, {"SC", 2}, {"print", 1}, {"MOVE", 1}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.First);
        Restart();
        Calls.clear();
        for (const char* k : {"LINE", "SCALE", "PRINT", "MOVE"}) {
            RegisterOneShot(k);
        }
        Enter(c.First);
        Enter("");
        EXPECT_EQ(static_cast<int>(Calls.size()), c.Starts);
        EXPECT_EQ(static_cast<int>(LinesWith("Usr:").size()), c.Starts);
        EXPECT_TRUE(Idle());
    }
}

TEST_F(DispatcherTest, NothingRepeatsWithoutAUserName) {
    // CIRCLE's user name is cleared: it is typed by keyword only and cannot be repeated.
    Prikaz[static_cast<std::size_t>(FindComKeyword("CIRCLE"))].User.clear();
    RegisterOneShot("CIRCLE");
    Enter("circle");
    Enter("");
    EXPECT_EQ(Calls.size(), 1u);
    // Nothing ran before at all.
    Restart();
    Enter("");
    EXPECT_TRUE(LinesWith("Usr:").empty());
    EXPECT_TRUE(Idle());
}

TEST_F(DispatcherTest, EscapeCancelsAndFreesTheWorkingLists) {
    RegisterLoopCommand("LINE", "Bod>");
    Adresa picked = EntNewPoint(68, {1, 1});
    ListAppend(picked, TMainVars.DataStart, TMainVars.DataEnd);
    Enter("L");
    picked->Flags |= FlagSelected;
    ListAppend(EntNewPoint(68, {2, 2}), TMainVars.SaveStart, TMainVars.SaveEnd);
    ListAppend(EntNewPoint(68, {3, 3}), TMainVars.AreaStart, TMainVars.AreaEnd);
    ListAppend(EntNewPoint(68, {4, 4}), TMainVars.ViewStart, TMainVars.ViewEnd);
    MainForm.LabelParam = "R=5";
    MainForm.ComLine2 = "Bod>12";
    FormKeyPress(KeyEscape);

    EXPECT_EQ(MainForm.ComLine1, "Bod>12 CANCEL");
    EXPECT_TRUE(Idle());
    EXPECT_EQ(HistoryLines(), (std::vector<std::string>{"?>L", "Bod>12 CANCEL"}));
    EXPECT_EQ(Calls.size(), 1u); // the step is not called again
    EXPECT_EQ(TMainVars.SaveStart, nullptr);
    EXPECT_EQ(TMainVars.AreaStart, nullptr);
    EXPECT_EQ(TMainVars.ViewStart, nullptr);
    EXPECT_EQ(picked->Flags & FlagSelected, 0);
    EXPECT_NE(picked->SavedFlags & FlagSelected, 0); // kept as the previous selection
    EXPECT_EQ(MainForm.PanelSelect.Caption, "0");
    EXPECT_TRUE(MainForm.LabelParam.empty());
    EXPECT_FALSE(TMainVars.Mouse.OsnapAuto.Search);
    EXPECT_EQ(TMainVars.Mouse.NextMove, mmCross);
    EXPECT_EQ(TMainVars.Mouse.NextDown, mdNone);

    // Escape while idle runs the same steps.
    FormKeyPress(KeyEscape);
    EXPECT_EQ(HistoryLines().back(), "?> CANCEL");
    EXPECT_TRUE(Idle());
}

// The highlight previews what the pointer would pick at a selection prompt. A step that then
// runs may delete what it holds (a freed record would be drawn), and once the selection is over,
// by an input or by Escape, the entity must no longer look picked while the line waits in a
// mode that keeps the highlight (a point or the idle crosshair).
TEST_F(DispatcherTest, TheSelectionPreviewIsDroppedWhenAStepRunsOrTheCommandIsCancelled) {
    Adresa hovered = EntNewPoint(68, {1, 1});
    ListAppend(hovered, TMainVars.DataStart, TMainVars.DataEnd);
    std::size_t heldByTheStep = 99;
    RegisterComProc("DELETE", [&] {
        heldByTheStep = Glob.HighLightAdrArr.size();
        if (TMainVars.ComCnt == 0) {
            MainForm.ComLine2 = "Vyber objekty>";
            TMainVars.Mouse.NextMove = mmSel;
            return;
        }
        EntDelete(hovered, TMainVars.DataStart, TMainVars.DataEnd);
        hovered = nullptr;
        TMainVars.ComCnt = -1;
    });
    struct TCase {
        const char* Name;
        bool Cancel;
    };
    for (const TCase& c : {TCase{"an input runs the step", false}, TCase{"Escape", true}}) {
        SCOPED_TRACE(c.Name);
        if (hovered == nullptr) {
            hovered = EntNewPoint(68, {1, 1});
            ListAppend(hovered, TMainVars.DataStart, TMainVars.DataEnd);
        }
        Enter("DELETE");
        Glob.HighLightAdrArr = {hovered};
        if (c.Cancel) {
            FormKeyPress(KeyEscape);
        } else {
            Enter("");
            EXPECT_EQ(heldByTheStep, 0u) << "the step saw the preview";
        }
        EXPECT_TRUE(Glob.HighLightAdrArr.empty());
        EXPECT_TRUE(Idle());
    }
}

TEST_F(DispatcherTest, BackspaceNeverEatsThePrompt) {
    struct TCase {
        const char* Line;
        const char* After;
    };
    const TCase cases[] = {
        {"?>", "?>"},         {"?>ab", "?>a"},        {"Bod>1", "Bod>"},
        {"?>\xC4\x8D", "?>"}, {"?>a\xC4\x8D", "?>a"}, {"Text>a>", "Text>a"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Line);
        MainForm.ComLine2 = c.Line;
        FormKeyPress(KeyBackspace);
        EXPECT_EQ(MainForm.ComLine2, c.After);
    }
    MainForm.ComLine2 = "?>";
    FormKeyPress(U'č');
    FormKeyPress(U'x');
    EXPECT_EQ(MainForm.ComLine2, "?>\xC4\x8Dx");
}

TEST_F(DispatcherTest, EndOfCommandClearsWhatTheCommandLeft) {
    Adresa e = EntNewPoint(68, {1, 1});
    ListAppend(e, TMainVars.DataStart, TMainVars.DataEnd);
    RegisterComProc("POINT", [e] {
        e->Flags |= FlagSelected;
        ListAppend(EntNewPoint(68, {2, 2}), TMainVars.SaveStart, TMainVars.SaveEnd);
        ListAppend(EntNewPoint(68, {3, 3}), TMainVars.ViewStart, TMainVars.ViewEnd);
        Glob.OpEditAdr.push_back({e, nullptr, {}});
        Glob.OpEditAdrCnt = 1;
        MainForm.LabelParam = "X";
        MainForm.ComLine2 = "Hotovo>";
        TMainVars.Mouse.NextDown = mdSel;
        TMainVars.ComCnt = -1;
    });
    Glob.CursorType = 1;
    Enter("point");
    EXPECT_TRUE(Idle());
    EXPECT_EQ(MainForm.ComLine1, "Hotovo>");
    EXPECT_EQ(HistoryLines(), std::vector<std::string>{"Hotovo>"});
    EXPECT_EQ(e->Flags & FlagSelected, 0);
    EXPECT_EQ(MainForm.PanelSelect.Caption, "0");
    EXPECT_EQ(TMainVars.SaveStart, nullptr);
    // The preview list is the command's own business at its end; only cancel frees it.
    EXPECT_NE(TMainVars.ViewStart, nullptr);
    EXPECT_TRUE(Glob.OpEditAdr.empty());
    EXPECT_EQ(Glob.OpEditAdrCnt, 1);
    EXPECT_TRUE(MainForm.LabelParam.empty());
    EXPECT_TRUE(MainForm.CursorHidden);
    EXPECT_EQ(TMainVars.Mouse.NextDown, mdNone);
}

TEST_F(DispatcherTest, KeywordWithoutItsCommandYetEndsAtOnce) {
    Enter("SORT");
    EXPECT_EQ(LinesWith("Usr:"), std::vector<std::string>{"Usr:SORT"});
    EXPECT_TRUE(Idle());
    // The fixture gives SORT no user name, so the line shows none.
    EXPECT_EQ(HistoryLines(), std::vector<std::string>{"?>"});
    // It is undoable, so it took its snapshot before it ended.
    EXPECT_EQ(TMainVars.UndoCount, 1);
}

// EXIT and RELOADFONTS have no procedure, so each stays running until Escape. Every input used to
// take the next slot of Command, and the eleventh wrote past its end; now inputs beyond the tenth
// are refused.
TEST_F(DispatcherTest, CommandThatTakesNoInputRefusesTheEleventh) {
    for (const char* keyword : {"EXIT", "RELOADFONTS"}) {
        SCOPED_TRACE(keyword);
        Restart();
        Enter(keyword);
        EXPECT_EQ(TMainVars.Command[0], keyword);
        // Nothing writes a new prompt, so each input is put on the line whole.
        for (int k = 1; k <= ComMaxInputs; ++k) {
            EnterLine("?>a" + std::to_string(k));
        }
        EXPECT_EQ(TMainVars.ComCnt, ComMaxInputs);
        EXPECT_TRUE(LinesWith("Err:").empty());
        MainForm.ComLine2 = "?>a11";
        FormKeyPress(KeyEnter);
        EXPECT_EQ(TMainVars.ComCnt, ComMaxInputs);
        EXPECT_EQ(TMainVars.Command[10], "A10");
        EXPECT_EQ(LinesWith("Err:").size(), 1u);
        // The refused input is gone and the line is as the last input left it; it used to
        // show the idle prompt while the command still waited.
        EXPECT_EQ(MainForm.ComLine2, "?>a10");
        EXPECT_EQ(HistoryLines().size(), 11u); // the start and ten inputs, not the refused one
        FormKeyPress(KeyEscape);
        EXPECT_TRUE(Idle());
    }
}

TEST_F(DispatcherTest, LoopingCommandTakesAnyNumberOfInputs) {
    // The sibling of the refusal: a command that moves its inputs down never runs out of slots,
    // and the history keeps the last 100 of its 150 lines, oldest first.
    RegisterLoopCommand("LINE", "Bod>");
    Enter("LINE");
    for (int k = 1; k <= 150; ++k) {
        Enter(std::to_string(k) + " 0");
    }
    EXPECT_TRUE(LinesWith("Err:").empty());
    EXPECT_EQ(Calls.back().Input, "150 0");
    const std::vector<std::string> lines = HistoryLines();
    ASSERT_EQ(lines.size(), 100u);
    EXPECT_EQ(lines.front(), "Bod>51 0");
    EXPECT_EQ(lines.back(), "Bod>150 0");
}

TEST_F(DispatcherTest, InstantCommandsAreEndedBeforeTheirCall) {
    int seen = 0;
    RegisterComProc("GRID", [&seen] { seen = TMainVars.ComCnt; });
    Enter("GRID");
    EXPECT_EQ(seen, -1);
    EXPECT_TRUE(Idle());
}

TEST_F(DispatcherTest, EveryMatchAtTheTimeOfItsComparisonIsCalled) {
    // A procedure that hands over to a keyword later in the dispatch order runs that one too.
    RegisterComProc("LINE", [this] {
        Record();
        TMainVars.Command[0] = "SCALE";
    });
    RegisterOneShot("SCALE");
    RegisterOneShot("POINT"); // before LINE in the order: not compared again
    Enter("LINE");
    EXPECT_EQ(CalledKeywords(), (std::vector<std::string>{"LINE", "SCALE"}));
    EXPECT_TRUE(Idle());
}

TEST_F(DispatcherTest, PluginCommandSeesItsKeyword) {
    std::vector<std::string> seen;
    RegisterUserComProc([&seen] {
        seen.push_back(TMainVars.Command[0] + "/" + std::to_string(TMainVars.ComCnt));
        if (TMainVars.ComCnt == 1) {
            TMainVars.ComCnt = -1;
        }
    });
    Enter("user42");
    Enter("x");
    EXPECT_EQ(seen, (std::vector<std::string>{"USER42/0", "USER42/1"}));
    EXPECT_TRUE(Idle());
    EXPECT_EQ(LinesWith("Usr:"), std::vector<std::string>{"Usr:USER42"});
}

TEST_F(DispatcherTest, FailingStepStillEndsAndRecordsTheLine) {
    RegisterComProc("NEW", [] {
        TMainVars.ComCnt = -1;
        throw std::runtime_error("disk gone");
    });
    EXPECT_THROW(Enter("NEW"), std::runtime_error);
    EXPECT_TRUE(Idle());
    EXPECT_EQ(HistoryLines(), std::vector<std::string>{"?>NEW"});
    EXPECT_EQ(MainForm.ComLine1, "?>NEW");
}

TEST_F(DispatcherTest, NestedEnterWorksOnTheRunningCommand) {
    // A procedure may enter a line itself; the nested call stores it as the next input.
    RegisterComProc("SCALE", [this] {
        Record();
        if (TMainVars.ComCnt == 0) {
            MainForm.ComLine2 = "Faktor>2";
            FormKeyPress(KeyEnter);
        } else {
            TMainVars.ComCnt = -1;
        }
    });
    Enter("SC");
    ASSERT_EQ(Calls.size(), 2u);
    EXPECT_EQ(Calls[1].Input, "2");
    EXPECT_TRUE(Idle());
}

TEST_F(DispatcherTest, PickPointTextUsesTheShortestForm) {
    Glob.LayerDraw = 68;
    TMainVars.PickPoint = {12.5L, -3};
    EXPECT_EQ(PickPointText(), " La:68 X:12.5 Y:-3");
    Glob.LayerDraw = 1;
    TMainVars.PickPoint = {1.0L / 3, 100000};
    EXPECT_EQ(PickPointText(), " La:1 X:0.333333333333333 Y:100000");
}

TEST_F(DispatcherTest, HistoryCommandShowsTheWindow) {
    int shown = 0;
    SetHistoryWindow([&shown] { ++shown; });
    Enter("HISTORY");
    SetHistoryWindow(nullptr);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(LinesWith("Sys:ComHistory"),
              (std::vector<std::string>{"Sys:ComHistory Start", "Sys:ComHistory End"}));
    EXPECT_TRUE(Idle());
}

} // namespace
