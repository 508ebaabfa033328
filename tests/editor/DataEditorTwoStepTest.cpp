// A large data file opened in two steps: its first part shown at once, the
// whole file read beside the window and shown when it is in. The bounds are
// set low here, so files of a few thousand rows take that route.

#include "editor/DataEditorDoc.h"

#include "data/DataLoader.h"
#include "data/FieldData.h"
#include "data/IntervalData.h"
#include "data/IntervalText.h"
#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "editor/DataPages.h"
#include "editor/StringGrid.h"
#include "editor/ui/BaseGrid.h"
#include "editor/ui/DataEditor.h"
#include "shell/QdDna.h"
#include "shell/ui/DialogEdits.h"
#include "support/ScriptedHome.h"
#include "support/ShippedLibraries.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <limits>
#include <semaphore>
#include <thread>

namespace {

// Truncation drops the old content first, so a shorter rewrite leaves no old tail behind. The file
// is closed when the function returns, and callers may read it at once. A failed ASSERT leaves
// this helper alone: the calling test is marked failed but goes on.
void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Gives an empty array both for an empty file and for one that cannot be opened, so a comparison
// with it cannot tell the two apart.
QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A point table of rows every 0.5 m, its values after the depth.
TBaseDataList &AddPointTable(TQDDataModule &module, const QString &name, int rows,
                             const QString &group = QStringLiteral("Logs"))
{
    TBaseDataList &table = *module.AddNewList(name, group, qdPoint);
    for (int row = 0; row < rows; ++row) {
        auto item = std::make_unique<TPointData>();
        item->Depth.SetValue(row * 0.5, fkReal);
        // Values run from 0.25 to 96.25 and then start over: row 96 gives 96.25, row 97 gives 0.25
        // again.
        item->Value.SetValue(row % 97 + 0.25, fkReal);
        table.AddData(std::move(item));
    }
    return table;
}

// Everything a page shows: "BH Info", the source, and every page's caption,
// kind and cells.
QStringList Shown(TDataEditorDoc &doc)
{
    // Flattens the document to plain strings, so that two documents opened by different routes
    // compare with a single == and a mismatch in order or count shows as well as one in content.
    QStringList shown;
    // Seventeen significant digits tell any two different doubles apart, so rounding in the text
    // cannot hide a difference.
    for (int field = 0; field < kBhFields; ++field)
        shown << QString::number(doc.BhValue(TBhField(field)), 'g', 17);
    shown << QString::number(int(doc.DepthUnit())) << doc.Title() << doc.Comments() << doc.LastModifiedText()
          << doc.Source().Text() << (doc.Modified() ? QStringLiteral("modified") : QStringLiteral("unmodified"));
    TDataPages &pages = doc.Pages();
    for (int i = 0; i < pages.PageCount(); ++i) {
        TStringGrid &grid = pages.PageGrid(i);
        shown << QStringLiteral("page %1 kind %2 rows %3 columns %4")
                     .arg(pages.PageCaption(i))
                     .arg(int(grid.Tag))
                     .arg(grid.RowCount())
                     .arg(grid.ColCount());
        for (int row = 0; row < grid.RowCount(); ++row) {
            QStringList cells;
            for (int col = 0; col < grid.ColCount(); ++col)
                cells << grid.Cell(col, row);
            // The cells may hold tabs and line breaks themselves, so they are joined by a control
            // character RandomText does not produce. Without a separator "ab", "c" and "a", "bc"
            // would look alike.
            shown << cells.join(u'\x1f');
        }
    }
    return shown;
}

// Gives -1 for a null module or one without tables, which keeps both apart from a first table with
// 0 rows and from the row counts the tests expect.
int FirstTableRows(const TQDDataModule *module)
{
    return module && module->Count() > 0 ? (*module)[0]->Count() : -1;
}

// Shared ground of the tests on files: a temporary project folder, scripted answers to dialogs,
// and the settings that decide between a one-step and a two-step open. Each test builds its
// documents as locals, so they go before the members they refer to.
class TwoStepOpenTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the temporary folder already exists when the
    // shared project folder is pointed at it.
    TwoStepOpenTest() { DNA().ProjectFolder = folder.path(); }

