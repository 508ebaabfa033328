#include "data/DataLoader.h"

#include "data/ClassDefs.h"
#include "data/DataNumberText.h"
#include "data/DataXmlWriter.h"
#include "data/FieldData.h"
#include "data/IntervalData.h"
#include "data/IntervalText.h"
#include "data/PointData.h"
#include "platform/Paths.h"
#include "platform/UiServices.h"
#include "platform/XmlChildStream.h"
#include "platform/XmlDoc.h"
#include "shell/HXFiles_OS.h"
#include "shell/HXStrings.h"
#include "shell/SettingsFacade.h"
#include "shell/ZardozFrm.h"

#include <QBuffer>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <optional>
#include <span>
#include <vector>

namespace {

const QString LoadFailureTitle = QStringLiteral("Data Load Failure");

void showLoadError(const QString &text)
{
    ErrorBox(LoadFailureTitle, text);
}

void showLoadWarning(const QString &text)
{
    uiServices().message(MessageKind::Warning, LoadFailureTitle, text, DialogButton::OK);
}

// ---------------------------------------------------------------------------
// Value forms
// ---------------------------------------------------------------------------

// An error while reading one value, with the element it came from.
[[noreturn]] void rethrowForElement(const char *element, const Exception &error)
{
    throw EConvertError(QStringLiteral("element \"%1\": %2").arg(QLatin1String(element), error.Message()));
}

double readFloatValue(XmlElement node, const char *name, double defaultValue)
{
    const XmlValue value = node.value(name);
    if (!value.present())
        return defaultValue;
    return XmlParseFloat(value.view()).value_or(defaultValue);
}

int readIntegerValue(XmlElement node, const char *name, int defaultValue)
{
    try {
        return node.value(name).toIntChecked(defaultValue);
    } catch (const Exception &error) {
        rethrowForElement(name, error);
    }
}

TDateTime readDateValue(XmlElement node, const char *name, TDateTime defaultValue)
{
    const XmlValue value = node.value(name);
    if (!value.present())
        return defaultValue;
    try {
        return ParseDataFileDate(value.toString());
    } catch (const Exception &error) {
        rethrowForElement(name, error);
    }
}

// The line ends of a text, eight bytes at a time: a table's rows are counted
// before they are read, so that the table is sized once.
std::ptrdiff_t countLineEnds(std::string_view text)
{
    constexpr uint64_t Ones = 0x0101010101010101ULL;
    constexpr uint64_t Low7 = 0x7F7F7F7F7F7F7F7FULL;
    std::ptrdiff_t count = 0;
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        const uint64_t x = word ^ (Ones * uint64_t('\n'));
        // The high bit of each byte that is zero in x, and only of those; the
        // multiplication adds the bytes' bits up in the top byte.
        const uint64_t zeros = ~(((x & Low7) + Low7) | x | Low7);
        count += std::ptrdiff_t(((zeros >> 7) * Ones) >> 56);
    }
    for (; i < text.size(); ++i)
        count += text[i] == '\n';
    return count;
}

// The project folder of a reading that may run beside the window, which
// must not read the settings the window may be changing: taken on the
// window's thread before the reading starts.
class TProjectFolderScope {
public:
    explicit TProjectFolderScope(const QString &folder) : m_outer(t_current) { t_current = &folder; }
    ~TProjectFolderScope() { t_current = m_outer; }
    TProjectFolderScope(const TProjectFolderScope &) = delete;
    TProjectFolderScope &operator=(const TProjectFolderScope &) = delete;

    static QString Folder() { return t_current ? *t_current : GetProjectFolder(); }

private:
    const QString *m_outer;
    static thread_local const QString *t_current;
};

thread_local const QString *TProjectFolderScope::t_current = nullptr;

// A picture in the project folder is stored by its bare name.
QString reducedFileName(const QString &fileName)
{
    if (!fileName.contains(u'\\') && !fileName.contains(u'/') && !fileName.contains(u':'))
        return fileName;
    const QString folder = TProjectFolderScope::Folder();
    if (folder.isEmpty())
        return fileName;
    auto normalised = [](QString path) { return path.replace(u'\\', u'/'); };
    if (SameText(normalised(ExtractFilePath(fileName)), normalised(IncludeTrailingPathDelimiter(folder))))
        return ExtractFileName(fileName);
    return fileName;
}

// ---------------------------------------------------------------------------
// Item fields: how each child element of an "item" maps onto the item.
// ---------------------------------------------------------------------------
struct TItemField {
    const char *Name;
    TFloatValue *(*Cell)(TBaseData &) = nullptr;
    QString *(*Text)(TBaseData &) = nullptr;
    TDateTime *(*Date)(TBaseData &) = nullptr;
    int *(*Integer)(TBaseData &) = nullptr;
    TSymbolRec *(*Symbol)(TBaseData &) = nullptr;
    bool IsFileName = false;
};

template <class Owner, class T, T Owner::*Member>
T *memberOf(TBaseData &item)
{
    return &(static_cast<Owner &>(item).*Member);
}

template <class Owner, TFloatValue Owner::*Member>
constexpr TItemField CellField(const char *name)
{
    TItemField field{name};
    field.Cell = &memberOf<Owner, TFloatValue, Member>;
    return field;
}

template <class Owner, QString Owner::*Member>
constexpr TItemField TextField(const char *name)
{
    TItemField field{name};
    field.Text = &memberOf<Owner, QString, Member>;
    return field;
}

template <class Owner, QString Owner::*Member>
constexpr TItemField FileField(const char *name)
{
    TItemField field = TextField<Owner, Member>(name);
    field.IsFileName = true;
    return field;
}

template <class Owner, TDateTime Owner::*Member>
constexpr TItemField DateField(const char *name)
{
    TItemField field{name};
    field.Date = &memberOf<Owner, TDateTime, Member>;
    return field;
}

