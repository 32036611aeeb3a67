/*
 * Keeps the installed Ui and the folder of the last chosen file as state shared by the whole
 * program, with a silent Ui that cancels every question until SetUi installs another.
 */
#include "platform/Ui.h"

#include <filesystem>

namespace {

class SilentUi : public Ui {
public:
    void ShowMessage(const std::string&) override {}
    int MessageDlg(const std::string&, DlgType, DlgButtons) override { return mrCancel; }
    bool InputQuery(const std::string&, const std::string&, std::string&) override { return false; }
    bool OpenFileDialog(const std::string&, const std::string&, std::string&) override {
        return false;
    }
    bool SaveFileDialog(const std::string&, const std::string&, std::string&) override {
        return false;
    }
};

SilentUi silentUi;
Ui* installed = &silentUi;
std::string chosenFolder;

} // namespace

Ui& TheUi() {
    return *installed;
}

// The object is not owned, so it must stay alive while installed; null brings the silent one back.
void SetUi(Ui* ui) {
    installed = ui != nullptr ? ui : &silentUi;
}

std::string ChosenFileFolder() {
    return chosenFolder;
}

// "/a/b.txt" leaves "/a"; a bare file name leaves the folder empty.
void NoteChosenFile(const std::string& fileName) {
    chosenFolder = std::filesystem::path(fileName).parent_path().string();
}

void ResetChosenFileFolder() {
    chosenFolder.clear();
}
