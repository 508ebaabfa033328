/*
 * Runs one file reader on raw bytes inside a throwaway application context and, for the kinds of
 * file that are also written here, demands that two successive writings agree. RunReader builds
 * the context, points g_sandbox at a Sandbox on its own stack and calls the driver, usually one
 * taken from kDrivers. The drivers reach files and notices through Box(), so they work only during
 * such a call. A refusal comes back as a ReaderOutcome, returned by the driver or made from an
 * Exception that RunReader catches. A RoundTripFailure is no Exception, so it passes both ReadBack
 * and RunReader unchanged.
 */
#include "fuzz/ReaderDrivers.h"

#include "fuzz/AgsDriver.h"
#include "fuzz/ExchangeDrivers.h"

#include "compile/Btc8Batch.h"
#include "compile/CmdLineBatch.h"
#include "data/DataLoader.h"
#include "data/QD7Import.h"
#include "data/QDDataModule.h"
#include "design/ImportLDF.h"
#include "design/ldBaseList.h"
#include "design/ldBaseObj.h"
#include "log/LogLibraries.h"
#include "log/QDBaseList.h"
#include "platform/AppContext.h"
#include "platform/Compat.h"
#include "platform/UiServices.h"
#include "platform/XmlChildStream.h"
#include "platform/XmlDoc.h"
#include "resources/EnRasterTools.h"
#include "resources/Key99.h"
#include "resources/PatternXML.h"
#include "resources/RtfReadr.h"
#include "resources/SymbolsObj.h"
#include "resources/hxHtmlUnit.h"
#include "shell/QdDna.h"
#include "shell/USIniFile.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Answers every question at once with its safe default, like a batch run,
// but silently; keeps the text of the last notice as the refusal's message.
class QuietUiServices : public UiServices {
public:
    MessageAnswer ask(const MessageRequest &request) override
    {
        // A request may carry only an instruction; falling back to it keeps the refusal from
        // having an empty message.
        LastNotice = request.text.isEmpty() ? request.instruction : request.text;
        return unattendedAnswer(request);
    }
    FileAnswer chooseFile(const FileRequest &request) override
    {
        FileAnswer answer;
        // Only the filter index is echoed; the rest of the answer keeps its default values, as the
        // whole answer of chooseFolder does.
        answer.filterIndex = request.filterIndex;
        return answer;
    }
    FileAnswer chooseFolder(const FolderRequest &) override { return FileAnswer{}; }
    TextAnswer inputQuery(const InputRequest &request) override { return TextAnswer{false, request.text}; }
    ModalResult runPropertyDialog(const PropertyDialogRequest &) override { return mrCancel; }

    QString LastNotice;
};

// The folder of the runs' files (one per process: a fuzzer runs thousands of
// inputs a second and each input overwrites the same names) and the notices
// of the run in progress.
struct Sandbox {
    // The folder is held by reference and must outlive the sandbox; RunReader passes a static one.
    explicit Sandbox(const QTemporaryDir &folder) : home(folder) {}
    const QTemporaryDir &home;
    // Not owned. RunReader sets it once the UI services are installed, and Refused() needs it set.
    QuietUiServices *ui = nullptr;

    QString Write(const QString &name, const QByteArray &bytes) const
    {
        const QString path = home.filePath(name);
        QFile file(path);
        // A short write counts as a failure too, or the reader would be tested on other bytes than
        // the caller gave. The plain runtime_error keeps a disk problem from being reported as a
        // refusal.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write the sandbox file");
        return path;
    }
    QByteArray Read(const QString &name) const
    {
        QFile file(home.filePath(name));
        // The save before this raised no error yet left no file, so it counts against the round
        // trip and not as a refusal.
        if (!file.open(QIODevice::ReadOnly))
            throw RoundTripFailure("a written file is missing: " + name.toStdString());
        return file.readAll();
    }
    QString Path(const QString &name) const { return home.filePath(name); }
    // For readers that only return false: the reason is taken from the last notice, and stays
    // empty if none was shown.
    ReaderOutcome Refused() const { return {true, ui->LastNotice}; }
};

