// The base of every test: start-up defaults, a fresh program folder, a fixed clock and a
// scripted Ui.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ScriptedUi.h"

class LumenarchTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Log lines without their time stamps, oldest first.
    static std::vector<std::string> LogMessages();

    std::filesystem::path ProgramDir;
    ScriptedUi Ui;
};
