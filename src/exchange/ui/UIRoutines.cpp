#include "exchange/ui/UIRoutines.h"

#include "platform/Compat.h"
#include "platform/CodePageChoice.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPainter>
#include <QPalette>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>

void EnableGroupBoxControls(QGroupBox *GroupBox, bool Enabled)
{
    if (!GroupBox)
        return;
    // The caption's colour follows the state even where the style would not grey it.
    QPalette palette = GroupBox->palette();
    palette.setColor(QPalette::WindowText, Enabled ? QColor(Qt::black) : ToQColor(clGrayText));
    GroupBox->setPalette(palette);
    GroupBox->setEnabled(true);
    for (QObject *child : GroupBox->children())
        if (auto *control = qobject_cast<QWidget *>(child); control && control->isWindow() == false)
            control->setEnabled(Enabled);
    // The box itself last: a disabled box would disable its children by inheritance
    // and hide their own state.
    GroupBox->setEnabled(Enabled);
}

void DrawBandedCell(QPainter &Canvas, const QRect &Rect, const QString &Text, const QColor &Band, const QFont &Font,
                    const QPalette &Palette)
{
    Canvas.save();
    Canvas.fillRect(Rect, Band);
    Canvas.setPen(Band);
    Canvas.drawRect(Rect.adjusted(0, 0, -1, -1));
    Canvas.setPen(Palette.color(QPalette::Text));
    Canvas.setFont(Font);
    // Centred in the cell's height, as the unbanded rows beside it draw
    // theirs, whatever height the grid gives its rows.
    Canvas.drawText(Rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Text);
    Canvas.restore();
}

void DrawGridCheckBox(bool Checked, const QWidget *Grid, QPainter &Canvas, const QRect &Rect)
{
    QStyleOptionButton option;
    const int side = Grid ? Grid->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, Grid) : 13;
    option.rect = QRect(0, 0, side, side);
    option.rect.moveCenter(Rect.center());
    option.state = QStyle::State_Enabled | (Checked ? QStyle::State_On : QStyle::State_Off);
    if (Grid) {
        option.palette = Grid->palette();
        Grid->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &Canvas, Grid);
    } else {
        Canvas.drawRect(option.rect.adjusted(0, 0, -1, -1));
        if (Checked) {
            Canvas.drawLine(option.rect.topLeft(), option.rect.bottomRight());
            Canvas.drawLine(option.rect.bottomLeft(), option.rect.topRight());
        }
    }
}

void FillCodePageChooser(QComboBox *Chooser)
{
    const QSignalBlocker quiet(Chooser);
    Chooser->clear();
    const int proposed = SystemAnsiCodePage();
    for (const CodePageChoice &choice : CodePageChoices())
        Chooser->addItem(QString::fromLatin1(choice.caption), choice.codePage);
    // A system whose own code page is none of the usual ones still has it offered.
    if (Chooser->findData(proposed) < 0)
        Chooser->addItem(CodePageCaption(proposed), proposed);
    Chooser->setCurrentIndex(Chooser->findData(proposed));
}

int ChosenCodePage(const QComboBox *Chooser)
{
    return Chooser->currentIndex() < 0 ? SystemAnsiCodePage() : Chooser->currentData().toInt();
}