Sandbox *g_sandbox = nullptr;  // the sandbox of the run in progress
// Needs a run in progress: g_sandbox is set just before the driver starts and cleared by Restore
// when RunReader is left.
Sandbox &Box()
{
    return *g_sandbox;
}

// The second read of what was written: the program's own exceptions there are
// round-trip failures, not refusals.
QByteArray ReadBack(const char *what, const std::function<QByteArray()> &readAndWriteAgain)
{
    try {
        // Left alone, an Exception from here would reach RunReader and count as an ordinary
        // refusal of the input, hiding that the program cannot read its own output.
        return readAndWriteAgain();
    } catch (const Exception &e) {
        throw RoundTripFailure(std::string(what) +
                               ": what was written does not read back: " + e.Message().toStdString());
    }
}

// Bytes shown on one line: controls and other non-ASCII bytes as \xNN.
std::string Visible(const QByteArray &bytes)
{
    std::string text;
    for (const char c : bytes) {
        // Where char is signed, bytes from 0x80 up are negative and the shift below would index
        // digits with a negative number. As unsigned, 0xE9 gives digits[14] and digits[9], shown
        // as \xE9.
        const auto u = static_cast<unsigned char>(c);
        // A backslash in the data passes through as it is, so the text is meant for the eye and
        // cannot be decoded back without doubt.
        if (u >= 0x20 && u < 0x7F) {
            text += c;
        } else {
            static const char digits[] = "0123456789ABCDEF";
            text += "\\x";
            text += digits[u >> 4];
            text += digits[u & 15];
        }
    }
    return text;
}

// Reports the first differing offset with up to 80 bytes of each side, starting 40 before it. A
// difference at byte 100 shows bytes 60 to 139; one at byte 10 shows the bytes from 0. If one side
// is the beginning of the other, the offset is the shorter size and the shorter excerpt simply
// ends there.
void ExpectSame(const char *what, const QByteArray &first, const QByteArray &second)
{
    if (first == second)
        return;
    qsizetype at = 0;
    while (at < first.size() && at < second.size() && first[at] == second[at])
        ++at;
    const qsizetype from = std::max<qsizetype>(0, at - 40);
    throw RoundTripFailure(std::string(what) + ": written, read and written again, the file differs at byte " +
                           std::to_string(at) + ":\n first: " + Visible(first.mid(from, 80)) +
                           "\n second: " + Visible(second.mid(from, 80)));
}

// Gives writers that want a QIODevice a buffer in memory. The bytes are returned by value, so they
// outlive the buffer.
QByteArray StreamBytes(const std::function<void(QIODevice &)> &write)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    write(buffer);
    return buffer.data();
}

// --- data files ------------------------------------------------------------------
QByteArray WriteDataModule(const TQDDataModule &module, const QString &name)
{
    // The folder is shared by all runs of the process. Without the removal, a save that wrote
    // nothing would hand back the file of an earlier run instead of failing in Read.
    QFile::remove(Box().Path(name));
    SaveDataFile(Box().Path(name), &module);
    return Box().Read(name);
}

void DataModuleRoundTrip(const TQDDataModule &module)
{
    const QByteArray first = WriteDataModule(module, QStringLiteral("first.ldat8"));
    // The second writing gets a name of its own, so it never overwrites the file it was loaded
    // from. The failure thrown inside for a refused file passes through ReadBack with its own
    // words.
    const QByteArray second = ReadBack("data file", [] {
        std::unique_ptr<TQDDataModule> again;
        if (!LoadDataFile(Box().Path(QStringLiteral("first.ldat8")), again))
            throw RoundTripFailure("data file: the written file is refused");
        return WriteDataModule(*again, QStringLiteral("second.ldat8"));
    });
    ExpectSame("data file", first, second);
}

