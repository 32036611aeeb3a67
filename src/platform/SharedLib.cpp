#include "platform/SharedLib.h"

#include <dlfcn.h>

TLibHandle LoadSharedLib(const std::string& Path, std::string& Error) {
    dlerror();
    // Local binding: the library's names must not stand in for the program's own.
    void* lib = dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) {
        const char* why = dlerror();
        Error = why != nullptr ? why : "unknown reason";
    }
    return lib;
}

void* SharedLibSymbol(TLibHandle Lib, const char* Name) {
    return Lib == nullptr ? nullptr : dlsym(Lib, Name);
}

void UnloadSharedLib(TLibHandle Lib) {
    if (Lib != nullptr) {
        dlclose(Lib);
    }
}
