// Every column that thins or leaves out values where they would run into one
// another names the ones it leaves out, so that the run's warning counts
// them: drawn page by page, the values a crowded column shows and the
// records its placement report names are all of its records, none of them
// both.

#include "log/BodyColumnFixture.h"
#include "log/PageAudit.h"

#include "log/QDBodyItems.h"
#include "log/QDBodyTexts.h"
#include "log/UnplacedRecords.h"

#include <QRegularExpression>

#include <functional>
#include <set>

namespace {

// Two pages of 100 depth units each; values crowd both, and the break
// between them.
struct HiddenValues : BodyColumnFixture {
    HiddenValues()
    {
        draw.TotalDepth = 200;
        draw.PageBreaks = {100};
    }

    // The records whose value "V<record>" some page shows.
    std::set<int> ShownRecords(TQDBase &column)
    {
        static const QRegularExpression value(QStringLiteral("\\bV(\\d+)\\b"));
        std::set<int> shown;
        for (const auto &[top, base] : {std::pair{0.0, 100.0}, std::pair{100.0, 200.0}}) {
            SetPage(top, base, top == 0, base == draw.TotalDepth);
            Recording(column);
            const QRect page(0, 0, 850, draw.CurrPageRect.Bottom);
            for (const pageaudit::TDrawnText &text : pageaudit::VisibleTexts(canvas, page))
                for (auto match = value.globalMatch(text.Text); match.hasNext();)
                    shown.insert(match.next().captured(1).toInt());
        }
        return shown;
    }
};

// The values of a column kind in "V<record>" texts at the given depths:
// intervals from each depth to depth + length, or points without a length.
struct TCrowdedKind {
    const char *Name;
    double Length;
    std::function<std::unique_ptr<TQDBodyRect>(HiddenValues &, const std::vector<double> &, double)> Make;
};

QString Value(int record)
{
    return QStringLiteral("V%1").arg(record);
}

const TCrowdedKind kKinds[] = {
    {"sample numbers (point texts)", 0,
     [](HiddenValues &f, const std::vector<double> &depths, double) {
         auto column = f.Column<TQDTextColumn>();
         for (size_t k = 0; k < depths.size(); ++k) {
             AppendDouble(column->Data, depths[k]);
             column->DText << Value(int(k));
         }
         return std::unique_ptr<TQDBodyRect>(std::move(column));
     }},
    {"N values (bar values)", 0.05,
     [](HiddenValues &f, const std::vector<double> &depths, double length) {
         auto column = f.Column<TQDHistText>();
         for (size_t k = 0; k < depths.size(); ++k) {
             AppendDoubles(column->Data, {depths[k], depths[k] + length});
             column->DText << Value(int(k));
         }
         return std::unique_ptr<TQDBodyRect>(std::move(column));
     }},
    {"interval texts", 0.05,
     [](HiddenValues &f, const std::vector<double> &depths, double length) {
         auto column = f.Column<TQDIntervaltext>();
         for (size_t k = 0; k < depths.size(); ++k) {
             AppendDoubles(column->Data, {depths[k], depths[k] + length});
             column->DText << Value(int(k));
         }
         return std::unique_ptr<TQDBodyRect>(std::move(column));
     }},
};

// Forty values in one depth unit (a line is about one unit tall), forty
// across the page break, and a lone one on each page.
std::vector<double> CrowdedDepths()
{
    std::vector<double> depths{50};
    for (int k = 0; k < 40; ++k)
        depths.push_back(10 + k * 0.025);
    for (int k = 0; k < 40; ++k)
        depths.push_back(99 + k * 0.05);
    depths.push_back(150);
    return depths;
}

TEST_F(HiddenValues, EveryValueIsShownOrNamedForEachColumnKind)
{
    const std::vector<double> depths = CrowdedDepths();
    for (const TCrowdedKind &kind : kKinds) {
        std::unique_ptr<TQDBodyRect> column = kind.Make(*this, depths, kind.Length);
        auto *report = dynamic_cast<TPlacementReport *>(column.get());
        if (!report) {
            ADD_FAILURE() << kind.Name << " names nothing it leaves out";
            continue;
        }
        const std::set<int> shown = ShownRecords(*column);
        // Named for any reason: thinned, or (bar values) under the bar of a
        // later test over the same depths.
        const TQDDraw log = draw;
        std::vector<int> named;
        for (const TUnplacedGroup &group : report->UnplacedGroups(draw))
            named.insert(named.end(), group.Records.begin(), group.Records.end());
        draw = log;
        EXPECT_EQ(std::set<int>(named.begin(), named.end()).size(), named.size()) << kind.Name << ": named twice";
        EXPECT_LT(shown.size(), depths.size()) << kind.Name << ": the fixture crowds nothing";
        EXPECT_EQ(shown.size() + named.size(), depths.size()) << kind.Name;
        EXPECT_EQ(report->PlacedRecordCount(), int(depths.size())) << kind.Name;
        for (int record : named)
            EXPECT_FALSE(shown.count(record)) << kind.Name << ": " << record << " is shown and named";
    }
}

TEST_F(HiddenValues, BarValuesLeftOutAreNamedAtTheDatasPrecision)
{
    auto values = Column<TQDHistText>();
    AppendDoubles(values->Data, {0.02, 0.5});
    AppendDoubles(values->Data, {0.5, 1});
    values->DText << QStringLiteral("12") << QStringLiteral("14");
    EXPECT_EQ(values->UnplacedRecords(draw), std::vector<int>{1});
    EXPECT_EQ(UnplacedWarning(*values, {0, 1}),
              QStringLiteral("The bar values of 2 of 2 intervals (0.02-1.00 (2 intervals)) would run into the value "
                             "above them at this scale and are not drawn: choose a larger scale or a smaller font"));
}

// Tests the log's depth range cuts, rows without a base and tests repeated
// over the same depths: each value is shown beside the part of its bar the
// log draws, where no later test's bar is drawn over it, or named with its
// reason; never both, and the warnings count every row.
TEST_F(HiddenValues, BarValuesOutsideTheirPlaceAreShownBesideTheirBarOrNamed)
{
    draw.StartDepth = 10;
    draw.TotalDepth = 190;
    const struct {
        const char *name;
        std::vector<std::pair<double, double>> tests;  // in the order the bars are drawn
        std::set<int> shown;
        const char *reason;  // of those not shown
    } cases[] = {
        {"a test running past the log's base", {{189.8, 190.25}}, {0}, ""},
        {"a test starting above the log's top", {{9.8, 10.25}}, {0}, ""},
        {"a test wholly below the log's base",
         {{150, 150.45}, {195, 195.45}},
         {0},
         "lie outside the log's depth range"},
        {"a test wholly above the log's top", {{2, 2.45}, {50, 50.45}}, {1}, "lie outside the log's depth range"},
        {"a row without its base", {{40, QDNull}, {50, 50.45}}, {1}, "have no base depth"},
        {"a re-test of the same depths", {{120, 120.45}, {120, 120.45}}, {1}, "lie under the bar of a later test"},
        {"a re-test a little deeper", {{120, 120.45}, {120.1, 120.55}}, {1}, "lie under the bar of a later test"},
        {"a test of no thickness", {{60, 60}}, {0}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto values = Column<TQDHistText>();
        for (size_t k = 0; k < c.tests.size(); ++k) {
            AppendDoubles(values->Data, {c.tests[k].first, c.tests[k].second});
            values->DText << Value(int(k));
        }
        std::set<int> shown;
        static const QRegularExpression value(QStringLiteral("\\bV(\\d+)\\b"));
        for (const auto &[top, base] : {std::pair{10.0, 100.0}, std::pair{100.0, 190.0}}) {
            SetPage(top, base, top == 10, base == draw.TotalDepth);
            Recording(*values);
            for (const pageaudit::TDrawnText &text :
                 pageaudit::VisibleTexts(canvas, QRect(0, 0, 850, draw.CurrPageRect.Bottom))) {
                for (auto match = value.globalMatch(text.Text); match.hasNext();) {
                    const int record = match.next().captured(1).toInt();
                    shown.insert(record);
                    // Beside the part of its bar the page shows.
                    const double top = std::max(c.tests[size_t(record)].first, draw.CurrPage.Top);
                    const double base = std::min(c.tests[size_t(record)].second, draw.CurrPage.Base);
                    EXPECT_GE(text.Box.bottom(), Row(top)) << record;
                    EXPECT_LE(text.Box.top(), Row(base)) << record;
                }
            }
        }
        EXPECT_EQ(shown, c.shown);
        const TQDDraw log = draw;
        const QStringList warnings = UnplacedWarnings(*values, draw);
        draw = log;
        for (size_t k = 0; k < c.tests.size(); ++k)
            if (!shown.count(int(k))) {
                ASSERT_EQ(warnings.size(), 1) << warnings.join(u'\n').toStdString();
                EXPECT_TRUE(warnings.front().contains(QStringLiteral("The bar values of %1 of %2 intervals")
                                                          .arg(c.tests.size() - c.shown.size())
                                                          .arg(c.tests.size())))
                    << warnings.front().toStdString();
                EXPECT_TRUE(warnings.front().contains(QString::fromLatin1(c.reason))) << warnings.front().toStdString();
            }
        if (c.shown.size() == c.tests.size()) {
            EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
        }
    }
}

}  // namespace
