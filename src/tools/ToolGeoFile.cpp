/*
 * Moves the geometry of one layer tool between ToolCopy and a text file of Key=Value lines. The
 * dialog steps ask for a name and hand it to the file steps, which do no asking of their own.
 * Loading changes ToolCopy in place, line by line, so whatever the file does not mention stays as
 * it was in that layer.
 */
#include "tools/ToolGeoFile.h"

#include "mainwin/Texts.h"
#include "model/Global.h"
#include "model/UniLog.h"
#include "platform/Ui.h"
#include "tools/ToolData.h"
#include "tools/ToolSection.h"
#include "tools/ToolTechFile.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace {

constexpr const char* ToolFolderName = "TOOL";
constexpr const char* OpenFilter = "Geometrie nástroje (*.Geo)|*.Geo";
constexpr const char* SaveFilter = "Definice nástroje (*.Tool)|*.Tool";
constexpr const char* GeoExtension = "geo";
constexpr int MsgOverwrite = 5;

std::string LaText(int La) {
    return "(La:" + std::to_string(La) + ")";
}

} // namespace

std::string ToolFolder() {
    return (std::filesystem::path(Glob.ProgramDir) / ToolFolderName).string();
}

// Only the last part of the path is searched for a dot, so a dot in a folder name does no harm.
// With "geo", "mill.v2.Tool" becomes "mill.v2.geo" and "mill" becomes "mill.geo".
std::string ForcedExtension(const std::string& Chosen, const std::string& Ext) {
    const std::filesystem::path p(Chosen);
    const std::string name = p.filename().string();
    const std::size_t dot = name.rfind('.');
    const std::string base = dot == std::string::npos ? name + "." : name.substr(0, dot + 1);
    return (p.parent_path() / (base + Ext)).string();
}

std::string GeoFileName(const std::string& Chosen) {
    return ForcedExtension(Chosen, GeoExtension);
}

bool FileToToolGeoLa(const std::string& FileName, int La) {
    TFileLines lines;
    if (!LoadFileLines(FileName, lines)) {
        LogAdd("Err:FAILED Load tool geo, file not found (" + FileName + ")");
        return false;
    }
    TTool& t = ToolCopy[La];
    for (const std::string& line : lines) {
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos) {
            ReadToolGeoKey(t, std::string_view(line).substr(0, eq), line.substr(eq + 1),
                           {.IgnoreCase = false, .RoundIntegers = true});
        }
    }
    // Set after the lines are read, so the loaded tool ends without a library identity;
    // FindLibTool by TID then finds nothing for it.
    t.TID = -1;
    return true;
}

bool ToolGeoLaToFile(const std::string& FileName, int La) {
    std::string text;
    WriteToolGeoLines(text, ToolCopy[La], "");
    return WriteSectionFile(FileName, text, false);
}

bool OpenToolGeo(int La) {
    LogAdd("Sys:Load Tool geo Start " + LaText(La));
    std::string name;
    bool loaded = false;
    if (TheUi().OpenFileDialog(OpenFilter, ToolFolder(), name)) {
        loaded = FileToToolGeoLa(name, La);
    }
    LogAdd("Sys:Load Tool geo End " + LaText(La));
    return loaded;
}

bool SaveToolGeo(int La) {
    LogAdd("Sys:Save Tool geo to file Start " + LaText(La));
    std::string chosen;
    if (!TheUi().SaveFileDialog(SaveFilter, ToolFolder(), chosen)) {
        return false;
    }
    const std::string name = GeoFileName(chosen);
    std::error_code ec;
    // The question is about the name with its forced extension, which can differ from the one
    // picked in the dialog.
    if (std::filesystem::exists(name, ec) &&
        TheUi().MessageDlg(Msg[MsgOverwrite], DlgType::Confirmation, DlgButtons::OkCancel) !=
            mrOk) {
        return false;
    }
    return ToolGeoLaToFile(name, La);
}
