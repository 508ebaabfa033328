#include "log/UnplacedRecords.h"

#include "log/QDBody.h"
#include "log/QDDraw.h"
#include "platform/Compat.h"

#include <QStringList>

#include <algorithm>

QString TPlacementReport::DepthText(double depth) const
{
    return Format(QStringLiteral("%.2f"), {depth});
}

QString UnplacedWarning(const TPlacementReport &column, const std::vector<int> &records)
{
    if (records.empty())
        return {};
    const TUnplacedWording wording = column.UnplacedWording();
    // "10.00-10.20 (5 intervals)" for each run of neighbouring records.
    QStringList runs;
    for (size_t i = 0; i < records.size();) {
        size_t j = i;
        while (j + 1 < records.size() && records[j + 1] == records[j] + 1)
            ++j;
        const double top = column.RecordTop(records[i]);
        const double base = column.RecordBase(records[j]);
        const double end = IsPresent(base) ? base : column.RecordTop(records[j]);
        QString run = column.DepthText(top);
        if (IsPresent(base) || j > i)
            run += QStringLiteral("-") + column.DepthText(end);
        if (j > i)
            run += QStringLiteral(" (%1 %2)").arg(j - i + 1).arg(wording.Unit);
        runs << run;
        i = j + 1;
    }
    return QStringLiteral("The %1 of %2 of %3 %4 (%5) %6: %7")
        .arg(wording.Items)
        .arg(records.size())
        .arg(column.PlacedRecordCount())
        .arg(wording.Unit, runs.join(QStringLiteral(", ")), wording.Fate, wording.Advice);
}

void SetWholeLogPage(TQDDraw &draw, int widthUnits)
{
    draw.CurrPage = TLVPage();
    draw.CurrPage.Top = draw.StartDepth;
    draw.CurrPage.Base = draw.TotalDepth;
    draw.CurrPage.TopPage = true;
    draw.CurrPage.LastPage = true;
    draw.CurrPageRect = {0, 0, draw.UnitsToPixels(std::max(widthUnits, 1)), 1 << 29};
    draw.BodyRect = draw.CurrPageRect;
    draw.CurrPageBodyTop = 0;
    draw.CurrPageBodyBase = draw.DepthToPixels(draw.TotalDepth);
}