template <class Owner, int Owner::*Member>
constexpr TItemField IntegerField(const char *name)
{
    TItemField field{name};
    field.Integer = &memberOf<Owner, int, Member>;
    return field;
}

template <class Owner, TSymbolRec Owner::*Member>
constexpr TItemField SymbolField(const char *name)
{
    TItemField field{name};
    field.Symbol = &memberOf<Owner, TSymbolRec, Member>;
    return field;
}

constexpr TItemField TopField = CellField<TLineData, &TLineData::Top>("top");
constexpr TItemField BaseField = CellField<TLineData, &TLineData::Base>("base");
constexpr TItemField DepthField = CellField<TPointBaseData, &TPointBaseData::Depth>("depth");
constexpr TItemField AzimuthField = CellField<TOrientationData, &TOrientationData::Azimuth>("azimuth");
constexpr TItemField DipField = CellField<TOrientationData, &TOrientationData::Dip>("dip");
constexpr TItemField KeyField(const char *name)
{
    return TextField<TFillData, &TFillData::Key>(name);
}

// The rows of the row kinds, one TAB-separated cell per field.
constexpr TItemField PointRow[] = {DepthField, CellField<TPointData, &TPointData::Value>("value")};
constexpr TItemField IntervalRow[] = {TopField, BaseField, CellField<TIntervalData, &TIntervalData::Value>("value")};
constexpr TItemField OrientationRow[] = {DepthField, AzimuthField, DipField};

constexpr TItemField TmIntervalFields[] = {TopField, BaseField,
                                           DateField<TTmIntervalData, &TTmIntervalData::SampleDate>("sampleDate"),
                                           CellField<TIntervalData, &TIntervalData::Value>("value")};
constexpr TItemField LithologyFields[] = {TopField, BaseField, KeyField("lithology"),
                                          TextField<TLithologyData, &TLithologyData::Contact>("contact"),
                                          TextField<TDescriptionData, &TDescriptionData::Description>("description")};
constexpr TItemField WaterLevelFields[] = {TopField, BaseField, KeyField("aquiferName"),
                                           DateField<TWaterLevelData, &TWaterLevelData::SampleDate>("sampleDate")};
constexpr TItemField WellConstructionFields[] = {
    TopField,
    BaseField,
    CellField<TWellConstructionData, &TWellConstructionData::InnerDiam>("innerDiameter"),
    CellField<TWellConstructionData, &TWellConstructionData::OuterDiam>("outerDiameter"),
    KeyField("material"),
    CellField<TWellConstructionData, &TWellConstructionData::Offset>("offset"),
    TextField<TDescriptionData, &TDescriptionData::Description>("description")};
constexpr TItemField IntervalTextFields[] = {TopField, BaseField,
                                             TextField<TIntervalTextData, &TIntervalTextData::Text>("value")};
constexpr TItemField SymbolFields[] = {TopField, BaseField, SymbolField<TSymbolData, &TSymbolData::Symbol>("symbol"),
                                       CellField<TSymbolData, &TSymbolData::Size>("size")};
constexpr TItemField PtSymbolFields[] = {DepthField, SymbolField<TPtSymbolData, &TPtSymbolData::Symbol>("symbol"),
                                         TextField<TPointTextData, &TPointTextData::Text>("description")};
constexpr TItemField ScaleFields[] = {TopField, BaseField, CellField<TScaleData, &TScaleData::MinValue>("minimumValue"),
                                      CellField<TScaleData, &TScaleData::MaxValue>("maximumValue")};
constexpr TItemField TadpoleFields[] = {DepthField, AzimuthField, DipField,
                                        IntegerField<TTadpoleData, &TTadpoleData::Color>("color"),
                                        CellField<TPointData, &TPointData::Value>("value")};
constexpr TItemField FractureFields[] = {DepthField,
                                         AzimuthField,
                                         DipField,
                                         IntegerField<TTadpoleData, &TTadpoleData::Color>("color"),
                                         CellField<TPointData, &TPointData::Value>("aperture"),
                                         CellField<TFractureData, &TFractureData::Radius>("radius")};
constexpr TItemField FillFields[] = {TopField, BaseField, KeyField("fill")};
constexpr TItemField HorzLineFields[] = {CellField<TLineData, &TLineData::Top>("left"),
                                         CellField<TLineData, &TLineData::Base>("right"),
                                         TextField<THorizLineData, &THorizLineData::Line>("line")};
constexpr TItemField BitmapFields[] = {TopField, BaseField,
                                       IntegerField<TBitmapData, &TBitmapData::HeaderPixels>("headerBase"),
                                       IntegerField<TBitmapData, &TBitmapData::FooterPixels>("footerTop"),
                                       FileField<TBitmapData, &TBitmapData::Filename>("filename")};
constexpr TItemField PointTextFields[] = {DepthField, TextField<TPointTextData, &TPointTextData::Text>("value")};
constexpr TItemField InterbedFields[] = {TopField, BaseField, KeyField("lithology")};

using TFieldList = std::pair<const TItemField *, int>;

template <size_t N>
constexpr TFieldList fieldList(const TItemField (&fields)[N])
{
    return {fields, int(N)};
}

// The item's values from its element.
void readFields(TBaseData &item, XmlElement node, TFieldList fields)
{
    for (const TItemField &field : std::span(fields.first, size_t(fields.second))) {
        if (field.Cell) {
            field.Cell(item)->USSetValue(node.value(field.Name).view());
        } else if (field.Text) {
            QString text = node.value(field.Name).toString();
            *field.Text(item) = field.IsFileName ? reducedFileName(text) : text;
        } else if (field.Date) {
            *field.Date(item) = readDateValue(node, field.Name, 0);
        } else if (field.Integer) {
            *field.Integer(item) = readIntegerValue(node, field.Name, 0);
        } else if (field.Symbol) {
            const XmlValue value = node.value(field.Name);
            TSymbolRec *symbol = field.Symbol(item);
            if (value.present())
                symbol->SetSymbol(value.toString(), u'/');
            else
                symbol->SetToDefault();
        }
    }
}

