#pragma once
// New mail messages handed to the desktop's mail program through a mailto:
// address, so no mail interface of any program is needed.

#include <QString>
#include <QUrl>

// "mailto:<to>?subject=...&body=..." with every part percent-encoded; an
// empty subject or body is left out.
QUrl MailToUrl(const QString &to, const QString &subject, const QString &body);
// Opens a new message in the mail program; a failure shows "Unable to load ".
void SendMail(const QString &to, const QString &subject, const QString &body);
