/*
 * Runs the modal dialog that edits the tool and material library on working copies. Opening it
 * fills LibCopy and MatCopy, and the tree is rebuilt from them after a change to the lists, the
 * filter or the view. Selecting a node first stores the page being left under the old sel_, then
 * shows the new node's record on one of four stacked pages. Plunge data take one more step,
 * through plunTmp_, before they reach the material. Only Ok commits the copies, and this has to
 * happen before the dialog closes, because closing empties them. The flag filling_ marks writes
 * made by the program, so that change signals are not taken for typing.
 */
#include "tools/ToolMatLibDg.h"

#include "mainwin/SmallDlgs.h"
#include "mainwin/Texts.h"
#include "model/Global.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "platform/Ui.h"
#include "platform/qt/FitToScreen.h"
#include "platform/qt/QtPictures.h"
#include "tools/CMDParamDg.h"
#include "tools/ToolData.h"
#include "tools/ToolLibFile.h"
#include "tools/ToolPlungeDg.h"
#include "tools/ToolPlungeFile.h"
#include "tools/ToolTechFile.h"
#include "tools/ValSelectDg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <filesystem>

namespace {

constexpr const char* FormCaption = "Knihovna materiálu a nástrojů";
constexpr const char* StrNewMaterial = "Nový materiál";
constexpr const char* StrChooseMaterial = "Vyberte materiál";
constexpr const char* StrSaveNew = "Uložit nový";
constexpr const char* StrDelete = "Smazat";
constexpr const char* StrWordTool = "nástroj";
constexpr const char* StrWordMaterial = "materiál";
// The Msg constants are indices into the text table Msg, so they have to move together with that
// table's order.
constexpr int MsgWrongExtension = 4;
constexpr int MsgOverwrite = 5;
constexpr int MsgCommit = 94;
constexpr int MsgChangesLost = 95;
constexpr int MsgContinue = 96;
constexpr int MsgToolNumber = 98;
constexpr int MsgCorrectionNumber = 99;
constexpr int MsgMaterialExists = 100;
constexpr int MsgNoName = 101;
constexpr int MsgNoMaterialChosen = 102;
constexpr int MsgToolHasMaterial = 103;
constexpr int MsgMaterialPrefix = 104;
constexpr int MsgDeletedEverywhere = 117;
// Milling shows the first 9 of the 13 boxes and turning shows all 13. Only boxes 0 to 9 write to
// filter_, which itself holds 26 flags.
constexpr int TypeBoxes = 13;
constexpr int MillBoxes = 9;
constexpr int FlagBoxes = 10; // boxes 10 to 12 change no flag
// Positions in the stacked widget, fixed by the order of names in BuildPages. They are not the
// TLibPage values: lpGeo is 1 while its page is 0, and lpTool shares that page.
constexpr int PageGeo = 0;
constexpr int PageTech = 1;
constexpr int PagePlunge = 2;
constexpr int PageOuts = 3;
// ToolLibImgList: the tree's node images side by side in one picture of the "Img" folder.
constexpr const char* NodeImagesFile = "ImgToolLibNodes.bmp";
constexpr int NodeImageSize = 16;
// The tab position is used directly as the plunge kind, so this order must agree with the rows of
// MaterialMethods and with the entries of plunTmp_.
constexpr std::array<const char*, PlungeKindCount> PlungeTabCaptions = {
    "Body", "Otevřené", "Kontury", "Kapsa Hrub", "Kapsa Fin", "Povrch"};

// The plunge controls that this dialog names apart from the shared ones.
constexpr std::array<std::pair<const char*, const char*>, 6> PlungeRenames = {{
    {"EditTangRad", "EditToolTangRad"},
    {"EditTangAngle", "EditToolTangAngle"},
    {"ChBoxTgIn", "ChBoxToolTgIn"},
    {"ChBoxTgOut", "ChBoxToolTgOut"},
    {"ChBoxFromCenter", "ChBoxToolFromCenter"},
    {"ChBoxIgnoreDepthDiv", "ChBoxToolIgnoreDepthDiv"},
}};

// The plunge numbers in the order they are checked.
struct TPlunNumCtl {
    // The object name after the renaming in BuildPages, not the shared one.
    const char* Edit;
    Extended TToolPlunge::*Field;
};
// ReadPlungePage stops at the first number it cannot read, so this order also decides which field
// is reported when several are wrong.
constexpr std::array<TPlunNumCtl, 7> PlunNumCtls = {{
    {"EditToolTangRad", &TToolPlunge::TangRad},
    {"EditToolTangAngle", &TToolPlunge::TangAngle},
    {"EditToolRampAngle", &TToolPlunge::RampAngle},
    {"EditToolRampLength", &TToolPlunge::RampLength},
    {"EditToolSpiralPitch", &TToolPlunge::SpiralPitch},
    {"EditToolSpiralAngle", &TToolPlunge::SpiralAngle},
    {"EditToolSpiralRad", &TToolPlunge::SpiralRad},
}};

// The methods a material of the material list may use per object kind (vertical, tangential,
// ramp, helix); a library tool's type decides for its own materials.
constexpr std::array<std::array<bool, PlungeMethodCount>, PlungeKindCount> MaterialMethods = {{
    {true, false, false, true},
    {true, true, true, false},
    {true, true, true, true},
    {true, false, true, true},
    {true, true, true, true},
    {true, false, true, false},
}};

// The type flags of the geometry fields (GeoCtls order, then the teeth) and of the cutting data
// (TechIntCtls, then TechNumCtls order).
constexpr std::array<bool TToolType::*, 7> GeoEna = {
    &TToolType::GeoEnaDSpodni,   &TToolType::GeoEnaR,      &TToolType::GeoEnaU,
    &TToolType::GeoEnaV,         &TToolType::GeoEnaDHorni, &TToolType::GeoEnaBrit,
    &TToolType::GeoEnaPocetBritu};
// ReadTechPage walks this list with one running index through both control tables, the whole
// numbers first. An entry out of order would enable or zero a neighbouring field.
constexpr std::array<bool TToolType::*, 9> TechEna = {
    &TToolType::TechEnaMaxSpPw, &TToolType::TechEnaMaxSpRev, &TToolType::TechEnaN,
    &TToolType::TechEnaVc,      &TToolType::TechEnaFz,       &TToolType::TechEnaFn,
    &TToolType::TechEnaVf,      &TToolType::TechEnaAp,       &TToolType::TechEnaAe};

// Export and import by page kind (0 to 4): the section file's filter and extension.
struct TSectionFile {
    // Caption and pattern separated by a bar, in the form the file dialogs take.
    const char* Filter;
    const char* Ext;
};
// Indexed by the TLibPage value, so the order must stay lpTool, lpGeo, lpTech, lpPlunge, lpOuts.
// Callers check the page against this range before they index.
constexpr std::array<TSectionFile, 5> SectionFiles = {{
    {"Definice nástroje (*.tool)|*.tool", "tool"},
    {"Geometrie nástroje (*.geo)|*.geo", "geo"},
    {"Řezné podmínky nástroje (*.tech)|*.tech", "tech"},
    {"Zápichy nástroje (*.plun)|*.plun", "plun"},
    {"Výstupy nástroje (*.outs)|*.outs", "outs"},
}};

// Set once by InstallToolMatLibDialog and set back to null when Qt destroys the dialog, so the
// menu hook can test it.
TToolMatLibDialog* TheDialog = nullptr;

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

std::size_t At(int i) {
    return static_cast<std::size_t>(i);
}

// The type record of a tool type; null for a type the list does not hold (all fields apply).
const TToolType* TypeRec(int type) {
    // The sign is tested before At converts, because a negative type would turn into a huge
    // unsigned index.
    return type >= 0 && At(type) < Glob.MillToolType.size() ? &Glob.MillToolType[At(type)]
                                                            : nullptr;
}

bool TypeEnables(const TToolType* tt, bool TToolType::*flag) {
    return tt == nullptr || tt->*flag;
}

// The caption a message names for an edit: its row label, or its group's title.
std::string FieldLabel(const QWidget& edit) {
    QWidget* parent = edit.parentWidget();
    // Edits laid out in a form have a label of their own. Those that sit alone in a group box are
    // found by the second test, and an edit with neither gives an empty text.
    if (auto* form = qobject_cast<QFormLayout*>(parent->layout())) {
        if (auto* l = qobject_cast<QLabel*>(form->labelForField(const_cast<QWidget*>(&edit)))) {
            return l->text().toStdString();
        }
    }
    if (auto* g = qobject_cast<QGroupBox*>(parent)) {
        return g->title().toStdString();
    }
    return {};
}

} // namespace

