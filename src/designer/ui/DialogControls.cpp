/*
 * Gives the property dialogs their shared building blocks: length conversion, named edits and
 * combo boxes, the position box and the font choice. Item positions are held in whole design
 * units, and UnitsToReal and RealToUnits convert them at the edge of the screen, with ConvF
 * choosing the unit. TPositionEdits builds on those two: Load fills its edits from the item, the
 * dialog checks LeftBeforeRight, and Save writes the edits back. The combo fillers merge names
 * from the item's design with names from the open data pages, which they reach through the main
 * window.
 */
#include "designer/ui/DialogControls.h"
#include "shell/ui/DecimalEdit.h"

#include "design/ldBaseObj.h"
#include "designer/ui/PropertyDialog.h"
#include "data/OpenDataNames.h"
#include "resources/ui/DialogRunner.h"
#include "resources/ui/HXColorButton.h"
#include "shell/LengthUnitText.h"
#include "shell/QdDna.h"
#include "shell/ui/PageHost.h"

#include <QApplication>
#include <QButtonGroup>
#include <QRadioButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QLineEdit>

#include <algorithm>

namespace {

// Looks through the top-level widgets for one that also implements TPageHost and returns the first
// found. The dynamic_cast is needed because the list holds plain QWidget pointers. The result is
// null when no such window exists, so callers test it before asking for Pages.
const TPageHost *TheMainForm()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *main = dynamic_cast<const TPageHost *>(w))
            return main;
    return nullptr;
}

// Current units per inch: 1.0 for inches, 2.54 for centimetres. An item with a controller takes
// the controller's factor, and the settings decide only when it has none.
double ConvF(const TldBase &item)
{
    if (item.Controller)
        return item.Controller->ConvF();
    return DNA().Inches ? 1.0 : 2.54;
}

// Sorted as the combo box finds texts (case ignored), first spelling kept.
QStringList SortedUnique(const QStringList &names)
{
    // Quadratic in the number of names, which keeps the input order until the sort. For example
    // "Gamma", "alpha", "GAMMA" gives "alpha", "Gamma": the later spelling is dropped, so callers
    // put the preferred source first.
    QStringList unique;
    for (const QString &name : names) {
        const bool known = std::any_of(unique.begin(), unique.end(),
                                       [&name](const QString &n) { return n.compare(name, Qt::CaseInsensitive) == 0; });
        if (!known)
            unique.append(name);
    }
    std::stable_sort(unique.begin(), unique.end(),
                     [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return unique;
}

}  // namespace

QStringList GetDataNames(TQDData kind)
{
    const TPageHost *main = TheMainForm();
    return main ? GetDataNames(main->Pages(), kind) : QStringList();
}

QStringList GetGroupNames(TQDData kind)
{
    const TPageHost *main = TheMainForm();
    return main ? GetGroupNames(main->Pages(), kind) : QStringList();
}

QRadioButton *MakeChoiceButton(QWidget *parent, const char *name, const QString &caption, QButtonGroup *group)
{
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Without a group the button relies on Qt's auto-exclusivity, which covers the radio buttons
    // under the same parent. Two independent choices under one parent therefore need a group.
    if (group)
        group->addButton(button);
    return button;
}

QString LengthCaption(const TldBase &item, const QString &caption)
{
    // A factor of exactly 1.0 stands for inches here; any other factor gets the other unit's text.
    return QStringLiteral("%1 (%2)").arg(caption, LengthUnitText(ConvF(item) == 1.0));
}

double UnitsToReal(const TldBase &item, int units)
{
    // With 2500 units this gives 2.5 in inches, or 2500 * 0.001 * 2.54 = 6.35 in centimetres.
    return units * 0.001 * ConvF(item);
}

int RealToUnits(const TldBase &item, double value)
{
    // The inverse of UnitsToReal: 6.35 centimetres gives 6.35 * 1000 / 2.54 = 2500 units. Location
    // holds whole units, so the quotient has to become an integer.
    return ClampRound(value * 1000 / ConvF(item));
}

QDoubleSpinBox *MakeNumberEdit(QWidget *parent, const QString &name, int decimals, double minimum, double maximum)
{
    auto *edit = new TDecimalEdit(parent, decimals);
    edit->setObjectName(name);
    edit->setRange(minimum, maximum);
    // With tracking off, valueChanged comes when the entry is finished and not for each digit
    // typed, so listeners don't react to half-typed numbers.
    edit->setKeyboardTracking(false);
    return edit;
}

ThxColorButton *MakeColorButton(QWidget *parent, const QString &name)
{
    auto *button = new ThxColorButton(parent);
    button->setObjectName(name);
    return button;
}

QComboBox *MakeNameCombo(QWidget *parent, const QString &name, int maxLength)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    // The combo must be editable before lineEdit() is used, since a combo box that isn't editable
    // has none. NoInsert stops Enter from adding the typed text to the list.
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->lineEdit()->setMaxLength(maxLength);
    return combo;
}

// ---------------------------------------------------------------------------

