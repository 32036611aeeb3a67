// The user plug-in library: the first shared library of the program folder whose name holds
// "USER", loaded once at start-up and handed the program's tables and records; USER runs it.
#pragma once

#include <string>

// Loads the library, when there is one, fills the tables and calls its start-up exports.
void LoadUserPlugin();
// Unloads it; USER then does nothing.
void UnloadUserPlugin();
bool UserPluginLoaded();
// The library's file name, or empty.
std::string UserPluginName();
