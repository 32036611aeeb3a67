/*
 * Builds the modal first-run and news dialogs and installs the functions that open them. The
 * first-run pages are tabs with a hidden tab bar, chosen from a list or by the back and next
 * buttons. The choices live in the global FirstRunDialog state: each navigation step copies the
 * buttons into it with ControlsToState, calls a FirstRun function, then redraws from it with
 * StateToControls. The Choices table ties each state field to its radio buttons by object name, so
 * the names given in the constructor must agree with it.
 */
#include "services/FirstRunDg.h"

#include "platform/qt/PressWidget.h"
#include "services/FirstRunDgState.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QVBoxLayout>
#include <functional>

namespace {

// The news dialog's font height in pixels, whatever the program font's.
constexpr int NewsFontHeight = 20;
constexpr int PreviewWidth = 96;
constexpr int PreviewHeight = 64;
constexpr int GridStep = 12;
// Pixels on each side of the centre, so a grid cross is 7 pixels across.
constexpr int CrossArm = 3;
enum TPreview { PreviewStyle, PreviewCursor, PreviewGrid };
constexpr const char* HintLater = "Volbu lze později změnit v dialogu Nastavení (%1).";

QString Utf8(const char* s) {
    return QString::fromUtf8(s);
}

// The window and title colours of each style's preview.
const std::array<std::pair<QColor, QColor>, FirstRunStyleCount> StyleColours = {{
    {QColor(72, 78, 90), QColor(40, 44, 52)},
    {QColor(70, 60, 30), QColor(180, 140, 40)},
    {QColor(30, 30, 30), QColor(90, 90, 110)},
    {QColor(236, 233, 216), QColor(0, 84, 227)},
    {QColor(212, 208, 200), QColor(10, 36, 106)},
    {QColor(255, 255, 255), QColor(0, 120, 215)},
}};

// The point passed in is the arrow's tip; the shape extends 12 pixels right and 18 down from it.
void DrawArrow(QPainter& p, QPoint at) {
    const QPolygon arrow({at, at + QPoint(0, 16), at + QPoint(4, 12), at + QPoint(8, 18),
                          at + QPoint(10, 17), at + QPoint(7, 11), at + QPoint(12, 11)});
    p.setBrush(Qt::white);
    p.drawPolygon(arrow);
}

void DrawCross(QPainter& p, QPoint at, int arm) {
    p.drawLine(at - QPoint(arm, 0), at + QPoint(arm, 0));
    p.drawLine(at - QPoint(0, arm), at + QPoint(0, arm));
}

// The project's own small previews, drawn here: a window in the style's colours, the cursor
// kinds on the drawing's black, the grid kinds.
QPixmap Preview(int kind, int index) {
    QPixmap pix(PreviewWidth, PreviewHeight);
    QPainter p(&pix);
    if (kind == PreviewStyle) {
        // The index is not checked here, so a style preview must be asked for with 0 to
        // FirstRunStyleCount - 1.
        const auto& [window, title] = StyleColours[static_cast<std::size_t>(index)];
        pix.fill(window);
        const int titleHeight = PreviewHeight / 4;
        p.fillRect(0, 0, PreviewWidth, titleHeight, title);
        // Light text on dark windows and the reverse: (72, 78, 90) has lightness 81 and gets
        // white, (236, 233, 216) has 226 and gets black.
        p.setPen(window.lightness() < 128 ? Qt::white : Qt::black);
        // A name wider than the picture goes on two lines, below the title bar.
        p.drawText(QRect(0, titleHeight, PreviewWidth, PreviewHeight - titleHeight),
                   Qt::AlignCenter | Qt::TextWordWrap,
                   Utf8(FirstRunStyleCaptions[static_cast<std::size_t>(index)]));
        return pix;
    }
    pix.fill(Qt::black);
    p.setPen(Qt::white);
    const QPoint centre(PreviewWidth / 2, PreviewHeight / 2);
    if (kind == PreviewCursor) {
        // Index 0 draws the arrow alone, 1 the cross alone, 2 both.
        if (index != 1) {
            DrawArrow(p, centre - QPoint(4, 8));
        }
        if (index != 0) {
            // The cross alone has arms of 32 and spans the picture's height; beside the arrow they
            // are 16.
            DrawCross(p, centre, index == 1 ? PreviewHeight / 2 : PreviewHeight / 4);
        }
        return pix;
    }
    p.setPen(Qt::red);
    // Starting half a step in gives columns 6, 18 to 90 and rows 6, 18 to 54: 8 by 5 grid points.
    for (int x = GridStep / 2; x < PreviewWidth; x += GridStep) {
        for (int y = GridStep / 2; y < PreviewHeight; y += GridStep) {
            if (index == 0) {
                p.drawPoint(x, y);
            } else if (index == 2) {
                DrawCross(p, {x, y}, CrossArm);
            }
        }
    }
    // Lines need one pass per direction, so they are drawn outside the nested loop that visits the
    // grid points.
    if (index == 1) {
        for (int x = GridStep / 2; x < PreviewWidth; x += GridStep) {
            p.drawLine(x, 0, x, PreviewHeight);
        }
        for (int y = GridStep / 2; y < PreviewHeight; y += GridStep) {
            p.drawLine(0, y, PreviewWidth, y);
        }
    }
    return pix;
}

// A picture that selects its page's button when clicked.
using TClickImage = TPressWidget<QLabel>;

} // namespace

