// Drives the real main window offscreen from an end-to-end script (the format is in README.md):
// typed lines, keys, clicks at world points, menu items and queued answers; writes what it saw.
#pragma once

#include "support/ScriptedUi.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class TMainForm;
class QWidget;
class QPointF;
class QString;
struct TRs274Run;

// The operations of the list, one line each with their sub-operations, for the [ops] section
// (ScriptRunnerFills.cpp).
std::vector<std::string> OpsLines();
// The regeneration routine of a "regen" line's kind (contour, pocket, surface, layer, num);
// empty for another word.
std::function<void(int)> RegenByKind(const std::string& kind);
// Every progress bar of a form records the values it shows from now on, so that a "print"
// of it gives their sequence.
void RecordProgress(QWidget* form);
// The dynamic property holding that sequence.
constexpr const char* ProgressTrace = "e2eProgressTrace";

// A transcript or an expected result: named sections ("shown", "messages", "log", "drawing")
// of lines; the file form is "[name]" on a line of its own followed by the section's lines.
using TSections = std::map<std::string, std::vector<std::string>>;
TSections ParseSections(const std::string& text);
std::string SectionsText(const TSections& sections);

// The text a control shows: an edit's or label's text, a button's checked state, a table's rows
// (TableText), a progress bar's recorded values.
QString ControlText(QWidget* w);

class QTableWidget;
// A table's rows, one line each: the cells' texts joined by " | ", a cell's colour
// (0x00BBGGRR, kept in its Qt::UserRole) in brackets behind its text (GcodeLines.cpp).
QString TableText(const QTableWidget& table);

// One queued answer for the next modal form: controls to set, controls whose text is shown,
// then the button that closes it.
struct TFormAnswer {
    std::string Name;
    std::vector<std::pair<std::string, std::string>> Sets;
    std::vector<std::string> Prints;
    std::string Close; // "ok", "cancel" or "escape"
};

class ScriptRunner {
public:
    // Makes and shows the main window on programDir and waits for its deferred start-up; the
    // files of fixtureDir (when it exists) are copied into programDir first.
    ScriptRunner(ScriptedUi& ui, std::filesystem::path programDir,
                 const std::filesystem::path& fixtureDir = {});
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    bool Started() const;
    void Run(const std::string& script);
    // What the script showed, the messages and log lines since it began, and the drawing.
    TSections Transcript(const std::vector<std::string>& logMessages) const;
    // Lines the runner could not carry out, and answers the script left unused.
    std::vector<std::string> Errors() const;
    // Why the script could not be judged (a judge that cannot be had); empty when it could.
    std::string SkipReason() const { return skip_; }
    // The main window as it looks now, as a PNG file.
    bool SaveSnapshot(const std::filesystem::path& file) const;

    // The modal form just shown: answered from the queue, or closed and reported.
    void AnswerForm(QWidget* form);
    // A shown modeless window (not the main window) that does not fit a small screen's work
    // area, lies off its own screen's or cuts a caption off fails the case, once for each fault.
    void CheckModeless(QWidget& window);

private:
    void StartForm(const std::vector<std::string>& params);
    void Step(int lineNo, const std::string& line);
    void TypeText(const std::string& text);
    void Key(int qtKey, const std::string& text);
    void Click(int lineNo, const std::string& button, const std::string& coords);
    void Drag(int lineNo, const std::string& coords);
    void Menu(int lineNo, const std::string& name);
    void Button(int lineNo, const std::string& name);
    void Move(int lineNo, const std::string& coords);
    bool ViewPixel(const std::string& coords, QPointF& local) const;
    void MovePointer(const QPointF& local);
    // Operations, drawing and leading config lines (ScriptRunnerOps.cpp).
    void ShowOps();
    void ShowLinks();
    void ShowDrawing();
    bool ApplyConfig(const std::string& script);
    void Regen(int lineNo, const std::string& what);
    void Show(int lineNo, const std::string& what);
    void Gcode(int lineNo, const std::string& what);
    std::string ProgramPath(const std::string& file) const;
    bool GcodeRun(const std::string& file, TRs274Run& run, std::string& shownName);
    void GcodeRapids(const std::string& file);
    void Dxf(int lineNo, const std::string& what);
    void Port(int lineNo, const std::string& what);
    // The build's installation step and the log's failures (InstallLines.cpp).
    void Install(int lineNo, const std::string& what);
    void ShowErrors();
    void QueueForm(int lineNo, const std::string& formLine);
    void Settle();
    // The operation panel: a list row clicked or hovered, the panel shown (ScriptRunnerFills.cpp).
    void ListItem(int lineNo, const std::string& what);
    void ShowOpsPanel();
    // Lines for the layer panel, menus, modeless forms and shortcuts (ScriptRunnerLayers.cpp).
    bool ShowMore(const std::string& what);
    void ShowLayers();
    void ShowFormControls(const std::string& what);
    void PressWidget(int lineNo, const std::string& name, const std::string& button);
    void Shortcut(int lineNo, const std::string& keys);
    std::string LabelText(const char* name) const;
    // Grid cells "NAME[r,c]", tabs (caption or index) and tree nodes ("a/b/c") of a form
    // (ScriptRunnerForms.cpp): "" when set, "?" when the control is none of them, else why not.
    std::string SetFormControl(QWidget& form, const std::string& control, const std::string& value);
    // The text of a grid cell "NAME[r,c]" or the rows of a list; false for other controls.
    static bool FormCellText(QWidget& form, const std::string& control, std::string& text);
    // Why a shown form would not fit a small screen's work area with its title bar (its buttons
    // would lie below the bottom), or "" when it fits; its size goes to the test's output.
    static std::string FormTooLarge(const QWidget& form);
    // Why a shown window does not lie wholly on its screen's work area, or "" when it does.
    static std::string OffWorkArea(const QWidget& window);
    // Each caption of the shown form that its control cuts off fails the case, once.
    void CheckCaptions(const QWidget& form);
    // `enabled A,B,...` of a form line: "enabled:" and those of the named controls that are
    // enabled, in their order ("none" when none is), to [shown].
    void ShowEnabled(QWidget& form, const std::string& controls);
    // A left click at the middle of a control that is no button (a label that chooses a tool).
    static void ClickWidget(QWidget& w);
    // A list's current row, or else the widget's middle, double-clicked with the left button.
    static void DoubleClickWidget(QWidget& w);
    // `files NAME...`: files of the program folder shown in [files] when the script ends.
    void WatchFiles(const std::string& names);
    std::vector<std::string> FilesSection() const;
    // The lines of a file of the program folder, "NAME" or "NAME:FIRST-LAST", as [files] shows it.
    std::vector<std::string> FileLines(const std::string& watched) const;

    ScriptedUi& ui_;
    std::filesystem::path programDir_;
    std::unique_ptr<TMainForm> form_;
    std::unique_ptr<class TModalWatch> watch_;
    std::deque<TFormAnswer> forms_;
    std::vector<std::string> shown_;
    std::vector<std::string> errors_;
    std::set<std::string> clippedCaptions_;
    std::set<std::string> modelessFaults_;
    std::string skip_;
    std::vector<std::string> files_;
    std::size_t logStart_ = 0;
    std::size_t messageStart_ = 0;
    long double baseWidth_ = 0;
    bool stepped_ = false; // a line other than config has run
};
