// The runner's [ops] section, its regeneration lines, the operation panel's lines and the
// progress bars of the forms.
#include "cam/CamOp.h"
#include "commands/CamCmds.h"
#include "e2e/ScriptRunner.h"
#include "mainwin/MainForm.h"
#include "model/Global.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QTest>
#include <QProgressBar>
#include <QStringList>
#include <QVariant>
#include <cstdio>
#include <sstream>

// Turns program state into text lines for a script's transcript and plays the operation panel's
// input. The operation list is read straight from the global TOpList, while the panel's rows,
// filters and colours are read back from the main window's widgets, so the two views can be
// compared. Rows count from 0 in both. Progress values gather in a dynamic property on each bar,
// which has to be set up before the work that moves the bar begins.
std::vector<std::string> OpsLines() {
    std::vector<std::string> lines;
    for (int k = 0; k < TOpList.CamCnt; ++k) {
        const TCamOp& op = TOpList.Cam[static_cast<std::size_t>(k)];
        lines.push_back(std::to_string(k) + " \"" + op.Name + "\" type " +
                        std::to_string(op.OpType) + " master " + std::to_string(op.MasterOp) +
                        " La " + std::to_string(op.La1) + "/" + std::to_string(op.La2) +
                        " status " + std::to_string(op.Status) + " parents " +
                        std::to_string(op.ParCnt) + " paths " + std::to_string(op.ChilCnt));
    }
    return lines;
}

// An unknown word yields an empty std::function, and calling that throws std::bad_function_call,
// so the caller tests the result first.
std::function<void(int)> RegenByKind(const std::string& kind) {
    if (kind == "contour") {
        return RegenContourOp;
    }
    if (kind == "pocket") {
        return RegenPocketOp;
    }
    if (kind == "surface") {
        return RegenSurfaceOp;
    }
    if (kind == "layer") {
        return RegenOpsByLayer;
    }
    if (kind == "num") {
        return RegenOpByNum;
    }
    return {};
}

// Covers the bars that exist at this moment. Calling it twice on one form would connect twice and
// record each value double.
void RecordProgress(QWidget* form) {
    for (QProgressBar* bar : form->findChildren<QProgressBar*>()) {
        bar->setProperty(ProgressTrace, QStringList());
        // The bar is also the context object, so the connection ends with it and the captured
        // pointer cannot outlive it. The signal comes on a change only: a bar at 0 set to 50, 50
        // and 100 records 50, 100.
        QObject::connect(bar, &QProgressBar::valueChanged, bar, [bar](int v) {
            QStringList trace = bar->property(ProgressTrace).toStringList();
            trace << QString::number(v);
            bar->setProperty(ProgressTrace, trace);
        });
    }
}

// item LIST ROW [hover]: row ROW (from 0) of the main window's list LIST clicked with the left
// button at its middle, or with hover only the pointer moved there.
void ScriptRunner::ListItem(int lineNo, const std::string& what) {
    std::istringstream words(what);
    std::string name;
    std::string row;
    std::string mode;
    words >> name >> row >> mode;
    auto* list = form_->findChild<QListWidget*>(QString::fromStdString(name));
    QListWidgetItem* item =
        list != nullptr && !row.empty() ? list->item(std::atoi(row.c_str())) : nullptr;
    // The null test stands first because the later tests dereference list; a null item also covers
    // a missing list or a row out of range.
    if (item == nullptr || !list->isVisibleTo(form_.get()) || (mode != "" && mode != "hover")) {
        errors_.push_back("line " + std::to_string(lineNo) + ": no row " + row + " of a list " +
                          name + " (or not hover)");
        return;
    }
    QWidget* port = list->viewport();
    const QPointF local = QRectF(list->visualItemRect(item)).center();
    const QPointF global = port->mapToGlobal(local);
    // The pointer move goes ahead of a click too, as with a real mouse.
    QMouseEvent move(QEvent::MouseMove, local, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(port, &move);
    if (mode == "hover") {
        return;
    }
    QTest::mouseClick(port, Qt::LeftButton, Qt::NoModifier, local.toPoint());
}

// The filters with their ticks, then each listed operation: its row, text, colour (RRGGBB),
// "selected" on the current row, and the number of highlighted entities.
void ScriptRunner::ShowOpsPanel() {
    std::string filters = "panel:";
    for (const char* name : {"Kontury", "Vyplne", "Povrchy"}) {
        // A tick counts as on while its label holds a pixmap; a label that is not found reads as
        // off.
        const auto* tick = form_->findChild<QLabel*>(QString("ImChOp") + name);
        filters += std::string(" ") + name +
                   (tick != nullptr && !tick->pixmap().isNull() ? " on" : " off");
    }
    shown_.push_back(filters);
    const auto* list = form_->findChild<QListWidget*>("ListBoxOps");
    for (int r = 0; list != nullptr && r < list->count(); ++r) {
        const QListWidgetItem* item = list->item(r);
        char colour[8];
        // rgb() carries alpha in its top byte. Masking it leaves six digits, so 0xFFFF0000 prints
        // as FF0000 and fits the buffer with its terminator.
        std::snprintf(colour, sizeof colour, "%06X",
                      static_cast<unsigned>(item->foreground().color().rgb() & 0xFFFFFF));
        shown_.push_back("item " + std::to_string(r) + " \"" + item->text().toStdString() + "\" " +
                         colour + (list->currentRow() == r ? " selected" : ""));
    }
    shown_.push_back("highlighted: " + std::to_string(Glob.HighLightAdrArr.size()));
}
