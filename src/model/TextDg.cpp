/*
 * Runs the modal text dialog that edits the work record WorkText and previews the result as the
 * user types. Execute takes a snapshot of the record, has FillFields spread it over the widgets
 * and blocks in exec; OK turns the widgets back into a record through CommitFields, and Execute
 * then stores either that record or the snapshot. Between these, the edit signals keep copy_, a
 * scratch record for the preview, up to date and call DrawPreview. The chosen font is held as
 * row_, an index shared by fonts_, the visible list and the hidden combo box, and SelectRow moves
 * them together. InstallTextDialog must run first, since it sets the font list the constructor
 * reads and hooks the dialog into TextDialogForm.
 */
#include "model/TextDg.h"

#include "model/TextDgFields.h"
#include "model/UniLog.h"
#include "platform/Ui.h"
#include "platform/qt/OkCancelRow.h"
#include "platform/qt/QtCanvas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr const char* FormCaption = "Parametry textu";
constexpr int DesignWidth = 535;
constexpr int DesignHeight = 390;
constexpr int FontRowHeight = 16;
constexpr int PreviewWidth = 200;
constexpr int PreviewHeight = 80;
constexpr int TrueTypePreviewPixels = 45;
constexpr int TrueTypePreviewTop = 5;

// The nine justification buttons, by position (row * 3 + column, row 0 bottom).
constexpr std::array<const char*, 9> JustifyNames = {"BottomLeft", "BottomCenter", "BottomRight",
                                                     "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                     "TopLeft",    "TopCenter",    "TopRight"};

// Q and S both convert through UTF-8, so a font name or text with accented letters survives the
// trip to a widget and back.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

std::string S(const QString& s) {
    return s.toStdString();
}

// The list's two icons: a letter T for a TrueType font, a stroked S for a shape font.
QIcon FontIcon(bool shape) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (shape) {
        p.setPen(QPen(Qt::darkRed, 2));
        QPainterPath path;
        path.moveTo(12, 3);
        path.lineTo(4, 3);
        path.lineTo(4, 8);
        path.lineTo(12, 8);
        path.lineTo(12, 13);
        path.lineTo(4, 13);
        p.drawPath(path);
    } else {
        QFont f = p.font();
        f.setPixelSize(14);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::darkBlue);
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("T"));
    }
    // Painting must end before the image is converted; the pixmap is then independent of this
    // local image.
    p.end();
    return QIcon(QPixmap::fromImage(image));
}

} // namespace

