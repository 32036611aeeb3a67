// The user plug-in library: which file of the program folder is loaded, what USER then runs,
// the libraries that are not loaded, and the unloading when the program closes.
#include "services/UniPlg.h"

#include "commands/Dispatcher.h"
#include "mainwin/FormState.h"
#include "mainwin/Main.h"
#include "model/Entity.h"
#include "model/Global.h"
#include "support/Fixture.h"

#include <dlfcn.h>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class UniPlgTest : public LumenarchTest {
protected:
    void Copy(const char* built, const char* name) {
        fs::copy_file(built, ProgramDir / name, fs::copy_options::overwrite_existing);
    }
    static void User() {
        MainForm.ComLine2 = "?>USER0";
        FormKeyPress(KeyEnter);
    }
    static int Entities() {
        int n = 0;
        for (Adresa a = TMainVars.DataStart; a != nullptr; a = a->Next) {
            ++n;
        }
        return n;
    }
};

// Of several candidates the first in name order is loaded; a name without "USER" is none.
TEST_F(UniPlgTest, TheFirstUserLibraryByNameIsLoadedAndRunByUser) {
    Copy(LUMENARCH_PLUGIN_TOOLS, "AUserTools.so");
    Copy(LUMENARCH_PLUGIN_CMD_ONLY, "BUser.so");
    Copy(LUMENARCH_PLUGIN_CMD_ONLY, "Aaa.so");
    LoadUserPlugin();
    ASSERT_TRUE(UserPluginLoaded());
    EXPECT_EQ(UserPluginName(), "AUserTools.so");

    User();
    ASSERT_EQ(Entities(), 1);
    const Adresa line = TMainVars.DataStart;
    EXPECT_EQ(line->Kind, ekPline);
    EXPECT_EQ(line->Layer, 1);
    // The line the plug-in wrote; the end of the command moves it up.
    EXPECT_EQ(MainForm.ComLine1, "?>User:" + ProgramDir.string());
    EXPECT_EQ(TMainVars.ComCnt, -1);
    User();
    EXPECT_EQ(Entities(), 2);
    EXPECT_TRUE(Ui.Messages.empty());
}

TEST_F(UniPlgTest, LibrariesThatAreNoCandidatesOrDoNotLoadLeaveUserIdle) {
    // "UsrTools" holds no "USER"; a library of another extension is none.
    Copy(LUMENARCH_PLUGIN_TOOLS, "UsrTools.so");
    Copy(LUMENARCH_PLUGIN_TOOLS, "UserTools.dll");
    LoadUserPlugin();
    EXPECT_FALSE(UserPluginLoaded());
    User();
    EXPECT_EQ(Entities(), 0);
    EXPECT_EQ(TMainVars.ComCnt, -1);

    // A file that is no library: logged with the loader's reason, no message, nothing loaded.
    std::ofstream(ProgramDir / "BadUser.so") << "not an ELF file\n";
    Copy(LUMENARCH_PLUGIN_TOOLS, "ZUserTools.so");
    LoadUserPlugin();
    EXPECT_FALSE(UserPluginLoaded());
    const std::string last = LogMessages().back();
    EXPECT_EQ(last.rfind("Err:User library not loaded (BadUser.so): ", 0), 0u) << last;
    EXPECT_GT(last.size(), std::string("Err:User library not loaded (BadUser.so): ").size());
    EXPECT_TRUE(Ui.Messages.empty());
}

// A library with only UserCmd has no tables: its command runs and the program goes on.
TEST_F(UniPlgTest, ALibraryExportingOnlyUserCmdRunsIt) {
    Copy(LUMENARCH_PLUGIN_CMD_ONLY, "OnlyUser.so");
    LoadUserPlugin();
    ASSERT_TRUE(UserPluginLoaded());
    // The same library again: the loader hands back the loaded one, whose counter USER moves.
    void* same = dlopen((ProgramDir / "OnlyUser.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(same, nullptr);
    const auto* runs = static_cast<const int*>(dlsym(same, "UserCmdRuns"));
    ASSERT_NE(runs, nullptr);
    User();
    EXPECT_EQ(*runs, 1);
    dlclose(same);
    FormKeyPress(KeyEscape);
}

// The close unloads it only once it goes ahead; USER then does nothing.
TEST_F(UniPlgTest, ClosingUnloadsTheLibrary) {
    Copy(LUMENARCH_PLUGIN_TOOLS, "UserTools.so");
    LoadUserPlugin();
    ASSERT_TRUE(UserPluginLoaded());
    TMainVars.FileSaved = true;
    ASSERT_TRUE(FormCloseQuery(SaveAsAtExit));
    EXPECT_TRUE(UserPluginLoaded());
    FormClose();
    EXPECT_FALSE(UserPluginLoaded());
    User();
    EXPECT_EQ(Entities(), 0);
    EXPECT_EQ(TMainVars.ComCnt, -1);
}

} // namespace
