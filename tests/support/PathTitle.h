#pragma once
// Reads a window title "<caption> - <path>" whose path the window may have
// shortened in the middle to fit its width.

#include <QString>

inline bool TitleNames(const QString &title, const QString &caption, const QString &path)
{
    const QString lead = caption + QStringLiteral(" - ");
    if (!title.startsWith(lead))
        return false;
    const QString shown = title.mid(lead.size());
    if (shown == path)
        return true;
    const qsizetype dots = shown.indexOf(QChar(0x2026));
    return dots >= 0 && path.startsWith(shown.left(dots)) && path.endsWith(shown.mid(dots + 1));
}
