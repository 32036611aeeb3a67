/*
 * Drives the program's main window from a text script and gathers what it displays, logs and
 * draws. The constructor fills the program folder and starts the window; Run then hands the script
 * line by line to Step, which sends mouse and key events, adds to the report or queues answers for
 * dialogs still to come. A filter on the application notices a modal dialog being shown and has
 * AnswerForm work it with the next queued answer, so an answer must stand in the script before the
 * line that opens its dialog. Results collect in shown_ and errors_, which Transcript and Errors
 * turn into the final report after Run.
 */
#include "e2e/ScriptRunner.h"

#include "commands/CamCmds.h"
#include "commands/History.h"
#include "e2e/DrawingText.h"
#include "mainwin/FormState.h"
#include "mainwin/Main.h"
#include "mainwin/MainForm.h"
#include "mainwin/ViewMap.h"
#include "model/Global.h"
#include "model/UniLog.h"
#include "support/WaitFor.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string_view>
#include <unordered_map>

namespace fs = std::filesystem;

namespace {

constexpr int ViewPxPerInch = 96;
// The source folder macro has to expand to a string literal, because the path is joined to it by
// the compiler.
constexpr const char* ShippedComSet = LUMENARCH_SOURCE_DIR "/data/ComSet.cfg";
constexpr const char* ShippedDefaultCfg = LUMENARCH_SOURCE_DIR "/data/Default.cfg";
// Used in both directions: "file" and "restart" lines have it replaced by the real folder, and
// Transcript puts it back in place of that folder in the log.
constexpr const char* ProgramDirMark = "{dir}";
constexpr std::string_view AdrMark = "Adr:";
constexpr const char* TestDataMark = "{data}";
constexpr const char* PressPrefix = "press:";
// A form's button pressed, in its turn among the sets.
constexpr const char* ClickMark = "\x01click";
// The literal is in two pieces because a hex escape takes all hex digits that follow it: written
// as one, the d and b of the word would be read as part of the number.
constexpr const char* DblClickMark = "\x01"
                                     "dblclick";
// Which of the named controls are enabled, shown in its turn among the sets.
constexpr const char* EnabledMark = "\x01"
                                    "enabled";

// The first word of a line and the rest, blanks around both removed.
std::pair<std::string, std::string> SplitWord(const std::string& line) {
    const std::size_t b = line.find_first_not_of(" \t");
    // A blank line gives two empty strings, which Step takes as nothing to do.
    if (b == std::string::npos) {
        return {};
    }
    const std::size_t e = line.find_first_of(" \t", b);
    if (e == std::string::npos) {
        return {line.substr(b), {}};
    }
    // For "  click left 10 20" b is 2, e is 7 and r is 8, which gives "click" and "left 10 20".
    // Blanks between the words of the rest, and after them, stay in it.
    const std::size_t r = line.find_first_not_of(" \t", e);
    return {line.substr(b, e - b), r == std::string::npos ? std::string() : line.substr(r)};
}

// Splits at any white space and knows no quoting, so a value on a "form" line cannot hold a blank.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) {
        out.push_back(w);
    }
    return out;
}

// The quotes make an empty text or blanks at its ends visible in the report. Quotes inside the
// text are not escaped.
std::string Quoted(const QString& s) {
    return "\"" + s.toStdString() + "\"";
}

std::string OnOff(bool on) {
    return on ? "on" : "off";
}

// The L in the format must stay as long as the argument is a long double. A text over 63
// characters is cut by snprintf instead of running past buf.
std::string Fixed3(long double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3Lf", v);
    return buf;
}

// Step looks a word up here before it queues it, so an unknown answer ends as a "cannot run" error
// and not as an exception from at().
const std::map<std::string, int> AnswerWords = {
    {"ok", mrOk},         {"cancel", mrCancel}, {"abort", mrAbort}, {"retry", mrRetry},
    {"ignore", mrIgnore}, {"yes", mrYes},       {"no", mrNo},
};

const std::map<std::string, Qt::MouseButton> Buttons = {
    {"left", Qt::LeftButton},
    {"right", Qt::RightButton},
    {"middle", Qt::MiddleButton},
};

// The Qt key of a typed character; the form reads the character from the event's text.
int QtKeyOf(char32_t c) {
    // Qt numbers its letter keys by the capitals, so 'l' becomes Key_A + 11, which is Key_L. A
    // typed 'L' reaches the same key through the next branch, where the character code is the key
    // code.
    if (c >= 'a' && c <= 'z') {
        return Qt::Key_A + static_cast<int>(c - 'a');
    }
    if (c >= ' ' && c < 0x7F) {
        return static_cast<int>(c);
    }
    return Qt::Key_unknown;
}

