// The error list dialog as its users drive it: they empty the list, add one line per error,
// set the caption (and, if they wish, size and position) and show it when it holds a line.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct TErrorDgState {
    std::string Caption = "Seznam chyb";
    int Width = 0; // pixels; 0 keeps the form's own
    int Height = 0;
    int Left = 0;
    int Top = 0;
    std::vector<std::string> ErrorList;
};

TErrorDgState& ErrorDialog();
void ResetErrorDg();

// Shows the list modally (logging "Sys:ErrorDG:" and its lines joined by CR LF, as the form's
// show handler has it) through the installed form; without one only the log line is written.
void ShowErrorDialog();

using TErrorDgShow = std::function<void()>;
void SetErrorDgShow(TErrorDgShow show);
