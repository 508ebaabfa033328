#include "log/BodyColumnFixture.h"
#include "log/PageAudit.h"
#include "log/LogTestSupport.h"

#include "log/QDBodyItems.h"
#include "support/ScriptedUiServices.h"
#include "resources/HandMadeGif.h"
#include "support/TestFiles.h"
#include "shell/ZardozFrm.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

using ItemColumns = BodyColumnFixture;

QByteArray PngBytes(int width, int height, QRgb color = qRgb(255, 0, 0))
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST_F(ItemColumns, PointTextsOnTheBodyEdgesAreDrawnWholeAndAlignedOnTheirDepth)
{
    // The page that ends the log holds its base depth.
    draw.TotalDepth = 100;
    SetPage(0, 100);
    auto texts = Column<TQDTextColumn>();
    AppendDouble(texts->Data, 0);     // on the body's top row
    AppendDouble(texts->Data, -0.1);  // one row above it
    AppendDouble(texts->Data, 100);   // on the body's bottom row
    texts->DText << QStringLiteral("top") << QStringLiteral("above") << QStringLiteral("bottom");
    for (int align : {0, 1, 2}) {
        texts->DepthAlign = align;
        Recording(*texts);
        QStringList drawn;
        for (const TTextOp *op : canvas.Texts())
            drawn << op->Text;
        EXPECT_EQ(drawn, (QStringList{"top", "bottom"})) << "alignment " << align;
        const QRect page(0, 0, 850, draw.CurrPageRect.Bottom);
        EXPECT_TRUE(pageaudit::CutTexts(canvas, page).isEmpty())
            << "alignment " << align << ": " << pageaudit::CutTexts(canvas, page).join(u' ').toStdString();
    }
    texts->DepthAlign = 0;

    // Three lines centred on the depth, or ending on it.
    texts->Data.clear();
    texts->DText.clear();
    AppendDouble(texts->Data, 50);
    texts->DText << QStringLiteral("one<br>two<br>three");
    auto firstAndLast = [&] {
        Recording(*texts);
        const auto ops = canvas.Texts();
        return std::make_pair(ops.front()->Origin.Y, ops.back()->Origin.Y);
    };
    const auto hanging = firstAndLast();
    texts->DepthAlign = 1;
    const auto centred = firstAndLast();
    texts->DepthAlign = 2;
    const auto standing = firstAndLast();
    // Moved up by half the block's height, and by all of it.
    const int half = hanging.first - centred.first;
    const int whole = hanging.first - standing.first;
    EXPECT_GT(half, 10);
    EXPECT_NEAR(whole, 2 * half, 1);
    EXPECT_EQ(standing.second - standing.first, hanging.second - hanging.first);
}

TEST_F(ItemColumns, CrowdedPointTextsAreThinnedSoThatNoneOverlap)
{
    auto texts = Column<TQDTextColumn>();
    // A label every 0.4 depth units: 4 pixels apart, 11 pixels high.
    for (int k = 0; k < 40; ++k) {
        AppendDouble(texts->Data, 20 + 0.4 * k);
        texts->DText << QStringLiteral("S%1").arg(k);
    }
    for (int align : {0, 1, 2}) {
        texts->DepthAlign = align;
        Recording(*texts);
        const auto drawn = canvas.Texts();
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn.front()->Text, QStringLiteral("S0")) << "alignment " << align;
        EXPECT_GT(drawn.size(), 5u);
        EXPECT_LT(drawn.size(), 40u);
        EXPECT_TRUE(pageaudit::OverlappingTexts(canvas, 0, 850).isEmpty())
            << pageaudit::OverlappingTexts(canvas, 0, 850).join(u' ').toStdString();
        // Every text left out is one the compile names, and no other.
        QSet<QString> shown;
        for (const TTextOp *op : drawn)
            shown.insert(op->Text.trimmed());
        std::vector<int> left;
        for (int k = 0; k < 40; ++k)
            if (!shown.contains(QStringLiteral("S%1").arg(k)))
                left.push_back(k);
        const TQDDraw page = draw;
        EXPECT_EQ(texts->UnplacedRecords(draw), left) << "alignment " << align;
        draw = page;
    }
}