// Tries the widget kinds one after the other and stores the value in the way of the first that
// fits. A widget of another kind is left as it is.
void SetControl(QWidget* w, const std::string& value) {
    const QString v = QString::fromStdString(value);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(v);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        m->setPlainText(v);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // "#N" picks item N (from 0), for items with blanks.
        bool byIndex = false;
        // "#3" gives index 3. With "#abc" the conversion fails, byIndex stays false and the whole
        // value is looked for as an item's text.
        const int index = v.startsWith('#') ? v.mid(1).toInt(&byIndex) : -1;
        byIndex ? c->setCurrentIndex(index) : c->setCurrentText(v);
    } else if (auto* s = qobject_cast<QSpinBox*>(w)) {
        // A text that is no whole number becomes 0, and the spin box then holds the value to its
        // own range.
        s->setValue(v.toInt());
    } else if (auto* d = qobject_cast<QDoubleSpinBox*>(w)) {
        d->setValue(v.toDouble());
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        // Values other than "1" and "true" uncheck the button.
        b->setChecked(value == "1" || value == "true");
    }
}

} // namespace

// The reading counterpart of SetControl, used for the "print" entries of a form line. The first
// kind that fits decides; labels, tables and tab pages can be read here though SetControl does not
// set them.
QString ControlText(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        return e->text();
    }
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        return m->toPlainText();
    }
    if (auto* l = qobject_cast<QLabel*>(w)) {
        return l->text();
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        return c->currentText();
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        return b->isChecked() ? "checked" : "unchecked";
    }
    if (auto* t = qobject_cast<QTableWidget*>(w)) {
        return TableText(*t);
    }
    if (auto* pages = qobject_cast<QTabWidget*>(w)) {
        return pages->tabText(pages->currentIndex());
    }
    // Reached only by widgets of none of the kinds above. A property that was not set reads as
    // invalid, and such a widget gives an empty text.
    if (w->property(ProgressTrace).isValid()) {
        return w->property(ProgressTrace).toStringList().join(' ');
    }
    return {};
}

// A window of its own that leaves the others usable (the information window, the log viewer),
// not a menu, a tip or the like.
bool IsModeless(const QObject* watched) {
    const auto* w = qobject_cast<const QWidget*>(watched);
    // The cast gives null for objects that are not widgets, which the application-wide filter
    // meets too.
    if (w == nullptr || !w->isWindow() || w->isModal()) {
        return false;
    }
    // Menus, tips and splash screens are windows to Qt as well; their type tells them apart.
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool;
}

// Answers every modal dialog once it is shown, from inside its own event loop; measures every
// modeless window as it is shown and each time its size changes.
class TModalWatch : public QObject {
public:
    explicit TModalWatch(ScriptRunner& runner) : runner_(runner) {}

protected:
    // Installed on the application, so it sees the events of its objects in the GUI thread. It
    // only takes note and passes each event on to the base class, which does not swallow it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (event->type() == QEvent::Show && dialog != nullptr && dialog->isModal()) {
            // The zero timer fires once control is back in an event loop, which for a dialog run
            // with exec() is the dialog's own. AnswerForm can therefore close the dialog from
            // inside and let exec() return. With the dialog as context, the call is dropped if the
            // dialog is destroyed first.
            QTimer::singleShot(0, dialog, [this, dialog] { runner_.AnswerForm(dialog); });
        }
        if ((event->type() == QEvent::Show || event->type() == QEvent::Resize) &&
            IsModeless(watched)) {
            auto* w = static_cast<QWidget*>(watched);
            // Put off in the same way, so that the handling of the show or resize event is
            // finished before the window is measured.
            QTimer::singleShot(0, w, [this, w] { runner_.CheckModeless(*w); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The runner owns this object through watch_, so the reference stays valid for as long as the
    // watch lives.
    ScriptRunner& runner_;
};

// Reads text made of "[name]" lines, each followed by its content. Lines before the first heading
// are dropped, and a heading that comes twice adds to the same section. "[]" is too short for a
// heading and counts as content.
TSections ParseSections(const std::string& text) {
    TSections sections;
    std::vector<std::string>* current = nullptr;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
            // The pointer is set anew at the one place that can add a section, so an insertion
            // cannot leave it pointing at a moved one.
            current = &sections[line.substr(1, line.size() - 2)];
        } else if (current != nullptr) {
            current->push_back(line);
        }
    }
    for (auto& [name, lines] : sections) {
        // Blank lines at a section's end merely separate it from the next heading; those between
        // its lines are kept.
        while (!lines.empty() && lines.back().empty()) {
            lines.pop_back();
        }
    }
    return sections;
}

// Writes the form that ParseSections reads. A section with no lines still gets its heading. Blank
// lines at a section's end are written but lost on reading back, so {"a", ""} returns as {"a"}.
std::string SectionsText(const TSections& sections) {
    std::string out;
    for (const auto& [name, lines] : sections) {
        out += "[" + name + "]\n";
        for (const std::string& line : lines) {
            out += line + "\n";
        }
    }
    return out;
}

