/*
 * Finds the records of a log that its columns cannot place and words the warnings that name them.
 * UnplacedWarningsOfLog pages the log once, gives each reporting column a drawing context and
 * collects one warning per non-empty group; UnplacedGroupWarning sorts a group by depth and joins
 * neighbours into runs. The rest serves the columns' own layouts: a page spanning the whole log, a
 * reference device to measure on, and a cache that is renewed when its key changes.
 */
#include "log/UnplacedRecords.h"

#include "log/LVHeader.h"
#include "log/QDBaseList.h"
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
#include <numeric>

namespace {

constexpr int kMostDepthDecimals = 4;

// The decimals a depth needs to be read back as it is (up to the most).
int DecimalsOf(double depth)
{
    // Tries 0, 1, 2... decimals until the scaled depth is whole: 12.5 fails at 0 and passes at 1,
    // while a third stops at 4. The tolerance absorbs binary rounding, as in 0.29 * 100.
    int decimals = 0;
    while (decimals < kMostDepthDecimals &&
           std::fabs(std::round(depth * std::pow(10.0, decimals)) - depth * std::pow(10.0, decimals)) > 1e-6)
        ++decimals;
    return decimals;
}

// A record's depths as they read down the log: the shallower first, also
// where a row gives its base above its top.
std::pair<double, double> RecordSpan(const TPlacementReport &column, int record)
{
    const double top = column.RecordTop(record);
    const double base = column.RecordBase(record);
    // A record without a base becomes a span of no length, so sorting and run ends need no special
    // case.
    if (!IsPresent(base))
        return {top, top};
    return {std::min(top, base), std::max(top, base)};
}

}  // namespace

int TPlacementReport::DepthDecimals() const
{
    int decimals = 0;
    // Absent depths count as 0 decimals, and the scan stops early once the maximum is reached.
    // Depths of 10, 12.5 and 10.25 give 2.
    for (int record = 0, count = StoredRecordCount(); record < count && decimals < kMostDepthDecimals; ++record) {
        const auto [top, base] = RecordSpan(*this, record);
        decimals = std::max({decimals, IsPresent(top) ? DecimalsOf(top) : 0, IsPresent(base) ? DecimalsOf(base) : 0});
    }
    return decimals;
}

QString WarningDepthText(double depth, int decimals)
{
    return Format(QStringLiteral("%.*f"), {std::clamp(decimals, 0, kMostDepthDecimals), depth});
}

std::vector<int> InDepthOrder(const TPlacementReport &column, std::vector<int> records)
{
    std::stable_sort(records.begin(), records.end(), [&](int a, int b) {
        const auto spanA = RecordSpan(column, a);
        const auto spanB = RecordSpan(column, b);
        // Spans compare by top, then base; the record number settles ties. The result thus doesn't
        // depend on the incoming order, and a group sorts just as the whole column does, which the
        // ranks in UnplacedGroupWarning rely on.
        return spanA != spanB ? spanA < spanB : a < b;
    });
    return records;
}

std::vector<TUnplacedGroup> TPlacementReport::UnplacedGroups(TQDDraw &draw)
{
    return {{UnplacedWording(), UnplacedRecords(draw)}};
}

QString UnplacedWarning(const TPlacementReport &column, const std::vector<int> &records)
{
    return UnplacedGroupWarning(column, {column.UnplacedWording(), records});
}

QStringList UnplacedWarnings(TPlacementReport &column, TQDDraw &draw)
{
    QStringList warnings;
    for (const TUnplacedGroup &group : column.UnplacedGroups(draw))
        if (const QString warning = UnplacedGroupWarning(column, group); !warning.isEmpty())
            warnings << warning;
    return warnings;
}

QString UnplacedGroupWarning(const TPlacementReport &column, const TUnplacedGroup &group)
{
    const std::vector<int> &records = group.Records;
    if (records.empty())
        return {};
    const TUnplacedWording &wording = group.Wording;
    // Rows may be stored in any order: the warning reads down the log, and
    // records next to one another in depth are named as one run.
    std::vector<int> all(size_t(std::max(column.StoredRecordCount(), 0)));
    std::iota(all.begin(), all.end(), 0);
    all = InDepthOrder(column, std::move(all));
    // The inverse of the sorted list: rank[record] is the record's place down the log.
    std::vector<int> rank(all.size(), -1);
    for (size_t k = 0; k < all.size(); ++k)
        rank[size_t(all[k])] = int(k);
    // A record outside the column gets -2, which never follows a valid rank, so it stands as a run
    // of its own.
    const auto rankOf = [&](int record) { return record >= 0 && size_t(record) < rank.size() ? rank[record] : -2; };
    const std::vector<int> ordered = InDepthOrder(column, records);
    const int decimals = column.DepthDecimals();
    // "10.00-10.20 (5 intervals)" for each run of neighbouring records.
    QStringList runs;
    for (size_t i = 0; i < ordered.size();) {
        size_t j = i;
        // Ranks 4, 5 and 7 make a run of two and a single record, because the record of rank 6
        // lies between them.
        while (j + 1 < ordered.size() && rankOf(ordered[j]) >= 0 && rankOf(ordered[j + 1]) == rankOf(ordered[j]) + 1)
            ++j;
        const double top = RecordSpan(column, ordered[i]).first;
        double end = top;
        bool hasBase = false;
        // The last record need not reach deepest: 10-20 followed by 11-12 must read 10-20, so the
        // end is the maximum over the run.
        for (size_t k = i; k <= j; ++k) {
            hasBase = hasBase || IsPresent(column.RecordBase(ordered[k]));
            end = std::max(end, RecordSpan(column, ordered[k]).second);
        }
        // Records all at one depth read as that depth, not as "6-6".
        QString run = WarningDepthText(top, decimals);
        // The texts are compared, not the numbers, so depths that differ only beyond the shown
        // decimals also read as one.
        if ((hasBase || j > i) && WarningDepthText(end, decimals) != run)
            run += QStringLiteral("-") + WarningDepthText(end, decimals);
        if (j > i)
            run += QStringLiteral(" (%1 %2)").arg(j - i + 1).arg(wording.Unit);
        runs << run;
        i = j + 1;
    }
    // The total is the column's PlacedRecordCount(), whereas the runs were ranked among all its
    // stored records.
    return QStringLiteral("The %1 of %2 of %3 %4 (%5) %6: %7")
        .arg(wording.Items)
        .arg(records.size())
        .arg(column.PlacedRecordCount())
        .arg(wording.Unit, runs.join(QStringLiteral(", ")), wording.Fate, wording.Advice);
}

