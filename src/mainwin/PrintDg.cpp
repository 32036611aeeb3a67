/*
 * Prints through Qt: shows the print dialog, opens a painter on the printer and paints the page by
 * running ComRedraw on a canvas over that painter. TPrinting registers its steps as callbacks in
 * PrintJob(); DrawPage needs the painter that Begin opened, and End closes it. The dialog and the
 * painter share one QPrinter, so what the user sets in the printer setup holds for the page that
 * follows.
 */
#include "mainwin/PrintDg.h"

#include "mainwin/Redraw.h"
#include "model/UniLog.h"
#include "platform/Ui.h"
#include "platform/qt/QtCanvas.h"

#include <QPrintDialog>
#include <QShowEvent>

namespace {

// Printer dots per inch: fine enough for engraving drawings, and a one-dot line stays visible.
constexpr int PrintResolution = 300;
constexpr const char* MsgPrintFailed = "Tisk se nepodařil: tiskárnu nelze otevřít.";

} // namespace

// Widgets and layouts are members, not heap objects: they are destroyed before the QDialog base,
// which takes them off the parent's child list, so Qt does not delete them again.
TTiskDialog::TTiskDialog(QPrinter& printer, QWidget* parent) : QDialog(parent), printer_(printer) {
    setObjectName("TiskDialog");
    setWindowTitle("Tisk");
    setModal(true);
    setLayout(&layout_);
    labNote_.setParent(this);
    labNote_.setObjectName("LabNote");
    labNote_.setText(QString::fromUtf8("Vytištěny budou jen viditelné objekty."));
    layout_.addWidget(&labNote_);
    const auto group = [this](QGroupBox& box, QVBoxLayout& l, const char* name, const char* title) {
        box.setParent(this);
        box.setObjectName(name);
        box.setTitle(QString::fromUtf8(title));
        box.setLayout(&l);
        layout_.addWidget(&box);
    };
    group(grBoxWhat_, whatLayout_, "GrBoxWhat", " Co tisknout ");
    group(grBoxHow_, howLayout_, "GrBoxHow", " Jak tisknout ");
    for (auto [b, box, l, name, caption] :
         {std::tuple{&rBtnDisplay_, &grBoxWhat_, &whatLayout_, "RBtnDisplay",
                     "Vše v okně programu"},
          {&rBtnObjects_, &grBoxWhat_, &whatLayout_, "RBtnObjects", "Všechny objekty"},
          {&rBtnLimits_, &grBoxWhat_, &whatLayout_, "RBtnLimits", "Vše v limitech kresby"},
          {&rBtnScale1_, &grBoxHow_, &howLayout_, "RBtnScale1", "1:1"},
          {&rBtnFitToPage_, &grBoxHow_, &howLayout_, "RBtnFitToPage", "Vyplnit papír"}}) {
        // The group box must be the parent: Qt makes radio buttons exclusive among siblings, so
        // the range and the scale are chosen independently.
        b->setParent(box);
        b->setObjectName(name);
        b->setText(QString::fromUtf8(caption));
        l->addWidget(b);
    }
    // Set once here; TPrinting keeps the dialog, so later printing opens with the user's last
    // choice.
    rBtnDisplay_.setChecked(true);
    rBtnFitToPage_.setChecked(true);
    for (QRadioButton* b : {&rBtnDisplay_, &rBtnObjects_, &rBtnLimits_}) {
        // clicked, unlike toggled, is not emitted by setChecked and comes from the chosen button
        // alone, so one choice writes one line.
        connect(b, &QRadioButton::clicked, this, [this] {
            LogAdd(std::string("Usr:Select view:") + (rBtnDisplay_.isChecked()   ? "All in win"
                                                      : rBtnObjects_.isChecked() ? "All objects"
                                                                                 : "Limits"));
        });
    }
    for (QRadioButton* b : {&rBtnScale1_, &rBtnFitToPage_}) {
        connect(b, &QRadioButton::clicked, this, [this] {
            LogAdd(std::string("Usr:Select scale:") +
                   (rBtnScale1_.isChecked() ? "1:1" : "Zoom all"));
        });
    }
    for (auto [b, name, caption] : {std::tuple{&btnSetup_, "BtnSetup", "Nastavení tiskárny"},
                                    {&bitBtnOK_, "BitBtnOK", "OK"},
                                    {&bitBtnCancel_, "BitBtnCancel", "Cancel"}}) {
        b->setParent(this);
        b->setObjectName(name);
        b->setText(QString::fromUtf8(caption));
        buttonsLayout_.addWidget(b);
    }
    layout_.addLayout(&buttonsLayout_);
    bitBtnOK_.setDefault(true);
    connect(&btnSetup_, &QPushButton::clicked, this, [this] {
        LogAdd("Usr:Print setup");
        QPrintDialog pd1(&printer_, this);
        pd1.setObjectName("PD1");
        pd1.exec();
    });
    connect(&bitBtnOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(&bitBtnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Logging hangs on the dialog's signals and not on the buttons, so closing the window or
    // pressing Escape is logged as a cancel too.
    connect(this, &QDialog::accepted, this, [] { LogAdd("Usr:ok"); });
    connect(this, &QDialog::rejected, this, [] { LogAdd("Usr:cancel"); });
    connect(this, &QDialog::finished, this, [] { LogAdd("Sys:PrintDg Close"); });
}

void TTiskDialog::showEvent(QShowEvent* event) {
    LogAdd("Sys:PrintDg Open");
    QDialog::showEvent(event);
}

TPrintChoice TTiskDialog::Choice() const {
    TPrintChoice c;
    c.What = rBtnLimits_.isChecked()    ? TPrintWhat::Limits
             : rBtnObjects_.isChecked() ? TPrintWhat::Objects
                                        : TPrintWhat::Display;
    c.Scale1 = rBtnScale1_.isChecked();
    return c;
}

TPrinting::TPrinting(QWidget* parent) : dialog_(printer_, parent) {
    printer_.setResolution(PrintResolution);
    TPrintJob& job = PrintJob();
    job.Dialog = [this](TPrintChoice& c) {
        if (dialog_.exec() != QDialog::Accepted) {
            return false;
        }
        // c is written only after OK; on cancel the caller's choice stays as it was.
        c = dialog_.Choice();
        return true;
    };
    job.Begin = [this](TPrintPage& page) { return Begin(page); };
    job.DrawPage = [this] { DrawPage(); };
    job.End = [this] { End(); };
}

TPrinting::~TPrinting() {
    // The callbacks hold this, so they must go before the object does.
    PrintJob() = {};
}

bool TPrinting::Begin(TPrintPage& page) {
    if (!painter_.begin(&printer_)) {
        LogAdd("Err:Print job not opened");
        TheUi().ShowMessage(MsgPrintFailed);
        return false;
    }
    // Both rectangles are the area inside the margins, once in dots and once in millimetres: at
    // 300 dots per inch, 190 mm are about 2244 dots. They are read here because the printer setup
    // may have changed the page.
    const QRect dots = printer_.pageLayout().paintRectPixels(printer_.resolution());
    const QRectF mm = printer_.pageLayout().paintRect(QPageLayout::Millimeter);
    page.WidthDots = dots.width();
    page.HeightDots = dots.height();
    page.WidthMm = mm.width();
    page.HeightMm = mm.height();
    return true;
}

void TPrinting::DrawPage() {
    QtCanvas canvas(painter_);
    ComRedraw(canvas);
}

void TPrinting::End() {
    // Lets End follow a failed Begin without ending an inactive painter.
    if (painter_.isActive()) {
        painter_.end();
    }
}