// The order matters: shipped files first, the fixture over them, then the event filter, and the
// window last, since it starts from what the folder holds. Failures go to errors_ and do not stop
// the start.
ScriptRunner::ScriptRunner(ScriptedUi& ui, fs::path programDir, const fs::path& fixtureDir)
    : ui_(ui), programDir_(std::move(programDir)), watch_(std::make_unique<TModalWatch>(*this)) {
    // The program is installed with its command table and settings beside it, as a user's
    // first start finds them.
    for (const char* shipped : {ShippedComSet, ShippedDefaultCfg}) {
        std::error_code ec;
        const fs::path name = fs::path(shipped).filename();
        // With an error code given, a failed copy is reported through ec and not thrown, so the
        // remaining files still get their turn.
        fs::copy_file(shipped, programDir_ / name, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            errors_.push_back(name.string() + " not installed: " + ec.message());
        }
    }
    std::error_code ec;
    fs::copy(fs::path(LUMENARCH_SOURCE_DIR) / "data" / "Img", programDir_ / "Img",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) {
        errors_.push_back("toolbar images not installed: " + ec.message());
    }
    // Copied after the shipped files, so a fixture's own Default.cfg or ComSet.cfg replaces the
    // shipped one. An empty path or one that is not a folder means that there is no fixture.
    if (!fixtureDir.empty() && fs::is_directory(fixtureDir)) {
        fs::copy(fixtureDir, programDir_,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
        if (ec) {
            errors_.push_back("fixture not copied: " + ec.message());
        }
    }
    // Must come before StartForm: a modal dialog shown during the start would otherwise wait for a
    // user. No form answer is queued at this point, so such a dialog is rejected and reported.
    qApp->installEventFilter(watch_.get());
    StartForm({});
}

// The program started (again) in the program folder with these command-line parameters.
void ScriptRunner::StartForm(const std::vector<std::string>& params) {
    // The old window is destroyed before the new one is built. The assignment below would
    // otherwise construct the new one while the old is still alive, with both working on the same
    // globals.
    form_.reset();
    const TStartEnv env{programDir_.string(), programDir_.string(), ViewPxPerInch};
    form_ = std::make_unique<TMainForm>(env, params);
    // The rest of the program's start, as its main function runs it.
    CreateRemainingForms();
    ReadStyleFile();
    form_->show();
    WaitFor([this] { return Started(); });
    Settle();
    // Taken once the start has settled, as the width that counts as zoom x1. A restart measures it
    // again, so "show view" compares with the latest start.
    baseWidth_ = Glob.ZoomMax.x - Glob.ZoomMin.x;
}

ScriptRunner::~ScriptRunner() {
    // The members are destroyed after this body. With the filter gone, events raised while the
    // window closes down no longer reach a runner that is half destroyed.
    qApp->removeEventFilter(watch_.get());
}

// The condition StartForm waits for. It reads the global MainForm and not form_, and both parts
// must hold.
bool ScriptRunner::Started() const {
    return MainForm.Ready && !MainForm.Timer2Enabled;
}

void ScriptRunner::Run(const std::string& script) {
    // Comes first because it can start the window again. The two marks below are taken after it,
    // so that Transcript leaves out what the start itself logged and reported.
    ApplyConfig(script);
    logStart_ = LogLines().size();
    messageStart_ = ui_.Messages.size();
    std::istringstream in(script);
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank lines and comments are counted too, so the number in an error is the line's place
        // in the script.
        ++lineNo;
        // getline cuts at the line feed only. A carriage return left by CR LF ends would stick to
        // the last word, and "escape" would not be recognised.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        Step(lineNo, line);
        // The events a step has posted are handled before the next step, which may depend on what
        // they change.
        Settle();
    }
    // The main window's panels and the modeless windows as the script leaves them.
    if (form_ != nullptr && form_->isVisible()) {
        CheckCaptions(*form_);
    }
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (IsModeless(top)) {
            CheckModeless(*top);
        }
    }
}

