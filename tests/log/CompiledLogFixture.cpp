/*
 * Builds a sample log and a set of body columns, passes a log through bytes in memory, and turns
 * the drawing of its pages into text that can be compared. BuildLog fills the header and then adds
 * objects layer by layer; EveryColumn returns columns that belong to no log, so the caller owns
 * them. SaveToBytes and LoadFromBytes are the two halves of a round trip. DrawAllPages takes its
 * page layout from a header and draws a list of objects once for each page onto a single recording
 * canvas.
 */
#include "log/CompiledLogFixture.h"

#include "log/LogLibraries.h"
#include "log/QDBody.h"
#include "log/QDBodyCross.h"
#include "log/QDBodyCurves.h"
#include "log/QDBodyDescription.h"
#include "log/QDBodyItems.h"
#include "log/QDBodyLithology.h"
#include "log/QDBodyMarkers.h"
#include "log/QDBodyScale.h"
#include "log/QDBodyTexts.h"
#include "log/QDBodyWell.h"
#include "log/QDHeader.h"
#include "log/QDHeaderLegend.h"
#include "log/QDHeaderText.h"
#include "log/QDPrimitives.h"
#include "shell/QdDna.h"

#include <QBuffer>
#include <QImage>

TFont MakeFont(const char *name, int points, TFontStyles style, TColor color)
{
    TFont font;
    font.Name = QString::fromLatin1(name);
    font.SetSize(points);
    font.Style = style;
    font.Color = color;
    return font;
}

