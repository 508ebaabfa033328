// The compiled log as a whole: one object of every kind built in memory,
// drawn page by page, saved to a ".QDT8" stream, loaded and drawn again; the
// record layout; damaged files; saving and the class registry.

#include "log/QDBaseList.h"
#include "shell/QdDna.h"
#include "log/LogLibraries.h"
#include "log/QDClassRegistry.h"
#include "log/QDHeader.h"
#include "log/QDHeaderLegend.h"
#include "log/QDHeaderText.h"
#include "log/QDPrimitives.h"
#include "log/QDReader.h"
#include "log/QDWriter.h"
#include "support/MemoryCap.h"
#include "support/ScriptedUiServices.h"
#include "resources/EnRasterTools.h"
#include "resources/Key99.h"
#include "shell/ZardozFrm.h"

#include "log/CompiledLogFixture.h"
#include "log/LogTestSupport.h"
#include "log/QDStreamBytes.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cstdio>
#include <random>
#include <stdexcept>

namespace {

// Loads the bytes into a throwaway list and hands back the text of the Exception that ended the
// load. An empty string means the load went through, so a test comparing against a message also
// fails when damage goes unnoticed. Exceptions of other types are not caught here and fail the
// calling test.
QString LoadError(const QByteArray &bytes)
{
    TQDBaseList log(true);
    try {
        LoadFromBytes(log, bytes);
    } catch (const Exception &e) {
        return e.Message();
    }
    return {};
}

class CompiledLog : public LogTest {};

// Draws the log, saves and loads it, draws the copy and compares the two recordings line by line.
// The copy is then saved as well, which catches values that are lost in the file but make no
// difference to the drawing.
TEST_F(CompiledLog, EveryObjectDrawsAlikeAfterASaveAndALoad)
{
    TQDBaseList log(true);
    BuildLog(log);
    const QByteArray bytes = SaveToBytes(log);

    TQDBaseList loaded(true);
    LoadFromBytes(loaded, bytes);
    // Must stop the test on a mismatch, because the loop below indexes the loaded list by the
    // count of the original.
    ASSERT_EQ(loaded.Count(), log.Count());
    for (int i = 0; i < log.Count(); ++i)
        EXPECT_EQ(loaded.Items(i)->ClassName(), log.Items(i)->ClassName());
    // Two resolutions, because a small difference in a coordinate can round to the same pixel at
    // 96 dpi and still show at 300.
    for (int dpi : {96, 300}) {
        const auto before = DrawAllPages(log, dpi);
        const auto after = DrawAllPages(loaded, dpi);
        // Keeps the comparison below from passing on two empty or nearly empty recordings.
        EXPECT_GT(before.size(), 100u);
        EXPECT_EQ(before, after) << "at " << dpi << " dpi";
    }
    // Saved again, the file is the same byte for byte.
    EXPECT_EQ(Spaced(SaveToBytes(loaded)), Spaced(bytes));
}

TEST_F(CompiledLog, PagesShowTheirSectionsOnly)
{
    TQDBaseList log(true);
    BuildLog(log);
    const auto lines = DrawAllPages(log, 96);
    // Counts the recorded lines that hold the needle, not its occurrences: a line holding it twice
    // counts once.
    auto count = [&](const std::string &needle) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string &l) { return l.find(needle) != std::string::npos; });
    };
    // A title page and three data pages of 85 depth units. The title page's
    // picture once; the header text on each data page with its own page
    // number; the edit text unexpanded.
    EXPECT_EQ(count(" image 72,72,264,216 4x3"), 1);
    // Page 1 is the title page, which shows no header text, so numbering on the data pages starts
    // at 2 while the total still counts the title page.
    EXPECT_EQ(count("text 'Page 1 of 4"), 0);
    for (int page = 2; page <= 4; ++page)
        EXPECT_EQ(count("text 'Page " + std::to_string(page) + " of 4 - BH-1.ldat8'"), 1);
    // One hit for each of the three data pages, with the #P left as typed: edit text is not run
    // through the page number expansion that the header text gets.
    EXPECT_EQ(count("text 'Driller: #P stays'"), 3);
    EXPECT_EQ(count("text 'Borehole'"), 1);
}

