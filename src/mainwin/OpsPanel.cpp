/*
 * Builds the filter rows, buttons and operation list as member widgets inside a frame it does not
 * own, and copies global state into them. Filter presses and list hovering arrive through
 * eventFilter, button and item clicks through Qt signals. Presses and clicks leave through run_ or
 * enterKeyword_, while hovering is handled directly. No handler here sets a tick itself: a changed
 * flag shows once Sync runs again. Sync also compares the operations with shown_, the copy of what
 * the list last displayed.
 */
#include "mainwin/OpsPanel.h"

#include "mainwin/FormHost.h"
#include "mainwin/FormState.h"
#include "mainwin/LayPanel.h"
#include "model/Global.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>

namespace {

constexpr int FilterHeight = 17;
constexpr int TickBox = 15;
constexpr int PanelMargin = 2;
constexpr int FilterMargin = 2;
constexpr int FilterSpacing = 3;
// The styles' frames and the letters' overhang differ by a pixel or two.
constexpr int CaptionSlack = 4;

// Unpacks red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7, so 0xFF8000 gives (255,
// 128, 0); higher bits are ignored.
QColor ItemColour(std::uint32_t rgb) {
    return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>(rgb & 0xFF));
}

} // namespace

// The widgets are members but get panel as their Qt parent, and a parent deletes its remaining
// children, so panel must outlive this object.
TOpsPanel::TOpsPanel(QFrame& panel, TRunInput run, TEnterKeyword enterKeyword)
    : panel_(panel), run_(std::move(run)), enterKeyword_(std::move(enterKeyword)) {
    tick_ = CheckPicture(Qt::black);
    panel_.setLayout(&layout_);
    layout_.setContentsMargins(PanelMargin, PanelMargin, PanelMargin, PanelMargin);
    layout_.setSpacing(1);
    MakeFilter(filters_[0], "Kontury", "Kontury", ImChOpKonturyMouseDown, true);
    MakeFilter(filters_[1], "Vyplne", "Výplně", ImChOpVyplneMouseDown, false);
    MakeFilter(filters_[2], "Povrchy", "Přerovnání ploch", ImChOpPovrchyMouseDown, false);
    buttons_.setParent(&panel_);
    buttons_.setLayout(&buttonsLayout_);
    buttonsLayout_.setContentsMargins(0, 0, 0, 0);
    buttonsLayout_.setSpacing(1);
    MakeButton(sbtnEditOp_, "SbtnEditOp", "Edit", [this] { enterKeyword_("OPEDIT"); });
    MakeButton(sbtnDelOp_, "SbtnDelOp", "Smazat", [this] { enterKeyword_("OPDELETE"); });
    MakeButton(sbtnCadCam_, "SbtnCadCam", "CAD/CAM", [this] { run_([] { SbtnCadCamClick(); }); });
    // Hidden explicitly, so showing buttons_ in SetExpanded does not bring this button back.
    sbtnCadCam_.hide();
    layout_.addWidget(&buttons_);

    listBoxOps_.setParent(&panel_);
    listBoxOps_.setObjectName("ListBoxOps");
    listBoxOps_.setFocusPolicy(Qt::NoFocus);
    QFont bold = listBoxOps_.font();
    bold.setBold(true);
    listBoxOps_.setFont(bold);
    // Without tracking, moves would arrive only while a mouse button is held and hovering would go
    // unnoticed.
    listBoxOps_.setMouseTracking(true);
    // An item view receives its mouse events on the viewport, so the filter must sit there and not
    // on the list itself.
    listBoxOps_.viewport()->installEventFilter(this);
    layout_.addWidget(&listBoxOps_, 1);
    connect(&listBoxOps_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The action keeps the row number and not the item pointer, because FillList deletes the
        // items.
        const int row = listBoxOps_.row(item);
        run_([row] {
            ListBoxOpsClick(row);
            if (TFormHost* host = FormHost()) {
                host->RepaintView();
            }
        });
    });
}

// The list and the filters still send events while they are destroyed; none may reach this
// object then.
TOpsPanel::~TOpsPanel() {
    // presses_ is declared after the widgets and so is destroyed before them; a filter left in
    // place could look up a map that no longer exists.
    listBoxOps_.viewport()->removeEventFilter(this);
    for (const auto& [watched, press] : presses_) {
        watched->removeEventFilter(this);
    }
    presses_.clear();
}

void TOpsPanel::MakeFilter(TFilterRow& w, const char* suffix, const char* caption, void (*toggle)(),
                           bool labelToggles) {
    const QString name = QString::fromUtf8(suffix);
    w.Sh.setParent(&panel_);
    w.Sh.setObjectName("ShOp" + name);
    w.Sh.setFixedHeight(FilterHeight);
    w.Sh.setLayout(&w.Layout);
    w.Layout.setContentsMargins(FilterMargin, 1, FilterMargin, 1);
    w.Layout.setSpacing(FilterSpacing);
    w.Im.setParent(&w.Sh);
    w.Im.setObjectName("ImChOp" + name);
    w.Im.setFixedSize(TickBox, TickBox);
    w.Im.setAlignment(Qt::AlignCenter);
    w.Im.setFrameShape(QFrame::Box);
    w.Im.setStyleSheet("background-color: white;");
    w.Lab.setParent(&w.Sh);
    w.Lab.setObjectName("LabOp" + name);
    w.Lab.setText(QString::fromUtf8(caption));
    w.Layout.addWidget(&w.Im);
    w.Layout.addWidget(&w.Lab, 1);
    layout_.addWidget(&w.Sh);
    presses_[&w.Sh] = toggle;
    presses_[&w.Im] = toggle;
    // The labels of the fill and surfacing filters take their presses and do nothing.
    presses_[&w.Lab] = labelToggles ? toggle : nullptr;
    for (QObject* o : {static_cast<QObject*>(&w.Sh), static_cast<QObject*>(&w.Im),
                       static_cast<QObject*>(&w.Lab)}) {
        o->installEventFilter(this);
    }
}

