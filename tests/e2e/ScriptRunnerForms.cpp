// The form controls a `form` line sets beyond edits and buttons (grid cells, tab bars, list
// rows, tree nodes), and the `[files]` section of files the program wrote (ScriptRunner.h).
#include "e2e/ScriptRunner.h"
#include "mainwin/MainForm.h"
#include "platform/SafeFile.h"
#include "platform/qt/FitToScreen.h"
#include "support/Captions.h"
#include "tools/ToolFileText.h"

#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <iostream>
#include <sstream>

namespace {

// "NAME[r,c]" -> NAME, r, c.
bool SplitCell(const std::string& control, std::string& name, int& row, int& col) {
    // For "Grid[2,3]" the bracket is at 4 and the comma at 6, giving "Grid", 2 and 3; atoi stops
    // at the closing bracket. On false the outputs stay untouched, and the callers then take the
    // text as a plain control name.
    const std::size_t open = control.find('[');
    const std::size_t comma = control.find(',', open);
    if (open == std::string::npos || comma == std::string::npos || control.back() != ']') {
        return false;
    }
    name = control.substr(0, open);
    row = std::atoi(control.substr(open + 1, comma - open - 1).c_str());
    col = std::atoi(control.substr(comma + 1).c_str());
    return true;
}

// A tab by its caption, else by its index.
int TabIndex(const QTabBar& bar, const QString& value) {
    // Captions go first, so a tab captioned "2" wins over the tab with index 2. A number is
    // returned without a range check, which is left to the caller.
    for (int i = 0; i < bar.count(); ++i) {
        if (bar.tabText(i) == value) {
            return i;
        }
    }
    bool ok = false;
    const int i = value.toInt(&ok);
    return ok ? i : -1;
}

// A tree node by its captions from the top, "/" between levels; "#N" is the level's node N
// (from 0), for captions with blanks.
QTreeWidgetItem* TreeNode(const QTreeWidget& tree, const QString& path) {
    // A null node stands for the level above the top nodes. For "a/#1" the first pass finds the
    // top node "a", the second takes its child 1. A level without a match ends the search with
    // null.
    QTreeWidgetItem* node = nullptr;
    for (const QString& caption : path.split('/')) {
        QTreeWidgetItem* next = nullptr;
        const int n = node == nullptr ? tree.topLevelItemCount() : node->childCount();
        bool byIndex = false;
        // When no number follows "#", byIndex stays false and the whole word is compared as a
        // caption.
        const int index = caption.startsWith('#') ? caption.mid(1).toInt(&byIndex) : -1;
        for (int i = 0; i < n && next == nullptr; ++i) {
            QTreeWidgetItem* c = node == nullptr ? tree.topLevelItem(i) : node->child(i);
            if (byIndex ? i == index : c->text(0) == caption) {
                next = c;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        node = next;
    }
    return node;
}

} // namespace

std::string ScriptRunner::SetFormControl(QWidget& form, const std::string& control,
                                         const std::string& value) {
    const QString v = QString::fromStdString(value);
    std::string name;
    int row = 0;
    int col = 0;
    // The cell form is tried first, since a name with brackets would match no widget. After that
    // the control's type decides how the value is read.
    if (SplitCell(control, name, row, col)) {
        auto* grid = form.findChild<QTableWidget*>(QString::fromStdString(name));
        if (grid == nullptr || row < 0 || row >= grid->rowCount() || col < 0 ||
            col >= grid->columnCount()) {
            return "has no cell " + control;
        }
        // A table cell has no item until one is set. The table takes ownership of the new item,
        // hence the release().
        if (grid->item(row, col) == nullptr) {
            grid->setItem(row, col, std::make_unique<QTableWidgetItem>().release());
        }
        grid->item(row, col)->setText(v);
        return {};
    }
    QWidget* w = form.findChild<QWidget*>(QString::fromStdString(control));
    // A tab widget is replaced by its own tab bar, so the block below serves both kinds; changing
    // the bar's index also turns the page.
    if (auto* pages = qobject_cast<QTabWidget*>(w)) {
        w = pages->tabBar();
    }
    if (auto* bar = qobject_cast<QTabBar*>(w)) {
        const int i = TabIndex(*bar, v);
        if (i < 0 || i >= bar->count()) {
            return "has no tab " + value + " in " + control;
        }
        bar->setCurrentIndex(i);
        return {};
    }
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        const QList<QListWidgetItem*> found = list->findItems(v, Qt::MatchExactly);
        bool ok = false;
        // An exact text match wins over a row number. With rows "10" and "20", the value "10"
        // picks row 0 and "1", matching no text, picks row 1. ok is only set on the number path,
        // so the test below looks at found as well.
        const int i = found.isEmpty() ? v.toInt(&ok) : list->row(found.front());
        if ((!ok && found.isEmpty()) || i < 0 || i >= list->count()) {
            return "has no row " + value + " in " + control;
        }
        list->setCurrentRow(i);
        return {};
    }
    if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
        QTreeWidgetItem* node = TreeNode(*tree, v);
        if (node == nullptr) {
            return "has no node " + value + " in " + control;
        }
        tree->setCurrentItem(node);
        return {};
    }
    // Reached also when no widget has that name, because qobject_cast of null gives null.
    return "?";
}

