/*
 * Builds the settings dialog from the tables SetPages and SetControls and carries values between
 * its widgets and the shared state SetDialog. Widgets are found again by their object names, which
 * must match the table; the casts in StateToControls and ControlsToState rest on that. Showing the
 * dialog fills the state and then the widgets, while OK, Save and the pickers first read the
 * widgets back so that typed input is not lost. The SetDg functions decide what is done with the
 * state. Each request for the settings makes a new dialog, so only SetDialog lives on between two
 * of them.
 */
#include "services/SetDg.h"

#include "commands/FileCmds.h"
#include "model/TextDgFields.h"
#include "platform/Ui.h"
#include "platform/qt/FitToScreen.h"
#include "platform/qt/GridColumns.h"
#include "platform/qt/PressWidget.h"
#include "services/SetDgState.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleFactory>
#include <QVBoxLayout>
#include <functional>
#include <memory>

namespace {

constexpr int FormWidth = 640;
constexpr int FormHeight = 520;
constexpr int TabListWidth = 120;
constexpr int ShapeWidth = 60;
constexpr int ShapeHeight = 20;

QString Text(const std::string& s) {
    return QString::fromStdString(s);
}

QString Utf8(const char* s) {
    return QString::fromUtf8(s);
}

// A colour field: a mouse press opens the colour dialog.
class TColorShape : public TPressWidget<QFrame> {
public:
    TColorShape(QWidget* parent, std::function<void()> onPress)
        : TPressWidget<QFrame>(parent, std::move(onPress)) {
        setFrameShape(QFrame::Box);
        setFixedSize(ShapeWidth, ShapeHeight);
        // Without this Qt would not fill the field with the palette's Window colour, which is the
        // one SetColor changes.
        setAutoFillBackground(true);
    }
    void SetColor(int bgr) {
        // The state keeps a colour as one whole number with red in the lowest byte: 0xFF8000 gives
        // red 0, green 128 and blue 255.
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
        setPalette(pal);
    }
};

// The buttons of a pair or group: the Items' names, or Name + index for a radio group.
std::vector<QRadioButton*> GroupButtons(QWidget& form, const TSetControl& c) {
    // The position in the result is the number kept in the state, so it must follow the order of
    // Items. Named buttons are listed as name, caption, name, caption, and just the names are
    // looked up: four Items give two buttons. Callers use the pointers unchecked, so AddControl
    // must have made the buttons under the same names.
    std::vector<QRadioButton*> out;
    if (c.Code == TSetCode::XGroup) {
        for (std::size_t i = 0; i < c.Items.size(); ++i) {
            out.push_back(form.findChild<QRadioButton*>(QString(c.Name) + QString::number(i)));
        }
    } else {
        for (std::size_t i = 0; i + 1 < c.Items.size(); i += 2) {
            out.push_back(form.findChild<QRadioButton*>(c.Items[i]));
        }
    }
    return out;
}

} // namespace