    QString path(const QString &name) const { return folder.filePath(name); }
    // The function returned reads the fixture's settings at each call through the captured this,
    // so a document holding it must not outlive the fixture.
    TDataEditorSettingsSource source()
    {
        return [this] { return settings; };
    }
    // Any file opens in two steps, its first part `head` bytes.
    static TTwoStepOpen TwoSteps(qint64 head, std::function<void()> starting = {})
    {
        TTwoStepOpen twoStep;
        twoStep.FileSize = 0;
        twoStep.HeadSize = head;
        // The hook runs when the reading of the rest begins, away from the test's own thread: one
        // test blocks in it on a semaphore that the test releases later. Whatever it captures by
        // reference must live until the reading is over.
        twoStep.RestStarting = std::move(starting);
        return twoStep;
    }
    // With the size bound at the largest qint64 no real file reaches it, so the whole file is read
    // within the open. Tests use this as the reference to compare a two-step open with.
    static TTwoStepOpen OneStep()
    {
        TTwoStepOpen oneStep;
        oneStep.FileSize = std::numeric_limits<qint64>::max();
        return oneStep;
    }
    // A reading that takes its time: the window goes on meanwhile.
    static void Slowly() { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }

    // A file of a point table of `rows` rows.
    QString PointFile(int rows, const QString &name = QStringLiteral("bore.ldat8"))
    {
        TQDDataModule module;
        module.Name = QStringLiteral("Bore");
        // The test of a changed beginning looks for "1234.5" in the saved bytes, so this value and
        // that search must change together.
        module.Easting = 1234.5;
        AddPointTable(module, QStringLiteral("Gamma"), rows);
        SaveDataFile(path(name), &module);
        return path(name);
    }

    // Records each request the code makes of the user and answers from replies queued beforehand.
    // A test that expects no dialog checks that the list of requests is empty.
    ScriptedHome home;
    ShippedLibraries libraries;
    QTemporaryDir folder;
    TDataEditorSettings settings;
};

// ---------------------------------------------------------------------------
// The first part is the file's beginning, and the whole file the same pages
// as a one-step open, wherever the first part ends.
// ---------------------------------------------------------------------------

QString RandomText()
{
    // Markup characters, line breaks and letters beyond ASCII.
    const std::vector<char16_t> letters = {u'a',  u'Z',  u'7',  u' ', u'<', u'>', u'&', u'"',
                                           u'\'', u'\n', u'\t', u'é', u'€', u']', u';'};
    // The star draws from RapidCheck's current test case, so this and RandomModule work only while
    // a property is running. The text may come out empty.
    const std::vector<char16_t> chosen = *rc::gen::container<std::vector<char16_t>>(rc::gen::elementOf(letters));
    // The length is passed because the vector has no terminating zero. Each letter listed is a
    // single UTF-16 unit, so no choice can leave half a surrogate pair.
    return QString(reinterpret_cast<const QChar *>(chosen.data()), qsizetype(chosen.size()));
}

// Builds a module with a random mix of table kinds, so that a cut can fall into rows of different
// forms. Upper bounds of inRange are excluded throughout: 1 to 5 tables, each drawn with 0 to 79
// rows.
std::unique_ptr<TQDDataModule> RandomModule()
{
    auto module = std::make_unique<TQDDataModule>();
    module->Name = QStringLiteral("Bore ") + RandomText();
    // Eighths are exact in binary, so the number survives the way through text unchanged: 12345 /
    // 8.0 is 1543.125.
    module->Easting = *rc::gen::inRange(-100000, 100000) / 8.0;
    module->BaseDepth = *rc::gen::inRange(0, 5000);
    module->Comments = RandomText();
    const int tables = *rc::gen::inRange(1, 6);
    for (int t = 0; t < tables; ++t) {
        // Zero rows is a wanted outcome: an empty table has no row to cut after and must still
        // come out the same both ways.
        const int rows = *rc::gen::inRange(0, 80);
        const QString name = QStringLiteral("T%1").arg(t);
        // Draws 0 to 4, where 4 takes the default branch. A new kind needs its own case and a
        // higher bound here, or it is not drawn.
        switch (*rc::gen::inRange(0, 5)) {
        case 0: {
            TBaseDataList &table = *module->AddNewList(name, QStringLiteral("G"), qdPoint);
            for (int row = 0; row < rows; ++row) {
                auto item = std::make_unique<TPointData>();
                item->Depth.SetValue(*rc::gen::inRange(0, 100000) / 100.0, fkReal);
                // Sevenths mostly have no finite decimal form, which gives long digit strings in
                // the file: 1 / 7.0 is 0.142857 and so on.
                item->Value.SetValue(*rc::gen::inRange(-1000, 1000) / 7.0, fkReal);
                table.AddData(std::move(item));
            }
            break;
        }
        case 1: {
            TBaseDataList &table = *module->AddNewList(name, QStringLiteral("G"), qdInterval);
            for (int row = 0; row < rows; ++row) {
                auto item = std::make_unique<TIntervalData>();
                item->Top.SetValue(row, fkReal);
                item->Base.SetValue(row + 0.5, fkReal);
                item->Value.SetValue(*rc::gen::inRange(0, 100), fkReal);
                table.AddData(std::move(item));
            }
            break;
        }
        case 2: {
            TBaseDataList &table = *module->AddNewList(name, QString(), qdLithology);
            for (int row = 0; row < rows; ++row) {
                auto item = std::make_unique<TLithologyData>();
                item->Top.SetValue(row, fkReal);
                item->Base.SetValue(row + 1, fkReal);
                item->Key = RandomText();
                item->Description = RandomText();
                table.AddData(std::move(item));
            }
            break;
        }
        case 3: {
            TBaseDataList &table = *module->AddNewList(name, QString(), qdIntervalText);
            for (int row = 0; row < rows; ++row) {
                auto item = std::make_unique<TIntervalTextData>();
                item->Top.SetValue(row, fkReal);
                // Each interval overlaps the next, 0 to 2 and then 1 to 3, unlike the lithology
                // rows, which meet end to end, and the plain intervals, which leave gaps of 0.5.
                item->Base.SetValue(row + 2, fkReal);
                item->Text = RandomText();
                table.AddData(std::move(item));
            }
            break;
        }
        default: {
            // The table itself has no name. Its entries carry a group numbered by the loop, which
            // keeps the groups of several text tables apart.
            TBaseDataList &table = *module->AddNewList(QString(), QString(), qdText);
            const QString group = QStringLiteral("Group %1").arg(t);
            // At most 12 entries are made, however many rows were drawn: 50 drawn rows give Entry
            // 0 to Entry 11.
            for (int row = 0; row < std::min(rows, 12); ++row)
                table.AddData(
                    std::make_unique<TEditData>(group, QStringLiteral("Entry %1").arg(row), RandomText(), row));
            break;
        }
        }
    }
    return module;
}

