// The start of the contour tests: a cleared operation list and a cylindrical tool of 2 mm on
// layer 1, one pass 1 mm deep, so that the offset distance is 1 mm plus the allowance.
#pragma once

#include "cam/CamOp.h"
#include "model/Global.h"
#include "support/Fixture.h"
#include "tools/ToolData.h"

class ContourToolTest : public LumenarchTest {
protected:
    void SetUp() override {
        LumenarchTest::SetUp();
        InitCamOps();
        TTool& t = Glob.Tool[1];
        t.ToolType = CylindricalToolType;
        t.SpodniPrumer = 2;
        t.HorniPrumer = 2;
        t.DelkaBritu = 10;
        ClearPasses(t.Pruchod);
        t.Pruchod[1].Hloubka = 1;
    }
};
