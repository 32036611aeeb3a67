// The command table: every keyword the command line knows, with its undo and repeat flags, and
// the user names, menu captions and shortcuts kept in "ComSet.cfg" in the program folder.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

constexpr int ComBuiltInCount = 101; // slots 1..101
constexpr int ComUserCmdCount = 100; // slots 102..201: the plug-in commands "USER0".."USER99"
constexpr int ComSlotCount = ComBuiltInCount + ComUserCmdCount;
constexpr const char* ComSetFileName = "ComSet.cfg";

struct TPrikazRec {
    std::string Orig;     // keyword, upper case; what Command[0] holds while the command runs
    std::string User;     // user name, typed like the keyword; empty: none
    std::string MenuName; // caption of the command's menu item
    std::string Short;    // menu shortcut in the menu framework's notation ("Ctrl+O", "F5")
    bool Undo = false;    // starting the command takes an undo snapshot
    bool RBtnRep = false; // an empty Enter or a right click may repeat the command
};

// Indexed by slot from 1 as the program numbers them; slot 0 stays empty. The slot order is the
// order of matching, of the lines of "ComSet.cfg" and of the settings grid.
extern std::array<TPrikazRec, ComSlotCount + 1> Prikaz;

// Set once LoadComSet has applied the file's captions and shortcuts. While it is clear (no file,
// or no "STARTCOM" line) the menu keeps the captions and shortcuts it was designed with.
extern bool ComSetApplied;

// The main-menu item (by its object name) whose caption and shortcut a built-in slot sets;
// empty for the commands without one and for every slot outside 1..101.
std::string_view ComMenuItem(int slot);

// The start-up state of the table, before any file: built-in keywords and undo flags, every
// built-in command repeatable, the plug-in commands undoable and not repeatable, no names.
void ResetComTable();

// Fills the table with its defaults, then with the user-defined fields of "ComSet.cfg".
void LoadComSet();
// Writes the 101 built-in slots to "ComSet.cfg"; the file must already exist.
void SaveComSet();
// Applies one line that follows "STARTCOM"; lineNo only names the line in log lines.
void ReadComSetLine(const std::string& line, int lineNo);

// The slot of the first entry, in slot order, whose keyword or user name equals the typed word
// after upper-casing a..z; 0 when none does. A user name the table holds in lower case (typed
// into the settings grid, not yet reloaded) therefore matches nothing.
int FindComSlot(const std::string& typed);
// The slot whose keyword is exactly keyword; 0 when none.
int FindComKeyword(const std::string& keyword);

// The text SaveComSet writes.
std::string ComSetText();
std::filesystem::path ComSetPath();
