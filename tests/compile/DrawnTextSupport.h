#pragma once
// The texts of a log's data as its pages show them: a column's formatted
// text made plain, and texts compared without the white space that wrapping
// adds or takes away.

#include "log/QDBodyDescription.h"
#include "log/QDBodyTexts.h"
#include "resources/hxHtmlUnit.h"

#include <QString>

inline QString WithoutSpaces(QString text)
{
    text.remove(u' ');
    return text;
}

inline QString Simplified(const QString &formatted)
{
    THTMLRender render;
    render.Data().ParseHtml(formatted, 1 << 29, false);
    return render.AsText().simplified();
}

// The texts of the data that a column draws as whole blocks: a
// description's, or an interval text's; empty for other columns.
inline QString DataText(const TQDBase &object, qsizetype record)
{
    if (const auto *column = dynamic_cast<const TQDLithologyDescription *>(&object))
        return column->PlotDescription ? Simplified(TextLineOf(column->DText, 2 * record + 1)) : QString();
    if (const auto *column = dynamic_cast<const TQDIntervaltext *>(&object))
        return Simplified(TextLineOf(column->DText, record));
    return {};
}
