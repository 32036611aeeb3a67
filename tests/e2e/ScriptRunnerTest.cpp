// The end-to-end runner's own failures: what makes it fail a script rather than wait; and the
// numbers of its transcripts.
#include "e2e/ScriptRunner.h"

#include "e2e/DrawingText.h"
#include "support/Fixture.h"

#include <QWidget>
#include <algorithm>

namespace {

class ScriptRunnerTest : public LumenarchTest {
protected:
    std::vector<std::string> ErrorsOf(const std::string& script) {
        ScriptRunner runner(Ui, ProgramDir);
        EXPECT_TRUE(runner.Started());
        runner.Run(script);
        return runner.Errors();
    }
};

// A pocket dialog whose OK its checks refuse (a fill angle that is no number) stays open; the
// runner closes it and fails the script with a line saying so. The same dialog with a valid
// angle closes on OK and leaves no error.
const std::string StayedOpen = "form FillDialog stayed open after ok (its checks refused it)";

std::string Pocket(const std::string& angle) {
    return "type RECTANGLE\ntype 0 0\ntype 30 20\ntype MEANDR\nclick left 0 10\n"
           "form FillDialog set EditUhelSraf=" +
           angle + " ok\nenter\n";
}

TEST_F(ScriptRunnerTest, FormThatStaysOpenAfterOkFailsTheScript) {
    const std::vector<std::string> errors = ErrorsOf(Pocket("abc"));
    EXPECT_NE(std::find(errors.begin(), errors.end(), StayedOpen), errors.end());
}

TEST_F(ScriptRunnerTest, FormThatClosesOnOkLeavesNoError) {
    EXPECT_EQ(ErrorsOf(Pocket("30")), std::vector<std::string>{});
}

// A modeless window that a script leaves shown is measured as a modal form is: one that does not
// fit a small screen's work area, or lies off its own screen's, fails the script with a line
// naming it; one that fits leaves no error.
TEST_F(ScriptRunnerTest, ModelessWindowOffTheScreenFailsTheScript) {
    struct TCase {
        QRect Geometry;
        std::string Error; // the start of the runner's line; "" for none
    };
    const TCase cases[] = {
        {{40, 40, 400, 300}, ""},
        {{40, 600, 400, 300}, "form Stray lies at 40,600 to 440,900, off its screen's work area"},
        {{0, 0, 1400, 300}, "form Stray is 1400x300 px: with its title bar larger than"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Error);
        ScriptRunner runner(Ui, ProgramDir);
        QWidget stray(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        stray.setObjectName("Stray");
        stray.setGeometry(c.Geometry);
        stray.show();
        runner.Run("wait 10\n");
        const std::vector<std::string> errors = runner.Errors();
        if (c.Error.empty()) {
            EXPECT_EQ(errors, std::vector<std::string>{});
            continue;
        }
        EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&c](const std::string& e) {
            return e.rfind(c.Error, 0) == 0;
        })) << (errors.empty() ? "no error" : errors.front());
    }
}

// A coordinate too long for four fixed decimals (far out, as a typed 1e300 makes it) is shown in
// the exponent form, not as whatever the text buffer held.
TEST(DrawingTextTest, NumbersHaveFourDecimalsAtMost) {
    const std::pair<Extended, const char*> cases[] = {
        {2, "2"},        {0.5, "0.5"},           {-1.23456, "-1.2346"},
        {-0.00001, "0"}, {1e300, "1.0000e+300"}, {-1e300, "-1.0000e+300"},
    };
    for (const auto& [v, text] : cases) {
        EXPECT_EQ(NumberText(v), text) << static_cast<double>(v);
    }
}

} // namespace