// Objects made by AddObject are already in the log when their settings are made, through the
// reference it returns. Those made by make_unique get their points and settings first, because
// log.Add takes the pointer over and leaves the local one empty.
void BuildLog(TQDBaseList &log)
{
    TLVHeader &h = log.Header();
    h.PageStyle = psPaged;
    // Sizes are in thousandths of an inch, so the page is 8.5 by 11 inches with margins of a
    // quarter inch.
    h.PageWidth = 8500;
    h.PageHeight = 11000;
    h.marginX = h.marginY = 250;
    // At 10 depth units per inch the 180 units below need 18 inches of body, more than one 11 inch
    // page can hold, so the log runs over several pages.
    h.YScale = 10;
    h.TopDepth = 0;
    h.BaseDepth = 180;
    // Heights here are in inches, unlike the page size: 1.0 is the same height as the 1000 units
    // of the frame added to header 1.
    h.Header1Ht = h.Footer1Ht = 1.0;
    h.HeaderMargin = 0.25;
    h.Report = true;
    h.Page1Header = h.PageMidHeader = h.PageNHeader = hHeader1;
    h.Page1Footer = h.PageMidFooter = h.PageNFooter = fFooter1;
    h.DataSource = QStringLiteral("C:\\Logs\\BH-1.ldat8");
    h.Collar = 1234.5;
    h.EmbedSysFiles = true;
    h.PatternFactor = 1.0;
    FillPatternLibrary(*h.PatternList);
    FillSymbolLibrary(*h.SymbolList);

    // Primitives in the body.
    auto &stock = AddObject<TQDRectangle>(log, liBody, {500, 3000, 1500, 3500});
    stock.SetFillType(TQDFillType::ftStock);
    stock.SetBrushStyle(bsDiagCross);
    stock.SetBrushColor(clRed);
    auto &patterned = AddObject<TQDRectangle>(log, liBody, {2000, 3000, 3000, 4000});
    patterned.SetFillType(TQDFillType::ftHalvorix);
    patterned.SetHXPattern(MakePatternRec(1, 2.0, clYellow, clBlue, 1));
    auto line = std::make_unique<TQDLine>();
    line->AddPoint(500, 5000);
    line->AddPoint(1500, 5500);
    line->AddPoint(2500, 5000);
    line->Pen() = {clGreen, 3, psDash};
    log.Add(std::move(line));
    auto arrow = std::make_unique<TQDArrow>();
    arrow->AddPoint(3000, 5000);
    arrow->AddPoint(4000, 5200);
    arrow->HeadAngle = 40;
    arrow->HeadSize = 150;
    arrow->BiDirectional = true;
    arrow->SetBrushStyle(bsSolid);
    arrow->SetBrushColor(clBlack);
    log.Add(std::move(arrow));
    auto polyline = std::make_unique<TQDPolyline>();
    polyline->AddPoint(500, 6000);
    polyline->AddPoint(700, 6500);
    log.Add(std::move(polyline));
    auto polygon = std::make_unique<TQDPolygon>();  // an open outline, no fill
    polygon->AddPoint(1000, 6000);
    polygon->AddPoint(1500, 6500);
    polygon->AddPoint(1000, 6500);
    log.Add(std::move(polygon));
    AddObject<TQDTextRect>(log, liBody, {4000, 3000, 4500, 3500});
    AddObject<TQDText>(log, liBody, {4600, 3000, 5000, 3500});
    AddObject<TQDSymbol>(log, liBody, {5100, 3000, 5500, 3500});

    // The title page.
    auto &picture = AddObject<TQDPicture>(log, liHeaderR, {500, 500, 2500, 2000});
    // A new QImage of a given size holds uninitialized pixels, so it is filled before the single
    // red one is set. That pixel keeps the picture from being one flat colour.
    picture.Picture = QImage(4, 3, QImage::Format_RGB32);
    picture.Picture.fill(QColor(10, 200, 30));
    picture.Picture.setPixel(1, 1, qRgb(255, 0, 0));
    picture.Stretch = true;
    // The object's rectangle is 2000 by 1500 units, which is also 4 to 3, so stretching the
    // picture to it keeps its proportions.
    picture.WHAspectRatio = 4.0 / 3.0;
    auto &titleNote = AddObject<TQDStaticNote>(log, liHeaderR, {3000, 500, 6000, 2000});
    titleNote.Text = QStringLiteral("<b>Borehole</b> log<br>second line");
    titleNote.Font = MakeFont("Arial", 12);
    titleNote.Options = {noBorder, noOpaque, noAutoWrap};
    titleNote.Margins = {50, 50, 50, 50};
    titleNote.Background = clSilver;
    titleNote.Foreground = clNavy;
    titleNote.TextAlign = 1;

    // Header 1.
    auto &frame = AddObject<TQDHeaderRectangle>(log, liHeader1, {0, 0, 8500, 1000});
    frame.SetFillType(TQDFillType::ftStock);
    frame.SetBrushStyle(bsSolid);
    frame.SetBrushColor(clCream);
    frame.Pen() = {clBlack, 2, psDot};
    auto &title = AddObject<TQDStaticText>(log, liHeader1, {100, 100, 3000, 300});
    title.Text = QStringLiteral("Page #P of #T - #N");
    title.Font = MakeFont("Arial", 10, {fsBold});
    title.TextAlign = 0;
    auto &turned = AddObject<TQDStaticText>(log, liHeader1, {8000, 900, 8400, 1000});
    turned.Text = QStringLiteral("Elevation #K");
    turned.Angle = 90;
    turned.Font = MakeFont("Times New Roman", 8, {fsItalic}, clMaroon);
    turned.SetBrushStyle(bsSolid);
    turned.SetBrushColor(clYellow);
    auto &symbol = AddObject<TQDHeaderSymbol>(log, liHeader1, {3500, 100, 3900, 500});
    symbol.SymIndex = 1;
    symbol.Pen().Color = clRed;
    auto &note = AddObject<TQDEditNote>(log, liHeader1, {4000, 100, 6000, 900});
    note.Text = QStringLiteral("Turned <i>note</i>");
    note.Angle = nr90;
    note.Options = {noBorder};
    note.Font = MakeFont("Arial", 9);
    auto &legend = AddObject<TQDLegend>(log, liHeader1, {6100, 50, 7900, 950});
    legend.PType = ldCurve;
    legend.Title1 = QStringLiteral("Gamma");
    legend.Title2 = QStringLiteral("API");
    legend.min = 0;
    legend.max = 150;
    legend.Decimals = 1;
    legend.Graphic = true;
    legend.Border = true;
    legend.Font1 = MakeFont("Arial", 10, {fsBold});
    legend.Font2 = MakeFont("Arial", 8);
    legend.FontMM = MakeFont("Arial", 7);
    legend.Pen() = {clBlue, 1, psSolid};

    // Footer 1.
    auto &rule = AddObject<TQDHeaderLine>(log, liFooter1, {0, 0, 8500, 0});
    rule.SetRect({0, 0, 8500, 0});
    rule.TopLeft = true;
    auto &pattern = AddObject<TQDPattern>(log, liFooter1, {100, 100, 1000, 800});
    pattern.PatIndex = 1;
    pattern.PatDensity = 1.5;
    pattern.Frame = true;
    pattern.Foreground = clGreen;
    pattern.Background = clWhite;
    auto &edit = AddObject<TQDEditText>(log, liFooter1, {1200, 100, 3000, 300});
    edit.Text = QStringLiteral("Driller: #P stays");
    edit.Font = MakeFont("Courier New", 9);
    auto &patterns = AddObject<TQDPatternLegend>(log, liFooter1, {3200, 50, 6000, 950});
    patterns.Title = QStringLiteral("Lithology");
    patterns.TitleFont = MakeFont("Arial", 9, {fsBold});
    patterns.LegFont = MakeFont("Arial", 7);
    patterns.Columns = 2;
    patterns.RowHeight = 150;
    patterns.RowMargin = 30;
    patterns.ColumnMargin = 40;
    patterns.Margins = {50, 50, 50, 50};
    patterns.Frame = true;
    // Three entries over two columns leave the grid uneven, and the entries differ in flag,
    // pattern number and colours.
    patterns.Table = {{true, MakePatternRec(1, 1.0, clWhite, clBlack, 0), QStringLiteral("Sand")},
                      {false, MakePatternRec(1, 2.0, clYellow, clRed, 1), QStringLiteral("Clay")},
                      {true, MakePatternRec(0, 1.0, clWhite, clBlack, 0), QStringLiteral("Gravel, coarse")}};
    auto &symbols = AddObject<TQDSymbolLegend>(log, liFooter1, {6100, 50, 8400, 950});
    symbols.Title = QStringLiteral("Samples");
    symbols.LegFont = MakeFont("Arial", 7);
    symbols.RowHeight = 150;
    TSymLegend row;
    row.Sym.SetNumber(1);
    row.Sym.SetColor(clPurple);
    row.Caption = QStringLiteral("Core");
    // The table holds two copies of the same row, so the legend has to cope with equal entries.
    symbols.Table = {row, row};
}

