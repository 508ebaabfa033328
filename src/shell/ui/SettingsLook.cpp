#include "shell/ui/SettingsLook.h"

#include "shell/QdDna.h"
#include "shell/ui/Font_Crud.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDateTimeEdit>
#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QTimer>
#include <QToolTip>

namespace {

constexpr const char *kDialogLookProperty = "quendalDialogLook";
constexpr const char *kInstalledProperty = "quendalSettingsLook";
constexpr const char *kLeftOnceProperty = "quendalLeftOnce";

// Whether entering a field this way selects its value. A click puts the caret
// where the user clicked, a closed menu returns to the caret it left, and a
// window brought back to the front keeps what was selected in it; every other
// entry (the window's first focus, Tab, a shortcut, the program moving the
// focus) selects the whole value, as a field would select it on Tab.
bool EntrySelectsValue(const QWidget &field, Qt::FocusReason reason)
{
    switch (reason) {
    case Qt::MouseFocusReason:
    case Qt::PopupFocusReason:
        return false;
    case Qt::ActiveWindowFocusReason:
        return !field.window()->property(kLeftOnceProperty).toBool();
    default:
        return true;
    }
}

// Selects the field's value now and, for a date field, once more after the
// field's own entry has run: a date field marks one part of the date on its
// way in, or none when it had the focus before, and leaves its caret there.
void SelectValue(QAbstractSpinBox &field)
{
    field.selectAll();
    if (auto *date = qobject_cast<QDateTimeEdit *>(&field))
        QTimer::singleShot(0, date, [date] {
            if (date->hasFocus())
                date->selectAll();
        });
}

}  // namespace

bool TSettingsLook::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ToolTip:
        if (!DNA().ShowHints) {
            QToolTip::hideText();
            return true;
        }
        break;
    case QEvent::FocusIn:
        if (auto *field = qobject_cast<QAbstractSpinBox *>(watched);
            field && EntrySelectsValue(*field, static_cast<QFocusEvent *>(event)->reason()))
            SelectValue(*field);
        break;
    case QEvent::WindowDeactivate:
        if (auto *window = qobject_cast<QWidget *>(watched); window && window->isWindow())
            window->setProperty(kLeftOnceProperty, true);
        break;
    case QEvent::Show:
        if (auto *dialog = qobject_cast<QDialog *>(watched); dialog && !HasDialogLook(*dialog))
            NormalizeFormFonts(dialog);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void InstallSettingsLook()
{
    if (!qApp || qApp->property(kInstalledProperty).toBool())
        return;
    qApp->installEventFilter(new TSettingsLook(qApp));
    qApp->setProperty(kInstalledProperty, true);
}

bool HasDialogLook(const QWidget &window)
{
    return window.property(kDialogLookProperty).toBool();
}

void MarkDialogLook(QWidget &window)
{
    window.setProperty(kDialogLookProperty, true);
}
