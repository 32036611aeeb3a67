/*
 * Lets the user edit the display settings in a modal dialog with pages for layers, directions,
 * order and help. The constructor builds the controls once, each show event copies the settings
 * from Glob into them, and accepting the dialog copies them back, so changed boxes and colours are
 * dropped on cancel. The tool, insert, swap and delete buttons do not wait for OK but call their
 * commands at once. The page in front at OK also counts as a setting, since it selects the view
 * mode.
 */
#include "mainwin/ViewDg.h"

#include "commands/ClipCmds.h"
#include "commands/DialogCmds.h"
#include "mainwin/FormState.h"
#include "mainwin/LayerRows.h"
#include "mainwin/Texts.h"
#include "mainwin/ViewDgLayers.h"
#include "model/Global.h"
#include "model/UniLog.h"
#include "platform/Ui.h"
#include "platform/qt/QtCanvas.h"

#include <QFontMetrics>
#include <QShowEvent>

namespace {

constexpr int CircleSize = 16;
// The same for each tool button, because ZkratJmeno measures only the first one and its result is
// used for all 64.
constexpr int ToolButtonWidth = 90;
// Serve as suffixes of the object names, such as ChBoxMat, and as captions until FormShow sets the
// run-time names. The order must follow the layer numbers from LayerMat upwards.
constexpr std::array<const char*, 4> SpecialNames = {"Mat", "Upin", "Koty", "Orig"};

struct TDirControl {
    const char* Circle;
    const char* Check;
    const char* Caption;
};
// The position is also the index into Glob.Direct, so moving a row would make its controls edit
// another direction's settings.
constexpr std::array<TDirControl, 5> DirControls = {{
    {"ShColorLeve", "ChBoxLeft", "Levotočivé"},
    {"ShColorPrave", "ChBoxRight", "Pravotočivé"},
    {"ShColorOtevrene", "ChBoxOpen", "Otevřené"},
    {"ShColorPrekrizene", "ChBoxCross", "Překřížené"},
    {"ShColorTexty", "ChBoxText", "Texty"},
}};

struct TSortControl {
    const char* Circle;
    const char* Caption;
    // The field of Glob.Sort that this circle edits. Since each row names its field, one loop can
    // load them and another store them, and the order of the rows matters only on the screen.
    int TSort::*Color;
};
const std::array<TSortControl, 5> SortControls = {{
    {"ShColorPoint", "Body", &TSort::PointColor},
    {"ShColorPline", "Polyline", &TSort::PlineColor},
    {"ShColorGroup", "Skupiny", &TSort::GroupColor},
    {"ShColorText", "Texty", &TSort::TextColor},
    {"ShColorSpace", "3D Polyline", &TSort::SpaceColor},
}};

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

TColorCircle::TColorCircle() {
    setFixedSize(CircleSize, CircleSize);
    // Keeps the circles out of the Tab order and stops a click from taking the focus from another
    // control.
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QToolButton::pressed, this, [this] {
        // The picker gets a copy, so color_ and the shown colour change only when PickColor
        // returns true.
        int c = color_;
        if (TheUi().PickColor(c)) {
            SetColor(c);
        }
    });
}

// color_ holds the number that goes back to the settings; the style sheet only displays it. Both
// must change together, which is why the button handler above goes through here too.
void TColorCircle::SetColor(int bgr) {
    color_ = bgr;
    // A radius of half the side, 16 / 2 = 8, turns the square button into a disc.
    setStyleSheet(QString("background-color: %1; border: 1px solid gray; border-radius: %2px;")
                      .arg(ColorFromBgr(bgr).name())
                      .arg(CircleSize / 2));
}