TEST_F(CompiledLog, RectangleRecordStartsAsTheFormatFixes)
{
    // The drawing properties are set one by one, so that the bytes compared below do not hang on
    // what the constructor happens to choose. A change in these bytes means that files already
    // saved would be read differently.
    TQDRectangle rectangle;
    rectangle.SetVisible(true);
    rectangle.Pen() = {clBlack, 1, psSolid};
    rectangle.SetBrushColor(clWhite);
    rectangle.SetBrushStyle(bsSolid);
    rectangle.SetRect({0, 0, 1000, 500});
    const QByteArray bytes = WriteBytes([&](TQDWriter &w) { rectangle.Save(w); });
    EXPECT_EQ(Spaced(bytes),
              Spaced(Hex("06 0C 54 51 44 52 65 63 74 61 6E 67 6C 65 "
                         "07 09 03 02 00 00 02 01 0A 04 FF FF FF 00 0B 00 "
                         "0C 00 00 00 00 00 00 00 00 E8 03 00 00 F4 01 00 00 "
                         // its own: fill type none, then the default pattern 0 (size 3, yellow, blue, 0)
                         "0F 02 03 10 02 00 05 00 00 00 00 00 00 00 C0 00 40 04 FF FF 00 00 04 00 00 FF 00 02 00")));
}

TEST_F(CompiledLog, EmptyLogIsTheHeaderAlone)
{
    TQDBaseList log(true);
    // Without this the libraries would be written too, and the stream would be more than the bare
    // header.
    log.Header().EmbedSysFiles = false;
    const QByteArray bytes = SaveToBytes(log);
    // The cast matters where char is signed: 0x8A would otherwise compare as a negative number and
    // never match.
    EXPECT_EQ(uint8_t(bytes.front()), 0x8A);
    EXPECT_EQ(uint8_t(bytes.back()), 0x0E);
    TQDBaseList loaded(true);
    LoadFromBytes(loaded, bytes);
    EXPECT_EQ(loaded.Count(), 0);
}

// A line needs two vertices to be a line. The one with a single vertex sits between two good
// objects, so the test also shows that the reader stays in step with the stream: the symbol after
// it must come back with its own class and location.
TEST_F(CompiledLog, LineOfOneVertexIsLeftOutAndTheRestLoads)
{
    TQDBaseList log(true);
    log.Header().EmbedSysFiles = false;
    AddObject<TQDRectangle>(log, liBody, {0, 0, 100, 100});
    auto dot = std::make_unique<TQDLine>();
    dot->AddPoint(5, 5);
    log.Add(std::move(dot));
    AddObject<TQDSymbol>(log, liBody, {0, 0, 100, 100});
    TQDBaseList loaded(true);
    LoadFromBytes(loaded, SaveToBytes(log));
    ASSERT_EQ(loaded.Count(), 2);
    EXPECT_EQ(loaded.Items(0)->ClassName(), u"TQDRectangle");
    EXPECT_EQ(loaded.Items(1)->ClassName(), u"TQDSymbol");
    EXPECT_EQ(loaded.Items(1)->LocID, liBody);
}

// ---------------------------------------------------------------------------
// Damaged files

