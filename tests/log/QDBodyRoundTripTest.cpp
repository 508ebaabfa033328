/*
 * Checks that the body columns survive saving and loading, judged by what they draw and not by
 * their fields. Each test takes the columns from EveryColumn(), sends them through a single-column
 * round trip or a whole log file, and compares recordings or requires that drawing does not throw.
 * The page and the continuous flag are state of the shared drawing context, so original and copy
 * must be recorded under the same setting.
 */
#include "log/BodyColumnFixture.h"
#include "log/CompiledLogFixture.h"

#include "log/LogLibraries.h"
#include "log/QDBaseList.h"
#include "log/QDBodyItems.h"
#include "shell/QdDna.h"

#include <QBuffer>

#include <functional>
#include <limits>

namespace {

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
                // The flags mark the first and the last page: 0 to 50 is drawn as the first only,
                // 50 to 100 as the last only.
                SetPage(top, base, top == 0, base == 100);
                const auto original = Recording(*column);
                // Two empty recordings would compare equal, so a column that draws nothing must
                // fail here.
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
        // At least 8 bytes, so that one double fits even when a column reports a smaller record.
        const int size = std::max(body->RecordSize(), 8);
        for (double value : {nan, inf, -inf, 1e300, -1e300, QDNull}) {
            QByteArray record;
            // Repeats one value for as long as whole doubles fit, whatever the real fields are. A
            // record size of 20 gives 16 bytes, which also shifts the records behind it.
            while (record.size() + 8 <= size)
                AppendDouble(record, value);
            // Put in front, so the column's own records and the three stray bytes at the end still
            // follow.
            body->Data.prepend(record);
        }
        if (auto *pictures = dynamic_cast<TQDBitmapColumn *>(body))
            pictures->ImbeddedPicts.truncate(10);
        for (bool continuous : {false, true}) {
            draw.Continuous = continuous;
            SetPage(0, 100);
            EXPECT_NO_THROW(Recording(*column)) << "continuous " << continuous;
        }
        // The damaged column is saved and read back as its own kind, and the
        // copy draws without failing too.
        auto copy = RoundTrip(*column);
        ASSERT_EQ(copy->ClassName(), column->ClassName());
        // Drawn as the loop left the context: continuous, with the page from 0 to 100.
        EXPECT_NO_THROW(Recording(*copy));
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
    // Closed before the second buffer opens the same byte array for reading.
    out.close();

    TQDBaseList loaded(true);
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    ASSERT_TRUE(loaded.LoadFromStream(in, LogLibraryFilesWhenNeeded(DNA())));
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(loaded.Count(), log.Count());
    for (int i = 0; i < log.Count(); ++i) {
        SCOPED_TRACE(log.Items(i)->ClassName().toStdString());
        EXPECT_EQ(loaded.Items(i)->ClassName(), log.Items(i)->ClassName());
        const auto original = Recording(*log.Items(i));
        EXPECT_TRUE(SameRecording(original, Recording(*loaded.Items(i))));
    }
}

}  // namespace