TFirstRunDialog::TFirstRunDialog(QWidget* owner)
    : QDialog(owner), lBoxParts_(this), pageControl_(this), bitBtnBack_(Utf8("Zpět"), this),
      bitBtnOk_(Utf8("Další"), this) {
    setObjectName("FirstRunDialog");
    setWindowTitle(Utf8("Lumenarch první spuštění"));
    setModal(true);
    lBoxParts_.setObjectName("LBoxParts");
    pageControl_.setObjectName("PageControlParts");
    // The list replaces the tab bar, but the tab texts are still needed: showEvent fills the list
    // from them.
    pageControl_.tabBar()->hide();
    bitBtnBack_.setObjectName("BitBtnBack");
    bitBtnOk_.setObjectName("BitBtnOk");
    bitBtnOk_.setDefault(true);
    // The position in this list is the value stored in the state: 0 for the first entry, 2 for the
    // last.
    const std::vector<const char*> panelModes = {"Nezobrazovat", "Vždy viditelný", "Skrývat"};
    AddImageChoices(AddPage(0, "Vzhled programu", "Zobrazení"), "RbtnStyle", "ImgStyle",
                    {FirstRunStyleCaptions.begin(), FirstRunStyleCaptions.end()}, PreviewStyle);
    AddImageChoices(AddPage(1, "Tvar kurzoru", "Pomůcky"), "RbtnCursor", "ImgCursor",
                    {"Šipka", "Kříž", "Šipka + kříž"}, PreviewCursor);
    AddImageChoices(AddPage(2, "Typ rastru", "Pomůcky"), "RbtnGrid", "ImgGrid",
                    {"Body", "Linky", "Kříž"}, PreviewGrid);
    AddGroupChoices(AddPage(3, "Panel operací", "Panely"), "RGroupPanelOps", panelModes);
    AddGroupChoices(AddPage(4, "Panel hladin", "Panely"), "RGroupPanelLays", panelModes);
    AddGroupChoices(AddPage(5, "Lišta ikon", "Panely"), "RGroupPanelIcons", panelModes);
    AddGroupChoices(AddPage(6, "Zobrazovat průvodce novým souborem", "Systém"), "RGroupNewFile",
                    {"Ne, nezobrazovat", "Ano, zobrazovat"});
    // The first cursor button is spelt so in the form.
    if (QRadioButton* b = Button("RbtnCursor", 1)) {
        // From here on Button("RbtnCursor", 1) finds nothing, which is why ChoiceButton treats
        // this button apart.
        b->setObjectName("rbtnCursor1");
    }

    // Outer layouts are made before the ones nested in them, as the pool frees in reverse order.
    auto& main = pool_.Make<QVBoxLayout>(this);
    auto& top = pool_.Make<QHBoxLayout>();
    top.addWidget(&lBoxParts_);
    top.addWidget(&pageControl_, 1);
    main.addLayout(&top, 1);
    auto& buttons = pool_.Make<QHBoxLayout>();
    buttons.addStretch(1);
    buttons.addWidget(&bitBtnBack_);
    buttons.addWidget(&bitBtnOk_);
    main.addLayout(&buttons);

    connect(&lBoxParts_, &QListWidget::currentRowChanged, this, [this](int row) {
        // The buttons are saved first: StateToControls sets them from the state and would
        // otherwise undo the clicks made on the page being left.
        ControlsToState();
        FirstRunSelectPage(row);
        StateToControls();
    });
    connect(&bitBtnBack_, &QPushButton::clicked, this, [this] {
        ControlsToState();
        FirstRunBack();
        StateToControls();
    });
    connect(&bitBtnOk_, &QPushButton::clicked, this, [this] {
        ControlsToState();
        // True means the dialog is finished; otherwise the state holds the page to show next.
        if (FirstRunNext()) {
            accept();
            return;
        }
        StateToControls();
    });
}