TEST_F(CompiledLog, DamagedFilesAreRefusedWithWhatAndWhere)
{
    // Each case below damages its own copy of one good log, and the expected messages pin both the
    // reason and the byte offset. Offsets are computed from where the record is found, so they
    // hold when the header grows or shrinks.
    TQDBaseList log(true);
    log.Header().EmbedSysFiles = false;
    AddObject<TQDRectangle>(log, liBody, {0, 0, 100, 100});
    const QByteArray good = SaveToBytes(log);
    // Offset of the only object's record. Two bytes come before the class name, so its letters
    // start at record + 2, and the 12 letters of TQDRectangle end just before record + 14, where
    // the object's own data begins.
    const qsizetype record = good.indexOf("\x06\x0CTQDRectangle");
    // indexOf answers -1 when nothing is found, and 0 would mean a record with no header before
    // it. All offsets below rest on this value.
    ASSERT_GT(record, 0);

    QByteArray notAHeader = good;
    notAHeader[0] = char(0x8B);
    EXPECT_EQ(LoadError(notAHeader).toStdString(), "Missing Header (class TLVHeader, offset 0)");

    QByteArray oldVersion = good;
    // Replaces four bytes with four, so nothing behind them shifts. The damage starts at byte 1,
    // yet the error is given for offset 0, because the header is refused as a whole.
    oldVersion.replace(1, 4, Hex("8B 03 3F 1F"));
    EXPECT_EQ(LoadError(oldVersion).toStdString(), "Missing Header (class TLVHeader, offset 0)");

    // An unknown tag inside an object ends the load at once.
    QByteArray unknownTag = good;
    // Inserted, not overwritten, as the first byte after the class name, so it is read where a tag
    // is expected. The message gives the offset of the tag itself.
    unknownTag.insert(record + 14, char(200));
    EXPECT_EQ(LoadError(unknownTag).toStdString(),
              Format(QStringLiteral(
                         "Invalid proprty flag encountered (200): 200 out of range (class TQDRectangle, offset %d)"),
                     {static_cast<long long>(record + 14)})
                  .toStdString());

    QByteArray unknownClass = good;
    // The new name is also 12 letters long, so the length stored before it still fits and only the
    // lookup of the class can fail. The offset reported is the start of the record, not that of
    // the name.
    unknownClass.replace(record + 2, 12, "TQDRectangl_");
    EXPECT_EQ(LoadError(unknownClass).toStdString(),
              Format(QStringLiteral("Class TQDRectangl_ not found (offset %d)"), {static_cast<long long>(record)})
                  .toStdString());

    const QByteArray truncated = good.left(good.size() - 3);
    // Only the start of the message is compared, since the offset depends on which read runs out
    // of bytes.
    EXPECT_TRUE(LoadError(truncated).startsWith(QStringLiteral("Stream read error (class TQDRectangle, offset ")));

    QByteArray trailing = good + Hex("02 05");
    // The offset is the size of the good log, that is, the first of the two extra bytes, while the
    // class named is still that of the only object in the log.
    EXPECT_EQ(LoadError(trailing).toStdString(),
              Format(QStringLiteral("failed to load class (TQDRectangle - Invalid property value) (offset %d)"),
                     {static_cast<long long>(good.size())})
                  .toStdString());
}

TEST_F(CompiledLog, EveryTruncationAndBitFlipIsRefusedCleanly)
{
    TQDBaseList log(true);
    BuildLog(log);
    const QByteArray good = SaveToBytes(log);

    // Every cut ends the load with an error, or (at an object boundary) loads
    // the objects before it.
    for (qsizetype size = 0; size < good.size(); size += (size < 2000 ? 1 : 97)) {
        TQDBaseList loaded(true);
        try {
            LoadFromBytes(loaded, good.left(size));
        } catch (const Exception &) {
        }
        // Whether the load threw or not, it must not have produced more objects than were saved.
        EXPECT_LE(loaded.Count(), log.Count());
    }
    // Flipped bits: errors or different values, never a crash, a hang or a
    // huge allocation; whatever loads can still be drawn.
    std::mt19937 random(12345);
    // The generator has a fixed seed and its sequence is laid down by the C++ standard, so each
    // run damages the same bits and a failing trial can be repeated.
    for (int trial = 0; trial < 1500; ++trial) {
        QByteArray damaged = good;
        const qsizetype at = qsizetype(random() % quint32(good.size()));
        // Flips exactly one bit of one byte. With bit 0 chosen, for instance, 0x8A becomes 0x8B.
        damaged[at] = char(damaged[at] ^ (1 << (random() % 8)));
        TQDBaseList loaded(true);
        try {
            LoadFromBytes(loaded, damaged);
            RecordingDraw rd;
            rd.canvas.SetDeviceBounds(QRect(0, 0, 800, 1000));  // a page picture
            // The header may itself be damaged, so drawing starts from whatever values survived
            // the load. The page end and the page rectangle are then set to small fixed values.
            rd.draw.SetFromHeader(loaded.Header());
            rd.draw.CurrPage.BodyEnd = 5;
            rd.draw.CurrPageRect = {0, 0, 800, 1000};
            loaded.Draw(rd.draw);
        } catch (const Exception &) {
        }
    }
}

// ---------------------------------------------------------------------------
// Libraries

