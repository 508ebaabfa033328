#include "shell/ui/SettingsLook.h"

#include "shell/QdDna.h"
#include "shell/ui/Font_Crud.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QToolTip>

namespace {

constexpr const char *kDialogLookProperty = "quendalDialogLook";
constexpr const char *kInstalledProperty = "quendalSettingsLook";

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
