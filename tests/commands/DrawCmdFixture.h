// The drawing-command tests' fixture: a command table, an active layer of its own, and inputs
// typed line by line.
#pragma once

#include "commands/CommandFixture.h"

#include <cstdint>
#include <string>
#include <vector>

class DrawCommandTest : public CommandTest {
protected:
    static constexpr std::uint8_t ActiveLayer = 5;

    void SetUp() override {
        CommandTest::SetUp();
        Glob.LayerDraw = ActiveLayer;
    }

    // Types each input with Enter, as a user does.
    static void Type(const std::vector<std::string>& inputs) {
        for (const std::string& s : inputs) {
            Enter(s);
        }
    }
};