TViewDialog::TViewDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(ViewDialogName);
    setWindowTitle(QString::fromUtf8("Zobrazení"));
    setModal(true);
    setLayout(&layout_);
    pages_.setParent(this);
    pages_.setObjectName("PageControl1");
    layout_.addWidget(&pages_);
    // The order of these calls is the order of the tabs, with the help page added last.
    BuildLayerPage();
    BuildDirPage();
    BuildSortPage();
    helpPage_.setLayout(&helpLayout_);
    helpMemo_.setParent(&helpPage_);
    helpMemo_.setObjectName("MemoHelp");
    helpMemo_.setReadOnly(true);
    helpLayout_.addWidget(&helpMemo_);
    pages_.addTab(&helpPage_, "Help");

    bitBtnOK_.setObjectName("BitBtnOK");
    bitBtnOK_.setText("OK");
    bitBtnCancel_.setObjectName("BitBtnCancel");
    bitBtnCancel_.setText("Cancel");
    // The stretch takes up the free width and pushes both buttons to the right edge.
    buttonsLayout_.addStretch(1);
    buttonsLayout_.addWidget(&bitBtnOK_);
    buttonsLayout_.addWidget(&bitBtnCancel_);
    layout_.addLayout(&buttonsLayout_);
    connect(&bitBtnOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(&bitBtnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Storing hangs on the dialog's accepted signal, not on the button, so any other route to
    // accept() stores the settings as well.
    connect(this, &QDialog::accepted, this, &TViewDialog::BitBtnOKClick);
    // Reached by Esc and by closing the window too, since both reject a QDialog. Nothing has to be
    // restored, because the controls hold only copies of the settings.
    connect(this, &QDialog::rejected, this, [] { LogAdd("Usr:cancel"); });
    connect(this, &QDialog::finished, this, [] { LogAdd("Sys:ViewDg close"); });
}

// Puts the 64 tool layers into a scrolling list on the left, and the special layers, the width
// choice and the layer commands into a column on the right.
void TViewDialog::BuildLayerPage() {
    layerPage_.setLayout(&layerLayout_);
    // Sets up what both kinds of row share. The tool button is left out because only the numbered
    // layers get one.
    const auto setUpRow = [](TLayerRow& r, QWidget* parent, const QString& suffix,
                             const QString& caption) {
        r.Show.setParent(parent);
        r.Show.setObjectName("ChBox" + suffix);
        r.Color.setParent(parent);
        r.Color.setObjectName("ShColor" + suffix);
        r.Active.setParent(parent);
        r.Active.setObjectName("RBtn" + suffix);
        r.Active.setText(caption);
        // One active layer: the 68 radio buttons exclude each other wherever they sit.
        r.Active.setAutoExclusive(false);
    };
    rowsBox_.setLayout(&rowsLayout_);
    for (int n = 1; n <= 64; ++n) {
        // Rows count from 0 and layers from 1: T1 is rows_[0] and T64 is rows_[63].
        TLayerRow& r = rows_[static_cast<std::size_t>(n - 1)];
        const QString t = "T" + QString::number(n);
        setUpRow(r, &rowsBox_, t, t);
        r.Tool.setParent(&rowsBox_);
        r.Tool.setObjectName("Btn" + t);
        r.Tool.setText(QString::fromUtf8("Nástroj"));
        r.Tool.setFixedWidth(ToolButtonWidth);
        // n is captured by value because the loop variable is gone by the time of the click.
        connect(&r.Tool, &QPushButton::clicked, this, [this, n] {
            LogAdd("Usr:Set layer param (T" + std::to_string(n) + ")");
            // The callback may be unset, and calling an empty one would fail; the click then only
            // refreshes the rows.
            if (DialogForms().ToolOnLayer) {
                DialogForms().ToolOnLayer(n);
            }
            // The callback may have changed the layer's tool, so the names on the buttons are read
            // again.
            AktualizaceNastroju();
        });
        rowsLayout_.addWidget(&r.Show, n, 0);
        rowsLayout_.addWidget(&r.Color, n, 1);
        rowsLayout_.addWidget(&r.Active, n, 2);
        rowsLayout_.addWidget(&r.Tool, n, 3);
    }
    scrollBox_.setParent(&layerPage_);
    scrollBox_.setObjectName("ScrollBox1");
    scrollBox_.setWidget(&rowsBox_);
    // Makes the box of rows follow the width of the scroll area instead of keeping its own size.
    scrollBox_.setWidgetResizable(true);
    titles_.setParent(&layerPage_);
    titles_.setText(QString::fromUtf8("Zobrazit  Barva  Aktivní"));
    layerLayout_.addWidget(&titles_, 0, 0);
    // Spans grid rows 1 to 12, so the list runs beside the whole right column: special layers in
    // rows 1 to 4, the width choice in 5 and the buttons in 6 to 10.
    layerLayout_.addWidget(&scrollBox_, 1, 0, 12, 1);
    for (int s = 0; s < SpecialRows; ++s) {
        TLayerRow& r = special_[static_cast<std::size_t>(s)];
        setUpRow(r, &layerPage_, SpecialNames[static_cast<std::size_t>(s)],
                 SpecialNames[static_cast<std::size_t>(s)]);
        QHBoxLayout& line = specialLines_[static_cast<std::size_t>(s)];
        line.addWidget(&r.Show);
        line.addWidget(&r.Color);
        line.addWidget(&r.Active, 1);
        layerLayout_.addLayout(&line, 1 + s, 1);
    }
    // The lambda runs at once and gathers pointers to the 64 numbered and 4 special rows, so that
    // one handler can serve both containers.
    for (TLayerRow* r : [this] {
             std::vector<TLayerRow*> all;
             for (auto& row : rows_)
                 all.push_back(&row);
             for (auto& row : special_)
                 all.push_back(&row);
             return all;
         }()) {
        connect(&r->Active, &QRadioButton::toggled, this, [this, r](bool on) {
            // Unchecking the other rows below emits toggled again with false. Without this return
            // those calls would run the loops for their own row and disturb the choice just made.
            if (!on) {
                return;
            }
            for (auto& o : rows_) {
                // Setting r itself to checked changes nothing and emits no signal, so the handler
                // is not entered again for it.
                o.Active.setChecked(&o == r);
            }
            for (auto& o : special_) {
                o.Active.setChecked(&o == r);
            }
        });
    }
    howBox_.setParent(&layerPage_);
    howBox_.setTitle(QString::fromUtf8(" Jak zobrazit "));
    howBox_.setLayout(&howLayout_);
    // These three keep Qt's automatic exclusion, which works among buttons with the same parent;
    // howBox_ therefore has to be the parent of just this group.
    for (auto [b, name, caption] : {std::tuple{&rBtnUp_, "RBtnUp", "Nástroj nahoře"},
                                    {&rBtnDn_, "RBtnDn", "Nástroj dole"},
                                    {&rBtnZero_, "RBtnZero", "Nulová šířka"}}) {
        b->setParent(&howBox_);
        b->setObjectName(name);
        b->setText(QString::fromUtf8(caption));
        howLayout_.addWidget(b);
    }
    layerLayout_.addWidget(&howBox_, 5, 1);
    int row = 6;
    for (auto [b, name, caption] : {std::tuple{&btnAll_, "BtnAll", "Vše zobrazit"},
                                    {&btnNone_, "BtnNone", "Nic nezobrazit"},
                                    {&btnInsert_, "BtnInsert", "Vložit hladinu"},
                                    {&btnChange_, "BtnChange", "Výměna 2 hladin"},
                                    {&btnDelete_, "BtnDelete", "Vyjmout hladinu"}}) {
        b->setParent(&layerPage_);
        b->setObjectName(name);
        b->setText(QString::fromUtf8(caption));
        // Push buttons in a QDialog are auto-default, so Enter could otherwise trigger one of
        // these while it has the focus.
        b->setAutoDefault(false);
        layerLayout_.addWidget(b, row++, 1);
    }
    connect(&btnAll_, &QPushButton::clicked, this, [this] {
        LogAdd("Usr:show all");
        SetAllShown(true);
    });
    connect(&btnNone_, &QPushButton::clicked, this, [this] {
        LogAdd("Usr:show none");
        SetAllShown(false);
    });
    // These three commands get no reference to the dialog and start at the click, so Cancel has no
    // step here that takes them back.
    connect(&btnDelete_, &QPushButton::clicked, this, [] { DeleteToolLayer(); });
    connect(&btnInsert_, &QPushButton::clicked, this, [] { InsertToolLayer(); });
    connect(&btnChange_, &QPushButton::clicked, this, [] { SwapToolLayers(); });
    pages_.addTab(&layerPage_, "Hladina");
}

void TViewDialog::BuildDirPage() {
    dirPage_.setLayout(&dirLayout_);
    for (std::size_t i = 0; i < DirControls.size(); ++i) {
        dirColor_[i].setParent(&dirPage_);
        dirColor_[i].setObjectName(DirControls[i].Circle);
        dirShow_[i].setParent(&dirPage_);
        dirShow_[i].setObjectName(DirControls[i].Check);
        dirShow_[i].setText(QString::fromUtf8(DirControls[i].Caption));
        dirLayout_.addWidget(&dirColor_[i], static_cast<int>(i), 0);
        dirLayout_.addWidget(&dirShow_[i], static_cast<int>(i), 1);
    }
    chBoxArrow_.setParent(&dirPage_);
    chBoxArrow_.setObjectName("ChBoxArrow");
    chBoxArrow_.setText(QString::fromUtf8("Šipky"));
    // With five directions in rows 0 to 4, the arrow box goes into row 5, and the empty row 6
    // takes the spare height.
    dirLayout_.addWidget(&chBoxArrow_, static_cast<int>(DirControls.size()), 1);
    dirLayout_.setRowStretch(static_cast<int>(DirControls.size()) + 1, 1);
    pages_.addTab(&dirPage_, QString::fromUtf8("Směr"));
}

void TViewDialog::BuildSortPage() {
    sortPage_.setLayout(&sortLayout_);
    sortNote_.setParent(&sortPage_);
    sortNote_.setText(QString::fromUtf8("Zobrazena je jen aktivní hladina !"));
    sortLayout_.addWidget(&sortNote_, 0, 0, 1, 2);
    for (std::size_t i = 0; i < SortControls.size(); ++i) {
        sortColor_[i].setParent(&sortPage_);
        sortColor_[i].setObjectName(SortControls[i].Circle);
        sortLabel_[i].setParent(&sortPage_);
        sortLabel_[i].setText(QString::fromUtf8(SortControls[i].Caption));
        sortLayout_.addWidget(&sortColor_[i], static_cast<int>(i) + 1, 0);
        sortLayout_.addWidget(&sortLabel_[i], static_cast<int>(i) + 1, 1);
    }
    // The note is in row 0 and the five colours in rows 1 to 5, so the boxes start at row 6. After
    // the loop row is 9, which becomes the stretching row.
    int row = static_cast<int>(SortControls.size()) + 1;
    for (auto [b, name, caption] :
         {std::tuple{&chBoxSortCross_, "ChBoxSortCross", "Přejezdy mezi objekty"},
          {&chBoxSortArrow_, "ChBoxSortArrow", "Šipky (směry)"},
          {&chBoxNum_, "ChBoxNum", "Číselné popisky objektů"}}) {
        b->setParent(&sortPage_);
        b->setObjectName(name);
        b->setText(QString::fromUtf8(caption));
        sortLayout_.addWidget(b, row++, 1);
    }
    sortLayout_.setRowStretch(row, 1);
    // The two arrow boxes always show one state.
    connect(&chBoxArrow_, &QCheckBox::clicked, &chBoxSortArrow_, &QCheckBox::setChecked);
    // clicked is emitted for the user's clicks but not by setChecked, so the two connections
    // cannot keep triggering each other.
    connect(&chBoxSortArrow_, &QCheckBox::clicked, &chBoxArrow_, &QCheckBox::setChecked);
    pages_.addTab(&sortPage_, QString::fromUtf8("Pořadí"));
}

// Changes only the check boxes; the layers themselves follow when the dialog is accepted.
void TViewDialog::SetAllShown(bool shown) {
    for (auto& r : rows_)
        r.Show.setChecked(shown);
    for (auto& r : special_)
        r.Show.setChecked(shown);
}

// The controls are loaded before the base class handles the event, and anew each time, so edits
// left from a cancelled session do not come back.
void TViewDialog::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TViewDialog::FormShow() {
    LogAdd("Sys:ViewDg Open");
    // Done at each showing because the names are run-time texts that may have been replaced since
    // the dialog was built.
    for (int s = 0; s < SpecialRows; ++s) {
        special_[static_cast<std::size_t>(s)].Active.setText(
            Q(StrLayerName[static_cast<std::size_t>(s)]));
    }
    // layer is the index into TabLayer as it stands, with no offset, so rows_[0] is loaded from
    // TabLayer[1].
    const auto load = [](TLayerRow& r, int layer) {
        const TLayer& l = Glob.TabLayer[static_cast<std::size_t>(layer)];
        r.Show.setChecked(l.Show);
        r.Color.SetColor(l.Color);
    };
    for (int n = 1; n <= 64; ++n)
        load(rows_[static_cast<std::size_t>(n - 1)], n);
    for (int s = 0; s < SpecialRows; ++s)
        load(special_[static_cast<std::size_t>(s)], LayerMat + s);
    AktualizaceNastroju();
    for (std::size_t i = 0; i < DirControls.size(); ++i) {
        dirColor_[i].SetColor(Glob.Direct[i].Color);
        dirShow_[i].setChecked(Glob.Direct[i].Show);
    }
    // Both arrow boxes are set here because setChecked does not pass through the clicked
    // connections that otherwise keep them equal.
    chBoxArrow_.setChecked(Glob.Arrow);
    chBoxSortArrow_.setChecked(Glob.Arrow);
    chBoxSortCross_.setChecked(Glob.Sort.Prejezdy);
    chBoxNum_.setChecked(Glob.Sort.Cisla);
    for (std::size_t i = 0; i < SortControls.size(); ++i) {
        // The member access binds tighter than the pointer-to-member operator, so this reads
        // Glob.Sort.*(SortControls[i].Color).
        sortColor_[i].SetColor(Glob.Sort.*SortControls[i].Color);
    }
    // Three view modes share the layer page and differ only in the width button. The direction and
    // order modes leave those buttons as they were, so none is checked if no layer mode was loaded
    // before.
    switch (Glob.View) {
    case vLayer:
        pages_.setCurrentWidget(&layerPage_);
        rBtnZero_.setChecked(true);
        break;
    case vToolUp:
        pages_.setCurrentWidget(&layerPage_);
        rBtnUp_.setChecked(true);
        break;
    case vToolDn:
        pages_.setCurrentWidget(&layerPage_);
        rBtnDn_.setChecked(true);
        break;
    case vDir:
        pages_.setCurrentWidget(&dirPage_);
        break;
    case vSort:
        pages_.setCurrentWidget(&sortPage_);
        break;
    }
}

// Drops characters from the end until the text fits the tool button. It works on a QString, so an
// accented letter that takes two bytes in UTF-8 is not cut in half.
std::string TViewDialog::ZkratJmeno(const std::string& text) const {
    const QFontMetrics fm(rows_[0].Tool.font());
    const int width = rows_[0].Tool.contentsRect().width();
    QString t = Q(text);
    // The test for an empty text ends the loop even when the width is zero or less; the result is
    // then an empty caption.
    while (!t.isEmpty() && fm.horizontalAdvance(t) > width) {
        t.chop(1);
    }
    return t.toStdString();
}

// Also sets the active mark from Glob.LayerDraw, so after a tool button is used, a choice of
// active layer not yet accepted gives way to the stored one.
void TViewDialog::AktualizaceNastroju() {
    for (int n = 1; n <= 64; ++n) {
        rows_[static_cast<std::size_t>(n - 1)].Tool.setText(
            Q(ZkratJmeno(Glob.Tool[static_cast<std::size_t>(n)].JmNastroje)));
    }
    // All marks are cleared first, so that none remains if LayerDraw lies in neither range below.
    // The toggled handler ignores these changes.
    for (auto& r : rows_)
        r.Active.setChecked(false);
    for (auto& r : special_)
        r.Active.setChecked(false);
    const int active = Glob.LayerDraw;
    // For example, 64 marks rows_[63], and LayerMat + 1 marks special_[1].
    if (active >= 1 && active <= 64) {
        rows_[static_cast<std::size_t>(active - 1)].Active.setChecked(true);
    } else if (active >= LayerMat && active <= LayerOrig) {
        special_[static_cast<std::size_t>(active - LayerMat)].Active.setChecked(true);
    }
}

void TViewDialog::BitBtnOKClick() {
    LogAdd("Usr:ok");
    const auto commit = [](const TLayerRow& r, int layer) {
        TLayer& l = Glob.TabLayer[static_cast<std::size_t>(layer)];
        l.Show = r.Show.isChecked();
        l.Color = r.Color.Color();
        // The toggled handler lets at most one row be marked, so LayerDraw is written once at
        // most. With no row marked it keeps its value.
        if (r.Active.isChecked()) {
            Glob.LayerDraw = static_cast<std::uint8_t>(layer);
        }
    };
    for (int n = 1; n <= 64; ++n)
        commit(rows_[static_cast<std::size_t>(n - 1)], n);
    for (int s = 0; s < SpecialRows; ++s)
        commit(special_[static_cast<std::size_t>(s)], LayerMat + s);
    for (std::size_t i = 0; i < DirControls.size(); ++i) {
        Glob.Direct[i].Color = dirColor_[i].Color();
        Glob.Direct[i].Show = dirShow_[i].isChecked();
    }
    Glob.Arrow = chBoxArrow_.isChecked();
    Glob.Arrow = chBoxSortArrow_.isChecked();
    Glob.Sort.Prejezdy = chBoxSortCross_.isChecked();
    Glob.Sort.Cisla = chBoxNum_.isChecked();
    for (std::size_t i = 0; i < SortControls.size(); ++i) {
        Glob.Sort.*SortControls[i].Color = sortColor_[i].Color();
    }
    // The help page matches none of the branches, so accepting from there leaves the view mode
    // unchanged.
    const QWidget* page = pages_.currentWidget();
    if (page == &layerPage_) {
        // vLayer covers the zero-width button and also the case that no width button is checked.
        Glob.View = rBtnUp_.isChecked() ? vToolUp : rBtnDn_.isChecked() ? vToolDn : vLayer;
    } else if (page == &dirPage_) {
        Glob.View = vDir;
    } else if (page == &sortPage_) {
        Glob.View = vSort;
    }
    // The main window's panels are set last because they read the view mode, the active layer and
    // its colour from Glob, where the steps above have just stored them.
    MainForm.Panel_L_D.Caption = ViewModeWord(Glob.View);
    const TLayer& active = Glob.TabLayer[Glob.LayerDraw];
    MainForm.PanelDraw.Caption = active.Name;
    MainForm.PanelDraw.Color = active.Color;
}
