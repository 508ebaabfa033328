/*
 * Builds a mailto: address from a recipient, subject and body and opens it through the desktop.
 */
#include "shell/MailTo.h"

#include "shell/HXFiles_OS.h"

#include <QDesktopServices>

QUrl MailToUrl(const QString &to, const QString &subject, const QString &body)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(to);
    // Mail programs read the body with CR LF line ends.
    QString lines = body;
    // Existing CR LF pairs are reduced to LF first; otherwise "a\r\nb" would end up with a doubled
    // CR.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
    const std::pair<const char *, QString> parts[] = {{"subject", subject}, {"body", lines}};
    QByteArray query;
    for (const auto &[key, value] : parts) {
        if (value.isEmpty())
            continue;
        if (!query.isEmpty())
            query += '&';
        // Encoding the value turns '&' into "%26", so text in the subject cannot start a new query
        // part.
        query += key + QByteArray("=") + QUrl::toPercentEncoding(value);
    }
    if (!query.isEmpty())
        url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

void SendMail(const QString &to, const QString &subject, const QString &body)
{
    const QUrl url = MailToUrl(to, subject, body);
    if (!QDesktopServices::openUrl(url))
        ErrorBox(QStringLiteral("Unable to load "), u'"' + url.toString() + u'"');
}
