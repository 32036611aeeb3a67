// The base of every test: start-up defaults, a fresh program folder, a fixed clock, a scripted
// Ui and a recording parallel port.
#pragma once

#include "model/Entity.h"
#include "support/RecordingPort.h"
#include "support/ScriptedUi.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The date every test runs on (the program clock's short date).
constexpr const char* FixedTestDate = "27.12.2026";

class LumenarchTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Log lines without their time stamps, oldest first.
    static std::vector<std::string> LogMessages();

    std::filesystem::path ProgramDir;
    ScriptedUi Ui;
    RecordingPort Port;
};

// A test that builds entities in a list of its own, freed after the test.
class DrawingListTest : public LumenarchTest {
protected:
    void TearDown() override;

    Adresa First = nullptr;
    Adresa Last = nullptr;
};