TEST_F(ItemColumns, PointTextsStoredOutOfDepthOrderAreThinnedAndNamedDownTheLog)
{
    // Samples appended after the others, and a second one at 23: only the
    // repeat meets a text kept above it.
    auto texts = Column<TQDTextColumn>();
    for (double depth : {57.65, 20.0, 23.0, 25.0, 23.0}) {
        AppendDouble(texts->Data, depth);
        texts->DText << QStringLiteral("S%1").arg(texts->DText.size());
    }
    Recording(*texts);
    QStringList drawn;
    for (const TTextOp *op : canvas.Texts())
        drawn << op->Text.trimmed();
    EXPECT_EQ(drawn,
              (QStringList{QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("S3"), QStringLiteral("S0")}));
    EXPECT_EQ(texts->UnplacedRecords(draw), std::vector<int>{4});
    // The warning reads down the log; records next to one another in depth
    // make one run whatever their rows.
    const QString named = UnplacedWarning(*texts, {0, 3});
    EXPECT_TRUE(named.contains(QStringLiteral("(25.00-57.65 (2 points))"))) << named.toStdString();
    const QString apart = UnplacedWarning(*texts, {0, 2});
    EXPECT_TRUE(apart.contains(QStringLiteral("(23.00, 57.65)"))) << apart.toStdString();
}

TEST_F(ItemColumns, SymbolTargetsFollowSizeAndKind)
{
    auto symbols = Column<TQDSymbolColumn>(100, 300);
    TSymbolRec symbol;
    symbol.SetNumber(3);
    auto add = [&](double top, double base, double size) {
        AppendDoubles(symbols->Data, {top, base});
        TQDSymbolColumn::AppendSymbol(symbols->Data, symbol);
        AppendDouble(symbols->Data, size);
    };
    add(50, QDNull, QDNull);  // a point symbol as wide as the column
    add(50, QDNull, 0.2);     // a point symbol of 0.2 inch
    add(0, QDNull, QDNull);   // at the log's top depth, on the body's top row
    add(20, 40, QDNull);      // an interval symbol over the whole interval
    add(20, 40, 0.5);
    ASSERT_EQ(symbols->Data.size(), 5 * TQDSymbolColumn::RecordBytes);
    TRect target;
    ASSERT_TRUE(symbols->SymbolTarget(draw, 0, target));
    EXPECT_EQ(target, (TRect{100, 450, 300, 650}));
    ASSERT_TRUE(symbols->SymbolTarget(draw, 1, target));
    EXPECT_EQ(target, (TRect{190, 540, 210, 560}));
    ASSERT_TRUE(symbols->SymbolTarget(draw, 2, target));
    EXPECT_EQ(target, (TRect{100, -50, 300, 150}));
    ASSERT_TRUE(symbols->SymbolTarget(draw, 3, target));
    EXPECT_EQ(target, (TRect{100, 250, 300, 450}));
    ASSERT_TRUE(symbols->SymbolTarget(draw, 4, target));
    EXPECT_EQ(target, (TRect{175, 250, 225, 450}));

    // The symbol record keeps its memory layout.
    const TSymbolRec back = TQDSymbolColumn::SymbolAt(symbols->Data.constData() + 16);
    EXPECT_EQ(back.Number(), 3);
    EXPECT_FALSE(back.Bitmapped);
    EXPECT_EQ(quint8(symbols->Data[16 + 12]), 3);  // Number at offset 12 of the symbol
    Recording(*symbols);                           // symbols the library lacks draw nothing, and nothing fails
}

TEST_F(ItemColumns, APointSymbolSitsAtItsDepthOnEveryPageItReachesCutByTheBody)
{
    FillSymbolLibrary(symbols);
    auto column = Column<TQDSymbolColumn>(100, 300);
    TSymbolRec symbol;
    symbol.SetNumber(1);
    struct Page {
        double top, base;
        bool topPage, lastPage;
    };
    const Page pages[] = {{0, 100, true, false}, {100, 200, false, false}, {200, 300, false, true}};
    // A square of 0.5 inch reaches 2.5 depth units above and below its depth.
    struct Case {
        const char *name;
        double depth;
        std::vector<int> pages;  // those that show it
    };
    const Case cases[] = {
        {"at the log's top depth", 0, {0}},           {"inside a page", 50, {0}},
        {"just above a page boundary", 99.9, {0, 1}}, {"on a page boundary", 100, {0, 1}},
        {"at the log's base depth", 300, {2}},        {"below the log", 300.5, {}},
    };
    for (const Case &c : cases) {
        column->Data.clear();
        AppendDoubles(column->Data, {c.depth, QDNull});
        TQDSymbolColumn::AppendSymbol(column->Data, symbol);
        AppendDouble(column->Data, 0.5);  // a square of 50 pixels round the column's centre, x 200
        for (int p = 0; p < 3; ++p) {
            SetPage(pages[p].top, pages[p].base, pages[p].topPage, pages[p].lastPage);
            Recording(*column);
            const bool drawn = !canvas.Records().empty();
            const bool shown = std::find(c.pages.begin(), c.pages.end(), p) != c.pages.end();
            EXPECT_EQ(drawn, shown) << c.name << ", page " << p + 1;
            // At its depth, never moved; cut by the body and the column.
            const QRect data(draw.BodyRect.Left, draw.BodyRect.Top, draw.BodyRect.Right - draw.BodyRect.Left,
                             std::min(draw.BodyRect.Bottom, Row(300) + 1) - draw.BodyRect.Top);
            const QRect at(175, Row(c.depth) - 25, 50, 50);
            for (const TCanvasRecord &record : canvas.Records()) {
                EXPECT_TRUE(record.State.Clip && record.State.Clip->subtracted(QRegion(data)).isEmpty())
                    << c.name << ": drawn outside the body";
                if (const TShapeOp *shape = record.As<TShapeOp>()) {
                    for (const TPoint &point : shape->Points) {
                        EXPECT_TRUE(at.adjusted(-1, -1, 1, 1).contains(point.X, point.Y))
                            << c.name << ": " << point.X << "," << point.Y << " off the symbol's place";
                    }
                }
            }
        }
    }
}