// The order matters: BuildControls fills the list from fonts_, so the names are fetched before it.
// The preview image can come last because building the controls triggers no drawing.
TTextDialog::TTextDialog(QWidget* owner) : QDialog(owner) {
    setObjectName("TextDialog");
    setWindowTitle(QString::fromUtf8(FormCaption));
    fonts_ = TextFontList();
    BuildControls();
    // Never narrower than its captions: the rows' labels change with the font chosen.
    layout()->setSizeConstraint(QLayout::SetMinimumSize);
    resize(DesignWidth, DesignHeight);
    preview_ = QImage(PreviewWidth, PreviewHeight, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is cleared before anything can show it.
    preview_.fill(Qt::white);
}

// Creates the widgets column by column and connects the signals last, so that adding items and
// checking the first button here reach no handler.
void TTextDialog::BuildControls() {
    auto& layout = pool_.Make<QVBoxLayout>(this);
    const auto label = [this](const char* name, const char* caption) -> QLabel& {
        auto& l = pool_.Make<QLabel>(QString::fromUtf8(caption), this);
        l.setObjectName(name);
        return l;
    };
    const auto edit = [this](const char* name) -> QLineEdit* {
        auto& e = pool_.Make<QLineEdit>(this);
        e.setObjectName(name);
        return &e;
    };
    auto& top = pool_.Make<QHBoxLayout>();
    top.addWidget(&label("LabText", "Text"));
    editString_ = edit("EditString");
    top.addWidget(editString_, 1);
    layout.addLayout(&top);

    auto& columns = pool_.Make<QHBoxLayout>();
    layout.addLayout(&columns, 1);
    // Left: the font list.
    auto& left = pool_.Make<QVBoxLayout>();
    left.addWidget(&label("LabFont", "Font"));
    grid_ = &pool_.Make<QListWidget>(this);
    grid_->setObjectName("DrawGridFont");
    // Lets the view measure one item for the whole list, which holds because each item gets the
    // same size hint below.
    grid_->setUniformItemSizes(true);
    combo_ = &pool_.Make<QComboBox>(this);
    combo_->setObjectName("ComboBoxFont");
    combo_->hide();
    const QIcon shapeIcon = FontIcon(true);
    const QIcon trueTypeIcon = FontIcon(false);
    // Items go in the order of fonts_, so that row k of the list, entry k of the combo box and
    // fonts_[k] are the same font. Sorting either widget would break SelectRow.
    for (const std::string& name : fonts_) {
        combo_->addItem(Q(name));
        auto* item = std::make_unique<QListWidgetItem>(
                         IsShapeFontName(name) ? shapeIcon : trueTypeIcon, Q(FontRowCaption(name)))
                         .release();
        item->setSizeHint(QSize(0, FontRowHeight));
        grid_->addItem(item); // the list owns its items
    }
    left.addWidget(grid_, 1);
    auto& styles = pool_.Make<QHBoxLayout>();
    bold_ = &pool_.Make<QCheckBox>(QString::fromUtf8("Tučné"), this);
    bold_->setObjectName("ChBoxBold");
    italic_ = &pool_.Make<QCheckBox>(QString::fromUtf8("Kurzíva"), this);
    italic_->setObjectName("ChBoxItalic");
    styles.addWidget(bold_);
    styles.addWidget(italic_);
    left.addLayout(&styles);
    columns.addLayout(&left, 1);

    // Middle: the numbers.
    auto& middle = pool_.Make<QGridLayout>();
    int r = 0;
    // Captures r by reference and advances it, so the order of the calls is the order of the rows
    // on screen.
    const auto numberRow = [&](const char* labName, const char* caption, const char* editName) {
        QLabel& l = label(labName, caption);
        middle.addWidget(&l, r, 0);
        QLineEdit* e = edit(editName);
        middle.addWidget(e, r++, 1);
        return std::pair{&l, e};
    };
    editVyska_ = numberRow("LabHeight", "Výška verzálky", "EditVyska").second;
    editWidthFactor_ = numberRow("LabWidthFactor", "Šířkový faktor", "EditWidthFactor").second;
    // The label is kept as well as the edit, because SelectRow changes its caption: this one field
    // is a slant angle for a shape font and a spacing for a TrueType font.
    std::tie(labAngleSpace_, editZkoseni_) =
        numberRow("LabAngleSpace", TextDgTexts.LabAngle.c_str(), "EditZkoseni");
    editRotace_ = numberRow("LabRotate", "Rotace", "EditRotace").second;
    mirror_ = &pool_.Make<QCheckBox>(QString::fromUtf8("Zrcadlení"), this);
    mirror_->setObjectName("ChBoxMirror");
    middle.addWidget(mirror_, r++, 1);
    editMeziRadky_ = numberRow("LabBetweenRows", "Mezi řádky", "EditMeziRadky").second;
    // r is now 6, the first row after the five number rows and the mirror check box; that empty
    // row takes the spare height and keeps the others together at the top.
    middle.setRowStretch(r, 1);
    columns.addLayout(&middle);

    // Right: insertion point, justification, preview.
    auto& right = pool_.Make<QVBoxLayout>();
    right.addWidget(&label("LabInsertPoint", "Vkládací bod"));
    auto& origin = pool_.Make<QHBoxLayout>();
    origin.addWidget(&label("Label16", "X"));
    editOriginX_ = edit("EditOriginX");
    origin.addWidget(editOriginX_);
    origin.addWidget(&label("Label17", "Y"));
    editOriginY_ = edit("EditOriginY");
    origin.addWidget(editOriginY_);
    right.addLayout(&origin);
    auto& box = pool_.Make<QGroupBox>(QString::fromUtf8(" Zarovnání textu "), this);
    box.setObjectName("GrBoxJustify");
    auto& boxGrid = pool_.Make<QGridLayout>(&box);
    const std::array<std::pair<const char*, const char*>, 3> cols = {
        {{"LabLeft", "Vlevo"}, {"LabCenter", "Střed"}, {"LabRight", "Vpravo"}}};
    const std::array<std::pair<const char*, const char*>, 3> rows = {
        {{"LabBottom", "Dolů"}, {"LabMiddle", "Střed"}, {"LabTop", "Nahoru"}}};
    for (int c = 0; c < 3; ++c) {
        boxGrid.addWidget(&label(cols[static_cast<std::size_t>(c)].first,
                                 cols[static_cast<std::size_t>(c)].second),
                          0, c + 1);
    }
    for (int row = 0; row < 3; ++row) {
        // Grid row 0 holds the column captions, so button row 0 (bottom) lands in grid row 3 and
        // button row 2 (top) in grid row 1.
        const int gridRow = 3 - row; // the top row of buttons is row 2
        boxGrid.addWidget(&label(rows[static_cast<std::size_t>(row)].first,
                                 rows[static_cast<std::size_t>(row)].second),
                          gridRow, 0);
        for (int c = 0; c < 3; ++c) {
            // For example, row 2 and column 1 give 2 * 3 + 1 = 7, which is TopCenter. CommitFields
            // reports this same index as the position.
            const std::size_t pos = static_cast<std::size_t>(row * 3 + c);
            // The shared parent box makes the nine buttons exclusive: checking one clears the one
            // checked before.
            auto& b = pool_.Make<QRadioButton>(&box);
            b.setObjectName(JustifyNames[pos]);
            boxGrid.addWidget(&b, gridRow, c + 1);
            justify_[pos] = &b;
        }
    }
    justify_[0]->setChecked(true);
    right.addWidget(&box);
    right.addWidget(&label("LabShow", "Ukázka"));
    auto& panel = pool_.Make<QFrame>(this);
    panel.setObjectName("PanelShow");
    panel.setFrameShape(QFrame::Panel);
    panel.setFrameShadow(QFrame::Sunken);
    auto& panelLayout = pool_.Make<QVBoxLayout>(&panel);
    panelLayout.setContentsMargins(1, 1, 1, 1);
    imgPrev_ = &pool_.Make<QLabel>(&panel);
    imgPrev_->setObjectName("ImgPrev");
    imgPrev_->setFixedSize(PreviewWidth, PreviewHeight);
    panelLayout.addWidget(imgPrev_);
    right.addWidget(&panel);
    right.addStretch(1);
    columns.addLayout(&right);

    // OK must commit before done, because done ends exec and Execute reads committed_ right after
    // it.
    AddOkCancelRow(
        pool_, *this, layout,
        [this] {
            LogAdd("Usr:ok");
            CommitFields();
            done(mrOk);
        },
        [this] {
            LogAdd("Usr:cancel");
            done(mrCancel);
        });

    // The view reports -1 when no row is current, and filling_ is set while SelectRow itself moves
    // the current row; neither is a choice by the user.
    connect(grid_, &QListWidget::currentRowChanged, this, [this](int k) {
        if (!filling_ && k >= 0) {
            SelectRow(k);
        }
    });
    connect(editString_, &QLineEdit::textChanged, this, [this] { DrawPreview(); });
    // The value goes into copy_ before the redraw, which reads it from there. This serves the
    // preview alone; CommitFields takes the text from the widget again.
    connect(editWidthFactor_, &QLineEdit::textChanged, this, [this](const QString& t) {
        ReadWidthFactor(S(t), copy_.WidthFactor);
        DrawPreview();
    });
    connect(editZkoseni_, &QLineEdit::textChanged, this, [this](const QString& t) {
        ReadSlantOrSpacing(S(t), RowIsShapeFont(), copy_.Zkos);
        DrawPreview();
    });
    // clicked is sent for the user's action and not for setChecked, unlike toggled.
    for (QCheckBox* style : {bold_, italic_}) {
        connect(style, &QCheckBox::clicked, this, [this] { DrawPreview(); });
    }
}

bool TTextDialog::RowIsShapeFont() const {
    return IsShapeFontName(RowName());
}

// Gives an empty name when row_ lies outside the list, which DrawPreview takes as nothing to draw.
std::string TTextDialog::RowName() const {
    return row_ >= 0 && row_ < static_cast<int>(fonts_.size())
               ? fonts_[static_cast<std::size_t>(row_)]
               : std::string();
}

// Makes row k current, whether the user clicked it or FillFields asks for it. An index outside the
// list is ignored and leaves the former row in place.
void TTextDialog::SelectRow(int k) {
    if (k < 0 || k >= static_cast<int>(fonts_.size())) {
        return;
    }
    const std::string& name = fonts_[static_cast<std::size_t>(k)];
    LogAdd("Usr:Select font:" + name);
    row_ = k;
    rowPicked_ = true;
    const bool shape = IsShapeFontName(name);
    bold_->setVisible(!shape);
    italic_->setVisible(!shape);
    labAngleSpace_->setText(Q(shape ? TextDgTexts.LabAngle : TextDgTexts.LabSpace));
    // setCurrentRow emits currentRowChanged, whose handler calls this method; the flag stops it
    // from entering again and logging the selection twice.
    filling_ = true;
    grid_->setCurrentRow(k);
    combo_->setCurrentIndex(k);
    filling_ = false;
    DrawPreview();
}

// Shows the dialog and returns its result code. Closing with a result other than mrOk, as with
// Escape, puts the snapshot back.
int TTextDialog::Execute(bool OriginEnabled) {
    LogAdd("Sys:TextDg Open");
    editOriginX_->setEnabled(OriginEnabled);
    editOriginY_->setEnabled(OriginEnabled);
    opened_ = WorkText;
    FillFields();
    const int result = exec();
    // Every repaint while the dialog was open, up to its closing, loaded the work record with a
    // text it drew: the record is set only now, to what OK committed or to what it was.
    WorkText = result == mrOk ? committed_ : opened_;
    return result;
}

// copy_ is set first because SelectRow draws the preview from it. row_ still holds the font of the
// previous opening, as the same dialog object is shown again.
void TTextDialog::FillFields() {
    copy_ = WorkText;
    SelectRow(row_);
    const TTextFields f = TextToFields(WorkText);
    editString_->setText(Q(f.Text));
    editVyska_->setText(Q(f.Vyska));
    editWidthFactor_->setText(Q(f.WidthFactor));
    editZkoseni_->setText(Q(f.Zkoseni));
    editRotace_->setText(Q(f.Rotace));
    mirror_->setChecked(f.Mirror);
    editOriginX_->setText(Q(f.OriginX));
    editOriginY_->setText(Q(f.OriginY));
    justify_[static_cast<std::size_t>(f.Position)]->setChecked(true);
    // With a negative result the old row stays selected and previewed, but rowPicked_, which
    // SelectRow had just set, is cleared, so CommitFields passes an empty name instead of that
    // row's. A later click sets it again.
    const int own = TextFontRow(fonts_, WorkText.JmFontu);
    if (own < 0) {
        // A font this system lacks stays the text's unless the user picks a row.
        rowPicked_ = false;
    } else if (own != row_) {
        SelectRow(own);
    }
    editMeziRadky_->setText(Q(f.MeziRadky));
}

void TTextDialog::CommitFields() {
    TTextFields f;
    f.Text = S(editString_->text());
    f.Vyska = S(editVyska_->text());
    f.WidthFactor = S(editWidthFactor_->text());
    f.Zkoseni = S(editZkoseni_->text());
    f.Rotace = S(editRotace_->text());
    f.MeziRadky = S(editMeziRadky_->text());
    f.OriginX = S(editOriginX_->text());
    f.OriginY = S(editOriginY_->text());
    f.Mirror = mirror_->isChecked();
    f.Position = 0;
    for (std::size_t pos = 0; pos < justify_.size(); ++pos) {
        if (justify_[pos]->isChecked()) {
            f.Position = static_cast<int>(pos);
        }
    }
    // Starts from the snapshot and not from WorkText, which repaints may have overwritten in the
    // meantime, so whatever the fields don't cover keeps its opening value.
    committed_ = opened_;
    FieldsToText(f, rowPicked_ ? RowName() : std::string(), bold_->isChecked(),
                 italic_->isChecked(), committed_);
}

// Redraws the sample into preview_ and hands a copy to the label. Without a valid row the last
// picture stays. Each branch has its own painter, which ends with the branch, before the image is
// read at the bottom.
void TTextDialog::DrawPreview() {
    const std::string name = RowName();
    if (name.empty()) {
        return;
    }
    const std::string text = S(editString_->text());
    if (IsShapeFontName(name)) {
        QPainter painter(&preview_);
        QtCanvas canvas(painter);
        DrawShapePreview(canvas, preview_.width(), preview_.height(), name, text, copy_);
    } else {
        preview_.fill(Qt::white);
        QPainter painter(&preview_);
        QFont font(Q(name));
        // The size is fixed in pixels, so the height and the other number fields don't change a
        // TrueType sample; they matter only to the shape font branch, through copy_.
        font.setPixelSize(TrueTypePreviewPixels);
        font.setBold(bold_->isChecked());
        font.setItalic(italic_->isChecked());
        painter.setFont(font);
        painter.setPen(QColor(0, 0, 255));
        // The rectangle starts 5 pixels down but is as tall as the image, so its last 5 pixels
        // fall outside and are clipped. An empty text shows a sample word, so the font can still
        // be judged.
        painter.drawText(QRect(0, TrueTypePreviewTop, preview_.width(), preview_.height()),
                         Qt::AlignLeft | Qt::AlignTop,
                         text.empty() ? QStringLiteral("Text") : Q(text));
    }
    imgPrev_->setPixmap(QPixmap::fromImage(preview_));
}

// Overrides the virtual that OK, Cancel, Escape and the window's close button go through, so each
// way of closing is logged here.
void TTextDialog::done(int result) {
    LogAdd("Sys:TextDg Close");
    QDialog::done(result);
}

// The list must be set before the dialog is constructed. The main window, as parent, deletes the
// form, so the stored callback with its bare pointer may be used only while that window lives.
void InstallTextDialog(QWidget* mainWindow) {
    SetTextFontList(BuildTextFontList());
    auto* form = std::make_unique<TTextDialog>(mainWindow).release();
    TextDialogForm().Show = [form](bool OriginEnabled) { return form->Execute(OriginEnabled); };
}