TSetDialog::TSetDialog(QWidget* owner)
    : QDialog(owner), lBoxTabs_(this), pageControl_(this), bitBtnOK_("OK", this),
      bitBtnCancel_("Storno", this), btnLoad_(Utf8("Načíst Default.cfg"), this),
      btnSave_(Utf8("Uložit Default.cfg"), this) {
    setObjectName("SetDialog");
    setWindowTitle(Utf8("Nastavení"));
    setModal(true);
    // No title-bar buttons: OK, Cancel (Esc) and Load close it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(FormWidth, FormHeight);
    lBoxTabs_.setObjectName("LBoxTabs");
    lBoxTabs_.setFixedWidth(TabListWidth);
    pageControl_.setObjectName("PageControlSetup");
    // The list at the left picks the page instead; showEvent still takes its entries from the tab
    // texts.
    pageControl_.tabBar()->hide();
    bitBtnOK_.setObjectName("BitBtnOK");
    bitBtnCancel_.setObjectName("BitBtnCancel");
    btnLoad_.setObjectName("BtnLoad");
    btnSave_.setObjectName("BtnSave");
    bitBtnOK_.setDefault(true);

    // Pages are made first and controls after them, since a control names its page by number. The
    // command page holds the grid and adds nothing to forms, so a page number is the right index
    // into forms only for pages before SetPageCommands.
    std::vector<QFormLayout*> forms;
    std::vector<QWidget*> pages;
    for (const TSetPage& p : SetPages()) {
        auto& page = pool_.Make<QWidget>();
        page.setObjectName(Utf8(p.Name));
        pages.push_back(&page);
        // A long page scrolls on a small screen; the buttons stay in view.
        pageControl_.addTab(&ScrolledPage(pool_, *this, page, pageControl_), Utf8(p.Caption));
        // count() - 1 is the index of the page just added.
        if (pageControl_.count() - 1 == SetPageCommands) {
            auto& layout = pool_.Make<QVBoxLayout>(&page);
            grid_ = &pool_.Make<QTableWidget>(&page);
            layout.addWidget(grid_);
        } else {
            forms.push_back(&pool_.Make<QFormLayout>(&page));
        }
    }
    for (const TSetControl& c : SetControls()) {
        QWidget& page = *pages[static_cast<std::size_t>(c.Page)];
        AddControl(*forms[static_cast<std::size_t>(c.Page)], page, c);
    }
    grid_->setObjectName("StrGridCommands");
    grid_->setRowCount(ComGridRows);
    grid_->setColumnCount(ComGridColumns);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    for (int col = 0; col < ComGridColumns; ++col) {
        grid_->setColumnWidth(col, ComGridWidths[static_cast<std::size_t>(col)]);
    }
    KeepColumnsWhole(*grid_, TGridRoom::AllColumns);

    auto& main = pool_.Make<QVBoxLayout>(this);
    auto& top = pool_.Make<QHBoxLayout>();
    top.addWidget(&lBoxTabs_);
    top.addWidget(&pageControl_, 1);
    main.addLayout(&top, 1);
    auto& buttons = pool_.Make<QHBoxLayout>();
    buttons.addWidget(&btnLoad_);
    buttons.addWidget(&btnSave_);
    buttons.addStretch(1);
    buttons.addWidget(&bitBtnOK_);
    buttons.addWidget(&bitBtnCancel_);
    main.addLayout(&buttons);

    // Qt reports row -1 when the list has no current row; the page then stays.
    connect(&lBoxTabs_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) {
            pageControl_.setCurrentIndex(row);
            SetDgSelectPage(row);
        }
    });
    // When SetDgOk returns false the dialog stays open with the typed values. accept() goes on
    // through done(), which calls SetDgClose.
    connect(&bitBtnOK_, &QPushButton::clicked, this, [this] {
        ControlsToState();
        if (SetDgOk()) {
            accept();
        }
    });
    connect(&bitBtnCancel_, &QPushButton::clicked, this, &TSetDialog::reject);
    // The widgets are read first, so that what is saved is what the user sees; the dialog stays
    // open.
    connect(&btnSave_, &QPushButton::clicked, this, [this] {
        ControlsToState();
        SetDgSave();
    });
    connect(&btnLoad_, &QPushButton::clicked, this, [this] {
        SetDgLoad();
        StateToControls();
        // The base-class call closes the dialog without passing reject(), which would run
        // SetDgCancel after the settings were loaded, and without this class's done().
        QDialog::done(QDialog::Rejected);
    });
}

void TSetDialog::AddPickerButton(QFormLayout& form, QWidget& page, const char* Name,
                                 const char* Caption, void (*Pick)()) {
    auto& b = pool_.Make<QPushButton>(Utf8(Caption), &page);
    b.setObjectName(Name);
    form.addRow(QString(), &b);
    // The widgets are read before the pick and written after it. StateToControls refreshes the
    // whole dialog, so edits not yet in the state would be overwritten with older values.
    connect(&b, &QPushButton::clicked, this, [this, Pick] {
        ControlsToState();
        Pick();
        StateToControls();
    });
}

