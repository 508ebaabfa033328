// Compiles that reuse the record streams of a log handed back to their
// owner: the records are the same as a compile into fresh memory writes, they
// are written where the handed-back log kept its streams, and a stream still
// shared with a copy is never written into.

#include "compile/CompileBuffers.h"
#include "CompileTestSupport.h"

#include "compile/LogDocument.h"
#include "compile/PageRun.h"
#include "compile/RasterExport.h"
#include "compile/ui/LogView.h"
#include "design/ldCurveColumns.h"
#include "log/QDBodyCross.h"
#include "log/QDBodyCurves.h"

#include <QTemporaryDir>

#include <functional>
#include <map>
#include <mutex>
#include <set>

using namespace compiletest;

namespace {

// Enough samples that a curve's stream is worth keeping.
constexpr int kSamples = 10000;
static_assert(kSamples * TQDCurve::RecordBytes >= TCompileBuffers::SmallestKept);

class CompileBuffersTest : public CompileTest {
protected:
    void SetUp() override
    {
        CompileTest::SetUp();
        DNA().EndDepth = kSamples;
        auto &curve = AddItem<TldCurve>();
        curve.EntName = QStringLiteral("GR");
        auto &cross = AddItem<TldCrossFill>(liBody, {2000, 0, 3000, 0});
        cross.EntName_1 = QStringLiteral("GR");
        cross.EntName_2 = QStringLiteral("RHOB");
        Fill(AddTable(QStringLiteral("GR"), qdPoint), kSamples, 1);
        Fill(AddTable(QStringLiteral("RHOB"), qdPoint), kSamples, 2);
    }

    // Sets the table to rows samples whose values depend on the factor.
    static void Fill(TBaseDataList &table, int rows, double factor)
    {
        table.Clear();
        for (int i = 0; i < rows; ++i) {
            auto &row = AddRow<TPointData>(table);
            row.Depth.SetValue(i * 0.5, fkReal);
            row.Value.SetValue((i % 97) * factor, fkReal);
        }
    }

    std::unique_ptr<TQDBaseList> CompileWith(TCompileBuffers *buffers)
    {
        TQDCompiler compiler(data, design, LogCompileSettingsOf(DNA()), QStringLiteral("test.ldat8"), nullptr, buffers);
        EXPECT_TRUE(compiler.Process());
        return compiler.TakeLog();
    }

    // The curve's stream and the cross plot's two, in that order.
    static std::vector<QByteArray *> Streams(TQDBaseList &log)
    {
        auto *curve = dynamic_cast<TQDCurve *>(log.Items(0));
        auto *cross = dynamic_cast<TQDCrossFill *>(log.Items(1));
        EXPECT_TRUE(curve && cross);
        if (!curve || !cross)
            return {};
        return {&curve->Data, &cross->Data1, &cross->Data2};
    }

    static std::vector<QByteArray> Copies(TQDBaseList &log)
    {
        std::vector<QByteArray> copies;
        for (const QByteArray *stream : Streams(log))
            copies.push_back(QByteArray(stream->constData(), stream->size()));  // a copy of its own
        return copies;
    }

