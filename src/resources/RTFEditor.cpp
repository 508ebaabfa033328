#include "resources/RTFEditor.h"

QString EnsureTrailingBreak(const QString &text)
{
    static const QString kBreak = QStringLiteral("<br>");
    // A text shorter than five characters always gets its break, even "<br>".
    if (text.size() >= 5 && text.endsWith(kBreak, Qt::CaseInsensitive))
        return text;
    return text + kBreak;
}
