/*
 * Edits a static or edit note on a header or footer. The preview widget does more than draw: it
 * holds the working text and font, which the font, colour and text buttons change and SaveItem
 * reads back. LoadItem fills the controls from the note, Validate checks the edges and the name,
 * and SaveItem writes the note. The item's kind decides whether name and group take part.
 */
#include "designer/ui/NoteSetupFrm.h"

#include "design/ldHeaderTextObjs.h"
#include "designer/ui/DialogControls.h"
#include "platform/PainterCanvas.h"
#include "platform/ScreenMetrics.h"
#include "resources/RTFEditor.h"
#include "resources/hxHtmlUnit.h"
#include "resources/ui/HXColorButton.h"
#include "resources/ui/RichDialog.h"
#include "shell/QdDna.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The edits of the inner margins, in the current unit.
QDoubleSpinBox *LengthEdit(QWidget *parent, const char *name)
{
    QDoubleSpinBox *edit = MakeNumberEdit(parent, QString::fromLatin1(name), 4, 0.0, 1000.0);
    edit->setSingleStep(0.05);
    return edit;
}

// Notes are set in small paper fonts (6 or 7 points) that read as specks on
// a screen: the preview enlarges the note's font, as a page preview zooms a
// page, until it is as large as the dialog's own; larger fonts show as set.
TFont ReadableFont(const TFont &note, const QFont &dialog)
{
    // Converts the height in pixels to points, ignoring its sign: a height of -50 at 600 pixels
    // per inch is 50 x 72 / 600 = 6 points. The lower bound of 1 prevents a division by zero.
    const double notePoints = std::abs(double(note.Height)) * 72.0 / std::max(note.PixelsPerInch, 1);
    // QFontInfo reports the size really in use, whereas a QFont set in pixels would give -1
    // points.
    const double dialogPoints = QFontInfo(dialog).pointSizeF();
    if (notePoints <= 0 || notePoints >= dialogPoints)
        return note;
    TFont readable = note;
    // Scaling the height itself keeps its sign: -50 at 6 points, shown in a 9 point dialog,
    // becomes -75.
    readable.Height = int(std::lround(note.Height * dialogPoints / notePoints));
    return readable;
}

}  // namespace

// ---------------------------------------------------------------------------

THtmlPreview::THtmlPreview(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(240, 90);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void THtmlPreview::SetText(const QString &text)
{
    m_text = text;
    update();
}

void THtmlPreview::SetFont(const TFont &font)
{
    m_font = font;
    update();
}

void THtmlPreview::SetAlignment(int alignment)
{
    // Out-of-range values are drawn as the nearest valid alignment, so 5 is treated as 2.
    m_alignment = std::clamp(alignment, 0, 2);
    update();
}

void THtmlPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(palette().color(QPalette::Mid));
    // The outline is drawn one pixel past the rectangle's width and height, so without the
    // adjustment its right and bottom sides would fall outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    PainterCanvas canvas(painter);
    // Only the font on the canvas is enlarged. m_font stays as set, because the dialog saves what
    // Font returns.
    canvas.SetFont(ReadableFont(m_font, font()));
    const TRect inner{4, 4, width() - 4, height() - 4};
    DrawHtml(canvas, EnsureTrailingBreak(m_text), inner, true, nullptr, m_alignment, false);
}

// ---------------------------------------------------------------------------