// Runs one script line by its first word. A line that cannot be run is noted in errors_ with its
// number and the script goes on, so one run can report several mistakes.
void ScriptRunner::Step(int lineNo, const std::string& line) {
    const auto [word, rest] = SplitWord(line);
    if (word.empty() || word.front() == '#') {
        return;
    }
    // Set by the first line that is not "config" and kept from then on. Blank lines and comments
    // have returned above, so they may stand before a config line.
    stepped_ = stepped_ || word != "config";
    if (word == "type") {
        TypeText(rest);
        Key(Qt::Key_Return, "\r");
    } else if (word == "keys") {
        TypeText(rest);
    } else if (word == "enter") {
        Key(Qt::Key_Return, "\r");
    } else if (word == "escape") {
        Key(Qt::Key_Escape, "\x1b");
    } else if (word == "backspace") {
        Key(Qt::Key_Backspace, "\b");
    } else if (word == "click") {
        const auto [button, coords] = SplitWord(rest);
        Click(lineNo, button, coords);
    } else if (word == "drag") {
        Drag(lineNo, rest);
    } else if (word == "menu") {
        Menu(lineNo, rest);
    } else if (word == "move") {
        Move(lineNo, rest);
    } else if (word == "button") {
        const auto [name, button] = SplitWord(rest);
        // One word names a button of the main window; with two, both go to PressWidget.
        button.empty() ? Button(lineNo, name) : PressWidget(lineNo, name, button);
    } else if (word == "shortcut") {
        Shortcut(lineNo, rest);
    } else if (word == "color") {
        // Base 0 lets the prefix choose the number system: "255" and "0xFF" give the same value,
        // while "010" is octal and gives 8.
        ui_.Colors.push_back(static_cast<int>(std::strtol(rest.c_str(), nullptr, 0)));
    } else if (word == "show") {
        Show(lineNo, rest);
    } else if (word == "answer" && AnswerWords.count(rest) != 0) {
        // Answers, inputs, file names, filters and colors are only queued here. They must stand
        // before the line that makes the program ask for them.
        ui_.Answers.push_back(AnswerWords.at(rest));
    } else if (word == "input") {
        ui_.Inputs.push_back(rest);
    } else if (word == "file") {
        std::string name = rest;
        // Only the first mark in the name is replaced.
        if (const std::size_t at = name.find(ProgramDirMark); at != std::string::npos) {
            name.replace(at, std::string(ProgramDirMark).size(), programDir_.string());
        }
        // The test fixtures, read in place.
        if (const std::size_t at = name.find(TestDataMark); at != std::string::npos) {
            name.replace(at, std::string(TestDataMark).size(), LUMENARCH_TEST_DATA);
        }
        ui_.FileNames.push_back(name);
    } else if (word == "restart") {
        std::string param = rest;
        if (const std::size_t at = param.find(ProgramDirMark); at != std::string::npos) {
            param.replace(at, std::string(ProgramDirMark).size(), programDir_.string());
        }
        // The whole rest of the line is one parameter, blanks included. With nothing after the
        // word, the program starts without parameters.
        StartForm(param.empty() ? std::vector<std::string>{} : std::vector<std::string>{param});
    } else if (word == "filter") {
        ui_.FilterIndexes.push_back(std::atoi(rest.c_str()));
    } else if (word == "form") {
        QueueForm(lineNo, rest);
    } else if (word == "item") {
        ListItem(lineNo, rest);
    } else if (word == "regen") {
        Regen(lineNo, rest);
    } else if (word == "gcode") {
        Gcode(lineNo, rest);
    } else if (word == "dxf") {
        Dxf(lineNo, rest);
    } else if (word == "port") {
        Port(lineNo, rest);
    } else if (word == "install") {
        Install(lineNo, rest);
    } else if (word == "config") {
        // Read before the window started again (ApplyConfig); only leading ones count.
        if (stepped_) {
            errors_.push_back("line " + std::to_string(lineNo) +
                              ": config only before the first step");
        }
    } else if (word == "close") {
        form_->close();
    } else if (word == "files") {
        WatchFiles(rest);
    } else if (word == "copy") {
        // A file of the program folder copied under another name there (a marker or a news
        // file that only the next start may find).
        const auto [from, to] = SplitWord(rest);
        std::error_code ec;
        std::filesystem::copy_file(programDir_ / from, programDir_ / to,
                                   std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) {
            errors_.push_back("line " + std::to_string(lineNo) + ": cannot copy " + rest);
        }
    } else if (word == "wait" && std::atoi(rest.c_str()) > 0) {
        // qWait keeps the event loop running, so timers fire in the meantime. Zero, a negative
        // number or a text fails the condition above and ends as an error.
        QTest::qWait(std::atoi(rest.c_str()));
    } else {
        errors_.push_back("line " + std::to_string(lineNo) + ": cannot run \"" + line + "\"");
    }
}

void ScriptRunner::TypeText(const std::string& text) {
    // Going by code points sends a character outside Qt's 16-bit range as one key with its full
    // text, and not as two halves.
    for (const char32_t c : QString::fromStdString(text).toUcs4()) {
        Key(QtKeyOf(c), QString::fromUcs4(&c, 1).toStdString());
    }
}

// A key goes where the keyboard focus is, as a user's would; the main window when no widget of
// it has the focus.
void ScriptRunner::Key(int qtKey, const std::string& text) {
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr || target->window() != form_.get()) {
        target = form_.get();
    }
    const QString t = QString::fromStdString(text);
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, t);
    // sendEvent runs the handlers before it returns. If the key opens a dialog with exec(), this
    // call comes back only after AnswerForm has dealt with that dialog.
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, t);
    QApplication::sendEvent(target, &release);
}