ReaderOutcome ReadDataFile(const QByteArray &bytes)
{
    std::unique_ptr<TQDDataModule> module;
    if (!LoadDataFile(Box().Write(QStringLiteral("in.ldat8"), bytes), module))
        return Box().Refused();
    DataModuleRoundTrip(*module);
    return {};
}

ReaderOutcome ReadPreviousDataFile(const QByteArray &bytes)
{
    TQDDataModule module;
    TQD7Import importer(&module);
    if (!importer.BuildDataLists(Box().Write(QStringLiteral("in.dat"), bytes)))
        return Box().Refused();
    // The previous format is only read here; the imported module is checked by the round trip of
    // the current format.
    DataModuleRoundTrip(module);
    return {};
}

// --- designs ---------------------------------------------------------------------
QByteArray DesignBytes(TldController &controller)
{
    return controller.BuildDocument().toBytes();
}

void DesignRoundTrip(TldController &controller)
{
    // The trip stays in memory: the bytes go straight from one controller to the other, and no
    // file called first.LDFX8 is written.
    const QByteArray first = DesignBytes(controller);
    const QByteArray second = ReadBack("design", [&first] {
        TldController again;
        again.OList->LoadFromXml(XmlDoc::fromBytes(first, QStringLiteral("first.LDFX8")), &again);
        return DesignBytes(again);
    });
    ExpectSame("design", first, second);
}

ReaderOutcome ReadDesignFile(const QByteArray &bytes)
{
    // The compiler's headless load of the file, then the design window's.
    TldBaseList headless(true);
    if (!headless.LoadFromXMLFile(Box().Write(QStringLiteral("in.LDFX8"), bytes)))
        return {true, headless.ErrorText()};
    // A second, independent load of the same bytes, now from memory and with a controller. Either
    // load can refuse the file, and both then report the list's own ErrorText and not the last
    // notice.
    TldController controller;
    if (!controller.OList->LoadFromXml(XmlDoc::fromBytes(bytes, QStringLiteral("in.LDFX8")), &controller))
        return {true, controller.OList->ErrorText()};
    DesignRoundTrip(controller);
    return {};
}

ReaderOutcome PasteDesignClipboard(const QByteArray &bytes)
{
    auto *mime = new QMimeData;
    mime->setData(QStringLiteral("application/x-CF_QD_ENTITY_XDATA_8"), bytes);
    // The clipboard takes ownership of the mime object, so it is not deleted here. This driver
    // needs a QGuiApplication to exist.
    QGuiApplication::clipboard()->setMimeData(mime);
    TldController controller;
    bool pasted = false;
    for (TLocId section : {liHeader1, liBody}) {
        controller.SetCurrentSurface(controller.Surface(section));
        // The paste stands on the left of the || so that it runs for both surfaces; the other way
        // round, a successful paste into the header would skip the body.
        pasted = controller.PasteFromClipboard() || pasted;
    }
    // Done even when nothing was pasted, so a refused clipboard must still leave a design that
    // survives the round trip.
    DesignRoundTrip(controller);
    return pasted ? ReaderOutcome{} : ReaderOutcome{true, QStringLiteral("nothing pasted")};
}

ReaderOutcome ImportLegacyDesign(const QByteArray &bytes)
{
    TldController controller;
    if (!ImportLDFFile(Box().Write(QStringLiteral("in.ldf"), bytes), controller))
        return Box().Refused();
    DesignRoundTrip(controller);
    return {};
}

// --- formatted text and pictures ---------------------------------------------------
ReaderOutcome ParseFormattedText(const QByteArray &bytes)
{
    // Nothing is compared here; the parser only has to come back. fromUtf8 puts replacement
    // characters for malformed sequences, so odd bytes reach the parser as odd text.
    THtmlParser parser;
    parser.ParseHtml(QString::fromUtf8(bytes), 1000, false);
    return {};
}