void writeFields(TDataXmlWriter &out, const TBaseData &constItem, TFieldList fields)
{
    // The accessors serve reading and writing alike; writing only reads through them.
    TBaseData &item = const_cast<TBaseData &>(constItem);
    std::string text;
    for (const TItemField &field : std::span(fields.first, size_t(fields.second))) {
        text.clear();
        if (field.Cell) {
            field.Cell(item)->AppendUSText(text);
            out.TextElement(field.Name, text);
        } else if (field.Text) {
            const QString &value = *field.Text(item);
            out.TextElement(field.Name, field.IsFileName ? reducedFileName(value) : value);
        } else if (field.Date) {
            out.TextElement(field.Name, DataFileDateText(*field.Date(item)));
        } else if (field.Integer) {
            out.TextElement(field.Name, XmlIntText(*field.Integer(item)));
        } else if (field.Symbol) {
            out.TextElement(field.Name, field.Symbol(item)->AsString(u'/'));
        }
    }
}

// ---------------------------------------------------------------------------
// The readers
// ---------------------------------------------------------------------------

// The header values; the header element itself is written by SaveDataFile.
class TReadBase final : public TReadCustom {
public:
    TReadBase() : TReadCustom(qdBase, 0) {}

    bool ReadData(XmlElement Node, TQDDataModule &Module) override
    {
        const XmlValue modified = Node.value("modified");
        if (modified.present()) {
            try {
                Module.LastModified = ParseDataFileDate(modified.toString());
            } catch (const Exception &) {
                Module.LastModified = Now();
            }
        }
        Module.Easting = readFloatValue(Node, "easting", 0);
        Module.Northing = readFloatValue(Node, "northing", 0);
        Module.TopDepth = readFloatValue(Node, "startDepth", 0);
        Module.BaseDepth = readFloatValue(Node, "endDepth", 0);
        Module.Elevation = readFloatValue(Node, "elevation", 0);
        Module.Collar = readFloatValue(Node, "collarElevation", Module.Elevation);
        const XmlValue comments = Node.value("comments");
        if (comments.present())
            Module.Comments = comments.toString();
        return true;
    }
};

// Edit texts and notes: all elements of a kind feed the one unnamed table of
// that kind; each element carries the group of its entries.
class TReadText : public TReadCustom {
public:
    TReadText() : TReadCustom(qdText, 2) {}

    // The entries grouped by group (ignoring case) and ordered by their Order,
    // from a sorted copy: the table keeps its own order.
    void WriteData(TDataXmlWriter &Out, const TBaseDataList &List) override
    {
        std::vector<const TEditData *> entries;
        entries.reserve(size_t(List.Count()));
        for (const TBaseData *item : List)
            entries.push_back(static_cast<const TEditData *>(item));
        std::stable_sort(entries.begin(), entries.end(), [](const TEditData *a, const TEditData *b) {
            if (const int byGroup = CompareText(a->Group, b->Group))
                return byGroup < 0;
            return a->Order < b->Order;
        });
        const TEditData *previous = nullptr;
        for (const TEditData *entry : entries) {
            if (!previous || !SameText(entry->Group, previous->Group)) {
                if (previous)
                    closeElement(Out, List);
                Out.Open(DataNodeNames[fType]);
                Out.TextElement("group", entry->Group);
            }
            WriteItem(Out, *entry);
            previous = entry;
        }
        if (previous)
            closeElement(Out, List);
    }

protected:
    TReadText(TQDData type) : TReadCustom(type, 2) {}

    void ReadNameGroup(XmlElement Node, QString &Name, QString &Group) override
    {
        Name.clear();
        Group.clear();
        fGroup = Node.value("group").toString();
    }

    void ReadItem(TBaseDataList &List, XmlElement ItemNode) override
    {
        ++Indx;
        List.AddData(std::make_unique<TEditData>(fGroup, ItemNode.value("entity").toString(),
                                                 ItemNode.value("value").toString(), Indx));
    }

    void WriteItem(TDataXmlWriter &Out, const TBaseData &Item) override
    {
        const auto &entry = static_cast<const TEditData &>(Item);
        Out.Open("item");
        Out.TextElement("entity", entry.FieldName);
        Out.TextElement("value", entry.Text);
        Out.Close();
    }

private:
    void closeElement(TDataXmlWriter &Out, const TBaseDataList &List)
    {
        WriteColumnWidths(Out, List, fColCnt);
        Out.Close();
    }

    QString fGroup;
    int Indx = -1;
};

class TReadNote final : public TReadText {
public:
    TReadNote() : TReadText(qdNote) {}
};

// Items written field by field, one "item" element each.
class TReadFields : public TReadCustom {
public:
    TReadFields(TQDData type, TFieldList fields) : TReadCustom(type, fields.second), fFields(fields) {}

protected:
    void ReadItem(TBaseDataList &List, XmlElement ItemNode) override
    {
        std::unique_ptr<TBaseData> item = DataItemClasses[fType].NewItem();
        readFields(*item, ItemNode, fFields);
        List.AddData(std::move(item));
    }

    void WriteItem(TDataXmlWriter &Out, const TBaseData &Item) override
    {
        Out.Open("item");
        writeFields(Out, Item, fFields);
        Out.Close();
    }

private:
    TFieldList fFields;
};

// The most cells a row of the bulk numeric kinds has.
constexpr int MaxRowCells = 3;