TNoteSetupFrm::TNoteSetupFrm(TldStaticNote &item)
    : TPropertyDialog(item, QStringLiteral("Header/Footer Note Setup"),
                      item.ldID == ldNote ? QStringLiteral("log_designer_header_footer_edit_notes")
                                          : QStringLiteral("log_designer_header_footer_static_notes"))
{
    setObjectName(QStringLiteral("NoteSetupFrm"));
    auto *grid = new QGridLayout;

    NameGb = new QGroupBox(QStringLiteral("Entity"), this);
    NameGb->setObjectName(QStringLiteral("NameGb"));
    auto *nameForm = new QFormLayout(NameGb);
    NameEd = new QLineEdit(NameGb);
    NameEd->setObjectName(QStringLiteral("NameEd"));
    NameEd->setMaxLength(60);
    GroupCmb = MakeNameCombo(NameGb, QStringLiteral("GroupCmb"), 60);
    nameForm->addRow(QStringLiteral("Name"), NameEd);
    nameForm->addRow(QStringLiteral("Group"), GroupCmb);
    grid->addWidget(NameGb, 0, 0, 1, 2);

    PositionGb = new TPositionEdits(item, TPositionEdits::AllFour, this);
    PositionGb->setObjectName(QStringLiteral("PositionGb"));
    // These are shortcuts to edits that PositionGb created, kept so that validation and the editor
    // width can read them directly.
    LeftIe = PositionGb->LeftIe;
    TopIe = PositionGb->TopIe;
    RightIe = PositionGb->RightIe;
    BottomIe = PositionGb->BottomIe;
    // Gives the edges the same four decimals as the margin edits.
    for (QDoubleSpinBox *edge : {LeftIe, TopIe, RightIe, BottomIe})
        edge->setDecimals(4);
    grid->addWidget(PositionGb, 1, 0);

    MarginGb = new QGroupBox(QStringLiteral("&Margins"), this);
    MarginGb->setObjectName(QStringLiteral("MarginGb"));
    auto *marginForm = new QFormLayout(MarginGb);
    LeftMrgnEd = LengthEdit(MarginGb, "LeftMrgnEd");
    TopMrgnEd = LengthEdit(MarginGb, "TopMrgnEd");
    RightMrgnEd = LengthEdit(MarginGb, "RightMrgnEd");
    BottomMrgnEd = LengthEdit(MarginGb, "BottomMrgnEd");
    marginForm->addRow(QStringLiteral("Left"), LeftMrgnEd);
    marginForm->addRow(QStringLiteral("Top"), TopMrgnEd);
    marginForm->addRow(QStringLiteral("Right"), RightMrgnEd);
    marginForm->addRow(QStringLiteral("Bottom"), BottomMrgnEd);
    grid->addWidget(MarginGb, 1, 1);

    auto *textBox = new QGroupBox(QStringLiteral("Text"), this);
    auto *textLayout = new QVBoxLayout(textBox);
    HtmlTextEd = new THtmlPreview(textBox);
    HtmlTextEd->setObjectName(QStringLiteral("HtmlTextEd"));
    textLayout->addWidget(HtmlTextEd, 1);
    auto *textButtons = new QHBoxLayout;
    EDbtn = new QPushButton(QStringLiteral("&Edit Text..."), textBox);
    EDbtn->setObjectName(QStringLiteral("EDbtn"));
    FontBtn = new QPushButton(QStringLiteral("&Font"), textBox);
    FontBtn->setObjectName(QStringLiteral("FontBtn"));
    FontColorBtn = MakeColorButton(textBox, "FontColorBtn");
    textButtons->addWidget(EDbtn);
    textButtons->addStretch(1);
    textButtons->addWidget(FontBtn);
    textButtons->addWidget(FontColorBtn);
    textLayout->addLayout(textButtons);
    grid->addWidget(textBox, 0, 2, 2, 1);

    TxtAlignGrp = new QGroupBox(QStringLiteral("&Text Alignment"), this);
    TxtAlignGrp->setObjectName(QStringLiteral("TxtAlignGrp"));
    auto *alignLayout = new QHBoxLayout(TxtAlignGrp);
    m_align = new QButtonGroup(TxtAlignGrp);
    const QStringList aligns{QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")};
    for (int i = 0; i < aligns.size(); ++i) {
        auto *button = new QRadioButton(aligns[i], TxtAlignGrp);
        alignLayout->addWidget(button);
        // The button's id is its index in the list, and that number is what gets stored as the
        // note's alignment.
        m_align->addButton(button, i);
    }
    grid->addWidget(TxtAlignGrp, 2, 0, 1, 2);

    auto *rotation = new QGroupBox(QStringLiteral("Rotation"), this);
    auto *rotationLayout = new QHBoxLayout(rotation);
    RotateCmb = new QComboBox(rotation);
    RotateCmb->setObjectName(QStringLiteral("RotateCmb"));
    // The order matters: SaveItem casts the chosen index directly to TNoteRotate, so entries must
    // follow the order of that enumeration.
    RotateCmb->addItems({QStringLiteral("No Rotation"), QStringLiteral("90 Clockwise"), QStringLiteral("Flipped"),
                         QStringLiteral("90 Counter Clockwise")});
    rotationLayout->addWidget(RotateCmb);
    grid->addWidget(rotation, 2, 2);

    auto *border = new QGroupBox(QStringLiteral("&Border"), this);
    border->setObjectName(QStringLiteral("BorderGb"));
    auto *borderLayout = new QHBoxLayout(border);
    OutlineCb = new QCheckBox(QStringLiteral("&Outline"), border);
    OutlineCb->setObjectName(QStringLiteral("OutlineCb"));
    OutlineColorBtn = MakeColorButton(border, "OutlineColorBtn");
    FillCb = new QCheckBox(QStringLiteral("&Fill"), border);
    FillCb->setObjectName(QStringLiteral("FillCb"));
    FillColorBtn = MakeColorButton(border, "FillColorBtn");
    borderLayout->addWidget(OutlineCb);
    borderLayout->addWidget(OutlineColorBtn);
    borderLayout->addSpacing(16);
    borderLayout->addWidget(FillCb);
    borderLayout->addWidget(FillColorBtn);
    borderLayout->addStretch(1);
    grid->addWidget(border, 3, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    Body()->addLayout(grid);

    // The toggled signal comes only when a box changes state, so LoadItem also calls
    // UpdateBorderButtons itself.
    connect(OutlineCb, &QCheckBox::toggled, this, &TNoteSetupFrm::UpdateBorderButtons);
    connect(FillCb, &QCheckBox::toggled, this, &TNoteSetupFrm::UpdateBorderButtons);
    connect(FontBtn, &QPushButton::clicked, this, &TNoteSetupFrm::ChooseFont);
    connect(FontColorBtn, &ThxColorButton::OnChange, this, [this] {
        // The preview hands out its font to be changed as a copy and set again, which also
        // triggers the repaint.
        TFont font = HtmlTextEd->Font();
        font.Color = FontColorBtn->Color();
        HtmlTextEd->SetFont(font);
    });
    connect(EDbtn, &QPushButton::clicked, this, &TNoteSetupFrm::EditText);
    // The idClicked signal answers to the user alone. A button checked from code does not send it,
    // which is why SetAlignIndex informs the preview itself.
    connect(m_align, &QButtonGroup::idClicked, HtmlTextEd, &THtmlPreview::SetAlignment);

    // A static note takes its text from the design alone: it has no name.
    if (!IsEditNote())
        EnableGroupBox(NameGb, false);
    LoadItem();
}

TldStaticNote &TNoteSetupFrm::Note()
{
    // The cast holds because the constructor accepts nothing but a TldStaticNote.
    return static_cast<TldStaticNote &>(Item());
}

bool TNoteSetupFrm::IsEditNote() const
{
    return Item().ldID == ldNote;
}

int TNoteSetupFrm::AlignIndex() const
{
    // With no button checked the group reports -1, which is turned into 0, the left alignment.
    return std::max(0, m_align->checkedId());
}

void TNoteSetupFrm::SetAlignIndex(int index)
{
    // An index outside 0 to 2 checks the nearest button, and the preview applies the same limits
    // to the value it is given.
    if (QAbstractButton *button = m_align->button(std::clamp(index, 0, 2)))
        button->setChecked(true);
    HtmlTextEd->SetAlignment(index);
}

void TNoteSetupFrm::UpdateBorderButtons()
{
    OutlineColorBtn->setEnabled(OutlineCb->isChecked());
    FillColorBtn->setEnabled(FillCb->isChecked());
}

void TNoteSetupFrm::ChooseFont()
{
    // Works on a copy, so cancelling the font dialog leaves both the preview and the colour button
    // as they were.
    TFont font = HtmlTextEd->Font();
    font.Color = FontColorBtn->Color();
    if (!PickFont(font, this))
        return;
    FontColorBtn->SetColor(font.Color);
    HtmlTextEd->SetFont(font);
}

void TNoteSetupFrm::EditText()
{
    // The note's size stays as the editor was opened for while it runs.
    EnableGroupBox(PositionGb, false);
    EnableGroupBox(MarginGb, false);
    // The destructor enables the boxes again however the function ends, including by an exception
    // from the editor.
    struct Reenable {
        TNoteSetupFrm &dialog;
        ~Reenable()
        {
            EnableGroupBox(dialog.PositionGb, true);
            EnableGroupBox(dialog.MarginGb, true);
        }
    } reenable{*this};
    // Going through stored units makes the width independent of the unit on display. Dividing by
    // 1000 gives inches: 2500 units are 2.5 inches, or 240 pixels on a screen of 96 pixels per
    // inch.
    const double inches = RealToUnits(Item(), RightIe->value() - LeftIe->value()) / 1000.0;
    const int width = int(std::lround(inches * ScreenMetrics::screenPpi()));
    QString text = HtmlTextEd->Text();
    // The editor works on a local copy of the text, which reaches the preview only when the call
    // returns true.
    if (EditHtmlText(text, DNA().Inches, width))
        HtmlTextEd->SetText(text);
}

void TNoteSetupFrm::LoadItem()
{
    TldStaticNote &note = Note();
    // A static note shows an empty name, whatever its EntName holds.
    NameEd->setText(IsEditNote() ? note.EntName : QString());
    PositionGb->Load();
    LeftMrgnEd->setValue(UnitsToReal(note, note.Margins.Left));
    TopMrgnEd->setValue(UnitsToReal(note, note.Margins.Top));
    RightMrgnEd->setValue(UnitsToReal(note, note.Margins.Right));
    BottomMrgnEd->setValue(UnitsToReal(note, note.Margins.Bottom));
    HtmlTextEd->SetFont(note.Font);
    HtmlTextEd->SetText(note.Text);
    SetAlignIndex(note.TextAlign);
    FontColorBtn->SetColor(note.Font.Color);
    // Despite their names, these flags switch things on: noBorder in the set checks Outline, and
    // noOpaque checks Fill. SaveItem uses the same reading.
    OutlineCb->setChecked(note.Options.Contains(noBorder));
    FillCb->setChecked(note.Options.Contains(noOpaque));
    OutlineColorBtn->SetColor(note.Foreground);
    FillColorBtn->SetColor(note.Background);
    UpdateBorderButtons();
    // An angle outside nr0 to nr270 has no entry in the list and is shown as the first one, "No
    // Rotation".
    RotateCmb->setCurrentIndex(note.Angle >= nr0 && note.Angle <= nr270 ? int(note.Angle) : 0);
    LoadGroupCombo(*GroupCmb, note, qdText, note.Group);
}

bool TNoteSetupFrm::Validate()
{
    // Equal edges pass here and in the next test; only reversed ones are refused.
    if (TopIe->value() > BottomIe->value())
        return Refuse(BottomIe, QStringLiteral("The Bottom must be lower than the Top."));
    if (LeftIe->value() > RightIe->value())
        return Refuse(LeftIe, QStringLiteral("The Left edge must be less than the Right."));
    // The constructor disables the name box for a static note, so this test never asks such a note
    // for a name.
    if (NameGb->isEnabled() && NameEd->text().isEmpty())
        return Refuse(NameEd, QStringLiteral("Enter a name."));
    return true;
}

void TNoteSetupFrm::SaveItem()
{
    TldStaticNote &note = Note();
    // A static note skips this block and keeps the name and group it had, so the blank name on
    // display does not erase them.
    if (IsEditNote()) {
        note.EntName = NameEd->text().trimmed();
        note.Group = GroupCmb->currentText().trimmed();
    }
    PositionGb->Save();
    // The rectangle holds four separate insets, not corner positions, so its right value may well
    // be smaller than its left one.
    note.Margins = TRect{RealToUnits(note, LeftMrgnEd->value()), RealToUnits(note, TopMrgnEd->value()),
                         RealToUnits(note, RightMrgnEd->value()), RealToUnits(note, BottomMrgnEd->value())};
    note.Text = HtmlTextEd->Text();
    note.TextAlign = AlignIndex();
    TFont font = HtmlTextEd->Font();
    // The colour button has the last word on the colour stored with the font.
    font.Color = FontColorBtn->Color();
    note.Font = font;
    RememberDefaultFont(font);
    // The set starts out empty, so clearing a box removes its flag from the note.
    TNoteOptionsSet options;
    if (OutlineCb->isChecked())
        options.Include(noBorder);
    if (FillCb->isChecked())
        options.Include(noOpaque);
    note.Options = options;
    // A combo box with nothing selected reports -1, which is saved as the first rotation.
    note.Angle = TNoteRotate(std::max(0, RotateCmb->currentIndex()));
    note.Foreground = OutlineColorBtn->Color();
    note.Background = FillColorBtn->Color();
}

bool ShowNoteSetupFrm(TldStaticNote &item)
{
    // The item is passed by reference and edited in place, so it has to stay alive until the
    // dialog has finished.
    TNoteSetupFrm dialog(item);
    return RunPropertyDialogFor(dialog);
}