TEST_F(CompiledLog, EmbeddedLibrariesTravelWithTheLog)
{
    TQDBaseList log(true);
    BuildLog(log);
    // Added after BuildLog and only to this log's header, so the loaded log can have got it from
    // nowhere but the stream.
    log.Header().KeyWordList->AddKeyWord(QStringLiteral("SAND"), 1, 2, clWhite, clBlack, 100, true, 1, 0, true);
    TQDBaseList loaded(true);
    LoadFromBytes(loaded, SaveToBytes(log));
    EXPECT_TRUE(loaded.Header().EmbedSysFiles);
    EXPECT_EQ(loaded.Header().PatternList->Count(), 2);
    EXPECT_EQ(loaded.Header().SymbolList->Count(), 2);
    // Stored in capitals and looked up in small letters: names of keywords are found regardless of
    // case.
    EXPECT_EQ(loaded.Header().KeyWordList->IndexOfName(QStringLiteral("sand")), 0);
}

// Two of the three library files can be read and one cannot. The unreadable one must cost a single
// warning and leave the other two libraries and the objects of the log untouched. The second half
// repeats this for a library stored inside the log.
TEST_F(CompiledLog, UnreadableLibraryFilesWarnAndTheLogStillLoads)
{
    QFile symbols(TempPath(QStringLiteral("mine.Sym")));
    ASSERT_TRUE(symbols.open(QIODevice::WriteOnly));
    // Reads as a library of one symbol, as the count checked after the load shows.
    symbols.write(QByteArray(202, '\0'));
    symbols.close();
    QFile keywords(TempPath(QStringLiteral("mine.qdkey")));
    ASSERT_TRUE(keywords.open(QIODevice::WriteOnly));
    keywords.write("<KEY2.0>\r\nSAND\t1/3/16777215/0/100/Y/1\r\n");
    keywords.close();
    QFile patterns(TempPath(QStringLiteral("broken.HxPat")));
    ASSERT_TRUE(patterns.open(QIODevice::WriteOnly));
    patterns.write("this is no pattern library");
    patterns.close();
    // The settings must name the files before the load: a log without embedded libraries takes
    // them from there.
    DNA().SetQdSymbols(symbols.fileName());
    DNA().SetQdKeyWords(keywords.fileName());
    DNA().SetQdPatterns(patterns.fileName());

    TQDBaseList log(true);
    log.Header().EmbedSysFiles = false;
    AddObject<TQDRectangle>(log, liBody, {0, 0, 100, 100});
    const QByteArray bytes = SaveToBytes(log);

    auto &ui = static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
    // One reply is queued for each message expected, here only the one about the patterns.
    ui.reply(mrOk);
    TQDBaseList loaded(true);
    LoadFromBytes(loaded, bytes);
    EXPECT_EQ(loaded.Count(), 1);
    ASSERT_EQ(ui.requests().size(), 1u);
    EXPECT_TRUE(ui.asked().front().contains(QStringLiteral("The pattern library cannot be loaded")));
    EXPECT_EQ(loaded.Header().SymbolList->Count(), 1);
    EXPECT_EQ(loaded.Header().KeyWordList->Count(), 1);

    // A damaged embedded pattern library: the settings' library is used instead
    // (here that fails too, which is reported as well).
    TQDBaseList embedded(true);
    embedded.Header().EmbedSysFiles = true;
    QByteArray damaged = SaveToBytes(embedded);
    const qsizetype magic = damaged.indexOf("QXML");  // the pattern library's stream form
    // Guards the write below: were the mark not found, the index would be -1.
    ASSERT_GT(magic, 0);
    damaged[magic] = 'X';
    // Two messages are due this time, first for the stored library and then for the settings' file
    // that stands in for it. The list of what was asked keeps growing, so they are at indexes 1
    // and 2, after the one from the first load.
    ui.reply(mrOk).reply(mrOk);
    TQDBaseList reloaded(true);
    LoadFromBytes(reloaded, damaged);
    EXPECT_TRUE(ui.asked()[1].contains(QStringLiteral("The pattern library stored in the log cannot be read")));
    EXPECT_TRUE(ui.asked()[2].contains(QStringLiteral("The pattern library cannot be loaded")));
}

// ---------------------------------------------------------------------------
// Saving

// Writes part of its record, then fails.
class TFailingObject : public TQDRectangle {
public:
    bool Save(TQDWriter &writer) override
    {
        // The whole rectangle goes to the writer before the throw, so the save breaks off with
        // output already produced, not before it began.
        TQDRectangle::Save(writer);
        throw Exception(QStringLiteral("disk full"));
    }
};