// Opens one random file twice, once in one step and once with a random cut, and compares all that
// the two documents show. While the second is still reading, its pages must already be a beginning
// of the first's.
RC_GTEST_FIXTURE_PROP(TwoStepOpenTest, TheWholeFileShowsAsAOneStepOpenWhereverTheFirstPartEnds, ())
{
    const std::unique_ptr<TQDDataModule> module = RandomModule();
    const QString file = path(QStringLiteral("random.ldat8"));
    SaveDataFile(file, module.get());
    QByteArray bytes = ReadBytes(file);
    // A file written on one line, as another program may write it.
    if (*rc::gen::arbitrary<bool>()) {
        // Removes the line break and the tabs that follow it where they stand between two tags.
        // Both opens below read the rewritten file, so the rewriting cannot itself make them
        // differ.
        bytes = QString::fromUtf8(bytes)
                    .replace(QRegularExpression(QStringLiteral(">\r\n\t*<")), QStringLiteral("><"))
                    .toUtf8();
        WriteBytes(file, bytes);
    }
    // The first part ends anywhere: inside the header, a row, between tables.
    const qint64 head = *rc::gen::inRange<qint64>(1, bytes.size() + 1);

    // The pages are declared before the document that holds on to them, so they are destroyed
    // after it. The same order is kept wherever a test makes the pair.
    TGridPages onePages;
    TDataEditorDoc once(onePages, source());
    once.SetTwoStepOpen(OneStep());
    RC_ASSERT(once.OpenDataFile(file, false));

    TGridPages twoPages;
    TDataEditorDoc twice(twoPages, source());
    twice.SetTwoStepOpen(TwoSteps(head));
    RC_ASSERT(twice.OpenDataFile(file, false));
    // Reading is false when the bytes give no first part, as with a cut inside the root's start
    // tag, or when the document ends within them. The open has then read the whole file. The
    // classification reports how many cases really took two steps.
    RC_CLASSIFY(twice.Reading(), "in two steps");
    if (twice.Reading()) {
        // The first part's pages are the first of the whole file's, in order.
        RC_ASSERT(twoPages.PageCount() <= onePages.PageCount());
        for (int i = 0; i < twoPages.PageCount(); ++i) {
            RC_ASSERT(twoPages.PageCaption(i) == onePages.PageCaption(i));
            RC_ASSERT(twoPages.PageGrid(i).Tag == onePages.PageGrid(i).Tag);
            // Only an upper bound holds for rows, since the last page may belong to a table that
            // the cut left half read.
            RC_ASSERT(twoPages.PageGrid(i).RowCount() <= onePages.PageGrid(i).RowCount());
        }
        // Finishes the reading in this call instead of leaving it to the event loop, so that the
        // final pages can be compared right after it.
        RC_ASSERT(twice.CompleteRead());
    }
    RC_ASSERT(!twice.Reading());
    RC_ASSERT(Shown(twice) == Shown(once));
    RC_ASSERT(home.ui.requests().empty());
}

