/*
 * Builds the three-page dialog for a new file and keeps its widgets in step with NewFileDialog,
 * the state that outlives the form. A user's change goes to a NewFile handler, which works on the
 * state, and StateToControls then redraws the widgets from it. Setting widgets emits the same
 * signals as a user does, so syncing_ is raised during the redraw and the handlers stay quiet. The
 * size edits are the exception: they write their text to the state without a redraw.
 */
#include "formats/NewFileDg.h"

#include "formats/NewFileDgState.h"
#include "model/Global.h"
#include "platform/Ui.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPixmap>
#include <QVBoxLayout>
#include <filesystem>

namespace {

// Joined to Glob.ProgramDir, so the pictures are looked for beside the program and not in the
// current folder.
constexpr const char* ImageFolder = "Img";
constexpr const char* PictureNext = "BtnRight.bmp";
constexpr const char* PictureOk = "BtnOk.bmp";
constexpr const char* CaptionNext = "Další ";
constexpr const char* CaptionOk = "  Ok";

// The captions are UTF-8 literals with Czech letters, so they are converted explicitly.
QString Utf8(const char* s) {
    return QString::fromUtf8(s);
}

QString Utf8(const std::string& s) {
    return QString::fromStdString(s);
}

// A picture of the program's Img folder; a missing one is an empty picture.
QPixmap Picture(const std::string& name) {
    // An empty name would otherwise give the path of the folder itself.
    if (name.empty()) {
        return {};
    }
    return QPixmap(Utf8((std::filesystem::path(Glob.ProgramDir) / ImageFolder / name).string()));
}

// The label keeps room for the whole picture however small the window.
void ShowPicture(QLabel& image, const std::string& name) {
    const QPixmap pixmap = Picture(name);
    // A null pixmap clears the label, so the picture of an earlier choice does not stay. Its size
    // is 0 x 0, which also gives up the room kept below.
    pixmap.isNull() ? image.clear() : image.setPixmap(pixmap);
    image.setMinimumSize(pixmap.size());
}

// The list's rows replaced only when they changed, so that a shown list keeps its scrolling.
void ShowRows(QListWidget& list, const std::vector<std::string>& rows, int current) {
    // The counts are compared first, which keeps the index into rows within bounds; the loop then
    // stops at the first row that differs.
    bool same = list.count() == static_cast<int>(rows.size());
    for (int i = 0; same && i < list.count(); ++i) {
        same = list.item(i)->text() == Utf8(rows[static_cast<std::size_t>(i)]);
    }
    if (!same) {
        list.clear();
        for (const std::string& row : rows) {
            list.addItem(Utf8(row));
        }
    }
    // Set even when the rows are unchanged, as the choice may have moved; -1 leaves no current
    // row. This and clear() can emit currentRowChanged, so callers hold syncing_ up.
    list.setCurrentRow(current);
}

} // namespace

// Common path of the control handlers: ignore signals caused by StateToControls, run the handler
// on the state, then show what it made of it. Without the guard the redraw would call the handlers
// again.
template <typename F>
void TNewFileDialog::OnChange(F handler) {
    if (syncing_) {
        return;
    }
    handler();
    StateToControls();
}

// The tab order must agree with NewFilePageMat and NewFilePageStock, because tab indexes are
// passed to NewFilePageShow and used for enabling the tabs.
TNewFileDialog::TNewFileDialog(QWidget* owner)
    : QDialog(owner), pageControl1_(this), labTemplate_(Utf8("Šablona"), this), cBoxTemplate_(this),
      bitBtnBack_(Utf8("    Zpět"), this), bitBtnOk_(Utf8(CaptionNext), this) {
    setObjectName("NewFileDialog");
    setWindowTitle(Utf8("Nový soubor"));
    setModal(true);
    pageControl1_.setObjectName("PageControl1");
    pageControl1_.addTab(&BuildJobPage(), Utf8("Nový soubor"));
    pageControl1_.addTab(&BuildMatPage(), Utf8("Materiál"));
    pageControl1_.addTab(&BuildStockPage(), Utf8("Polotovar"));
    bitBtnBack_.setObjectName("BitBtnBack");
    bitBtnOk_.setObjectName("BitBtnOk");
    bitBtnOk_.setDefault(true);
    // The template choice is in the form but has no use yet.
    labTemplate_.setObjectName("LabTemplate");
    cBoxTemplate_.setObjectName("CBoxTemplate");
    labTemplate_.hide();
    cBoxTemplate_.hide();

    auto& main = pool_.Make<QVBoxLayout>(this);
    main.addWidget(&pageControl1_, 1);
    auto& buttons = pool_.Make<QHBoxLayout>();
    buttons.addWidget(&labTemplate_);
    buttons.addWidget(&cBoxTemplate_);
    buttons.addStretch(1);
    buttons.addWidget(&bitBtnBack_);
    buttons.addWidget(&bitBtnOk_);
    main.addLayout(&buttons);

    // Connected after the tabs are added, since adding the first one already emits currentChanged.
    connect(&pageControl1_, &QTabWidget::currentChanged, this,
            [this](int page) { OnChange([page] { NewFilePageShow(page); }); });
    connect(&bitBtnBack_, &QPushButton::clicked, this, [this] { OnChange(NewFileBack); });
    connect(&bitBtnOk_, &QPushButton::clicked, this, [this] {
        // OnChange is not used here because the result decides what follows: true closes the
        // dialog as accepted, false leaves it open and shows the state as NewFileOk left it.
        if (NewFileOk()) {
            accept();
            return;
        }
        StateToControls();
    });
}

