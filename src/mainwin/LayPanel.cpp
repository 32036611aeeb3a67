/*
 * Builds the layer panel's widgets once, turns mouse events on them into layer actions and copies
 * the computed view into them. Presses and hovering reach one event filter, which looks the widget
 * up in targets_ for its row and action and hands the work to run_; the buttons go through run_ as
 * well. The state stays in MainForm.LayRows, which Sync reads but does not write, so a change is
 * seen after the next Sync. The widgets are members given to Qt parents, so the panel, the scroll
 * area and the hint's parent must outlive this object.
 */
#include "mainwin/LayPanel.h"

#include "mainwin/FormState.h"
#include "model/Global.h"
#include "platform/qt/QtCanvas.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionToolButton>

namespace {

constexpr int PanelMargin = 2;
constexpr int CheckSize = 13;
constexpr int RowHeight = 17;
constexpr int CircleSize = 13;
constexpr int MarkSize = 9;
// This centres the mark: (13 - 9) / 2 = 2.
constexpr int MarkOffset = 2; // the active mark's offset inside the colour circle
constexpr std::array<const char*, LayPanelSpecialCount> SpecialSuffix = {"Mat", "Upin", "Koty",
                                                                         "Orig"};

// A row's text in white on dark layer colours (red, blue, magenta), in black on light ones.
QColor TextColorOn(const QColor& back) {
    constexpr double DarkLuma = 140;
    // Green weighs most and blue least, as the eye sees them. Pure red gives about 76 and pure
    // blue about 29, so their text is white; yellow gives about 226, so its text is black.
    const double luma = 0.299 * back.red() + 0.587 * back.green() + 0.114 * back.blue();
    return luma < DarkLuma ? Qt::white : Qt::black;
}

TLayButton ButtonOf(Qt::MouseButton b) {
    switch (b) {
    case Qt::RightButton:
        return TLayButton::Right;
    case Qt::MiddleButton:
        return TLayButton::Middle;
    // A button other than right and middle counts as left, the side buttons of a mouse included.
    default:
        return TLayButton::Left;
    }
}

} // namespace

QPixmap CheckPicture(const QColor& color) {
    QPixmap pm(CheckSize, CheckSize);
    // A new pixmap has undefined contents, so it is filled before anything is drawn on it.
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 2));
    p.drawLine(QPointF(2.5, 6.5), QPointF(5.5, 9.5));
    p.drawLine(QPointF(5.5, 9.5), QPointF(10.5, 3.5));
    return pm;
}

