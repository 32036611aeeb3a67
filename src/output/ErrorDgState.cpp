/*
 * Keeps one error list for the whole process and, when it is shown, logs the lines joined by CR LF
 * before calling the installed display function, if there is one.
 */
#include "output/ErrorDgState.h"

#include "model/UniLog.h"

namespace {

TErrorDgShow& ShowHook() {
    static TErrorDgShow hook;
    return hook;
}

} // namespace

TErrorDgState& ErrorDialog() {
    static TErrorDgState state;
    return state;
}

void ResetErrorDg() {
    ErrorDialog() = TErrorDgState{};
}

void ShowErrorDialog() {
    std::string text;
    for (const std::string& line : ErrorDialog().ErrorList) {
        text += (text.empty() ? "" : "\r\n") + line;
    }
    LogAdd("Sys:ErrorDG:" + text);
    if (ShowHook()) {
        ShowHook()();
    }
}

void SetErrorDgShow(TErrorDgShow show) {
    ShowHook() = std::move(show);
}
