// The "TTypeDef.mtf" shipped beside the program: the nine default tool types as the program
// writes them, so that a first start reads them without a complaint and its closing writes the
// same file again.
#include "model/Global.h"
#include "platform/SafeFile.h"
#include "support/Fixture.h"
#include "support/ShippedFile.h"
#include "tools/ToolData.h"
#include "tools/ToolTypeFile.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class ShippedToolTypesTest : public LumenarchTest {};

TEST_F(ShippedToolTypesTest, HoldsTheDefaultTypesAsTheProgramWritesThem) {
    InitToolType();
    ASSERT_TRUE(ToolTypeToFile(ToolTypeFileName()));
    std::string written;
    ASSERT_TRUE(ReadWholeFile(ToolTypeFileName(), written));
    ExpectShipped("TTypeDef.mtf", written);
}

TEST_F(ShippedToolTypesTest, AFirstStartReadsItAndItsClosingKeepsIt) {
    fs::copy_file(ShippedFile("TTypeDef.mtf"), ToolTypeFileName());
    LoadToolTypes();
    for (const std::string& line : LogMessages()) {
        EXPECT_NE(line.rfind("Err:", 0), 0u) << line;
    }
    // The names are read from the file's 8-bit code page.
    ASSERT_EQ(Glob.MillToolType.size(), 9u);
    EXPECT_EQ(Glob.MillToolType[2].Name, "Fréza kuželová");
    ASSERT_TRUE(ToolTypeToFile(ToolTypeFileName()));
    std::string written;
    ASSERT_TRUE(ReadWholeFile(ToolTypeFileName(), written));
    ExpectShipped("TTypeDef.mtf", written);
}

} // namespace