TLayPanel::TLayPanel(QFrame& panel, QScrollArea& scroll, QWidget& hintParent, TRunInput run)
    : panel_(panel), scroll_(scroll), run_(std::move(run)) {
    // The order matters: ShowRow takes index 1 for a layer in use and 0 for an empty one.
    checks_ = {CheckPicture(Qt::gray), CheckPicture(Qt::black)};
    panel_.setLayout(&layout_);
    layout_.setContentsMargins(PanelMargin, PanelMargin, PanelMargin, PanelMargin);
    layout_.setSpacing(1);
    buttons_.setParent(&panel_);
    buttons_.setLayout(&buttonsLayout_);
    buttonsLayout_.setContentsMargins(0, 0, 0, 0);
    buttonsLayout_.setSpacing(1);
    MakeButton(spBtnAll_, &buttons_, "SpBtnAll", "Vše/Nic", SpBtnAllClick);
    MakeButton(spBtnInvert_, &buttons_, "SpBtnInvert", "Inverze", SpBtnInvertClick);
    MakeButton(spBtnStyle_, &buttons_, "SpBtnStyle", "Zobrazení", SpBtnStyleClick);
    for (QToolButton* b : {&spBtnAll_, &spBtnInvert_, &spBtnStyle_}) {
        buttonsLayout_.addWidget(b);
    }
    layout_.addWidget(&buttons_);
    for (int s = 0; s < LayPanelSpecialCount; ++s) {
        const QString suffix = SpecialSuffix[static_cast<std::size_t>(s)];
        TRowWidgets& w = special_[static_cast<std::size_t>(s)];
        // A special row is registered under its layer number, which lies above the tool rows' 1 to
        // 32, so one number tells the filter which sort of row was hit.
        MakeRow(w, &panel_, suffix, "ImCh" + suffix, "ShCh" + suffix, LayerMat + s);
        layout_.addWidget(&w.Sh);
    }
    rowsBox_.setLayout(&rowsLayout_);
    rowsLayout_.setContentsMargins(0, 0, 0, 0);
    rowsLayout_.setSpacing(1);
    for (int i = 1; i <= LayPanelRowCount; ++i) {
        const QString n = QString::number(i);
        TRowWidgets& w = rows_[static_cast<std::size_t>(i - 1)];
        MakeRow(w, &rowsBox_, "T" + n, "ImChT" + n, "ShCh" + n, i);
        rowsLayout_.addWidget(&w.Sh);
    }
    scroll_.setWidget(&rowsBox_);
    // The box of rows takes the viewport's width and scrolls in height alone, which is why the
    // horizontal bar can be off.
    scroll_.setWidgetResizable(true);
    scroll_.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_.setFrameShape(QFrame::NoFrame);
    // The stretch of 1 gives the scroll area the height left over by the fixed rows and buttons.
    layout_.addWidget(&scroll_, 1);
    MakeButton(spBtnLoHi_, &panel_, "SpBtnLoHi", "Lo/Hi", SpBtnLoHiClick);
    layout_.addWidget(&spBtnLoHi_);

    // Each mark has the same ancestor as the rows it can stand on. The second lives inside the
    // scrolled box, so it moves and is clipped together with its row.
    for (auto [mark, name, parent] :
         {std::tuple{&shDraw1_, "ShDraw1", static_cast<QWidget*>(&panel_)},
          {&shDraw2_, "ShDraw2", &rowsBox_}}) {
        mark->setParent(parent);
        mark->setObjectName(name);
        mark->setFixedSize(MarkSize, MarkSize);
        mark->setStyleSheet(
            QString("background-color: black; border-radius: %1px;").arg(MarkSize / 2));
        // A mark covers part of a colour circle and is not in targets_; without this attribute it
        // would swallow presses meant for the row.
        mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        mark->hide();
    }

    panelHint_.setParent(&hintParent);
    panelHint_.setObjectName("PanelHint");
    panelHint_.setFrameShape(QFrame::Box);
    panelHint_.setAutoFillBackground(true);
    panelHint_.setStyleSheet("background-color: #ffffe1; color: black;");
    panelHint_.setLayout(&hintLayout_);
    hintLayout_.setContentsMargins(4, 2, 4, 2);
    for (auto [label, name] : {std::pair{&labHintTDnum_, "LabHintTDnum"},
                               {&labHintTname_, "LabHintTname"},
                               {&labhintNote_, "LabhintNote"},
                               {&labHintMaxDepth_, "LabHintMaxDepth"}}) {
        label->setParent(&panelHint_);
        label->setObjectName(name);
        hintLayout_.addWidget(label);
    }
    panelHint_.hide();
}

// The rows' widgets still send events while they are destroyed; none may reach this object then.
TLayPanel::~TLayPanel() {
    // The map is declared after the widgets and so is destroyed before them; a filter left
    // installed would search a map that is gone.
    for (const auto& [watched, target] : targets_) {
        watched->removeEventFilter(this);
    }
    targets_.clear();
}

int TLayPanel::WidthNeeded() const {
    int button = 0;
    for (const QToolButton* b : {&spBtnAll_, &spBtnInvert_, &spBtnStyle_, &spBtnLoHi_}) {
        // The program font the captions take: a change of it reaches the buttons of a hidden
        // panel only when they are next shown. The caption with a space either side, as a tool
        // button asks for it.
        QStyleOptionToolButton opt;
        opt.initFrom(b);
        opt.fontMetrics = QFontMetrics(QApplication::font(b));
        opt.text = b->text();
        opt.toolButtonStyle = Qt::ToolButtonTextOnly;
        const QSize text = opt.fontMetrics.size(Qt::TextShowMnemonic, b->text()) +
                           QSize(2 * opt.fontMetrics.horizontalAdvance(QLatin1Char(' ')), 0);
        button = std::max(
            button, b->style()->sizeFromContents(QStyle::CT_ToolButton, &opt, text, b).width());
    }
    // Margin and frame count on both sides: a frame of 1 and a widest button of 60 need 2 * (1 +
    // 2) + 60 = 66.
    return 2 * (panel_.frameWidth() + PanelMargin) + button;
}