// The view's local pixel of the world point "X Y" (or "X,Y"); false when coords holds none.
bool ScriptRunner::ViewPixel(const std::string& coords, QPointF& local) const {
    std::string xy = coords;
    // Makes "10,20" and "10 20" the same. Text after the second number is not looked at.
    std::replace(xy.begin(), xy.end(), ',', ' ');
    std::istringstream in(xy);
    long double x = 0;
    long double y = 0;
    if (!(in >> x >> y)) {
        return false;
    }
    const TPoint p = WorldToPixel({x, y});
    // WorldToPixel counts from the corner of the view's parent, so the view's own position is
    // taken off: pixel (300, 200) with the view at (50, 40) gives (250, 160).
    local = QPointF(p.X, p.Y) - QPointF(form_->View().pos());
    return true;
}

void ScriptRunner::MovePointer(const QPointF& local) {
    TViewWidget& view = form_->View();
    // A move is caused by no button and here none is held, so the view sees plain hovering. Click
    // and Drag call this first, so that the view knows the pointer's place before the press.
    QMouseEvent move(QEvent::MouseMove, local, view.mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    Settle();
}

void ScriptRunner::Move(int lineNo, const std::string& coords) {
    QPointF local;
    if (!ViewPixel(coords, local)) {
        errors_.push_back("line " + std::to_string(lineNo) + ": move needs a world point");
        return;
    }
    MovePointer(local);
}

// The pointer moves to the world point's pixel of the view, then the button goes down and up.
void ScriptRunner::Click(int lineNo, const std::string& button, const std::string& coords) {
    QPointF local;
    const auto b = Buttons.find(button);
    if (b == Buttons.end() || !ViewPixel(coords, local)) {
        errors_.push_back("line " + std::to_string(lineNo) +
                          ": click needs left, right or "
                          "middle and a world point");
        return;
    }
    MovePointer(local);
    TViewWidget& view = form_->View();
    const QPointF global = view.mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, b->second, b->second,
                      Qt::NoModifier);
    QApplication::sendEvent(&view, &press);
    Settle();
    // The release names the button that caused it but no longer lists it among those held, as Qt
    // does for a real mouse.
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, b->second, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&view, &release);
}

