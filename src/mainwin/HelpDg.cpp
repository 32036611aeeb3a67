/*
 * Builds the about box once and fills it in FormShow from two files in Glob.ProgramDir. The memo
 * and the Syslog button stay hidden until then. The update state takes its own path: the
 * constructor shows the stored status, and ShowUpdateState can replace it at any later time.
 * InstallHelpDialog hands the box to SmallDialogs, through which the rest of the program opens it.
 */
#include "mainwin/HelpDg.h"

#include "mainwin/SmallDlgs.h"
#include "mainwin/Texts.h"
#include "model/Global.h"
#include "model/UniLog.h"
#include "platform/Ui.h"
#include "platform/qt/FormFont.h"
#include "platform/qt/QtCanvas.h"
#include "services/UniUpdate.h"
#include "tools/ToolSection.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

namespace {

constexpr const char* FormCaption = "Help, O programu";
constexpr const char* HelpNote =
    "Help není přímo součástí programu, otevřete si soubor Manual.htm ";
constexpr const char* ProductLine = "Program: LUMENARCH";
constexpr const char* VersionLine = "Verze: 2.5 beta 12 ";
constexpr const char* DateLine = "Datum: 25.04.2025";
constexpr const char* InfoFile = "Info";
constexpr const char* ChangelogFile = "Changelog.txt";
constexpr int ShownHeight = 450;

QString Text(const std::string& s) {
    return QString::fromStdString(s);
}

std::string InProgramDir(const char* name) {
    return (std::filesystem::path(Glob.ProgramDir) / name).string();
}

} // namespace

THelpDialog::THelpDialog(QWidget* owner) : TLoggedDialog(owner, "HelpDialog", "HelpDg") {
    KeepOwnFont(*this);
    setWindowTitle(QString::fromUtf8(FormCaption));
    auto& layout = pool_.Make<QVBoxLayout>(this);
    const auto label = [this, &layout](const char* name, const QString& caption) -> QLabel& {
        auto& l = pool_.Make<QLabel>(caption, this);
        l.setObjectName(name);
        layout.addWidget(&l);
        return l;
    };
    label("LabNote", QString::fromUtf8(HelpNote));
    label("LabProgram", QString::fromUtf8(ProductLine));
    // These two stay empty until FormShow, which finds them by object name and uses the result
    // without a null test, so the names must agree in both places.
    label("Label4", QString());
    label("Label5", QString());
    const auto valueRow = [this, &layout](const char* caption, const char* name) -> QLabel* {
        auto& row = pool_.Make<QHBoxLayout>();
        row.addWidget(&pool_.Make<QLabel>(QString::fromUtf8(caption), this));
        auto& value = pool_.Make<QLabel>(this);
        value.setObjectName(name);
        value.setTextInteractionFlags(Qt::TextSelectableByMouse);
        // The stretch of 1 gives the value the width that its caption leaves.
        row.addWidget(&value, 1);
        layout.addLayout(&row);
        return &value;
    };
    email_ = valueRow("Email:", "LabEmailValue");
    phone_ = valueRow("Tel: ", "LabPhoneValue");
    // The update state is written in black on a coloured shape.
    auto& shape = pool_.Make<QWidget>(this);
    shape.setObjectName("ShUpdtInfo");
    auto& shapeRow = pool_.Make<QHBoxLayout>(&shape);
    updtInfo_ = &pool_.Make<QLabel>(&shape);
    updtInfo_->setObjectName("LabUpdtInfo");
    shapeRow.addWidget(updtInfo_);
    layout.addWidget(&shape);
    memo_ = &pool_.Make<QPlainTextEdit>(this);
    memo_->setObjectName("Memo");
    memo_->setReadOnly(true);
    memo_->hide();
    layout.addWidget(memo_, 1);
    sysLog_ = &pool_.Make<QPushButton>(QStringLiteral("Syslog"), this);
    sysLog_->setObjectName("BtnSyslog");
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // this one.
    sysLog_->setAutoDefault(false);
    sysLog_->hide();
    layout.addWidget(sysLog_);
    connect(sysLog_, &QPushButton::clicked, this, [this] {
        // done hides this box before the log viewer opens. The exec call that showed the box
        // returns only after this handler, and with it SysLog, has finished.
        done(mrCancel);
        if (SmallDialogs().SysLog) {
            SmallDialogs().SysLog();
        }
    });
    const TUpdateStatus& status = UpdateStatus();
    // An empty text means that no answer is stored yet. Text and colour both hang on that one
    // test, so a stored colour is not used without its text.
    ShowUpdateState(status.Text.empty() ? StrUnknown : status.Text,
                    status.Text.empty() ? UpdateYellow : status.Color);
}

void THelpDialog::ShowUpdateState(const std::string& Text, int Color) {
    // The parameter Text hides the helper of the same name, hence the leading "::".
    updtInfo_->setText(::Text(Text));
    updtInfo_->setStyleSheet("color: black;");
    // The coloured shape is reached as the label's parent, so the label must stay its direct
    // child.
    auto* shape = updtInfo_->parentWidget();
    // A plain child widget does not paint its palette's Window colour unless this is set.
    shape->setAutoFillBackground(true);
    QPalette pal = shape->palette();
    pal.setColor(QPalette::Window, ColorFromBgr(Color));
    shape->setPalette(pal);
}

void THelpDialog::FormShow() {
    const TContactInfo contact = ReadContactInfo(InProgramDir(InfoFile));
    email_->setText(Text(contact.Email));
    phone_->setText(Text(contact.Phone));
    sysLog_->show();
    memo_->show();
    // Only the height is set; the width stays as it is.
    resize(width(), ShownHeight);
    // Cleared before loading, so that a change log that cannot be read leaves the memo empty and
    // not with older text.
    memo_->clear();
    TFileLines lines;
    if (LoadFileLines(InProgramDir(ChangelogFile), lines)) {
        QStringList text;
        for (const std::string& line : lines) {
            text << Text(line);
        }
        memo_->setPlainText(text.join('\n'));
    }
    findChild<QLabel*>("Label4")->setText(QString::fromUtf8(VersionLine));
    findChild<QLabel*>("Label5")->setText(QString::fromUtf8(DateLine));
}

void THelpDialog::keyPressEvent(QKeyEvent* event) {
    // Ends the box with mrCancel and returns, since QDialog would answer Escape by calling
    // reject().
    if (event->key() == Qt::Key_Escape) {
        done(mrCancel);
        return;
    }
    QDialog::keyPressEvent(event);
}

void InstallHelpDialog(QWidget* mainWindow) {
    // release() gives the box up to its Qt parent, the main window. The lambda keeps the bare
    // pointer and shows the same box at each call, so it must not be called once that window is
    // gone.
    auto* form = std::make_unique<THelpDialog>(mainWindow).release();
    SmallDialogs().Help = [form] { form->exec(); };
}