// A point row of two plain decimals, depth TAB value up to the line's end, as
// nearly every row of the files written here is: read in one pass, without
// finding the line's end and splitting it first. False for any other row
// (blanks or an empty cell, an exponent, a text or number form of its own),
// which is then read the general way. `next` is where the next line starts.
bool readPlainPointRow(const char *position, const char *end, double &depth, uint16_t &depthBits, double &value,
                       uint16_t &valueBits, const char *&next)
{
    TWrittenForm form;
    const char *p = ReadPlainDecimal(position, end, depth, form);
    if (!p || p == end || *p != '\t' || !form.written)
        return false;
    depthBits = TFloatValue::WrittenCompactBits(form);
    p = ReadPlainDecimal(p + 1, end, value, form);
    if (!p || (p != end && *p != '\n') || !form.written)
        return false;
    valueBits = TFloatValue::WrittenCompactBits(form);
    next = p == end ? end : p + 1;
    return true;
}

// The bulk numeric kinds: one CDATA block of TAB-separated lines per table.
class TReadCData : public TReadCustom {
public:
    TReadCData(TQDData type, TFieldList cells) : TReadCustom(type, cells.second), fCells(cells) {}

protected:
    void ReadItems(XmlElement Node, TBaseDataList &List) override
    {
        const XmlValue rowData = Node.value("rowData");
        const std::string_view text = rowData.view();
        // Lines end in LF: the parser turns CR LF and a lone CR into LF, and a
        // CR left at a line's end is trimmed with the other control characters.
        const int lineCount = int(std::min<std::ptrdiff_t>(countLineEnds(text) + 1, INT_MAX - List.Count()));
        const char *position = text.data();
        const char *const end = position + text.size();
        // Point values are read into columns, which the table keeps.
        auto *points = fType == qdPoint ? dynamic_cast<TPointDataList *>(&List) : nullptr;
        std::unique_ptr<TPointColumns> columns;
        if (points) {
            columns = std::make_unique<TPointColumns>();
            columns->Reserve(lineCount);
        } else {
            List.SetCapacity(List.Count() + lineCount);
        }
        std::string_view cells[MaxRowCells];
        // Lines are a few bytes long: a plain loop finds their ends sooner
        // than a call per line.
        while (position < end) {
            if (columns) {
                double depth = 0, value = 0;
                uint16_t depthBits = 0, valueBits = 0;
                if (readPlainPointRow(position, end, depth, depthBits, value, valueBits, position)) {
                    columns->Append(depth, depthBits, value, valueBits);
                    continue;
                }
            }
            const char *lineEnd = position;
            while (lineEnd < end && *lineEnd != '\n')
                ++lineEnd;
            const std::string_view line(position, size_t(lineEnd - position));
            position = lineEnd + 1;
            if (!splitRow(line, cells))
                continue;
            if (columns) {
                double depth = 0, value = 0;
                uint16_t depthBits = 0, valueBits = 0;
                if (TFloatValue::ReadCompact(cells[0], depth, depthBits) &&
                    TFloatValue::ReadCompact(cells[1], value, valueBits)) {
                    columns->Append(depth, depthBits, value, valueBits);
                    continue;
                }
                // A cell with a text of its own: the table takes the rows so
                // far and this one as items, and the rest likewise.
                points->AddPoints(std::move(columns));
            }
            std::unique_ptr<TBaseData> item = DataItemClasses[fType].NewItem();
            for (int i = 0; i < fCells.second; ++i)
                fCells.first[i].Cell(*item)->USSetValue(cells[i]);
            List.AddData(std::move(item));
        }
        if (columns)
            points->AddPoints(std::move(columns));
    }

    void WriteItems(TDataXmlWriter &Out, const TBaseDataList &List) override
    {
        std::string &rows = Out.BeginCData("rowData");
        rows.reserve(rows.size() + size_t(List.Count()) * 12 * size_t(fCells.second));
        std::string cellText;
        List.ReadRows([&](const TBaseData &constItem) {
            TBaseData &item = const_cast<TBaseData &>(constItem);
            for (int i = 0; i < fCells.second; ++i) {
                if (i > 0)
                    rows += '\t';
                const TFloatValue &cell = *fCells.first[i].Cell(item);
                if (cell.FloatKind() == fkString) {
                    cellText.clear();
                    cell.AppendUSText(cellText);
                    AppendOneLine(rows, cellText);
                } else {
                    cell.AppendUSText(rows);
                }
            }
            rows += "\r\n";
        });
        Out.EndCData();
    }

private:
    // The texts of a line's cells, one for each field (empty where the line
    // has fewer); false for a blank line.
    bool splitRow(std::string_view line, std::string_view *cells) const
    {
        auto isTrimmed = [](char c) { return static_cast<unsigned char>(c) <= ' ' && c != '\t'; };
        while (!line.empty() && isTrimmed(line.front()))
            line.remove_prefix(1);
        while (!line.empty() && isTrimmed(line.back()))
            line.remove_suffix(1);
        if (line.empty())
            return false;
        const char *cell = line.data();
        const char *const lineEnd = cell + line.size();
        for (int i = 0; i < fCells.second; ++i) {
            const char *cellEnd = cell;
            while (cellEnd < lineEnd && *cellEnd != '\t')
                ++cellEnd;
            cells[i] = std::string_view(cell, size_t(cellEnd - cell));
            cell = cellEnd < lineEnd ? cellEnd + 1 : lineEnd;
        }
        return true;
    }

    TFieldList fCells;
};

// Percentages: the column names, then items with one "values" per column.
class TReadPercentage final : public TReadCustom {
public:
    TReadPercentage() : TReadCustom(qdPercentage, 0) {}

protected:
    void ReadItems(XmlElement Node, TBaseDataList &List) override
    {
        auto &table = static_cast<TPercentDataList &>(List);
        QStringList names;
        for (XmlElement colName : Node.children("colName"))
            names.append(colName.text().toString());
        const qint64 rows = qint64(table.Count()) + Node.children("item").count();
        const qint64 columns = qint64(table.Fields.size()) + names.size();
        if (rows * columns > TPercentDataList::MaxCells)
            throw EConvertError(
                QStringLiteral("%1 columns of %2 rows are more than a table can hold").arg(columns).arg(rows));
        fColCnt = int(names.size());
        fColumnOf = table.MergeColumns(names);
        TReadCustom::ReadItems(Node, List);
    }

