// The page audit: the shipped sample logs and stress data of our own are
// compiled at scales from 1:50 to 1:5000, paged and continuous, and every
// page is drawn column by column on the recording canvas at screen, print
// and fine print resolutions. A page fails when a line of text in the body is
// cut by its clip or the page, when two labels of a depth scale overlap, or
// when a marker (tadpole, water level, point symbol) reaches past the body
// or its column.

#include "compile/BatchNotices.h"
#include "compile/CmdLineBatch.h"
#include "compile/LogDocument.h"
#include "log/PageAudit.h"
#include "log/QDBaseList.h"
#include "log/QDBodyItems.h"
#include "log/QDBodyMarkers.h"
#include "log/QDBodyScale.h"

#include "compile/OutputTestSupport.h"
#include "data/DataLoader.h"
#include "data/IntervalText.h"
#include "data/QDDataModule.h"

#include <ostream>

using namespace outputtest;

namespace {

struct TAuditCase {
    const char *Commands;  // the sample's command file
    double Scale;          // metres per centimetre: 1:100 is 1
    bool Continuous;
    int Dpi;
};

std::ostream &operator<<(std::ostream &out, const TAuditCase &c)
{
    return out << c.Commands << " 1:" << int(c.Scale * 100) << (c.Continuous ? " continuous " : " paged ") << c.Dpi
               << " dpi";
}

// A sensible spread rather than every combination: each sample at a fine, a
// middle and a coarse scale, both page styles, and the three resolutions.
// Stress data made from GB-12: 300 strata in its first metre, a description
// of 2,000 characters and one in Arabic below them; and the same borehole
// cut to half a metre.
const char *const kCrowded = "Crowded.txt";
const char *const kShort = "Short.txt";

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
    write(QStringLiteral("Short"), 0.5, [&](TBaseDataList &strata) {
        lithologyRow(strata, 0, 0.5, QStringLiteral("Made Ground"), QStringLiteral("Topsoil over brick rubble."));
    });
}

const TAuditCase kCases[] = {
    {"GB-12.txt", 0.5, false, 96},     {"GB-12.txt", 1, false, 300},     {"GB-12.txt", 2, true, 150},
    {"GB-12.txt", 10, false, 150},     {"GB-12.txt", 50, false, 96},     {"MW-3.txt", 0.5, false, 150},
    {"MW-3.txt", 1, true, 96},         {"MW-3.txt", 2, false, 300},      {"MW-3.txt", 10, false, 96},
    {"MW-3.txt", 50, true, 150},       {"Kestrel-1.txt", 2, false, 96},  {"Kestrel-1.txt", 10, false, 300},
    {"Kestrel-1.txt", 10, true, 150},  {"Kestrel-1.txt", 50, false, 96},
    {kCrowded, 0.5, false, 150},       {kCrowded, 1, false, 96},         {kCrowded, 2, true, 300},
    {kCrowded, 10, false, 150},        {kShort, 0.5, false, 96},         {kShort, 1, true, 300},
    {kShort, 50, false, 150},
};

class PageAudit : public OutputTest, public ::testing::WithParamInterface<TAuditCase> {
protected:
    void SetUp() override
    {
        OutputTest::SetUp();
        installUiServices(std::make_unique<TBatchUiServices>());
        UseShippedLibraries();
        folder = CopySamples();
        MakeStressData(folder);
    }

    // Compiles the case's sample; the document, or null with a failure noted.
    std::unique_ptr<TCommands> Compile(const TAuditCase &c)
    {
        const QString file = CommandsWithoutOutputs(
            folder + u'/' + QString::fromUtf8(c.Commands), QStringLiteral("audit.txt"),
            {QStringLiteral("INCHES=N"), QStringLiteral("SCALE=%1").arg(c.Scale),
             QStringLiteral("CONTINUOUS=%1").arg(c.Continuous ? u'Y' : u'N'),
             QStringLiteral("SAVEFILE=audit.QDT8")});
        auto commands = std::make_unique<TCommands>(file);
        commands->ParseBatchFile();
        EXPECT_TRUE(commands->ProcessCommands()) << commands->errors.join(u'\n').toStdString();
        return commands;
    }

    QString folder;
};

// What one column draws on one page, and what is wrong with it.
QStringList AuditColumn(TQDBase &object, TQDDraw &draw, RecordingCanvas &canvas, const QRect &page)
{
    canvas.Clear();
    canvas.RemoveClipRegion();
    object.Draw(draw);
    canvas.RemoveClipRegion();
    QStringList faults;
    const TRect &b = draw.BodyRect;
    const QRect body(b.Left, b.Top, b.Right - b.Left, b.Bottom - b.Top);
    const QString kind = object.ClassName();
    for (const QString &cut : pageaudit::CutTexts(canvas, page))
        faults << kind + QStringLiteral(": text cut ") + cut;
    if (dynamic_cast<TQDScaleBar *>(&object))
        for (const QString &pair : pageaudit::OverlappingTexts(canvas, page.left(), page.right() + 1))
            faults << kind + QStringLiteral(": labels overlap ") + pair;
    const bool marker = dynamic_cast<TQDTadpole *>(&object) || dynamic_cast<TqdAquifer *>(&object);
    for (const TCanvasRecord &record : canvas.Records()) {
        const TShapeOp *shape = record.As<TShapeOp>();
        if (!shape)
            continue;
        // The level triangles and the tadpoles' heads (their grids are cut
        // at the body like every grid).
        const bool glyph = (dynamic_cast<TqdAquifer *>(&object) && shape->Kind == TShapeKind::Polygon) ||
                           (dynamic_cast<TQDTadpole *>(&object) && shape->Kind == TShapeKind::Ellipse &&
                            shape->Box().Right - shape->Box().Left > 4);  // not a dot of a dotted grid line
        if (marker && glyph)
            for (const TPoint &p : shape->Points)
                if (!body.adjusted(-1, -1, 1, 1).contains(p.X, p.Y))
                    faults << kind + QStringLiteral(": marker outside the body at %1,%2 (body %3..%4)").arg(p.X).arg(p.Y).arg(body.top()).arg(body.bottom());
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
    const int w = MulDiv(log->ScreenDraw().fPageWidth, c.Dpi, 1000);
    const int h = MulDiv(log->ScreenDraw().fPageHeight, c.Dpi, 1000);
    const QRect page(0, 0, w, h);
    QStringList faults;
    for (int index = 0; index < pages->Count(); ++index) {
        RecordingCanvas canvas(c.Dpi);
        canvas.SetDeviceBounds(page);
        canvas.SetFontPPI(c.Dpi);
        TQDDraw draw = log->PageDraw(canvas, c.Dpi, *pages, index, {0, 0, w, h}, 0, 0);
        draw.SetBodyClipRegions(draw.CurrPageRect);
        for (int i = 0; i < log->Log().Count(); ++i) {
            TQDBase &object = *log->Log().Items(i);
            if (object.LocID != liBody)
                continue;
            for (const QString &fault : AuditColumn(object, draw, canvas, page))
                faults << QStringLiteral("page %1: ").arg(index + 1) + fault;
        }
        draw.DeleteBodyClipRegions();
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults, first:\n"
                                  << faults.mid(0, 12).join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Samples, PageAudit, ::testing::ValuesIn(kCases));

}  // namespace