// Index selects the name and caption, while the tab's position comes from the order of the calls.
// The pages must therefore be added in ascending order for the state's Page to select the right
// one.
QWidget& TFirstRunDialog::AddPage(int Index, const char* Title, const char* Hint) {
    const TFirstRunPage& def = FirstRunPages()[static_cast<std::size_t>(Index)];
    auto& page = pool_.Make<QWidget>();
    page.setObjectName(def.Name);
    pageControl_.addTab(&page, Utf8(def.Caption));
    auto& layout = pool_.Make<QVBoxLayout>(&page);
    auto& title = pool_.Make<QLabel>(Utf8(Title), &page);
    QFont bold = title.font();
    bold.setBold(true);
    title.setFont(bold);
    layout.addWidget(&title);
    auto& hint = pool_.Make<QLabel>(Utf8(HintLater).arg(Utf8(Hint)), &page);
    hint.setWordWrap(true);
    layout.addWidget(&hint);
    return page;
}

// Adds one column per caption, the picture above its radio button. Object names count from 1, so
// the third style is "RbtnStyle3" with "ImgStyle3".
void TFirstRunDialog::AddImageChoices(QWidget& Page, const char* ButtonPrefix,
                                      const char* ImagePrefix,
                                      const std::vector<const char*>& Captions, int PreviewKind) {
    auto& grid = pool_.Make<QHBoxLayout>();
    auto& exclusive = pool_.Make<QButtonGroup>(&Page);
    for (std::size_t i = 0; i < Captions.size(); ++i) {
        auto& column = pool_.Make<QVBoxLayout>();
        auto& button = pool_.Make<QRadioButton>(Utf8(Captions[i]), &Page);
        button.setObjectName(QString(ButtonPrefix) + QString::number(i + 1));
        exclusive.addButton(&button);
        QRadioButton* target = &button;
        // The picture keeps a pointer to its button. The button is made first and so outlives it
        // in the pool.
        auto& image = pool_.Make<TClickImage>(&Page, [target] { target->setChecked(true); });
        image.setObjectName(QString(ImagePrefix) + QString::number(i + 1));
        image.setPixmap(Preview(PreviewKind, static_cast<int>(i)));
        column.addWidget(&image);
        column.addWidget(&button);
        grid.addLayout(&column);
    }
    // The cast relies on AddPage having given the page a QVBoxLayout.
    static_cast<QVBoxLayout*>(Page.layout())->addLayout(&grid);
    static_cast<QVBoxLayout*>(Page.layout())->addStretch(1);
}

