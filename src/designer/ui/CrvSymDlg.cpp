/*
 * Lets the user choose a curve symbol with its colour and size. ShowCurveSymbolFrm loads the
 * caller's values into the dialog, runs it and copies the choice back on acceptance. The spin box
 * alone holds the size: a click on a fixed size button sets the box, and the box's change comes
 * back through SizeChanged to check the matching button. The closed combo box and its list both
 * paint through DrawSymbolItem and ask the colour button for the colour at each paint.
 */
#include "designer/ui/CrvSymDlg.h"

#include "platform/PainterCanvas.h"
#include "platform/ScreenMetrics.h"
#include "platform/ui/DialogButtonRow.h"
#include "resources/ui/DialogRunner.h"
#include "resources/ui/HXColorButton.h"
#include "shell/HXFiles_OS.h"
#include "shell/HelpTopic.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QVBoxLayout>

#include <array>
#include <exception>

namespace {

constexpr int SymbolItemHeight = 18;
const QString HelpTopicName = QStringLiteral("log_designer_body_curve");

struct TSizeChoice {
    int size;
    const char *name;
    const char *caption;
};
// The order counts: the constructor and SizeChanged pair these entries by index with SmallRb,
// MediumRb and LargeRb.
constexpr std::array<TSizeChoice, 3> SizeChoices{{
    {5, "SmallRb", "&Small"},
    {10, "MediumRb", "&Medium"},
    {15, "LargeRb", "&Large"},
}};

// One list entry: the background, a square cell at the left with the symbol
// in the chosen colour, and the caption after it.
void DrawSymbolItem(QPainter &painter, const QRect &item, int symbol, const QString &text, bool selected, TColor color)
{
    const int left = item.left();
    const int top = item.top();
    // QRect::bottom() would be one pixel less than top plus height, so the edge is worked out
    // here.
    const int bottom = item.top() + item.height();
    const int height = item.height();
    painter.fillRect(item, ToQColor(selected ? clHighlight : clWhite));
    // The cell is a square one pixel inside the item. An item 18 high at (0, 0) gives the corners
    // (1, 1) and (17, 17).
    const TRect cell(left + 1, top + 1, left + height - 1, bottom - 1);
    painter.setPen(ToQColor(selected ? clHighlightText : clBlack));
    // The caption starts a quarter of an inch after the cell: at 96 pixels per inch that is 17 +
    // 24 = 41 for an item at 0.
    const int textLeft = cell.Right + ScreenMetrics::screenPpi() / 4;
    painter.drawText(QRect(textLeft, top, item.right() - textLeft, height), Qt::AlignLeft | Qt::AlignVCenter, text);
    // The check keeps the cast below within the enumeration; an ordinal outside it gets its
    // caption but no symbol.
    if (symbol >= 0 && symbol < CurveSymbolCount) {
        PainterCanvas canvas(painter);
        DrawCurveSymbol(canvas, color, cell, TCurveSymbol(symbol), false);
    }
}

// Holds the colour button by reference, so the button must exist before the delegate and stay as
// long as it paints. No colour is stored, so a new one shows at the next paint.
class TSymbolItemDelegate : public QStyledItemDelegate {
public:
    TSymbolItemDelegate(const ThxColorButton &color, QObject *parent) : QStyledItemDelegate(parent), m_color(color) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        DrawSymbolItem(*painter, option.rect, index.data(Qt::UserRole).toInt(), index.data().toString(),
                       option.state.testFlag(QStyle::State_Selected), m_color.Color());
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Adds 2 * 18 = 36 pixels to the usual width for the symbol in front of the caption. The
        // height is fixed at 18, whatever the font asks for.
        return {QStyledItemDelegate::sizeHint(option, index).width() + SymbolItemHeight * 2, SymbolItemHeight};
    }

private:
    const ThxColorButton &m_color;
};