ReaderOutcome ConvertRtf(const QByteArray &bytes)
{
    TRtfToHtml converter;
    // Latin-1 maps each byte to the character of the same value, 0xE9 to U+00E9, so the converter
    // sees every input byte as it was. Decoding as UTF-8 would merge or replace bytes above 0x7F.
    converter.SetRtf(QString::fromLatin1(bytes));
    const std::optional<QString> html = converter.TryHtml();
    if (!html)
        return {true, converter.ErrorMessage()};
    THtmlParser parser;  // the converted text is shown through the formatted-text parser
    parser.ParseHtml(*html, 1000, false);
    return {};
}

ReaderOutcome LoadRasterPicture(const QByteArray &bytes)
{
    QBuffer buffer;
    // setData has no effect on an open QBuffer, so the bytes go in before open; the library and
    // log drivers below keep the same order.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    if (LoadGraphicFromStream(buffer).isNull())
        return {true, QStringLiteral("no picture")};
    return {};
}

// The streaming reader of large files, read in pieces of a few bytes, must
// hand out the children the whole document has, or refuse the file as a
// whole-file read does (its words may name another fault of the file first).
void ExpectStreamAgrees(const QString &path)
{
    // Prints an element raw, without added indentation, so that equal content gives equal strings.
    // Taking the text at once also frees the comparison from how long a streamed element stays
    // valid after the next one is asked for.
    auto printed = [](XmlElement element) {
        std::ostringstream out;
        element.node().print(out, "", pugi::format_raw);
        return out.str();
    };
    std::vector<std::string> whole;
    QString wholeError;
    try {
        const XmlDoc doc = XmlDoc::fromFile(path);
        for (XmlElement child : doc.root().children())
            whole.push_back(printed(child));
    } catch (const Exception &error) {
        wholeError = error.Message();
    }
    // Pieces of one and seven bytes put the boundaries inside tags, entities and multi-byte
    // characters; the default size covers the ordinary way of reading.
    for (qsizetype chunkSize : {qsizetype(1), qsizetype(7), XmlChildStream::DefaultChunkSize}) {
        std::vector<std::string> streamed;
        QString streamError;
        try {
            XmlChildStream stream(path, chunkSize);
            for (XmlElement child = stream.next(); child; child = stream.next())
                streamed.push_back(printed(child));
        } catch (const Exception &error) {
            streamError = error.Message();
        }
        if (streamError.isEmpty() != wholeError.isEmpty())
            throw RoundTripFailure("XML stream: read in pieces of " + std::to_string(chunkSize) + " bytes, \"" +
                                   streamError.toStdString() + "\" where the whole file gives \"" +
                                   wholeError.toStdString() + "\"");
        // Compared only when both reads succeeded: before it meets a fault, the stream may already
        // have handed out children that a failed whole-file read never lists.
        if (wholeError.isEmpty() && streamed != whole)
            throw RoundTripFailure("XML stream: read in pieces of " + std::to_string(chunkSize) +
                                   " bytes, the children differ from the whole file's");
    }
}

ReaderOutcome ParseXmlDocument(const QByteArray &bytes)
{
    ExpectStreamAgrees(Box().Write(QStringLiteral("in.xml"), bytes));
    // A malformed document throws here, outside ReadBack, and so becomes a refusal. The stream
    // check comes first because it has to cover such documents too.
    const QByteArray first = XmlDoc::fromBytes(bytes, QStringLiteral("in.xml")).toBytes();
    const QByteArray second =
        ReadBack("XML document", [&first] { return XmlDoc::fromBytes(first, QStringLiteral("first.xml")).toBytes(); });
    ExpectSame("XML document", first, second);
    return {};
}