// Makes the widgets for one table entry, chosen by its Code, and gives them the object names by
// which they are found later. No value is set here, that is left to StateToControls. A code
// without a case of its own becomes a line edit, apart from the label of the bitmap file.
void TSetDialog::AddControl(QFormLayout& form, QWidget& page, const TSetControl& c) {
    const QString caption = Utf8(c.Caption);
    const auto label = [&]() -> QLabel& {
        auto& l = pool_.Make<QLabel>(caption, &page);
        // Plain text keeps Qt from reading a caption with "<" in it as markup.
        l.setTextFormat(Qt::PlainText);
        if (c.LabelName != nullptr) {
            l.setObjectName(c.LabelName);
        }
        return l;
    };
    switch (c.Code) {
    case TSetCode::K: {
        // The press handler runs after this call has returned, so it holds its own copy of the
        // name.
        const std::string name = c.Name;
        auto& shape = pool_.Make<TColorShape>(&page, [this, name] {
            ControlsToState();
            PickShapeColor(name);
            StateToControls();
        });
        shape.setObjectName(c.Name);
        form.addRow(&label(), &shape);
        break;
    }
    case TSetCode::P: {
        auto& slider = pool_.Make<QSlider>(Qt::Horizontal, &page);
        slider.setObjectName(c.Name);
        slider.setRange(0, OpacitySteps);
        form.addRow(&label(), &slider);
        break;
    }
    case TSetCode::C: {
        auto& box = pool_.Make<QCheckBox>(caption, &page);
        box.setObjectName(c.Name);
        form.addRow(&box);
        break;
    }
    case TSetCode::Q:
    case TSetCode::XGroup:
    case TSetCode::Radio: {
        auto& group = pool_.Make<QGroupBox>(caption, &page);
        // For a pair or a Radio group c.Name is just the key in the state; the box takes LabelName
        // and the buttons take their names from Items.
        group.setObjectName(c.Code == TSetCode::XGroup ? c.Name : c.LabelName);
        auto& layout = pool_.Make<QHBoxLayout>(&group);
        auto& exclusive = pool_.Make<QButtonGroup>(&group);
        // Named buttons use two Items each, the object name and then the caption. An XGroup has
        // captions only, and its buttons are called Name0, Name1 and so on, as GroupButtons looks
        // for them.
        const bool named = c.Code != TSetCode::XGroup;
        const std::size_t step = named ? 2 : 1;
        for (std::size_t i = 0; i < c.Items.size(); i += step) {
            auto& b = pool_.Make<QRadioButton>(Utf8(named ? c.Items[i + 1] : c.Items[i]), &group);
            b.setObjectName(named ? QString(c.Items[i]) : QString(c.Name) + QString::number(i));
            layout.addWidget(&b);
            exclusive.addButton(&b);
        }
        form.addRow(&group);
        break;
    }
    // The entries of an L box come from StateToControls, which has the fonts and styles in the
    // state.
    case TSetCode::X:
    case TSetCode::L: {
        auto& box = pool_.Make<QComboBox>(&page);
        box.setObjectName(c.Name);
        for (const char* item : c.Items) {
            box.addItem(Utf8(item));
        }
        form.addRow(&label(), &box);
        break;
    }
    default:
        // The file is shown in a label, so the user cannot type it and changes it with the picker
        // button.
        if (std::string_view(c.Name) == "LblBitMapFile") {
            auto& file = pool_.Make<QLabel>(&page);
            file.setObjectName(c.Name);
            file.setTextFormat(Qt::PlainText);
            form.addRow(&label(), &file);
            AddPickerButton(form, page, "BtnLoadBitMap", "Načíst obrázek", PickBitmapFile);
            break;
        }
        auto& edit = pool_.Make<QLineEdit>(&page);
        edit.setObjectName(c.Name);
        form.addRow(&label(), &edit);
        if (std::string_view(c.Name) == "EditGCodeEd") {
            AddPickerButton(form, page, "BitBtnGCodeEdSel", "...", PickGCodeEditor);
        } else if (std::string_view(c.Name) == "EditBakfilesDir") {
            AddPickerButton(form, page, "BitBtnPickBakFilesDir", "...", PickBakFilesDir);
        }
    }
}