    void ReadItem(TBaseDataList &List, XmlElement ItemNode) override
    {
        auto &table = static_cast<TPercentDataList &>(List);
        auto item = std::make_unique<TPercentData>(int(table.Fields.size()));
        for (TFloatValue &cell : item->Values.Values)
            cell.USSetValue(std::string_view());
        readFields(*item, ItemNode, fieldList(KeyFields));
        int column = 0;
        for (XmlElement value : ItemNode.children("values")) {
            if (column >= fColCnt)
                break;
            item->Values[fColumnOf[column++]].USSetValue(value.text().view());
        }
        List.AddData(std::move(item));
    }

    void WriteItems(TDataXmlWriter &Out, const TBaseDataList &List) override
    {
        const auto &table = static_cast<const TPercentDataList &>(List);
        fColCnt = int(table.Fields.size());
        for (const QString &name : table.Fields)
            Out.TextElement("colName", name);
        TReadCustom::WriteItems(Out, List);
    }

    void WriteItem(TDataXmlWriter &Out, const TBaseData &Item) override
    {
        const auto &item = static_cast<const TPercentData &>(Item);
        Out.Open("item");
        writeFields(Out, Item, fieldList(KeyFields));
        std::string text;
        for (int i = 0; i < fColCnt; ++i) {
            text.clear();
            if (i < item.Values.Count())
                item.Values[i].AppendUSText(text);
            Out.TextElement("values", text);
        }
        Out.Close();
    }

private:
    static constexpr TItemField KeyFields[] = {TopField, BaseField};
    QList<int> fColumnOf;  // the table column of each column of the element
};

template <class T>
std::unique_ptr<TReadCustom> make()
{
    return std::make_unique<T>();
}

template <TQDData Kind, const auto &Fields>
std::unique_ptr<TReadCustom> makeFields()
{
    return std::make_unique<TReadFields>(Kind, fieldList(Fields));
}

template <TQDData Kind, const auto &Cells>
std::unique_ptr<TReadCustom> makeRows()
{
    static_assert(std::size(Cells) <= MaxRowCells);
    return std::make_unique<TReadCData>(Kind, fieldList(Cells));
}

}  // namespace

namespace {

// The tables of the module a file is being read into, by kind and name, so
// that a file of a hundred thousand tables finds each again at once rather
// than by a walk through all of them. It lives while LoadDataFile reads, on
// its thread, and knows every table of the module: only the readers add
// tables then.
class TTableIndexScope {
public:
    explicit TTableIndexScope(TQDDataModule &module) : m_module(module), m_outer(t_current)
    {
        for (TBaseDataList *table : module)
            if (const QString key = Key(table->TableType(), table->TableName); !m_tables.contains(key))
                m_tables.insert(key, table);
        t_current = this;
    }
    ~TTableIndexScope() { t_current = m_outer; }
    TTableIndexScope(const TTableIndexScope &) = delete;
    TTableIndexScope &operator=(const TTableIndexScope &) = delete;

    // AddNewList's table, found through the index of the module being read.
    static TBaseDataList *AddTable(TQDDataModule &module, const QString &name, const QString &group, TQDData kind)
    {
        TTableIndexScope *index = t_current;
        if (!index || &index->m_module != &module)
            return module.AddNewList(name, group, kind);
        const QString key = Key(kind, name);
        if (TBaseDataList *known = index->m_tables.value(key))
            return known;
        // The index knows every table of the module, so a miss is a new table.
        TBaseDataList *table = module.AppendNewList(name, group, kind);
        index->m_tables.insert(key, table);
        return table;
    }

private:
    // Names compare ignoring ASCII case, as AddNewList compares them.
    static QString Key(TQDData kind, const QString &name)
    {
        QString key = QString::number(int(kind)) + u'|' + name;
        for (QChar &c : key)
            if (c >= u'a' && c <= u'z')
                c = QChar(c.unicode() - (u'a' - u'A'));
        return key;
    }

    TQDDataModule &m_module;
    TTableIndexScope *m_outer;
    QHash<QString, TBaseDataList *> m_tables;  // the first table of each kind and name
    static thread_local TTableIndexScope *t_current;
};

thread_local TTableIndexScope *TTableIndexScope::t_current = nullptr;

TBaseDataList *AddTable(TQDDataModule &module, const QString &name, const QString &group, TQDData kind)
{
    return TTableIndexScope::AddTable(module, name, group, kind);
}

}  // namespace

// ---------------------------------------------------------------------------
// TReadCustom
// ---------------------------------------------------------------------------

void TReadCustom::ReadNameGroup(XmlElement Node, QString &Name, QString &Group)
{
    Name = Node.value("name").toString();
    Group = GroupedDataTypes.Contains(fType) ? Node.value("group").toString() : QString();
}

bool TReadCustom::ReadData(XmlElement Node, TQDDataModule &Module)
{
    QString name;
    QString group;
    ReadNameGroup(Node, name, group);
    TBaseDataList *table = AddTable(Module, name, group, fType);
    if (!table)
        return false;
    try {
        ReadItems(Node, *table);
        ReadColumnWidths(Node, *table, fColCnt);
    } catch (const Exception &error) {
        throw EConvertError(
            QStringLiteral("%1 table \"%2\", %3").arg(DataTypeName(fType), table->TableName, error.Message()));
    }
    return true;
}

void TReadCustom::ReadItems(XmlElement Node, TBaseDataList &List)
{
    int number = 0;
    for (XmlElement item : Node.children("item")) {
        ++number;
        try {
            ReadItem(List, item);
        } catch (const Exception &error) {
            throw EConvertError(QStringLiteral("item %1, %2").arg(number).arg(error.Message()));
        }
    }
}

