/*
 * Finds a shipped file in the source tree's data folder and compares it with the text a test
 * passes in; on a mismatch that text is saved and the test fails but runs on.
 */
#include "support/ShippedFile.h"

#include "platform/SafeFile.h"

#include <fstream>
#include <gtest/gtest.h>

std::filesystem::path ShippedFile(const std::string& Name) {
    return std::filesystem::path(LUMENARCH_SOURCE_DIR) / "data" / Name;
}

void ExpectShipped(const std::string& Name, const std::string& Written) {
    std::string shipped;
    const bool read = ReadWholeFile(ShippedFile(Name), shipped);
    if (read && shipped == Written) {
        return;
    }
    const std::string expected = testing::TempDir() + Name + ".expected";
    // Binary mode keeps the line ends of Written as they are. The unnamed stream closes at the end
    // of this statement, so the file is complete before the failure names it.
    std::ofstream(expected, std::ios::binary) << Written;
    ADD_FAILURE() << "the shipped " << ShippedFile(Name).string()
                  << (read ? " differs from what the program writes" : " cannot be read")
                  << "; as it would be written: " << expected;
}
