/*
 * Keeps the choices of the first-run wizard and the life of the news file, apart from any widget.
 * FirstRunShow puts the presets into the shared FirstRunDialog, the page functions move within it,
 * and FirstRunNext on the last page copies it into Glob and saves. Until then Glob is untouched,
 * so leaving earlier through FirstRunClose stores nothing. Two files in the program folder drive
 * the start-up: the marker asks for the wizard, the news file for the news dialog, which is opened
 * through the callback in ServiceForms.
 */
#include "services/FirstRunDgState.h"

#include "model/Global.h"
#include "model/UniLog.h"
#include "platform/SafeFile.h"
#include "services/SetDgCfg.h"
#include "services/SetDgState.h"
#include "tools/ToolFileText.h"

#include <filesystem>

namespace fs = std::filesystem;

TFirstRunDgState FirstRunDialog;

const std::array<const char*, FirstRunStyleCount> FirstRunStyles = {
    "Aqua Graphite", "Auric", "Glossy", "Luna", "Windows", "Windows10"};
const std::array<const char*, FirstRunStyleCount> FirstRunStyleCaptions = {
    "Aqua Graphite", "Auric", "Glossy", "Luna", "Windows", "Windows 10"};

namespace {

fs::path ProgramFile(const char* name) {
    return fs::path(Glob.ProgramDir) / name;
}

bool Exists(const fs::path& file) {
    std::error_code ec;
    return fs::exists(file, ec);
}

bool IsChoice(int v) {
    return v >= 0 && v < FirstRunChoiceCount;
}

// Copies just the choices that hold a valid number; -1 (no button selected) or a number out of
// range leaves the setting in Glob as it was. With Style 4 GuiStyle becomes "Windows", with Cursor
// -1 CursorType stays.
void StoreChoices() {
    const TFirstRunDgState& s = FirstRunDialog;
    if (s.Style >= 0 && s.Style < FirstRunStyleCount) {
        Glob.GuiStyle = FirstRunStyles[static_cast<std::size_t>(s.Style)];
    }
    if (IsChoice(s.Cursor)) {
        Glob.CursorType = static_cast<std::uint8_t>(s.Cursor);
    }
    if (IsChoice(s.Grid)) {
        Glob.GridType = s.Grid;
    }
    const auto panel = [](int v, std::uint8_t& mode) {
        if (IsChoice(v)) {
            mode = static_cast<std::uint8_t>(v);
        }
    };
    panel(s.PanelOps, Glob.ViewPanelOps);
    panel(s.PanelLays, Glob.ViewPanelLays);
    panel(s.PanelIcons, Glob.ViewPanelIcons);
    if (s.NewFile >= 0) {
        Glob.ShowNewFileDg = s.NewFile > 0;
    }
}

} // namespace

const std::array<TFirstRunPage, FirstRunPageCount>& FirstRunPages() {
    static const std::array<TFirstRunPage, FirstRunPageCount> pages = {{
        {"TabStyle", "Vzhled"},
        {"TabCursor", "Kurzor"},
        {"TabGrid", "Rastr"},
        {"TabCamOps", "Panel operací"},
        {"TabLayBox", "Panel hladin"},
        {"TabIcons", "Lišta ikon"},
        {"TabNewFile", "Nový soubor"},
    }};
    return pages;
}

void FirstRunShow() {
    LogAdd("Sys:FirstRunDg Open");
    FirstRunDialog = TFirstRunDgState{};
}

bool FirstRunNext() {
    LogAdd("Usr:Next");
    TFirstRunDgState& s = FirstRunDialog;
    if (s.Page < FirstRunPageCount - 1) {
        ++s.Page;
        return false;
    }
    // Glob must hold the choices before SaveDefaultCfg writes it out. Pages count from 0, so this
    // is reached from page 6 of the 7.
    StoreChoices();
    // The block does not carry the style: the start-up timer of this run applies it, and the
    // style file keeps it for the next starts, as the settings dialog's change of style does.
    SaveDefaultCfg();
    SaveStyle();
    return true;
}

void FirstRunBack() {
    LogAdd("Usr:Back");
    if (FirstRunDialog.Page > 0) {
        --FirstRunDialog.Page;
    }
}

void FirstRunSelectPage(int Page) {
    if (Page >= 0 && Page < FirstRunPageCount) {
        FirstRunDialog.Page = Page;
    }
}

void FirstRunClose() {
    LogAdd("Sys:FirstRunDg Close");
}

bool TakeFirstRunMarker() {
    const fs::path marker = ProgramFile(FirstRunMarkerName);
    if (!Exists(marker)) {
        return false;
    }
    std::error_code ec;
    fs::remove(marker, ec);
    // A marker that cannot be deleted is logged and the result is still true; the next start then
    // finds it again.
    if (ec) {
        LogAdd("Err:first-run marker not deleted (" + ec.message() + ")");
    }
    return true;
}

TServiceForms& ServiceForms() {
    static TServiceForms forms;
    return forms;
}

void ShowNewsIfAny() {
    if (Exists(ProgramFile(NewsFileName)) && ServiceForms().News) {
        ServiceForms().News();
    }
}

std::string NewsShow() {
    LogAdd("Sys:VerNewsDg Open");
    std::string bytes;
    if (!ReadWholeFile(ProgramFile(NewsFileName), bytes)) {
        return {};
    }
    return AnsiToUtf8(bytes);
}

void NewsOk() {
    LogAdd("Usr:OK");
    const fs::path news = ProgramFile(NewsFileName);
    // Without the news file there is nothing to rename, and an existing change log stays.
    if (!Exists(news)) {
        return;
    }
    // Renaming replaces an older change log.
    std::error_code ec;
    fs::rename(news, ProgramFile(ChangelogFileName), ec);
    if (ec) {
        LogAdd("Err:news not kept as the change log (" + ec.message() + ")");
    }
}

void NewsClose() {
    LogAdd("Sys:VerNewsDg Close");
}