TEST_F(ItemColumns, PointSymbolsThatReachIntoOneAboveAreDrawnWholeAndNamed)
{
    FillSymbolLibrary(symbols);
    auto column = Column<TQDSymbolColumn>(100, 300);
    TSymbolRec symbol;
    symbol.SetNumber(1);
    // Squares of 50 pixels: the one at 14 reaches into the one at 10, the one
    // at 19 only touches it, the one at 40 is far below.
    const double depths[] = {10, 14, 19, 40};
    for (double depth : depths) {
        AppendDoubles(column->Data, {depth, QDNull});
        TQDSymbolColumn::AppendSymbol(column->Data, symbol);
        AppendDouble(column->Data, 0.5);
    }
    Recording(*column);
    // Every symbol is drawn, whole, where its depth is.
    for (double depth : depths) {
        const QRect box(175, Row(depth) - 25, 50, 50);
        bool drawn = false;
        for (const TCanvasRecord &record : canvas.Records())
            if (const TShapeOp *shape = record.As<TShapeOp>())
                for (const TPoint &point : shape->Points)
                    drawn = drawn || box.adjusted(1, 1, -1, -1).contains(point.X, point.Y);
        EXPECT_TRUE(drawn) << depth;
    }
    EXPECT_EQ(column->OverlappingPointSymbols(draw), std::vector<int>{1});
    // The compile lays them out over the whole log as one page.
    EXPECT_EQ(column->UnplacedRecords(draw), std::vector<int>{1});
    EXPECT_EQ(UnplacedWarning(*column, {1}),
              QStringLiteral("The symbols of 1 of 4 points (14) reach into the symbol above them at this scale and "
                             "are drawn over it: choose a larger scale or smaller symbols"));
}

TEST(PictureRows, MinusOneMeansTheWholePicture)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::white);
    EXPECT_EQ(PictureRows(picture, -1, -1).size(), QSize(40, 30));
    EXPECT_EQ(PictureRows(picture, 0, 30).size(), QSize(40, 30));   // the height itself: no cut
    EXPECT_EQ(PictureRows(picture, 5, 14).size(), QSize(40, 10));   // rows 5 to 14, every column
    EXPECT_EQ(PictureRows(picture, 20, 10).size(), QSize(40, 30));  // no band: the whole picture
}

TEST_F(ItemColumns, KeptPicturesAreReadOnlyInsideTheKeptData)
{
    auto pictures = Column<TQDBitmapColumn>();
    pictures->Imbed = true;
    pictures->Stretch = true;
    const QByteArray png = PngBytes(20, 10);
    pictures->ImbeddedPicts = png + png;
    const qint64 n = png.size();
    pictures->AddRecord(10, 20, -1, -1, 0, 0, n);
    pictures->AddRecord(20, 30, -1, -1, 1, n, n);
    pictures->AddRecord(30, 40, -1, -1, 2, n + 1, n);            // runs past the end
    pictures->AddRecord(40, 50, -1, -1, 3, -5, 10);              // before the start
    pictures->AddRecord(50, 60, -1, -1, 4, 0, qint64(1) << 62);  // absurd length
    pictures->AddRecord(60, 70, -1, -1, 5, 3, 20);               // bytes of no picture
    EXPECT_FALSE(pictures->Picture(0).isNull());
    EXPECT_FALSE(pictures->Picture(1).isNull());
    for (int i = 2; i < 6; ++i)
        EXPECT_TRUE(pictures->Picture(i).isNull()) << i;
    const auto original = Recording(*pictures);
    EXPECT_EQ(original.size(), 2u);
    auto copy = RoundTrip(*pictures);
    EXPECT_TRUE(SameRecording(original, Recording(*copy)));
}

