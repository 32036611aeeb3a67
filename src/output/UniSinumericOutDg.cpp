/*
 * Shows the export options with a table of layers and tools, and carries the values between the
 * controls and the SinumericDialog record. Showing the form prepares the record, loads the
 * controls from it and builds the table; closing it in whatever way copies the controls back. The
 * report button also copies them first, so the report sees the current entries. The form lives
 * only during one showing, while the record keeps the options in between.
 */
#include "output/UniSinumericOutDg.h"

#include "commands/FileCmds.h"
#include "model/Global.h"
#include "output/SinumericDgState.h"
#include "platform/Ui.h"
#include "platform/qt/FitToScreen.h"
#include "platform/qt/GridColumns.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <memory>

namespace {

// FillGrid puts cells into the first four columns only.
constexpr int GridColumns = 5;
// The widths sum to 478, which leaves 42 of the form's 520 for margins and a scroll bar.
constexpr std::array<int, GridColumns> ColumnWidths = {103, 15, 188, 172, 0};
constexpr int RowHeight = 24;
constexpr int TextInset = 5;
constexpr int SquareLeft = 50;
// 4 above, 16 of square and 4 below fill the row height of 24, so a change of one needs the
// others.
constexpr int SquareTop = 4;
constexpr int SquareSize = 16;
constexpr int FormWidth = 520;
constexpr int FormHeight = 701;
constexpr int FormMinHeight = 600;
// Item data: a cell's Windows colour (0x00BBGGRR), and the tool key of column 2.
constexpr int ColorRole = Qt::UserRole;
// The key is stored beside the full text so that the delegate knows where the name begins.
constexpr int KeyRole = Qt::UserRole + 1;

// Red sits in the lowest byte, unlike in Qt's own packed colours: 0x0000FF is red and 0xFF0000 is
// blue.
QColor FromWindowsColor(int c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Column 0: the layer and its colour square; column 2: the tool key in blue, the name in black.
class TGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Handles three columns itself and leaves the heading row and the others to the standard
    // painting.
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QVariant color = index.data(ColorRole);
        // The heading cell of this column has no colour value, so it falls through to the standard
        // painting.
        if (index.column() == 1 && color.isValid()) {
            p->fillRect(option.rect, FromWindowsColor(color.toInt()));
            return;
        }
        if (index.row() == 0 || (index.column() != 0 && index.column() != 2)) {
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        // The painter is shared by the cells of the table; without save and restore the pen set
        // here would carry over to others.
        p->save();
        const QRect r = option.rect;
        // Text is placed by its baseline, so the font's ascent is added to the inset from the top.
        const QPoint at = r.topLeft() + QPoint(TextInset, TextInset + option.fontMetrics.ascent());
        const QString text = index.data(Qt::DisplayRole).toString();
        if (index.column() == 0) {
            p->setPen(Qt::black);
            p->drawText(at, text);
            const QRect square(r.left() + SquareLeft, r.top() + SquareTop, SquareSize, SquareSize);
            // Filled first and outlined after, or the fill would cover the border.
            p->fillRect(square, FromWindowsColor(color.toInt()));
            p->drawRect(square);
        } else {
            const QString key = index.data(KeyRole).toString();
            p->setPen(Qt::blue);
            p->drawText(at, key);
            p->setPen(Qt::black);
            // The name starts where the key's width ends. The key includes its trailing blank,
            // which makes the gap; an empty key gives width 0 and the whole text in black.
            p->drawText(at + QPoint(option.fontMetrics.horizontalAdvance(key), 0),
                        text.mid(key.size()));
        }
        p->restore();
    }
};

// An object handed to Qt, whose parent (widget, layout or table) frees it.
template <typename T, typename... Args>
T* QtOwned(Args&&... args) {
    // The release leaves no owner behind, so the object must get a parent in its constructor or be
    // handed over at once, as the cells are to the table.
    return std::make_unique<T>(std::forward<Args>(args)...).release();
}

QTableWidgetItem* Cell(const std::string& text) {
    auto* item = QtOwned<QTableWidgetItem>(QString::fromStdString(text));
    // Enabled alone means that a cell can be neither edited nor selected.
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

} // namespace

// The controls are members, not heap objects. A control has to be destroyed before the box it sits
// in, as Qt would otherwise delete it with its parent; so it must be declared after that box.
TSinumericDialog::TSinumericDialog(QWidget* owner)
    : QDialog(owner), grBoxZeroPoint_(" Nulový bod ", this), groupBox1_("Číslování bloků", this),
      grBoxProgramStop_("Program STOP", this), groupBox2_("Číslování bloků", this),
      grBoxSinumTChange_("Výměna nástroje", this), rGroupStopMode_("Dojetí souřadnic", this),
      chBoxLineCount_("Použít", this), chBoxProgStop_("Po každé hladině", this),
      chBoxArcToLines_("Oblouky do úseček", this), labNumIncrement_("Inkrement", this),
      editInkrement_(this), editArcErr_(this), cboxProgStopType_(this), cboxSinumVer_(this),
      cboxSinumTChange_(this), drawGrid_(this), bitBtnOK_("OK", this),
      bitBtnCancel_("Storno", this), btnSave_("Návodka", this) {
    setObjectName("SinumericDialog");
    setWindowTitle("Export pro Sinumeric802");
    setModal(true);
    resize(FormWidth, FormHeight);
    // The width's floor is its layout's: the grid's columns widen the form to their texts.
    setMinimumHeight(FormMinHeight);
    FitToScreen(*this);
    grBoxZeroPoint_.setObjectName("GrBoxZeroPoint");
    groupBox1_.setObjectName("GroupBox1");
    grBoxProgramStop_.setObjectName("GrBoxProgramStop");
    groupBox2_.setObjectName("GroupBox2");
    grBoxSinumTChange_.setObjectName("GrBoxSinumTChange");
    rGroupStopMode_.setObjectName("RGroupStopMode");
    chBoxLineCount_.setObjectName("ChBoxLineCount");
    chBoxProgStop_.setObjectName("ChBoxProgStop");
    chBoxArcToLines_.setObjectName("ChBoxArcToLines");
    labNumIncrement_.setObjectName("LabNumIncrement");
    editInkrement_.setObjectName("EditInkrement");
    editArcErr_.setObjectName("EditArcErr");
    cboxProgStopType_.setObjectName("CboxProgStopType");
    cboxSinumVer_.setObjectName("CboxSinumVer");
    cboxSinumTChange_.setObjectName("CboxSinumTChange");
    drawGrid_.setObjectName("DrawGrid");
    bitBtnOK_.setObjectName("BitBtnOK");
    bitBtnCancel_.setObjectName("BitBtnCancel");
    btnSave_.setObjectName("BtnSave");
    // The positions in these lists are what the record stores, and the export compares them with
    // numbers: 0 is M0, the 802S and the manual change. Reordering the items would change the
    // meaning of stored settings.
    cboxProgStopType_.addItems({"M0", "M1"});
    cboxSinumVer_.addItems({"Sinumeric 802S", "Sinumeric 808D"});
    cboxSinumTChange_.addItems({"Ruční (M0 před výměnou)", "Automatická (Tx M6 pro výměnu)"});

    auto* zeroLayout = QtOwned<QHBoxLayout>(&grBoxZeroPoint_);
    const std::array<const char*, 4> zeroNames = {"RBtnG54", "RBtnG55", "RBtnG56", "RBtnG57"};
    for (std::size_t i = 0; i < rBtnZero_.size(); ++i) {
        // Radio buttons exclude each other within one parent, so this set must share the box and
        // stay apart from the stop mode buttons.
        rBtnZero_[i].setParent(&grBoxZeroPoint_);
        // Skips the four letters "RBtn", so "RBtnG54" shows as "G54".
        rBtnZero_[i].setText(QString::fromLatin1(zeroNames[i] + 4));
        rBtnZero_[i].setObjectName(zeroNames[i]);
        zeroLayout->addWidget(&rBtnZero_[i]);
    }
    auto* countLayout = QtOwned<QHBoxLayout>(&groupBox1_);
    countLayout->addWidget(&chBoxLineCount_);
    countLayout->addWidget(&labNumIncrement_);
    countLayout->addWidget(&editInkrement_);
    auto* stopLayout = QtOwned<QHBoxLayout>(&grBoxProgramStop_);
    stopLayout->addWidget(&chBoxProgStop_);
    stopLayout->addWidget(&cboxProgStopType_);
    (QtOwned<QHBoxLayout>(&groupBox2_))->addWidget(&cboxSinumVer_);
    (QtOwned<QHBoxLayout>(&grBoxSinumTChange_))->addWidget(&cboxSinumTChange_);
    auto* modeLayout = QtOwned<QVBoxLayout>(&rGroupStopMode_);
    // In the order of the numbers that PathMode tests: 0 automatic, 1 exact stop, 2 continuous
    // path.
    const std::array<const char*, 3> modes = {"Automaticky", "Přesné (G60)", "Plynulé (G64)"};
    for (std::size_t i = 0; i < rBtnStopMode_.size(); ++i) {
        rBtnStopMode_[i].setParent(&rGroupStopMode_);
        rBtnStopMode_[i].setText(QString::fromUtf8(modes[i]));
        modeLayout->addWidget(&rBtnStopMode_[i]);
    }
    // Kept for the settings, out of the user's reach.
    rGroupStopMode_.hide();
    editArcErr_.hide();
    chBoxArcToLines_.hide();

    drawGrid_.setColumnCount(GridColumns);
    drawGrid_.horizontalHeader()->hide();
    drawGrid_.verticalHeader()->hide();
    drawGrid_.verticalHeader()->setDefaultSectionSize(RowHeight);
    for (int c = 0; c < GridColumns; ++c) {
        drawGrid_.setColumnWidth(c, ColumnWidths[static_cast<std::size_t>(c)]);
    }
    // The table does not take ownership of a delegate; the parent given here is what frees it.
    drawGrid_.setItemDelegate(QtOwned<TGridDelegate>(&drawGrid_));
    drawGrid_.setSelectionMode(QAbstractItemView::NoSelection);
    KeepColumnsWhole(drawGrid_, TGridRoom::AllColumns);

    auto* layout = QtOwned<QVBoxLayout>(this);
    // Created without a parent; adding it to the main layout gives it one.
    auto* top = QtOwned<QGridLayout>();
    top->addWidget(&grBoxZeroPoint_, 0, 0);
    top->addWidget(&groupBox1_, 0, 1);
    top->addWidget(&grBoxProgramStop_, 1, 0);
    top->addWidget(&groupBox2_, 1, 1);
    top->addWidget(&grBoxSinumTChange_, 2, 0, 1, 2);
    layout->addLayout(top);
    // The stretch factor gives spare height to the table, while the boxes keep theirs.
    layout->addWidget(&drawGrid_, 1);
    auto* buttons = QtOwned<QHBoxLayout>();
    buttons->addWidget(&btnSave_);
    buttons->addStretch(1);
    buttons->addWidget(&bitBtnOK_);
    buttons->addWidget(&bitBtnCancel_);
    layout->addLayout(buttons);
    bitBtnOK_.setDefault(true);
    // The accept call leads to done, where the controls are copied and the form closes.
    connect(&bitBtnOK_, &QPushButton::clicked, this, [this] {
        SinumericDgOk();
        accept();
    });
    connect(&bitBtnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(&btnSave_, &QPushButton::clicked, this, [this] {
        // The form stays open after the report, so the record has to be brought up to date here
        // and not only at closing.
        ControlsToRecord();
        SaveSinumericReport();
    });
}

void TSinumericDialog::showEvent(QShowEvent* event) {
    // Has to come first: it prepares the record that the lines below read.
    SinumericDgShow();
    const TSinumericDgState& s = SinumericDialog;
    // ZeroPoint goes through SinumItem before it is used as an index.
    rBtnZero_[static_cast<std::size_t>(SinumItem(s.ZeroPoint, SinumZeroPointCount))].setChecked(
        true);
    chBoxLineCount_.setChecked(s.ChBoxLineCount);
    editInkrement_.setText(QString::fromStdString(s.EditInkrement));
    chBoxProgStop_.setChecked(s.ChBoxProgStop);
    cboxProgStopType_.setCurrentIndex(s.CboxProgStopType);
    cboxSinumVer_.setCurrentIndex(s.CboxSinumVer);
    cboxSinumTChange_.setCurrentIndex(s.CboxSinumTChange);
    // Used as an index directly, so the record must hold 0 to 2 here.
    rBtnStopMode_[static_cast<std::size_t>(s.RGroupStopMode)].setChecked(true);
    editArcErr_.setText(QString::fromStdString(s.EditArcErr));
    chBoxArcToLines_.setChecked(s.ChBoxArcToLines);
    FillGrid();
    QDialog::showEvent(event);
}

// Rebuilds the table from the record's rows. Row 0 holds the headings, so rows[0] stands in grid
// row 1 and the row count is one higher.
void TSinumericDialog::FillGrid() {
    const std::vector<TSinumericRow>& rows = SinumericDialog.Rows;
    drawGrid_.clearContents();
    drawGrid_.setRowCount(static_cast<int>(rows.size()) + 1);
    drawGrid_.setItem(0, 0, Cell(StrLumenLayer));
    drawGrid_.setItem(0, 1, Cell(""));
    drawGrid_.setItem(0, 2, Cell(StrToolName));
    drawGrid_.setItem(0, 3, Cell(StrNote1));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        const int la = rows[i].Layer;
        const TTool& t = Glob.Tool[la];
        // The number after this T is the layer's, not the tool number; that one is part of the key
        // in column 2.
        QTableWidgetItem* layer = Cell("T" + std::to_string(la));
        layer->setData(ColorRole, Glob.TabLayer[static_cast<std::size_t>(la)].Color);
        drawGrid_.setItem(r, 0, layer);
        QTableWidgetItem* color = Cell("");
        // The row's own colour for the narrow column, apart from the layer colour that fills the
        // square in column 0.
        color->setData(ColorRole, rows[i].Color);
        drawGrid_.setItem(r, 1, color);
        // The same test as in the export: with T or D below 1 there is no valid key, so only the
        // name is shown.
        const bool numbered = t.Tnum > 0 && t.Dnum > 0;
        const std::string key = numbered ? SinumToolKey(la) + " " : std::string();
        QTableWidgetItem* tool = Cell(key + t.JmNastroje);
        // Must be exactly the start of the cell's text, because the delegate cuts that many
        // characters off before drawing the name.
        tool->setData(KeyRole, QString::fromStdString(key));
        drawGrid_.setItem(r, 2, tool);
        drawGrid_.setItem(r, 3, Cell(t.Poznamka));
    }
}

// The counterpart of showEvent: a value loaded there is stored here under the same field, so a new
// option needs a line in both.
void TSinumericDialog::ControlsToRecord() {
    TSinumericDgState& s = SinumericDialog;
    for (std::size_t i = 0; i < rBtnZero_.size(); ++i) {
        // The button's position is the stored value. If none is checked, the old value stays.
        if (rBtnZero_[i].isChecked()) {
            s.ZeroPoint = static_cast<int>(i);
        }
    }
    for (std::size_t i = 0; i < rBtnStopMode_.size(); ++i) {
        if (rBtnStopMode_[i].isChecked()) {
            s.RGroupStopMode = static_cast<int>(i);
        }
    }
    s.ChBoxLineCount = chBoxLineCount_.isChecked();
    // Kept as typed. It is read as a number only at export, where a text such as "abc" counts as 0
    // and turns numbering off.
    s.EditInkrement = editInkrement_.text().toStdString();
    s.ChBoxProgStop = chBoxProgStop_.isChecked();
    s.CboxProgStopType = cboxProgStopType_.currentIndex();
    s.CboxSinumVer = cboxSinumVer_.currentIndex();
    s.CboxSinumTChange = cboxSinumTChange_.currentIndex();
    s.EditArcErr = editArcErr_.text().toStdString();
    s.ChBoxArcToLines = chBoxArcToLines_.isChecked();
}

// Runs for OK, Storno, Escape and the window's close button alike, so a cancelled form also leaves
// its entries in the record. The copy comes before SinumericDgClose, which would otherwise work on
// the old values.
void TSinumericDialog::done(int result) {
    ControlsToRecord();
    SinumericDgClose();
    QDialog::done(result);
}

// Registers how the form is shown. The callback keeps the main window's pointer, so it must not be
// called after that window is gone.
void InstallSinumericDialog(QWidget* mainWindow) {
    // The controls live in SinumericDialog for the whole run; the form is made at each showing.
    FileForms().Sinumeric = [mainWindow] {
        // Lives on the stack for one modal run; exec returns only after done has stored the
        // controls, so nothing is lost with the form.
        TSinumericDialog form(mainWindow);
        return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
    };
}