void TLayPanel::MakeButton(QToolButton& b, QWidget* parent, const char* name, const char* caption,
                           void (*click)()) {
    b.setParent(parent);
    b.setObjectName(name);
    b.setText(QString::fromUtf8(caption));
    // A press leaves the keyboard focus where it was.
    b.setFocusPolicy(Qt::NoFocus);
    b.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The action is wrapped for run_ instead of being called directly, so buttons and rows take
    // the same path. Naming this as the context ends the connection when the object goes.
    connect(&b, &QToolButton::clicked, this, [this, click] { run_([click] { click(); }); });
}

void TLayPanel::MakeRow(TRowWidgets& w, QWidget* parent, const QString& suffix,
                        const QString& imageName, const QString& checkName, int row) {
    w.Sh.setParent(parent);
    w.Sh.setObjectName("Sh" + suffix);
    w.Sh.setFixedHeight(RowHeight);
    w.Sh.setAutoFillBackground(true);
    w.Sh.setLayout(&w.Layout);
    w.Layout.setContentsMargins(2, 1, 2, 1);
    w.Layout.setSpacing(3);
    // The tool rows' circles are named after their row number alone.
    const QString ciName = suffix.startsWith('T') ? "ShCiT" + suffix.mid(1) : "ShCi" + suffix;
    w.Ci.setParent(&w.Sh);
    w.Ci.setObjectName(ciName);
    w.Ci.setFixedSize(CircleSize, CircleSize);
    w.Lb.setParent(&w.Sh);
    w.Lb.setObjectName("Lb" + suffix);
    w.Ch.setParent(&w.Sh);
    w.Ch.setObjectName(checkName);
    // The frame adds one pixel on each side of the 13-pixel picture, which is why the picture sits
    // at (1, 1) inside it.
    w.Ch.setFixedSize(CheckSize + 2, CheckSize + 2);
    w.Ch.setFrameShape(QFrame::Box);
    w.Ch.setStyleSheet("background-color: white;");
    w.Im.setParent(&w.Ch);
    w.Im.setObjectName(imageName);
    w.Im.setGeometry(1, 1, CheckSize, CheckSize);
    w.Layout.addWidget(&w.Ci);
    w.Layout.addWidget(&w.Lb, 1);
    w.Layout.addWidget(&w.Ch);
    // Mouse events go to the innermost widget under the pointer, so the filter is needed on the
    // children as well as on the row's rectangle. These three stand for a row click, the check box
    // and its picture below for the visibility toggle.
    for (QObject* o : {static_cast<QObject*>(&w.Sh), static_cast<QObject*>(&w.Ci),
                       static_cast<QObject*>(&w.Lb)}) {
        targets_[o] = {row, false};
        o->installEventFilter(this);
    }
    for (QObject* o : {static_cast<QObject*>(&w.Ch), static_cast<QObject*>(&w.Im)}) {
        targets_[o] = {row, true};
        o->installEventFilter(this);
    }
}

