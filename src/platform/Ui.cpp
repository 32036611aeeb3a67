#include "platform/Ui.h"

namespace {

class SilentUi : public Ui {
public:
    void ShowMessage(const std::string&) override {}
    int MessageDlg(const std::string&, DlgType, DlgButtons) override { return mrCancel; }
    bool InputQuery(const std::string&, const std::string&, std::string&) override {
        return false;
    }
    bool OpenFileDialog(const std::string&, const std::string&, std::string&) override {
        return false;
    }
    bool SaveFileDialog(const std::string&, const std::string&, std::string&) override {
        return false;
    }
};

SilentUi silentUi;
Ui* installed = &silentUi;

} // namespace

Ui& TheUi() {
    return *installed;
}

void SetUi(Ui* ui) {
    installed = ui != nullptr ? ui : &silentUi;
}
