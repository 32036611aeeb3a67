// The command-line dispatcher: the main form's key handler, which edits the command line, starts
// commands by keyword or user name, hands every further input to the running command's step
// procedure, and ends and cancels commands.
#pragma once

#include <functional>
#include <string>
#include <vector>

// The keys the dispatcher acts on; every other character is typed into the line.
constexpr char32_t KeyBackspace = 8;
constexpr char32_t KeyEnter = 13;
constexpr char32_t KeyEscape = 27;

// The idle prompt, and what Escape appends to the line.
constexpr const char* IdlePrompt = "?>";
constexpr const char* CancelMark = " CANCEL";

// Command holds the keyword and at most this many inputs.
constexpr int ComMaxInputs = 10;

// A command's step procedure (see the step contract in the command units): called after every
// Enter while Command[0] holds its keyword, with the new input in Command[ComCnt]; it ends the
// command by setting ComCnt to -1.
using TComProc = std::function<void()>;

// One key of the main window. Menu items, icons and clicks write their line into
// MainForm.ComLine2 and call it with KeyEnter; a command may do so itself while it runs.
void FormKeyPress(char32_t Key);

// Makes proc the step procedure of a keyword of the dispatch order (a command unit registers its
// command this way; a test registers its own). A keyword without one ends at once when started.
void RegisterComProc(const std::string& keyword, TComProc proc);
// Runs when Escape cancels the running command of that keyword, before its inputs are cleared,
// so that the command can settle what it had begun (COPY's regeneration queue).
void RegisterComCancel(const std::string& keyword, TComProc proc);
// The procedure run for every keyword that contains "USER" (the plug-in command); without one
// such a command stays running until Escape.
void RegisterUserComProc(TComProc proc);
// Back to the procedures the program has built in.
void ResetComProcs();

// The keywords in the order the dispatcher compares them with Command[0].
const std::vector<std::string>& ComDispatchOrder();

// " La:" + the active layer + " X:" + PickPoint.x + " Y:" + PickPoint.y, the log suffix of a
// picked point.
std::string PickPointText();

// Refreshes of panels that other units draw; unset, nothing is refreshed.
struct TPanelHooks {
    std::function<void()> UpdateLayPanel; // the layer panel
    std::function<void()> CamOpsToPanel;  // the operations panel
};
TPanelHooks& PanelHooks();
void RefreshPanel(const std::function<void()>& hook);