// With the customised window hints and only a title asked for, the frame has no close button, so
// the user is led to Ok and Cancel, which ask before they close.
TToolMatLibDialog::TToolMatLibDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("ToolMatLibDialog");
    setWindowTitle(QString::fromUtf8(FormCaption));
    // Done once for the life of the dialog: FormShow only reads the flags, so a filter the user
    // has set is still there at the next opening.
    filter_.fill(true);
    auto& layout = pool_.Make<QVBoxLayout>(this);
    // The library tree and the pages scroll on a small screen; the buttons stay in view.
    auto& body = AddScrolledLayout<QHBoxLayout>(pool_, *this, layout);
    auto& left = pool_.Make<QWidget>(this);
    BuildTree(left);
    body.addWidget(&left);
    pages_ = &pool_.Make<QStackedWidget>(this);
    pages_->setObjectName("PageParams");
    BuildPages();
    body.addWidget(pages_, 1);
    auto& buttons = pool_.Make<QHBoxLayout>();
    const auto button = [&](const char* name, const char* caption) {
        auto& b = pool_.Make<QPushButton>(QString::fromUtf8(caption), this);
        b.setObjectName(name);
        buttons.addWidget(&b);
        return &b;
    };
    saveNew_ = button("SbtnSaveNew", StrSaveNew);
    delete_ = button("SbtnDelete", StrDelete);
    export_ = button("SbtnExport", "Export");
    import_ = button("SbtnImport", "Import");
    buttons.addStretch(1);
    button("SbtnOk", "Ok");
    button("SbtnCancel", "Cancel");
    layout.addLayout(&buttons);
    rezPod_.Bind(*this);
    // Has to come last, since it finds the controls by their object names and they must all exist
    // and carry their final names by then.
    Connect();
}

void TToolMatLibDialog::BuildTree(QWidget& parent) {
    auto& layout = pool_.Make<QVBoxLayout>(&parent);
    tree_ = &pool_.Make<QTreeWidget>(&parent);
    tree_->setObjectName("TrVLibList");
    tree_->setHeaderHidden(true);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setMinimumWidth(240);
    layout.addWidget(tree_, 1);
    // Builds a titled row of radio buttons and returns them in order. Each is named after its
    // group plus its position, for instance RgRSortBy0 and RgRSortBy1.
    const auto radios = [&](const char* name, const char* caption,
                            std::initializer_list<const char*> items) {
        auto& g = pool_.Make<QGroupBox>(QString::fromUtf8(caption), &parent);
        g.setObjectName(name);
        auto& gl = pool_.Make<QHBoxLayout>(&g);
        std::vector<QRadioButton*> made;
        int i = 0;
        for (const char* item : items) {
            auto& b = pool_.Make<QRadioButton>(QString::fromUtf8(item), &g);
            b.setObjectName(QString::fromUtf8(name) + QString::number(i++));
            gl.addWidget(&b);
            made.push_back(&b);
        }
        layout.addWidget(&g);
        return made;
    };
    const std::vector<QRadioButton*> views =
        radios("RgRSortBy", "Zobrazit podle", {"Nástroj - materiál", "Materiál - nástroj"});
    // Position 0 is the tool view and position 1 the material view; RgRSortByClick decides by
    // position 1 alone.
    views_ = {views[0], views[1]};
    views_[0]->setChecked(true);
    const std::vector<QRadioButton*> jobs =
        radios("RGrJobType", "Nástroje pro", {"Frézování", "Soustružení"});
    jobs[0]->setChecked(true);
    // The job choice is shown but cannot be operated, and no handler is attached to its buttons.
    findChild<QGroupBox*>("RGrJobType")->setEnabled(false);
    auto& filter = pool_.Make<QGroupBox>(QString::fromUtf8("Typy nástrojů"), &parent);
    filter.setObjectName("GrBoxToolTypeFilter");
    BuildFilter(filter);
    layout.addWidget(&filter);
}

void TToolMatLibDialog::BuildFilter(QWidget& box) {
    auto& fl = pool_.Make<QVBoxLayout>(&box);
    auto& all = pool_.Make<QPushButton>(QString::fromUtf8("Všechny / žádný"), &box);
    all.setObjectName("SbtnShowAll");
    fl.addWidget(&all);
    // The boxes are made without text. FormShow gives them their captions at each opening, because
    // these depend on the job type.
    for (int i = 0; i < TypeBoxes; ++i) {
        auto& b = pool_.Make<QCheckBox>(&box);
        b.setObjectName("ChBoxTType" + QString::number(i));
        b.setChecked(true);
        types_[At(i)] = &b;
        fl.addWidget(&b);
    }
}

void TToolMatLibDialog::BuildPages() {
    const std::array<const char*, 4> names = {"TabInfoGeo", "TabRezPod", "TabZapich", "TabVystupy"};
    std::array<QWidget*, 4> pages{};
    std::array<QVBoxLayout*, 4> layouts{};
    // The order of names sets each page's index in the stack, which ShowPage relies on.
    for (std::size_t i = 0; i < names.size(); ++i) {
        pages[i] = &pool_.Make<QWidget>(pages_);
        pages[i]->setObjectName(names[i]);
        layouts[i] = &pool_.Make<QVBoxLayout>(pages[i]);
        pages_->addWidget(pages[i]);
    }
    auto& geoForm = pool_.Make<QFormLayout>();
    BuildToolGeoRows(*pages[PageGeo], pool_, geoForm, {"Jméno", "Materiál", "Typ"});
    layouts[PageGeo]->addLayout(&geoForm);
    auto& toolPicture = pool_.Make<QLabel>(pages[PageGeo]);
    toolPicture.setObjectName("ImgToolNastroj");
    layouts[PageGeo]->addWidget(&toolPicture);

    BuildToolTechRows(*pages[PageTech], pool_, *layouts[PageTech],
                      {"Oboje", "Sousled.", "Nesousled."});
    auto& techPicture = pool_.Make<QLabel>(pages[PageTech]);
    techPicture.setObjectName("ImgToolRezPod");
    layouts[PageTech]->addWidget(&techPicture);

    plungeTabs_ = &pool_.Make<QTabBar>(pages[PagePlunge]);
    plungeTabs_->setObjectName("TabControlToolPlunge");
    for (const char* c : PlungeTabCaptions) {
        plungeTabs_->addTab(QString::fromUtf8(c));
    }
    layouts[PagePlunge]->addWidget(plungeTabs_);
    auto& row = pool_.Make<QHBoxLayout>();
    auto& ctls = pool_.Make<QWidget>(pages[PagePlunge]);
    // The shared plunge rows go into a widget of their own, so that the renaming below searches
    // only among them. From then on the rest of the dialog must use the new names.
    BuildToolHelixRows(ctls, pool_);
    for (const auto& [from, to] : PlungeRenames) {
        PageCtl<QWidget>(ctls, from).setObjectName(to);
    }
    row.addWidget(&ctls);
    auto& plungePicture = pool_.Make<QLabel>(pages[PagePlunge]);
    plungePicture.setObjectName("ImgToolPlunge");
    row.addWidget(&plungePicture);
    layouts[PagePlunge]->addLayout(&row);

    BuildToolOutputsRows(*pages[PageOuts], pool_, *layouts[PageOuts]);
    // The stretch is added after all contents, which keeps the rows together at the top of a tall
    // page.
    for (QVBoxLayout* l : layouts) {
        l->addStretch(1);
    }
}