// Adds the choices as a framed column of radio buttons. Names count from 0 here, unlike the
// picture pages.
void TFirstRunDialog::AddGroupChoices(QWidget& Page, const char* Group,
                                      const std::vector<const char*>& Items) {
    auto& box = pool_.Make<QGroupBox>(&Page);
    box.setObjectName(Group);
    auto& layout = pool_.Make<QVBoxLayout>(&box);
    auto& exclusive = pool_.Make<QButtonGroup>(&box);
    for (std::size_t i = 0; i < Items.size(); ++i) {
        auto& b = pool_.Make<QRadioButton>(Utf8(Items[i]), &box);
        b.setObjectName(QString(Group) + QString::number(i));
        exclusive.addButton(&b);
        layout.addWidget(&b);
    }
    static_cast<QVBoxLayout*>(Page.layout())->addWidget(&box);
    static_cast<QVBoxLayout*>(Page.layout())->addStretch(1);
}

// Gives null when no radio button has that exact name.
QRadioButton* TFirstRunDialog::Button(const char* Prefix, int Number) const {
    return findChild<QRadioButton*>(QString(Prefix) + QString::number(Number));
}

namespace {

// The choices of the pages, in the state's fields, with their buttons' names.
struct TChoice {
    // A pointer to member lets the two copying methods handle all the fields in one loop.
    int TFirstRunDgState::*Field;
    const char* Prefix;
    int First; // the number of the first button: 1 for the picture pages, 0 for the groups
    // Must not exceed the buttons made for the page: the lookups for 0 to Count - 1 are used
    // without a null test.
    int Count;
};

constexpr std::array<TChoice, 7> Choices = {{
    {&TFirstRunDgState::Style, "RbtnStyle", 1, FirstRunStyleCount},
    {&TFirstRunDgState::Cursor, "RbtnCursor", 1, FirstRunChoiceCount},
    {&TFirstRunDgState::Grid, "RbtnGrid", 1, FirstRunChoiceCount},
    {&TFirstRunDgState::PanelOps, "RGroupPanelOps", 0, FirstRunChoiceCount},
    {&TFirstRunDgState::PanelLays, "RGroupPanelLays", 0, FirstRunChoiceCount},
    {&TFirstRunDgState::PanelIcons, "RGroupPanelIcons", 0, FirstRunChoiceCount},
    {&TFirstRunDgState::NewFile, "RGroupNewFile", 0, 2},
}};

// Turns a state value into its button: 2 is "RbtnStyle3" for Style, where First is 1, and
// "RGroupPanelOps2" for PanelOps, where it is 0.
QRadioButton* ChoiceButton(const QWidget& form, const TChoice& c, int index) {
    // The first cursor button carries a lower-case name.
    if (c.Field == &TFirstRunDgState::Cursor && index == 0) {
        return form.findChild<QRadioButton*>("rbtnCursor1");
    }
    return form.findChild<QRadioButton*>(QString(c.Prefix) + QString::number(index + c.First));
}

} // namespace

void TFirstRunDialog::StateToControls() {
    const TFirstRunDgState& s = FirstRunDialog;
    for (const TChoice& c : Choices) {
        const int v = s.*c.Field;
        // A value out of range, such as the -1 for no choice, leaves the page's buttons as they
        // are.
        if (v >= 0 && v < c.Count) {
            ChoiceButton(*this, c, v)->setChecked(true);
        }
    }
    // Without the block, setting the row would run the currentRowChanged handler and so enter this
    // method again.
    lBoxParts_.blockSignals(true);
    lBoxParts_.setCurrentRow(s.Page);
    lBoxParts_.blockSignals(false);
    pageControl_.setCurrentIndex(s.Page);
}

