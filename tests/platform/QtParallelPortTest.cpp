#include "platform/qt/QtParallelPort.h"

#include "platform/SafeFile.h"
#include "support/Fixture.h"

#include <filesystem>
#include <fstream>

namespace {

class QtParallelPortTest : public LumenarchTest {};

// The bytes reach the device as they are; a character device takes them; a missing device is a
// failure with its reason, and no file of its name is made.
TEST_F(QtParallelPortTest, BytesReachTheDeviceOrTheSendFails) {
    const std::string bytes("IN; PA; PU;\r\n\x9a\x00!JF;\r\n", 21);
    const std::filesystem::path stand = ProgramDir / "lp0";
    std::ofstream(stand, std::ios::binary) << "older and longer content";
    std::string error;
    ASSERT_TRUE(QtParallelPort(stand.string()).Send(bytes, error)) << error;
    std::string got;
    ASSERT_TRUE(ReadWholeFile(stand, got));
    EXPECT_EQ(got, bytes);
    EXPECT_TRUE(QtParallelPort("/dev/null").Send(bytes, error)) << error;
    const std::filesystem::path missing = ProgramDir / "no-lp";
    EXPECT_FALSE(QtParallelPort(missing.string()).Send(bytes, error));
    EXPECT_EQ(error.rfind(missing.string() + ": ", 0), 0u) << error;
    EXPECT_FALSE(std::filesystem::exists(missing));
}

} // namespace