// Two kinds of signal are used. Qt sends clicked and activated only for the user's own actions, so
// these need no guard. Signals for changed text, tab or current item also come when the program
// sets a value, so their handlers do nothing while filling_ is true.
void TToolMatLibDialog::Connect() {
    const auto click = [this](const char* name, auto handler) {
        connect(&PageCtl<QAbstractButton>(*this, name), &QAbstractButton::clicked, this, handler);
    };
    click("SbtnSaveNew", [this] { SbtnSaveNewClick(); });
    click("SbtnDelete", [this] { SbtnDeleteClick(); });
    click("SbtnExport", [this] { SbtnExportClick(); });
    click("SbtnImport", [this] { SbtnImportClick(); });
    click("SbtnOk", [this] { SbtnOkClick(); });
    click("SbtnCancel", [this] { SbtnCancelClick(); });
    click("SbtnShowAll", [this] { SbtnShowAllClick(); });
    click("SbtnToolApUnits", [this] { UnitsClick(true); });
    click("SBtnToolAeUnits", [this] { UnitsClick(false); });
    click("SbtnToolSpiralRadUnits", [this] { SbtnSpiralRadUnitsClick(); });
    for (const char* m : PlungeMethodButtons) {
        click(m, [this] { SetPlunge(); });
    }
    for (QRadioButton* v : views_) {
        connect(v, &QRadioButton::clicked, this, [this] { RgRSortByClick(); });
    }
    for (int i = 0; i < TypeBoxes; ++i) {
        connect(types_[At(i)], &QCheckBox::clicked, this, [this, i] { ChBoxTTypeMouseUp(i); });
    }
    // Selecting a type in code, as NewGeo does, does not send activated, so it cannot change the
    // type of a library tool.
    connect(&PageCtl<QComboBox>(*this, "CboxToolTType"), &QComboBox::activated, this,
            [this] { CboxTTypeChange(); });
    connect(plungeTabs_, &QTabBar::currentChanged, this, [this](int i) {
        if (!filling_) {
            TabControlPlungeChange(i);
        }
    });
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!filling_) {
            TrVLibListChange(item);
        }
    });
    // Attaches a handler to typing in one edit. Without the guard, loading a record would start a
    // recalculation after each field, working on a mixture of old and new values.
    const auto typed = [this](const char* name, auto handler) {
        connect(&PageCtl<QLineEdit>(*this, name), &QLineEdit::textChanged, this, [this, handler] {
            if (!filling_) {
                handler();
            }
        });
    };
    // The position in RezPodFieldEdits is also the field number given to the calculator, which
    // tells it what the user has just changed.
    for (int f = 0; f < RezPodFieldCount; ++f) {
        typed(RezPodFieldEdits[At(f)], [this, f] { RecalcRezPod(f); });
    }
    // The lower diameter enters into the cutting data, so typing it recalculates all fields. While
    // a new tool is being typed in there are no cutting data to follow it.
    typed("EditToolDSpodni", [this] {
        if (!newMode_) {
            RecalcRezPodAll();
        }
    });
    // The two diameters follow each other. Each handler writes the other edit with filling_ set,
    // which stops the pair from answering each other without end.
    typed("EditToolSpiralRad", [this] { HoleFromSpiral(); });
    typed("EditToolHoleRad", [this] { SpiralFromHole(); });
}

// The dialog object lives on between openings, so its contents are reset here at each showing and
// not in the constructor.
void TToolMatLibDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TToolMatLibDialog::FormShow() {
    LogAdd("Sys:ToolMatLibDg Open");
    ShowPicture(*this, "ImgToolRezPod", StylePicture("ImgToolTech"));
    // Must precede FillLibList, since NodeIcon takes its pictures from the strip loaded here.
    LoadNodeImages();
    filling_ = true;
    auto& type = PageCtl<QComboBox>(*this, "CboxToolTType");
    type.clear();
    // Items are added in type order, so the row number is the tool type. ReadGeoPage stores the
    // row directly as ToolType.
    for (int t = 0; t <= MillTypeMax && At(t) < Glob.MillToolType.size(); ++t) {
        type.addItem(Q(Glob.MillToolType[At(t)].Name));
    }
    auto& coolant = PageCtl<QComboBox>(*this, "CBoxToolCoolantType");
    coolant.clear();
    for (const std::string& c : CoolantName) {
        coolant.addItem(Q(c));
    }
    pages_->setVisible(false);
    // Job types below 4 take the milling names, the others the turning names. Box states come from
    // filter_, so boxes and tree agree after reopening.
    const bool mill = Glob.JobType < 4;
    for (int i = 0; i < TypeBoxes; ++i) {
        QCheckBox& b = *types_[At(i)];
        b.setChecked(filter_[At(i)]);
        b.setVisible(false);
        if (mill && i < MillBoxes) {
            b.setText(Q(StrMillTType[At(i)]));
            b.setVisible(true);
        } else if (!mill) {
            b.setText(Q(StrLatheTType[At(i)]));
            b.setVisible(true);
        }
    }
    ShowFeedUnit(*this);
    // The tree is built from these copies, so they must be made before FillLibList runs.
    MakeLibCopies();
    ResetLibSelection();
    newMode_ = false;
    saveNew_->setText(QString::fromUtf8(StrSaveNew));
    filling_ = false;
    // The tree starts fully collapsed, as the nodes of an earlier opening say nothing about the
    // new copies.
    FillLibList(view_, true, 0);
    EnableCommands(false);
}

// Qt sends both accept and reject through here, so this one place empties the working copies for
// either way out. What should survive has to be committed before accept is called.
void TToolMatLibDialog::done(int result) {
    LogAdd("Sys:ToolMatLibDg Close");
    LibCopy.clear();
    MatCopy.clear();
    QDialog::done(result);
}

// Rebuilds the tree from the copies. With NoKeep false the open branches are opened again by their
// position in the list, not by what they stand for. Offset tells how the list has changed:
// negative after a removal, positive after an addition.
void TToolMatLibDialog::FillLibList(int View, bool NoKeep, int Offset) {
    filling_ = true;
    std::vector<char> expanded;
    if (!NoKeep) {
        // Only a negative Offset shortens the remembered states: 12 items with -1 keep 11 flags,
        // and with 1 they keep all 12. An empty tree gives 0.
        const int c = std::max(0, static_cast<int>(items_.size()) + std::min(Offset, 0));
        expanded.resize(At(c));
        for (std::size_t i = 0; i < expanded.size(); ++i) {
            expanded[i] = items_[i]->isExpanded() ? 1 : 0;
        }
    }
    // Clearing the tree deletes its items, so the list of pointers is emptied first and no
    // dangling pointer is left in it.
    items_.clear();
    tree_->clear();
    // nodes_ and items_ run in parallel: item i shows node i. Selection, storing and restoring all
    // count on this.
    BuildLibNodes(View, filter_, nodes_);
    QList<QTreeWidgetItem*> roots;
    // Entry d is the latest item at depth d. For the depths 0, 1, 2, 1 the last item finds its
    // parent at position 0, and the entry of depth 2 is dropped by the resize.
    std::vector<QTreeWidgetItem*> parents;
    items_.reserve(nodes_.size());
    // Becomes true when a root stands for a real tool or material of this view. Without one, no
    // branch is opened again.
    bool entryRoot = false;
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const TLibNode& n = nodes_[i];
        // Each parent owns its children, the tree its roots.
        QTreeWidgetItem* item =
            n.Depth == 0 ? std::make_unique<QTreeWidgetItem>().release()
                         : std::make_unique<QTreeWidgetItem>(parents[At(n.Depth - 1)]).release();
        item->setText(0, Q(n.Caption));
        // The link from a clicked item back to its node, read by TrVLibListChange. It holds only
        // until the next rebuild.
        item->setData(0, Qt::UserRole, static_cast<int>(i));
        item->setIcon(0, NodeIcon(n));
        if (n.Depth == 0) {
            roots.append(item);
            entryRoot = entryRoot || n.Page == (View == lvToolMat ? lpTool : lpTech);
        }
        parents.resize(At(n.Depth + 1));
        parents[At(n.Depth)] = item;
        items_.push_back(item);
    }
    // The roots join the tree before any branch is opened, because Qt ignores the expanded state
    // of an item that belongs to no tree.
    tree_->addTopLevelItems(roots);
    if (!NoKeep && entryRoot) {
        // Both lengths are checked, since the new tree can be shorter than the old one when a
        // whole tool with its sub-nodes has gone.
        for (std::size_t i = 0; i < expanded.size() && i < items_.size(); ++i) {
            if (expanded[i] != 0) {
                items_[i]->setExpanded(true);
            }
        }
    }
    filling_ = false;
}

void TToolMatLibDialog::LoadNodeImages() {
    nodeImages_ = LoadPictureStrip(
        (std::filesystem::path(Glob.ProgramDir) / "Img" / NodeImagesFile).string(), NodeImageSize);
    tree_->setIconSize(QSize(NodeImageSize, NodeImageSize));
}

// The tree draws the icon's selected mode on the selected node.
QIcon TToolMatLibDialog::NodeIcon(const TLibNode& n) const {
    QIcon icon;
    const auto add = [&](int image, QIcon::Mode mode) {
        // An index outside the strip adds no picture, so the node is shown with its text alone.
        if (image >= 0 && image < static_cast<int>(nodeImages_.size())) {
            icon.addPixmap(nodeImages_[At(image)], mode);
        }
    };
    add(n.Image, QIcon::Normal);
    add(n.SelImage, QIcon::Selected);
    return icon;
}

// With the page set to lpNone, StorePage has nothing to write. This is what keeps values left in
// the controls out of the lists after a command.
void TToolMatLibDialog::ResetLibSelection() {
    sel_ = TLibSelection{};
    selNode_ = -1;
}

void TToolMatLibDialog::EnableCommands(bool on) {
    for (QPushButton* b : {saveNew_, delete_, export_, import_}) {
        b->setEnabled(on);
    }
}

