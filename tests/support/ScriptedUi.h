// A Ui for tests: records every message and question, answers from queues.
#pragma once

#include "platform/Ui.h"

#include <deque>
#include <string>
#include <vector>

class ScriptedUi : public Ui {
public:
    std::vector<std::string> Messages;      // ShowMessage and MessageDlg texts, in order
    std::deque<int> Answers;                // MessageDlg results; mrCancel when empty
    std::deque<std::string> Inputs;         // InputQuery answers; cancelled when empty
    std::deque<std::string> FileNames;      // file dialog answers; cancelled when empty
    std::deque<int> FilterIndexes;          // filter entries chosen; the preselected one when empty
    std::vector<std::string> DialogFilters; // the filters of the file dialogs shown
    std::vector<std::string> DialogTitles;  // and their titles (empty: the program's name)
    std::vector<std::string> DialogNames;   // and the names they proposed
    std::deque<int> Colors; // colour dialog answers (0x00BBGGRR); cancelled when empty

    void ShowMessage(const std::string& text) override;
    int MessageDlg(const std::string& text, DlgType type, DlgButtons buttons) override;
    bool InputQuery(const std::string& caption, const std::string& prompt,
                    std::string& value) override;
    bool OpenFileDialog(const std::string& filter, const std::string& initialDir,
                        std::string& fileName) override;
    bool SaveFileDialog(const std::string& filter, const std::string& initialDir,
                        std::string& fileName) override;
    bool OpenFileDialogAt(const std::string& filter, const std::string& initialDir,
                          std::string& fileName, int& filterIndex,
                          const std::string& title) override;
    bool SaveFileDialogAt(const std::string& filter, const std::string& initialDir,
                          std::string& fileName, int& filterIndex,
                          const std::string& title) override;
    bool PickColor(int& color) override;
    // Folder pickers take their answer from FileNames too.
    bool PickFolder(const std::string& title, std::string& folder) override;
};
