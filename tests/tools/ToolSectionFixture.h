// Helpers of the section tests: layer tools filled with values that differ per layer and per
// field, so that a field read into the wrong place or not read at all shows.
#pragma once

#include "model/Types.h"
#include "tools/ToolRec.h"
#include "tools/ToolSection.h"

#include <string>

// Distinct values for layer n; s picks a second set, so that reading over other values shows.
// The fractions are binary ones: a value typed as a decimal reads back exactly from its text,
// but a sum like 3 * 0.1 is not the value its 18 digits name.
inline void FillTool(TTool& t, int n, int s = 0) {
    const Extended b = n + 100 * s;
    t.JmNastroje = "Fréza " + std::to_string(n + s);
    t.MatNastroje = "HSS " + std::to_string(n);
    t.Tnum = n + s;
    t.Dnum = 2 * n + s;
    t.ToolType = (n + s) % 9;
    t.SpodniPrumer = b + 0.25L;
    t.Radius = b + 0.5L;
    t.UhelSpicky = b + 0.75L;
    t.HorniPrumer = b + 1.125L;
    t.DelkaBritu = b + 1.5L;
    t.PocetBritu = (n + s) % 5 + 1;
    t.Poznamka = "pozn " + std::to_string(n + s);
    t.VretTime = b + 2;
    t.LaserTime = b + 3;
    t.LaserTime2 = b + 4;
    t.ChlazTime = b + 5;
    t.OfukTime = b + 6;
    t.OfukCount = n + 7 + s;
    t.Chlaz = static_cast<TChlaz>((n + s) % 4);
    t.ChlazPrejezd = (n + s) % 2 == 0;
    t.UseLaser = (n + s) % 3 == 0;
    t.UseOfuk = (n + s) % 2 == 1;
    t.VyjezdZapichem = static_cast<TVyjezd>((n + s + 1) % 4);
    t.BezVyjezdu = (n + s) % 2 == 1;
    t.Obrob = static_cast<TObrob>((n + s) % 2);
    t.HloubkaRychloposuvem = b + 0.125L;
    t.AngleA = b + 0.0625L;
    for (int k = 1; k <= ToolPassCount; ++k) {
        t.Pruchod[k] = {k * 0.125L + s, k + 0.5L + s, b + k, Extended(1000 * n + k + s)};
    }
    TToolTech& tech = t.Material.Tech;
    tech = {n + s,
            1000 + n,
            2000 + n,
            b + 0.125L,
            b + 0.25L,
            b + 0.375L,
            b + 0.5L,
            b + 0.625L,
            b + 0.75L,
            static_cast<std::uint8_t>((n + s) % 3),
            static_cast<std::uint8_t>(n),
            (n + s) % 2 == 0,
            (n + s) % 2 == 1};
    for (int k = 0; k < PlungeKindCount; ++k) {
        TToolPlunge& p = t.Material.Zapich[static_cast<std::size_t>(k)];
        const Extended c = b + k / 8.0L;
        const int m = n + k + s;
        p = {static_cast<std::uint8_t>(m % 4),
             c + 1,
             c + 2,
             m % 2 == 0,
             c + 3,
             c + 4,
             m % 3 == 0,
             c + 5,
             c + 6,
             c + 7,
             m % 2 == 1,
             m % 5 == 0,
             m % 3 == 1,
             m % 7 == 0,
             c + 8,
             c + 9,
             m % 2 == 0,
             m % 3 == 2,
             m % 4 == 1,
             m % 5 == 2,
             m % 6 == 0};
    }
    TToolOutputs& o = t.Material.Vystup;
    o = {(n + s) % 2 == 0, b + 0.5L,         static_cast<TChlaz>((n + s + 2) % 4),
         b + 1.5L,         (n + s) % 3 == 0, (n + s) % 2 == 1,
         n + 3 + s,        b + 2.5L};
}