// Adds the object of the command to both buttons, giving for example "Smazat nástroj" or "Smazat
// materiál".
void TToolMatLibDialog::SetCaptions(const char* word) {
    saveNew_->setText(QString::fromUtf8(StrSaveNew) + " " + QString::fromUtf8(word));
    delete_->setText(QString::fromUtf8(StrDelete) + " " + QString::fromUtf8(word));
}

// Leaves one node and enters another. All four commands are enabled first, and ShowSelectedPage
// then takes away those that do not suit the new node.
void TToolMatLibDialog::TrVLibListChange(QTreeWidgetItem* item) {
    if (item == nullptr) {
        return;
    }
    newMode_ = false;
    EnableCommands(true);
    // Must run while sel_ still names the old node, because the controls hold that node's values.
    if (!StorePage()) {
        // The previous node stays the selected one, its page shown.
        filling_ = true;
        // Going back is done under filling_, otherwise it would count as another change of
        // selection and store the wrong page again.
        tree_->setCurrentItem(selNode_ >= 0 && At(selNode_) < items_.size() ? items_[At(selNode_)]
                                                                            : nullptr);
        filling_ = false;
        return;
    }
    const int node = item->data(0, Qt::UserRole).toInt();
    if (node < 0 || At(node) >= nodes_.size()) {
        return;
    }
    const TLibNode& n = nodes_[At(node)];
    // The plunge entry starts at 0 because a plunge page opens on its first tab.
    sel_ = {n.Tool, n.Mat, n.Page, 0};
    selNode_ = node;
    LogAdd("Usr:TID:" + std::to_string(sel_.Tool) + ", MID:" + std::to_string(sel_.Mat) +
           ", PAR:" + std::to_string(sel_.Page) + " TreeID:" + std::to_string(node));
    ShowSelectedPage();
}

// Fills the controls for sel_ and sets the buttons to match. The order matters: type and geometry
// come first, since the type decides which fields are enabled and the calculations start from the
// diameter.
void TToolMatLibDialog::ShowSelectedPage() {
    const int t = sel_.Tool;
    const int m = sel_.Mat;
    const bool tool = t >= 0 && At(t) < LibCopy.size();
    if (view_ == lvMatTool && m == 0 && !tool) {
        // The first material of the list cannot be deleted, exported or imported.
        delete_->setEnabled(false);
    }
    if (tool) {
        SetToolType(LibCopy[At(t)].Tool.ToolType);
        // The calculator and the helix coupling read the tool's own geometry.
        GeoToControls(LibCopy[At(t)].Tool);
    }
    // Saving a new material in the material view reads the cutting data, plunge and outputs pages
    // together. The two that are not shown are therefore loaded here as well, and the switch below
    // then brings the right page to the front.
    if (view_ == lvMatTool && !tool) {
        PlunToEdit(-1, m, view_, 0);
        OutsToEdit(-1, m, view_);
    }
    switch (sel_.Page) {
    case lpTool:
    case lpGeo:
        ToolGeoToEdit(t);
        SetCaptions(StrWordTool);
        delete_->setEnabled(tool);
        break;
    case lpTech:
        TechToEdit(t, m, view_);
        RecalcRezPodAll();
        SetCaptions(StrWordMaterial);
        break;
    case lpPlunge:
        // Without the flag, going back to the first tab would run TabControlPlungeChange, which
        // stores the controls of the previous material into plunTmp_.
        filling_ = true;
        plungeTabs_->setCurrentIndex(0);
        filling_ = false;
        PlunToEdit(t, m, view_, 0);
        SetCaptions(StrWordMaterial);
        // The hole diameter is not part of the plunge record, so it is worked out from the helix
        // value just loaded.
        HoleFromSpiral();
        break;
    case lpOuts:
        OutsToEdit(t, m, view_);
        SetCaptions(StrWordMaterial);
        break;
    case lpNewTool:
        NewGeo();
        SetCaptions(StrWordTool);
        delete_->setEnabled(false);
        // In this mode typing does not start the calculator, as there is no record behind the page
        // yet.
        newMode_ = true;
        break;
    case lpAddMat:
        SetCaptions(StrWordMaterial);
        delete_->setEnabled(false);
        newMode_ = true;
        // In the tool view this node acts at once: it opens the material picker for the tool. In
        // the material view it shows an empty cutting-data page to be filled in and saved.
        if (view_ == lvToolMat) {
            AddLibMaterialToTool(t);
        } else {
            NewTech();
        }
        break;
    case lpNewMat:
        NewTech();
        SetCaptions(StrWordMaterial);
        delete_->setEnabled(false);
        break;
    default:
        break;
    }
    // Export and import work on a tool's sections (the file is named after it); a whole tool
    // is exported but never imported over itself.
    const bool section = sel_.Page >= lpTool && sel_.Page <= lpOuts && tool &&
                         (sel_.Page <= lpGeo || LibToolMaterialIndex(t, m, view_) >= 0);
    export_->setEnabled(section);
    import_->setEnabled(section && sel_.Page != lpTool);
}

// Writes the shown page into the working copy. False means only that a number could not be read;
// the user has then been told, and the caller must stay where it is. A page without a record
// counts as stored.
bool TToolMatLibDialog::StorePage() {
    switch (sel_.Page) {
    case lpTool:
    case lpGeo:
        return sel_.Tool < 0 || EditToToolGeo(sel_.Tool);
    case lpTech:
        return EditToTech(sel_.Tool, sel_.Mat, view_);
    case lpPlunge:
        if (!EditToPlunTmp(sel_.Plunge)) {
            return false;
        }
        PlunTmpToMaterial(sel_.Tool, sel_.Mat, view_);
        return true;
    case lpOuts:
        return EditToOuts(sel_.Tool, sel_.Mat, view_);
    default:
        // The pages for new entries are not stored by leaving them; their values enter the lists
        // only through SbtnSaveNewClick.
        return true;
    }
}

// The result points into the material lists themselves, so it must not be kept across an insertion
// or a deletion, which can move or remove the record.
TMaterial* TToolMatLibDialog::PageMaterial(int t, int m, int View) const {
    return LibPageMaterial(t, m, View);
}

void TToolMatLibDialog::ShowPage(int page) {
    pages_->setVisible(true);
    pages_->setCurrentIndex(page);
}

// ---- the geometry page

void TToolMatLibDialog::GeoToControls(const TTool& t) {
    filling_ = true;
    ::GeoToControls(*this, t);
    filling_ = false;
}

void TToolMatLibDialog::ToolGeoToEdit(int t) {
    ShowPage(PageGeo);
    if (t >= 0 && At(t) < LibCopy.size()) {
        GeoToControls(LibCopy[At(t)].Tool);
    }
}

// Reads into a copy and hands it over only when everything was readable, so after false the
// caller's tool is unchanged. Fields the page does not show keep the values they came with.
bool TToolMatLibDialog::ReadGeoPage(TTool& tool) {
    TTool t = tool;
    const auto text = [this](const char* edit) { return PageCtl<QLineEdit>(*this, edit).text(); };
    t.JmNastroje = text("EditToolJmNastroje").toStdString();
    t.MatNastroje = text("EditToolMatNastroje").toStdString();
    const int type = PageCtl<QComboBox>(*this, "CboxToolTType").currentIndex();
    // With no row selected the index is -1, and the tool keeps its former type.
    if (type >= 0) {
        t.ToolType = type;
    }
    if (!ReadTypedInt(text("EditToolTnum"), t.Tnum)) {
        WrongNumber(Msg[MsgToolNumber]);
        return false;
    }
    if (!ReadTypedInt(text("EditToolDnum"), t.Dnum)) {
        WrongNumber(Msg[MsgCorrectionNumber]);
        return false;
    }
    // Looked up after the type has been read, because the type chosen on the page decides which
    // fields count.
    const TToolType* tt = TypeRec(t.ToolType);
    for (std::size_t k = 0; k < GeoCtls.size(); ++k) {
        const TGeoCtl& g = GeoCtls[k];
        // A field that the type does not use is stored as 0 and its text is not read, so a
        // leftover in a disabled edit can neither be kept nor block the page.
        t.*g.Field = 0;
        if (TypeEnables(tt, GeoEna[k]) && !ReadTypedNumber(text(g.Edit), t.*g.Field)) {
            WrongNumber(PageCtl<QLabel>(*this, g.Label).text().toStdString());
            return false;
        }
    }
    // The teeth are a whole number outside GeoCtls, so their flag is the last one of GeoEna.
    t.PocetBritu = 0;
    if (TypeEnables(tt, GeoEna.back()) && !ReadTypedInt(text("EditToolPocetBritu"), t.PocetBritu)) {
        WrongNumber(PageCtl<QLabel>(*this, "LabToolPocetBritu").text().toStdString());
        return false;
    }
    tool = t;
    return true;
}

