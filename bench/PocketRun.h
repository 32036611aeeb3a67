// The pocket run of the pocket benchmarks: the sources nested into island groups, each group
// roughed and finished with one tool, the paths counted and freed with the timing paused.
#pragma once

#include "cam/UniCAMFill.h"
#include "model/Nesting.h"
#include "model/UniPline.h"

#include <benchmark/benchmark.h>

namespace pocketrun {

constexpr std::uint8_t PathLayer = 1;

struct TCounts {
    int Groups = 0;
    int Paths = 0;
};

// Pockets the sources First..Last (consumed) with the tool radius and stepover; the numbers of
// island groups and of paths made.
inline TCounts PocketGroups(benchmark::State& State, Adresa& First, Adresa& Last, bool Meander,
                            Extended ToolRadius, Extended Step) {
    NestContours(First, Last, PathLayer);
    Adresa dataFirst = nullptr;
    Adresa dataLast = nullptr;
    for (Adresa g = First; g != nullptr; g = g->Next) {
        Adresa made = nullptr;
        SimpleFill(g, Meander, dataFirst, dataLast, PathLayer, false, 0, ToolRadius, 0, Step,
                   ToolRadius, ToolRadius, TFillSubOps{}, made);
    }
    State.PauseTiming();
    TCounts counts{ListCount(First), 0};
    for (Adresa g = dataFirst; g != nullptr; g = g->Next) {
        counts.Paths += ListCount(AsGroup(g)->First);
    }
    ListFree(dataFirst, dataLast);
    ListFree(First, Last);
    State.ResumeTiming();
    return counts;
}

} // namespace pocketrun
