/*
 * Answers each dialog from the front of a queue the test has filled and records messages and file
 * dialog details for it to check. An answer is used up once taken. On an empty queue the caller's
 * variable keeps its value and the dialog reports a cancel. File and folder dialogs share one
 * queue, so a test must queue those answers in the order the program asks for them.
 */
#include "support/ScriptedUi.h"

namespace {

// Leaves out untouched when the queue is empty; MessageDlg and the filter index rely on this for
// their defaults.
template <class T>
bool Take(std::deque<T>& queue, T& out) {
    if (queue.empty()) {
        return false;
    }
    out = queue.front();
    queue.pop_front();
    return true;
}

// A file dialog's answer, which becomes the current folder as the program's own dialogs make it.
bool TakeFile(std::deque<std::string>& queue, std::string& fileName) {
    if (!Take(queue, fileName)) {
        return false;
    }
    // Reached only with an answer, so a cancelled dialog notes no file.
    NoteChosenFile(fileName);
    return true;
}

} // namespace

void ScriptedUi::ShowMessage(const std::string& text) {
    Messages.push_back(text);
}

int ScriptedUi::MessageDlg(const std::string& text, DlgType, DlgButtons) {
    Messages.push_back(text);
    int answer = mrCancel;
    Take(Answers, answer);
    return answer;
}

bool ScriptedUi::InputQuery(const std::string&, const std::string&, std::string& value) {
    return Take(Inputs, value);
}

bool ScriptedUi::OpenFileDialog(const std::string&, const std::string&, std::string& fileName) {
    return TakeFile(FileNames, fileName);
}

bool ScriptedUi::SaveFileDialog(const std::string&, const std::string&, std::string& fileName) {
    return TakeFile(FileNames, fileName);
}

bool ScriptedUi::OpenFileDialogAt(const std::string& filter, const std::string&,
                                  std::string& fileName, int& filterIndex,
                                  const std::string& title) {
    DialogFilters.push_back(filter);
    DialogTitles.push_back(title);
    // Recorded before TakeFile overwrites fileName with the answer.
    DialogNames.push_back(fileName);
    // The result is ignored on purpose: no queued index means the preselected filter stays, not a
    // cancel. A queued index is used up even when no file name follows.
    Take(FilterIndexes, filterIndex);
    return TakeFile(FileNames, fileName);
}

bool ScriptedUi::SaveFileDialogAt(const std::string& filter, const std::string& initialDir,
                                  std::string& fileName, int& filterIndex,
                                  const std::string& title) {
    return OpenFileDialogAt(filter, initialDir, fileName, filterIndex, title);
}

bool ScriptedUi::PickColor(int& color) {
    return Take(Colors, color);
}

bool ScriptedUi::PickFolder(const std::string& title, std::string& folder) {
    (void)title;
    // Take rather than TakeFile, so a picked folder is not noted as a chosen file.
    return Take(FileNames, folder);
}
