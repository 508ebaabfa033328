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
        const TQDDraw log = draw;
        const std::vector<int> named = report->UnplacedRecords(draw);
        draw = log;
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

}  // namespace