// isEnabled() is false as well for a control inside a disabled parent. An unknown name becomes an
// error and is left out of the line; with A enabled and B disabled, "A,B" shows "enabled: A".
void ScriptRunner::ShowEnabled(QWidget& form, const std::string& controls) {
    std::string line;
    for (const QString& name : QString::fromStdString(controls).split(',', Qt::SkipEmptyParts)) {
        const QWidget* w = form.findChild<QWidget*>(name);
        if (w == nullptr) {
            errors_.push_back("form " + form.objectName().toStdString() + " has no control " +
                              name.toStdString());
        } else if (w->isEnabled()) {
            line += " " + name.toStdString();
        }
    }
    shown_.push_back("form " + form.objectName().toStdString() +
                     " enabled:" + (line.empty() ? std::string(" none") : line));
}

bool ScriptRunner::FormCellText(QWidget& form, const std::string& control, std::string& text) {
    std::string name;
    int row = 0;
    int col = 0;
    // Without a cell suffix the name is tried as a tree, then as a list. False leaves text
    // unchanged, so the caller can treat the control in another way.
    if (!SplitCell(control, name, row, col)) {
        // A tree: every node, one a line, indented by its level.
        if (const auto* tree = form.findChild<QTreeWidget*>(QString::fromStdString(control))) {
            text.clear();
            // The iterator visits a parent before its children, which makes the indented lines
            // read as an outline. It wants a non-const tree, though only texts are read here.
            for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it != nullptr; ++it) {
                int depth = 0;
                for (const QTreeWidgetItem* p = (*it)->parent(); p != nullptr; p = p->parent()) {
                    ++depth;
                }
                // Follow-on lines begin with two blanks, plus two for each level: a grandchild of
                // a top node gets six, the first line none.
                text += (text.empty() ? "" : "\n  ") + std::string(2 * depth, ' ') +
                        (*it)->text(0).toStdString();
            }
            return true;
        }
        // A list: its rows, one a line.
        const auto* list = form.findChild<QListWidget*>(QString::fromStdString(control));
        if (list == nullptr) {
            return false;
        }
        text.clear();
        for (int i = 0; i < list->count(); ++i) {
            text += (i == 0 ? "" : "\n  ") + list->item(i)->text().toStdString();
        }
        return true;
    }
    const auto* grid = form.findChild<QTableWidget*>(QString::fromStdString(name));
    // A cell outside the grid and a cell that never got an item both come back null and show
    // "<missing>", which sets them apart from an item with empty text.
    const QTableWidgetItem* item = grid != nullptr ? grid->item(row, col) : nullptr;
    text = item != nullptr ? item->text().toStdString() : "<missing>";
    return true;
}

std::string ScriptRunner::FormTooLarge(const QWidget& form) {
    // The smallest screen the forms are made for: a 1366x768 laptop screen less a 40 px task
    // bar. The test's own screen may be another; the forms fit whatever screen they open on.
    static constexpr int RoomWidth = 1366;
    static constexpr int RoomHeight = 768 - 40;
    const std::string size = std::to_string(form.width()) + "x" + std::to_string(form.height());
    std::cout << "form " << form.objectName().toStdString() << ": " << size << " px\n";
    // height() leaves out the window frame, so the title bar is added, except for a frameless
    // window. A frameless form of 1366x728 just fits; one pixel more in either direction does not.
    const int titleBar =
        form.windowFlags().testFlag(Qt::FramelessWindowHint) ? 0 : TitleBarAllowance;
    if (form.width() <= RoomWidth && form.height() + titleBar <= RoomHeight) {
        return {};
    }
    return "is " + size + " px: with its title bar larger than the " + std::to_string(RoomWidth) +
           "x" + std::to_string(RoomHeight) + " px work area of a small screen";
}

