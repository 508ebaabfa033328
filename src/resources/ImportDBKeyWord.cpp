#include "resources/ImportDBKeyWord.h"

#include "platform/Compat.h"
#include "platform/Encoding.h"
#include "platform/Paths.h"
#include "platform/db/DbConnection.h"

namespace {

const QString KeywordHeader = QStringLiteral("<KEY2.0>");

// The columns of a keyword line after the name, in the order of the keyword
// format (Index, Density, Background, Foreground, PercentWidth); the border
// ("Y") and the line width and G-value follow.
const char *const LeadingColumns[] = {"PatternTypeId", "PatternSize", "Background", "Foreground", "FillPercent"};

// A field as keyword text. The layer writes reals in the invariant form,
// which is how the keyword file reads them whatever the user's number format.
// A TAB or a line break inside a value would split the keyword line, so each
// becomes a blank.
QString KeywordFieldText(const TDbField &field)
{
    QString text = field.AsString();
    for (QChar &c : text)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return text;
}

// Closes the query however the reading ends.
class QueryCloser {
public:
    explicit QueryCloser(TDbQuery &query) : m_query(query) {}
    ~QueryCloser() { m_query.Close(); }
    QueryCloser(const QueryCloser &) = delete;
    QueryCloser &operator=(const QueryCloser &) = delete;

private:
    TDbQuery &m_query;
};

}  // namespace

QString KeyTypeTable(TKeyType type)
{
    static const std::array<QString, 4> tables{QStringLiteral("AquiferType"), QStringLiteral("LithType"),
                                               QStringLiteral("StratType"), QStringLiteral("WellConstructionType")};
    return tables.at(size_t(type));
}

QString GValueColumnOfVersion(int dbVersion)
{
    return dbVersion > 16 ? QStringLiteral("GValue") : QStringLiteral("G-Value");
}

TDBKeyWordReader::TDBKeyWordReader(const QString &ConnectionString)
    : fConn(std::make_unique<TDbConnection>(TDbParams::FromConnectionString(ConnectionString))),
      qTypeTable(std::make_unique<TDbQuery>(*fConn)), m_lines{KeywordHeader}
{
}

// The query goes before the connection it runs on.
TDBKeyWordReader::~TDBKeyWordReader()
{
    qTypeTable.reset();
    fConn.reset();
}

int TDBKeyWordReader::ReadKeys(TKeyType AKeyType)
{
    qTypeTable->SetSQL(Format("SELECT * FROM {id %s} ORDER BY {id Name}", {KeyTypeTable(AKeyType)}));
    const QueryCloser closer(*qTypeTable);
    qTypeTable->Open();
    QStringList read;
    for (qTypeTable->First(); !qTypeTable->Eof(); qTypeTable->Next()) {
        QStringList fields;
        for (const char *column : LeadingColumns)
            fields << KeywordFieldText(qTypeTable->Field(QString::fromLatin1(column)));
        fields << QStringLiteral("Y") << KeywordFieldText(qTypeTable->Field(QStringLiteral("PatternThick")))
               << KeywordFieldText(qTypeTable->Field(fGValue));
        read << KeywordFieldText(qTypeTable->Field(QStringLiteral("Name"))) + u'\t' + fields.join(u'/');
    }
    m_lines << read;
    return int(read.size());
}

QByteArray TDBKeyWordReader::ToBytes() const
{
    return EncodeText(JoinLines(m_lines, QStringLiteral("\r\n")), TextEncoding::Utf8, true);
}

void TDBKeyWordReader::SaveToFile(const QString &fileName) const
{
    SaveFileAtomic(fileName, ToBytes());
}
