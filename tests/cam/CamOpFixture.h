// A cleared operation list and a drawing built point by point, for the operation-list tests.
#pragma once

#include "cam/CamOp.h"
#include "model/Entity.h"
#include "model/Global.h"
#include "support/Fixture.h"

#include <string>
#include <unordered_set>
#include <vector>

class CamOpTest : public LumenarchTest {
protected:
    void SetUp() override {
        LumenarchTest::SetUp();
        InitCamOps();
    }

    // A point on layer appended to the drawing.
    static Adresa AddPoint(int layer, Extended x = 0) {
        Adresa p = EntNewPoint(static_cast<std::uint8_t>(layer), {x, 0});
        ListAppend(p, TMainVars.DataStart, TMainVars.DataEnd);
        return p;
    }

    // A group of the given members (already made, in no list) appended to the drawing.
    static Adresa AddGroup(int layer, const std::vector<Adresa>& members) {
        Adresa g = MakeGroup(layer, members);
        ListAppend(g, TMainVars.DataStart, TMainVars.DataEnd);
        return g;
    }

    static Adresa MakeGroup(int layer, const std::vector<Adresa>& members) {
        Adresa first = nullptr;
        Adresa last = nullptr;
        for (Adresa m : members) {
            ListAppend(m, first, last);
        }
        return EntNewGroup(static_cast<std::uint8_t>(layer), first, last,
                           static_cast<int>(members.size()));
    }

    // Appends a main operation of the type on the layers and returns its number.
    static int AddOp(const std::string& name, int opType, int la1, int la2 = 0) {
        const int n = TOpList.CamCnt++;
        TCamOp& op = TOpList.Cam[n];
        op.Name = name;
        op.OpType = opType;
        op.La1 = la1;
        op.La2 = la2;
        op.MasterOp = -1;
        return n;
    }

    static int AddSubOp(const std::string& name, int opType, int master) {
        const int n = TOpList.CamCnt++;
        TCamOp& op = TOpList.Cam[n];
        op.Name = name;
        op.OpType = opType;
        op.La1 = TOpList.Cam[master].La1;
        op.MasterOp = master;
        return n;
    }

    static std::vector<Adresa> UsedParents(int opNum) {
        const TCamOp& op = TOpList.Cam[opNum];
        return {op.Parents.begin(), op.Parents.begin() + op.ParCnt};
    }

    static std::vector<Adresa> UsedChilds(int opNum) {
        const TCamOp& op = TOpList.Cam[opNum];
        return {op.Childs.begin(), op.Childs.begin() + op.ChilCnt};
    }

    // Every record of the list, group members and text outlines included.
    static void CollectTree(Adresa first, std::unordered_set<Adresa>& out) {
        for (Adresa a = first; a != nullptr; a = a->Next) {
            out.insert(a);
            if (a->Kind == ekGroup) {
                CollectTree(AsGroup(a)->First, out);
            } else if (a->Kind == ekText && AsText(a)->Par.AdrGroup != nullptr) {
                CollectTree(AsText(a)->Par.AdrGroup, out);
            }
        }
    }
};
