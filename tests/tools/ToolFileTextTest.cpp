#include "tools/ToolFileText.h"

#include "support/Fixture.h"

#include <string>

namespace {

using ToolFileTextTest = LumenarchTest;

// Times are written in the general format; a negative zero is the zero it equals.
TEST_F(ToolFileTextTest, TimesAreWrittenWithoutTheSignOfANegativeZero) {
    struct Case {
        Extended Value;
        const char* Text;
    };
    for (const Case& c : {Case{-0.0L, "0"}, Case{0, "0"}, Case{-0.5L, "-0.5"}, Case{2.5L, "2.5"}}) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(ValueText(TFieldForm::Time, c.Value), c.Text);
        EXPECT_EQ(ValueText(TFieldForm::RoundedTime, c.Value), c.Text);
    }
}

} // namespace