    static std::set<const char *> Memory(TQDBaseList &log)
    {
        std::set<const char *> memory;
        for (const QByteArray *stream : Streams(log))
            memory.insert(stream->constData());
        return memory;
    }
};

TEST_F(CompileBuffersTest, ARecompileWritesTheRecordsOfAFreshCompileWhereTheHandedBackLogKeptItsStreams)
{
    TCompileBuffers buffers;
    std::unique_ptr<TQDBaseList> first = CompileWith(&buffers);
    EXPECT_EQ(Copies(*first), Copies(*CompileWith(nullptr)));
    const std::set<const char *> firstMemory = Memory(*first);
    buffers.Reclaim(std::move(first));
    EXPECT_EQ(buffers.KeptCount(), 3u);

    // Other values and fewer samples: nothing of the first log may show.
    struct Edit {
        int Rows;
        double Factor;
    };
    for (const Edit &edit : {Edit{kSamples, 3}, Edit{kSamples * 3 / 4, 5}}) {
        Fill(*data.FindDataList(QStringLiteral("GR"), ldCurve), edit.Rows, edit.Factor);
        Fill(*data.FindDataList(QStringLiteral("RHOB"), ldCurve), edit.Rows, edit.Factor + 1);
        std::unique_ptr<TQDBaseList> again = CompileWith(&buffers);
        EXPECT_EQ(Memory(*again), firstMemory) << edit.Rows << " samples";
        EXPECT_EQ(Copies(*again), Copies(*CompileWith(nullptr))) << edit.Rows << " samples";
        EXPECT_EQ(Streams(*again)[0]->size(), edit.Rows * TQDCurve::RecordBytes);
        buffers.Reclaim(std::move(again));
    }
}

TEST_F(CompileBuffersTest, AStreamSharedWithACopyIsNeitherKeptNorWrittenInto)
{
    TCompileBuffers buffers;
    std::unique_ptr<TQDBaseList> first = CompileWith(&buffers);
    const QByteArray shared = *Streams(*first)[0];
    const QByteArray before(shared.constData(), shared.size());
    buffers.Reclaim(std::move(first));
    EXPECT_EQ(buffers.KeptCount(), 2u);

    Fill(*data.FindDataList(QStringLiteral("GR"), ldCurve), kSamples, 7);
    std::unique_ptr<TQDBaseList> again = CompileWith(&buffers);
    EXPECT_EQ(shared, before);
    EXPECT_NE(Streams(*again)[0]->constData(), shared.constData());
}

// Keeps the picture of every page it is given.
class PictureSink : public TPageSink {
public:
    using TPageSink::TPageSink;
    TOrderedWork::Completion Encode(int page, const QImage &picture) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        Pictures[page] = picture.convertToFormat(QImage::Format_RGB32);
        return {};
    }
    std::map<int, QImage> Pictures;

private:
    std::mutex m_lock;
};

class CompileIntoViewer : public CompileBuffersTest {
protected:
    bool Update(TLogViewerFrm &viewer, TCompileBuffers &buffers)
    {
        return CompileIntoReceiver(viewer, buffers, data, design, LogCompileSettingsOf(DNA()),
                                   QStringLiteral("test.ldat8"), nullptr);
    }

    // The pictures of the first pages of the document's log, as an export draws them.
    static std::map<int, QImage> FirstPages(TLogDocument &document, const TPageProgress &progress = {})
    {
        constexpr int kDpi = 30;
        TPageOptions options;
        options.Last = 3;
        options.Dpi = kDpi;
        PictureSink sink(options, RasterPageSize(document, kDpi));
        RunPages(document, {&sink}, progress);
        EXPECT_FALSE(sink.Failed());
        return sink.Pictures;
    }

    std::map<int, QImage> FreshPages()
    {
        std::unique_ptr<TQDBaseList> fresh = CompileWith(nullptr);
        TLogDocument document(LogDocumentSettingsOf(DNA()));
        document.LoadFromList(fresh);
        return FirstPages(document);
    }
};