// A kept picture that cannot be loaded is named in the status window once,
// not again at every page that draws it.
TEST_F(ItemColumns, AKeptPictureThatCannotBeLoadedIsReportedOnce)
{
    auto pictures = Column<TQDBitmapColumn>();
    pictures->Imbed = true;
    const QByteArray png = PngBytes(20, 10);
    pictures->ImbeddedPicts = png + png.left(40);
    pictures->AddRecord(10, 20, -1, -1, 0, 0, png.size());
    pictures->AddRecord(20, 30, -1, -1, 1, png.size(), 40);  // cut short
    const qsizetype before = ZardozGlobal().Lines().size();
    for (int draw = 0; draw < 3; ++draw) {
        EXPECT_FALSE(pictures->Picture(0).isNull());
        EXPECT_TRUE(pictures->Picture(1).isNull());
    }
    const QStringList lines = ZardozGlobal().Lines().mid(before);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("WARNING: The picture 2 of a bitmap column was not loaded: "))
        << lines[0].toStdString();
}

// Picture files are read by the program's picture loader, GIF included; one
// that cannot be loaded is reported once, not again at every page drawn.
TEST_F(ItemColumns, PictureFilesShowAsGifTooAndAreReportedOnceWhenTheyCannotBeLoaded)
{
    auto &ui = static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
    QTemporaryDir dir;
    const QString gif = dir.filePath(QStringLiteral("core.gif"));
    const QString broken = dir.filePath(QStringLiteral("broken.gif"));
    ASSERT_TRUE(WriteTestFile(gif, SmallGif()));
    ASSERT_TRUE(WriteTestFile(broken, SmallGif().left(20)));
    auto pictures = Column<TQDBitmapColumn>();
    pictures->AddRecord(10, 15, -1, -1, 0, 0, 0);
    pictures->AddRecord(20, 25, -1, -1, 1, 0, 0);
    pictures->DText << gif << broken;
    ui.reply(mrOk);
    for (int draw = 0; draw < 3; ++draw) {
        const QImage picture = pictures->Picture(0);
        ASSERT_EQ(picture.size(), QSize(3, 2));
        EXPECT_EQ(picture.pixel(2, 1), SmallGifPixel(2, 1));
        EXPECT_TRUE(pictures->Picture(1).isNull());
    }
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages()[0].contains(QStringLiteral(": loading [") + broken + QStringLiteral("].")))
        << ui.messages()[0].toStdString();
}

TEST_F(ItemColumns, PictureFilesAreReadOnlyWhenTheyAreRegularFiles)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("core.png"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(PngBytes(200, 100));
    }
    auto pictures = Column<TQDBitmapColumn>();
    pictures->AddRecord(10, 15, -1, -1, 0, 0, 0);
    pictures->AddRecord(20, 25, -1, -1, 1, 0, 0);
    pictures->AddRecord(30, 35, -1, -1, 2, 0, 0);
    pictures->DText << file << dir.path() << dir.filePath(QStringLiteral("missing.png"));
    EXPECT_FALSE(pictures->Picture(0).isNull());
    EXPECT_TRUE(pictures->Picture(1).isNull());  // a folder
    EXPECT_TRUE(pictures->Picture(2).isNull());
    Recording(*pictures);
    ASSERT_EQ(canvas.Records().size(), 1u);
    // 200 x 100 on an interval 50 pixels high keeps its proportions: 100 wide.
    const TImageOp *image = canvas.Records()[0].As<TImageOp>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Dest, (TRect{100, 150, 200, 200}));

    // Wider than the column when cut to its width: the share that fits, at the same proportions.
    pictures->ClipWidth = true;
    pictures->Data.clear();
    pictures->AddRecord(10, 40, -1, -1, 0, 0, 0);  // 300 pixels high: 600 wide
    Recording(*pictures);
    image = canvas.Records()[0].As<TImageOp>();
    EXPECT_EQ(image->Dest, (TRect{100, 150, 300, 450}));
    EXPECT_EQ(image->Image.size(), QSize(67, 100));
}

}  // namespace