bool TToolMatLibDialog::EditToToolGeo(int t) {
    // An index equal to the size is let through and means a new tool. With 5 tools, 0 to 4
    // overwrite, 5 appends, and 6 is ignored as if stored.
    if (t < 0 || At(t) > LibCopy.size()) {
        return true;
    }
    TTool tool = At(t) < LibCopy.size() ? LibCopy[At(t)].Tool : TTool{};
    if (!ReadGeoPage(tool)) {
        return false;
    }
    if (At(t) == LibCopy.size()) {
        AppendLibTool(tool, {});
    } else {
        LibCopy[At(t)].Tool = tool;
    }
    return true;
}

// filling_ is a plain flag, not a counter. A call to this from inside another filling section
// would end that section early, which is why NewGeo clears the flag before calling.
void TToolMatLibDialog::SetToolType(int ToolType) {
    filling_ = true;
    ToolTypeToControls(*this, ToolType);
    filling_ = false;
}

void TToolMatLibDialog::NewGeo() {
    // Taking the tool out of the selection keeps a later change of type on this page from being
    // written to an existing tool.
    sel_.Tool = -1;
    ShowPage(PageGeo);
    filling_ = true;
    for (const char* e : {"EditToolJmNastroje", "EditToolMatNastroje", "EditToolTnum",
                          "EditToolDnum", "EditToolPocetBritu"}) {
        PageCtl<QLineEdit>(*this, e).clear();
    }
    for (const TGeoCtl& g : GeoCtls) {
        PageCtl<QLineEdit>(*this, g.Edit).clear();
    }
    PageCtl<QComboBox>(*this, "CboxToolTType").setCurrentIndex(0);
    filling_ = false;
    SetToolType(0);
}

// The chosen type goes into the working copy at once, without waiting for the page to be stored,
// because the tree filters by type and is rebuilt here. sel_ is left alone, so the page goes on
// editing the same tool.
void TToolMatLibDialog::CboxTTypeChange() {
    const int type = PageCtl<QComboBox>(*this, "CboxToolTType").currentIndex();
    SetToolType(type);
    RecalcRezPodAll();
    if (sel_.Tool >= 0 && At(sel_.Tool) < LibCopy.size() && type >= 0) {
        LibCopy[At(sel_.Tool)].Tool.ToolType = type;
    }
    FillLibList(view_, false, -1);
}

// ---- the cutting-data page

void TToolMatLibDialog::TechToEdit(int t, int m, int View) {
    ShowPage(PageTech);
    const TMaterial* mat = PageMaterial(t, m, View);
    if (mat == nullptr) {
        return;
    }
    filling_ = true;
    TechToControls(*this, mat->Tech);
    if (t < 0) {
        // A material of the list has all its fields, whatever tool was shown before.
        for (const TTechIntCtl& c : TechIntCtls) {
            PageCtl<QLineEdit>(*this, c.Edit).setEnabled(true);
            PageCtl<QLabel>(*this, c.Label).setEnabled(true);
        }
        for (const TTechNumCtl& c : TechNumCtls) {
            PageCtl<QLineEdit>(*this, c.Edit).setEnabled(true);
            PageCtl<QLabel>(*this, c.Label).setEnabled(true);
        }
    }
    filling_ = false;
}

// A negative toolType stands for a material of the list, where all fields apply. As with the
// geometry, the record is replaced only after a complete reading.
bool TToolMatLibDialog::ReadTechPage(TToolTech& tech, int toolType) {
    TToolTech t = tech;
    const TToolType* tt = toolType < 0 ? nullptr : TypeRec(toolType);
    const auto text = [this](const char* edit) { return PageCtl<QLineEdit>(*this, edit).text(); };
    // Counts through TechEna across both loops. The increment stands to the left of the && and so
    // also happens for a disabled field, which keeps flags and controls in step.
    std::size_t flag = 0;
    for (const TTechIntCtl& c : TechIntCtls) {
        t.*c.Field = 0;
        if (TypeEnables(tt, TechEna[flag++]) && !ReadTypedInt(text(c.Edit), t.*c.Field)) {
            WrongNumber(PageCtl<QLabel>(*this, c.Label).text().toStdString());
            return false;
        }
    }
    for (const TTechNumCtl& c : TechNumCtls) {
        t.*c.Field = 0;
        if (TypeEnables(tt, TechEna[flag++]) && !ReadTypedNumber(text(c.Edit), t.*c.Field)) {
            WrongNumber(PageCtl<QLabel>(*this, c.Label).text().toStdString());
            return false;
        }
    }
    // The cutting speed is kept as a whole number, with halves going to the even neighbour: 120.5
    // becomes 120 and 121.5 becomes 122.
    t.Vc = static_cast<Extended>(RoundHalfEven(t.Vc));
    t.Method = 0;
    if (PageCtl<QRadioButton>(*this, MillMethodButtons[1]).isChecked()) {
        t.Method = 1;
    } else if (PageCtl<QRadioButton>(*this, MillMethodButtons[2]).isChecked()) {
        t.Method = 2;
    }
    // The button's caption is itself the state of the unit, so it must be compared with the same
    // StrPercent that SwitchUnits writes.
    t.ApPercent = PageCtl<QPushButton>(*this, "SbtnToolApUnits").text() == StrPercent;
    t.AePercent = PageCtl<QPushButton>(*this, "SBtnToolAeUnits").text() == StrPercent;
    tech = t;
    return true;
}

bool TToolMatLibDialog::EditToTech(int t, int m, int View) {
    TMaterial* mat = PageMaterial(t, m, View);
    if (mat == nullptr) {
        return true;
    }
    // A material of the list has no tool type, and -1 makes ReadTechPage read all its fields.
    const int type = t >= 0 ? LibCopy[At(t)].Tool.ToolType : -1;
    return ReadTechPage(mat->Tech, type);
}

// Empties the numbers and selects the first milling method. The unit buttons keep the state they
// had.
void TToolMatLibDialog::NewTech() {
    ShowPage(PageTech);
    filling_ = true;
    for (const TTechIntCtl& c : TechIntCtls) {
        PageCtl<QLineEdit>(*this, c.Edit).clear();
    }
    for (const TTechNumCtl& c : TechNumCtls) {
        PageCtl<QLineEdit>(*this, c.Edit).clear();
    }
    PageCtl<QRadioButton>(*this, MillMethodButtons[0]).setChecked(true);
    filling_ = false;
}

// Without a library tool it returns false and leaves d as it was, so the unit switches do nothing
// for a material of the list.
bool TToolMatLibDialog::SelectedToolDia(Extended& d) const {
    const TToolLib* lib = LibCopyTool(sel_.Tool);
    if (lib == nullptr) {
        return false;
    }
    d = lib->Tool.SpodniPrumer;
    return true;
}

// Converts the number in an edit between millimetres and percent of the diameter d, then changes
// the button and the flag. With d = 20, 5 mm become 25 %, and 25 % become 5 mm again. Where it
// refuses, edit, button and flag all stay as they were.
bool TToolMatLibDialog::SwitchUnits(const char* Edit, const char* Button, Extended d,
                                    std::string (*Format)(Extended), bool& Percent) {
    auto& edit = PageCtl<QLineEdit>(*this, Edit);
    auto& button = PageCtl<QPushButton>(*this, Button);
    Extended v = 0;
    if (!ReadTypedNumber(edit.text(), v)) {
        return false;
    }
    // The caption shows the present unit, so the switch goes to the other one.
    const bool toPercent = button.text() != StrPercent;
    // A share of a tool without a diameter has no meaning: the switch is refused.
    if (toPercent && !(d > 0)) {
        return false;
    }
    // The length itself does not change, only how it is written, so the calculator must not take
    // the new text for a new value.
    filling_ = true;
    edit.setText(Q(Format(toPercent ? v * 100 / d : v * d / 100)));
    filling_ = false;
    button.setText(toPercent ? StrPercent : StrMm);
    // Goes straight into the record the caller has passed; the number follows when the page is
    // stored.
    Percent = toPercent;
    return true;
}

void TToolMatLibDialog::UnitsClick(bool ap) {
    Extended d = 0;
    TMaterial* mat = PageMaterial(sel_.Tool, sel_.Mat, view_);
    if (!SelectedToolDia(d) || mat == nullptr) {
        return;
    }
    SwitchUnits(ap ? "EditToolAp" : "EditToolAe", ap ? "SbtnToolApUnits" : "SBtnToolAeUnits", d,
                RezPodText, ap ? mat->Tech.ApPercent : mat->Tech.AePercent);
}