void TReadCustom::ReadItem(TBaseDataList &, XmlElement)
{
}

void TReadCustom::WriteData(TDataXmlWriter &Out, const TBaseDataList &List)
{
    Out.Open(DataNodeNames[fType]);
    Out.TextElement("name", List.TableName);
    if (GroupedDataTypes.Contains(fType))
        Out.TextElement("group", List.GroupName);
    WriteItems(Out, List);
    WriteColumnWidths(Out, List, fColCnt);
    Out.Close();
}

void TReadCustom::WriteItems(TDataXmlWriter &Out, const TBaseDataList &List)
{
    for (const TBaseData *item : List)
        WriteItem(Out, *item);
}

void TReadCustom::WriteItem(TDataXmlWriter &, const TBaseData &)
{
}

void TReadCustom::ReadColumnWidths(XmlElement Node, TBaseDataList &List, int Count)
{
    if (!List.Columns.isEmpty())
        return;
    XmlChildren widths = Node.children("columnWidth");
    auto width = widths.begin();
    for (int i = 0; i < Count; ++i) {
        if (width == widths.end()) {
            List.AddColumn(TBaseDataList::DefaultColumnWidth);
            continue;
        }
        try {
            List.AddColumn((*width).text().toIntChecked(TBaseDataList::DefaultColumnWidth));
        } catch (const Exception &error) {
            throw EConvertError(QStringLiteral("element \"columnWidth\" %1: %2").arg(i + 1).arg(error.Message()));
        }
        ++width;
    }
}

void TReadCustom::WriteColumnWidths(TDataXmlWriter &Out, const TBaseDataList &List, int Count)
{
    for (int i = 0; i < Count; ++i)
        Out.TextElement("columnWidth",
                        XmlIntText(i < List.Columns.size() ? List.Columns[i] : TBaseDataList::DefaultColumnWidth));
}

const TQDDataArray<TReaderFactory> DataReaderClasses = {
    &make<TReadBase>,                                         // qdBase
    &make<TReadNote>,                                         // qdNote
    &make<TReadText>,                                         // qdText
    &makeRows<qdPoint, PointRow>,                             // qdPoint
    &makeRows<qdInterval, IntervalRow>,                       // qdInterval
    &makeFields<qdTmInterval, TmIntervalFields>,              // qdTmInterval
    &makeFields<qdLithology, LithologyFields>,                // qdLithology
    &makeFields<qdWaterLevel, WaterLevelFields>,              // qdWaterLevel
    &makeFields<qdWellConstruction, WellConstructionFields>,  // qdWellConstruction
    &makeFields<qdIntervalText, IntervalTextFields>,          // qdIntervalText
    &makeFields<qdSymbol, SymbolFields>,                      // qdSymbol
    &makeFields<qdPtSymbol, PtSymbolFields>,                  // qdPtSymbol
    &make<TReadPercentage>,                                   // qdPercentage
    &makeRows<qdOrientation, OrientationRow>,                 // qdOrientation
    &makeFields<qdScales, ScaleFields>,                       // qdScales
    &makeFields<qdTadpole, TadpoleFields>,                    // qdTadpole
    &makeFields<qdFracture, FractureFields>,                  // qdFracture
    &makeFields<qdFill, FillFields>,                          // qdFill
    &makeFields<qdHorzLine, HorzLineFields>,                  // qdHorzLine
    &makeFields<qdBitmap, BitmapFields>,                      // qdBitmap
    &makeFields<qdPointText, PointTextFields>,                // qdPointText
    &makeFields<qdInterbed, InterbedFields>,                  // qdInterbed
    &makeFields<qdVerticalText, IntervalTextFields>,          // qdVerticalText
};

// ---------------------------------------------------------------------------
// Dates
// ---------------------------------------------------------------------------

QString DataFileDateText(TDateTime value)
{
    // Only dates of the years 1 to 9999 have this form; anything else would make
    // the file unreadable, so it is stored as "no date".
    static const TDateTime first = EncodeDate(1, 1, 1);
    static const TDateTime last = EncodeDate(9999, 12, 31) + 1;
    if (!(value >= first && value < last))
        value = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, msec);
    // Milliseconds only when there are any: whole seconds keep the plain form,
    // and a reader takes the fraction from its fixed place after the seconds.
    if (msec != 0)
        return Format(QStringLiteral("%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%.3dZ"),
                      {year, month, day, hour, minute, second, msec});
    return Format(QStringLiteral("%.4d-%.2d-%.2dT%.2d:%.2d:%.2dZ"), {year, month, day, hour, minute, second});
}

TDateTime ParseDataFileDate(const QString &text)
{
    // Fixed positions: yyyy-mm-ddThh:nn:ss.zzz
    auto number = [&text](int first, int length, int &value) {
        return TryStrToInt(text.mid(first - 1, length), value);
    };
    int year = 0, month = 0, day = 0;
    if (!number(1, 4, year) || !number(6, 2, month) || !number(9, 2, day))
        throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
    const TDateTime date = EncodeDate(year, month, day);
    if (text.size() <= 16)
        return date;
    int hour = 0, minute = 0, second = 0, msec = 0;
    if (!number(12, 2, hour) || !number(15, 2, minute))
        throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
    if (!number(18, 2, second))
        second = 0;
    if (!number(21, 3, msec))
        msec = 0;
    const TDateTime time = EncodeTime(hour, minute, second, msec);
    return ComposeDateTime(date, time);
}

// ---------------------------------------------------------------------------
// Loading and saving
// ---------------------------------------------------------------------------