void TSetDialog::StateToControls() {
    TSetDgState& s = SetDialog;
    for (const TSetControl& c : SetControls()) {
        const std::string name = c.Name;
        // May be null for a pair or a Radio group, whose key is not given to a widget; those cases
        // go by GroupButtons and leave w alone.
        QWidget* w = findChild<QWidget*>(c.Name);
        switch (c.Code) {
        case TSetCode::K:
            static_cast<TColorShape*>(w)->SetColor(s.Value[name]);
            break;
        case TSetCode::P:
            static_cast<QSlider*>(w)->setValue(s.Value[name]);
            break;
        case TSetCode::C:
            static_cast<QCheckBox*>(w)->setChecked(s.Checked[name]);
            break;
        case TSetCode::Q: {
            const std::vector<QRadioButton*> b = GroupButtons(*this, c);
            // A pair is one flag: true selects the first button, false the second.
            b[s.Checked[name] ? 0 : 1]->setChecked(true);
            break;
        }
        case TSetCode::XGroup:
        case TSetCode::Radio: {
            const std::vector<QRadioButton*> b = GroupButtons(*this, c);
            const int v = s.Value[name];
            // A number outside the group, such as -1 for no selection, leaves the buttons as they
            // are.
            if (v >= 0 && v < static_cast<int>(b.size())) {
                b[static_cast<std::size_t>(v)]->setChecked(true);
            }
            break;
        }
        case TSetCode::X:
            static_cast<QComboBox*>(findChild<QComboBox*>(c.Name))->setCurrentIndex(s.Value[name]);
            break;
        case TSetCode::L: {
            auto* box = findChild<QComboBox*>(c.Name);
            const std::vector<std::string>& items = name == "CboxFont" ? s.FontItems : s.StyleItems;
            // Filled only when the number of entries differs, so the font list is not rebuilt
            // after each pick. clear() drops the current entry, which is why the index is set
            // afterwards.
            if (box->count() != static_cast<int>(items.size())) {
                box->clear();
                for (const std::string& item : items) {
                    box->addItem(Text(item));
                }
            }
            // find() creates no entry: a font or style without a value shows as no selection (-1),
            // where [] would give 0, the first item.
            const auto v = s.Value.find(name);
            box->setCurrentIndex(v == s.Value.end() ? -1 : v->second);
            break;
        }
        default:
            if (auto* l = qobject_cast<QLabel*>(w)) {
                l->setText(Text(s.Text[name]));
            } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
                e->setText(Text(s.Text[name]));
            }
        }
    }
    for (int r = 0; r < ComGridRows && r < static_cast<int>(s.Grid.size()); ++r) {
        for (int col = 0; col < ComGridColumns; ++col) {
            // The grid owns its items.
            auto* item =
                std::make_unique<QTableWidgetItem>(
                    Text(s.Grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)]))
                    .release();
            // Row 0 and column 0 are headings: enabled, but without the flags for editing and
            // selecting.
            if (r == 0 || col == 0) {
                item->setFlags(Qt::ItemIsEnabled);
            }
            // setItem deletes the item it replaces, so the grid can be filled again after each
            // pick without freeing anything here.
            grid_->setItem(r, col, item);
        }
    }
}