// The pages taken down one by one change the current page: no handler may see that.
TNewFileDialog::~TNewFileDialog() {
    syncing_ = true;
}

// Builds a titled box with one radio button per choice and stores the buttons in the order of
// Choices. The shared N keeps both arrays equally long, and Click gets the button's index counted
// from 0.
template <std::size_t N>
QGroupBox& TNewFileDialog::RadioGroup(QWidget& Page, const char* Name, const char* Title,
                                      const std::array<TNewFileChoice, N>& Choices,
                                      std::array<QRadioButton*, N>& Buttons, void (*Click)(int)) {
    auto& group = pool_.Make<QGroupBox>(Utf8(Title), &Page);
    group.setObjectName(Name);
    auto& items = pool_.Make<QVBoxLayout>(&group);
    // Makes the buttons exclusive, which StateToControls relies on when it ticks one and leaves Qt
    // to release the other.
    auto& exclusive = pool_.Make<QButtonGroup>(&group);
    for (std::size_t i = 0; i < N; ++i) {
        auto& b = pool_.Make<QRadioButton>(Utf8(Choices[i].Caption), &group);
        // The index is appended to the group's name, as in "RGrJobType0" for the first button.
        b.setObjectName(Name + QString::number(i));
        exclusive.addButton(&b);
        items.addWidget(&b);
        Buttons[i] = &b;
        const int index = static_cast<int>(i);
        // A switch also emits toggled(false) from the button released; passing on the true one
        // alone gives one Click per choice. The index is captured by value, as the loop variable
        // is gone by then.
        connect(&b, &QRadioButton::toggled, this, [this, index, Click](bool on) {
            if (on) {
                OnChange([index, Click] { Click(index); });
            }
        });
    }
    items.addStretch(1);
    return group;
}

// The page is made without a parent; addTab in the constructor gives it one.
QWidget& TNewFileDialog::BuildJobPage() {
    auto& page = pool_.Make<QWidget>();
    page.setObjectName("TabNewFileOpt");
    auto& layout = pool_.Make<QHBoxLayout>(&page);
    auto& left = pool_.Make<QVBoxLayout>();
    left.addWidget(&RadioGroup(page, "RGrJobType", "Možnosti", NewFileJobTypes, jobTypes_,
                               NewFileJobTypeClick));
    imgJobType_ = &pool_.Make<QLabel>(&page);
    imgJobType_->setObjectName("ImgJobType");
    left.addWidget(imgJobType_);
    left.addStretch(1);
    layout.addLayout(&left);

    auto& right = pool_.Make<QVBoxLayout>();
    right.addWidget(&pool_.Make<QLabel>(Utf8("Naposledy uložené soubory:"), &page));
    lBoxFileHist_ = &pool_.Make<QListWidget>(&page);
    lBoxFileHist_->setObjectName("LBoxFileHist");
    right.addWidget(lBoxFileHist_, 1);
    chBoxFullpath_ = &pool_.Make<QCheckBox>(Utf8("Zobrazit celou cestu"), &page);
    chBoxFullpath_->setObjectName("ChBoxFullpath");
    right.addWidget(chBoxFullpath_);
    layout.addLayout(&right, 1);

    // Follows the keyboard as well as the mouse. The row can be -1 when the list has no current
    // row.
    connect(lBoxFileHist_, &QListWidget::currentRowChanged, this,
            [this](int row) { OnChange([row] { NewFileHistClick(row); }); });
    // Like the Ok button, a double click may finish the dialog: true from the handler accepts it,
    // false redraws. Setting widgets does not emit this signal, so no syncing_ test is needed.
    connect(lBoxFileHist_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (NewFileHistDblClick(lBoxFileHist_->row(item))) {
            accept();
            return;
        }
        StateToControls();
    });
    connect(chBoxFullpath_, &QCheckBox::toggled, this,
            [this](bool on) { OnChange([on] { NewFileFullPathClick(on); }); });
    return page;
}