// Saves a good log, notes the bytes of the file, then lets a second save to the same path fail
// halfway and compares. The later part covers loading: a damaged file, a missing one, and the file
// that survived.
TEST_F(CompiledLog, AFailedSaveLeavesTheOldFileAsItWas)
{
    const QString path = TempPath(QStringLiteral("well.QDT8"));
    TQDBaseList log(true);
    log.Header().EmbedSysFiles = true;
    AddObject<TQDRectangle>(log, liBody, {0, 0, 100, 100});
    ASSERT_TRUE(log.SaveToFile(path, DNA().QdLogHistory.get()));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray before = saved.readAll();
    saved.close();
    // A successful save enters the path in the history it was given.
    EXPECT_EQ(DNA().QdLogHistory->Count(), 1);

    // A sound object ahead of the failing one makes the new content differ from the old before the
    // failure comes.
    AddObject<TQDSymbol>(log, liBody, {0, 0, 50, 50});
    log.Add(std::make_unique<TFailingObject>());
    auto &ui = static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
    ui.reply(mrOk);
    // The exception does not reach the caller: the save answers false, and its text goes into the
    // message shown to the user.
    EXPECT_FALSE(log.SaveToFile(path, DNA().QdLogHistory.get()));
    EXPECT_TRUE(ui.asked().front().contains(QStringLiteral("Unable to save [well.QDT8] - disk full")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), before);
    // Just one file with this name may be left in the folder, so a failed save must not leave a
    // partly written companion behind.
    EXPECT_EQ(QDir(TempPath(QString())).entryList(QDir::Files).filter(QStringLiteral("well")).size(), 1);

    // Loading reports a damaged file once and answers false.
    QFile broken(TempPath(QStringLiteral("broken.QDT8")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // Starts like a real log but ends after three bytes, so the load fails for want of data and
    // not over a wrong first byte.
    broken.write(Hex("8A 8B 03"));
    broken.close();
    ui.reply(mrOk);
    // The log carries its own libraries: no library file is needed.
    const TLogLibraryFilesSource none;
    THistoryList *recent = DNA().QdLogHistory.get();
    TQDBaseList loaded(true);
    EXPECT_FALSE(loaded.LoadFromFile(broken.fileName(), none, recent));
    EXPECT_TRUE(ui.asked()[1].contains(QStringLiteral("Unable to load [broken.QDT8] - Stream read error")));
    // A missing file is an exception for the caller to handle, unlike a damaged one, which is
    // reported to the user and answered with false.
    EXPECT_THROW(loaded.LoadFromFile(TempPath(QStringLiteral("missing.QDT8")), none, recent), Exception);
    EXPECT_TRUE(loaded.LoadFromFile(path, none, recent));
    // Only the rectangle of the first save. The symbol added before the failed save must not have
    // reached the file. The same list also serves again after its two failed loads.
    EXPECT_EQ(loaded.Count(), 1);
}

// A compiled log larger than the memory there is: one message names the
// file and its size, the objects read so far are given back (the memory
// they held serves again at once), and the list is left empty.
TEST_F(CompiledLog, ALogTooLargeForTheMemoryIsToldOnceAndItsMemoryGivenBack)
{
    const QString path = TempPath(QStringLiteral("deep.QDT8"));
    // Written by a process of its own, so that this one holds no freed
    // memory the capped reading could take again.
    ASSERT_EQ(RunWithMemoryCap(
                  [&] {
                      TQDBaseList log(true);
                      for (int i = 0; i < 300000; ++i)
                          AddObject<TQDRectangle>(log, liBody, {i % 100, i, i % 100 + 10, i + 10});
                      if (!log.SaveToFile(path, nullptr))
                          throw std::runtime_error("not saved");
                  },
                  1ll << 34),
              TCappedOutcome::Finished);
    // Has to be formatted exactly as the loader does it, with the C locale, two decimals and units
    // of 1024, as the text is searched for in the message below.
    const QString size = QLocale::c().formattedDataSize(QFileInfo(path).size(), 2, QLocale::DataSizeTraditionalFormat);
    // 12 MiB, or 12,582,912 bytes. The second round allows half of that, 6 MiB, so memory runs out
    // at another point of the load.
    constexpr long long cap = 12ll << 20;
    for (long long extra : {cap, cap / 2}) {
        // Installed anew for each round, so that the count of messages starts at zero. The
        // messages are checked inside the capped run, since that process has its own memory and
        // what it records is not seen out here.
        auto &ui = static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
        ui.reply(mrOk);
        // What went wrong in the child is said on its error output.
        const auto fail = [](const QString &why) {
            std::fprintf(stderr, "%s\n", qPrintable(why));
            throw std::runtime_error(why.toStdString());
        };
        const TCappedOutcome outcome = RunWithMemoryCap(
            [&] {
                const TLogLibraryFilesSource none;
                TQDBaseList loaded(true);
                if (loaded.LoadFromFile(path, none, nullptr)) {
                    // The process held enough freed memory of earlier tests
                    // to read the log: nothing to see here.
                    QFile(TempPath(QStringLiteral("loaded"))).open(QIODevice::WriteOnly);
                    // Ends the run as finished without checking anything. The marker file just
                    // created is how the test outside learns that it has to skip.
                    return;
                }
                // Objects read before the memory ran out must not stay behind as half a log.
                if (loaded.Count() != 0)
                    fail(QStringLiteral("the objects read were kept"));
                const QString told = QStringLiteral("Unable to load [deep.QDT8] - the compiled log of %1 is too large "
                                                    "for the memory available.")
                                         .arg(size);
                if (ui.asked().size() != 1 || !ui.asked().front().contains(told))
                    fail(ui.asked().join(u'|'));
                // Most of what the reading took is there to take again.
                std::vector<std::unique_ptr<char[]>> pieces;
                // Takes three quarters of the allowance in blocks of 4096 bytes: 2304 blocks for
                // 12 MiB, 1152 for 6 MiB. The list is still alive here, so the memory must have
                // been released by the failed load itself and not by the list's destructor. If it
                // was not, an allocation throws and the run does not finish.
                for (long long taken = 0; taken < extra * 3 / 4; taken += 4096) {
                    pieces.push_back(std::make_unique<char[]>(4096));
                    pieces.back()[0] = 1;
                }
            },
            extra);
        // Done before the checks below, because a skip leaves the function at once and would
        // otherwise leave these services installed for the next test.
        installUiServices(nullptr);
        if (outcome == TCappedOutcome::Unsupported)
            GTEST_SKIP() << "address space cannot be capped in a sanitizer build";
        if (QFile::exists(TempPath(QStringLiteral("loaded"))))
            GTEST_SKIP() << "the test process held memory enough to read the log; run the test alone";
        EXPECT_EQ(outcome, TCappedOutcome::Finished) << CappedOutcomeName(outcome) << " with " << extra << " bytes";
    }
}

TEST_F(CompiledLog, MovingObjectsLeavesNoListWithPointersItDoesNotOwn)
{
    auto source = std::make_unique<TQDBaseList>(true);
    // Stands for the header, which has to move along with the objects.
    source->Header().DataSource = QStringLiteral("moved");
    AddObject<TQDRectangle>(*source, liBody, {0, 0, 100, 100});
    AddObject<TQDSymbol>(*source, liBody, {0, 0, 100, 100});
    TQDBaseList target(true);
    source->MoveObjectsToList(target);
    EXPECT_EQ(source->Count(), 0);
    EXPECT_EQ(target.Count(), 2);
    EXPECT_EQ(target.Header().DataSource, u"moved");
    source.reset();  // frees nothing the target holds
    EXPECT_EQ(target.Items(1)->ClassName(), u"TQDSymbol");

    // A list built with false only refers to objects owned elsewhere, as a selection does.
    TQDBaseList selection(false);
    // Objects moved into such a list would be left without an owner. The refusal must come before
    // anything is moved, as the next lines still use the target's first object.
    EXPECT_THROW(target.MoveObjectsToList(selection), Exception);
    EXPECT_EQ(selection.AddSelected(target.Items(0)), 0);
    // Adding the same object again answers the index it already has and makes no second entry.
    EXPECT_EQ(selection.AddSelected(target.Items(0)), 0);
    EXPECT_TRUE(target.Items(0)->Selected());
    // Empties the selection and also takes the mark off the object, which itself stays in the
    // target.
    selection.ClearSelected();
    EXPECT_EQ(selection.Count(), 0);
    EXPECT_FALSE(target.Items(0)->Selected());
    EXPECT_THROW(selection.LoadFromStream(*std::make_unique<QBuffer>(), TLogLibraryFilesSource()), Exception);
}

// ---------------------------------------------------------------------------
// Registry

TEST_F(CompiledLog, RegistryMakesOnlyTheFileClasses)
{
    const TQDClassRegistry &registry = TQDClassRegistry::instance();
    const QStringList names = registry.ClassNames();
    EXPECT_EQ(names.mid(0, 9), QStringList({"TQDBase", "TQDRectangle", "TQDLine", "TQDArrow", "TQDPolyline",
                                            "TQDPolygon", "TQDTextRect", "TQDText", "TQDSymbol"}));
    EXPECT_EQ(names.mid(9, 12), QStringList({"TQDStaticText", "TQDEditText", "TQDHeaderRectangle", "TQDHeaderLine",
                                             "TQDPicture", "TQDHeaderSymbol", "TQDPattern", "TQDStaticNote",
                                             "TQDEditNote", "TQDLegend", "TQDPatternLegend", "TQDSymbolLegend"}));
    for (const QString &name : names)
        EXPECT_EQ(registry.CreateObjectByName(name)->ClassName(), name);
    // The lookup ignores case, so a name stored in other capitals still finds its class.
    EXPECT_EQ(registry.CreateObjectByName(QStringLiteral("tqdheaderline"))->GType(), TQDGType::gHeaderLine);
    EXPECT_FALSE(registry.IsRegistered(QStringLiteral("TQDHeader")));
    EXPECT_FALSE(registry.IsRegistered(QStringLiteral("TQDBodyRect")));
    try {
        registry.CreateObjectByName(QStringLiteral("QWidget"));
        // Reached only if the unknown name was accepted.
        ADD_FAILURE();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), u"Class QWidget not found");
    }
}

