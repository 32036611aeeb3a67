// Script lines for the layer panel, the menu items, modeless forms and keyboard shortcuts.
#include "e2e/DrawingText.h"
#include "e2e/ScriptRunner.h"
#include "mainwin/FormState.h"
#include "mainwin/MainForm.h"
#include "model/Global.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <cstdio>
#include <sstream>

namespace {

// Reports the state of the main window and its forms to a script, and drives the window with mouse
// and shortcut input. Widgets, actions and forms are looked up by object name, so the names in a
// script must match those set on the Qt objects. ShowMore picks the report, and the reports append
// lines to shown_; something they can't find becomes a line there too, so it is part of the
// output. PressWidget and Shortcut instead add a line with the script's line number to errors_ and
// send nothing when their target isn't usable.
std::string Hex(int bgr) {
    char buf[16];
    // The mask keeps the low 24 bits, so a value with its high byte set still prints as six
    // digits: -1 gives FFFFFF and 255 gives 0000FF.
    std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(bgr) & 0xFFFFFFU);
    return buf;
}

std::string Text(const QString& s) {
    return "\"" + s.toStdString() + "\"";
}

} // namespace

// True means the request was recognised, even if what it names is missing; false means no branch
// took it and shown_ is unchanged.
bool ScriptRunner::ShowMore(const std::string& what) {
    if (what == "layers") {
        ShowLayers();
        return true;
    }
    if (what == "panel") {
        ShowOpsPanel();
        return true;
    }
    if (what == "icons") {
        // The set shown and its visible item buttons: hint, and the down state of a toggle.
        std::string line = "icons: set " + std::to_string(MainForm.IconSet);
        for (int i = 1; i <= 19; ++i) {
            const auto* b =
                form_->findChild<QAbstractButton*>("SbtnMNUSelectItem" + QString::number(i));
            // isVisibleTo asks whether the button would show if the form did, so the answer
            // doesn't depend on the form itself being on screen.
            if (b != nullptr && b->isVisibleTo(form_.get())) {
                line += " | " + b->toolTip().toStdString() +
                        (b->isCheckable() ? (b->isChecked() ? " [down]" : " [up]") : "");
            }
        }
        shown_.push_back(line);
        return true;
    }
    // Splits at the first space only: "form A B" gives kind "form" and rest "A B". A request
    // without a space leaves rest empty, which the branches that need an argument refuse.
    const auto [kind, rest] = [&what] {
        const std::size_t sp = what.find(' ');
        return sp == std::string::npos ? std::pair{what, std::string()}
                                       : std::pair{what.substr(0, sp), what.substr(sp + 1)};
    }();
    if (kind == "menu" && !rest.empty()) {
        const auto* item = form_->findChild<QAction*>(QString::fromStdString(rest));
        // A top menu by its own name: the item that opens it.
        if (const auto* menu = form_->findChild<QMenu*>(QString::fromStdString(rest));
            item == nullptr && menu != nullptr) {
            item = menu->menuAction();
        }
        if (item == nullptr) {
            shown_.push_back("menu " + rest + ": missing");
            return true;
        }
        // PortableText keeps the shortcut's spelling the same on every platform. An action that
        // isn't checkable reads as unchecked.
        shown_.push_back("menu " + rest + ": " + Text(item->text()) + " shortcut " +
                         Text(item->shortcut().toString(QKeySequence::PortableText)) +
                         (item->isChecked() ? " checked" : " unchecked") +
                         (item->isEnabled() ? " enabled" : " disabled"));
        return true;
    }
    if (what == "texts") {
        for (const std::string& line : TextLines(TMainVars.DataStart)) {
            shown_.push_back("text " + line);
        }
        return true;
    }
    if (kind == "file" && !rest.empty()) {
        const std::vector<std::string> lines = FileLines(rest);
        shown_.insert(shown_.end(), lines.begin(), lines.end());
        return true;
    }
    if (kind == "form" && !rest.empty()) {
        ShowFormControls(rest);
        return true;
    }
    return false;
}

// show form NAME CONTROL...: each control's text, a line each, under "form NAME CONTROL:".
void ScriptRunner::ShowFormControls(const std::string& what) {
    // Names are split at white space, so neither a form's nor a control's name may contain any.
    std::istringstream in(what);
    std::string formName;
    in >> formName;
    std::vector<std::string> controls;
    for (std::string c; in >> c;) {
        controls.push_back(c);
    }
    QWidget* form = nullptr;
    // A form is a top-level window of its own, so the search covers the whole application; hidden
    // windows of the same name are passed over.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QString::fromStdString(formName) && top->isVisible()) {
            form = top;
        }
    }
    if (form == nullptr) {
        shown_.push_back("form " + what + ": not shown");
        return;
    }
    for (const std::string& control : controls) {
        QWidget* w = form->findChild<QWidget*>(QString::fromStdString(control));
        const QString text = w != nullptr ? ControlText(w) : QString("<missing>");
        shown_.push_back("form " + formName + " " + control + ":");
        // An empty text still splits into one empty part, so it shows as a line of two spaces
        // rather than as nothing.
        for (const QString& line : text.split('\n')) {
            shown_.push_back("  " + line.toStdString());
        }
    }
}

