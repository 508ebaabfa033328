// The depths a warning names read as the data gives them and down the log:
// in the column's own decimals (a whole depth without ".00"), ranges in
// depth order whatever the order of the rows, an interval entered base
// first read from its shallower end.

#include "log/QDBody.h"
#include "log/UnplacedRecords.h"

#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// A column of records given by their depths (a base of QDNull: a point).
class TDepthColumn : public TPlacementReport {
public:
    explicit TDepthColumn(std::vector<std::pair<double, double>> records) : m_records(std::move(records)) {}

    std::vector<int> UnplacedRecords(TQDDraw &) override { return {}; }
    TUnplacedWording UnplacedWording() const override
    {
        return {QStringLiteral("labels"), QStringLiteral("intervals"), QStringLiteral("are not drawn"),
                QStringLiteral("advice")};
    }
    int PlacedRecordCount() const override { return int(m_records.size()); }
    double RecordTop(int record) const override { return m_records[size_t(record)].first; }
    double RecordBase(int record) const override { return m_records[size_t(record)].second; }

private:
    std::vector<std::pair<double, double>> m_records;
};

// What the warning names between its parentheses.
QString Named(const QString &warning)
{
    static const QRegularExpression list(QStringLiteral("^The labels of \\d+ of \\d+ intervals \\((.*)\\) are not"));
    return list.match(warning).captured(1);
}

TEST(WarningDepths, ReadInTheColumnsDecimalsAndDownTheLog)
{
    const struct {
        const char *name;
        std::vector<std::pair<double, double>> records;
        std::vector<int> named;
        const char *expected;
    } cases[] = {
        {"whole depths", {{4980, 4990}, {4990, 5000}, {10, 20}}, {0}, "4980-4990"},
        {"whole points", {{14, QDNull}, {20, QDNull}}, {0}, "14"},
        {"halves, the rows out of order", {{22.5, 30.5}, {21, 21.5}, {21.5, 22.5}}, {0, 1}, "21.0-21.5, 22.5-30.5"},
        {"centimetres somewhere", {{0.02, 1}, {3, 4}, {8, 9}}, {0, 2}, "0.02-1.00, 8.00-9.00"},
        {"rows out of order", {{22.5, 30.5}, {1, 2}, {21, 21.5}}, {0, 2}, "21.0-30.5 (2 intervals)"},
        {"a base entered above its top", {{30.5, 22.5}, {10, 11}, {35, 36}, {40, 41}}, {0, 3}, "22.5-30.5, 40.0-41.0"},
        {"the most decimals kept", {{1.23456, 2}, {3, 4}}, {0}, "1.2346-2.0000"},
        {"points at one depth", {{6, QDNull}, {6, QDNull}, {6, QDNull}, {7, QDNull}}, {0, 1, 2}, "6 (3 intervals)"},
        {"an interval of no thickness", {{6, 6}, {8, 9}}, {0}, "6"},
        {"tests repeated at one depth", {{5, 5.45}, {5, 5.45}}, {0, 1}, "5.00-5.45 (2 intervals)"},
    };
    for (const auto &c : cases) {
        const TDepthColumn column(c.records);
        EXPECT_EQ(Named(UnplacedWarning(column, c.named)), QString::fromLatin1(c.expected)) << c.name;
    }
}

// Random columns: every range of a warning reads down the log, every depth
// in one count of decimals, no more than the data has, and each is a depth
// of the data.
RC_GTEST_PROP(WarningDepths, RangesReadDownTheLogInTheDataDecimals, ())
{
    const int decimals = *rc::gen::inRange(0, 4);
    const double unit = std::pow(10.0, -decimals);
    const int count = *rc::gen::inRange(1, 30);
    std::vector<std::pair<double, double>> records;
    std::vector<double> depths;
    for (int k = 0; k < count; ++k) {
        const double top = *rc::gen::inRange(0, 50000) * unit;
        const bool point = *rc::gen::arbitrary<bool>();
        const double base = point ? QDNull : top + *rc::gen::inRange(0, 5000) * unit;
        // Some rows give their base first.
        records.push_back(!point && *rc::gen::arbitrary<bool>() ? std::pair{base, top} : std::pair{top, base});
        depths.push_back(top);
        if (!point)
            depths.push_back(base);
    }
    std::vector<int> named;
    for (int k = 0; k < count; ++k)
        if (*rc::gen::arbitrary<bool>())
            named.push_back(k);
    RC_PRE(!named.empty());
    const TDepthColumn column(records);
    const QString list = Named(UnplacedWarning(column, named));
    RC_ASSERT(!list.isEmpty());
    static const QRegularExpression run(QStringLiteral("^([0-9.]+)(?:-([0-9.]+))?(?: \\(\\d+ intervals\\))?$"));
    double last = -1;
    int places = -1;  // of every depth named
    for (const QString &part : list.split(QStringLiteral(", "))) {
        const QRegularExpressionMatch match = run.match(part);
        RC_ASSERT(match.hasMatch());
        for (int g = 1; g <= 2; ++g) {
            const QString text = match.captured(g);
            if (text.isEmpty())
                continue;
            const int these = text.contains(u'.') ? int(text.size() - text.indexOf(u'.') - 1) : 0;
            RC_ASSERT(places < 0 || these == places);
            places = these;
            const double depth = text.toDouble();
            RC_ASSERT(std::any_of(depths.begin(), depths.end(), [&](double d) { return std::fabs(d - depth) < 1e-9; }));
        }
        const double from = match.captured(1).toDouble();
        const double to = match.captured(2).isEmpty() ? from : match.captured(2).toDouble();
        RC_ASSERT(from >= last);
        RC_ASSERT(to >= from);
        last = from;
    }
    // No more decimals than the data has: whole depths have none.
    RC_ASSERT(places <= decimals);
}

}  // namespace
