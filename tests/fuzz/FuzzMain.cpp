// The libFuzzer driver of one target, named by LUMENARCH_FUZZ_TARGET at build time.
#include "entries/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    static const Fuzz::TEntry entry = [] {
        const Fuzz::TEntry e = Fuzz::FindTarget(LUMENARCH_FUZZ_TARGET);
        if (e == nullptr) {
            std::fprintf(stderr, "no fuzz target %s\n", LUMENARCH_FUZZ_TARGET);
            std::abort();
        }
        return e;
    }();
    return entry(Data, Size);
}