// Each row as the panel shows it: label, colour, shown, used (the black check), active mark.
void ScriptRunner::ShowLayers() {
    const TLayPanelView& v = MainForm.LayRows;
    // Combines the panel's view record (layer, colour, used) with the live labels (text, and
    // whether the check is visible). A missing check label reads as hidden.
    const auto row = [this](const TLayRowView& r, const QString& labelName, const QString& image,
                            bool active) {
        const auto* label = form_->findChild<QLabel*>(labelName);
        const auto* check = form_->findChild<QLabel*>(image);
        shown_.push_back(
            "layer " + std::to_string(r.Layer) + " " +
            (label != nullptr ? Text(label->text()) : std::string("<no label>")) + " " +
            Hex(r.Color) +
            (check != nullptr && check->isVisibleTo(form_.get()) ? " shown" : " hidden") +
            (r.Image != 0 ? " used" : " free") + (active ? " active" : ""));
    };
    // Rows counts from 0, but the widget names and Draw2Row count from 1: i = 0 reads Rows[0],
    // LbT1 and ImChT1, and is active when Draw2Row is 1.
    for (int i = 0; i < LayPanelRowCount; ++i) {
        const QString n = QString::number(i + 1);
        row(v.Rows[static_cast<std::size_t>(i)], "LbT" + n, "ImChT" + n,
            v.Draw2Visible && v.Draw2Row == i + 1);
    }
    // The order must match the indices of Special. Draw1Special counts from 0, so s = 1 reads
    // LbUpin and ImChUpin and is active when Draw1Special is 1.
    constexpr std::array<const char*, LayPanelSpecialCount> names = {"Mat", "Upin", "Koty", "Orig"};
    for (int s = 0; s < LayPanelSpecialCount; ++s) {
        const QString n = names[static_cast<std::size_t>(s)];
        row(v.Special[static_cast<std::size_t>(s)], "Lb" + n, "ImCh" + n,
            v.Draw1Visible && v.Draw1Special == s);
    }
}

// Any widget of the main window pressed and released with the button at its middle.
void ScriptRunner::PressWidget(int lineNo, const std::string& name, const std::string& button) {
    auto* w = form_->findChild<QWidget*>(QString::fromStdString(name));
    // An unknown button name becomes NoButton, which the check below refuses together with a
    // missing or hidden widget.
    const Qt::MouseButton b = button == "right"    ? Qt::RightButton
                              : button == "middle" ? Qt::MiddleButton
                              : button == "left"   ? Qt::LeftButton
                                                   : Qt::NoButton;
    if (w == nullptr || !w->isVisibleTo(form_.get()) || b == Qt::NoButton) {
        errors_.push_back("line " + std::to_string(lineNo) + ": no visible widget " + name +
                          " or no button left, right or middle");
        return;
    }
    const QPointF local = QRectF(w->rect()).center();
    const QPointF global = w->mapToGlobal(local);
    // The buttons argument is the state after the event: the button is held on the press and none
    // is on the release. sendEvent returns only once the widget has handled the press, so the
    // release always comes second.
    QMouseEvent press(QEvent::MouseButtonPress, local, global, b, b, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, b, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// A shortcut ("Ctrl+F") pressed on the main window as the keyboard would press it, so that Qt's
// shortcut map decides which item fires.
void ScriptRunner::Shortcut(int lineNo, const std::string& keys) {
    const QKeySequence seq = QKeySequence::fromString(QString::fromStdString(keys));
    if (seq.isEmpty()) {
        errors_.push_back("line " + std::to_string(lineNo) + ": no shortcut " + keys);
        return;
    }
    // After a modal dialog the window may not be active yet; shortcuts reach only the active one.
    form_->activateWindow();
    if (!QTest::qWaitForWindowActive(form_.get())) {
        errors_.push_back("line " + std::to_string(lineNo) + ": the main window is not active");
        return;
    }
    // Only the first key combination is pressed; the check for an empty sequence above makes
    // seq[0] valid.
    const QKeyCombination k = seq[0];
    QTest::keyClick(form_.get(), k.key(), k.keyboardModifiers());
}