// drag X1 Y1 X2 Y2: the left button pressed at the first world point, the pointer moved with it
// held to the second and released there (a selection window).
void ScriptRunner::Drag(int lineNo, const std::string& coords) {
    const std::vector<std::string> w = Words(coords);
    QPointF from;
    QPointF to;
    // The word count is tested first, since the indexes after it rely on four words. "10,20 30,40"
    // makes only two words and is refused, although ViewPixel itself would take a comma.
    if (w.size() != 4 || !ViewPixel(w[0] + " " + w[1], from) || !ViewPixel(w[2] + " " + w[3], to)) {
        errors_.push_back("line " + std::to_string(lineNo) + ": drag needs two world points");
        return;
    }
    MovePointer(from);
    TViewWidget& view = form_->View();
    QMouseEvent press(QEvent::MouseButtonPress, from, view.mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &press);
    Settle();
    // No button causes the move, but the left one is listed as held; that is what sets this apart
    // from the hovering of MovePointer.
    QMouseEvent move(QEvent::MouseMove, to, view.mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    Settle();
    QMouseEvent release(QEvent::MouseButtonRelease, to, view.mapToGlobal(to), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &release);
}

void ScriptRunner::Menu(int lineNo, const std::string& name) {
    // Looks the item up by its object name and not by its caption. trigger() runs the connected
    // handlers before it returns.
    auto* item = form_->findChild<QAction*>(QString::fromStdString(name));
    if (item == nullptr) {
        errors_.push_back("line " + std::to_string(lineNo) + ": no menu item " + name);
        return;
    }
    item->trigger();
}

// A button of the main window pressed and released with the left mouse button at its middle.
void ScriptRunner::Button(int lineNo, const std::string& name) {
    auto* button = form_->findChild<QAbstractButton*>(QString::fromStdString(name));
    // isVisible() is false as well when a parent is hidden, for example a button on a panel that
    // is not shown.
    if (button == nullptr || !button->isVisible()) {
        errors_.push_back("line " + std::to_string(lineNo) + ": no visible button " + name);
        return;
    }
    // The middle is taken in floating point: a button 25 pixels wide is pressed at 12.5, without
    // rounding.
    const QPointF local = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(button, &release);
}

bool ScriptRunner::SaveSnapshot(const std::filesystem::path& file) const {
    // grab() renders the widget itself, so other windows over it do not appear. The format is
    // given, so the file's extension does not decide it; a failed save returns false.
    return form_->grab().save(QString::fromStdString(file.string()), "PNG");
}

std::string ScriptRunner::LabelText(const char* name) const {
    const auto* label = form_->findChild<QLabel*>(name);
    // A missing label shows as "<no NAME>" in the report, so the mistake is seen there and the run
    // goes on.
    return label != nullptr ? Quoted(label->text()) : std::string("<no ") + name + ">";
}

void ScriptRunner::Show(int lineNo, const std::string& what) {
    if (what == "line") {
        shown_.push_back("ComLine1: " + LabelText("ComLine1"));
        shown_.push_back("ComLine2: " + LabelText("ComLine2"));
    } else if (what == "readout") {
        shown_.push_back("LabelParam: " + LabelText("LabelParam"));
        shown_.push_back("LabelCoord: " + LabelText("LabelCoord"));
    } else if (what == "command") {
        // Idle needs both a step count of -1 and an empty name; otherwise the name and the step
        // are shown, even if one of them looks idle.
        shown_.push_back(TMainVars.ComCnt == -1 && TMainVars.Command[0].empty()
                             ? std::string("command: idle")
                             : "command: " + TMainVars.Command[0] + " step " +
                                   std::to_string(TMainVars.ComCnt));
    } else if (what == "view") {
        // Both corners of the limits must lie inside the visible range; limits that just touch its
        // edge count as in view.
        const bool limitsIn = Glob.ZoomMin.x <= Glob.MinLim.x && Glob.ZoomMin.y <= Glob.MinLim.y &&
                              Glob.ZoomMax.x >= Glob.MaxLim.x && Glob.ZoomMax.y >= Glob.MaxLim.y;
        // A menu item that is not found reads as "off".
        const auto checked = [this](const char* name) {
            const auto* item = form_->findChild<QAction*>(name);
            return item != nullptr && item->isChecked();
        };
        // The zoom is the width at the start divided by the width now: 400 units at first and 100
        // now show as x4.000.
        shown_.push_back("view: zoom x" + Fixed3(baseWidth_ / (Glob.ZoomMax.x - Glob.ZoomMin.x)) +
                         (limitsIn ? ", limits in view" : ", limits partly out of view") +
                         ", grid " + OnOff(checked("GridOnMnu")) + ", snap " +
                         OnOff(checked("SnapOnMnu")) + ", ortho " + OnOff(checked("OrthoOnMnu")));
    } else if (what == "undo") {
        const auto* item = form_->findChild<QAction*>("UndoMnu");
        shown_.push_back(item == nullptr ? std::string("UndoMnu: missing")
                                         : std::string("UndoMnu: ") +
                                               (item->isEnabled() ? "enabled " : "disabled ") +
                                               Quoted(item->text()));
    } else if (what == "ops") {
        ShowOps();
    } else if (what == "links") {
        ShowLinks();
    } else if (what == "drawing") {
        ShowDrawing();
    } else if (what == "history") {
        for (const std::string& line : HistoryLines()) {
            shown_.push_back("history: \"" + line + "\"");
        }
    } else if (what == "errors") {
        ShowErrors();
    } else if (!ShowMore(what)) {
        errors_.push_back("line " + std::to_string(lineNo) + ": cannot show \"" + what + "\"");
    }
}

// One line per operation: the drawing-list places (from 1) of its sources and paths, "gone" for a
// link to a record the drawing does not hold, and its climb-milling flag.
void ScriptRunner::ShowLinks() {
    // A group member's place follows its group's ("3.2").
    const std::unordered_map<Adresa, std::string> places = DrawingPlaces(TMainVars.DataStart);
    // The places are worked out once above, so each link costs one lookup. An address the drawing
    // does not hold is not in the table.
    const auto place = [&places](Adresa a) {
        const auto it = places.find(a);
        return it == places.end() ? std::string("gone") : it->second;
    };
    for (int k = 0; k < TOpList.CamCnt; ++k) {
        const TCamOp& op = TOpList.Cam[static_cast<std::size_t>(k)];
        std::string line = "links " + std::to_string(k) + ": sources";
        for (int i = 0; i < op.ParCnt; ++i) {
            line += " " + place(op.Parents[static_cast<std::size_t>(i)]);
        }
        line += " paths";
        for (int i = 0; i < op.ChilCnt; ++i) {
            line += " " + place(op.Childs[static_cast<std::size_t>(i)]);
        }
        shown_.push_back(line + (op.Sousledne ? " climb" : " conventional"));
    }
}

// regen contour|pocket|surface|layer|num N: the operation N (or the operations of layer N)
// regenerated from its record.
void ScriptRunner::Regen(int lineNo, const std::string& what) {
    const auto [kind, number] = SplitWord(what);
    const std::function<void(int)> regen = RegenByKind(kind);
    // An unknown kind gives an empty function, which must be caught here because calling one
    // throws.
    if (!regen || number.empty()) {
        errors_.push_back("line " + std::to_string(lineNo) + ": cannot regen \"" + what + "\"");
        return;
    }
    const int n = std::stoi(number);
    // Both values are captured by copy, so the call does not depend on this method's locals.
    form_->RunInput([regen, n] { regen(n); });
}

// form NAME [set CONTROL=VALUE]... [print CONTROL]... ok|cancel|escape|press:BUTTON
void ScriptRunner::QueueForm(int lineNo, const std::string& formLine) {
    const std::vector<std::string> w = Words(formLine);
    TFormAnswer answer;
    bool valid = w.size() >= 2;
    // Takes the words in pairs between the name and the closing word. In "Dlg set Edit1=5 ok" the
    // pair starts at 1; at 3 only "ok" is left and the loop ends.
    for (std::size_t i = 1; valid && i + 1 < w.size(); i += 2) {
        const std::size_t eq = w[i + 1].find('=');
        if (w[i] == "set" && eq != std::string::npos) {
            // Split at the first "=", so the value may hold further ones or be empty.
            answer.Sets.emplace_back(w[i + 1].substr(0, eq), w[i + 1].substr(eq + 1));
        } else if (w[i] == "print") {
            // Prints have a list of their own and are read after the sets and clicks, wherever
            // they stand on the line.
            answer.Prints.push_back(w[i + 1]);
        } else if (w[i] == "click") {
            // Clicks share the list of the sets, with a mark for a value, so that they run in the
            // order written.
            answer.Sets.emplace_back(w[i + 1], ClickMark);
        } else if (w[i] == "dblclick") {
            answer.Sets.emplace_back(w[i + 1], DblClickMark);
        } else if (w[i] == "enabled") {
            answer.Sets.emplace_back(w[i + 1], EnabledMark);
        } else {
            valid = false;
        }
    }
    // A name, pairs and a closing word make an even count. An empty line has already made valid
    // false, so back() is not called on an empty list.
    valid = valid && w.size() % 2 == 0 &&
            (w.back() == "ok" || w.back() == "cancel" || w.back() == "escape" ||
             w.back().rfind(PressPrefix, 0) == 0);
    if (!valid) {
        errors_.push_back("line " + std::to_string(lineNo) +
                          ": form needs a name, set/print "
                          "pairs and ok, cancel or escape");
        return;
    }
    answer.Name = w.front();
    answer.Close = w.back();
    forms_.push_back(std::move(answer));
}

void ScriptRunner::AnswerForm(QWidget* form) {
    auto* dialog = qobject_cast<QDialog*>(form);
    const std::string name = form->objectName().toStdString();
    // Answers are used strictly in the order queued. On a mismatch the answer stays in the queue
    // and the dialog is rejected, as it would otherwise hold up the script.
    if (forms_.empty() || forms_.front().Name != name) {
        errors_.push_back("form " + name + " shown with no answer for it");
        if (dialog != nullptr) {
            dialog->reject();
        }
        return;
    }
    // Copied and taken off the queue before the controls are worked: a click below may open
    // another dialog, which enters this method again and must find its own answer in front.
    const TFormAnswer answer = forms_.front();
    forms_.pop_front();
    if (const std::string why = FormTooLarge(*form); !why.empty()) {
        errors_.push_back("form " + name + " " + why);
    }
    CheckCaptions(*form);
    RecordProgress(form);
    for (const auto& [control, value] : answer.Sets) {
        if (value == EnabledMark) {
            ShowEnabled(*form, control);
            continue;
        }
        if (value != ClickMark && value != DblClickMark) {
            // An empty result means the control was set, "?" hands it on to the search by object
            // name below, and other texts are errors to report.
            const std::string why = SetFormControl(*form, control, value);
            if (why.empty()) {
                Settle();
                continue;
            }
            if (why != "?") {
                errors_.push_back("form " + name + " " + why);
                continue;
            }
        }
        auto* w = form->findChild<QWidget*>(QString::fromStdString(control));
        if (w == nullptr) {
            errors_.push_back("form " + name + " has no control " + control);
            continue;
        }
        auto* button = qobject_cast<QAbstractButton*>(w);
        if (value == DblClickMark) {
            DoubleClickWidget(*w);
            Settle();
        } else if (value == ClickMark && button != nullptr) {
            // click() runs the button's handlers directly; other widgets have no such call and go
            // through ClickWidget.
            button->click();
            Settle();
        } else if (value == ClickMark) {
            ClickWidget(*w);
            Settle();
        } else {
            // Reached only by a plain value that SetFormControl answered with "?".
            SetControl(w, value);
        }
    }
    for (const std::string& control : answer.Prints) {
        shown_.push_back("form " + name + " " + control + ":");
        // The control may name a single cell, whose text is then the whole output; otherwise the
        // widget itself is read.
        if (std::string cell; FormCellText(*form, control, cell)) {
            shown_.push_back("  " + cell);
            continue;
        }
        auto* w = form->findChild<QWidget*>(QString::fromStdString(control));
        const QString text = w != nullptr ? ControlText(w) : QString("<missing>");
        // Empty lines are left out, so an empty control shows just its heading.
        for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
            shown_.push_back("  " + line.toStdString());
        }
    }
    // A form that one of its own clicks has closed (a double click that opens) is not closed
    // again.
    if (dialog != nullptr && !dialog->isVisible()) {
        return;
    }
    // The page the sets and clicks have brought up.
    CheckCaptions(*form);
    if (answer.Close.rfind(PressPrefix, 0) == 0) {
        // The form's own button clicked, so that its handler runs as a user's click would.
        const QString button =
            QString::fromStdString(answer.Close.substr(std::strlen(PressPrefix)));
        auto* b = form->findChild<QAbstractButton*>(button);
        if (b == nullptr) {
            errors_.push_back("form " + name + " has no button " + button.toStdString());
            if (dialog != nullptr) {
                dialog->reject();
            }
            return;
        }
        b->click();
    } else if (answer.Close == "escape") {
        // The focused control gets Escape first, as it may use the key itself. If it ignores the
        // key, Qt passes it up through the parents to the dialog.
        QWidget* target = form->focusWidget() != nullptr ? form->focusWidget() : form;
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(target, &esc);
    } else if (dialog != nullptr) {
        // OK is the form's own OK button when it has one, so that its checks and stores run.
        auto* ok = form->findChild<QAbstractButton*>("BitBtnOK");
        if (answer.Close == "ok" && ok != nullptr) {
            ok->click();
        } else {
            // Used for "cancel", and for "ok" on a form without a BitBtnOK, where accept() closes
            // it directly.
            answer.Close == "ok" ? dialog->accept() : dialog->reject();
        }
    }
    // A form whose checks refuse its OK stays open and would wait for a user for ever.
    Settle();
    if (dialog != nullptr && dialog->isVisible()) {
        errors_.push_back("form " + name + " stayed open after " + answer.Close +
                          " (its checks refused it)");
        dialog->reject();
    }
}

