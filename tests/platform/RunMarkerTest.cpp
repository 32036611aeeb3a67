#include "platform/RunMarker.h"

#include "support/Fixture.h"

#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

using RunMarkerTest = LumenarchTest;

// The runs of one program folder, one after another and side by side: only a run that ended
// without its close leaves the marker for the next one to find.
TEST_F(RunMarkerTest, TellsARunThatEndedWithoutItsCloseFromOneThatClosed) {
    const fs::path file = ProgramDir / "run.marker";
    {
        TRunMarker first;
        ASSERT_TRUE(first.Take(file));
        EXPECT_FALSE(first.LeftByLastRun()) << "the folder's first run";
        // A second program started from the folder while the first runs has no say.
        TRunMarker beside;
        EXPECT_FALSE(beside.Take(file));
        EXPECT_FALSE(beside.LeftByLastRun());
        first.Release();
        EXPECT_FALSE(fs::exists(file));
    }
    auto crashed = std::make_unique<TRunMarker>();
    ASSERT_TRUE(crashed->Take(file));
    crashed.reset(); // the process ends without the close: the system drops its hold
    EXPECT_TRUE(fs::exists(file));
    TRunMarker next;
    ASSERT_TRUE(next.Take(file));
    EXPECT_TRUE(next.LeftByLastRun());
    next.Release();
    TRunMarker afterNormalEnd;
    ASSERT_TRUE(afterNormalEnd.Take(file));
    EXPECT_FALSE(afterNormalEnd.LeftByLastRun());
}

TEST_F(RunMarkerTest, AFolderWhereNoFileCanBeMadeGivesNoSay) {
    TRunMarker m;
    EXPECT_FALSE(m.Take(ProgramDir / "missing" / "run.marker"));
    EXPECT_FALSE(m.LeftByLastRun());
    m.Release(); // nothing held: nothing to do
}

} // namespace
