/*
 * Shows an item's name and rectangle in inches or centimetres and writes them back on save. The
 * constructor fixes the conversion factor, builds the edits and loads them; after that the item is
 * left alone until SaveItem, and Validate looks only at the edits. Whether the item is a body
 * column is asked again at each step, and it decides which edges are shown, checked and stored.
 */
#include "designer/ui/GenericItemDlg.h"
#include "shell/ui/DecimalEdit.h"

#include "design/ldBaseObj.h"
#include "design/ldBodyObjs.h"
#include "design/ldItemClasses.h"
#include "shell/QdDna.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Kinds whose name selects a data table, a column or a linked column.
constexpr TDesignTypes NamedKinds{
    ldEdText,    ldNote,         ldHLegend,  ldLith,      ldLithDesc,     ldCurve,    ldHistogram,
    ldFillCol,   ldTextCol,      ldPatPerc,  ldSymCol,    ldBMPCol,       ldWellCol,  ldMultiCurve,
    ldMultiHist, ldHistValues,   ldVertText, ldCrossFill, ldFilteredFill, ldHorzLine, ldInterbed,
    ldTadpole,   ldIntervalText, ldAquifer,  ldFracture,
};

QString CaptionOf(const TldBase &item)
{
    // A class entry may have no caption; the title is then made from the type name, followed by "
    // Setup".
    const char *caption = ItemClassOf(item.ldID).DialogCaption;
    return caption ? QString::fromLatin1(caption) : DesignTypeName(item.ldID) + QStringLiteral(" Setup");
}

QDoubleSpinBox *EdgeEdit(QWidget *parent, const QString &name, double limit)
{
    auto *edit = new TDecimalEdit(parent, 3);
    edit->setObjectName(name);
    // A spin box cuts any value set on it to its range, so the limit also applies to what LoadItem
    // puts in, not just to typing.
    edit->setRange(-limit, limit);
    edit->setSingleStep(0.1);
    return edit;
}

}  // namespace

TGenericItemDlg::TGenericItemDlg(TldBase &item, QWidget *parent)
    : TPropertyDialog(item, CaptionOf(item), QStringLiteral("log_designer_items"), parent)
{
    setObjectName(QStringLiteral("GenericItemDlg"));
    // An item without a controller takes its factor from the program-wide inches setting.
    m_convF = item.Controller ? item.Controller->ConvF() : (DNA().Inches ? 1.0 : 2.54);
    const bool body = IsBodyColumn();

    auto *nameForm = new QFormLayout;
    NameEd = new QLineEdit(this);
    NameEd->setObjectName(QStringLiteral("NameEd"));
    nameForm->addRow(QStringLiteral("Entity Name:"), NameEd);
    Body()->addLayout(nameForm);

    const QString unit = m_convF == 1.0 ? QStringLiteral("in") : QStringLiteral("cm");
    auto *place = new QGroupBox(QStringLiteral("Position (%1)").arg(unit), this);
    auto *placeForm = new QFormLayout(place);
    // Body columns may stand at most one and a half page widths to the right.
    const double limit = body && item.Controller ? item.Controller->RightGutter() * 1.5 : 1000.0;
    LeftEd = EdgeEdit(place, QStringLiteral("LeftEd"), limit);
    RightEd = EdgeEdit(place, QStringLiteral("RightEd"), limit);
    TopEd = EdgeEdit(place, QStringLiteral("TopEd"), 1000.0);
    BottomEd = EdgeEdit(place, QStringLiteral("BottomEd"), 1000.0);
    placeForm->addRow(QStringLiteral("Left"), LeftEd);
    if (!body)
        placeForm->addRow(QStringLiteral("Top"), TopEd);
    placeForm->addRow(QStringLiteral("Right"), RightEd);
    if (!body)
        placeForm->addRow(QStringLiteral("Bottom"), BottomEd);
    // The Top and Bottom edits exist for body columns too, so LoadItem can fill them without a
    // test. There they are in no layout and would lie over the group's other controls if they were
    // not hidden.
    TopEd->setVisible(!body);
    BottomEd->setVisible(!body);
    Body()->addWidget(place);
    Body()->addStretch(1);

    // Comes last because it writes to all five edits.
    LoadItem();
}

TGenericItemDlg::~TGenericItemDlg() = default;

bool TGenericItemDlg::CarriesName(DesignType kind)
{
    return NamedKinds.Contains(kind);
}

bool TGenericItemDlg::IsBodyColumn() const
{
    return dynamic_cast<const TldBody *>(&Item()) != nullptr;
}

double TGenericItemDlg::ToUnit(int designUnits) const
{
    // A design unit is a thousandth of an inch: 2500 units show as 2.5 in, or as 2500 * 0.001 *
    // 2.54 = 6.35 cm.
    return designUnits * 0.001 * m_convF;
}

int TGenericItemDlg::FromUnit(double value) const
{
    // The inverse of ToUnit: 6.35 cm gives 6.35 * 1000 / 2.54 = 2500 units.
    return ClampRound(value * 1000 / m_convF);
}

void TGenericItemDlg::LoadItem()
{
    const TldBase &item = Item();
    NameEd->setText(item.EntName);
    LeftEd->setValue(ToUnit(item.Location.Left));
    TopEd->setValue(ToUnit(item.Location.Top));
    RightEd->setValue(ToUnit(item.Location.Right));
    BottomEd->setValue(ToUnit(item.Location.Bottom));
}

bool TGenericItemDlg::Validate()
{
    // Tested trimmed because SaveItem stores it trimmed; a name of spaces alone would end up
    // blank.
    if (CarriesName(Item().ldID) && NameEd->text().trimmed().isEmpty())
        return Refuse(NameEd, QStringLiteral("The Entity Name can't be blank."));
    // Equal edges are refused as well as crossed ones.
    if (IsBodyColumn() && LeftEd->value() >= RightEd->value())
        return Refuse(LeftEd, QStringLiteral("The left edge value cannot be greater than the right edge value."));
    return true;
}

void TGenericItemDlg::SaveItem()
{
    TldBase &item = Item();
    item.EntName = NameEd->text().trimmed();
    // Location is what the surface places the item by, so writing it moves the item.
    item.Location.Left = FromUnit(LeftEd->value());
    item.Location.Right = FromUnit(RightEd->value());
    // A body column keeps the Top and Bottom it had; its hidden edits are never written back.
    if (!IsBodyColumn()) {
        item.Location.Top = FromUnit(TopEd->value());
        item.Location.Bottom = FromUnit(BottomEd->value());
    }
}

std::unique_ptr<TPropertyDialog> MakeGenericItemDlg(TldBase &item)
{
    return std::make_unique<TGenericItemDlg>(item);
}