// The pictures a compiled log embeds are capped in total: a picture past the
// cap is left out with a warning naming it, and the log still opens.
TEST(QDCompiledLogPictures, PicturesPastTheLogsTotalAreLeftOutAndNamed)
{
    // This test has no fixture, so it resets the shared state itself, here and again at the end.
    // Otherwise lines and settings could pass from one test to another.
    AppContext::instance().reset();
    TQDBaseList log(true);
    for (int i = 0; i < 3; ++i) {
        auto &picture = AddObject<TQDPicture>(log, liHeader1, {0, i * 600, 900, i * 600 + 500});
        picture.Picture = QImage(9, 5, QImage::Format_RGB32);  // 45 pixels
        picture.Picture.fill(QColor(10, 200, 30));
    }
    QBuffer stream;
    ASSERT_TRUE(stream.open(QIODevice::ReadWrite));
    ASSERT_TRUE(log.SaveToStream(stream));

    // Each picture has 9 x 5 = 45 pixels. Two make 90, which fits within 100, and a third would
    // make 135, so it is the one refused. The object has to stay in scope until the load is done.
    const TEmbeddedPictures around(100);  // room for two of them
    TQDBaseList loaded(true);
    // The buffer is not rewound between the save and the load, so the test relies on one of those
    // two calls returning it to the start.
    ASSERT_TRUE(loaded.LoadFromStream(stream, LogLibraryFilesWhenNeeded(DNA())));
    QList<QSize> sizes;
    for (int i = 0; i < loaded.Count(); ++i)
        if (const auto *picture = dynamic_cast<const TQDPicture *>(loaded.Items(i)))
            sizes.append(picture->Picture.size());
    // A refused picture keeps its place in the list with an empty image of size 0 x 0, so the
    // objects around it do not shift.
    EXPECT_EQ(sizes, QList<QSize>({QSize(9, 5), QSize(9, 5), QSize(0, 0)}));  // the last one left out
    // The number in the warning counts from one: the third picture is 3, though its index in the
    // loop above was 2.
    EXPECT_TRUE(ZardozGlobal().Lines().last().startsWith("WARNING: The embedded picture 3 was not loaded"))
        << ZardozGlobal().Lines().last().toStdString();
    AppContext::instance().reset();
}

}  // namespace
