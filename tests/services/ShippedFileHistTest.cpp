// The "FileHist" shipped beside the program: the empty history as the program writes it, so that
// a first start finds its file and offers no recent drawing.
#include "platform/SafeFile.h"
#include "services/SetDgFileHist.h"
#include "support/Fixture.h"
#include "support/ShippedFile.h"

#include <filesystem>

namespace {

class ShippedFileHistTest : public LumenarchTest {};

TEST_F(ShippedFileHistTest, IsTheEmptyHistoryAndReadsWithoutAComplaint) {
    ASSERT_TRUE(FileHistToFile(FileHistFileName()));
    std::string written;
    ASSERT_TRUE(ReadWholeFile(FileHistFileName(), written));
    ExpectShipped(FileHistName, written);

    std::filesystem::remove(FileHistFileName());
    std::filesystem::copy_file(ShippedFile(FileHistName), FileHistFileName());
    LoadFileHist();
    EXPECT_TRUE(FileHistList.empty());
    EXPECT_TRUE(FileHistToEdit(true).empty());
    for (const std::string& line : LogMessages()) {
        EXPECT_NE(line.rfind("Err:", 0), 0u) << line;
    }
}

} // namespace
