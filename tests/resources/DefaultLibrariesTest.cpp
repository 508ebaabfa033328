/*
 * Loads the pattern, symbol and keyword files staged with the build through the classes that read
 * them, and checks the data itself: enough entries, patterns that each draw something of their
 * own, symbol coordinates within range, keywords in order. Each test loads its files afresh. The
 * keyword test also loads the patterns, because an entry refers to its pattern by index and that
 * index has to lead to one that is not empty.
 */
#include "ResourceTestSupport.h"

#include "platform/PainterCanvas.h"
#include "resources/Key99.h"
#include "resources/PatternXML.h"
#include "resources/SymbolsObj.h"
#include "shell/TypeDefs.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <map>

namespace {

// The installed data is staged beside the build's bin folder.
QString SharedFile(const QString &name)
{
    // The path starts from the folder of the running program, so the result does not depend on the
    // working directory.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/quendal8/") + name);
}

class DefaultLibraries : public ResourceTest {};

TEST_F(DefaultLibraries, PatternsLoadAndEveryTileLooksDifferent)
{
    TPatternList library;
    ASSERT_GT(library.LoadFromFile(SharedFile(QStringLiteral("Quendal8.HxPat"))), 40);
    EXPECT_TRUE(library.Items(0)->Empty());  // background only
    EXPECT_GE(library.NonEmptyCount(), 40);

    // Two tiles by two at 96 pixels a tile (density 1 at 320 dots per inch).
    std::map<QByteArray, int> seen;
    for (int n = 1; n < library.Count(); ++n) {
        ASSERT_FALSE(library.Items(n)->Empty()) << n;
        EXPECT_EQ(library.Items(n)->Size, Point(1500, 1500)) << "tile of pattern " << n;
        QImage image(192, 192, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The block destroys the canvas before the pixels are counted and hashed.
            PainterCanvas canvas(image);
            library.Draw_Pattern(canvas, MakePatternRec(n, 1.0, clWhite, clBlack, 1), Rect(0, 0, 192, 192), false, true,
                                 320, 320);
        }
        int ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ink += image.pixel(x, y) != qRgb(255, 255, 255);
        EXPECT_GT(ink, 100) << "pattern " << n << " draws next to nothing";
        // An RGB32 row of 192 pixels takes 192 * 4 = 768 bytes with no padding, so equal pictures
        // give equal bytes and equal hashes.
        const QByteArray hash =
            QCryptographicHash::hash(QByteArrayView(reinterpret_cast<const char *>(image.constBits()),
                                                    image.sizeInBytes()),
                                     QCryptographicHash::Sha1);
        // emplace leaves an existing entry alone, so on a clash at->second is the number of the
        // earlier pattern with the same picture.
        const auto [at, added] = seen.emplace(hash, n);
        EXPECT_TRUE(added) << "patterns " << at->second << " and " << n << " look the same";
    }
}

TEST_F(DefaultLibraries, SymbolsLoadWithinTheirRecords)
{
    // The capture has to exist before the load, or a message logged during loading would be
    // missed.
    LogCapture log;
    TSymbolList library;
    ASSERT_TRUE(library.LoadFromFile(SharedFile(QStringLiteral("hx_sym.Sym"))));
    EXPECT_FALSE(log.Contains(QStringLiteral("Symbol library")));  // whole records only
    int drawn = 0;
    for (int n = 1; n < library.Count(); ++n) {
        const symbol_type &record = library.List()[size_t(n)];
        EXPECT_LE(record.total_segments, symbol_type::MaxSegments) << n;
        for (int i = 0; i < record.UsedSegments(); ++i)
            for (int v : {record.segment[size_t(i)].x1, record.segment[size_t(i)].y1, record.segment[size_t(i)].x2,
                          record.segment[size_t(i)].y2})
                EXPECT_TRUE(v >= -10 && v <= 10) << "symbol " << n;
        drawn += record.UsedSegments() > 0;
    }
    EXPECT_GE(drawn, 40);
    ASSERT_GT(library.Count(), 14);
    EXPECT_GT(library.List()[14].UsedSegments(), 0);  // the program's default symbol
}

TEST_F(DefaultLibraries, KeywordsNameDrawnPatternsWithSensibleFills)
{
    TKeyList table;
    ASSERT_TRUE(table.LoadKeysFromFile(SharedFile(QStringLiteral("Quendal8.qdkey"))));
    TPatternList patterns;
    patterns.LoadFromFile(SharedFile(QStringLiteral("Quendal8.HxPat")));
    EXPECT_GE(table.Count(), 40);
    for (const char *name : {"Sand", "Clay", "Silt", "Gravel", "Limestone", "Coal", "Granite", "Basalt", "Fill", "Peat",
                             "Bentonite", "Grout", "Screen", "Concrete"})
        EXPECT_GE(table.IndexOfName(QString::fromUtf8(name)), 0) << name;
    for (int i = 0; i < table.Count(); ++i) {
        const TKeyPattern &entry = *table.Items(i);
        // ASSERT ends the test here, because the next line dereferences the pattern of the same
        // index.
        ASSERT_NE(patterns.Find(entry.Index), nullptr) << entry.Name.toStdString();
        EXPECT_FALSE(patterns.Items(entry.Index)->Empty()) << entry.Name.toStdString();
        EXPECT_GE(entry.Density, 1.0);
        EXPECT_LE(entry.Density, 5.0);
        EXPECT_GT(entry.PercentWidth, 0);
        EXPECT_LE(entry.PercentWidth, 100);
        if (i > 0) {
            // Strictly less between neighbours shows order and uniqueness at once, since an equal
            // pair would compare as 0.
            EXPECT_LT(CompareText(table.Items(i - 1)->Name, entry.Name), 0);  // sorted, no duplicates
        }
    }
    // The entry was looked up as "Coal" above; finding it as "coal" needs a lookup that ignores
    // case.
    EXPECT_EQ(table.Items(table.IndexOfName(QStringLiteral("coal")))->Background, clBlack);
}

}  // namespace
