/*
 * Turns data packet XML into field names and rows of text pairs, then looks values up by linear
 * search. Load reads the bytes and hands them to Parse, which builds a temporary pugixml tree and
 * copies what it needs into QStrings, so the result outlives the tree.
 */
#include "projectdb/TableXmlPacket.h"

#include "platform/Compat.h"
#include "platform/XmlDoc.h"

#include <QFile>

#include <pugixml.hpp>

namespace {

// Gives a null node when nothing matches; a null node has no children, so calls can be nested
// without checks between them.
pugi::xml_node Child(const pugi::xml_node &parent, std::string_view name)
{
    for (pugi::xml_node node : parent.children())
        if (node.type() == pugi::node_element && XmlNameIs(node.name(), name))
            return node;
    return {};
}

}  // namespace

TTableXmlPacket TTableXmlPacket::Load(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Unable to read ") + fileName + QStringLiteral(": ") + file.errorString());
    return Parse(file.readAll(), fileName);
}

TTableXmlPacket TTableXmlPacket::Parse(const QByteArray &text, const QString &sourceName)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_buffer(text.constData(), size_t(text.size()));
    if (!result)
        throw Exception(XmlParseErrorMessage(result, text, sourceName));
    const pugi::xml_node packet = Child(doc, "DATAPACKET");
    if (!packet)
        throw Exception(sourceName + QStringLiteral(" is not a data packet (no DATAPACKET element)."));

    TTableXmlPacket table;
    // A missing METADATA or FIELDS leaves the field list empty and raises nothing; only DATAPACKET
    // is required.
    const pugi::xml_node fields = Child(Child(packet, "METADATA"), "FIELDS");
    for (pugi::xml_node field : fields.children()) {
        if (field.type() != pugi::node_element || !XmlNameIs(field.name(), "FIELD"))
            continue;
        for (pugi::xml_attribute attribute : field.attributes())
            if (XmlNameIs(attribute.name(), "attrname"))
                table.m_fields << QString::fromUtf8(attribute.value());
    }
    for (pugi::xml_node row : Child(packet, "ROWDATA").children()) {
        if (row.type() != pugi::node_element || !XmlNameIs(row.name(), "ROW"))
            continue;
        // Attributes are kept in document order and not checked against the field list.
        Row values;
        for (pugi::xml_attribute attribute : row.attributes())
            values.emplace_back(QString::fromUtf8(attribute.name()), QString::fromUtf8(attribute.value()));
        table.m_rows.push_back(std::move(values));
    }
    return table;
}

QString TTableXmlPacket::Value(const Row &row, const QString &column)
{
    for (const auto &[name, value] : row)
        if (SameText(name, column))
            return value;
    return {};
}

const TTableXmlPacket::Row *TTableXmlPacket::FindRow(const QString &column, const QString &value) const
{
    // A row lacking the column compares as empty text. TableName="Location" is found by
    // "tablename" and "location".
    for (const Row &row : m_rows)
        if (SameText(Value(row, column), value))
            return &row;
    return nullptr;
}