// The INI file written again key by key.
QByteArray RewriteIni(const QString &from, const QString &to)
{
    const TUSIniFile source(Box().Path(from));
    // The target has to start from nothing, or keys left in the file by an earlier run could end
    // up in the result.
    QFile::remove(Box().Path(to));
    TUSIniFile target(Box().Path(to));
    for (const QString &section : source.ReadSections())
        for (const QString &key : source.ReadSection(section))
            target.WriteString(section, key, source.ReadString(section, key, QString()));
    // Has to come before the file is opened below: target is still alive, and what it holds may
    // not be on disk yet.
    target.UpdateFile();
    QFile file(Box().Path(to));
    // A missing file counts as empty, where Sandbox::Read would throw: an input without keys leads
    // to no WriteString call, so there may be nothing to write.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

ReaderOutcome ReadIniFile(const QByteArray &bytes)
{
    Box().Write(QStringLiteral("in.ini"), bytes);
    // The input itself is not compared with the first rewriting, as only sections, keys and values
    // are carried over and not its layout. The two rewritings must agree.
    const QByteArray first = RewriteIni(QStringLiteral("in.ini"), QStringLiteral("first.ini"));
    const QByteArray second =
        ReadBack("INI file", [] { return RewriteIni(QStringLiteral("first.ini"), QStringLiteral("second.ini")); });
    ExpectSame("INI file", first, second);
    return {};
}

// --- libraries -----------------------------------------------------------------------
void PatternLibraryRoundTrip(const TPatternList &list)
{
    const QByteArray first = StreamBytes([&list](QIODevice &out) { list.SaveToStream(out); });
    const QByteArray second = ReadBack("pattern library", [&first] {
        QBuffer in;
        in.setData(first);
        in.open(QIODevice::ReadOnly);
        TPatternList again;
        again.LoadFromStream(in);
        return StreamBytes([&again](QIODevice &out) { again.SaveToStream(out); });
    });
    ExpectSame("pattern library", first, second);
}

ReaderOutcome ReadPatternLibrary(const QByteArray &bytes)
{
    TPatternList list;
    // No result is tested here, so a library is refused only by an exception, which RunReader
    // turns into the outcome.
    list.LoadFromFile(Box().Write(QStringLiteral("in.HxPat"), bytes));
    PatternLibraryRoundTrip(list);
    return {};
}

ReaderOutcome ImportLegacyPatterns(const QByteArray &bytes)
{
    TPatternList list;
    if (!list.ImportPatternFile(Box().Write(QStringLiteral("in.pat"), bytes)))
        return Box().Refused();
    // Imported patterns are checked in the current library format, through the same trip as a
    // library read directly.
    PatternLibraryRoundTrip(list);
    return {};
}

ReaderOutcome ReadSymbolLibrary(const QByteArray &bytes)
{
    TSymbolList list;
    if (!list.LoadFromFile(Box().Write(QStringLiteral("in.sym"), bytes)))
        return Box().Refused();
    // The input came through the file entry; the trip uses the stream entries, so one run
    // exercises both ways of loading.
    const QByteArray first = StreamBytes([&list](QIODevice &out) { list.SaveToStream(out); });
    const QByteArray second = ReadBack("symbol library", [&first] {
        QBuffer in;
        in.setData(first);
        in.open(QIODevice::ReadOnly);
        TSymbolList again;
        again.LoadFromStream(in);
        return StreamBytes([&again](QIODevice &out) { again.SaveToStream(out); });
    });
    ExpectSame("symbol library", first, second);
    return {};
}

ReaderOutcome ReadKeywordTable(const QByteArray &bytes)
{
    TKeyList table;
    if (!table.LoadKeysFromFile(Box().Write(QStringLiteral("in.qdkey"), bytes)))
        return Box().Refused();
    const QByteArray first = table.ToBytes();
    const QByteArray second = ReadBack("keyword table", [&first] {
        TKeyList again;
        // The table is loaded by path, so the first writing, held only in memory, is put into a
        // file before it can be read back.
        if (!again.LoadKeysFromFile(Box().Write(QStringLiteral("first.qdkey"), first)))
            throw RoundTripFailure("keyword table: the written file is refused");
        return again.ToBytes();
    });
    ExpectSame("keyword table", first, second);
    return {};
}

// --- compiled logs -------------------------------------------------------------------
ReaderOutcome ReadCompiledLog(const QByteArray &bytes)
{
    TQDBaseList log(true);
    // Built from the TDNA that RunReader installed. Both loads share this one source, so a
    // difference between the two writings does not come from different libraries.
    const TLogLibraryFilesSource libraries = LogLibraryFilesWhenNeeded(DNA());
    if (!log.LoadFromFile(Box().Write(QStringLiteral("in.QDT8"), bytes), libraries, DNA().QdLogHistory.get()))
        return Box().Refused();
    const QByteArray first = StreamBytes([&log](QIODevice &out) { log.SaveToStream(out); });
    const QByteArray second = ReadBack("compiled log", [&first, &libraries] {
        QBuffer in;
        in.setData(first);
        in.open(QIODevice::ReadOnly);
        TQDBaseList again(true);
        if (!again.LoadFromStream(in, libraries))
            throw RoundTripFailure("compiled log: the written log is refused");
        return StreamBytes([&again](QIODevice &out) { again.SaveToStream(out); });
    });
    ExpectSame("compiled log", first, second);
    return {};
}

// --- batch files -------------------------------------------------------------------
QByteArray WriteBatchList(TBtc8List &list, const QString &name)
{
    QFile::remove(Box().Path(name));
    // The list was accepted a moment ago, so failing to save it is a round-trip failure and not a
    // refusal; the reason is in the last notice.
    if (!list.SaveToFile(Box().Path(name)))
        throw RoundTripFailure("batch file: what was read cannot be written: " + Box().ui->LastNotice.toStdString());
    return Box().Read(name);
}

ReaderOutcome ReadBatchFile(const QByteArray &bytes)
{
    TBtc8List list;
    if (!list.LoadFromFile(Box().Write(QStringLiteral("in.btc8"), bytes)))
        return Box().Refused();
    const QByteArray first = WriteBatchList(list, QStringLiteral("first.btc8"));
    TBtc8List again;
    if (!again.LoadFromFile(Box().Path(QStringLiteral("first.btc8"))))
        throw RoundTripFailure("batch file: what was written does not read back: " +
                               Box().ui->LastNotice.toStdString());
    // The entries are compared as well as the bytes: something lost in the first writing would be
    // absent from both files, and their bytes would still agree. The counts come first so that
    // Items(i) stays within both lists.
    bool sameEntries = again.Count() == list.Count();
    for (int i = 0; sameEntries && i < list.Count(); ++i)
        sameEntries = again.Items(i) == list.Items(i);
    if (!sameEntries)
        throw RoundTripFailure("batch file: written and read again, the entries differ");
    ExpectSame("batch file", first, WriteBatchList(again, QStringLiteral("second.btc8")));
    return {};
}

// The command file is only read, as an unattended run reads it before it
// starts, and its choices listed as the run's report lists them; nothing is
// compiled, printed or written.
ReaderOutcome ParseCommandFile(const QByteArray &bytes)
{
    TCommands commands(Box().Write(QStringLiteral("in.txt"), bytes));
    // Set before ParseBatchFile, so that parsing and the report both work on an unattended run.
    commands.Headless = true;
    commands.CommandLine = QStringLiteral("quendal BATCH=in.txt");
    commands.ParseBatchFile();
    QStringList report;
    commands.OutputResults(report);
    // The errors as the unattended run prints them: without the report's separators.
    QStringList errors = commands.errors;
    // Removed before the test for emptiness, since a list of nothing but separators would make an
    // accepted file look refused.
    errors.removeAll(TCommands::Separator);
    if (errors.isEmpty())
        return {};
    return {true, errors.join(u'\n')};
}

// The size has to follow the list. One entry too many does not compile, but one too few leaves a
// last element with a null Name and a null Run that ReaderDrivers() would still hand out.
const std::array<ReaderDriver, 25> kDrivers = {{
    {"datafile", &ReadDataFile},
    {"previousdata", &ReadPreviousDataFile},
    {"design", &ReadDesignFile},
    {"clipboard", &PasteDesignClipboard},
    {"legacydesign", &ImportLegacyDesign},
    {"html", &ParseFormattedText},
    {"rtf", &ConvertRtf},
    {"raster", &LoadRasterPicture},
    {"xmldoc", &ParseXmlDocument},
    {"ini", &ReadIniFile},
    {"patterns", &ReadPatternLibrary},
    {"legacypatterns", &ImportLegacyPatterns},
    {"symbols", &ReadSymbolLibrary},
    {"keywords", &ReadKeywordTable},
    {"compiledlog", &ReadCompiledLog},
    {"batch", &ReadBatchFile},
    {"commands", &ParseCommandFile},
    {"las", &ReadLasFile},
    {"dbase", &ReadDbaseTable},
    {"blocks", &ReadTextBlocks},
    {"xlsx", &ReadXlsxWorkbook},
    {"xlsxparts", &ReadXlsxWorkbookParts},
    {"ags3", &ReadAgs3File},
    {"ags4", &ReadAgs4File},
    {"agstemplate", &ReadAgsImportTemplate},
}};

}  // namespace