namespace {

// How a reading tells what it meets: the window's reading shows its status
// lines and warnings as it goes; a reading beside the window shows nothing
// and keeps the warnings for the window's thread.
struct TReadNotices {
    std::function<void(const QString &)> Status;  // none: no status lines
    std::function<void(const QString &)> Warning;
};

// Reads the stream's data into the module. The text of a refusal (wrong root
// element, wrong version), empty when the data was read; a file that cannot
// be read raises as LoadDataFile does.
QString readDataStream(XmlChildStream &stream, const QString &fullName, TQDDataModule &module,
                       const TReadNotices &notices)
{
    module.Name = fullName;
    const XmlElement root = stream.root();
    if (qstrcmp(root.name(), "QuendalData") != 0)
        return Format(QStringLiteral("The file \"%s\" is not in the correct format (QuendalData)."), {fullName});
    // The version is an attribute of the root or an element of its own, which
    // comes first in the files written here; a file without one is refused
    // after reading.
    std::optional<double> version;
    bool versionSeen = false;
    auto acceptVersion = [&](const XmlValue &value) -> QString {
        versionSeen = true;
        version = XmlParseFloat(value.view());
        if (!version || *version < 1)
            return Format(QStringLiteral("The file \"%s\" is not the correct version (required:%f actual:%f)."),
                          {fullName, 1.0, version.value_or(0.0)}, LocalFormatSettings());
        if (notices.Status)
            notices.Status(Format(QStringLiteral(" Data file version is %f ..."), {*version}, LocalFormatSettings()));
        return QString();
    };
    if (root.hasAttr("version"))
        if (QString refusal = acceptVersion(root.attr("version")); !refusal.isEmpty())
            return refusal;

    // A file of many tables: each is found again by name at once.
    const TTableIndexScope tableIndex(module);
    for (XmlElement node = stream.next(); node; node = stream.next()) {
        if (node.nameIs("version")) {
            if (!versionSeen)
                if (QString refusal = acceptVersion(node.text()); !refusal.isEmpty())
                    return refusal;
            continue;
        }
        const auto kind = std::find_if(AllQDData.begin(), AllQDData.end(),
                                       [&node](TQDData k) { return node.nameIs(DataNodeNames[k]); });
        if (kind == AllQDData.end()) {
            notices.Warning(Format(QStringLiteral("No reader found for node \"%s\""), {node.nameString()}));
            continue;
        }
        if (notices.Status)
            notices.Status(Format(QStringLiteral("  Adding data for \"%s\" ..."), {DataTypeName(*kind)}));
        try {
            DataReaderClasses[*kind]()->ReadData(node, module);
        } catch (const Exception &error) {
            throw Exception(Format(QStringLiteral("The file \"%s\" cannot be read: %s"), {fullName, error.Message()}));
        }
    }
    if (!versionSeen)
        return acceptVersion(XmlValue());
    return QString();
}

QString locateFailure(const QString &fullName)
{
    return Format(QStringLiteral("Unable to locate file \"%s\"."), {fullName});
}

}  // namespace

QString DataFileFullName(const QString &FileName)
{
    return ExtractFilePath(FileName).isEmpty() ? IncludeTrailingPathDelimiter(GetProjectFolder()) + FileName : FileName;
}

bool LoadDataFile(const QString &FileName, std::unique_ptr<TQDDataModule> &DataModule)
{
    DataModule.reset();
    const QString fullName = DataFileFullName(FileName);
    if (!QFileInfo(fullName).isFile()) {
        showLoadError(locateFailure(fullName));
        return false;
    }

    struct StatusCloser {
        ~StatusCloser() { ZardozClose(); }
    } statusCloser;
    ZardozStatusFmt(QStringLiteral("Reading data from \"%s\" ..."), {ExtractFileName(fullName)});

    // Read one table at a time: the file's text is never held whole next to
    // the tables read from it.
    XmlChildStream stream(fullName);
    auto module = std::make_unique<TQDDataModule>();
    const TReadNotices notices{[](const QString &text) { ZardozStatus(text); }, showLoadWarning};
    if (const QString refusal = readDataStream(stream, fullName, *module, notices); !refusal.isEmpty()) {
        showLoadError(refusal);
        return false;
    }
    DataModule = std::move(module);
    return true;
}

TDataFileReader::TDataFileReader(const QString &FileName)
    : m_fullName(DataFileFullName(FileName)), m_projectFolder(GetProjectFolder())
{
}

TDataFileRead TDataFileReader::Read() const
{
    return ReadFrom([this] { return std::make_unique<XmlChildStream>(m_fullName); }, true);
}

TDataFileRead TDataFileReader::ReadText(const QByteArray &text) const
{
    QBuffer device;
    device.setData(text);
    device.open(QIODevice::ReadOnly);
    return ReadFrom([&] { return std::make_unique<XmlChildStream>(device, m_fullName); }, false);
}

TDataFileRead TDataFileReader::ReadFrom(const std::function<std::unique_ptr<XmlChildStream>()> &open,
                                        bool fromFile) const
{
    TDataFileRead read;
    if (fromFile && !QFileInfo(m_fullName).isFile()) {
        read.Failure = locateFailure(m_fullName);
        return read;
    }
    const TProjectFolderScope folder(m_projectFolder);
    const TReadNotices notices{nullptr, [&read](const QString &text) { read.Warnings << text; }};
    try {
        const std::unique_ptr<XmlChildStream> stream = open();
        auto module = std::make_unique<TQDDataModule>();
        read.Failure = readDataStream(*stream, m_fullName, *module, notices);
        if (read.Failure.isEmpty())
            read.Module = std::move(module);
    } catch (const std::exception &error) {
        read.Failure = QString::fromUtf8(error.what());
    }
    return read;
}

void ShowDataFileWarnings(const QStringList &warnings)
{
    for (const QString &warning : warnings)
        showLoadWarning(warning);
}