// One column of every kind, with data and settings that make it draw.
std::vector<std::unique_ptr<TQDBase>> EveryColumn()
{
    std::vector<std::unique_ptr<TQDBase>> columns;
    // Takes a column over, gives it the settings the kinds share and returns a plain pointer for
    // the rest. Left and right are pixels at 100 per inch, ten units each: 100 to 300 becomes 1000
    // to 3000. The pointer is taken before the move, which empties the unique_ptr, and stays valid
    // when the vector grows, since only the unique_ptrs move and not the columns.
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
    // Fifty points from depth 0 to 122.5, with values from 10 to 99 that jump about. Every seventh
    // from i = 3 on (3, 10, 17 and so on to 45) is null, which puts seven gaps in the curve.
    for (int i = 0; i < 50; ++i)
        AppendDoubles(curve->Data, {i * 2.5, i % 7 == 3 ? QDNull : 10 + (i * 37) % 90});
    // Called after the last append, so that it sees all the points.
    curve->UpdateDataRange();

    auto *bars = place(std::make_unique<TQDHistogram>(), 300, 400);
    bars->ScaleStyle = ssAutomatic;
    bars->linear = true;
    bars->ValueColor = true;
    bars->minColor = 0xFF0000;
    bars->maxColor = 0x0000FF;
    // Each bar is 8 deep and the next starts 10 further down, leaving a gap of 2; the values are
    // squares, from 0 to 81.
    for (int i = 0; i < 10; ++i)
        AppendDoubles(bars->Data, {i * 10.0, i * 10.0 + 8, double(i * i)});
    bars->UpdateDataRange();

    auto *cross = place(std::make_unique<TQDCrossFill>(), 400, 500);
    cross->ScaleStyle_1 = cross->ScaleStyle_2 = ssAutomatic;
    cross->Linear_1 = cross->Linear_2 = true;
    cross->BrushStyle_1 = bsDiagCross;
    cross->PlotLine_1 = cross->PlotLine_2 = true;
    // Both streams share their depths while their values keep changing places: at depth 10 they
    // are 2 and 6, at depth 15 they are 3 and 2.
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
    // Five intervals of 20 that meet without gaps, CLAY on even rows and SAND on odd ones. Even
    // rows append an empty contact rather than none, so that entry i of Contacts still belongs to
    // row i. The profile values 0 to 8 stay below ProfileRightVal.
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
    // Each row appends two texts, keyword and description, but one contact, so the texts of row i
    // are at 2i and 2i + 1. Row 3 starts at 45 and has no base; the row after it starts at 60.
    for (int i = 0; i < 6; ++i) {
        AppendDoubles(description->Data, {i * 15.0, i == 3 ? QDNull : i * 15.0 + 15, 0});
        description->DText << QStringLiteral("SAND") << QStringLiteral("grey, fine to medium grained, some silt");
        description->Contacts << QStringLiteral("0/1/0/0");
    }

    auto *fill = place(std::make_unique<TQDFillColumn>(), 700, 720);
    AppendDoubles(fill->Data, {10, 20});
    AppendDoubles(fill->Data, {20, 30});
    // Two rows, one text each; the second is no keyword the tests are expected to define, which
    // gives a row whose keyword is unknown.
    fill->DText << QStringLiteral("SAND") << QStringLiteral("other");

    auto *percent = place(std::make_unique<TQDPercent>(), 720, 760);
    percent->Names << QStringLiteral("SAND") << QStringLiteral("CLAY");
    // One record from depth 10 to 40, followed by one share for each name; 30 and 70 add up to
    // 100.
    AppendDoubles(percent->Data, {10, 40, 30, 70});

    auto *scale = place(std::make_unique<TQDScaleBar>(), 760, 770);
    // Undoes the border that place has just set, so it has to follow that call.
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
    // The three appends make up one record. The stream carries no field marks, so their order and
    // types are the record's layout, and a change to either would shift whatever is read after it.
    AppendDoubles(symbols->Data, {30, QDNull});
    TQDSymbolColumn::AppendSymbol(symbols->Data, symbol);
    AppendDouble(symbols->Data, 0.1);

    auto *pictures = place(std::make_unique<TQDBitmapColumn>(), 100, 200);
    pictures->Imbed = true;
    pictures->Frame = true;
    QImage picture(8, 16, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // The PNG is written straight into the column's own byte array.
    QBuffer buffer(&pictures->ImbeddedPicts);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // The size is read only after the save, when the array holds the encoded bytes; taken earlier
    // it would be 0.
    pictures->AddRecord(60, 70, 2, -1, 0, 0, pictures->ImbeddedPicts.size());

    auto *well = place(std::make_unique<TQDWellColumn>(), 200, 400);
    well->Diameter = 10;
    well->PlotText = well->PlotLeaders = well->Arrows = true;
    well->Split = 50;
    // Two records of five numbers that meet at depth 40, each with two texts, so four texts are
    // appended below.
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
    // A thin interval of 2 units, overlapped from 11 to 12 by the longer one after it, so that the
    // two texts compete for room while AutoOffset is on.
    AppendDoubles(intervals->Data, {10, 12});
    AppendDoubles(intervals->Data, {11, 40});
    intervals->DText << QStringLiteral("first") << QStringLiteral("second");

    auto *tadpoles = place(std::make_unique<TQDTadpole>(), 560, 650);
    tadpoles->Scale = true;
    tadpoles->MinSize = 0.05;
    tadpoles->MaxSize = 0.2;
    tadpoles->ValueColor = true;
    // A record is three doubles, two 32-bit integers and a double, in that order. The first
    // integer differs from record to record, so a mix-up between records would show.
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
    // One record again split by type: three doubles, two 32-bit integers, two doubles. The last
    // two, 1 and 3, lie below the maxima of 2 and 5 set above.
    AppendDoubles(fractures->Data, {30, 45, 30});
    AppendInt32(fractures->Data, 0xFF);
    AppendInt32(fractures->Data, 0);
    AppendDoubles(fractures->Data, {1, 3});

    auto *levels = place(std::make_unique<TqdAquifer>(), 750, 800);
    levels->SetFillType(TQDFillType::ftStock);
    levels->FillSymbol = levels->LineToBase = true;
    AppendDoubles(levels->Data, {15, 35});
    levels->DText << QStringLiteral("upper");

    // Does not go through place: the line has a rectangle of no width, at 1000 units, and keeps
    // its class's own visibility.
    auto line = std::make_unique<TQDVertLine>();
    line->SetRect({1000, 0, 1000, 0});
    line->IgnoreMargins = true;
    columns.push_back(std::move(line));
    return columns;
}

QByteArray SaveToBytes(TQDBaseList &log)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed save marks the test as failed but does not stop it; the caller then gets whatever
    // bytes were written.
    EXPECT_TRUE(log.SaveToStream(buffer));
    return bytes;
}

