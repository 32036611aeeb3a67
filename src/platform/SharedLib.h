// Shared libraries loaded at run time (dlopen): a handle, its exports by name, unloading.
#pragma once

#include <string>

using TLibHandle = void*;

// Loads the library at Path with all its symbols bound now; null (with the loader's reason in
// Error) when it cannot be loaded.
TLibHandle LoadSharedLib(const std::string& Path, std::string& Error);
// The address of the export Name; null when the library has none.
void* SharedLibSymbol(TLibHandle Lib, const char* Name);
void UnloadSharedLib(TLibHandle Lib);