// Recalculates the others from the field just typed. The calculator writes into the same edits, so
// filling_ keeps its results from coming back as typing.
void TToolMatLibDialog::RecalcRezPod(int field) {
    if (newMode_) {
        return;
    }
    filling_ = true;
    rezPod_.Recalc(*this, field);
    filling_ = false;
}

// Runs the fields in rising order, each working on what the ones before have left in the controls.
// Unlike RecalcRezPod it does not look at newMode_.
void TToolMatLibDialog::RecalcRezPodAll() {
    filling_ = true;
    for (int k = 0; k < RezPodFieldCount; ++k) {
        rezPod_.Recalc(*this, k);
    }
    filling_ = false;
}

// ---- the plunge page

void TToolMatLibDialog::PlunToEdit(int t, int m, int View, int k) {
    const TMaterial* mat = PageMaterial(t, m, View);
    if (mat == nullptr || k < 0 || k >= PlungeKindCount) {
        return;
    }
    // All six plunges of the material are copied, so the tabs can be changed without touching the
    // record. PlunTmpToMaterial later writes them back as one set.
    plunTmp_ = mat->Zapich;
    // Comes before the filling because it unchecks all the method buttons; the other way round,
    // the method just shown would be lost.
    SetPlungeControls(t, k);
    PlunTmpToEdit(t, k);
}

void TToolMatLibDialog::PlunTmpToEdit(int t, int k) {
    (void)t;
    if (k < 0 || k >= PlungeKindCount) {
        return;
    }
    ShowPage(PagePlunge);
    const TToolPlunge& p = plunTmp_[At(k)];
    filling_ = true;
    // A method number beyond the known ones selects no button and leaves the group shown before.
    if (p.Method < PlungeMethodCount) {
        PageCtl<QRadioButton>(*this, PlungeMethodButtons[p.Method]).setChecked(true);
        ShowPlungeGroup(*this, static_cast<TPlungeMethod>(p.Method));
    }
    PageCtl<QRadioButton>(*this, p.FeedPercent ? "RBtnToolFeedPercent" : "RBtnToolFeedTime")
        .setChecked(true);
    // One edit serves two fields, and the feed kind decides whether the percentage or the time is
    // shown in it.
    PageCtl<QLineEdit>(*this, "EditToolPlungeFeed")
        .setText(Q(FloatToGeneralText(p.FeedPercent ? p.FeedPct : p.FeedTime)));
    for (const TPlunNumCtl& n : PlunNumCtls) {
        PageCtl<QLineEdit>(*this, n.Edit).setText(Q(FloatToGeneralText(p.*n.Field)));
    }
    PageCtl<QPushButton>(*this, "SbtnToolSpiralRadUnits")
        .setText(p.SpiralRadPercent ? StrPercent : StrMm);
    PageCtl<QCheckBox>(*this, "ChBoxToolTgIn").setChecked(p.TangEntry);
    PageCtl<QCheckBox>(*this, "ChBoxToolTgOut").setChecked(p.TangExit);
    PageCtl<QCheckBox>(*this, "ChBoxToolFromCenter").setChecked(p.TangCenter);
    // "Ze zdola nahoru" is the opposite of a downward helix, as in the tool dialog.
    PageCtl<QCheckBox>(*this, "ChBoxToolSpiralupward").setChecked(!p.SpiralDownStep);
    filling_ = false;
    // Notes whose values the controls now hold. Storing goes by this number, so it must change
    // together with the contents.
    plunEntry_ = k;
    SetPlungeType(k, p.Method);
}

// Reads the controls into a copy of p and replaces p only when all the numbers are readable.
bool TToolMatLibDialog::ReadPlungePage(TToolPlunge& p) {
    TToolPlunge q = p;
    q.Method = CheckedPlungeMethod(*this, static_cast<TPlungeMethod>(q.Method));
    for (const TPlunNumCtl& n : PlunNumCtls) {
        auto& e = PageCtl<QLineEdit>(*this, n.Edit);
        if (!ReadTypedNumber(e.text(), q.*n.Field)) {
            WrongNumber(FieldLabel(e));
            return false;
        }
    }
    // Read before the number, because it selects the field that the number goes to. The other of
    // the two feeds keeps its old value.
    q.FeedPercent = PageCtl<QRadioButton>(*this, "RBtnToolFeedPercent").isChecked();
    auto& feed = PageCtl<QLineEdit>(*this, "EditToolPlungeFeed");
    if (!ReadTypedNumber(feed.text(), q.FeedPercent ? q.FeedPct : q.FeedTime)) {
        WrongNumber(FieldLabel(feed));
        return false;
    }
    q.TangEntry = PageCtl<QCheckBox>(*this, "ChBoxToolTgIn").isChecked();
    q.TangExit = PageCtl<QCheckBox>(*this, "ChBoxToolTgOut").isChecked();
    q.TangCenter = PageCtl<QCheckBox>(*this, "ChBoxToolFromCenter").isChecked();
    q.SpiralDownStep = !PageCtl<QCheckBox>(*this, "ChBoxToolSpiralupward").isChecked();
    q.SpiralRadPercent = PageCtl<QPushButton>(*this, "SbtnToolSpiralRadUnits").text() == StrPercent;
    p = q;
    return true;
}

bool TToolMatLibDialog::EditToPlunTmp(int k) {
    (void)k; // the entry shown last is the one stored
    // Ends in plunTmp_ only; the material itself changes when PlunTmpToMaterial is called.
    return ReadPlungePage(plunTmp_[At(plunEntry_)]);
}

void TToolMatLibDialog::PlunTmpToMaterial(int t, int m, int View) {
    if (TMaterial* mat = PageMaterial(t, m, View)) {
        mat->Zapich = plunTmp_;
    }
}

// Prepares the method buttons for plunge kind k. A library tool's type decides which are allowed,
// while without a tool the row of MaterialMethods does.
void TToolMatLibDialog::SetPlungeControls(int t, int k) {
    if (k < 0 || k >= PlungeKindCount) {
        return;
    }
    const TToolLib* lib = LibCopyTool(t);
    const TToolType* tt = lib != nullptr ? TypeRec(lib->Tool.ToolType) : nullptr;
    for (std::size_t m = 0; m < PlungeMethodButtons.size(); ++m) {
        auto& b = PageCtl<QRadioButton>(*this, PlungeMethodButtons[m]);
        // Clears the choice of the entry shown before, so that it cannot be read as the method of
        // the new one.
        UncheckButton(b);
        const bool on =
            lib != nullptr ? TypeEnables(tt, PlunEnaField[At(k)][m]) : MaterialMethods[At(k)][m];
        b.setEnabled(on);
    }
}

void TToolMatLibDialog::SetPlungeType(int k, int Method) {
    ShowPlungeMethodControls(*this, k, Method);
}

// Follows a click on a method button by changing which controls are shown. The method is stored
// later, when ReadPlungePage asks the buttons.
void TToolMatLibDialog::SetPlunge() {
    const TPlungeMethod m = CheckedPlungeMethod(*this, pmVert);
    ShowPlungeGroup(*this, m);
    SetPlungeType(plungeTabs_->currentIndex(), m);
}

void TToolMatLibDialog::TabControlPlungeChange(int index) {
    // A wrong number keeps the entry left as it was; the tab still changes.
    EditToPlunTmp(plunEntry_);
    // From here until PlunTmpToEdit, sel_.Plunge already names the new tab while plunEntry_ still
    // names the old one, so the storing above has to come first.
    sel_.Plunge = index;
    SetPlungeControls(sel_.Tool, index);
    PlunTmpToEdit(sel_.Tool, index);
    HoleFromSpiral();
}

void TToolMatLibDialog::HoleFromSpiral() {
    // Writing the hole edit would otherwise start SpiralFromHole, which would rewrite the helix
    // value the user is typing.
    filling_ = true;
    HelixDiaToHoleDia(*this, helixDia_);
    filling_ = false;
}

void TToolMatLibDialog::SpiralFromHole() {
    filling_ = true;
    HoleDiaToHelixDia(*this, helixDia_);
    filling_ = false;
}

void TToolMatLibDialog::SbtnSpiralRadUnitsClick() {
    Extended d = 0;
    if (SelectedToolDia(d) &&
        SwitchUnits("EditToolSpiralRad", "SbtnToolSpiralRadUnits", d, FloatToGeneralText,
                    plunTmp_[At(plunEntry_)].SpiralRadPercent)) {
        // SwitchUnits writes the edit with filling_ set, so the hole diameter does not follow by
        // itself and is renewed here.
        HoleFromSpiral();
    }
}