TEST_F(CompileIntoViewer, EachUpdateShowsTheNewLogWrittenWhereTheLogTwoUpdatesBackWas)
{
    TLogViewerFrm viewer;
    TCompileBuffers buffers;
    ASSERT_TRUE(Update(viewer, buffers));
    const std::set<const char *> firstMemory = Memory(viewer.LogDocument().Log());
    const std::vector<QByteArray> firstRecords = Copies(viewer.LogDocument().Log());

    // The viewer hands the log it replaces back to the buffers.
    Fill(*data.FindDataList(QStringLiteral("GR"), ldCurve), kSamples, 3);
    ASSERT_TRUE(Update(viewer, buffers));
    EXPECT_EQ(buffers.KeptCount(), 3u);
    EXPECT_NE(Copies(viewer.LogDocument().Log()), firstRecords);

    // The next update takes the first log's memory and draws the pages a fresh compile draws.
    Fill(*data.FindDataList(QStringLiteral("GR"), ldCurve), kSamples, 5);
    ASSERT_TRUE(Update(viewer, buffers));
    EXPECT_EQ(Memory(viewer.LogDocument().Log()), firstMemory);
    EXPECT_EQ(Copies(viewer.LogDocument().Log()), Copies(*CompileWith(nullptr)));
    const std::map<int, QImage> shown = FirstPages(viewer.LogDocument());
    const std::map<int, QImage> fresh = FreshPages();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_TRUE(shown == fresh);
}

TEST_F(CompileIntoViewer, AnUpdateWhileAnExportDrawsTheShownLogLeavesThatLogToTheExport)
{
    TLogViewerFrm viewer;
    TCompileBuffers buffers;
    ASSERT_TRUE(Update(viewer, buffers));
    const std::map<int, QImage> uninterrupted = FirstPages(viewer.LogDocument());
    std::set<const char *> exportedMemory;

    // An export's progress lets the user update the log meanwhile: each
    // update shows at once, and the export draws the log it started with.
    Fill(*data.FindDataList(QStringLiteral("GR"), ldCurve), kSamples, 9);
    int updates = 0;
    const std::map<int, QImage> interrupted = FirstPages(viewer.LogDocument(), [&](int, int) {
        if (updates == 0)
            exportedMemory = Memory(viewer.LogDocument().Log());
        EXPECT_TRUE(Update(viewer, buffers));
        // The logs replaced while the export runs are its own: none goes to
        // the buffers, whose memory the next compile writes.
        for (const char *place : Memory(*CompileWith(&buffers)))
            EXPECT_EQ(exportedMemory.count(place), 0u);
        ++updates;
        return true;
    });
    EXPECT_EQ(updates, 3);
    EXPECT_TRUE(interrupted == uninterrupted);
    EXPECT_EQ(Copies(viewer.LogDocument().Log()), Copies(*CompileWith(nullptr)));
    EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u'\n').toStdString();
}

// Opening a log file in the viewer while an export draws its log: the file
// opens at once, and the export draws the log it started with.
TEST_F(CompileIntoViewer, OpeningAFileWhileAnExportDrawsTheShownLogLeavesThatLogToTheExport)
{
    TLogViewerFrm viewer;
    TCompileBuffers buffers;
    ASSERT_TRUE(Update(viewer, buffers));
    QTemporaryDir folder;
    const QString other = folder.filePath(QStringLiteral("other.QDT8"));
    {
        TLogDocument saved(LogDocumentSettingsOf(DNA()));
        Fill(*data.FindDataList(QStringLiteral("GR"), ldCurve), kSamples, 7);
        std::unique_ptr<TQDBaseList> log = CompileWith(nullptr);
        saved.LoadFromList(log);
        ASSERT_TRUE(saved.SaveFile(other));
        Fill(*data.FindDataList(QStringLiteral("GR"), ldCurve), kSamples, 1);
    }
    const std::map<int, QImage> uninterrupted = FirstPages(viewer.LogDocument());

    const std::function<bool(const QString &)> opens[] = {
        [&](const QString &file) { return viewer.LoadFromFile(file); },
        [&](const QString &file) { return viewer.OpenLogFile(file); },
    };
    for (const auto &open : opens) {
        const TQDBaseList *exported = &viewer.LogDocument().Log();
        bool opened = false;
        const std::map<int, QImage> interrupted = FirstPages(viewer.LogDocument(), [&](int, int) {
            if (!opened)
                opened = open(other);
            return true;
        });
        EXPECT_TRUE(opened);
        EXPECT_TRUE(interrupted == uninterrupted);
        EXPECT_NE(&viewer.LogDocument().Log(), exported);
        EXPECT_EQ(viewer.Filename(), other);
        // The next round exports the first log again.
        Fill(*data.FindDataList(QStringLiteral("GR"), ldCurve), kSamples, 1);
        ASSERT_TRUE(Update(viewer, buffers));
    }
    EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u'\n').toStdString();
}

