#include "screens/LookConsistency.h"

#include "shell/LengthUnitText.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QWizard>

#include <cmath>
#include <map>

namespace {

QString Plain(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return text.trimmed();
}

QString NameOf(const QWidget &widget)
{
    const QString name = widget.objectName();
    return QString::fromLatin1(widget.metaObject()->className()) +
           (name.isEmpty() ? QString() : QStringLiteral(" '%1'").arg(name));
}

template <class W>
QList<W *> Shown(QWidget &window)
{
    QList<W *> shown;
    for (W *widget : window.findChildren<W *>())
        if (widget->isVisibleTo(&window) && widget->window() == &window)
            shown << widget;
    return shown;
}

// The standard buttons of a dialog and the role each has in a button box.
const std::map<QString, QDialogButtonBox::ButtonRole> &StandardCaptions()
{
    static const std::map<QString, QDialogButtonBox::ButtonRole> captions = {
        {QStringLiteral("OK"), QDialogButtonBox::AcceptRole},
        {QStringLiteral("Cancel"), QDialogButtonBox::RejectRole},
        {QStringLiteral("Help"), QDialogButtonBox::HelpRole},
    };
    return captions;
}

QRect InWindow(const QWidget &widget, const QWidget &window)
{
    return QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
}

void CheckButtonBox(QWidget &window, QStringList &found)
{
    // A wizard lays out its own row of Back, Next, Cancel and Help.
    if (qobject_cast<QWizard *>(&window))
        return;
    QDialogButtonBox *shared = nullptr;
    bool several = false;
    for (QPushButton *button : Shown<QPushButton>(window)) {
        const auto standard = StandardCaptions().find(Plain(button->text()));
        if (standard == StandardCaptions().end())
            continue;
        auto *box = qobject_cast<QDialogButtonBox *>(button->parentWidget());
        if (!box) {
            found << QStringLiteral("\"%1\" is not in a button box").arg(Plain(button->text()));
            continue;
        }
        if (shared && shared != box)
            several = true;
        shared = box;
        if (box->buttonRole(button) != standard->second)
            found << QStringLiteral("\"%1\" has the wrong role in the button box").arg(Plain(button->text()));
    }
    if (several)
        found << QStringLiteral("OK, Cancel and Help are spread over several button boxes");
    if (!shared)
        return;
    if (shared->orientation() != Qt::Horizontal) {
        found << QStringLiteral("the button box stands upright beside the dialog, not along its bottom");
        return;
    }
    const QRect box = InWindow(*shared, window);
    for (QWidget *widget : Shown<QWidget>(window)) {
        if (widget == shared || shared->isAncestorOf(widget) || widget->isAncestorOf(shared))
            continue;
        // Only what stands wholly beneath the buttons is out of place.
        if (InWindow(*widget, window).top() >= box.bottom()) {
            found << QStringLiteral("%1 stands below the button box").arg(NameOf(*widget));
            return;
        }
    }
}

void CheckCaptions(QWidget &window, QStringList &found)
{
    for (QAbstractButton *button : Shown<QAbstractButton>(window))
        if (Plain(button->text()).compare(QStringLiteral("OK"), Qt::CaseInsensitive) == 0 &&
            Plain(button->text()) != QStringLiteral("OK"))
            found << QStringLiteral("a button says \"%1\", not \"OK\"").arg(Plain(button->text()));
}

// Texts beside a length: labels, group titles and the suffixes of numeric
// edits. A check or radio button that chooses the unit names it in full on
// purpose and is not one of them.
QStringList UnitTexts(QWidget &window)
{
    QStringList texts;
    for (QLabel *label : Shown<QLabel>(window))
        texts << label->text();
    for (QGroupBox *box : Shown<QGroupBox>(window))
        texts << box->title();
    for (QDoubleSpinBox *edit : Shown<QDoubleSpinBox>(window))
        texts << edit->suffix() << edit->prefix();
    for (QSpinBox *edit : Shown<QSpinBox>(window))
        texts << edit->suffix() << edit->prefix();
    return texts;
}

void CheckUnits(QWidget &window, bool inches, QStringList &found)
{
    static const QRegularExpression spelledOut(
        QStringLiteral("\\b(inch(es)?|centim(e|è)t(re|er)s?)\\b"), QRegularExpression::CaseInsensitiveOption);
    // A unit on its own: "(in)", "[cm]", "in:", or a suffix " cm".
    static const QRegularExpression shortUnit(QStringLiteral("(?:[(\\[]\\s*(in|cm)\\.?\\s*[)\\]])|^\\s*(in|cm)\\.?:?\\s*$"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QString unit = LengthUnitText(inches);
    for (const QString &text : UnitTexts(window)) {
        if (text.isEmpty())
            continue;
        // A resolution ("pixels per inch") is no length.
        static const QRegularExpression perInch(QStringLiteral("(per|/)\\s*inch"),
                                                QRegularExpression::CaseInsensitiveOption);
        if (perInch.match(text).hasMatch())
            continue;
        if (const auto match = spelledOut.match(text); match.hasMatch()) {
            found << QStringLiteral("\"%1\" spells the unit out; length fields say \"%2\"").arg(text, unit);
            continue;
        }
        const auto match = shortUnit.match(text);
        if (!match.hasMatch())
            continue;
        const QString said = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
        if (said != unit)
            found << QStringLiteral("\"%1\" says \"%2\"; length fields say \"%3\"").arg(text, said, unit);
    }
}

// A heading may stand out in a larger bold face; every other text of a
// dialog keeps the dialog's size.
bool IsHeading(const QWidget &widget, const QFont &dialogFont)
{
    return qobject_cast<const QLabel *>(&widget) && widget.font().bold() &&
           widget.font().pointSizeF() > dialogFont.pointSizeF();
}

void CheckFonts(QWidget &window, QStringList &found)
{
    const QFont dialogFont = window.font();
    QList<QWidget *> texts;
    for (QLabel *label : Shown<QLabel>(window))
        if (!label->text().isEmpty())
            texts << label;
    for (QAbstractButton *button : Shown<QAbstractButton>(window))
        if (!button->text().isEmpty())
            texts << button;
    for (QGroupBox *box : Shown<QGroupBox>(window))
        texts << box;
    for (QWidget *widget : texts) {
        const QFont font = widget->font();
        if (std::abs(font.pointSizeF() - dialogFont.pointSizeF()) < 0.01 && font.pixelSize() == dialogFont.pixelSize())
            continue;
        if (IsHeading(*widget, dialogFont))
            continue;
        found << QStringLiteral("%1 has its own point size %2 (the dialog's is %3)")
                     .arg(NameOf(*widget))
                     .arg(font.pointSizeF())
                     .arg(dialogFont.pointSizeF());
    }
}

}  // namespace

QStringList FindInconsistencies(QWidget &window, bool inches)
{
    QStringList found;
    // Main windows, tool windows and the pictures' collages are no dialogs.
    if (!qobject_cast<QDialog *>(&window))
        return found;
    CheckButtonBox(window, found);
    CheckCaptions(window, found);
    CheckUnits(window, inches, found);
    CheckFonts(window, found);
    return found;
}