// ---- the outputs page

void TToolMatLibDialog::OutsToEdit(int t, int m, int View) {
    ShowPage(PageOuts);
    const TMaterial* mat = PageMaterial(t, m, View);
    if (mat == nullptr) {
        return;
    }
    filling_ = true;
    OutsToControls(*this, mat->Vystup);
    filling_ = false;
}

bool TToolMatLibDialog::ReadOutsPage(TToolOutputs& o) {
    TToolOutputs r = o;
    // Reads a time and rounds it to whole seconds, halves to the even neighbour: 2.5 gives 2 and
    // 3.5 gives 4.
    const auto seconds = [this](const TOutNumCtl& c, Extended& field) {
        if (!ReadTypedNumber(PageCtl<QLineEdit>(*this, c.Edit).text(), field)) {
            WrongNumber(PageCtl<QLabel>(*this, c.Label).text().toStdString());
            return false;
        }
        field = static_cast<Extended>(RoundHalfEven(field));
        return true;
    };
    // The || stops at the first failure, so the user sees one message even when both times are
    // wrong.
    if (!seconds(OutNumCtls[0], r.LaserTime) || !seconds(OutNumCtls[1], r.CoolantTime)) {
        return false;
    }
    if (!ReadTypedInt(PageCtl<QLineEdit>(*this, "EditToolOfukCount").text(), r.OfukCount)) {
        WrongNumber(PageCtl<QLabel>(*this, "LabToolOfukCount").text().toStdString());
        return false;
    }
    if (!seconds(OutNumCtls[2], r.OfukTime)) {
        return false;
    }
    r.LaserUse = PageCtl<QCheckBox>(*this, "ChBoxToolLaser").isChecked();
    const int coolant = PageCtl<QComboBox>(*this, "CBoxToolCoolantType").currentIndex();
    // With no row selected the index is -1, and the former coolant stays.
    if (coolant >= 0 && coolant < CoolantCount) {
        r.CoolantType = static_cast<TChlaz>(coolant);
    }
    r.CoolantRapid = PageCtl<QCheckBox>(*this, "ChBoxToolCoolCross").isChecked();
    r.OfukUse = PageCtl<QCheckBox>(*this, "ChBoxToolOfukUse").isChecked();
    o = r;
    return true;
}

bool TToolMatLibDialog::EditToOuts(int t, int m, int View) {
    TMaterial* mat = PageMaterial(t, m, View);
    return mat == nullptr || ReadOutsPage(mat->Vystup);
}

// ---- commands

void TToolMatLibDialog::AddLibMaterialToTool(int ToolIndex) {
    // Row 0 is the prompt, so row n of the list stands for MatCopy[n - 1] and a choice of 0 means
    // that nothing was picked.
    std::vector<std::string> items{StrChooseMaterial};
    for (const TMaterial& m : MatCopy) {
        items.push_back(m.Jmeno);
    }
    // When the library holds a single material it is selected beforehand, and the user only has to
    // confirm.
    int chosen = MatCopy.size() == 1 ? 1 : 0;
    // A wrong choice reports the reason and opens the list again, with the last choice still set.
    // Only a valid pick or a cancel leads out.
    for (;;) {
        if (ValSelectDialog(*this).Run(StrChooseMaterial, items, chosen) != QDialog::Accepted) {
            return;
        }
        if (chosen <= 0) {
            TheUi().MessageDlg(Msg[MsgNoMaterialChosen], DlgType::Error, DlgButtons::Ok);
            continue;
        }
        // The leading colons call the function of ToolMatLib.h, which does the adding; the method
        // of the same name only asks the user.
        if (::AddLibMaterialToTool(ToolIndex, chosen - 1) == TLibMatPick::AlreadyThere) {
            TheUi().MessageDlg(Msg[MsgToolHasMaterial], DlgType::Error, DlgButtons::Ok);
            continue;
        }
        FillLibList(view_, false, 1);
        return;
    }
}

// Makes a new tool or material from what the page shows, leaving the selected entry as it was last
// stored. After a failed reading or a cancelled name it returns early, and the tree is not
// rebuilt.
void TToolMatLibDialog::SbtnSaveNewClick() {
    LogAdd("Usr:New (" + saveNew_->text().toStdString() + ") Sort:" + LibStateText(view_, sel_));
    newMode_ = false;
    const int t = sel_.Tool;
    switch (sel_.Page) {
    case lpTool:
    case lpGeo: {
        TTool geo;
        if (LibCopyTool(t) == nullptr || !ReadGeoPage(geo)) {
            return;
        }
        // The copy of a tool takes the materials of the tool it came from, with their cutting
        // data.
        AppendLibTool(geo, LibCopy[At(t)].Material);
        break;
    }
    case lpNewTool: {
        TTool geo;
        if (!ReadGeoPage(geo)) {
            return;
        }
        std::vector<TMaterial> mats;
        // A tool created under a material in the material view starts with that material, so that
        // it appears under it.
        if (view_ == lvMatTool && sel_.Mat >= 0 && At(sel_.Mat) < MatCopy.size()) {
            mats.push_back(MatCopy[At(sel_.Mat)]);
        }
        // The first material of the library is the default, used only when the option is set and
        // no material was chosen by position.
        if (Glob.DefMatToNewTool && mats.empty() && !MatCopy.empty()) {
            mats.push_back(MatCopy.front());
        }
        AppendLibTool(geo, mats);
        break;
    }
    case lpTech:
    case lpPlunge:
    case lpOuts:
    case lpAddMat:
    case lpNewMat:
        if (!SaveNewMaterial()) {
            return;
        }
        break;
    default:
        return;
    }
    FillLibList(view_, false, 1);
    // The page shows the new entry's values now: the entry it came from must not take them at
    // the next selection change.
    pages_->setVisible(false);
    ResetLibSelection();
    EnableCommands(false);
}

// Asks for a name, reads the page or pages, and appends the record. False means that nothing was
// added to either list.
bool TToolMatLibDialog::SaveNewMaterial() {
    std::string name;
    // Asks again until the name is accepted or the user cancels. Each round starts with an empty
    // name.
    for (;;) {
        name.clear();
        if (CMDParamDialog(*this).Run(StrNewMaterial, name) != QDialog::Accepted) {
            return false;
        }
        const TLibNameCheck check = CheckNewMaterialName(name);
        if (check == TLibNameCheck::Ok) {
            break;
        }
        TheUi().MessageDlg(Msg[check == TLibNameCheck::Empty ? MsgNoName : MsgMaterialExists],
                           DlgType::Error, DlgButtons::Ok);
    }
    // The pages are read into the new record before it is appended, so that a wrong number
    // leaves no half-made material (with the MID of another) in the lists.
    TMaterial mat;
    mat.Jmeno = name;
    mat.MID = NewLibMaterialMID();
    const TToolLib* lib = LibCopyTool(sel_.Tool);
    bool ok = true;
    if (view_ == lvToolMat) {
        if (lib == nullptr) {
            return false;
        }
        mat.TID = lib->Tool.TID;
        const int type = lib->Tool.ToolType;
        // In the tool view only the shown page is read, so the other sections of the new material
        // keep their default values.
        if (sel_.Page == lpTech || sel_.Page == lpNewMat) {
            ok = ReadTechPage(mat.Tech, type);
        } else if (sel_.Page == lpPlunge) {
            // The shown material's six plunges with the page's entry as it stands.
            ok = ReadPlungePage(plunTmp_[At(plunEntry_)]);
            mat.Zapich = plunTmp_;
        } else if (sel_.Page == lpOuts) {
            ok = ReadOutsPage(mat.Vystup);
        }
    } else {
        // The material view takes all three sections, which ShowSelectedPage has loaded for a
        // material of the list. Reading stops at the first wrong number.
        ok = ReadTechPage(mat.Tech, -1) && ReadPlungePage(plunTmp_[At(plunEntry_)]) &&
             ReadOutsPage(mat.Vystup);
        mat.Zapich = plunTmp_;
    }
    if (!ok) {
        // The page holds values meant for the new material. With the selection gone, StorePage
        // cannot write them into the entry that was selected.
        ResetLibSelection();
        return false;
    }
    // In the tool view the new material goes both to the tool and to the general list; in the
    // material view only to the latter.
    if (view_ == lvToolMat) {
        LibCopy[At(sel_.Tool)].Material.push_back(mat);
    }
    MatCopy.push_back(mat);
    return true;
}