namespace {

void writeHeader(TDataXmlWriter &out, const TQDDataModule &module)
{
    out.Open("header");
    out.TextElement("modified", DataFileDateText(module.LastModified));
    const std::pair<const char *, double> numbers[] = {
        {"easting", module.Easting},        {"northing", module.Northing},   {"elevation", module.Elevation},
        {"collarElevation", module.Collar}, {"startDepth", module.TopDepth}, {"endDepth", module.BaseDepth}};
    // The form of the table cells: every value with up to 15 significant
    // digits (a coordinate to the centimetre among them) reads back unchanged.
    for (const auto &[name, value] : numbers)
        out.TextElement(name, USFloatText(value));
    out.TextElement("comments", module.Comments);
    out.Close();
}

}  // namespace

void SaveDataFile(const QString &FileName, const TQDDataModule *DataModule)
{
    if (!DataModule) {
        ErrorBox(QStringLiteral("No data"), QStringLiteral("The Quendal data is missing"));
        return;
    }
    AtomicFileWriter file(FileName);
    TDataXmlWriter out([&file](const char *data, size_t size) { file.write(data, qint64(size)); });
    out.Declaration();
    out.Open("QuendalData", {{"xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance"},
                             {"xsi:noNamespaceSchemaLocation", "Quendal8.xsd"}});
    out.TextElement("version", std::string_view("1"));
    writeHeader(out, *DataModule);
    for (const TBaseDataList *table : *DataModule)
        DataReaderClasses[table->TableType()]()->WriteData(out, *table);
    out.Close();
    out.Flush();
    // The old file goes to the backup folder only once the new one is complete.
    BackupBeforeSave(FileName);
    file.commit();
}

std::unique_ptr<TQDDataModule> EmptyDataTemplate(double StartDepth, double EndDepth)
{
    auto result = std::make_unique<TQDDataModule>();
    result->TopDepth = StartDepth;
    result->BaseDepth = EndDepth;
    result->LastModified = Now();
    return result;
}

std::unique_ptr<TQDDataModule> MakeDataTemplate(const TQDDataModule &Source, double StartDepth, double EndDepth)
{
    auto result = EmptyDataTemplate(StartDepth, EndDepth);
    for (const TBaseDataList *table : Source) {
        TBaseDataList *copy = result->AddNewList(table->TableName, table->GroupName, table->TableType());
        if (!copy->Columns.isEmpty())
            continue;  // a second source table of the same name adds nothing
        copy->Columns = table->Columns;
        if (const auto *percentages = dynamic_cast<const TPercentDataList *>(table))
            static_cast<TPercentDataList *>(copy)->Fields = percentages->Fields;
    }
    return result;
}

void SaveDataTemplate(const QString &FileName, const TQDDataModule &Source, double StartDepth, double EndDepth)
{
    const std::unique_ptr<TQDDataModule> templateModule = MakeDataTemplate(Source, StartDepth, EndDepth);
    SaveDataFile(FileName, templateModule.get());
}

namespace {

bool isRowElement(QStringView name)
{
    return name.compare(QLatin1String("item"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("rowData"), Qt::CaseInsensitive) == 0;
}

// Where the rows of a table's row block (one CDATA section of lines, as the
// files written here hold the bulk kinds) may end in a text that stops
// within it: after its last complete line. -1 when the block has another
// form, or no line is complete.
qsizetype rowBlockCut(QStringView text, qsizetype blockStart)
{
    static const QString cdata = QStringLiteral("<![CDATA[");
    qsizetype at = blockStart;
    while (at < text.size() && text[at].isSpace())
        ++at;
    if (!text.mid(at).startsWith(cdata))
        return -1;
    const QStringView lines = text.mid(at + cdata.size());
    if (lines.contains(QLatin1String("]]>")))
        return -1;
    const qsizetype lastBreak = lines.lastIndexOf(u'\n');
    return lastBreak < 0 ? -1 : at + cdata.size() + lastBreak + 1;
}

}  // namespace

QByteArray DataFileHead(QByteArrayView bytes)
{
    // A file in another encoding is read whole: the cut works on its text.
    if (!XmlIsPlainUtf8(bytes))
        return {};
    const QString text = QString::fromUtf8(bytes);
    QXmlStreamReader reader(text);
    reader.setNamespaceProcessing(false);
    std::vector<QString> open;
    std::vector<QString> openAtCut;
    qint64 cut = -1;
    qint64 rowBlockStart = -1;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            open.push_back(reader.qualifiedName().toString());
            if (open.size() == 3 && reader.name().compare(QLatin1String("rowData"), Qt::CaseInsensitive) == 0)
                rowBlockStart = reader.characterOffset();
        } else if (token == QXmlStreamReader::EndElement) {
            open.pop_back();
            // A child of the root (the version, the header, a table) or the
            // rows of a table end: the document may end here.
            if (open.size() == 1 || (open.size() == 2 && isRowElement(reader.name()))) {
                cut = reader.characterOffset();
                openAtCut = open;
            }
            if (open.size() < 3)
                rowBlockStart = -1;
        }
    }
    // Bytes that are no XML, or a document that ends within them, have no head.
    if (reader.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        return {};
    QString close;
    // Within a table's block of rows: its complete lines are its first rows.
    if (const qsizetype inBlock = open.size() == 3 && rowBlockStart >= 0 ? rowBlockCut(text, rowBlockStart) : -1;
        inBlock >= 0) {
        cut = inBlock;
        openAtCut = open;
        close = QStringLiteral("]]>");
    }
    if (cut < 0)
        return {};
    // Bytes that are not UTF-8 (a code page the file does not declare) would
    // be read with replacement characters here: the whole read tells of them.
    QByteArray head = text.left(cut).toUtf8();
    if (!bytes.startsWith(head))
        return {};
    head += close.toUtf8();
    for (auto name = openAtCut.rbegin(); name != openAtCut.rend(); ++name)
        head += "</" + name->toUtf8() + '>';
    return head;
}