// Copies the checked buttons into the state. Page is left alone, as the FirstRun navigation
// functions are what this dialog uses to change it.
void TFirstRunDialog::ControlsToState() {
    TFirstRunDgState& s = FirstRunDialog;
    for (const TChoice& c : Choices) {
        // Stays -1 when no button of the page is checked.
        s.*c.Field = -1;
        for (int i = 0; i < c.Count; ++i) {
            if (ChoiceButton(*this, c, i)->isChecked()) {
                s.*c.Field = i;
            }
        }
    }
}

void TFirstRunDialog::showEvent(QShowEvent* event) {
    // Runs before anything reads the state, so that the controls set below show what it prepared.
    FirstRunShow();
    // Clearing the list can change its current row, and the handler would then copy the buttons
    // over the state and select a page.
    lBoxParts_.blockSignals(true);
    lBoxParts_.clear();
    for (int i = 0; i < pageControl_.count(); ++i) {
        lBoxParts_.addItem(pageControl_.tabText(i));
    }
    lBoxParts_.blockSignals(false);
    // The list is as wide as its longest page name.
    lBoxParts_.setMinimumWidth(lBoxParts_.sizeHintForColumn(0) + 2 * lBoxParts_.frameWidth() +
                               lBoxParts_.verticalScrollBar()->sizeHint().width());
    // Comes after the list is filled, since a row can only be made current once it exists.
    StateToControls();
    QDialog::showEvent(event);
}

// QDialog sends accept, reject and Escape through done, so FirstRunClose runs however the user
// leaves the dialog.
void TFirstRunDialog::done(int result) {
    FirstRunClose();
    QDialog::done(result);
}

TNewsDialog::TNewsDialog(QWidget* owner) : QDialog(owner), memoNews_(this), bitBtnOK_("OK", this) {
    setObjectName("NewsDialog");
    setWindowTitle(Utf8("Lumenarch novinky"));
    setModal(true);
    memoNews_.setObjectName("MemoNews");
    memoNews_.setReadOnly(true);
    bitBtnOK_.setObjectName("BitBtnOK");
    bitBtnOK_.setDefault(true);
    auto& layout = pool_.Make<QVBoxLayout>(this);
    layout.addWidget(&pool_.Make<QLabel>(Utf8("Novinky ve verzi:"), this));
    layout.addWidget(&memoNews_, 1);
    auto& buttons = pool_.Make<QHBoxLayout>();
    buttons.addStretch(1);
    buttons.addWidget(&bitBtnOK_);
    layout.addLayout(&buttons);
    // The news takes the program font's name (the font in effect as the dialog is made) at a
    // height of its own.
    QFont font = this->font();
    font.setPixelSize(NewsFontHeight);
    // Child widgets without a font of their own inherit this one, so the memo, label and button
    // follow it although they already exist.
    setFont(font);
    connect(&bitBtnOK_, &QPushButton::clicked, this, [this] {
        // Called only for the button, and before accept(), which goes on to NewsClose through
        // done.
        NewsOk();
        accept();
    });
}

void TNewsDialog::showEvent(QShowEvent* event) {
    // The text is fetched at each show, before the window appears.
    memoNews_.setPlainText(QString::fromStdString(NewsShow()));
    QDialog::showEvent(event);
}

void TNewsDialog::done(int result) {
    NewsClose();
    QDialog::done(result);
}

// Registers the two openers. Each call builds its dialog on the stack, blocks in exec() and
// returns the dialog's result code. The main window's pointer is captured, so that window must
// outlive any use of them.
void InstallFirstRunDialogs(QWidget* mainWindow) {
    ServiceForms().FirstRun = [mainWindow] {
        TFirstRunDialog form(mainWindow);
        return form.exec();
    };
    ServiceForms().News = [mainWindow] {
        TNewsDialog form(mainWindow);
        return form.exec();
    };
}
