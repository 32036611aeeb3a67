// The annotation commands on large selections, run step by step as the dispatcher runs them but
// with no view to paint: HATCH of 2,000 closed letter outlines at 1 mm (the boundary checks pair
// only outlines whose boxes overlap), and CHANGETEXTS numbering 1,000 shape-font texts.
#include "TextLikeContours.h"
#include "commands/ChTextDgState.h"
#include "commands/HatchCmds.h"
#include "model/Entity.h"
#include "model/Global.h"
#include "model/IntFont.h"
#include "model/TextParams.h"
#include "model/UniLog.h"
#include "model/UniText.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Letters = 1000; // an outline and its counter each: 2,000 outlines
constexpr int LettersPerRow = 40;
constexpr int Texts = 1000;

void Reset() {
    ResetGlobals();
    LogSetClock([] { return TimeOfDay{12, 34, 56, 7}; });
}

// The letters' outlines and counters, selected, in the drawing list.
void DrawLetters() {
    for (int g = 0; g < Letters; ++g) {
        const Extended x = (g % LettersPerRow) * TextLike::Pitch;
        const Extended y = static_cast<Extended>(g / LettersPerRow) * TextLike::LinePitch;
        for (const bool counter : {false, true}) {
            Osy s;
            std::vector<TVertex> v =
                counter ? TextLike::RoundedRect(x + 1.5L, y + 1.5L, 3, 6, 1, true, s)
                        : TextLike::RoundedRect(x, y, 6, 9, 2, false, s);
            Adresa a = EntNewPline(LayerOrig, s, v);
            a->Flags |= FlagSelected;
            ListAppend(a, TMainVars.DataStart, TMainVars.DataEnd);
        }
    }
}

void Step(void (*proc)(), int n, const char* input) {
    TMainVars.ComCnt = n;
    TMainVars.Command[static_cast<std::size_t>(n)] = input;
    proc();
}

void BM_HatchCommand2000LetterOutlines(benchmark::State& state) {
    Reset();
    std::size_t pieces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        DrawLetters();
        TMainVars.Command[0] = "HATCH";
        state.ResumeTiming();
        Step(ComHatch, 1, "");
        Step(ComHatch, 2, "1");
        Step(ComHatch, 3, "45");
        state.PauseTiming();
        pieces = ListCount(TMainVars.DataStart) - 2 * Letters;
        state.ResumeTiming();
    }
    state.counters["pieces"] = static_cast<double>(pieces);
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
}

void DrawTexts() {
    WorkText = TextStyle;
    for (int k = 0; k < Texts; ++k) {
        WorkText.Text = "Plate X";
        WorkText.Origin = {static_cast<Extended>(k % 20) * 40, static_cast<Extended>(k / 20) * 8};
        Adresa t = TEnText::Add(LayerOrig, TMainVars.DataStart, TMainVars.DataEnd, false);
        t->Flags |= FlagSelected;
    }
}

void BM_ChangeTextsNumberSeries1000ShapeTexts(benchmark::State& state) {
    Reset();
    LoadInternalFont();
    TChangeTextParams p;
    p.Replaced = "X";
    p.Start = "1";
    p.Increment = "1";
    for (auto _ : state) {
        state.PauseTiming();
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        DrawTexts();
        state.ResumeTiming();
        ChangeTextsOk(p);
    }
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
}

} // namespace

BENCHMARK(BM_HatchCommand2000LetterOutlines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangeTextsNumberSeries1000ShapeTexts)->Unit(benchmark::kMillisecond);