// Lays the material list beside a read-only text of tools. Choosing a row runs NewFileMatClick,
// and the redraw after it fills the text from the state's Tools.
QWidget& TNewFileDialog::BuildMatPage() {
    auto& page = pool_.Make<QWidget>();
    page.setObjectName("TabSheetNewFileMat");
    auto& layout = pool_.Make<QVBoxLayout>(&page);
    auto& group = pool_.Make<QGroupBox>(Utf8("Materiál"), &page);
    group.setObjectName("GrBoxMat");
    auto& columns = pool_.Make<QHBoxLayout>(&group);
    auto& mats = pool_.Make<QVBoxLayout>();
    mats.addWidget(&pool_.Make<QLabel>(Utf8("Knihovna materiálů"), &group));
    lBoxMat_ = &pool_.Make<QListWidget>(&group);
    lBoxMat_->setObjectName("LBoxMat");
    mats.addWidget(lBoxMat_, 1);
    columns.addLayout(&mats, 1);
    auto& tools = pool_.Make<QVBoxLayout>();
    tools.addWidget(&pool_.Make<QLabel>(Utf8("Nástroje pro vybranný materiál"), &group));
    memoTools_ = &pool_.Make<QPlainTextEdit>(&group);
    memoTools_->setObjectName("MemoTools");
    memoTools_->setReadOnly(true);
    tools.addWidget(memoTools_, 1);
    columns.addLayout(&tools, 1);
    layout.addWidget(&group);
    connect(lBoxMat_, &QListWidget::currentRowChanged, this,
            [this](int row) { OnChange([row] { NewFileMatClick(row); }); });
    return page;
}

// Shape on the left, size in the middle, origin on the right.
QWidget& TNewFileDialog::BuildStockPage() {
    auto& page = pool_.Make<QWidget>();
    page.setObjectName("TabSheet2");
    auto& layout = pool_.Make<QHBoxLayout>(&page);
    layout.addWidget(&RadioGroup(page, "RGrStockShape", "Tvar", NewFileStockShapes, stockShapes_,
                                 NewFileStockShapeClick));

    auto& sizes = pool_.Make<QVBoxLayout>();
    // Two boxes with the same title take turns in this place: this one holds just a picture, the
    // one from BuildSizeBox the edits. StateToControls shows one of them according to
    // SizeBoxShown.
    grBoxStockSizeNone_ = &pool_.Make<QGroupBox>(Utf8("Rozměr"), &page);
    grBoxStockSizeNone_->setObjectName("GrBoxStockSizeNone");
    auto& none = pool_.Make<QVBoxLayout>(grBoxStockSizeNone_);
    imgStockSizeNone_ = &pool_.Make<QLabel>(grBoxStockSizeNone_);
    imgStockSizeNone_->setObjectName("ImgStockSizeNone");
    none.addWidget(imgStockSizeNone_);
    sizes.addWidget(grBoxStockSizeNone_);
    sizes.addWidget(&BuildSizeBox(page));
    imgStockShape_ = &pool_.Make<QLabel>(&page);
    imgStockShape_->setObjectName("ImgStockShape");
    sizes.addWidget(imgStockShape_);
    sizes.addStretch(1);
    layout.addLayout(&sizes, 1);
    auto& origin = pool_.Make<QVBoxLayout>();
    origin.addWidget(&BuildOriginBox(page));
    origin.addStretch(1);
    layout.addLayout(&origin);
    return page;
}