// The way back from StateToControls, except for the colours and the grid's headings, which the
// widgets cannot change.
void TSetDialog::ControlsToState() {
    TSetDgState& s = SetDialog;
    for (const TSetControl& c : SetControls()) {
        const std::string name = c.Name;
        QWidget* w = findChild<QWidget*>(c.Name);
        switch (c.Code) {
        case TSetCode::K:
            break; // the colour pickers keep the state themselves
        case TSetCode::P:
            s.Value[name] = static_cast<QSlider*>(w)->value();
            break;
        case TSetCode::C:
            s.Checked[name] = static_cast<QCheckBox*>(w)->isChecked();
            break;
        case TSetCode::Q:
            // The first button alone decides; with none selected the flag is false.
            s.Checked[name] = GroupButtons(*this, c)[0]->isChecked();
            break;
        case TSetCode::XGroup:
        case TSetCode::Radio: {
            const std::vector<QRadioButton*> b = GroupButtons(*this, c);
            // Stays -1 when no button is selected, which StateToControls accepts.
            s.Value[name] = -1;
            for (std::size_t i = 0; i < b.size(); ++i) {
                if (b[i]->isChecked()) {
                    s.Value[name] = static_cast<int>(i);
                }
            }
            break;
        }
        case TSetCode::X:
        case TSetCode::L:
            // A box without a selection gives -1, and that goes into the state as it is.
            s.Value[name] = findChild<QComboBox*>(c.Name)->currentIndex();
            break;
        default:
            if (auto* e = qobject_cast<QLineEdit*>(w)) {
                s.Text[name] = e->text().toStdString();
            } else if (auto* l = qobject_cast<QLabel*>(w)) {
                s.Text[name] = l->text().toStdString();
            }
        }
    }
    // Starts at 1 in both directions, so the headings in the state are not overwritten from the
    // grid.
    for (int r = 1; r < ComGridRows && r < static_cast<int>(s.Grid.size()); ++r) {
        for (int col = 1; col < ComGridColumns; ++col) {
            // Null for a cell that has no item; its text then counts as empty.
            const QTableWidgetItem* item = grid_->item(r, col);
            s.Grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)] =
                item == nullptr ? std::string() : item->text().toStdString();
        }
    }
}

// The order matters: SetDgShow gets the style names, then the active style is matched against
// StyleItems, and only then do the widgets take over the state.
void TSetDialog::showEvent(QShowEvent* event) {
    std::vector<std::string> styles;
    for (const QString& key : QStyleFactory::keys()) {
        styles.push_back(key.toStdString());
    }
    SetDgShow(styles, QApplication::style()->name().toStdString());
    // Qt names its styles in lower case; the list shows them as the factory spells them.
    const QString active = QApplication::style()->name();
    // The count test keeps an index that is already there, so at most one match is stored. An
    // active style "fusion" picks the entry "Fusion".
    for (std::size_t i = 0; i < SetDialog.StyleItems.size(); ++i) {
        if (Text(SetDialog.StyleItems[i]).compare(active, Qt::CaseInsensitive) == 0 &&
            SetDialog.Value.count("CboxGuiStyle") == 0) {
            SetDialog.Value["CboxGuiStyle"] = static_cast<int>(i);
        }
    }
    StateToControls();
    // Emptying the list can change its current row; with its signals blocked that does not reach
    // SetDgSelectPage.
    lBoxTabs_.blockSignals(true);
    lBoxTabs_.clear();
    for (int i = 0; i < pageControl_.count(); ++i) {
        lBoxTabs_.addItem(pageControl_.tabText(i));
    }
    lBoxTabs_.blockSignals(false);
    QDialog::showEvent(event);
}

// Cancel and Esc both come here. QDialog::reject() goes on to done(), so SetDgCancel runs before
// SetDgClose.
void TSetDialog::reject() {
    SetDgCancel();
    QDialog::reject();
}

void TSetDialog::done(int result) {
    SetDgClose();
    QDialog::done(result);
}

void InstallSetDialog(QWidget* mainWindow) {
    SetDgCreate(OutlineFamilies());
    // The handler keeps the bare pointer, so mainWindow must outlive it. The dialog lives on the
    // stack: exec() returns once it is closed, and its widgets go with it.
    FileForms().Settings = [mainWindow] {
        TSetDialog form(mainWindow);
        return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
    };
}
