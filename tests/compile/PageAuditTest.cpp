// The page audit: the shipped sample logs and stress data of our own are
// compiled at scales from 1:50 to 1:5000, paged and continuous, and every
// page is drawn column by column on the recording canvas at screen, print
// and fine print resolutions and as the PDF draws it. A page fails when a
// line of text in the body is cut by its clip or the page, when two labels
// of one column overlap, or when a marker (tadpole, water level, point
// symbol) reaches past the body or its column, or when point symbols are
// drawn over one another and no warning of the run says so; a log fails when
// a description or an interval text of its data is drawn on no page and no
// warning names it.

#include "compile/LogDocument.h"
#include "compile/PdfExport.h"
#include "log/PageAudit.h"
#include "log/QDBaseList.h"
#include "log/QDBodyDescription.h"
#include "log/QDBodyItems.h"
#include "log/QDBodyMarkers.h"
#include "log/QDBodyScale.h"
#include "log/QDBodyTexts.h"
#include "log/QDBodyWell.h"
#include "log/UnplacedRecords.h"
#include "platform/PainterCanvas.h"
#include "resources/hxHtmlUnit.h"

#include "compile/SampleTestSupport.h"
#include "compile/TextRunDevice.h"
#include "compile/DrawnTextSupport.h"
#include "data/DataLoader.h"
#include "data/IntervalText.h"
#include "data/QDDataModule.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRegularExpression>

#include <climits>
#include <cmath>

#include <map>
#include <set>

#include <ostream>

using namespace outputtest;