QGroupBox& TNewFileDialog::BuildSizeBox(QWidget& Page) {
    grBoxStockSizeBox_ = &pool_.Make<QGroupBox>(Utf8("Rozměr"), &Page);
    grBoxStockSizeBox_->setObjectName("GrBoxStockSizeBox");
    auto& grid = pool_.Make<QGridLayout>(grBoxStockSizeBox_);
    constexpr std::array<std::pair<const char*, const char*>, 3> names = {
        {{"LabX", "EditStockX"}, {"LabY", "EditStockY"}, {"LabZ", "EditStockZ"}}};
    // Pointers to members tie each edit to its text in the state. The order X, Y, Z must match the
    // names above and the arrays in StateToControls.
    constexpr std::array<std::string TNewFileDgState::*, 3> fields = {
        &TNewFileDgState::EditStockX, &TNewFileDgState::EditStockY, &TNewFileDgState::EditStockZ};
    for (std::size_t i = 0; i < names.size(); ++i) {
        const int r = static_cast<int>(i);
        labXyz_[i] = &pool_.Make<QLabel>(grBoxStockSizeBox_);
        labXyz_[i]->setObjectName(names[i].first);
        editStock_[i] = &pool_.Make<QLineEdit>(grBoxStockSizeBox_);
        editStock_[i]->setObjectName(names[i].second);
        auto& unit = pool_.Make<QLabel>(QStringLiteral("(mm)"), grBoxStockSizeBox_);
        grid.addWidget(labXyz_[i], r, 0);
        grid.addWidget(editStock_[i], r, 1);
        grid.addWidget(&unit, r, 2);
        labUnitZ_ = &unit; // the last row's unit goes with the third edit
        const auto field = fields[i];
        // Writes the typed text straight to the state, unparsed and without OnChange, so typing
        // does not redraw the whole dialog. The guard skips texts that StateToControls itself puts
        // in.
        connect(editStock_[i], &QLineEdit::textChanged, this, [this, field](const QString& text) {
            if (!syncing_) {
                NewFileDialog.*field = text.toStdString();
            }
        });
    }
    // After the loop the pointer is left on the third row's label, the one StateToControls hides
    // together with the Z edit.
    labUnitZ_->setObjectName("LabUnitZ");
    return *grBoxStockSizeBox_;
}

// The nine origin buttons over the stock's picture, the top row first as the picture shows it.
QGroupBox& TNewFileDialog::BuildOriginBox(QWidget& Page) {
    auto& group = pool_.Make<QGroupBox>(Utf8("Počátek"), &Page);
    group.setObjectName("GroupBox1");
    auto& grid = pool_.Make<QGridLayout>(&group);
    imgStockOrig_ = &pool_.Make<QLabel>(&group);
    imgStockOrig_->setObjectName("ImgStockOrig");
    // The picture stretches with the label, so it fills the nine cells and the buttons at their
    // edges stay on it.
    imgStockOrig_->setScaledContents(true);
    grid.setSpacing(0);
    // The label covers all nine cells. The buttons are created after it with the same parent, so
    // Qt stacks them above it.
    grid.addWidget(imgStockOrig_, 0, 0, 3, 3);
    // Each button sits at its corner, edge middle or centre of the picture's stock.
    constexpr std::array<Qt::Alignment, 3> across = {Qt::AlignLeft, Qt::AlignHCenter,
                                                     Qt::AlignRight};
    // Listed from the bottom row up, since row 0 of the buttons lies at the bottom of the grid.
    constexpr std::array<Qt::Alignment, 3> up = {Qt::AlignBottom, Qt::AlignVCenter, Qt::AlignTop};
    for (std::size_t i = 0; i < origins_.size(); ++i) {
        auto& b = pool_.Make<QRadioButton>(&group);
        b.setObjectName(NewFileOrigins[i].Button);
        // Grid rows count downwards, hence 2 - row. Button 0 lands at grid row 2, column 0, bottom
        // left; button 5 has row 1, column 2 and sits at the middle of the right edge; button 8
        // lands at grid row 0, column 2, top right.
        const std::size_t row = i / 3;
        const std::size_t column = i % 3;
        grid.addWidget(&b, 2 - static_cast<int>(row), static_cast<int>(column),
                       across[column] | up[row]);
        origins_[i] = &b;
        // Origin codes start at 1, so the bottom left is 1 and the top right 9. StateToControls
        // compares with the same i + 1.
        const int code = static_cast<int>(i) + 1;
        // No button group is made: radio buttons with the same parent exclude each other by
        // themselves.
        connect(&b, &QRadioButton::toggled, this, [this, code](bool on) {
            if (on) {
                OnChange([code] { NewFileOriginClick(code); });
            }
        });
    }
    return group;
}