// The list's closed box shows the selected symbol the way the list does.
class TSymbolCombo : public QComboBox {
public:
    TSymbolCombo(const ThxColorButton &color, QWidget *parent) : QComboBox(parent), m_color(color)
    {
        setItemDelegate(new TSymbolItemDelegate(color, this));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        // The style gets no text to draw, so the caption appears once, from DrawSymbolItem.
        option.currentText.clear();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        // With nothing selected only the empty box is drawn. The entry is painted as not selected,
        // so the field keeps its white background.
        if (currentIndex() >= 0)
            DrawSymbolItem(painter, field, currentData().toInt(), currentText(), false, m_color.Color());
    }

private:
    const ThxColorButton &m_color;
};

}  // namespace

const QStringList &CurveSymbolNames()
{
    // Built on the first call and shared afterwards. The position of a name is the symbol number
    // stored with its combo entry, so moving a name would change the symbol it selects.
    static const QStringList names{
        QStringLiteral("Square"),          QStringLiteral("Diamond"),        QStringLiteral("Circle"),
        QStringLiteral("Triangle"),        QStringLiteral("Square Clear"),   QStringLiteral("Diamond Clear"),
        QStringLiteral("Circle Clear"),    QStringLiteral("Triangle Clear"), QStringLiteral("Square Cross"),
        QStringLiteral("Diamond Cross"),   QStringLiteral("Circle Cross"),   QStringLiteral("Triangle Cross"),
        QStringLiteral("Horizontal Line"),
    };
    return names;
}

TCurveSymbolFrm::TCurveSymbolFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CurveSymbolFrm"));
    setWindowTitle(QStringLiteral("Curve Symbol"));

    // Made before the combo box, which takes a reference to it.
    SymbolColorBtn = new ThxColorButton(this);
    SymbolColorBtn->setObjectName(QStringLiteral("SymbolColorBtn"));

    SymbolCmb = new TSymbolCombo(*SymbolColorBtn, this);
    SymbolCmb->setObjectName(QStringLiteral("SymbolCmb"));
    // Each entry carries its number as user data: the painting reads it to draw the symbol and
    // Symbol() returns it.
    for (int i = 0; i < CurveSymbolNames().size(); ++i)
        SymbolCmb->addItem(CurveSymbolNames()[i], i);
    SymbolCmb->setMinimumWidth(200);

    auto *sizeGb = new QGroupBox(QStringLiteral("Si&ze"), this);
    sizeGb->setObjectName(QStringLiteral("SizeGb"));
    auto *sizeLayout = new QVBoxLayout(sizeGb);
    std::array<QRadioButton *, 3> fixed{};
    for (size_t i = 0; i < SizeChoices.size(); ++i) {
        fixed[i] = new QRadioButton(QString::fromLatin1(SizeChoices[i].caption), sizeGb);
        fixed[i]->setObjectName(QString::fromLatin1(SizeChoices[i].name));
        sizeLayout->addWidget(fixed[i]);
    }
    SmallRb = fixed[0];
    MediumRb = fixed[1];
    LargeRb = fixed[2];
    // All four buttons have the group box as parent, which makes them exclusive without a button
    // group.
    OtherRb = new QRadioButton(QStringLiteral("&Other"), sizeGb);
    OtherRb->setObjectName(QStringLiteral("OtherRb"));
    OtherEd = new QSpinBox(sizeGb);
    OtherEd->setObjectName(QStringLiteral("OtherEd"));
    // The box also limits what Load sets: a size of 0 becomes 1.
    OtherEd->setRange(1, 9999);
    // A symbol is drawn as wide as this share of its column.
    OtherEd->setSuffix(QStringLiteral(" %"));
    auto *otherRow = new QHBoxLayout;
    otherRow->addWidget(OtherRb);
    otherRow->addWidget(OtherEd, 1);
    sizeLayout->addLayout(otherRow);

    auto *colorGb = new QGroupBox(QStringLiteral("C&olor"), this);
    colorGb->setObjectName(QStringLiteral("ColorGb"));
    auto *colorLayout = new QVBoxLayout(colorGb);
    colorLayout->addWidget(SymbolColorBtn, 0, Qt::AlignLeft | Qt::AlignTop);
    colorLayout->addStretch(1);

    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    HelpBtn = new QPushButton(QStringLiteral("Help"), this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    // Otherwise Help would become the default button while it has the focus, and Enter would open
    // the help instead of accepting.
    HelpBtn->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(NewDialogButtonRow(nullptr, {{OkBtn, QDialogButtonBox::AcceptRole},
                                                    {CancelBtn, QDialogButtonBox::RejectRole},
                                                    {HelpBtn, QDialogButtonBox::HelpRole}}));

    auto *groups = new QHBoxLayout;
    groups->addWidget(sizeGb, 1);
    groups->addWidget(colorGb, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SymbolCmb);
    layout->addLayout(groups);
    layout->addLayout(buttons);

    // The signal is clicked, not toggled: SizeChanged checks buttons from code, which emits no
    // clicked, so the two do not call each other in a circle. Other has no handler here, so
    // choosing it leaves the number alone.
    for (size_t i = 0; i < fixed.size(); ++i) {
        const int size = SizeChoices[i].size;
        connect(fixed[i], &QRadioButton::clicked, this, [this, size] { OtherEd->setValue(size); });
    }
    connect(OtherEd, &QSpinBox::valueChanged, this, &TCurveSymbolFrm::SizeChanged);
    // The list draws its symbols in the chosen colour.
    connect(SymbolColorBtn, &ThxColorButton::OnChange, SymbolCmb, qOverload<>(&QWidget::update));
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [] { ShowHelpTopic(HelpTopicName); });
}

