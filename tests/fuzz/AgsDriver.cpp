#include "fuzz/AgsDriver.h"

#include "ags/AgsDictionaryBuilder.h"
#include "ags/AgsDm.h"
#include "ags/ImportAGSReader.h"
#include "ags/ImportTemplate.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace {

// A small dictionary of both editions, written once per process: the
// readers add the file's own definitions to a private copy of it.
const QString &DictionaryFolder()
{
    static QTemporaryDir folder;
    static const bool written = [] {
        TAgsDictionaryContent content;
        content.Groups = {
            {QStringLiteral("LOCA"),
             QStringLiteral("Location Details"),
             QString(),
             {{QStringLiteral("LOCA_ID"), QStringLiteral("KEY"), QStringLiteral("ID"), QString(),
               QStringLiteral("Location identifier"), QStringLiteral("BH1")}}},
            {QStringLiteral("HOLE"),
             QStringLiteral("Hole Information"),
             QString(),
             {{QStringLiteral("HOLE_ID"), QStringLiteral("KEY"), QString(), QString(),
               QStringLiteral("Exploratory hole number"), QStringLiteral("BH1")}}},
            {QStringLiteral("GEOL"),
             QStringLiteral("Field Geological Descriptions"),
             QString(),
             {{QStringLiteral("GEOL_TOP"), QStringLiteral("KEY"), QStringLiteral("2DP"), QStringLiteral("m"),
               QStringLiteral("Depth to the top of stratum"), QStringLiteral("1.20")}}},
        };
        content.Units = {{QStringLiteral("m"), QStringLiteral("metre")}};
        content.Types = {{QStringLiteral("ID"), QStringLiteral("Unique identifier")},
                         {QStringLiteral("2DP"), QStringLiteral("Value; 2 decimal places")}};
        content.Abbreviations = {{QStringLiteral("GEOL_LEG"), QStringLiteral("CLAY"), QStringLiteral("Clay")}};
        for (const int version : {3, 4}) {
            content.Version = version;
            WriteAgsDictionary(QDir(folder.path()).filePath(AgsDictionaryFileName(version)), content);
        }
        return true;
    }();
    (void)written;
    static const QString path = folder.path() + u'/';
    return path;
}

// The dictionary module of one run, cleared when the run ends.
class DictionaryRun {
public:
    DictionaryRun() { SetDmAGS(&m_module); }
    ~DictionaryRun() { SetDmAGS(nullptr); }
    DictionaryRun(const DictionaryRun &) = delete;
    DictionaryRun &operator=(const DictionaryRun &) = delete;

private:
    TdmAGS m_module;
};

// Everything the import does with a reader: the listing (which takes in the
// file's dictionary groups), then every listed group found and read with
// its descriptions, then a walk of the groups from the top.
void WalkReader(TAGSReader &reader)
{
    reader.GetAvailableBlocks();
    if (reader.AvailableDescription.size() != reader.AvailableBlocks.size())
        throw std::logic_error("a description for every group listed");
    // FindBlock scans from the top each time: a file of thousands of groups
    // is walked in part, or the fuzzer would time every such input out.
    const QStringList groups = reader.AvailableBlocks.mid(0, 64);
    qint64 cellsTouched = 0;
    for (const QString &name : groups) {
        if (!reader.FindBlock(name))
            throw std::logic_error("a listed group is not found: " + name.toStdString());
        if (!reader.NextBlock())
            throw std::logic_error("a found group is not delivered: " + name.toStdString());
        TInputBlockAgs &block = reader.AgsBlock();
        if (block.ColUnits.size() < block.ColCount)
            throw std::logic_error("fewer units than headings");
        block.SetColDescs();
        for (int r = 0; r < block.LineCount() && cellsTouched < (1 << 20); ++r)
            for (int c = 0; c <= block.ColCount && cellsTouched < (1 << 20); ++c, ++cellsTouched)
                (void)block.Cell(r, c);
    }
    reader.FirstBlock();
    int delivered = 0;
    while (reader.NextBlock())
        ++delivered;
    (void)delivered;
}

ReaderOutcome ReadAgsFile(const QByteArray &bytes, int edition)
{
    const QString path = SandboxFile(QStringLiteral("in.ags"), bytes);
    DictionaryRun dictionary;
    // The import's own way in: the edition is decided by the file.
    ReaderOutcome outcome;
    try {
        if (std::unique_ptr<TAGSReader> reader = OpenAgsFile(path, DictionaryFolder()))
            WalkReader(*reader);
    } catch (const Exception &e) {
        outcome = {true, e.Message()};
    }
    // The edition's reader on any text, as when a file is given as the other edition.
    std::unique_ptr<TAGSReader> forced;
    if (edition == 3)
        forced = std::make_unique<TAGS3Reader>();
    else
        forced = std::make_unique<TAGS4Reader>();
    forced->SetFilename(path);
    try {
        WalkReader(*forced);
    } catch (const Exception &) {
    }
    return outcome;
}

}  // namespace

ReaderOutcome ReadAgs3File(const QByteArray &bytes)
{
    return ReadAgsFile(bytes, 3);
}

ReaderOutcome ReadAgs4File(const QByteArray &bytes)
{
    return ReadAgsFile(bytes, 4);
}

ReaderOutcome ReadAgsImportTemplate(const QByteArray &bytes)
{
    std::unique_ptr<IXMLImportTemplateType> parsed;
    try {
        parsed = LoadImportTemplate(SandboxFile(QStringLiteral("ImportTemplate.xml"), bytes));
    } catch (const Exception &e) {
        return {true, e.Message()};
    }
    if (!parsed)
        return {true, QStringLiteral("no template")};
    // What was read, written and read again must write the same text.
    const QByteArray first = ImportTemplateXml(*parsed);
    std::unique_ptr<IXMLImportTemplateType> again;
    try {
        again = ParseImportTemplate(first);
    } catch (const Exception &e) {
        throw RoundTripFailure("import template: what was written does not read back: " + e.Message().toStdString());
    }
    const QByteArray second = ImportTemplateXml(*again);
    if (first != second) {
        qsizetype at = 0;
        while (at < first.size() && at < second.size() && first[at] == second[at])
            ++at;
        throw RoundTripFailure("import template: written, read and written again, the text differs at byte " +
                               std::to_string(at) +
                               ":\n first: " + first.mid(std::max<qsizetype>(0, at - 40), 80).toStdString() +
                               "\n second: " + second.mid(std::max<qsizetype>(0, at - 40), 80).toStdString());
    }
    return {};
}
