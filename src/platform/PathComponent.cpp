/*
 * Replaces refused characters one for one, then strips the ends, so "../a" becomes ".._a" and
 * finally "_a".
 */
#include "platform/PathComponent.h"

QString OnePathComponent(const QString &name)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString out;
    out.reserve(name.size());
    for (const QChar c : name)
        out += c.unicode() < 0x20 || c.unicode() == 0x7f || refused.contains(c) ? QChar(u'_') : c;
    out = out.trimmed();
    while (out.startsWith(u'.') || out.startsWith(u' '))
        out.remove(0, 1);
    // Counts UTF-16 units, not bytes; the cut can expose a trailing blank, hence the second trim.
    out = out.left(200).trimmed();
    return out.isEmpty() ? QStringLiteral("untitled") : out;
}