void TCurveSymbolFrm::Load(int symbol, TColor color, int size)
{
    // Index and symbol number agree because the entries were added in order from 0.
    SymbolCmb->setCurrentIndex(symbol >= 0 && symbol < SymbolCmb->count() ? symbol : -1);
    SymbolColorBtn->SetColor(color);
    OtherEd->setValue(size);
    // setValue emits nothing when the value stays the same. A new box already stands at 1, so
    // loading size 1 would leave no button checked without this direct call. It passes the box's
    // value, which is already within the range.
    SizeChanged(OtherEd->value());
}

int TCurveSymbolFrm::Symbol(int fallback) const
{
    return SymbolCmb->currentIndex() >= 0 ? SymbolCmb->currentData().toInt() : fallback;
}

TColor TCurveSymbolFrm::Color() const
{
    return SymbolColorBtn->Color();
}

int TCurveSymbolFrm::Size() const
{
    return OtherEd->value();
}

void TCurveSymbolFrm::SizeChanged(int size)
{
    // Same order as SizeChoices. A size of 10 matches the second entry and checks MediumRb; 12
    // matches none and falls through to OtherRb.
    const std::array<QRadioButton *, 3> fixed{SmallRb, MediumRb, LargeRb};
    for (size_t i = 0; i < fixed.size(); ++i) {
        if (SizeChoices[i].size == size) {
            fixed[i]->setChecked(true);
            return;
        }
    }
    OtherRb->setChecked(true);
}

bool ShowCurveSymbolFrm(int &symbol, TColor &color, int &size, QWidget *owner)
{
    try {
        TCurveSymbolFrm dialog(owner);
        dialog.Load(symbol, color, size);
        if (RunPickerDialog(dialog) != QDialog::Accepted)
            return false;
        // The caller's own number is the fallback: if it was outside the list and the user picked
        // nothing, OK hands it back unchanged instead of -1.
        symbol = dialog.Symbol(symbol);
        color = dialog.Color();
        size = dialog.Size();
        return true;
    } catch (const std::exception &) {
        ErrorBox(QStringLiteral("Curve Symbol"),
                 QStringLiteral("Unable to create or display the Curve Symbol Dialog."));
        return false;
    }
}
