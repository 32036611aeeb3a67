// The 300 x 200 mm sign that the contour and pocket benchmarks and the fill reference share:
// fifty TrueType letters, their outlines as closed polylines on layer 68.
#pragma once

#include "cam/UniCAM.h"
#include "model/Entity.h"
#include "model/PlineDir.h"
#include "model/TextParams.h"
#include "model/TrueTypeText.h"
#include "model/UniPline.h"

namespace SignOutlines {

// The sign: 300 x 200 mm, five rows of ten letters 30 mm high.
inline constexpr int SignRows = 5;
inline constexpr Extended SignLetterHeight = 30;
inline constexpr Extended SignRowPitch = 38;
// Ten letters a row, with no kerned pair whose outlines touch.
inline const char* const SignRowsText[SignRows] = {"LUMENARCHS", "WORKSHOPAB", "MILLINGCNC",
                                                   "QUALITIBOX", "PRECISIONW"};

// The letters' outlines, appended to the list in row order.
inline void Letters(Adresa& first, Adresa& last) {
    for (int r = 0; r < SignRows; ++r) {
        ParText p;
        p.JmFontu = "DejaVu Sans";
        p.Text = SignRowsText[r];
        p.Vyska = SignLetterHeight;
        p.Justify = JustifyTrueType;
        Adresa g = TrueTypeText::OutlineGroup(p, 68);
        TGroupRec& grp = *AsGroup(g);
        while (grp.First != nullptr) {
            Adresa m = grp.First;
            ListRemove(m, grp.First, grp.Last);
            m->Layer = 68;
            TEnPline::Move(m, {5, 5 + r * SignRowPitch});
            TEnPline::FindDir(m);
            ListAppend(m, first, last);
        }
        FreeLoneRec(g);
    }
}

} // namespace SignOutlines