TPositionEdits::TPositionEdits(TldBase &item, TEdges edges, QWidget *parent, const QString &caption)
    : QGroupBox(parent), m_item(item)
{
    setObjectName(QStringLiteral("PositionBox"));
    // The edits hold lengths: the title names their unit, as every position does.
    setTitle(LengthCaption(item, caption));
    // The factor applies to body columns only: a RightGutter of 8.5 allows 12.75. Other items, and
    // a body column without a controller, get the fixed limit of 1000.
    const bool body = edges == LeftRight;
    // A body column may stand at most one and a half page widths to the right.
    const double limit = body && item.Controller ? item.Controller->RightGutter() * 1.5 : 1000.0;
    auto *form = new QFormLayout(this);
    auto edit = [this, limit](const char *name) {
        QDoubleSpinBox *e = MakeNumberEdit(this, QString::fromLatin1(name), 3, 0.0, limit);
        e->setSingleStep(0.1);
        return e;
    };
    LeftIe = edit("LeftIe");
    form->addRow(QStringLiteral("Left"), LeftIe);
    // A body column has no vertical edges of its own to edit, so TopIe and BottomIe stay null.
    // Load and Save test for that before using them.
    if (!body) {
        TopIe = edit("TopIe");
        form->addRow(QStringLiteral("Top"), TopIe);
    }
    RightIe = edit("RightIe");
    form->addRow(QStringLiteral("Right"), RightIe);
    if (!body) {
        BottomIe = edit("BottomIe");
        form->addRow(QStringLiteral("Bottom"), BottomIe);
    }
}

void TPositionEdits::Load()
{
    // The spin boxes clamp what they are given to their range and round it to three decimals.
    const TRect &l = m_item.Location;
    LeftIe->setValue(UnitsToReal(m_item, l.Left));
    RightIe->setValue(UnitsToReal(m_item, l.Right));
    if (TopIe)
        TopIe->setValue(UnitsToReal(m_item, l.Top));
    if (BottomIe)
        BottomIe->setValue(UnitsToReal(m_item, l.Bottom));
}

bool TPositionEdits::LeftBeforeRight() const
{
    // The comparison is strict, so equal edges also give false.
    return LeftIe->value() < RightIe->value();
}

void TPositionEdits::Save()
{
    // Location is what the surface places the item by, so writing it moves
    // the item; measuring it back from pixels would round a typed value.
    TRect &l = m_item.Location;
    // Nothing is checked or repainted here; the calling dialog validates first and repaints
    // afterwards. Edges without an edit keep their old value.
    l.Left = RealToUnits(m_item, LeftIe->value());
    l.Right = RealToUnits(m_item, RightIe->value());
    if (TopIe)
        l.Top = RealToUnits(m_item, TopIe->value());
    if (BottomIe)
        l.Bottom = RealToUnits(m_item, BottomIe->value());
}

// ---------------------------------------------------------------------------

void LoadGroupCombo(QComboBox &combo, const TldBase &item, TQDData kind, const QString &group)
{
    QStringList names = GetGroupNames(kind);
    if (item.Controller)
        item.Controller->AddDeignGroupNames(item.ldID, names);
    else
        names.append(QStringLiteral("Default"));
    // A blank name would sort to the top and become the entry chosen for an empty group, so blanks
    // go before the list is filled.
    names.removeAll(QString());
    combo.clear();
    combo.addItems(SortedUnique(names));
    if (group.isEmpty())
        combo.setCurrentIndex(0);
    else
        combo.setCurrentText(group);
}

void LoadNameCombo(QComboBox &combo, const TldBase &item, TDesignTypes bodyKinds, const QString &name,
                   std::optional<TQDData> dataKind)
{
    combo.clear();
    if (item.Controller)
        combo.addItems(item.Controller->GetBodyNameList(item.Controller->Surface(liBody), bodyKinds));
    if (dataKind)
        AddMissingStrings(GetDataNames(*dataKind), &combo);
    // Set last because filling an empty combo box makes its first entry current, which would
    // replace the item's name. In an editable box the name shows even when it isn't in the list.
    combo.setCurrentText(name);
}

// ---------------------------------------------------------------------------

bool PickFont(TFont &font, QWidget *parent)
{
    QFont current(font.Name);
    // Qt rejects point sizes of zero or less, so the dialog starts from at least 1.
    current.setPointSize(std::max(1, font.Size()));
    current.setBold(font.Style.Contains(fsBold));
    current.setItalic(font.Style.Contains(fsItalic));
    current.setUnderline(font.Style.Contains(fsUnderline));
    current.setStrikeOut(font.Style.Contains(fsStrikeOut));
    QFontDialog dialog(current, parent);
    dialog.setObjectName(QStringLiteral("FontDlg"));
    // Cancelling returns before the first write, so the caller's font is left as it was.
    if (RunPickerDialog(dialog) != QDialog::Accepted)
        return false;
    const QFont chosen = dialog.currentFont();
    font.Name = chosen.family();
    // QFont reports a point size of -1 when the font was sized in pixels; the old size is kept
    // then.
    font.SetSize(chosen.pointSize() > 0 ? chosen.pointSize() : font.Size());
    TFontStyles styles;
    if (chosen.bold())
        styles.Include(fsBold);
    if (chosen.italic())
        styles.Include(fsItalic);
    if (chosen.underline())
        styles.Include(fsUnderline);
    if (chosen.strikeOut())
        styles.Include(fsStrikeOut);
    font.Style = styles;
    return true;
}

void RememberDefaultFont(const TFont &font)
{
    // The colour is remembered too, although PickFont never changes it.
    DNA().SetFontDefaults(TFontDefaults{font.Name, font.Size(), font.Color, font.Style});
}
