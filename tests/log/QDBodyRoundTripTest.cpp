#include "log/BodyColumnFixture.h"

#include "log/QDBaseList.h"
#include "log/QDBodyCross.h"
#include "log/QDBodyCurves.h"
#include "log/QDBodyDescription.h"
#include "log/QDBodyItems.h"
#include "log/QDBodyLithology.h"
#include "log/QDBodyMarkers.h"
#include "log/QDBodyScale.h"
#include "log/QDBodyTexts.h"
#include "log/QDBodyWell.h"

#include <QBuffer>
#include <QImage>

#include <functional>
#include <limits>

namespace {

// One column of every kind, with data and settings that make it draw.
std::vector<std::unique_ptr<TQDBase>> EveryColumn()
{
    std::vector<std::unique_ptr<TQDBase>> columns;
    auto place = [&](auto column, int left, int right) {
        column->SetRect({left * 10, 0, right * 10, 1000});
        column->SetVisible(true);
        column->Border = true;
        auto *raw = column.get();
        columns.push_back(std::move(column));
        return raw;
    };

    auto *curve = place(std::make_unique<TQDCurve>(), 100, 300);
    curve->ScaleStyle = ssAutomatic;
    curve->Linear = true;
    curve->LeftMin = true;
    curve->Style = 5;
    curve->Symbol_size = 10;
    curve->WrapStyle = 2;
    curve->Legend.enabled = true;
    curve->Legend.depth_interval = 20;
    curve->HorzGrid.plotted = curve->VertGrid.plotted = true;
    for (int i = 0; i < 50; ++i)
        AppendDoubles(curve->Data, {i * 2.5, i % 7 == 3 ? QDNull : 10 + (i * 37) % 90});
    curve->UpdateDataRange();

    auto *bars = place(std::make_unique<TQDHistogram>(), 300, 400);
    bars->ScaleStyle = ssAutomatic;
    bars->linear = true;
    bars->ValueColor = true;
    bars->minColor = 0xFF0000;
    bars->maxColor = 0x0000FF;
    for (int i = 0; i < 10; ++i)
        AppendDoubles(bars->Data, {i * 10.0, i * 10.0 + 8, double(i * i)});
    bars->UpdateDataRange();

    auto *cross = place(std::make_unique<TQDCrossFill>(), 400, 500);
    cross->ScaleStyle_1 = cross->ScaleStyle_2 = ssAutomatic;
    cross->Linear_1 = cross->Linear_2 = true;
    cross->BrushStyle_1 = bsDiagCross;
    cross->PlotLine_1 = cross->PlotLine_2 = true;
    for (int i = 0; i < 20; ++i) {
        AppendDoubles(cross->Data1, {i * 5.0, double(i % 5)});
        AppendDoubles(cross->Data2, {i * 5.0, double((i * 3) % 7)});
    }
    cross->UpdateDataRanges();

    auto *lines = place(std::make_unique<TQDHorzLIne>(), 500, 550);
    lines->AutoInterval = true;
    lines->Interval = 25;
    lines->LineAmp = 2;
    AppendDoubles(lines->Data, {33, 38});
    lines->DText << QStringLiteral("1/2/255/0");

    auto *lithology = place(std::make_unique<TQDLithologyPattern>(), 550, 600);
    lithology->Profile = true;
    lithology->ProfileRightVal = 10;
    for (int i = 0; i < 5; ++i) {
        AppendDoubles(lithology->Data, {i * 20.0, i * 20.0 + 20, 0});
        lithology->DText << (i % 2 ? QStringLiteral("SAND") : QStringLiteral("CLAY"));
        lithology->Contacts << (i % 2 ? QStringLiteral("2/1/255/1.5") : QString());
        AppendDoubles(lithology->ProfileStream, {i * 20.0, double(i * 2)});
    }

    auto *description = place(std::make_unique<TQDLithologyDescription>(), 600, 700);
    description->PlotKeyword = description->PlotDescription = description->DrawLines = true;
    description->AutoOffset = description->MoveUp = true;
    description->IntTop = description->IntBase = description->Thickness = true;
    description->IntSeparator = QStringLiteral(" - ");
    for (int i = 0; i < 6; ++i) {
        AppendDoubles(description->Data, {i * 15.0, i == 3 ? QDNull : i * 15.0 + 15, 0});
        description->DText << QStringLiteral("SAND") << QStringLiteral("grey, fine to medium grained, some silt");
        description->Contacts << QStringLiteral("0/1/0/0");
    }

    auto *fill = place(std::make_unique<TQDFillColumn>(), 700, 720);
    AppendDoubles(fill->Data, {10, 20});
    AppendDoubles(fill->Data, {20, 30});
    fill->DText << QStringLiteral("SAND") << QStringLiteral("other");

    auto *percent = place(std::make_unique<TQDPercent>(), 720, 760);
    percent->Names << QStringLiteral("SAND") << QStringLiteral("CLAY");
    AppendDoubles(percent->Data, {10, 40, 30, 70});

    auto *scale = place(std::make_unique<TQDScaleBar>(), 760, 770);
    scale->Border = false;
    scale->MajTickInc = 20;
    scale->MinTickInc = 5;
    scale->MajTickLeft = -8;
    scale->MinTickLeft = -4;
    scale->PlotLabels = true;
    scale->LblLocation = llBoth;
    scale->LblAngle = 90;
    scale->ScaleStyle = sbSurvey;
    AppendDoubles(scale->Data, {0, 10, -90});
    AppendDoubles(scale->Data, {50, 10, -80});

    auto *texts = place(std::make_unique<TQDTextColumn>(), 770, 820);
    texts->DepthAlign = 1;
    AppendDouble(texts->Data, 25);
    texts->DText << QStringLiteral("<b>note</b> one");

    auto *symbols = place(std::make_unique<TQDSymbolColumn>(), 820, 840);
    TSymbolRec symbol;
    symbol.SetNumber(1);
    AppendDoubles(symbols->Data, {30, QDNull});
    TQDSymbolColumn::AppendSymbol(symbols->Data, symbol);
    AppendDouble(symbols->Data, 0.1);

    auto *pictures = place(std::make_unique<TQDBitmapColumn>(), 100, 200);
    pictures->Imbed = true;
    pictures->Frame = true;
    QImage picture(8, 16, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QBuffer buffer(&pictures->ImbeddedPicts);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    pictures->AddRecord(60, 70, 2, -1, 0, 0, pictures->ImbeddedPicts.size());

    auto *well = place(std::make_unique<TQDWellColumn>(), 200, 400);
    well->Diameter = 10;
    well->PlotText = well->PlotLeaders = well->Arrows = true;
    well->Split = 50;
    AppendDoubles(well->Data, {0, 40, 4, 8, 0});
    AppendDoubles(well->Data, {40, 90, 0, 10, 1});
    well->DText << QStringLiteral("SAND") << QStringLiteral("gravel pack") << QStringLiteral("CLAY")
                << QStringLiteral("seal");

    auto *values = place(std::make_unique<TQDHistText>(), 400, 450);
    values->OpaqueBG = true;
    AppendDoubles(values->Data, {10, 20});
    values->DText << QStringLiteral("12.5");

    auto *vertical = place(std::make_unique<TQDVerticalText>(), 450, 480);
    vertical->Arrows = true;
    AppendDoubles(vertical->Data, {20, 70});
    vertical->DText << QStringLiteral("formation");

    auto *intervals = place(std::make_unique<TQDIntervaltext>(), 480, 560);
    intervals->SampleBox = intervals->AutoOffset = true;
    intervals->VAlign = 1;
    intervals->HAlign = 2;
    AppendDoubles(intervals->Data, {10, 12});
    AppendDoubles(intervals->Data, {11, 40});
    intervals->DText << QStringLiteral("first") << QStringLiteral("second");

    auto *tadpoles = place(std::make_unique<TQDTadpole>(), 560, 650);
    tadpoles->Scale = true;
    tadpoles->MinSize = 0.05;
    tadpoles->MaxSize = 0.2;
    tadpoles->ValueColor = true;
    for (int i = 0; i < 5; ++i) {
        AppendDoubles(tadpoles->Data, {i * 20.0 + 5, i * 70.0, i * 15.0});
        AppendInt32(tadpoles->Data, 0x00FF00 + i);
        AppendInt32(tadpoles->Data, 0);
        AppendDouble(tadpoles->Data, i * 3.0);
    }
    tadpoles->UpdateValueRange();

    auto *fractures = place(std::make_unique<TQDFracture>(), 650, 750);
    fractures->ScaleAperture = fractures->ScaleRadius = fractures->ColumnColor = true;
    fractures->MaxAperture = 2;
    fractures->MaxRadius = 5;
    AppendDoubles(fractures->Data, {30, 45, 30});
    AppendInt32(fractures->Data, 0xFF);
    AppendInt32(fractures->Data, 0);
    AppendDoubles(fractures->Data, {1, 3});

    auto *levels = place(std::make_unique<TqdAquifer>(), 750, 800);
    levels->SetFillType(TQDFillType::ftStock);
    levels->FillSymbol = levels->LineToBase = true;
    AppendDoubles(levels->Data, {15, 35});
    levels->DText << QStringLiteral("upper");

    auto line = std::make_unique<TQDVertLine>();
    line->SetRect({1000, 0, 1000, 0});
    line->IgnoreMargins = true;
    columns.push_back(std::move(line));
    return columns;
}

struct BodyRoundTrip : BodyColumnFixture {
    BodyRoundTrip()
    {
        AddKeyword(QStringLiteral("SAND"), 60, true, 0x00FFFF);
        AddKeyword(QStringLiteral("CLAY"), 100, false, 0xFF8080);
        AddKeyword(QStringLiteral("upper"));
        draw.KB = 500;
    }
};

TEST_F(BodyRoundTrip, EveryColumnDrawsTheSameAfterSavingAndLoading)
{
    for (auto &column : EveryColumn()) {
        SCOPED_TRACE(column->ClassName().toStdString());
        auto copy = RoundTrip(*column);
        ASSERT_EQ(copy->ClassName(), column->ClassName());
        for (bool continuous : {false, true}) {
            draw.Continuous = continuous;
            for (auto [top, base] : {std::pair{0.0, 50.0}, std::pair{50.0, 100.0}}) {
                SetPage(top, base, top == 0, base == 100);
                const auto original = Recording(*column);
                EXPECT_FALSE(original.empty());
                EXPECT_TRUE(SameRecording(original, Recording(*copy))) << "page from " << top;
            }
        }
    }
}

TEST_F(BodyRoundTrip, DamagedRecordsAndMissingTextsNeverFailTheDrawing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (auto &column : EveryColumn()) {
        auto *body = dynamic_cast<TQDBodyRect *>(column.get());
        if (!body)
            continue;
        SCOPED_TRACE(column->ClassName().toStdString());
        // Every text line gone, a partial record at the end, and records of
        // absurd values of every kind.
        body->DText.clear();
        body->Data.append(3, '\x7F');
        const int size = std::max(body->RecordSize(), 8);
        for (double value : {nan, inf, -inf, 1e300, -1e300, QDNull}) {
            QByteArray record;
            while (record.size() + 8 <= size)
                AppendDouble(record, value);
            body->Data.prepend(record);
        }
        if (auto *pictures = dynamic_cast<TQDBitmapColumn *>(body))
            pictures->ImbeddedPicts.truncate(10);
        for (bool continuous : {false, true}) {
            draw.Continuous = continuous;
            SetPage(0, 100);
            Recording(*column);
        }
        auto copy = RoundTrip(*column);
        Recording(*copy);
    }
}

TEST_F(BodyRoundTrip, ACompiledLogFileBringsEveryColumnBack)
{
    TQDBaseList log(true);
    log.Header().EmbedSysFiles = true;
    log.Header().KeyWordList->AddKeyWord(QStringLiteral("SAND"), 1, 3, 0x00FFFF, 0, 60, true, 1, 1.0, true);
    for (auto &column : EveryColumn())
        log.Add(std::move(column));
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(log.SaveToStream(out));
    out.close();

    TQDBaseList loaded(true);
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    ASSERT_TRUE(loaded.LoadFromStream(in));
    ASSERT_EQ(loaded.Count(), log.Count());
    for (int i = 0; i < log.Count(); ++i) {
        SCOPED_TRACE(log.Items(i)->ClassName().toStdString());
        EXPECT_EQ(loaded.Items(i)->ClassName(), log.Items(i)->ClassName());
        const auto original = Recording(*log.Items(i));
        EXPECT_TRUE(SameRecording(original, Recording(*loaded.Items(i))));
    }
}

}  // namespace