// Handles what is pending now and returns. It does not wait for timers that are not yet due;
// "wait" lines and WaitFor do that.
void ScriptRunner::Settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Builds the sections of the report. Messages and log lines count from the marks Run has set,
// while drawing, files and operations are read at the time of the call, so it belongs after Run.
TSections ScriptRunner::Transcript(const std::vector<std::string>& logMessages) const {
    TSections out;
    out["shown"] = shown_;
    out["messages"].assign(ui_.Messages.begin() + static_cast<std::ptrdiff_t>(messageStart_),
                           ui_.Messages.end());
    // A record's address differs from run to run: a message that names one shows "Adr:#".
    for (std::string& m : out["messages"]) {
        for (std::size_t at = m.find(AdrMark); at != std::string::npos; at = m.find(AdrMark, at)) {
            at += AdrMark.size();
            const std::size_t end = m.find_first_not_of("0123456789", at);
            // Puts "#" in place of the digits after the mark: "Adr:1234 x" becomes "Adr:# x". The
            // search goes on behind the mark, so the same one is not found again.
            m.replace(at, (end == std::string::npos ? m.size() : end) - at, "#");
        }
    }
    // A log shorter than the mark would put the first iterator past the end. It is skipped, and
    // the loop below then creates an empty section.
    if (logStart_ <= logMessages.size()) {
        out["log"].assign(logMessages.begin() + static_cast<std::ptrdiff_t>(logStart_),
                          logMessages.end());
    }
    // The program folder is a fresh one in every run: its name shows as {dir}.
    const std::string dir = programDir_.string();
    for (std::string& line : out["log"]) {
        for (std::size_t at = line.find(dir); at != std::string::npos; at = line.find(dir, at)) {
            line.replace(at, dir.size(), ProgramDirMark);
        }
    }
    out["drawing"] = DrawingLines(TMainVars.DataStart);
    out["files"] = FilesSection();
    out["ops"] = OpsLines();
    return out;
}

std::vector<std::string> ScriptRunner::Errors() const {
    // Works on a copy, so a second call does not report the leftovers twice.
    std::vector<std::string> out = errors_;
    // An answer still queued means that the program did not ask where the script expected it to.
    // Without this, a dialog that failed to open would go unnoticed.
    const auto left = [&out](std::size_t n, const char* what) {
        if (n != 0) {
            out.push_back(std::to_string(n) + " " + what + " left unused");
        }
    };
    left(ui_.Answers.size(), "answers");
    left(ui_.Inputs.size(), "inputs");
    left(ui_.FileNames.size(), "file names");
    left(ui_.FilterIndexes.size(), "filter entries");
    left(forms_.size(), "form answers");
    return out;
}