// A log of curve columns whose streams have the given room.
std::unique_ptr<TQDBaseList> LogWithStreams(std::initializer_list<qsizetype> rooms, bool ownsObjects = true)
{
    auto log = std::make_unique<TQDBaseList>(ownsObjects);
    for (qsizetype room : rooms) {
        auto curve = std::make_unique<TQDCurve>();
        curve->Data = StreamWithRoomFor(room);
        curve->Data.resize(room);
        log->Add(std::move(curve));
    }
    return log;
}

TEST(CompileBuffers, TakesTheClosestRoomThatIsNotMoreThanTwiceTheNeed)
{
    constexpr qsizetype K = 1024;
    TCompileBuffers buffers;
    buffers.Reclaim(LogWithStreams({100 * K, 200 * K, 1000 * K, 1 * K}));
    EXPECT_EQ(buffers.KeptCount(), 3u);  // the small one is left to the allocator
    struct Case {
        qsizetype Need;
        qsizetype Room;  // 0: a new stream of exactly the need
        size_t KeptAfter;
    };
    const Case cases[] = {
        {150 * K, 200 * K, 2},  // the closest that fits
        {2000 * K, 0, 2},       // none fits
        {400 * K, 0, 2},        // 1000 K would hold more than twice the need
        {40 * K, 0, 2},         // too small a need to take a kept one
        {90 * K, 100 * K, 1},  {600 * K, 1000 * K, 0},
    };
    for (const Case &c : cases) {
        const QByteArray stream = buffers.Take(c.Need);
        EXPECT_TRUE(stream.isEmpty());
        EXPECT_EQ(stream.capacity(), c.Room ? c.Room : c.Need) << c.Need;
        EXPECT_EQ(buffers.KeptCount(), c.KeptAfter) << c.Need;
    }
}

// An open window keeps its buffers beside the log it shows: the streams of a
// very large log are not held on top of it past the bound.
TEST(CompileBuffers, KeepsNoMoreRoomThanItsBound)
{
    constexpr qsizetype K = 1024;
    TCompileBuffers buffers(500 * K);
    buffers.Reclaim(LogWithStreams({300 * K, 300 * K, 100 * K, 200 * K}));
    EXPECT_EQ(buffers.KeptBytes(), 400 * K);
    EXPECT_EQ(buffers.KeptCount(), 2u);
    buffers.Reclaim(LogWithStreams({600 * K}));
    EXPECT_EQ(buffers.KeptCount(), 0u);
}

TEST(CompileBuffers, KeepsOnlyTheLastLogsStreamsAndNoneOfASelection)
{
    constexpr qsizetype K = 1024;
    TCompileBuffers buffers;
    buffers.Reclaim(LogWithStreams({100 * K, 200 * K}));
    buffers.Reclaim(LogWithStreams({300 * K}));
    EXPECT_EQ(buffers.KeptCount(), 1u);
    EXPECT_EQ(buffers.KeptBytes(), 300 * K);

    // A selection lists objects the log owns; reclaiming it must not empty them.
    std::unique_ptr<TQDBaseList> owner = LogWithStreams({400 * K});
    auto selection = std::make_unique<TQDBaseList>(false);
    selection->AddSelected(owner->Items(0));
    buffers.Reclaim(std::move(selection));
    EXPECT_EQ(buffers.KeptCount(), 0u);
    EXPECT_EQ(static_cast<TQDCurve *>(owner->Items(0))->Data.size(), 400 * K);
}

}  // namespace
