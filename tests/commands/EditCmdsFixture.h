// The editing commands' test fixture: a command table with their short names, an operation
// list, and helpers that make lines and operations and read back links and the drawing.
#pragma once

#include "cam/CamOp.h"
#include "commands/CommandFixture.h"
#include "model/Entity.h"
#include "model/EntityOps.h"
#include "model/UniPline.h"

#include <fstream>
#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

// Tests add entities and operations directly, type a command by its short name and then compare
// links, statuses and geometry. Operations are known by their index in TOpList.Cam, which can
// shift when a command deletes some.
class EditCmdsTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        // The table must be on disk before LoadComSet reads it. The stream is a temporary, so it
        // is flushed and closed at the end of this statement. In each row the third field is the
        // short name the tests type, such as M for MOVE.
        std::ofstream(ProgramDir / ComSetFileName, std::ios::binary)
            << "STARTCOM\n"
               "MOVE=Posun=M=TRUE\n"
               "MOVETOCEN=Nastřed=MC=TRUE\n"
               "COPY=Kopie=CO=TRUE\n"
               "COPYTOACTIVE=Kopiedohladiny=CA=TRUE\n"
               "DELETE=Smazat=E=TRUE\n"
               "ROTATE=Otočit=RO=TRUE\n"
               "MIRROR=Zrcadlit=MI=TRUE\n"
               "SCALE=Měřítko=SC=TRUE\n"
               "SIZE=Rozměr=SI=TRUE\n"
               "CHANGELAYER=Hladina=CL=TRUE\n"
               "GROUP=Skupina=G=TRUE\n"
               "UNGROUP=Rozložit=UG=TRUE\n"
               "ORIGTOFRONT=Orig=OF=TRUE\n"
               "TOSTART=Nazačátek=TS=TRUE\n"
               "TOEND=Nakonec=TE=TRUE\n"
               "ONETOSTART=Dopředu=OS=TRUE\n"
               "ONETOEND=Dozadu=OE=TRUE\n"
               "TOPOS=Napozici=TP=TRUE\n"
               "ALIGN=Zarovnat=AL=TRUE\n"
               "RECTARR=Pole=AR=TRUE\n"
               "POLARARR=Kruhovépole=AP=TRUE\n";
        LoadComSet();
        InitCamOps();
        Glob.OpCamOp = true;
    }

    // Runs from (0,y) to (10,y), so y tells lines apart and the box centre is (5,y). It is
    // appended, hence the order of calls is the order in the drawing.
    static Adresa Line(Extended y, int layer = 1) {
        return TEnPline::LineAdd({0, y}, {10, y}, static_cast<std::uint8_t>(layer),
                                 TMainVars.DataStart, TMainVars.DataEnd);
    }

    // Without a master it makes a contour operation, with one a pocket roughing sub-operation.
    // Links are added in the order given, which the tests compare exactly.
    static int AddOp(std::vector<Adresa> sources, std::vector<Adresa> paths, int master = -1) {
        const int n = TOpList.CamCnt++;
        TCamOp& op = TOpList.Cam[n];
        op.Name = "Op" + std::to_string(n);
        op.OpType = master < 0 ? OpTypeContour : OpTypePocketRough;
        op.MasterOp = master;
        for (Adresa a : sources) {
            CamOpAddParent(a, n);
        }
        for (Adresa a : paths) {
            CamOpAddChild(a, n);
        }
        return n;
    }

    // Copies only the first ParCnt slots, the part of the array in use.
    static std::vector<Adresa> Parents(int n) {
        const TCamOp& op = TOpList.Cam[n];
        return {op.Parents.begin(), op.Parents.begin() + op.ParCnt};
    }
    static std::vector<Adresa> Childs(int n) {
        const TCamOp& op = TOpList.Cam[n];
        return {op.Childs.begin(), op.Childs.begin() + op.ChilCnt};
    }

    // Sets the flag directly and adds to what is already selected, without a pick or a log line.
    static void Select(std::initializer_list<Adresa> ents) {
        for (Adresa a : ents) {
            a->Flags |= FlagSelected;
        }
    }

    static std::vector<Adresa> Drawing() {
        std::vector<Adresa> out;
        for (Adresa a = TMainVars.DataStart; a != nullptr; a = a->Next) {
            out.push_back(a);
        }
        return out;
    }

    static Extended StartY(Adresa a) { return AsPline(a)->Start.y; }
    static Extended StartX(Adresa a) { return AsPline(a)->Start.x; }
    // Needs a polyline with at least one vertex.
    static Osy EndOf(Adresa a) { return AsPline(a)->V.back().P; }

    // Selects the entities and types the command's inputs one by one.
    static void Type(std::initializer_list<Adresa> sel, std::initializer_list<const char*> lines) {
        // Selection comes first, so the empty input after the command name merely confirms it.
        Select(sel);
        for (const char* l : lines) {
            Enter(l);
        }
    }
};

// EXPECT_NEAR compares doubles, so the coordinates are narrowed openly here.
inline void ExpectNear(const Osy& got, const Osy& want) {
    EXPECT_NEAR(static_cast<double>(got.x), static_cast<double>(want.x), 1e-9);
    EXPECT_NEAR(static_cast<double>(got.y), static_cast<double>(want.y), 1e-9);
}
