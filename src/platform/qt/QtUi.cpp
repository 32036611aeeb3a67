#include "platform/qt/QtUi.h"

#include "platform/qt/QtCanvas.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace {

const char* const ProductName = "Lumenarch";

// "Text files|*.txt;*.log|All|*.*" becomes Qt's "Text files (*.txt *.log);;All (*.*)". The file
// dialog keeps its filters with runs of blanks made one and answers with those, so they are made
// so here: the padded descriptions of the program's lists then still find their entry. A
// description that already ends in its patterns ("MDF (*.mdf)") shows them once.
QString QtFilter(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = "(" + QString(parts[i + 1]).replace(';', ' ') + ")";
        const QString description = parts[i].simplified();
        out << (description.endsWith(patterns) ? description : description + " " + patterns);
    }
    return out.join(";;");
}

QMessageBox::Icon IconOf(DlgType t) {
    switch (t) {
    case DlgType::Warning:
        return QMessageBox::Warning;
    case DlgType::Error:
        return QMessageBox::Critical;
    case DlgType::Information:
        return QMessageBox::Information;
    case DlgType::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ButtonsOf(DlgButtons b) {
    switch (b) {
    case DlgButtons::Ok:
        return QMessageBox::Ok;
    case DlgButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case DlgButtons::YesNo:
    case DlgButtons::YesNoEscCancel:
        return QMessageBox::Yes | QMessageBox::No;
    case DlgButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

int ResultOf(int button) {
    switch (button) {
    case QMessageBox::Ok:
        return mrOk;
    case QMessageBox::Yes:
        return mrYes;
    case QMessageBox::No:
        return mrNo;
    default:
        return mrCancel;
    }
}

} // namespace

void QtUi::ShowMessage(const std::string& text) {
    QMessageBox::information(parent_, ProductName, QString::fromStdString(text));
}

int QtUi::MessageDlg(const std::string& text, DlgType type, DlgButtons buttons) {
    QMessageBox box(IconOf(type), ProductName, QString::fromStdString(text), ButtonsOf(buttons),
                    parent_);
    if (buttons == DlgButtons::YesNoEscCancel) {
        // Left to itself the box makes "no" its escape button; a hidden cancel takes that part.
        QPushButton* cancel = box.addButton(QMessageBox::Cancel);
        cancel->hide();
        box.setEscapeButton(cancel);
    }
    return ResultOf(box.exec());
}

bool QtUi::InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
    bool ok = false;
    const QString answer = QInputDialog::getText(parent_, QString::fromStdString(caption),
                                                 QString::fromStdString(prompt), QLineEdit::Normal,
                                                 QString::fromStdString(value), &ok);
    if (ok) {
        value = answer.toStdString();
    }
    return ok;
}

namespace {

// The name a save dialog proposes, fitted to the file type it opens on: an extension that is one
// of the type's (in any case) is kept, any other (the ".1" of "Díl č.1") gets the type's own
// behind it. Qt would put the type's extension in the place of the name's, which proposes
// another file: "Díl č.1" became "Díl č.mdf", "Part.MDF" became "Part.mdf".
QString ProposedName(const QString& name, const QString& type) {
    const QString suffix = QFileInfo(name).suffix();
    if (suffix.isEmpty()) {
        return name;
    }
    static const QRegularExpression pattern(R"(\*\.([^\s;)]+))");
    QString first;
    for (auto m = pattern.globalMatch(type); m.hasNext();) {
        const QString ext = m.next().captured(1);
        if (ext.compare(suffix, Qt::CaseInsensitive) == 0) {
            return name;
        }
        if (first.isEmpty() && ext != "*") {
            first = ext;
        }
    }
    return first.isEmpty() ? name : name + "." + first;
}

// A file dialog with its filter entry preselected and read back (1-based), titled with the
// program's name unless the caller names it. A name the caller proposes (the drawing's own, for
// a save) stands in the dialog's name box, in the folder it starts in; it is put there after the
// file type is chosen, so that choosing the type leaves it as it is.
bool RunFileDialog(QWidget* parent, bool save, const std::string& filter,
                   const std::string& initialDir, std::string& fileName, int& filterIndex,
                   const std::string& title = {}) {
    const QStringList filters = QtFilter(filter).split(";;");
    const QString selected = filters.value(std::max(filterIndex, 1) - 1);
    const QString caption = title.empty() ? QString(ProductName) : QString::fromStdString(title);
    QFileDialog dialog(parent, caption, QString::fromStdString(initialDir), filters.join(";;"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.selectNameFilter(selected);
    if (!fileName.empty()) {
        const QString name = QString::fromStdString(fileName);
        dialog.selectFile(save ? ProposedName(name, selected) : name);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return false;
    }
    fileName = dialog.selectedFiles().constFirst().toStdString();
    NoteChosenFile(fileName);
    if (const qsizetype at = filters.indexOf(dialog.selectedNameFilter()); at >= 0) {
        filterIndex = static_cast<int>(at) + 1;
    }
    return true;
}

} // namespace

bool QtUi::OpenFileDialog(const std::string& filter, const std::string& initialDir,
                          std::string& fileName) {
    int first = 1;
    return RunFileDialog(parent_, false, filter, initialDir, fileName, first);
}

bool QtUi::SaveFileDialog(const std::string& filter, const std::string& initialDir,
                          std::string& fileName) {
    int first = 1;
    return RunFileDialog(parent_, true, filter, initialDir, fileName, first);
}

bool QtUi::OpenFileDialogAt(const std::string& filter, const std::string& initialDir,
                            std::string& fileName, int& filterIndex, const std::string& title) {
    return RunFileDialog(parent_, false, filter, initialDir, fileName, filterIndex, title);
}

bool QtUi::SaveFileDialogAt(const std::string& filter, const std::string& initialDir,
                            std::string& fileName, int& filterIndex, const std::string& title) {
    return RunFileDialog(parent_, true, filter, initialDir, fileName, filterIndex, title);
}

bool QtUi::PickColor(int& color) {
    const QColor chosen = QColorDialog::getColor(ColorFromBgr(color), parent_);
    if (!chosen.isValid()) {
        return false;
    }
    color = chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16);
    return true;
}

bool QtUi::PickFolder(const std::string& title, std::string& folder) {
    const QString chosen = QFileDialog::getExistingDirectory(parent_, QString::fromStdString(title),
                                                             QString::fromStdString(folder));
    if (chosen.isEmpty()) {
        return false;
    }
    folder = chosen.toStdString();
    return true;
}