std::string ScriptRunner::OffWorkArea(const QWidget& window) {
    // The frame geometry is compared, so a title bar pushed off the screen counts too. An empty
    // work area gives nothing to compare with and passes.
    const QRect room = WorkAreaOf(window);
    const QRect frame = window.frameGeometry();
    if (room.isEmpty() || room.contains(frame)) {
        return {};
    }
    const auto corners = [](const QRect& r) {
        // QRect's right() and bottom() name the last pixel inside, so 1 is added to print the
        // edge: left 0 with width 100 prints 100.
        return std::to_string(r.left()) + "," + std::to_string(r.top()) + " to " +
               std::to_string(r.right() + 1) + "," + std::to_string(r.bottom() + 1);
    };
    return "lies at " + corners(frame) + ", off its screen's work area " + corners(room);
}

void ScriptRunner::CheckModeless(QWidget& window) {
    if (!window.isVisible() || &window == form_.get()) {
        return;
    }
    const std::string name = "form " + window.objectName().toStdString() + " ";
    for (const std::string& why : {FormTooLarge(window), OffWorkArea(window)}) {
        // The set's insert tells whether this text is new. As the text holds the size or position,
        // a window that is moved and is still off the work area is reported again.
        if (!why.empty() && modelessFaults_.insert(name + why).second) {
            errors_.push_back(name + why);
        }
    }
    CheckCaptions(window);
}

void ScriptRunner::CheckCaptions(const QWidget& form) {
    // Keyed by form name and caption, so checking the same form repeatedly adds no second error.
    for (const std::string& caption : ClippedCaptions(form)) {
        const std::string error =
            "form " + form.objectName().toStdString() + ": the caption of " + caption;
        if (clippedCaptions_.insert(error).second) {
            errors_.push_back(error);
        }
    }
}

void ScriptRunner::ClickWidget(QWidget& w) {
    QTest::mouseClick(&w, Qt::LeftButton, Qt::NoModifier, w.rect().center());
}

void ScriptRunner::DoubleClickWidget(QWidget& w) {
    QWidget* target = &w;
    QPoint at = w.rect().center();
    // A list draws its rows on its viewport, and visualItemRect() is in the viewport's
    // coordinates, so target and point have to change together.
    if (auto* list = qobject_cast<QListWidget*>(&w); list != nullptr && list->currentItem()) {
        target = list->viewport();
        at = list->visualItemRect(list->currentItem()).center();
    }
    // As a mouse sends it: a click, the second press that makes it double, its release.
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, at);
}

void ScriptRunner::WatchFiles(const std::string& names) {
    std::istringstream in(names);
    // Names are split at blanks and added to those of earlier lines; a name given twice is shown
    // twice.
    for (std::string n; in >> n;) {
        files_.push_back(n);
    }
}

std::vector<std::string> ScriptRunner::FilesSection() const {
    std::vector<std::string> out;
    // The files are read at this call, not when they were named, so they show what the program has
    // written by then.
    for (const std::string& watched : files_) {
        const std::vector<std::string> lines = FileLines(watched);
        out.insert(out.end(), lines.begin(), lines.end());
    }
    return out;
}

std::vector<std::string> ScriptRunner::FileLines(const std::string& watched) const {
    // NAME:FIRST-LAST shows those lines (from 1) only.
    std::string n = watched;
    int first = 1;
    int last = -1;
    // "out.nc:3-5" gives "out.nc", 3 and 5, as atoi stops at the dash; "out.nc:4" gives 4 for
    // both. Without a colon, last stays -1, meaning up to the end.
    if (const std::size_t colon = n.rfind(':'); colon != std::string::npos) {
        const std::string range = n.substr(colon + 1);
        n.resize(colon);
        first = std::atoi(range.c_str());
        const std::size_t dash = range.find('-');
        last = dash == std::string::npos ? first : std::atoi(range.c_str() + dash + 1);
    }
    std::string contents;
    // A file that cannot be read gives one line in place of the heading, so its absence shows in
    // the transcript.
    if (!ReadWholeFile(programDir_ / n, contents)) {
        return {n + ": missing"};
    }
    std::vector<std::string> out{watched + ":"};
    std::istringstream lines(AnsiToUtf8(contents));
    int no = 0;
    for (std::string line; std::getline(lines, line);) {
        ++no;
        // Dropping the carriage return makes files with Windows and Unix line ends show alike.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // Lines outside the range are still counted, so the numbers refer to the whole file.
        if (no >= first && (last < 0 || no <= last)) {
            out.push_back("  " + line);
        }
    }
    return out;
}
