// The "Default.cfg" shipped beside the program: the start-up defaults in the settings block's own
// layout, except that the four special layers are shown in colours that stand out on the
// default black view, so that a first start shows what is drawn on "Orig".
#include "mainwin/LayerTable.h"
#include "model/Global.h"
#include "platform/SafeFile.h"
#include "services/SetDgCfg.h"
#include "support/Fixture.h"
#include "support/ShippedFile.h"

namespace {

class ShippedDefaultCfgTest : public LumenarchTest {};

TEST_F(ShippedDefaultCfgTest, HoldsTheStartUpDefaultsWithTheSpecialLayersShown) {
    InitView();
    FileToGlobalCfg(ShippedFile("Default.cfg").string(), TCfgSource::DefaultCfg);
    for (int la = LayerMat; la <= LayerOrig; ++la) {
        const TLayer& l = Glob.TabLayer[static_cast<std::size_t>(la)];
        SCOPED_TRACE(l.Name);
        EXPECT_TRUE(l.Show);
        EXPECT_NE(l.Color, Glob.BackColor);
        EXPECT_NE(l.Color, Glob.OutLimColor);
    }
    EXPECT_NE(Glob.TabLayer[LayerOrig].Color, Glob.TabLayer[LayerMat].Color);
    // Everything else is the start-up default: the defaults with only those two values of the
    // special layers taken over write the same file.
    const auto special = Glob.TabLayer;
    ResetGlobals();
    Glob.ProgramDir = ProgramDir.string();
    InitView();
    for (int la = LayerMat; la <= LayerOrig; ++la) {
        const auto i = static_cast<std::size_t>(la);
        Glob.TabLayer[i].Show = special[i].Show;
        Glob.TabLayer[i].Color = special[i].Color;
    }
    ASSERT_TRUE(SaveDefaultCfg());
    std::string written;
    ASSERT_TRUE(ReadWholeFile(DefaultCfgFileName(), written));
    ExpectShipped("Default.cfg", written);
}

} // namespace
