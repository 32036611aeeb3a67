// The real main window, shown and past its deferred start-up, beside the shipped command table.
#pragma once

#include "mainwin/FormState.h"
#include "mainwin/MainForm.h"
#include "support/Fixture.h"
#include "support/WaitFor.h"

#include <filesystem>
#include <memory>

// Shows a real TMainForm that works in the test's own program directory and lets the test begin
// once MainForm.Ready is set and Timer2 is off.
class ShownMainFormTest : public LumenarchTest {
protected:
    void SetUp() override {
        LumenarchTest::SetUp();
        std::filesystem::copy_file(LUMENARCH_SOURCE_DIR "/data/ComSet.cfg",
                                   ProgramDir / "ComSet.cfg");
        form = std::make_unique<TMainForm>(TStartEnv{ProgramDir.string(), ProgramDir.string(), 96},
                                           std::vector<std::string>{});
        form->show();
        WaitFor([] { return MainForm.Ready && !MainForm.Timer2Enabled; });
        // A fatal failure in SetUp makes gtest skip the test body.
        ASSERT_TRUE(MainForm.Ready);
    }
    void TearDown() override {
        // Destroyed before the base fixture is torn down, in the reverse order of SetUp.
        form.reset();
        LumenarchTest::TearDown();
    }

    std::unique_ptr<TMainForm> form;
};
