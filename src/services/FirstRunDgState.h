// The first-run wizard and the news dialog, their plain side: the wizard's pages and choices,
// what finishing it stores, the marker file that triggers it, and the news file shown once
// after an installation and then kept as the change log.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

constexpr const char* FirstRunMarkerName = "firstrun";
constexpr const char* NewsFileName = "vernews.txt";
constexpr const char* ChangelogFileName = "Changelog.txt";

constexpr int FirstRunPageCount = 7;
constexpr int FirstRunStyleCount = 6;
constexpr int FirstRunChoiceCount = 3;

struct TFirstRunPage {
    const char* Name;
    const char* Caption;
};
const std::array<TFirstRunPage, FirstRunPageCount>& FirstRunPages();
// The GUI styles of the style buttons RbtnStyle1..6, and the buttons' captions.
extern const std::array<const char*, FirstRunStyleCount> FirstRunStyles;
extern const std::array<const char*, FirstRunStyleCount> FirstRunStyleCaptions;

// The wizard's controls: the page shown and the selected button of each page (-1: none).
struct TFirstRunDgState {
    int Page = 0;
    int Style = 4;    // "Windows"
    int Cursor = 1;   // cross
    int Grid = 0;     // dots
    int PanelOps = 1; // always visible
    int PanelLays = 1;
    int PanelIcons = 1;
    int NewFile = 1; // show the new-job wizard
};
extern TFirstRunDgState FirstRunDialog;

// FormShow: the log line and the first page, the preset choices.
void FirstRunShow();
// "Další": the next page; on the last page the choices are stored and saved (the settings in
// Default.cfg, the style in the style file), and true says the wizard closes.
bool FirstRunNext();
// "Zpět": the page before, none before the first.
void FirstRunBack();
// A page picked in the list.
void FirstRunSelectPage(int Page);
void FirstRunClose();

// The marker deleted when it is there; true when it was (the wizard is then shown).
bool TakeFirstRunMarker();

// The forms the start-up shows, installed by the Qt dialogs; unset, none is shown.
struct TServiceForms {
    std::function<int()> FirstRun;
    std::function<int()> News;
};
TServiceForms& ServiceForms();

// The news dialog when the news file waits.
void ShowNewsIfAny();
// FormShow: the log line and the news file's text (Windows-1250), empty when it is gone.
std::string NewsShow();
// The button: the news file becomes the change log (replacing an older one).
void NewsOk();
void NewsClose();
