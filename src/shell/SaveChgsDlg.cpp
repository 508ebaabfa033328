/*
 * Builds and shows the prompt that asks whether to save a file's changes; one test of the file's
 * name helps decide both whether the user is asked and whether the name appears in the text.
 */
#include "shell/SaveChgsDlg.h"

#include "platform/Compat.h"

#include <QFileInfo>

bool IsUntitledFile(const QString &FileName)
{
    // Only the last part of the path is searched, but anywhere in it: "C:/Logs/MyUntitled2.log"
    // counts as untitled, "C:/Untitled/a.log" does not.
    return QFileInfo(FileName).fileName().contains(QStringLiteral("untitled"), Qt::CaseInsensitive);
}

QString SaveChangesMessage(const QString &FileName, const QString &Descriptor)
{
    const QString ending = Descriptor.isEmpty() ? QStringLiteral("?") : QStringLiteral(" to the ") + Descriptor + u'?';
    QString message = Format(QStringLiteral("Do you want to save changes%s"), {ending});
    if (!IsUntitledFile(FileName))
        message += QStringLiteral("\r\n\r\n") + FileName;
    return message;
}

ModalResult AskSaveChanges(const QString &FileName, const QString &Descriptor, int HelpCtx, bool Force)
{
    Q_UNUSED(HelpCtx)  // the prompt has no help button here
    if (!IsUntitledFile(FileName) && !Force)
        return mrNo;
    MessageRequest request;
    request.kind = MessageKind::Confirmation;
    request.caption = QStringLiteral("Save warning ...");
    request.text = SaveChangesMessage(FileName, Descriptor);
    request.buttons = DialogButton::Yes | DialogButton::No | DialogButton::Cancel;
    // No default: Yes has the focus on screen, and unattended the prompt cancels.
    return uiServices().ask(request).result;
}