void TOpsPanel::MakeButton(QToolButton& b, const char* name, const char* caption,
                           const std::function<void()>& click) {
    b.setParent(&buttons_);
    b.setObjectName(name);
    b.setText(QString::fromUtf8(caption));
    b.setFocusPolicy(Qt::NoFocus);
    b.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    buttonsLayout_.addWidget(&b);
    // With this object as the context, Qt drops the connection when the panel object is destroyed.
    connect(&b, &QToolButton::clicked, this, click);
}

bool TOpsPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == listBoxOps_.viewport()) {
        if (event->type() == QEvent::MouseMove) {
            ListBoxOpsMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
        } else if (event->type() == QEvent::Leave) {
            ListBoxOpsHover(-1);
        }
        // The event is only observed here; passing it on lets the list do its own mouse handling.
        return QObject::eventFilter(watched, event);
    }
    const auto found = presses_.find(watched);
    if (found == presses_.end() || event->type() != QEvent::MouseButtonPress) {
        return QObject::eventFilter(watched, event);
    }
    if (void (*press)() = found->second; press != nullptr) {
        run_([press] { press(); });
    }
    // Returning true consumes the press even with a null handler. Otherwise the label would ignore
    // it and Qt would offer it to the parent frame, whose entry does toggle the filter.
    return true;
}

// The sources of the operation under the mouse are drawn highlighted once, when the mouse comes
// to its item; the drawing empties the highlight list again.
void TOpsPanel::ListBoxOpsMouseMove(const QPoint& Pos) {
    // Undoes the false that ClosePanelsOnMove sets when the pointer moves over the drawing beside
    // an expanded panel that does not auto-hide.
    MainForm.ListBoxOpsEnabled = true;
    const QListWidgetItem* item = listBoxOps_.itemAt(Pos);
    const int before = OpsPanel().LastHintIndex;
    ListBoxOpsHover(item != nullptr ? listBoxOps_.row(item) : -1);
    // Moves that leave the hint index unchanged stop here, so the drawing is not repainted for
    // every pixel travelled within one item.
    if (OpsPanel().LastHintIndex == before) {
        return;
    }
    if (TFormHost* host = FormHost()) {
        host->PaintForm();
    }
    // Must follow PaintForm, which needs the list filled; it is emptied without a host too, so no
    // highlight lingers for a later paint.
    Glob.HighLightAdrArr.clear();
}

void TOpsPanel::FillList() {
    // Clearing and refilling would otherwise emit current-row and selection signals for states
    // that are only passing.
    const QSignalBlocker block(&listBoxOps_);
    listBoxOps_.clear();
    for (const TOpsPanelItem& it : OpsPanel().Items) {
        auto* item = std::make_unique<QListWidgetItem>(QString::fromStdString(it.Name)).release();
        item->setForeground(ItemColour(it.Colour));
        // The list owns its items.
        listBoxOps_.addItem(item);
    }
    // Has to be updated with every refill, since Sync decides by this copy whether the list is
    // stale.
    shown_ = OpsPanel().Items;
}

void TOpsPanel::Sync() {
    // The order must match the filters_ indices given out in the constructor: 0 contours, 1
    // pockets, 2 surfaces.
    const std::array<bool, 3> on = {Glob.OpShowContours, Glob.OpShowPockets, Glob.OpShowSurfaces};
    for (std::size_t i = 0; i < filters_.size(); ++i) {
        // A null pixmap empties the box, which is how an inactive filter loses its tick.
        filters_[i].Im.setPixmap(on[i] ? tick_ : QPixmap());
    }
    if (shown_ != OpsPanel().Items) {
        FillList();
    }
    // The selection comes after the refill, because clearing the list also loses its current row.
    const int selected = OpsPanel().ItemIndex;
    if (listBoxOps_.currentRow() != selected) {
        const QSignalBlocker block(&listBoxOps_);
        if (selected < 0) {
            listBoxOps_.setCurrentRow(-1);
            listBoxOps_.clearSelection();
        } else {
            listBoxOps_.setCurrentRow(selected);
        }
    }
}

void TOpsPanel::SetExpanded(bool Expanded) {
    for (TFilterRow& w : filters_) {
        w.Sh.setVisible(Expanded);
    }
    buttons_.setVisible(Expanded);
    listBoxOps_.setVisible(Expanded);
}

int TOpsPanel::WidthNeeded() const {
    // The program font the captions take: a change of it reaches the labels of a hidden panel
    // only when they are next shown.
    const QFontMetrics fm(QApplication::font(&filters_[0].Lab));
    int caption = 0;
    for (const TFilterRow& w : filters_) {
        caption = std::max(caption, fm.horizontalAdvance(w.Lab.text()));
    }
    // Margins and frame count on both sides, the rest once: with a frame width of 1 and a widest
    // caption of 90 pixels this gives 2 * (1 + 2 + 2) + 15 + 3 + 90 + 4 = 122.
    return 2 * (panel_.frameWidth() + PanelMargin + FilterMargin) + TickBox + FilterSpacing +
           caption + CaptionSlack;
}