// Deletes what the node stands for. What that is depends on the view: a tool or one of its
// materials in the tool view, a tool's material or a library material in the other.
void TToolMatLibDialog::SbtnDeleteClick() {
    const TToolLib* lib = LibCopyTool(sel_.Tool);
    const std::string caption = delete_->text().toStdString();
    LogAdd(lib != nullptr
               ? "Usr:Delete,(" + caption + ") " + lib->Tool.JmNastroje +
                     ", Sort:" + LibStateText(view_, sel_)
               : "Usr:Delete,(" + caption + ")tool not select,  Sort:" + LibStateText(view_, sel_));
    const int t = sel_.Tool;
    if (view_ == lvToolMat) {
        if (sel_.Page == lpTool || sel_.Page == lpGeo) {
            DeleteLibTool(t);
        } else if (sel_.Page >= lpTech && sel_.Page <= lpOuts) {
            DeleteLibToolMaterial(t, sel_.Mat);
        }
    } else if (lib != nullptr) {
        // Under a tool the material view deletes that tool's own material only.
        DeleteLibToolMaterial(t, LibToolMaterialIndex(t, sel_.Mat, view_));
    } else if (sel_.Mat >= 0 && At(sel_.Mat) < MatCopy.size() && sel_.Page >= lpTech &&
               sel_.Page <= lpOuts) {
        const std::string question = Msg[MsgMaterialPrefix] + MatCopy[At(sel_.Mat)].Jmeno + "\r\n" +
                                     Msg[MsgDeletedEverywhere];
        // Only this deletion reaches into other tools, and only this one asks first. Declining
        // leaves page and selection as they are.
        if (TheUi().MessageDlg(question, DlgType::Confirmation, DlgButtons::YesNo) != mrYes) {
            return;
        }
        DeleteLibMaterialEverywhere(sel_.Mat);
    }
    pages_->setVisible(false);
    FillLibList(view_, false, -1);
    // sel_ still holds the indices of the deleted entry, which may now belong to its successor, so
    // it is dropped.
    ResetLibSelection();
    EnableCommands(false);
}

void TToolMatLibDialog::SbtnExportClick() {
    LogAdd("Usr:Export tool, Sort:" + LibStateText(view_, sel_));
    // The file is written from LibCopy, so what has been typed on the page must get there first. A
    // wrong number stops the export.
    if (!StorePage()) {
        return;
    }
    const int t = sel_.Tool;
    const int page = sel_.Page;
    const TToolLib* lib = LibCopyTool(t);
    const int j = LibToolMaterialIndex(t, sel_.Mat, view_);
    // Pages beyond lpGeo belong to a material, so they also need a valid position in the tool's
    // material list.
    if (lib == nullptr || page < lpTool || page > lpOuts || (page > lpGeo && j < 0)) {
        return;
    }
    const TSectionFile& kind = SectionFiles[At(page)];
    // The tool's name is the suggested file name, which the user can change.
    std::string chosen = lib->Tool.JmNastroje;
    if (!TheUi().SaveFileDialog(kind.Filter, Glob.IniDirExpImp, chosen)) {
        return;
    }
    std::string file;
    if (!LibExportFileName(chosen, kind.Ext, file)) {
        TheUi().ShowMessage(Msg[MsgWrongExtension]);
        return;
    }
    std::error_code ec;
    // The form with an error code does not throw. A path that cannot be examined counts as not
    // existing, so no question is asked.
    if (std::filesystem::exists(file, ec) && !ConfirmQuestion(Msg[MsgOverwrite])) {
        return;
    }
    switch (page) {
    case lpTool:
        ToolToFile(file, t);
        break;
    case lpGeo:
        ToolGeoToFile(file, t);
        break;
    case lpTech:
        ToolTechToFile(file, false, false, t, j);
        break;
    case lpPlunge:
        ToolPlungesToFile(file, false, false, t, j);
        break;
    default:
        ToolOutsToFile(file, false, false, t, j);
        break;
    }
}

void TToolMatLibDialog::SbtnImportClick() {
    LogAdd("Usr:Import tool, Sort:" + LibStateText(view_, sel_));
    const int t = sel_.Tool;
    const int page = sel_.Page;
    const int j = LibToolMaterialIndex(t, sel_.Mat, view_);
    // The lower limit is lpGeo, so a whole tool is turned away here as well as by the disabled
    // button.
    if (LibCopyTool(t) == nullptr || page < lpGeo || page > lpOuts || (page > lpGeo && j < 0)) {
        return;
    }
    std::string file;
    if (!TheUi().OpenFileDialog(SectionFiles[At(page)].Filter, Glob.IniDirExpImp, file)) {
        return;
    }
    // The imported values are shown at once, so that leaving the page keeps them.
    switch (page) {
    case lpGeo:
        FileToToolGeo(file, t);
        // The file can bring another tool type, so the enabled fields are set again before the
        // values are shown.
        SetToolType(LibCopy[At(t)].Tool.ToolType);
        ToolGeoToEdit(t);
        break;
    case lpTech:
        FileToToolTech(file, false, t, j);
        TechToEdit(t, sel_.Mat, view_);
        RecalcRezPodAll();
        break;
    case lpPlunge:
        FileToToolPlunges(file, false, t, j);
        // Shows the entry that was open before, so the tab and the controls still agree after the
        // import.
        PlunToEdit(t, sel_.Mat, view_, plunEntry_);
        break;
    default:
        FileToToolOuts(file, false, t, j);
        OutsToEdit(t, sel_.Mat, view_);
        break;
    }
}

// Answering No closes the dialog and drops the changes. After Yes the dialog stays open if the
// page holds a number that cannot be read.
void TToolMatLibDialog::SbtnOkClick() {
    LogAdd("Usr:Ok");
    const std::string question = Msg[MsgCommit] + Msg[MsgContinue];
    if (TheUi().MessageDlg(Msg[MsgCommit] + "\r\n" + Msg[MsgContinue], DlgType::Warning,
                           DlgButtons::YesNo) != mrYes) {
        LogAdd("Usr:No (" + question + ")");
        reject();
        return;
    }
    LogAdd("Usr:Yes (" + question + ")");
    if (!StorePage()) {
        return;
    }
    // Must stand before accept, which goes through done and empties the copies.
    CommitLibCopies();
    ReleaseDamagedToolLib();
    accept();
}

// Here No returns to the dialog, unlike in SbtnOkClick; Yes closes it without a commit.
void TToolMatLibDialog::SbtnCancelClick() {
    LogAdd("Usr:Cancel");
    const std::string question = Msg[MsgChangesLost] + Msg[MsgContinue];
    if (TheUi().MessageDlg(Msg[MsgChangesLost] + "\r\n" + Msg[MsgContinue], DlgType::Warning,
                           DlgButtons::YesNo) != mrYes) {
        LogAdd("Usr:No (" + question + ")");
        return;
    }
    LogAdd("Usr:Yes (" + question + ")");
    reject();
}

void TToolMatLibDialog::RgRSortByClick() {
    view_ = views_[1]->isChecked() ? lvMatTool : lvToolMat;
    LogAdd(view_ == lvMatTool ? "Usr:Sort by: Mat-Tool" : "Usr:Sort by: Tool-Mat");
    // The indices in sel_ mean different things in the two views, so the selection cannot be
    // carried over.
    ResetLibSelection();
    pages_->setVisible(false);
    EnableCommands(false);
    FillLibList(view_, true, 0);
}

// The boxes from FlagBoxes upward change no flag, so for them the tree is only rebuilt, collapsed,
// with the same filter.
void TToolMatLibDialog::ChBoxTTypeMouseUp(int box) {
    if (box < FlagBoxes) {
        filter_[At(box)] = types_[At(box)]->isChecked();
    }
    FillLibList(view_, true, 0);
}

// Turns all 26 flags on or off by turns, including those without a box. Only the boxes that have a
// flag are changed to match.
void TToolMatLibDialog::SbtnShowAllClick() {
    showAll_ = !showAll_;
    filter_.fill(showAll_);
    for (int i = 0; i < FlagBoxes; ++i) {
        types_[At(i)]->setChecked(showAll_);
    }
    FillLibList(view_, true, 0);
}

void InstallToolMatLibDialog(QWidget* mainWindow) {
    // A second call keeps the existing dialog and only sets the hook again.
    if (TheDialog == nullptr) {
        // The main window owns the dialog for the rest of the run.
        TheDialog = std::make_unique<TToolMatLibDialog>(mainWindow).release();
        // When the main window takes the dialog down with it, the pointer becomes null and a late
        // call of the hook does nothing.
        QObject::connect(TheDialog, &QObject::destroyed, [] { TheDialog = nullptr; });
    }
    SmallDialogs().ToolMatLib = [] {
        if (TheDialog != nullptr) {
            // exec shows the dialog modally, and the show event then loads fresh copies through
            // FormShow.
            TheDialog->exec();
        }
    };
}
