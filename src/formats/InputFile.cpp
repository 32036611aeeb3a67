/*
 * Loads an import file whole, or logs the failure between the reader's own log lines and tells the
 * user.
 */
#include "formats/InputFile.h"

#include "mainwin/Texts.h"
#include "model/UniLog.h"
#include "platform/SafeFile.h"
#include "platform/Ui.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr int MsgNoInput = 29;

} // namespace

bool ReadInputFile(const std::string& FileName, const std::string& Format,
                   const std::string& Failure, std::string& Text) {
    std::error_code ec;
    // The error_code form returns false for a missing path instead of throwing, and a directory is
    // refused before reading is tried.
    if (std::filesystem::is_regular_file(FileName, ec) && ReadWholeFile(FileName, Text)) {
        return true;
    }
    LogAdd("Err:FAILED Load " + Format + ", " + Failure);
    TheUi().ShowMessage(Msg[MsgNoInput]);
    LogAdd("Sys:Load " + Format + " End");
    return false;
}