namespace {

// The resolution of a case that draws its pages as the PDF does: at the
// PDF's resolution, within the export margins.
constexpr int kPdf = 0;

struct TAuditCase {
    const char *Commands;  // the sample's command file
    double Scale;          // metres per centimetre: 1:100 is 1
    bool Continuous;
    int Dpi;  // or kPdf
};

std::ostream &operator<<(std::ostream &out, const TAuditCase &c)
{
    out << c.Commands << " 1:" << int(c.Scale * 100) << (c.Continuous ? " continuous " : " paged ");
    return c.Dpi == kPdf ? out << "PDF" : out << c.Dpi << " dpi";
}

// A sensible spread rather than every combination: each sample at a fine, a
// middle and a coarse scale, both page styles, and the three resolutions.
// Stress data made from GB-12: 300 strata in its first metre, a description
// of 2,000 characters and one in Arabic below them; and the same borehole
// cut to half a metre.
const char *const kCrowded = "Crowded.txt";
const char *const kShort = "Short.txt";
// 500 strata in 20 m: at 1:100 the last page is a short one.
const char *const kThin = "Thin.txt";
// A fixture of our own: a 30 m borehole whose long descriptions cross the
// page breaks at 1:50 and 1:100, with notes in an interval-text column (no
// automatic offset), samples and sample numbers every half metre.
const char *const kCrossing = "PB-1.txt";

void CopyPageFixtures(const QString &folder)
{
    const QDir fixtures(TestPaths::Fixtures() + QStringLiteral("/pages"));
    for (const QString &name : fixtures.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(fixtures.filePath(name), folder + u'/' + name)) << name.toStdString();
}

void MakeStressData(const QString &folder)
{
    const auto lithologyRow = [](TBaseDataList &table, double top, double base, const QString &key,
                                 const QString &text) {
        auto row = std::make_unique<TLithologyData>();
        row->Top.SetValue(QString::number(top, 'f', 6));
        row->Base.SetValue(QString::number(base, 'f', 6));
        row->Key = key;
        row->Description = text;
        table.AddData(std::move(row));
    };
    const auto write = [&](const QString &name, double bottom, const std::function<void(TBaseDataList &)> &fill) {
        std::unique_ptr<TQDDataModule> data;
        ASSERT_TRUE(LoadDataFile(folder + QStringLiteral("/GB-12.ldat8"), data));
        TBaseDataList *strata = data->FindDataList(QStringLiteral("Strata"), qdLithology);
        ASSERT_NE(strata, nullptr);
        strata->Clear();
        fill(*strata);
        SaveDataFile(folder + u'/' + name + QStringLiteral(".ldat8"), data.get());
        QFile commands(folder + u'/' + name + QStringLiteral(".txt"));
        ASSERT_TRUE(commands.open(QIODevice::WriteOnly));
        commands.write(QStringLiteral("DATAFILE=%1.ldat8\nFORMATFILE=Geotechnical1.LDFX8\nTOP=0\nBOTTOM=%2\n"
                                      "P1_HDR=1\nP_HDR=1\nPN_HDR=1\nP1_FTR=1\nP_FTR=1\nPN_FTR=1\nMARGIN=0.1\n")
                           .arg(name)
                           .arg(bottom)
                           .toUtf8());
    };
    write(QStringLiteral("Crowded"), 15.5, [&](TBaseDataList &strata) {
        for (int k = 0; k < 300; ++k)
            lithologyRow(strata, k / 300.0, (k + 1) / 300.0, QStringLiteral("Clay"),
                         QStringLiteral("Firm grey clay, layer %1").arg(k + 1));
        QString longText;
        while (longText.size() < 2000)
            longText += QStringLiteral("Stiff fissured silty clay with occasional gravel and shell fragments. ");
        lithologyRow(strata, 1, 9, QStringLiteral("Sandy Clay"), longText.left(2000));
        lithologyRow(strata, 9, 15.5, QStringLiteral("Mudstone"),
                     QStringLiteral("\u0637\u064A\u0646 \u0631\u0645\u0627\u062F\u064A \u0635\u0644\u0628"));
    });
    write(QStringLiteral("Thin"), 20, [&](TBaseDataList &strata) {
        for (int k = 0; k < 500; ++k)
            lithologyRow(strata, k * 0.04, (k + 1) * 0.04, QStringLiteral("Sand"),
                         QStringLiteral("Q%1 loose brown fine sand").arg(k + 1, 3, 10, QChar(u'0')));
    });
    write(QStringLiteral("Short"), 0.5, [&](TBaseDataList &strata) {
        lithologyRow(strata, 0, 0.5, QStringLiteral("Made Ground"), QStringLiteral("Topsoil over brick rubble."));
    });
}

const TAuditCase kCases[] = {
    {"GB-12.txt", 0.5, false, 96},    {"GB-12.txt", 1, false, 300},     {"GB-12.txt", 2, true, 150},
    {"GB-12.txt", 10, false, 150},    {"GB-12.txt", 50, false, 96},     {"MW-3.txt", 0.5, false, 150},
    {"MW-3.txt", 1, true, 96},        {"MW-3.txt", 2, false, 300},      {"MW-3.txt", 10, false, 96},
    {"MW-3.txt", 50, true, 150},      {"Kestrel-1.txt", 2, false, 96},  {"Kestrel-1.txt", 10, false, 300},
    {"Kestrel-1.txt", 10, true, 150}, {"Kestrel-1.txt", 50, false, 96}, {kCrowded, 0.5, false, 150},
    {kCrowded, 1, false, 96},         {kCrowded, 2, true, 300},         {kCrowded, 10, false, 150},
    {kShort, 0.5, false, 96},         {kShort, 1, true, 300},           {kShort, 50, false, 150},
    {"GB-12.txt", 1, false, kPdf},    {"MW-3.txt", 2, false, kPdf},     {"Kestrel-1.txt", 10, false, kPdf},
    {kCrowded, 1, false, kPdf},       {kCrossing, 0.5, false, 300},     {kCrossing, 1, false, 150},
    {kCrossing, 1, false, kPdf},      {kCrossing, 1, true, 96},         {kCrossing, 2, true, 96},
    {kCrossing, 2, false, 150},       {kCrossing, 10, false, 150},      {kCrossing, 10, true, 300},
};

class PageAudit : public SampleTest, public ::testing::WithParamInterface<TAuditCase> {
protected:
    void SetUp() override
    {
        SampleTest::SetUp();
        MakeStressData(folder);
        CopyPageFixtures(folder);
    }

