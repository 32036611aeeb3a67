// A drawing with named layers, the built-in font and a cleared operation list, for the drawing
// file and clipboard tests.
#pragma once

#include "cam/CamOp.h"
#include "mainwin/LayerTable.h"
#include "mainwin/Texts.h"
#include "model/Global.h"
#include "model/IntFont.h"
#include "support/Fixture.h"

#include <string>
#include <vector>

// Each test starts from the state SetUp builds on top of LumenarchTest, and the helpers work on
// the one shared list from TMainVars.DataStart to DataEnd.
class MdfTest : public LumenarchTest {
protected:
    void SetUp() override {
        LumenarchTest::SetUp();
        ResetTexts();
        InitView();
        FontFreeMem();
        LoadInternalFont();
        InitCamOps();
    }

    // Returns the pointer it was given, so a test can link operations to the entity later.
    static Adresa Add(Adresa a) {
        ListAppend(a, TMainVars.DataStart, TMainVars.DataEnd);
        return a;
    }

    // Follows Next at the top level only: a group counts as one entry, whatever it holds.
    static std::vector<Adresa> Drawing() {
        std::vector<Adresa> out;
        for (Adresa a = TMainVars.DataStart; a != nullptr; a = a->Next) {
            out.push_back(a);
        }
        return out;
    }

    std::string File(const std::string& name) const { return (ProgramDir / name).string(); }

    static std::string Lines(const std::vector<std::string>& lines) {
        std::string s;
        for (const std::string& l : lines) {
            s += l + "\r\n";
        }
        return s;
    }
};