QStringList UnplacedWarningsOfLog(TQDBaseList &log, Canvas &measure)
{
    // Every output shows one layout of the columns' texts, whatever its
    // resolution, so laying them out once finds exactly the records no page
    // shows.
    std::vector<double> breaks;
    double lastBodyFoot = 0.0;
    try {
        TLVPages pages(log.Header());
        pages.CalculatePages();
        breaks = pages.BreakDepths();
        lastBodyFoot = pages.LastBodyFoot();
    } catch (const std::exception &) {
        return {};
    }
    QStringList warnings;
    for (int i = 0; i < log.Count(); ++i) {
        // Columns that do not implement TPlacementReport have nothing to report and are skipped.
        auto *column = dynamic_cast<TPlacementReport *>(log.Items(i));
        if (!column)
            continue;
        // Each column gets a fresh context, so the page that one sets while laying out does not
        // carry over to the next.
        TQDDraw draw;
        draw.SetFromHeader(log.Header());
        draw.fCanvas = &measure;
        draw.fDPI = ScreenMetrics::kCompilePpi;
        draw.ScreenPPI = ScreenMetrics::kCompilePpi;
        draw.PageBreaks = breaks;
        draw.LastBodyFoot = lastBodyFoot;
        warnings << UnplacedWarnings(*column, draw);
    }
    return warnings;
}

void SetWholeLogPage(TQDDraw &draw, int widthUnits)
{
    // The depth range, scale and resolution of draw must already be set, as the page and its pixel
    // extents are derived from them.
    draw.CurrPage = TLVPage();
    draw.CurrPage.Top = draw.StartDepth;
    draw.CurrPage.Base = draw.TotalDepth;
    draw.CurrPage.TopPage = true;
    draw.CurrPage.LastPage = true;
    // A height of 1 << 29 pixels, about 537 million, serves as a page without a practical foot
    // while staying well inside the int range. The width is at least one unit.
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
    // Converts pixels per inch to dots per metre: 100 ppi gives 3937.008, rounded to 3937. As this
    // is a whole number, the canvas is also told the ppi directly below.
    device.setDotsPerMeterX(int(std::lround(ppi / 0.0254)));
    device.setDotsPerMeterY(device.dotsPerMeterX());
    PainterCanvas reference(device);
    reference.SetDpi(ppi, ppi);
    reference.SetFontPPI(ppi);
    // The copy points at a canvas that lives only until this function returns, so layOut must not
    // keep the context or its canvas.
    TQDDraw copy = draw;
    copy.fCanvas = &reference;
    copy.fDPI = ppi;
    layOut(copy);
}

std::vector<int> TReferenceRecords::Get(const TQDDraw &draw, const QString &key,
                                        const std::function<std::vector<int>(TQDDraw &reference)> &layOut)
{
    // Shares the key and layout with GetLayout and leaves Values empty, so a column that needs
    // Values must fill the cache through GetLayout.
    return GetLayout(draw, key, [&](TQDDraw &reference) { return TReferenceLayout{layOut(reference), {}}; }).Records;
}

TReferenceLayout TReferenceRecords::GetLayout(const TQDDraw &draw, const QString &key,
                                              const std::function<TReferenceLayout(TQDDraw &reference)> &layOut)
{
    const std::lock_guard<TCacheLock> guard(m_lock);
    if (m_key != key) {
        // The key is stored only after the layout succeeds. If layOut throws, the earlier key and
        // layout remain a matching pair and the next call tries again.
        OnReferenceDevice(draw, [&](TQDDraw &reference) { m_layout = layOut(reference); });
        m_key = key;
    }
    return m_layout;
}

QString LogGeometryKey(const TQDDraw &draw)
{
    QStringList parts;
    // Seventeen significant digits tell any two doubles apart, so even the smallest change of
    // scale or depth gives another key.
    for (double value : {draw.StartDepth, draw.TotalDepth, draw.YScale, draw.KB})
        parts << QString::number(value, 'g', 17);
    for (double depth : draw.PageBreaks)
        parts << QString::number(depth, 'g', 17);
    return parts.join(u'|');
}

QString ContentKey(const QByteArray &data, const QStringList &text)
{
    // Holds sizes and hashes rather than the content itself; the sizes tell apart contents of
    // different length even if their hashes agree.
    return QStringLiteral("%1:%2/%3:%4")
        .arg(data.size())
        .arg(qHashBits(data.constData(), size_t(data.size())))
        .arg(text.size())
        .arg(qHashRange(text.begin(), text.end()));
}
