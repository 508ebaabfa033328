/*
 * Shows and edits the settings of one text column. The base class supplies the common controls;
 * the constructor adds margin and alignments to its options box and then loads the item.
 * ShowTxtColDlg builds the dialog on the stack and hands it to RunPropertyDialogFor, and the item
 * is written in SaveItem.
 */
#include "designer/ui/TxtColDlg.h"

#include "design/ldBodyText.h"
#include "designer/ui/DialogControls.h"
#include "designer/ui/LengthEdit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

QComboBox *MakeChoiceList(QWidget *parent, const char *name, const QStringList &choices)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->addItems(choices);
    return list;
}

}  // namespace

TTxtColDlg::TTxtColDlg(TldTextColumn &item, QWidget *parent)
    : TTextColumnDlgBase(item, QStringLiteral("Text Column Options"), QStringLiteral("log_designer_body_text"),
                         QStringLiteral("NameEd"), parent)
{
    setObjectName(QStringLiteral("TxtColDlg"));
    auto *form = new QFormLayout;
    // The upper limit of the margin is 1000 design units, converted to the unit the user sees.
    MarginEd = new TLengthEdit(Options, QStringLiteral("MarginEd"), UnitsToReal(item, 1000));
    form->addRow(LengthCaption(item, QStringLiteral("Horizontal Margin")), MarginEd);
    HorzAlignCmb = MakeChoiceList(Options, "HorzAlignCmb",
                                  {QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")});
    form->addRow(QStringLiteral("Horizontal Alignment"), HorzAlignCmb);
    VertAlignCmb = MakeChoiceList(Options, "VertAlignCmb",
                                  {QStringLiteral("Top"), QStringLiteral("Center"), QStringLiteral("Bottom")});
    form->addRow(QStringLiteral("Vertical Alignment"), VertAlignCmb);
    OptionsLayout()->addLayout(form);
    OptionsLayout()->addStretch(1);

    // Leaving the name trims it, so a name of blanks shows as the empty name it is.
    connect(NameBox->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { NameBox->setCurrentText(NameBox->currentText().trimmed()); });
    // Loading comes last because it writes to controls made above. Called from this constructor,
    // LoadItem runs this class's version, not that of a class derived from it.
    LoadItem();
}

TldTextColumn &TTxtColDlg::Column()
{
    return static_cast<TldTextColumn &>(Item());
}

void TTxtColDlg::LoadItem()
{
    TldTextColumn &item = Column();
    NameBox->clear();
    // The list is filled before LoadCommon sets the name: adding to an empty combo box selects its
    // first entry, which would replace the name already shown.
    AddMissingStrings(GetDataNames(qdPointText), NameBox);
    LoadCommon(qdPointText, item.Border, item.Font);
    MarginEd->SetStored(item.Margin);
    // The low bits are the alignment; a new column's 256 carries a drawing
    // flag besides "left".
    const unsigned horizontal = item.Alignment & 0xFF;
    // A stored 256 gives 256 & 0xFF = 0, which is Left, and 2 gives Right. A low byte above 2 has
    // no entry in the list and is shown as Left.
    HorzAlignCmb->setCurrentIndex(horizontal <= 2 ? int(horizontal) : 0);
    // A depth alignment above 2 has no entry either and falls back to Top.
    VertAlignCmb->setCurrentIndex(item.DepthAlign <= 2 ? item.DepthAlign : 0);
}

bool TTxtColDlg::Validate()
{
    return ValidateCommon(QStringLiteral("The Entity Name can't be blank."));
}

void TTxtColDlg::SaveItem()
{
    TldTextColumn &item = Column();
    SaveCommon(item.Border, item.Font);
    // This runs after SaveCommon, so the font remembered is the one just chosen.
    RememberDefaultFont(item.Font);
    item.Margin = MarginEd->Stored();
    item.Alignment = unsigned(HorzAlignCmb->currentIndex());
    item.DepthAlign = uint8_t(VertAlignCmb->currentIndex());
}

bool ShowTxtColDlg(TldTextColumn &item)
{
    TTxtColDlg dialog(item);
    return RunPropertyDialogFor(dialog);
}