void LoadFromBytes(TQDBaseList &log, const QByteArray &bytes)
{
    // QBuffer wants a pointer to a non-const array, hence the copy. Qt shares the data until one
    // side is changed, so this costs little.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    log.LoadFromStream(buffer, LogLibraryFilesWhenNeeded(DNA()));
}

std::vector<std::string> DrawAllPages(const TLVHeader &header, TQDBaseList &objects, int dpi)
{
    // One canvas serves all pages and is not cleared between them, so the text returned holds the
    // pages one after another, in page order.
    RecordingDraw rd(dpi);
    TQDDraw &d = rd.draw;
    // The header's settings go in first, since the pixel sizes and depths asked of d below are
    // worked out from them.
    d.SetFromHeader(header);
    d.DataSource = header.DataSource;
    TLVPages pages(header);
    pages.CalculatePages();
    d.PageCount = pages.Count();
    for (int i = 0; i < pages.Count(); ++i) {
        d.CurrPage = pages[i];
        // The index counts from 0 and the printed number from StartPage: with a StartPage of 5,
        // the third page is number 7.
        d.CurrPage.PgNum = i + header.StartPage;
        // Stacks the pages downwards by the full page height, each rectangle starting one margin
        // further in. With a height of 1100 pixels and a margin of 25, the second page starts at
        // 1100 + 25 = 1125.
        const int top = i * d.HeightP() + d.VertMarginP();
        d.CurrPageRect = {d.HorzMarginP(), top, d.HorzMarginP() + d.PageWidthP(), top + d.PageHeightP()};
        d.CurrPageBodyTop = d.CurrPageRect.Top + d.RealToPixels(pages[i].BodyStart);
        // Worked out after the page, its rectangle and its body top are in d, so that the depth is
        // converted for this page and not for the one before.
        d.CurrPageBodyBase = d.DepthToPixels(pages[i].Base);
        objects.Draw(d);
    }
    return RecordingText(rd.canvas);
}

std::vector<std::string> DrawAllPages(TQDBaseList &log, int dpi)
{
    // The log serves both as the source of the layout and as the list of objects; the other
    // overload lets a test draw a different list on the same pages.
    return DrawAllPages(log.Header(), log, dpi);
}
