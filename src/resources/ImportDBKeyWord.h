#pragma once
// Keyword lines from the keyword type tables of a Gantrelia project database
// (aquifers, lithologies, stratigraphic units, well-construction materials):
// one line per row, in the text of the keyword file, so that the lines can be
// written as a keyword file or merged into a keyword table.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class TDbConnection;
class TDbQuery;

// The type tables, in the order of their bits in a table choice (bit n
// stands for the member with ordinal n).
enum TKeyType { lttAquifer, lttLith, lttStrat, lttWellConst };
inline constexpr std::array<TKeyType, 4> AllKeyTypes{lttAquifer, lttLith, lttStrat, lttWellConst};
// Every table chosen: 1 aquifers, 2 lithologies, 4 stratigraphy, 8 well construction.
inline constexpr int AllKeyTypeBits = 15;
constexpr int KeyTypeBit(TKeyType type)
{
    return 1 << int(type);
}
// The project database's table of a type ("AquiferType", "LithType"...).
QString KeyTypeTable(TKeyType type);

// The G-value column of the type tables: "GValue" from database version 17
// on, "G-Value" before.
QString GValueColumnOfVersion(int dbVersion);

class TDBKeyWordReader {
public:
    // Makes its own connection from the connection string ("Name=Value;...")
    // and starts the lines with the keyword header. Nothing is opened yet.
    explicit TDBKeyWordReader(const QString &ConnectionString);
    ~TDBKeyWordReader();
    TDBKeyWordReader(const TDBKeyWordReader &) = delete;
    TDBKeyWordReader &operator=(const TDBKeyWordReader &) = delete;

    // The name of the G-value column.
    QString fGValue = QStringLiteral("GValue");

    // Appends one keyword line per row of the type's table, in name order,
    // and answers the number of rows. A missing table or column raises
    // EDbError; the lines read before stay as they were.
    int ReadKeys(TKeyType AKeyType);

    // The header "<KEY2.0>" followed by the keyword lines.
    const QStringList &Lines() const { return m_lines; }
    int Count() const { return int(m_lines.size()); }
    // Whether any row was read (more than the header).
    bool HasKeywords() const { return m_lines.size() > 1; }

    // The lines as a keyword file: UTF-8 with a byte-order mark, CR LF after every line.
    QByteArray ToBytes() const;
    // Writes (or replaces) the file; failures raise Exception.
    void SaveToFile(const QString &fileName) const;

private:
    std::unique_ptr<TDbConnection> fConn;
    std::unique_ptr<TDbQuery> qTypeTable;
    QStringList m_lines;
};
