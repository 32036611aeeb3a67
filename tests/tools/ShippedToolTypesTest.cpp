// The "TTypeDef.mtf" shipped beside the program: the nine default tool types as the program
// writes them, with the plunge methods allowed that make sense for each kind of object, so that a
// first start reads them without a complaint, a new user can choose a plunge method in the tool
// dialog, and the closing writes the same file again.
#include "model/Global.h"
#include "platform/SafeFile.h"
#include "support/Fixture.h"
#include "support/ShippedFile.h"
#include "tools/ToolData.h"
#include "tools/ToolPlungeDg.h"
#include "tools/ToolTypeFile.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// A shipped type allows each kind of object the methods the plunge controls offer for it (the
// tool dialog enables its method buttons by the type alone).
void AllowOfferedMethods() {
    for (TToolType& type : Glob.MillToolType) {
        for (std::size_t k = 0; k < PlunEnaField.size(); ++k) {
            for (std::size_t m = 0; m < PlunEnaField[k].size(); ++m) {
                type.*PlunEnaField[k][m] = PlungeMethodsOffered[k][m];
            }
        }
    }
}

std::string WrittenTypes() {
    EXPECT_TRUE(ToolTypeToFile(ToolTypeFileName()));
    std::string written;
    EXPECT_TRUE(ReadWholeFile(ToolTypeFileName(), written));
    return written;
}

class ShippedToolTypesTest : public LumenarchTest {};

TEST_F(ShippedToolTypesTest, HoldsTheDefaultTypesWithTheirPlungeMethodsAsTheProgramWritesThem) {
    InitToolType();
    AllowOfferedMethods();
    ExpectShipped("TTypeDef.mtf", WrittenTypes());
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
    // Every type lets a contour be entered by any method.
    for (const TToolType& type : Glob.MillToolType) {
        for (std::size_t m = 0; m < PlunEnaField[pkCont].size(); ++m) {
            EXPECT_TRUE(type.*PlunEnaField[pkCont][m]) << type.Name << " method " << m;
        }
    }
    ExpectShipped("TTypeDef.mtf", WrittenTypes());
}

} // namespace
