/*
 * Turns an import template into XML and back. Loading, from a file or from bytes, parses the
 * document and hands its root to bindRoot, which checks the root's name and copies the children
 * into a newly made object. Saving goes the other way: templateDocument builds a fresh document
 * from the object, and both the file and the byte output serialise it with the same options.
 * Tables, and the fields inside them, live in lists that own their items and check each index.
 */
#include "ags/ImportTemplate.h"

#include "data/ObjectList.h"
#include "platform/XmlDoc.h"

namespace {

constexpr char RootName[] = "ImportTemplate";

// ---------------------------------------------------------------------------
// The owning lists behind Table and Field
// ---------------------------------------------------------------------------
template <class T>
T &insertAt(std::vector<std::unique_ptr<T>> &items, int index)
{
    // An index equal to the size is accepted and appends: with 3 items, 0 to 3 are valid here,
    // while itemAt stops at 2. The sign is tested first because a negative int cast to size_t
    // would become a huge number.
    if (index < 0 || size_t(index) > items.size())
        throw EListError::OutOfBounds(index);
    // The list owns the item through its pointer, so the returned reference stays good when later
    // inserts move the vector's elements.
    return **items.insert(items.begin() + index, std::make_unique<T>());
}

template <class T>
T &itemAt(const std::vector<std::unique_ptr<T>> &items, int index)
{
    if (index < 0 || size_t(index) >= items.size())
        throw EListError::OutOfBounds(index);
    return *items[size_t(index)];
}

// ---------------------------------------------------------------------------
// Reading: children by name in any order; a missing one is an empty text or 0
// ---------------------------------------------------------------------------
QString textOf(const XmlElement &parent, std::string_view name)
{
    return parent.childText(name).toString();
}

void readField(const XmlElement &node, IXMLFieldType &field)
{
    field.SetImField(textOf(node, "ImField"));
    field.SetHxField(textOf(node, "HxField"));
}

void readTable(const XmlElement &node, IXMLTableType &table)
{
    // The mode is an attribute of the Table element; the other values read here are child
    // elements.
    table.Setmode(node.attr("mode").toString());
    table.SetTableName(textOf(node, "TableName"));
    table.SetHxTableName(textOf(node, "HxTableName"));
    table.SetColName(textOf(node, "ColName"));
    table.SetColValue(textOf(node, "ColValue"));
    // Each Field element gets a new list entry that is filled in place, so the list keeps the
    // order of the document.
    for (const XmlElement field : node.children("Field"))
        readField(field, table.Field().Add());
    for (const XmlElement column : node.children("Column"))
        table.Column().Add(column.text().toString());
}

std::unique_ptr<IXMLImportTemplateType> bindRoot(const XmlElement &root)
{
    // Compared as text, case included, and before anything is built, so a foreign XML document
    // raises an error instead of giving an empty template.
    if (std::string_view(root.name()) != RootName)
        throw EImportTemplateRoot(
            QStringLiteral("The Template file is invalid (XML root should be \"ImportTemplate\".)"));
    auto result = NewImportTemplate();
    IXMLImportTemplateType &tpl = *result;
    tpl.SetConnectionString(textOf(root, "ConnectionString"));
    tpl.SetKeyDelims(textOf(root, "KeyDelims"));
    tpl.SetXYUnits(textOf(root, "XYUnits"));
    tpl.SetZUnits(textOf(root, "ZUnits"));
    tpl.SetLCSLon(root.childText("LCSLon").toDouble(0));
    tpl.SetLCSLat(root.childText("LCSLat").toDouble(0));
    tpl.SetSPCZone(root.childText("SPCZone").toInt(0));
    tpl.SetUTMZone(root.childText("UTMZone").toInt(0));
    tpl.SetUTMDatum(root.childText("UTMDatum").toInt(0));
    for (const XmlElement table : root.children("Table"))
        readTable(table, tpl.Table().Add());
    return result;
}

// ---------------------------------------------------------------------------
// Writing: the elements the import uses, in their order
// ---------------------------------------------------------------------------
void writeTable(XmlElement parent, const IXMLTableType &table)
{
    // Mode, ColName, ColValue and the Column entries are read by readTable but not written here,
    // so a template loaded and saved again comes back without them.
    XmlElement node = parent.appendChild("Table");
    node.appendTextChild("TableName", table.TableName());
    node.appendTextChild("HxTableName", table.HxTableName());
    for (int i = 0; i < table.Field().Count(); ++i) {
        const IXMLFieldType &field = table.Field().Items(i);
        XmlElement fieldNode = node.appendChild("Field");
        fieldNode.appendTextChild("HxField", field.HxField());
        fieldNode.appendTextChild("ImField", field.ImField());
    }
}

XmlWriteOptions templateWriteOptions()
{
    XmlWriteOptions options;
    options.encodingLabel.clear();  // the declaration names the version only; the text is UTF-8
    return options;
}

XmlDoc templateDocument(const IXMLImportTemplateType &Template)
{
    XmlDoc doc;
    XmlElement root = doc.resetRoot(RootName);
    // An empty connection string gets no element; reading gives an empty text for a missing one,
    // so the value survives the round trip.
    if (!Template.ConnectionString().isEmpty())
        root.appendTextChild("ConnectionString", Template.ConnectionString());
    for (int i = 0; i < Template.Table().Count(); ++i)
        writeTable(root, Template.Table().Items(i));
    return doc;
}

}  // namespace

// ---------------------------------------------------------------------------
// Lists
// ---------------------------------------------------------------------------
IXMLFieldType &IXMLFieldTypeList::Add()
{
    return insertAt(m_items, Count());
}
IXMLFieldType &IXMLFieldTypeList::Insert(int Index)
{
    return insertAt(m_items, Index);
}
IXMLFieldType &IXMLFieldTypeList::Items(int Index)
{
    return itemAt(m_items, Index);
}
const IXMLFieldType &IXMLFieldTypeList::Items(int Index) const
{
    return itemAt(m_items, Index);
}

IXMLTableType &IXMLTableTypeList::Add()
{
    return insertAt(m_items, Count());
}
IXMLTableType &IXMLTableTypeList::Insert(int Index)
{
    return insertAt(m_items, Index);
}
IXMLTableType &IXMLTableTypeList::Items(int Index)
{
    return itemAt(m_items, Index);
}
const IXMLTableType &IXMLTableTypeList::Items(int Index) const
{
    return itemAt(m_items, Index);
}

// ---------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------
void IXMLImportTemplateType::SaveToFile(const QString &FileName) const
{
    templateDocument(*this).saveFile(FileName, templateWriteOptions());
}

QByteArray ImportTemplateXml(const IXMLImportTemplateType &Template)
{
    return templateDocument(Template).toBytes(templateWriteOptions());
}

std::unique_ptr<IXMLImportTemplateType> LoadImportTemplate(const QString &FileName)
{
    // The temporary document lives until bindRoot has returned. If this call is split up, the
    // document must be kept in a variable while its root is in use.
    return bindRoot(XmlDoc::fromFile(FileName).root());
}

std::unique_ptr<IXMLImportTemplateType> ParseImportTemplate(const QByteArray &xml)
{
    return bindRoot(XmlDoc::fromBytes(xml).root());
}

std::unique_ptr<IXMLImportTemplateType> NewImportTemplate()
{
    return std::make_unique<IXMLImportTemplateType>();
}
