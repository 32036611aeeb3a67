// Questions, messages and file dialogs, as the plain units ask for them. The program installs the
// Qt implementation; tests install a scripted one that answers from a queue.
#pragma once

#include <string>

// Modal results, with the values the program's callers compare against.
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
};

enum class DlgType { Warning, Error, Information, Confirmation };

// Button sets of a question. YesNoEscCancel shows yes and no only, while Escape and the window's
// close button answer mrCancel: for a question whose "no" gives something up, so that backing out
// of it never answers no.
enum class DlgButtons { Ok, OkCancel, YesNo, YesNoCancel, YesNoEscCancel };

class Ui {
public:
    virtual ~Ui() = default;
    virtual void ShowMessage(const std::string& text) = 0;
    virtual int MessageDlg(const std::string& text, DlgType type, DlgButtons buttons) = 0;
    // False when the user cancels; value holds the start text and receives the answer.
    virtual bool InputQuery(const std::string& caption, const std::string& prompt,
                            std::string& value) = 0;
    // filter uses the "Description|*.ext;*.ext2|..." form; false when cancelled.
    virtual bool OpenFileDialog(const std::string& filter, const std::string& initialDir,
                                std::string& fileName) = 0;
    virtual bool SaveFileDialog(const std::string& filter, const std::string& initialDir,
                                std::string& fileName) = 0;
    // The same with the filter entry (1-based): the preselected one on entry, the chosen one on
    // return, and the dialog's title (empty: the program's name). A dialog that cannot tell keeps
    // the preselected entry.
    virtual bool OpenFileDialogAt(const std::string& filter, const std::string& initialDir,
                                  std::string& fileName, int& filterIndex,
                                  const std::string& title = {}) {
        (void)filterIndex;
        (void)title;
        return OpenFileDialog(filter, initialDir, fileName);
    }
    virtual bool SaveFileDialogAt(const std::string& filter, const std::string& initialDir,
                                  std::string& fileName, int& filterIndex,
                                  const std::string& title = {}) {
        (void)filterIndex;
        (void)title;
        return SaveFileDialog(filter, initialDir, fileName);
    }
    // The colour dialog: color (0x00BBGGRR) starts it and receives the choice; false when
    // cancelled.
    virtual bool PickColor(int& color) {
        (void)color;
        return false;
    }
    // The folder picker: folder starts it and receives the choice; false when cancelled.
    virtual bool PickFolder(const std::string& title, std::string& folder) {
        (void)title;
        (void)folder;
        return false;
    }
};

// The installed implementation. Before one is installed a silent one answers mrCancel.
Ui& TheUi();
void SetUi(Ui* ui);

// The program's current working folder: the folder of the last file a file dialog returned (a
// file dialog makes it current on the platform the program comes from); empty before the first.
// Every Ui implementation reports the files its open and save dialogs return.
std::string ChosenFileFolder();
void NoteChosenFile(const std::string& fileName);
void ResetChosenFileFolder();
