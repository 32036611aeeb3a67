// The main menu as it is designed: its menus and items in display order with their object
// names, captions and shortcuts, and what each item does (enters its keyword, or acts directly).
#pragma once

#include <string>
#include <vector>

struct TMenuItemDef {
    const char* Name;
    const char* Caption;
    const char* Shortcut; // the menu framework's notation ("Ctrl+O", "F5"); empty: none
    const char* Keyword;  // entered as "?>" + keyword; null: the item acts directly
    const char* Log;      // a direct item's log line before it acts; null: none
};

struct TMenuDef {
    const char* Name;
    const char* Caption;
    std::vector<TMenuItemDef> Items; // empty: the menu itself acts when clicked
    const char* Keyword;             // what a menu without items enters; null: it acts directly
};

const std::vector<TMenuDef>& MainMenuTable();
// The item with that object name, or null.
const TMenuItemDef* FindMenuItem(const std::string& name);
