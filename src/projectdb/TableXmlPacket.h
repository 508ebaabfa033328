#pragma once
// The rows of a client-dataset XML data packet, as the project folder's
// schema file "System/Table.xml" holds them:
//   <DATAPACKET><METADATA><FIELDS><FIELD attrname="TableName" .../>...</FIELDS>
//   </METADATA><ROWDATA><ROW TableName="Location" SchemaVer="31"/>...</ROWDATA></DATAPACKET>
// Only the values are read: every row as the texts of its attributes.

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class TTableXmlPacket {
public:
    using Row = std::vector<std::pair<QString, QString>>;

    // Raises Exception naming the file, with line and column, when the file
    // cannot be read or is no data packet.
    static TTableXmlPacket Load(const QString &fileName);
    static TTableXmlPacket Parse(const QByteArray &text, const QString &sourceName);

    const QStringList &FieldNames() const { return m_fields; }
    const std::vector<Row> &Rows() const { return m_rows; }
    // The value of a row's column (names without regard to case); empty when absent.
    static QString Value(const Row &row, const QString &column);
    // The first row whose column equals value without regard to case, or null.
    const Row *FindRow(const QString &column, const QString &value) const;

private:
    QStringList m_fields;
    std::vector<Row> m_rows;
};
