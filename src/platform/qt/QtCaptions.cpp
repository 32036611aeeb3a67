/*
 * Puts language texts onto a window's widgets, found by object name. The event filter catches a
 * window's first show and calls ApplyLanguageCaptions, which walks the captions listed for the
 * window's object name. Each goes to the window title, a tool tip or SetCaption, which picks the
 * setter by widget class. An entry whose name matches no child is skipped.
 */
#include "platform/qt/QtCaptions.h"

#include "platform/qt/FitToScreen.h"
#include "services/UniLang.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

namespace {

constexpr const char* AppliedProperty = "lumenarchLanguageApplied";
constexpr const char* HelpMemoName = "MemoHelp";

// A button's caption marks its shortcut letter with "&": a plain text keeps its own.
QString ButtonText(const QString& text) {
    // "R&D" is set as "R&&D", which Qt shows with one ampersand and no shortcut.
    QString t = text;
    return t.replace('&', "&&");
}

// The caption of a page: its tab's text in the page control that holds it (around the page's
// scroll area, when it has one).
bool SetPageCaption(QWidget& page, const QString& text) {
    QWidget& holder = PageHolder(page);
    // QTabWidget keeps its pages in an inner QStackedWidget, so the tab widget is the holder's
    // grandparent; with any other nesting, index stays -1.
    auto* stack = qobject_cast<QStackedWidget*>(holder.parentWidget());
    auto* tabs = stack != nullptr ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    const int index = tabs != nullptr ? tabs->indexOf(&holder) : -1;
    if (index < 0) {
        return false;
    }
    tabs->setTabText(index, text);
    return true;
}

void SetCaption(QObject& target, const QString& text) {
    if (auto* b = qobject_cast<QAbstractButton*>(&target)) {
        b->setText(ButtonText(text));
    } else if (auto* l = qobject_cast<QLabel*>(&target)) {
        // Without this a label guesses its format, and a text that looks like HTML would be
        // rendered as such.
        l->setTextFormat(Qt::PlainText);
        l->setText(text);
    } else if (auto* g = qobject_cast<QGroupBox*>(&target)) {
        g->setTitle(text);
    } else if (auto* m = qobject_cast<QMenu*>(&target)) {
        m->setTitle(ButtonText(text));
    } else if (auto* w = qobject_cast<QWidget*>(&target)) {
        // This branch must stay last: buttons, labels, group boxes and menus are widgets too. A
        // widget that is not a tab page is left unchanged.
        SetPageCaption(*w, text);
    }
}

void SetHelp(QWidget& form, const std::optional<std::string>& help) {
    if (!help) {
        return;
    }
    if (auto* memo = form.findChild<QPlainTextEdit*>(HelpMemoName)) {
        memo->setPlainText(QString::fromStdString(*help));
    }
}

} // namespace

void ApplyLanguageCaptions(QWidget& Form) {
    const std::string formName = Form.objectName().toStdString();
    const QString title = QString::fromStdString(LangFormTitleKey(formName));
    for (const TLangCaption& c : LangCaptionsOfForm(formName)) {
        const QString name = QString::fromStdString(c.Control);
        const QString text = QString::fromStdString(c.Text);
        // The title entry matches in any letter case, while findChild below needs the exact name.
        if (name.compare(title, Qt::CaseInsensitive) == 0) {
            Form.setWindowTitle(text);
            continue;
        }
        QObject* target = Form.findChild<QObject*>(name);
        if (target == nullptr) {
            continue;
        }
        if (c.Target == TLangTarget::Hint) {
            if (auto* w = qobject_cast<QWidget*>(target)) {
                w->setToolTip(text);
            }
            continue;
        }
        SetCaption(*target, text);
    }
    if (formName == "SortDialog") {
        SetHelp(Form, LangHelpSort);
    } else if (formName == "FiltrDialog") {
        SetHelp(Form, LangHelpFiltr);
    }
}

bool TLanguageCaptions::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w != nullptr && w->isWindow() && !w->property(AppliedProperty).toBool()) {
            // Marked on the window itself, so hiding and showing it again does not overwrite texts
            // changed since.
            w->setProperty(AppliedProperty, true);
            ApplyLanguageCaptions(*w);
        }
    }
    return QObject::eventFilter(watched, event);
}