// Replaces a file of the same name. Given an empty array it leaves an empty file, which is how the
// LAS and workbook drivers get a path to write to.
QString SandboxFile(const QString &name, const QByteArray &bytes)
{
    return Box().Write(name, bytes);
}

// To be called only while a driver runs, as Box() needs the sandbox of that run.
QString SandboxLastNotice()
{
    return Box().ui ? Box().ui->LastNotice : QString();
}

std::span<const ReaderDriver> ReaderDrivers()
{
    // The table lives as long as the process, so the span, and the pointers FindReaderDriver
    // returns, may be kept.
    return kDrivers;
}

const ReaderDriver *FindReaderDriver(const QString &name)
{
    // Names are matched exactly, case included.
    for (const ReaderDriver &driver : kDrivers)
        if (name == QLatin1String(driver.Name))
            return &driver;
    return nullptr;
}

ReaderOutcome RunReader(const ReaderDriver &driver, const QByteArray &bytes)
{
    // Files of earlier runs stay in the folder, so a driver has to write or remove a file before
    // it relies on its content.
    static const QTemporaryDir folder;
    Sandbox sandbox(folder);
    AppContext::instance().reset();
    // An unset variable gives a null array, which Restore turns back into an unset variable and
    // not into an empty one.
    const QByteArray savedHome = qgetenv("QUENDAL_HOME");
    // Set before the TDNA is created, so that the settings it looks for are the sandbox's and not
    // the user's.
    qputenv("QUENDAL_HOME", sandbox.home.path().toUtf8());
    TDNAStartup startup;
    // No program is put at this path. A fixed path and screen size keep the outcome from depending
    // on the machine.
    startup.ExecutablePath = sandbox.home.filePath(QStringLiteral("bin/quendal"));
    startup.ScreenSize = QSize(800, 600);
    AppContext::instance().install(std::make_unique<TDNA>(startup));
    DNA().CreatePreviews = false;
    // The cast relies on installUiServices returning the very object it was given. A new one for
    // each run starts with an empty LastNotice.
    sandbox.ui = &static_cast<QuietUiServices &>(installUiServices(std::make_unique<QuietUiServices>()));

    // Undoes the setup on every way out from here on, including a RoundTripFailure passing
    // through. It is declared after sandbox and so destroyed before it, which means g_sandbox
    // never points at a dead object.
    struct Restore {
        QByteArray home;
        ~Restore()
        {
            g_sandbox = nullptr;
            // The context goes before the variable is put back, so whatever its teardown does
            // still finds the sandbox as home.
            AppContext::instance().reset();
            if (home.isNull())
                qunsetenv("QUENDAL_HOME");
            else
                qputenv("QUENDAL_HOME", home);
        }
    } restore{savedHome};
    // Set last, when ui is in place, so a driver never meets a half-built sandbox.
    g_sandbox = &sandbox;
    ReaderOutcome outcome;
    try {
        outcome = driver.Run(bytes);
    } catch (const Exception &e) {
        outcome = {true, e.Message()};
    }
    // Messages name the sandbox's files; the recorded ones use "SANDBOX".
    outcome.Error.replace(folder.path(), QStringLiteral("SANDBOX"));
    return outcome;
}
