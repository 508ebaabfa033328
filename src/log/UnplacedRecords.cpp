#include "log/UnplacedRecords.h"

#include "log/QDBody.h"
#include "log/QDDraw.h"
#include "platform/Compat.h"
#include "platform/PainterCanvas.h"
#include "platform/ScreenMetrics.h"

#include <QHash>
#include <QImage>

#include <QStringList>

#include <algorithm>
#include <cmath>

QString TPlacementReport::DepthText(double depth) const
{
    // As precise as the data: at least two decimals, more where the depth
    // has them (up to four), so that 0.02 never reads as 0.
    int decimals = 2;
    while (decimals < 4 &&
           std::fabs(std::round(depth * std::pow(10.0, decimals)) - depth * std::pow(10.0, decimals)) > 1e-6)
        ++decimals;
    return Format(QStringLiteral("%.*f"), {decimals, depth});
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

bool IsPaintedCanvas(const Canvas &canvas)
{
    return dynamic_cast<const PainterCanvas *>(&canvas) != nullptr;
}

void OnReferenceDevice(const TQDDraw &draw, const std::function<void(TQDDraw &)> &layOut)
{
    const int ppi = ScreenMetrics::kCompilePpi;
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(int(std::lround(ppi / 0.0254)));
    device.setDotsPerMeterY(device.dotsPerMeterX());
    PainterCanvas reference(device);
    reference.SetDpi(ppi, ppi);
    reference.SetFontPPI(ppi);
    TQDDraw copy = draw;
    copy.fCanvas = &reference;
    copy.fDPI = ppi;
    layOut(copy);
}

QString LogGeometryKey(const TQDDraw &draw)
{
    QStringList parts;
    for (double value : {draw.StartDepth, draw.TotalDepth, draw.YScale, draw.KB})
        parts << QString::number(value, 'g', 17);
    for (double depth : draw.PageBreaks)
        parts << QString::number(depth, 'g', 17);
    return parts.join(u'|');
}

QString ContentKey(const QByteArray &data, const QStringList &text)
{
    return QStringLiteral("%1:%2/%3:%4")
        .arg(data.size())
        .arg(qHashBits(data.constData(), size_t(data.size())))
        .arg(text.size())
        .arg(qHashRange(text.begin(), text.end()));
}