    // Compiles the case's sample; the document, or null with a failure noted.
    std::unique_ptr<TCommands> Compile(const TAuditCase &c)
    {
        return CompileSample(QString::fromUtf8(c.Commands),
                             {QStringLiteral("INCHES=N"), QStringLiteral("SCALE=%1").arg(c.Scale),
                              QStringLiteral("CONTINUOUS=%1").arg(c.Continuous ? u'Y' : u'N'),
                              QStringLiteral("SAVEFILE=audit.QDT8")});
    }
};

// What a description column shows of its data over all pages: the lines it
// drew, each with its white space made single.
using TDrawnLines = std::map<const TQDBase *, QStringList>;

// The texts of the data (descriptions, interval texts) that no page draws,
// unless the run warned of that column's kind of texts: a text counts as
// drawn when the column's lines, read in order, hold all of it.
QStringList UndrawnTexts(TQDBaseList &log, const TDrawnLines &drawn, const QStringList &warnings)
{
    QStringList undrawn;
    for (int i = 0; i < log.Count(); ++i) {
        const auto *column = dynamic_cast<const TQDBodyRect *>(log.Items(i));
        const auto *report = dynamic_cast<const TPlacementReport *>(log.Items(i));
        if (!column || !report)
            continue;
        const QString named = QStringLiteral("The %1 of ").arg(report->UnplacedWording().Items);
        if (std::any_of(warnings.begin(), warnings.end(), [&](const QString &w) { return w.contains(named); }))
            continue;
        // The column's lines in drawing order as one text, without the white
        // space that wrapping adds or takes away.
        const QString shown = WithoutSpaces((drawn.count(column) ? drawn.at(column) : QStringList()).join(QString()));
        for (qsizetype record = 0; record < column->Records().Count(); ++record) {
            const QString text = DataText(*column, record);
            if (!text.isEmpty() && !shown.contains(WithoutSpaces(text)))
                undrawn << column->ClassName() + QStringLiteral(": '%1' drawn nowhere, no warning").arg(text.left(40));
        }
    }
    return undrawn;
}

// What one column draws on one page, and what is wrong with it.
QStringList AuditColumn(TQDBase &object, TQDDraw &draw, RecordingCanvas &canvas, const QRect &page, TDrawnLines &drawn,
                        const QStringList &warnings)
{
    canvas.Clear();
    canvas.RemoveClipRegion();
    object.Draw(draw);
    canvas.RemoveClipRegion();
    QStringList faults;
    for (const pageaudit::TDrawnText &text : pageaudit::VisibleTexts(canvas, page))
        drawn[&object] << text.Text.simplified();
    const TRect &b = draw.BodyRect;
    const QRect body(b.Left, b.Top, b.Right - b.Left, b.Bottom - b.Top);
    const QString kind = object.ClassName();
    for (const QString &cut : pageaudit::CutTexts(canvas, page))
        faults << kind + QStringLiteral(": text cut ") + cut;
    // Labels of one column: depth scales, bar values, sample labels, the
    // well construction's descriptions and the texts of interval-text columns.
    const bool labels = dynamic_cast<TQDScaleBar *>(&object) || dynamic_cast<TQDHistText *>(&object) ||
                        dynamic_cast<TQDTextColumn *>(&object) || dynamic_cast<TQDWellColumn *>(&object) ||
                        dynamic_cast<TQDIntervaltext *>(&object);
    if (labels)
        for (const QString &pair : pageaudit::OverlappingTexts(canvas, page.left(), page.right() + 1))
            faults << kind + QStringLiteral(": labels overlap ") + pair;
    // Symbols drawn over one another read as one black bar: only a warning
    // of the run makes that acceptable.
    if (auto *symbols = dynamic_cast<TQDSymbolColumn *>(&object)) {
        const bool warned = std::any_of(warnings.begin(), warnings.end(), [](const QString &warning) {
            return warning.contains(QStringLiteral("The symbols of "));
        });
        const std::vector<int> overlapping = symbols->OverlappingPointSymbols(draw);
        if (!overlapping.empty() && !warned)
            faults << kind +
                          QStringLiteral(": %1 symbols drawn over the one above, no warning").arg(overlapping.size());
    }
    const bool marker = dynamic_cast<TQDTadpole *>(&object) || dynamic_cast<TqdAquifer *>(&object);
    // The rows of the marks' depths: a mark is drawn at its depth, never moved.
    std::set<int> markRows;
    if (marker) {
        const TRecordView records = static_cast<TQDBodyRect &>(object).Records();
        for (int i = 0; i < records.Count(); ++i)
            markRows.insert(draw.DepthToPixels(records.Double(i, 0)));
    }
    for (const TCanvasRecord &record : canvas.Records()) {
        const TShapeOp *shape = record.As<TShapeOp>();
        if (!shape)
            continue;
        // The level triangles and the tadpoles' heads (their grids are cut
        // at the body like every grid).
        const bool glyph = (dynamic_cast<TqdAquifer *>(&object) && shape->Kind == TShapeKind::Polygon) ||
                           (dynamic_cast<TQDTadpole *>(&object) && shape->Kind == TShapeKind::Ellipse &&
                            shape->Box().Right - shape->Box().Left > 4);  // not a dot of a dotted grid line
        if (marker && glyph) {
            // A mark that reaches past the body is cut there (and shown on
            // the next page too), at its depth: a tadpole's head is centred
            // on it, a water level's tip lies on it.
            if (!record.State.Clip || !record.State.Clip->subtracted(QRegion(body.adjusted(-1, -1, 1, 1))).isEmpty())
                faults << kind + QStringLiteral(": marker drawn outside the body");
            const TRect box = shape->Box();
            const int row = shape->Kind == TShapeKind::Ellipse ? (box.Top + box.Bottom) / 2 : shape->Points[0].Y;
            if (!markRows.count(row))
                faults << kind + QStringLiteral(": marker off its depth at row %1").arg(row);
        }
        if (dynamic_cast<TQDSymbolColumn *>(&object) && record.State.Clip &&
            !record.State.Clip->subtracted(QRegion(body.adjusted(-1, -1, 1, 1))).isEmpty())
            faults << kind + QStringLiteral(": symbol drawn outside the body");
    }
    return faults;
}

TEST_P(PageAudit, EveryPageShowsWholeTextsLabelsApartAndMarkersInside)
{
    const TAuditCase c = GetParam();
    std::unique_ptr<TCommands> commands = Compile(c);
    TLogDocument *log = commands->Document();
    ASSERT_NE(log, nullptr);
    log->RefreshLibraries();
    const std::unique_ptr<TLVPages> pages = log->CalculatePages();
    // The PDF draws each page at its resolution inside the export margins.
    const bool pdf = c.Dpi == kPdf;
    const int dpi = pdf ? DNA().PdfDpi : c.Dpi;
    const int xMargin = pdf ? DNA().ExportXMargin : 0;
    const int yMargin = pdf ? DNA().ExportYMargin : 0;
    const QSize size =
        pdf ? PdfPageSize(*log, dpi)
            : QSize(MulDiv(log->ScreenDraw().fPageWidth, dpi, 1000), MulDiv(log->ScreenDraw().fPageHeight, dpi, 1000));
    const int xm = MulDiv(xMargin, dpi, 1000);
    const int ym = MulDiv(yMargin, dpi, 1000);
    const QRect page(xm, ym, size.width(), size.height());
    QStringList faults;
    TDrawnLines drawn;
    for (int index = 0; index < pages->Count(); ++index) {
        RecordingCanvas canvas(dpi);
        canvas.SetDeviceBounds(QRect(0, 0, size.width() + 2 * xm, size.height() + 2 * ym));
        canvas.SetFontPPI(dpi);
        TQDDraw draw = log->PageDraw(canvas, dpi, *pages, index, {xm, ym, xm + size.width(), ym + size.height()},
                                     xMargin, yMargin);
        draw.SetBodyClipRegions(draw.CurrPageRect);
        for (int i = 0; i < log->Log().Count(); ++i) {
            TQDBase &object = *log->Log().Items(i);
            if (object.LocID != liBody)
                continue;
            for (const QString &fault : AuditColumn(object, draw, canvas, page, drawn, commands->warnings))
                faults << QStringLiteral("page %1: ").arg(index + 1) + fault;
        }
        draw.DeleteBodyClipRegions();
    }
    faults << UndrawnTexts(log->Log(), drawn, commands->warnings);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults, first:\n"
                                  << faults.mid(0, 12).join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Samples, PageAudit, ::testing::ValuesIn(kCases));

class OneLayoutEverywhere : public SampleTest, public ::testing::WithParamInterface<const char *> {
protected:
    void SetUp() override
    {
        SampleTest::SetUp();
        MakeStressData(folder);
        CopyPageFixtures(folder);
    }
};

// The number the warnings give of the descriptions they name ("The
// descriptions of 3 of 60 intervals ..."), 0 when none.
int NamedDescriptions(const QStringList &warnings)
{
    static const QRegularExpression named(QStringLiteral("The descriptions of (\\d+) of "));
    int count = 0;
    for (const QString &warning : warnings)
        if (const QRegularExpressionMatch match = named.match(warning); match.hasMatch())
            count += match.captured(1).toInt();
    return count;
}

// Every output of one run shows the same descriptions, whatever its
// resolution: the pictures at every resolution from 60 to 600 dpi and the
// PDF. Each description is drawn whole or named in the run's warning, and on
// the page of the log's base no line of text reaches the base line.
TEST_P(OneLayoutEverywhere, EveryResolutionAndThePdfShowTheSameDescriptions)
{
    std::unique_ptr<TCommands> commands =
        CompileSample(QString::fromUtf8(GetParam()),
                      {QStringLiteral("INCHES=N"), QStringLiteral("SCALE=1"), QStringLiteral("CONTINUOUS=N"),
                       QStringLiteral("SAVEFILE=one.QDT8")});
    TLogDocument *log = commands->Document();
    ASSERT_NE(log, nullptr);
    log->RefreshLibraries();
    const std::unique_ptr<TLVPages> pages = log->CalculatePages();
    std::vector<TQDLithologyDescription *> columns;
    for (int i = 0; i < log->Log().Count(); ++i)
        if (auto *column = dynamic_cast<TQDLithologyDescription *>(log->Log().Items(i));
            column && column->PlotDescription)
            columns.push_back(column);
    ASSERT_FALSE(columns.empty());
    const int named = NamedDescriptions(commands->warnings);

    std::vector<int> outputs;
    for (int dpi = 60; dpi <= 600; dpi += 10)
        outputs.push_back(dpi);
    outputs.push_back(kPdf);
    QString firstShown;
    QStringList faults;
    for (int output : outputs) {
        const bool pdf = output == kPdf;
        const int dpi = pdf ? DNA().PdfDpi : output;
        const QString name = pdf ? QStringLiteral("the PDF") : QStringLiteral("%1 dpi").arg(dpi);
        const int xm = pdf ? MulDiv(DNA().ExportXMargin, dpi, 1000) : 0;
        const int ym = pdf ? MulDiv(DNA().ExportYMargin, dpi, 1000) : 0;
        const QSize size(MulDiv(log->ScreenDraw().fPageWidth, dpi, 1000),
                         MulDiv(log->ScreenDraw().fPageHeight, dpi, 1000));
        std::map<const TQDLithologyDescription *, QString> shown;
        for (int index = 0; index < pages->Count(); ++index) {
            TTextRunDevice device(dpi, size + QSize(2 * xm, 2 * ym));
            {
                PainterCanvas canvas(device);
                canvas.SetDpi(dpi, dpi);
                TQDDraw draw =
                    log->PageDraw(canvas, dpi, *pages, index, {xm, ym, xm + size.width(), ym + size.height()},
                                  pdf ? DNA().ExportXMargin : 0, pdf ? DNA().ExportYMargin : 0);
                draw.SetBodyClipRegions(draw.CurrPageRect);
                const bool basePage = draw.CurrPage.Base >= draw.TotalDepth;
                const int baseRow = draw.DepthToPixels(draw.TotalDepth);
                for (TQDLithologyDescription *column : columns) {
                    device.Runs().clear();
                    column->Draw(draw);
                    for (const TTextRunEngine::TRun &run : device.Runs()) {
                        if (!run.Shown || run.Text.trimmed().isEmpty())
                            continue;
                        shown[column] += run.Text;
                        if (basePage && std::ceil(run.Box.bottom() - 0.01) > baseRow)
                            faults << QStringLiteral("%1, page %2: '%3' reaches row %4, the base line is row %5")
                                          .arg(name)
                                          .arg(index + 1)
                                          .arg(run.Text.left(30))
                                          .arg(run.Box.bottom())
                                          .arg(baseRow);
                    }
                }
                draw.DeleteBodyClipRegions();
            }
        }
        // The descriptions drawn whole, one record after another.
        QString drawnHere;
        int undrawn = 0;
        QString firstUndrawn;
        for (TQDLithologyDescription *column : columns) {
            const QString text = WithoutSpaces(shown[column]);
            for (qsizetype record = 0; record < column->Records().Count(); ++record) {
                const QString description = WithoutSpaces(DataText(*column, record));
                if (description.isEmpty())
                    continue;
                if (text.contains(description)) {
                    drawnHere += QString::number(record) + u' ';
                } else {
                    ++undrawn;
                    if (firstUndrawn.isNull())
                        firstUndrawn = DataText(*column, record).left(50);
                }
            }
        }
        if (undrawn != named)
            faults << QStringLiteral("%1: %2 descriptions not drawn (the first '%3'), the warning names %4")
                          .arg(name)
                          .arg(undrawn)
                          .arg(firstUndrawn)
                          .arg(named);
        if (firstShown.isNull())
            firstShown = drawnHere;
        else if (drawnHere != firstShown)
            faults << QStringLiteral("%1 shows other descriptions than 60 dpi").arg(name);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults, first:\n"
                                  << faults.mid(0, 12).join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(StressLogs, OneLayoutEverywhere,
                         ::testing::Values("GB-12.txt", kCrowded, kShort, kThin, kCrossing));

}  // namespace
