// A command table with a few user names and helpers that type on the command line, for the
// dispatcher and undo tests; the test commands they drive are registered by each test.
#pragma once

#include "commands/ComTable.h"
#include "commands/Dispatcher.h"
#include "mainwin/FormState.h"
#include "model/Global.h"
#include "support/Fixture.h"

#include <fstream>
#include <string>
#include <vector>

class CommandTest : public LumenarchTest {
protected:
    void SetUp() override {
        LumenarchTest::SetUp();
        std::ofstream(ProgramDir / ComSetFileName, std::ios::binary)
            << "STARTCOM\n"
               "LINE=Úsečka=L=TRUE\n"
               "SCALE=Měřítko=SC=TRUE\n"
               "MOVE=Posun=M=FALSE\n"
               "PRINT=Tisk...=PRINT=TRUE\n"
               "POINT=Bod=POINT=TRUE\n"
               "CIRCLE=Kružnice=CIRCLE=TRUE\n"
               "NEW=Nový=NEW=TRUE\n";
        LoadComSet();
    }

    // A fresh start for the next case of a table: new program folder, defaults, same table file.
    void Restart() {
        TearDown();
        SetUp();
    }

    // Types the text key by key (ASCII) and presses Enter.
    static void Enter(const std::string& text) {
        for (const char c : text) {
            FormKeyPress(static_cast<char32_t>(static_cast<unsigned char>(c)));
        }
        FormKeyPress(KeyEnter);
    }

    // A menu item or a click: the whole line is written, then Enter.
    static void EnterLine(const std::string& line) {
        MainForm.ComLine2 = line;
        FormKeyPress(KeyEnter);
    }

    static std::vector<std::string> LinesWith(const std::string& prefix) {
        std::vector<std::string> out;
        for (const std::string& line : LogMessages()) {
            if (line.rfind(prefix, 0) == 0) {
                out.push_back(line);
            }
        }
        return out;
    }

    static bool Idle() {
        return TMainVars.ComCnt == -1 && TMainVars.Command[0].empty() &&
               MainForm.ComLine2 == IdlePrompt;
    }
};