bool TLayPanel::eventFilter(QObject* watched, QEvent* event) {
    const auto found = targets_.find(watched);
    if (found == targets_.end()) {
        return QObject::eventFilter(watched, event);
    }
    const TTarget t = found->second;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const TLayButton b = ButtonOf(static_cast<QMouseEvent*>(event)->button());
        run_([t, b] { t.Toggle ? ToggleLayerVisible(t.Row) : LayerRowClick(b, t.Row); });
        // The press must end here. Frames and labels ignore it, so Qt would pass it on to the
        // parent, which is watched too: a press on the check picture would toggle the layer and
        // then toggle it back from the box around it.
        return true;
    }
    case QEvent::Enter:
        // Hints exist for the tool rows alone, and the check box does not raise one.
        if (!t.Toggle && t.Row <= LayPanelRowCount) {
            const QWidget* w = static_cast<QWidget*>(watched);
            const QPoint at = w->mapTo(panelHint_.parentWidget(), QPoint(0, 0));
            run_([t] { LayerRowHintShow(t.Row); });
            // The size depends on the hint's texts, so it is adjusted after the action that sets
            // them. The hint then goes 10 pixels left of the panel, level with the widget entered.
            panelHint_.adjustSize();
            panelHint_.move(panel_.mapTo(panelHint_.parentWidget(), QPoint(0, 0)).x() -
                                panelHint_.width() - 10,
                            at.y());
        }
        // Entering and leaving are only observed, so the widget still gets the event.
        return false;
    case QEvent::Leave:
        if (!t.Toggle && t.Row <= LayPanelRowCount) {
            run_([] { LayerRowHintHide(); });
        }
        return false;
    default:
        return QObject::eventFilter(watched, event);
    }
}

void TLayPanel::ShowRow(TRowWidgets& w, const TLayRowView& v) {
    const QColor back = ColorFromBgr(v.Color);
    // The colour is bound to this object's name because labels and the check box are QFrames too,
    // and a plain QFrame rule on the row would colour them all.
    w.Sh.setStyleSheet(
        QString("QFrame#%1 { background-color: %2; }").arg(w.Sh.objectName(), back.name()));
    w.Lb.setStyleSheet(QString("color: %1;").arg(TextColorOn(back).name()));
    w.Lb.setText(QString::fromStdString(v.Label));
    w.Ci.setStyleSheet(QString("background-color: %1; border: 1px solid gray; border-radius: %2px;")
                           .arg(ColorFromBgr(v.Color).name())
                           .arg(CircleSize / 2));
    w.Im.setPixmap(checks_[v.Image != 0 ? 1 : 0]);
    // Only the picture is hidden; the white box stays and takes the press that shows the layer
    // again.
    w.Im.setVisible(v.Shown);
}

void TLayPanel::PlaceMark(QLabel* mark, const TRowWidgets* row) {
    if (row == nullptr) {
        mark->hide();
        return;
    }
    // The mark's parent must be an ancestor of the circle for mapTo to work, so the marks cannot
    // be swapped between special and tool rows. A mark is in no layout, so its place holds until
    // the rows move and is worked out again on each Sync.
    const QPoint at = row->Ci.mapTo(mark->parentWidget(), QPoint(MarkOffset, MarkOffset));
    mark->move(at);
    mark->show();
    // The mark shares its parent with the rows, which could otherwise cover it.
    mark->raise();
}

void TLayPanel::Sync() {
    const TLayPanelView& v = MainForm.LayRows;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        ShowRow(rows_[i], v.Rows[i]);
    }
    for (std::size_t s = 0; s < special_.size(); ++s) {
        ShowRow(special_[s], v.Special[s]);
    }
    // The special index starts at 0 and means none below that, while the tool row starts at 1:
    // Draw2Row 5 is rows_[4].
    PlaceMark(&shDraw1_, v.Draw1Visible && v.Draw1Special >= 0
                             ? &special_[static_cast<std::size_t>(v.Draw1Special)]
                             : nullptr);
    PlaceMark(&shDraw2_, v.Draw2Visible && v.Draw2Row >= 1
                             ? &rows_[static_cast<std::size_t>(v.Draw2Row - 1)]
                             : nullptr);
    labHintTDnum_.setText(QString::fromStdString(v.HintTDnum));
    labHintTname_.setText(QString::fromStdString(v.HintTname));
    labhintNote_.setText(QString::fromStdString(v.HintNote));
    labHintMaxDepth_.setText(QString::fromStdString(v.HintMaxDepth));
    labHintMaxDepth_.setVisible(v.HintMaxDepthVisible);
    panelHint_.setVisible(v.HintVisible);
    // The hint lies outside the panel among its parent's other children, so it has to be brought
    // to the front.
    if (v.HintVisible) {
        panelHint_.raise();
    }
}