// The first part is cut where an element ends and closed: a document the
// ordinary reader reads, in the file's own words.
TEST(DataFileHeadTest, CutAfterTheLastRowOrTableThatEndsWithin)
{
    // The attribute holds a ">" so that a search for the first one would end the root's start tag
    // too early. The escaped "&lt;b&gt;" must likewise come through as written and not be taken
    // for a tag.
    const QByteArray file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                            "<QuendalData a=\"x>y\"><version>1</version><header><comments>&lt;b&gt; é</comments>"
                            "</header><point><name>A</name><item>1\t2</item><item>3\t4</item></point>"
                            "<point><name>B</name><item>5\t6</item><item>7\t8</item></point></QuendalData>";
    // Gives the offset just behind the first occurrence of the marker, which is the number of
    // bytes up to and including it. The marker must occur in the file, as a miss is not checked.
    const auto at = [&file](const char *marker) { return file.indexOf(marker) + qsizetype(qstrlen(marker)); };
    // One cut: a label for the failure message, how many bytes of the file are handed over, and
    // the head expected from them. An empty head means that there is no first part to show.
    struct Case {
        const char *where;
        qsizetype bytes;
        QByteArray head;
    };
    const QByteArray start = file.left(at("x>y\">"));
    // The expected heads show the rule: keep all up to the last complete row or element, then
    // close what is open. Cut at "<item>3\t", the head ends after "<item>1\t2</item>" and gets
    // "</point></QuendalData>". Table B, cut within its name, has no complete row and is dropped
    // whole.
    const Case cases[] = {
        {"within the root's start tag", at("x>y") - 2, {}},
        {"within the version", at("<version>1"), {}},
        {"within the header", at("&lt;b"), file.left(at("</version>")) + "</QuendalData>"},
        {"within a row", at("<item>3\t"), file.left(at("<item>1\t2</item>")) + "</point></QuendalData>"},
        {"right after a row", at("<item>3\t4</item>"), file.left(at("<item>3\t4</item>")) + "</point></QuendalData>"},
        {"between tables", at("</point>") + 3, file.left(at("</point>")) + "</QuendalData>"},
        {"within a table's name", at("<name>B"), file.left(at("</point>")) + "</QuendalData>"},
        // A document that ends within the bytes is read whole.
        {"the whole file", file.size(), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DataFileHead(file.left(c.bytes)), c.head) << c.where;
    // The bulk kinds' rows, lines of a block: cut after the last complete line.
    const QByteArray rows = "<QuendalData><version>1</version><point><name>A</name><rowData>\r\n\t<![CDATA["
                            "1\t2\r\n3\t4\r\n5\t6]]></rowData><columnWidth>5</columnWidth></point></QuendalData>";
    const auto in = [&rows](const char *marker) { return rows.indexOf(marker) + qsizetype(qstrlen(marker)); };
    // Rows here are lines in a CDATA section, so a cut within it must also close the section
    // before the tags. With "3\t" as the last bytes, the line "1\t2\r\n" stays and
    // "]]></rowData></point></QuendalData>" follows. A table whose first line is incomplete is
    // left out.
    const Case blocks[] = {
        {"within the first line", in("1\t"), rows.left(in("</version>")) + "</QuendalData>"},
        {"within a line", in("3\t"), rows.left(in("1\t2\r\n")) + "]]></rowData></point></QuendalData>"},
        {"right after a line", in("3\t4\r\n"), rows.left(in("3\t4\r\n")) + "]]></rowData></point></QuendalData>"},
        {"after the block", in("</rowData>") + 2, rows.left(in("</rowData>")) + "</point></QuendalData>"},
    };
    for (const Case &c : blocks)
        EXPECT_EQ(DataFileHead(rows.left(c.bytes)), c.head) << c.where;
    // A block of another form is not cut within.
    EXPECT_EQ(DataFileHead("<R><version>1</version><point><rowData>1\t2\n3\t4\n"), "<R><version>1</version></R>");
    // Bytes of an undeclared code page before the cut (a cp1251 "Ш"): no
    // first part, so that the one-step open reads or refuses them as ever;
    // after the cut they are the rest's.
    EXPECT_EQ(DataFileHead(start + "<version>1</version><header>\xD8</header><point>"), QByteArray());
    // The same byte now stands in the unfinished table, behind the cut after "</version>", so it
    // does not prevent a head.
    EXPECT_EQ(DataFileHead(start + "<version>1</version><point><name>\xD8"),
              start + "<version>1</version></QuendalData>");
    // Malformed text before the cut: no first part (the one-step open tells why).
    EXPECT_EQ(DataFileHead(start + "<version>1</versio></QuendalData>"), QByteArray());
    // The counterpart of the malformed case: with well-formed text the row is kept and its table
    // closed, even though the table has no name element.
    EXPECT_EQ(DataFileHead(start + "<version>1</version><point><item>1</item>"),
              start + "<version>1</version><point><item>1</item></point></QuendalData>");
}

// ---------------------------------------------------------------------------
// The gate: nothing takes the first part for the file.
// ---------------------------------------------------------------------------

TEST_F(TwoStepOpenTest, EveryRouteToTheDataTakesTheWholeFileDuringTheReading)
{
    // Enough rows that the file is far longer than the first 8 KiB, so the first part holds only
    // some of them.
    constexpr int kRows = 3000;
    const QString file = PointFile(kRows);
    // The Save route writes the file anew, so each round starts by putting these bytes back.
    const QByteArray original = ReadBytes(file);
    // One way to get at the document's data. The function takes that way and returns the number of
    // rows it found in the first table, which must be the whole file's.
    struct Route {
        const char *name;
        std::function<int(TDataEditorDoc &doc)> rows;
    };
    const Route routes[] = {
        {"Save",
         [&file](TDataEditorDoc &doc) {
             // The file is loaded again from disk, because the danger is a save that writes the
             // first rows over the complete file.
             EXPECT_TRUE(doc.Save());
             std::unique_ptr<TQDDataModule> saved;
             EXPECT_TRUE(LoadDataFile(file, saved));
             return FirstTableRows(saved.get());
         }},
        {"DataCopy", [](TDataEditorDoc &doc) { return FirstTableRows(doc.DataCopy().get()); }},
        {"SaveEditor",
         [](TDataEditorDoc &doc) {
             doc.SaveEditor();
             return FirstTableRows(doc.QdData());
         }},
        {"QdData", [](TDataEditorDoc &doc) { return FirstTableRows(doc.QdData()); }},
    };
    TGridPages wholePages;
    TDataEditorDoc whole(wholePages, source());
    whole.SetTwoStepOpen(OneStep());
    ASSERT_TRUE(whole.OpenDataFile(file, false));
    // The grid's own row count is taken as the reference, so the test does not assume that it
    // equals the number of data rows.
    const int wholeRows = wholePages.PageGrid(0).RowCount();
    for (const Route &route : routes) {
        WriteBytes(file, original);
        TGridPages pages;
        TDataEditorDoc doc(pages, source());
        // The delay of 300 ms keeps the rest outstanding while the checks below look at the first
        // part and the route is taken.
        doc.SetTwoStepOpen(TwoSteps(8 * 1024, Slowly));
        ASSERT_TRUE(doc.OpenDataFile(file, false)) << route.name;
        ASSERT_TRUE(doc.Reading()) << route.name;
        ASSERT_LT(pages.PageGrid(0).RowCount(), wholeRows) << route.name;  // only the first rows so far
        // The test does not wait or run events itself, so it is the route that has to bring in the
        // whole file before it answers.
        EXPECT_EQ(route.rows(doc), kRows) << route.name;
        EXPECT_FALSE(doc.Reading()) << route.name;
        EXPECT_EQ(pages.PageGrid(0).RowCount(), wholeRows) << route.name;
    }
    EXPECT_TRUE(home.ui.requests().empty());
}

// ---------------------------------------------------------------------------
// A rest that fails
// ---------------------------------------------------------------------------

TEST_F(TwoStepOpenTest, ARestThatFailsIsToldAndLeavesAnEmptyUntitledPage)
{
    constexpr int kRows = 3000;
    // One way for the rest to fail: damage done before the open, or a change made as the reading
    // of the rest begins, and a word the notice must contain. An empty function means that step is
    // skipped.
    struct Case {
        const char *what;
        std::function<void(const QString &file)> spoil;      // before the open
        std::function<void(const QString &file)> meanwhile;  // while the rest is read
        const char *reason;
    };
    // Changes the last occurrence only, which lies near the end of the file and so beyond the
    // first part. The text must occur in the file.
    const auto replaceLast = [](const QString &file, const QByteArray &from, const QByteArray &to) {
        QByteArray bytes = ReadBytes(file);
        bytes.replace(bytes.lastIndexOf(from), from.size(), to);
        WriteBytes(file, bytes);
    };
    const Case cases[] = {
        {"malformed XML after the first part",
         [&](const QString &file) { replaceLast(file, "</rowData>", "</rowDta>"); },
         {},
         "mismatch"},
        {"an unreadable integer after the first part",
         [&](const QString &file) {
             std::unique_ptr<TQDDataModule> module;
             ASSERT_TRUE(LoadDataFile(file, module));
             // The new table is added after the 3000 rows of the first, which puts its number in
             // the rest and leaves the first part readable.
             TBaseDataList &table = *module->AddNewList(QStringLiteral("Ticks"), QString(), qdTadpole);
             auto item = std::make_unique<TTadpoleData>();
             item->Depth.SetValue(3, fkReal);
             // A number easy to find again in the saved bytes. Turned into "4x42" it leaves the
             // XML well formed, so the failure comes from reading the integer and not from the
             // parser.
             item->Color = 4242;
             table.AddData(std::move(item));
             SaveDataFile(file, module.get());
             replaceLast(file, "4242", "4x42");
         },
         {},
         "color"},
        {"the file removed before the rest is read",
         {},
         [](const QString &file) { QFile::remove(file); },
         "Unable to locate file"},
        {"the file's beginning changed before the rest is read",
         {},
         [&](const QString &file) {
             QByteArray bytes = ReadBytes(file);
             // Six bytes replace six, so the file keeps its length and the change can be told only
             // by its content.
             WriteBytes(file, bytes.replace(bytes.indexOf("1234.5"), 6, "1234.6"));
             ;
         },
         "changed"},
    };
    for (const Case &c : cases) {
        const QString file = PointFile(kRows);
        if (c.spoil)
            c.spoil(file);
        // Taken after the damage but before the open, so it shows later whether the failed saves
        // touched the file.
        const QByteArray onDisk = ReadBytes(file);
        TGridPages pages;
        TDataEditorDoc doc(pages, source());
        // The function captures the case and the file name by reference. Both are declared before
        // the document and so outlive it.
        doc.SetTwoStepOpen(TwoSteps(8 * 1024, [&] {
            if (c.meanwhile)
                c.meanwhile(file);
        }));
        ASSERT_TRUE(doc.OpenDataFile(file, false)) << c.what;
        ASSERT_TRUE(doc.Reading()) << c.what;
        ASSERT_GT(pages.PageCount(), 0) << c.what;

        // The save that meets the failure writes nothing and asks nothing more.
        const size_t asked = home.ui.requests().size();
        // The answer is queued before the save, because the notice comes up inside Save and is
        // answered there.
        home.ui.reply(mrOk);
        EXPECT_FALSE(doc.Save()) << c.what;
        EXPECT_FALSE(doc.Reading()) << c.what;
        // Exactly one request more: the failure is told once, and the save does not go on to ask
        // for a file name.
        ASSERT_EQ(home.ui.requests().size(), asked + 1) << c.what;
        const auto &notice = std::get<MessageRequest>(home.ui.requests().back());
        EXPECT_EQ(notice.caption, "Data Load Failure") << c.what;
        EXPECT_TRUE(notice.text.contains(file)) << c.what << ": " << notice.text.toStdString();
        EXPECT_TRUE(notice.text.contains(QLatin1String(c.reason))) << c.what << ": " << notice.text.toStdString();

        // Nothing of the file stays for a save to write over it.
        EXPECT_TRUE(doc.Source().IsUntitled()) << c.what;
        EXPECT_FALSE(doc.Modified()) << c.what;
        EXPECT_EQ(pages.PageCount(), 0) << c.what;
        EXPECT_EQ(doc.QdData(), nullptr) << c.what;
        // The easting of 1234.5 came with the first part, so a zero shows that the header fields
        // were cleared along with the pages.
        EXPECT_EQ(doc.BhValue(bfEasting), 0) << c.what;
        // The document is untitled now, so the next Save asks for a file. This queued answer
        // declines, and Save must report false.
        home.ui.reply(FileAnswer{false, QString(), 0});
        EXPECT_FALSE(doc.Save()) << c.what;
        EXPECT_TRUE(std::holds_alternative<FileRequest>(home.ui.requests().back())) << c.what;
        // Where the hook itself removed or changed the file, the bytes noted earlier no longer
        // apply.
        if (!c.meanwhile) {
            EXPECT_EQ(ReadBytes(file), onDisk) << c.what;
        }
        QFile::remove(file);
    }
}

// ---------------------------------------------------------------------------
// The page
// ---------------------------------------------------------------------------

class TwoStepPageTest : public TwoStepOpenTest {
protected:
    TwoStepPageTest()
    {
        // The base fixture is complete at this point, so the form is built with the project folder
        // already set. A fixed size gives the grids a known view to scroll in.
        page = std::make_unique<TDataEditorFrm>();
        page->resize(900, 600);
    }

    // As a member of the derived class the form is destroyed before the scripted home and the
    // settings it relies on. Tests may also reset it early to close the page.
    std::unique_ptr<TDataEditorFrm> page;
};

TEST_F(TwoStepPageTest, ThePageCellAndScrollingSurviveTheRestsArrival)
{
    // Two tables: the first whole in the first part, the second begun.
    TQDDataModule module;
    AddPointTable(module, QStringLiteral("Upper"), 200, QStringLiteral("Up"));
    AddPointTable(module, QStringLiteral("Lower"), 4000, QStringLiteral("Low"));
    const QString file = path(QStringLiteral("two.ldat8"));
    SaveDataFile(file, &module);

    // Starts at zero, so the rest is held back until the release below. The checks in between are
    // certain to see the first part, which a mere delay would not guarantee.
    std::counting_semaphore<> restMayStart(0);
    page->Doc().SetTwoStepOpen(TwoSteps(32 * 1024, [&restMayStart] { restMayStart.acquire(); }));
    page->show();
    ASSERT_TRUE(page->OpenDataFile(file, false));
    ASSERT_TRUE(page->Doc().Reading());
    EXPECT_EQ(page->StatusText(TDataEditorFrm::spSource), "Reading the rest of two.ldat8 ...");

    TBaseGrid *lower = page->GridPage(1);
    ASSERT_NE(lower, nullptr);
    // Counted before the rest comes in and compared with the whole file's count, to make sure the
    // second table is really only begun.
    const int firstRows = lower->Grid().RowCount();
    TGridPages wholePages;
    TDataEditorDoc whole(wholePages, source());
    whole.SetTwoStepOpen(OneStep());
    ASSERT_TRUE(whole.OpenDataFile(file, false));
    const int wholeRows = wholePages.PageGrid(1).RowCount();
    ASSERT_LT(firstRows, wholeRows);
    // Looked at and scrolled, not edited.
    EXPECT_TRUE(lower->Grid().ReadOnly);
    EXPECT_TRUE(page->BhEdit(bfEasting)->isReadOnly());
    page->PageControl()->setCurrentWidget(lower);
    lower->setFocus();
    // Row 120 must lie within the part already shown, since the cell is looked at before the rest
    // arrives.
    lower->Grid().SetCurrent({1, 120});
    lower->Grid().SetSelection({1, 120, 1, 120});
    lower->ShowGridSelection();
    const QString before = lower->Grid().Cell(1, 120);
    // A digit and Delete would both change an editable cell. The text noted before shows that
    // neither got through.
    QTest::keyClick(lower, Qt::Key_7);
    QTest::keyClick(lower, Qt::Key_Delete);
    EXPECT_EQ(lower->Grid().Cell(1, 120), before);
    lower->verticalScrollBar()->setValue(95);
    lower->horizontalScrollBar()->setValue(lower->horizontalScrollBar()->maximum());
    const int across = lower->horizontalScrollBar()->value();
    // A scroll bar limits a value to its range, so this makes sure that 95 was taken and that the
    // later comparison means something.
    ASSERT_EQ(lower->verticalScrollBar()->value(), 95);

    restMayStart.release();
    ASSERT_TRUE(WaitFor([this] { return !page->Doc().Reading(); }));

    // The grid is asked for again and the earlier pointer is not used, so the test holds whether
    // or not the page object was replaced when the rest arrived.
    TBaseGrid *grid = nullptr;
    ASSERT_EQ(page->GetActiveGrid(grid), qdPoint);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(page->PageControl()->tabText(page->PageControl()->currentIndex()), "Low");
    EXPECT_EQ(grid->Grid().RowCount(), wholeRows);
    EXPECT_EQ(grid->Grid().Current().X, 1);
    EXPECT_EQ(grid->Grid().Current().Y, 120);
    // The current cell is kept both by the grid's data and by the Qt view, and both must point to
    // row 120.
    EXPECT_EQ(grid->currentIndex().row(), 120);
    EXPECT_EQ(grid->verticalScrollBar()->value(), 95);
    EXPECT_EQ(grid->horizontalScrollBar()->value(), across);
    EXPECT_FALSE(grid->Grid().ReadOnly);
    EXPECT_FALSE(page->BhEdit(bfEasting)->isReadOnly());
    EXPECT_EQ(page->StatusText(TDataEditorFrm::spSource), file);
    // Putting the whole file in place must not count as an edit by the user.
    EXPECT_FALSE(page->Modified());
    EXPECT_TRUE(home.ui.requests().empty());
}

TEST_F(TwoStepPageTest, ThePagesRoutesTakeTheWholeFileDuringTheReading)
{
    constexpr int kRows = 3000;
    const QString file = PointFile(kRows);
    const QByteArray original = ReadBytes(file);
    struct Route {
        const char *name;
        std::function<int(TDataEditorFrm &page)> rows;
    };
    const Route routes[] = {
        {"EditData", [](TDataEditorFrm &page) { return FirstTableRows(&page.EditData()); }},
        {"DataModule", [](TDataEditorFrm &page) { return FirstTableRows(page.DataModule()); }},
        {"the Save command",
         [&file](TDataEditorFrm &page) {
             EXPECT_TRUE(page.ExecuteCommand(QStringLiteral("cmdFileSave")));
             std::unique_ptr<TQDDataModule> saved;
             EXPECT_TRUE(LoadDataFile(file, saved));
             return FirstTableRows(saved.get());
         }},
    };
    for (const Route &route : routes) {
        WriteBytes(file, original);
        // Each route gets a form of its own, so that a reading completed by one route cannot help
        // the next.
        TDataEditorFrm editor;
        editor.Doc().SetTwoStepOpen(TwoSteps(8 * 1024, Slowly));
        ASSERT_TRUE(editor.OpenDataFile(file, false)) << route.name;
        ASSERT_TRUE(editor.Doc().Reading()) << route.name;
        EXPECT_EQ(route.rows(editor), kRows) << route.name;
        EXPECT_FALSE(editor.Doc().Reading()) << route.name;
    }
    EXPECT_TRUE(home.ui.requests().empty());
}

TEST_F(TwoStepPageTest, APageClosedDuringTheReadingStopsQuietly)
{
    const QString file = PointFile(3000);
    page->Doc().SetTwoStepOpen(TwoSteps(8 * 1024, Slowly));
    page->show();
    ASSERT_TRUE(page->OpenDataFile(file, false));
    ASSERT_TRUE(page->Doc().Reading());
    // The hook is still in its 300 ms sleep here, so the form is destroyed with the reading under
    // way.
    page.reset();
    // The reading's end, had it been on its way, finds nobody to tell.
    RunEventsFor(500);
    EXPECT_TRUE(home.ui.requests().empty());

    // Cleared while reading: the rest never arrives on the emptied page.
    TGridPages pages;
    TDataEditorDoc doc(pages, source());
    doc.SetTwoStepOpen(TwoSteps(8 * 1024, Slowly));
    ASSERT_TRUE(doc.OpenDataFile(file, false));
    // Clearing must give up the reading at once: Reading is false straight after it, without any
    // events run.
    doc.ClearEditor(true);
    EXPECT_FALSE(doc.Reading());
    // Longer than the hook's 300 ms, so a late arrival would have had time to fill the pages
    // again.
    RunEventsFor(500);
    EXPECT_EQ(pages.PageCount(), 0);
    EXPECT_TRUE(doc.Source().IsUntitled());
    EXPECT_TRUE(home.ui.requests().empty());
}

// The failure arrives by itself: the page shows an empty, untitled document.
TEST_F(TwoStepPageTest, ARestThatFailsLeavesTheWindowUntitledAndEmpty)
{
    const QString file = PointFile(3000);
    QByteArray bytes = ReadBytes(file);
    // The replacement changes bytes in place before they are written, so the comparison at the end
    // is with the damaged file as the page found it.
    WriteBytes(file, bytes.replace(bytes.lastIndexOf("</rowData>"), 10, "</rowDta>"));
    page->Doc().SetTwoStepOpen(TwoSteps(8 * 1024));
    page->show();
    ASSERT_TRUE(page->OpenDataFile(file, false));
    ASSERT_TRUE(page->Doc().Reading());
    // More than one tab means that a table's page from the first part is shown beside "BH Info",
    // so there is something to take away.
    ASSERT_GT(page->PageControl()->count(), 1);

    // Queued before the wait, as the notice comes up while WaitFor lets the events run, with no
    // call from the test to provoke it.
    home.ui.reply(mrOk);
    ASSERT_TRUE(WaitFor([this] { return !page->Doc().Reading(); }));
    EXPECT_EQ(home.ui.messages().size(), 1);
    EXPECT_EQ(page->Caption(), "Data - untitled");
    EXPECT_EQ(page->StatusText(TDataEditorFrm::spSource), "untitled");
    EXPECT_EQ(page->StatusText(TDataEditorFrm::spModified), "");
    EXPECT_EQ(page->PageControl()->count(), 1);  // "BH Info" alone
    // The fields are locked during the reading, and a failure has to unlock them just as a success
    // does, or the empty page could not be used.
    EXPECT_FALSE(page->BhEdit(bfEasting)->isReadOnly());
    EXPECT_EQ(page->BhEdit(bfEasting)->Value(), 0);
    EXPECT_TRUE(page->IsEmpty());
    EXPECT_EQ(ReadBytes(file), bytes);
}

}  // namespace
