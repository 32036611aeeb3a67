/*
 * Holds the three shared text records and sets their starting values.
 */
#include "model/TextParams.h"

#include "model/IntFont.h"

namespace {

constexpr Extended DefaultTextHeight = 5;

} // namespace

ParText WorkText;
ParText TextStyle;
ParText DimTextStyle;

void ResetTextParams() {
    WorkText = ParText{};
    TextStyle = ParText{};
    TextStyle.JmFontu = InternalFontName;
    TextStyle.Vyska = DefaultTextHeight;
    TextStyle.WidthFactor = 1;
    TextStyle.Zkos = 0;
    TextStyle.Justify = 0;
    TextStyle.MeziRadky = 2 * DefaultTextHeight;
    TextStyle.Origin = {0, 10};
    // Copied last so that it takes every default set above; later changes to either style do not
    // reach the other.
    DimTextStyle = TextStyle;
}