// Redraws all pages from the state, not just the current one, so a handler need not say what it
// changed.
void TNewFileDialog::StateToControls() {
    const TNewFileDgState& s = NewFileDialog;
    // Raised before the first setter, because the setters below emit the signals that the handlers
    // listen to.
    syncing_ = true;
    const bool reachable = NewFilePagesReachable();
    // The tabs are enabled or disabled before the page is set: disabling the current tab makes Qt
    // move to another, and setCurrentIndex must have the last word.
    pageControl1_.setTabEnabled(NewFilePageMat, reachable);
    pageControl1_.setTabEnabled(NewFilePageStock, reachable);
    pageControl1_.setCurrentIndex(s.Page);

    // Qt refuses to untick the ticked button of a group, so the old choice may be released only
    // when the loop ticks the new one.
    for (std::size_t i = 0; i < jobTypes_.size(); ++i) {
        jobTypes_[i]->setChecked(static_cast<int>(i) == s.JobType);
    }
    // Only the plain milling job and the recent drawing can be chosen yet.
    for (int i = 1; i < NewFileJobOpenExisting; ++i) {
        jobTypes_[static_cast<std::size_t>(i)]->setEnabled(false);
        jobTypes_[static_cast<std::size_t>(i)]->setVisible(false);
    }
    jobTypes_[NewFileJobOpenExisting]->setEnabled(s.JobOpenEnabled);
    ShowPicture(*imgJobType_, s.JobPicture);
    ShowRows(*lBoxFileHist_, s.FileRows, s.FileRow);
    chBoxFullpath_->setChecked(s.FullPath);

    ShowRows(*lBoxMat_, s.MatRows, s.MatRow);
    QStringList tools;
    for (const std::string& t : s.Tools) {
        tools << Utf8(t);
    }
    memoTools_->setPlainText(tools.join('\n'));

    // Ticking the chosen shape is enough, the group releases the other. StockShape is used as an
    // index untested, so it must lie within the shape list.
    stockShapes_[static_cast<std::size_t>(s.StockShape)]->setChecked(true);
    grBoxStockSizeNone_->setVisible(!s.SizeBoxShown);
    grBoxStockSizeBox_->setVisible(s.SizeBoxShown);
    // The Z edit and its unit go together. The Z label is not hidden here; what it shows is the
    // state's LabZ.
    editStock_[2]->setVisible(s.EditZShown);
    labUnitZ_->setVisible(s.EditZShown);
    const std::array<const std::string*, 3> labels = {&s.LabX, &s.LabY, &s.LabZ};
    const std::array<const std::string*, 3> texts = {&s.EditStockX, &s.EditStockY, &s.EditStockZ};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        labXyz_[i]->setText(Utf8(*labels[i]));
        // Setting an equal text would still move the cursor to the end of the edit, so it is left
        // alone.
        if (editStock_[i]->text().toStdString() != *texts[i]) {
            editStock_[i]->setText(Utf8(*texts[i]));
        }
    }
    ShowPicture(*imgStockShape_, s.StockPicture);
    ShowPicture(*imgStockSizeNone_, s.StockPicture);
    ShowPicture(*imgStockOrig_, s.OriginPicture);
    for (std::size_t i = 0; i < origins_.size(); ++i) {
        // All nine buttons show or hide together; the tick follows Origin even while they are
        // hidden.
        origins_[i]->setVisible(s.OriginShown);
        origins_[i]->setChecked(static_cast<int>(i) + 1 == s.Origin);
    }
    bitBtnBack_.setEnabled(NewFileBackEnabled());
    // One answer sets caption, picture and layout direction, so the button cannot show a mixture
    // of "Další" and "Ok".
    const bool final = NewFileOkIsFinal();
    bitBtnOk_.setText(Utf8(final ? CaptionOk : CaptionNext));
    bitBtnOk_.setIcon(QIcon(Picture(final ? PictureOk : PictureNext)));
    // "Další" carries its arrow on the right, "Ok" its tick on the left.
    bitBtnOk_.setLayoutDirection(final ? Qt::LeftToRight : Qt::RightToLeft);
    // An early return added above would leave syncing_ raised and the handlers deaf to the user.
    syncing_ = false;
}

// NewFileShow works on the state first, so that the widgets are filled with its result before the
// window appears.
void TNewFileDialog::showEvent(QShowEvent* event) {
    NewFileShow();
    StateToControls();
    QDialog::showEvent(event);
}

// Runs NewFileClose for accept and reject alike. No widgets are copied here, because changes and
// typed sizes have already gone to the state as they happened.
void TNewFileDialog::done(int result) {
    NewFileClose();
    QDialog::done(result);
}

// The callback holds the bare mainWindow pointer, so the window must outlive its use.
void InstallNewFileDialog(QWidget* mainWindow) {
    // The choices live in NewFileDialog for the whole run; the form is made at each showing.
    NewFileDialogForm() = [mainWindow] {
        TNewFileDialog form(mainWindow);
        return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
    };
}
