#include "platform/XlsxReader.h"

#include "platform/XlsxDates.h"
#include "platform/XlsxSheetStore.h"
#include "platform/XlsxText.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <pugixml.hpp>
#include <zip.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>

namespace {

// ---- XML helpers --------------------------------------------------------------

// Parts may use a namespace prefix ("x:row"); names are compared without it.
const char *LocalName(const char *name)
{
    const char *colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

bool Is(const pugi::xml_node &node, const char *localName)
{
    const char *name = node.name();
    return std::strcmp(name, localName) == 0 || std::strcmp(LocalName(name), localName) == 0;
}

pugi::xml_node Child(const pugi::xml_node &parent, const char *localName)
{
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && Is(child, localName))
            return child;
    return {};
}

// An attribute by local name; `prefixed` asks for a namespaced one ("r:id",
// not "sheetId" or a plain "id").
pugi::xml_attribute Attribute(const pugi::xml_node &node, const char *localName, bool prefixed = false)
{
    for (pugi::xml_attribute attr = node.first_attribute(); attr; attr = attr.next_attribute()) {
        const char *name = attr.name();
        const char *local = LocalName(name);
        if ((local != name) == prefixed && std::strcmp(local, localName) == 0)
            return attr;
    }
    return {};
}

constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_ws_pcdata_single;

// Whole-text numbers as the file writes them; blanks around them allowed.
bool ParseNumber(const char *text, double &value)
{
    const char *end = text + std::strlen(text);
    while (text < end && std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    while (end > text && std::isspace(static_cast<unsigned char>(end[-1])))
        --end;
    if (text < end && *text == '+')
        ++text;
    auto [stop, ec] = std::from_chars(text, end, value);
    if (ec == std::errc::result_out_of_range && stop == end) {
        // Past the range of doubles: the nearest one, as the spreadsheet
        // reads it (its own largest number, written rounded, lies past it).
        value = std::strtod(std::string(text, end).c_str(), nullptr);
        if (std::isinf(value))
            value = std::copysign(std::numeric_limits<double>::max(), value);
        ec = std::errc();
    }
    return ec == std::errc() && stop == end && text < end && std::isfinite(value);
}

bool ParseIndex(const char *text, int64_t &value)
{
    double number = 0;
    if (!ParseNumber(text, number) || number < 0 || number != std::floor(number) || number > 2e9)
        return false;
    value = int64_t(number);
    return true;
}

// "AB12" into column 28 and row 12; a reference without a row ("AB") gives
// row 0. False for anything else.
bool ParseCellRef(const char *ref, int &row, int &col)
{
    int64_t c = 0;
    int64_t r = 0;
    const char *at = ref;
    for (; *at >= 'A' && *at <= 'Z'; ++at) {
        c = c * 26 + (*at - 'A' + 1);
        if (c > TXlWorksheet::MaxCols)
            return false;
    }
    if (at == ref)
        return false;
    for (; *at >= '0' && *at <= '9'; ++at) {
        r = r * 10 + (*at - '0');
        if (r > TXlWorksheet::MaxRows)
            return false;
    }
    if (*at != '\0')
        return false;
    row = int(r);
    col = int(c);
    return true;
}

// The text of a shared or inline string: plain, or rich-text runs joined.
// Phonetic guides (rPh) are no part of the text.
std::string StringItemText(const pugi::xml_node &item)
{
    std::string text;
    for (pugi::xml_node child = item.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        if (Is(child, "t"))
            text += child.child_value();
        else if (Is(child, "r"))
            text += Child(child, "t").child_value();
    }
    return XlDecodeCellText(text);
}

// Part names: "/xl/a.xml" and "xl/b/../a.xml" are both "xl/a.xml".
std::string NormalizePart(const std::string &path)
{
    std::vector<std::string> segments;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string segment = path.substr(start, end - start);
        if (segment == "..") {
            if (!segments.empty())
                segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    std::string joined;
    for (const std::string &segment : segments)
        joined += (joined.empty() ? "" : "/") + segment;
    return joined;
}

std::string FolderOf(const std::string &part)
{
    const size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

std::string ResolveTarget(const std::string &sourcePart, const char *target)
{
    const std::string decoded = QUrl::fromPercentEncoding(QByteArray(target)).toStdString();
    if (!decoded.empty() && decoded[0] == '/')
        return NormalizePart(decoded);
    return NormalizePart(FolderOf(sourcePart) + decoded);
}

// The relationships part of a part: "xl/workbook.xml" has
// "xl/_rels/workbook.xml.rels".
std::string RelsPartOf(const std::string &part)
{
    const std::string folder = FolderOf(part);
    return folder + "_rels/" + part.substr(folder.size()) + ".rels";
}

bool EndsWith(const char *text, const char *suffix)
{
    const size_t n = std::strlen(text);
    const size_t m = std::strlen(suffix);
    return n >= m && std::strcmp(text + n - m, suffix) == 0;
}

struct TRelationship {
    std::string Type;
    std::string Target;  // the part, resolved
};

std::map<std::string, TRelationship> Relationships(const pugi::xml_document &rels, const std::string &sourcePart)
{
    std::map<std::string, TRelationship> found;
    for (pugi::xml_node rel = rels.document_element().first_child(); rel; rel = rel.next_sibling()) {
        if (rel.type() != pugi::node_element || !Is(rel, "Relationship"))
            continue;
        if (std::strcmp(rel.attribute("TargetMode").value(), "External") == 0)
            continue;
        found[rel.attribute("Id").value()] = {rel.attribute("Type").value(),
                                              ResolveTarget(sourcePart, rel.attribute("Target").value())};
    }
    return found;
}

enum TStyleKind : uint8_t { skPlain, skDate, skText };

constexpr int kTextFormatId = 49;  // the built-in "@"

QString SizeInMegabytes(int64_t bytes) { return QString::number((bytes + (1 << 20) - 1) >> 20); }

}  // namespace

// ---- the zip container ------------------------------------------------------------

class TXlsxReader::TZipParts {
public:
    enum TResult { zrRead, zrMissing, zrTooBig, zrBroken };

    TZipParts(zip_t *zip, int64_t budget) : m_zip(zip), m_budget(budget) {}
    ~TZipParts() { zip_discard(m_zip); }

    bool Has(const std::string &name) const { return zip_name_locate(m_zip, name.c_str(), ZIP_FL_NOCASE) >= 0; }

    // Unpacks a part. The declared size sizes the buffer only when the packed
    // bytes could really give it; the bytes actually unpacked are counted
    // against the budget as they come.
    TResult Read(const std::string &name, TPartBytes &data)
    {
        data.Clear();
        const zip_int64_t index = zip_name_locate(m_zip, name.c_str(), ZIP_FL_NOCASE);
        if (index < 0)
            return zrMissing;
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &stat) != 0)
            return zrBroken;
        if ((stat.valid & ZIP_STAT_SIZE) && stat.size > zip_uint64_t(m_budget))
            return zrTooBig;
        // One byte more than declared, so that the end is seen without growing.
        if ((stat.valid & ZIP_STAT_SIZE) && (stat.valid & ZIP_STAT_COMP_SIZE) &&
            stat.size <= stat.comp_size * 1100 + 65536)
            data.Reserve(size_t(stat.size) + 1);
        zip_file_t *file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
        if (!file)
            return zrBroken;
        TResult result = zrRead;
        for (;;) {
            if (data.Room() == 0)
                data.Reserve(std::max<size_t>(data.size() * 2, 1 << 16));
            const zip_int64_t got = zip_fread(file, data.data() + data.size(), data.Room());
            if (got < 0) {
                result = zrBroken;
                break;
            }
            if (int64_t(got) > m_budget) {
                result = zrTooBig;
                break;
            }
            m_budget -= got;
            data.Grew(size_t(got));
            if (got == 0)
                break;
        }
        zip_fclose(file);
        if (result != zrRead)
            data.Clear();
        return result;
    }

private:
    zip_t *m_zip;
    int64_t m_budget;
};

void TXlsxReader::TPartBytes::Reserve(size_t capacity)
{
    if (capacity <= m_capacity)
        return;
    auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
    if (m_size > 0)
        std::memcpy(bytes.get(), m_bytes.get(), m_size);
    m_bytes = std::move(bytes);
    m_capacity = capacity;
}

void TXlsxReader::TPartBytes::Clear()
{
    m_bytes.reset();
    m_size = m_capacity = 0;
}

// ---- the reader -------------------------------------------------------------------

TXlsxReader::TXlsxReader(const QString &fileName, const TXlReadOptions &options)
    : m_fileName(fileName), m_options(options)
{
}

TXlsxReader::~TXlsxReader() = default;

bool TXlsxReader::Refuse(const QString &message)
{
    m_error = message;
    return false;
}

bool TXlsxReader::Damaged(const QString &detail)
{
    return Refuse(QStringLiteral("The workbook '%1' is damaged: %2.").arg(m_fileName, detail));
}

bool TXlsxReader::CheckSignature()
{
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        return Refuse(QStringLiteral("The file '%1' cannot be opened: %2.").arg(m_fileName, file.errorString()));
    const QByteArray head = file.read(8);
    if (head.startsWith("PK\x03\x04") || head.startsWith("PK\x05\x06"))
        return true;
    static const QByteArray compoundFile = QByteArray::fromHex("D0CF11E0A1B11AE1");
    if (head == compoundFile || QFileInfo(m_fileName).suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0)
        return Refuse(QStringLiteral("The file '%1' is an Excel 97-2003 workbook (.xls). Please open it in a "
                                     "spreadsheet program and save it as an Excel workbook (.xlsx).")
                          .arg(m_fileName));
    return Refuse(QStringLiteral("The file '%1' is not an Excel workbook (.xlsx).").arg(m_fileName));
}

bool TXlsxReader::ReadPart(const std::string &name, TPartBytes &data, bool required)
{
    switch (m_zip->Read(name, data)) {
    case TZipParts::zrRead:
        return true;
    case TZipParts::zrMissing:
        return required ? Damaged(QStringLiteral("the part '%1' is missing").arg(QString::fromStdString(name)))
                        : true;
    case TZipParts::zrTooBig:
        return Refuse(QStringLiteral("The workbook '%1' is not read: its parts unpack to more than %2 MB, "
                                     "more than a workbook of data holds.")
                          .arg(m_fileName, SizeInMegabytes(m_options.MaxUnpackedBytes)));
    case TZipParts::zrBroken:
        break;
    }
    return Damaged(QStringLiteral("the part '%1' cannot be unpacked").arg(QString::fromStdString(name)));
}

bool TXlsxReader::LoadXmlPart(const std::string &name, bool required, const QString &what, TPartBytes &data,
                              pugi::xml_document &doc)
{
    if (!ReadPart(name, data, required))
        return false;
    if (data.empty() && !required)
        return true;  // an optional part that is missing or empty: no document
    if (!doc.load_buffer_inplace(data.data(), data.size(), kParseFlags))
        return Damaged(what + QStringLiteral(" not well-formed XML"));
    return true;
}

bool TXlsxReader::Read(TXlWorkbook &workbook)
{
    if (!CheckSignature())
        return false;
    int zipError = 0;
    zip_t *zip = zip_open(QFile::encodeName(m_fileName).constData(), ZIP_RDONLY, &zipError);
    if (!zip)
        return Refuse(QStringLiteral("The file '%1' is not an Excel workbook (.xlsx).").arg(m_fileName));
    m_zip = std::make_unique<TZipParts>(zip, m_options.MaxUnpackedBytes);
    if (!m_zip->Has("[Content_Types].xml"))
        return Refuse(QStringLiteral("The file '%1' is not an Excel workbook (.xlsx).").arg(m_fileName));

    // The package's relationships name the workbook part; files without
    // them keep it where every writer puts it.
    std::string workbookPart = "xl/workbook.xml";
    TPartBytes data;
    pugi::xml_document rels;
    if (!LoadXmlPart("_rels/.rels", false, QStringLiteral("the part '_rels/.rels' is"), data, rels))
        return false;
    if (rels.document_element()) {
        for (const auto &[id, rel] : Relationships(rels, std::string()))
            if (EndsWith(rel.Type.c_str(), "/officeDocument"))
                workbookPart = rel.Target;
    }
    if (!m_zip->Has(workbookPart))
        return Refuse(QStringLiteral("The file '%1' is not an Excel workbook (.xlsx).").arg(m_fileName));

    std::vector<TSheetEntry> sheets;
    std::string sharedStringsPart;
    std::string stylesPart;
    if (!ReadWorkbookPart(workbookPart, sheets, sharedStringsPart, stylesPart))
        return false;
    if (sheets.empty())
        return Damaged(QStringLiteral("it holds no worksheet"));
    if (!ReadSharedStrings(sharedStringsPart) || !ReadStyles(stylesPart))
        return false;
    for (const TSheetEntry &entry : sheets)
        if (!ReadSheet(entry.Part, workbook.AddSheet(entry.Name)))
            return false;
    m_sharedStrings.clear();
    m_sharedStrings.shrink_to_fit();
    return true;
}

bool TXlsxReader::ReadWorkbookPart(const std::string &workbookPart, std::vector<TSheetEntry> &sheets,
                                   std::string &sharedStringsPart, std::string &stylesPart)
{
    const QString partName = QString::fromStdString(workbookPart);
    TPartBytes relsData;
    pugi::xml_document relsDoc;
    if (!LoadXmlPart(RelsPartOf(workbookPart), true, QStringLiteral("the relationships of '%1' are").arg(partName),
                     relsData, relsDoc))
        return false;
    const std::map<std::string, TRelationship> rels = Relationships(relsDoc, workbookPart);
    for (const auto &[id, rel] : rels) {
        if (EndsWith(rel.Type.c_str(), "/sharedStrings"))
            sharedStringsPart = rel.Target;
        else if (EndsWith(rel.Type.c_str(), "/styles"))
            stylesPart = rel.Target;
    }

    TPartBytes data;
    pugi::xml_document doc;
    if (!LoadXmlPart(workbookPart, true, QStringLiteral("the part '%1' is").arg(partName), data, doc))
        return false;
    const pugi::xml_node root = doc.document_element();
    const char *date1904 = Child(root, "workbookPr").attribute("date1904").value();
    m_date1904 = std::strcmp(date1904, "1") == 0 || std::strcmp(date1904, "true") == 0;
    for (pugi::xml_node sheet = Child(root, "sheets").first_child(); sheet; sheet = sheet.next_sibling()) {
        if (sheet.type() != pugi::node_element || !Is(sheet, "sheet"))
            continue;
        const auto rel = rels.find(Attribute(sheet, "id", true).value());
        // Chart and dialog sheets are no worksheets: they hold no cells.
        if (rel == rels.end() || !EndsWith(rel->second.Type.c_str(), "/worksheet"))
            continue;
        sheets.push_back({QString::fromUtf8(sheet.attribute("name").value()), rel->second.Target});
    }
    return true;
}

bool TXlsxReader::ReadSharedStrings(const std::string &part)
{
    if (part.empty())
        return true;
    TPartBytes data;
    pugi::xml_document doc;
    if (!LoadXmlPart(part, false, QStringLiteral("the shared texts are"), data, doc))
        return false;
    for (pugi::xml_node item = doc.document_element().first_child(); item; item = item.next_sibling())
        if (item.type() == pugi::node_element && Is(item, "si"))
            m_sharedStrings.push_back(StringItemText(item));
    return true;
}

bool TXlsxReader::ReadStyles(const std::string &part)
{
    if (part.empty())
        return true;
    TPartBytes data;
    pugi::xml_document doc;
    if (!LoadXmlPart(part, false, QStringLiteral("the styles are"), data, doc))
        return false;
    const pugi::xml_node root = doc.document_element();
    std::map<int, QString> formatCodes;
    for (pugi::xml_node format = Child(root, "numFmts").first_child(); format; format = format.next_sibling())
        if (format.type() == pugi::node_element && Is(format, "numFmt"))
            formatCodes[format.attribute("numFmtId").as_int(-1)] = QString::fromUtf8(format.attribute("formatCode").value());
    for (pugi::xml_node xf = Child(root, "cellXfs").first_child(); xf; xf = xf.next_sibling()) {
        if (xf.type() != pugi::node_element || !Is(xf, "xf"))
            continue;
        const int id = xf.attribute("numFmtId").as_int(0);
        const auto code = formatCodes.find(id);
        const QString formatCode = code == formatCodes.end() ? QString() : code->second;
        if (id == kTextFormatId || formatCode == QLatin1String("@"))
            m_styleKinds.push_back(skText);
        else if (XlIsDateFormat(id, formatCode))
            m_styleKinds.push_back(skDate);
        else
            m_styleKinds.push_back(skPlain);
    }
    return true;
}

bool TXlsxReader::ReadSheet(const std::string &part, TXlWorksheet &sheet)
{
    TPartBytes data;
    pugi::xml_document doc;
    if (!LoadXmlPart(part, true, QStringLiteral("the worksheet '%1' is").arg(sheet.Name()), data, doc))
        return false;
    TXlSheetStore &store = *sheet.m_store;
    const pugi::xml_node root = doc.document_element();

    const auto styleKind = [this](const pugi::xml_node &node, const char *attribute) {
        const unsigned style = node.attribute(attribute).as_uint(0);
        return style < m_styleKinds.size() ? TStyleKind(m_styleKinds[style]) : skPlain;
    };
    for (pugi::xml_node col = Child(root, "cols").first_child(); col; col = col.next_sibling()) {
        if (col.type() != pugi::node_element || !Is(col, "col") || styleKind(col, "style") != skText)
            continue;
        const int first = std::max(col.attribute("min").as_int(0), 1);
        const int last = std::min(col.attribute("max").as_int(0), TXlWorksheet::MaxCols);
        for (int c = first; c <= last; ++c)
            store.SetTextColumn(c);
    }

    // Shared texts are copied into the sheet's pool once each.
    std::vector<uint32_t> sharedIndex(m_sharedStrings.size(), std::numeric_limits<uint32_t>::max());
    const auto addText = [&store](std::string_view text, TXlValue::TKind kind, TXlSheetStore::TCell &cell) {
        if (text.empty())
            return;
        cell.Kind = kind;
        cell.Text = store.AddText(text);
    };

    int rowNumber = 0;
    std::vector<TXlSheetStore::TCell> cells;  // one row's cells, the buffer reused
    for (pugi::xml_node row = Child(root, "sheetData").first_child(); row; row = row.next_sibling()) {
        if (row.type() != pugi::node_element || !Is(row, "row"))
            continue;
        if (const pugi::xml_attribute r = row.attribute("r")) {
            int64_t number = 0;
            if (!ParseIndex(r.value(), number) || number < 1 || number > TXlWorksheet::MaxRows)
                return Damaged(QStringLiteral("the worksheet '%1' has a row outside the sheet").arg(sheet.Name()));
            rowNumber = int(number);
        } else if (++rowNumber > TXlWorksheet::MaxRows) {
            return Damaged(QStringLiteral("the worksheet '%1' has a row outside the sheet").arg(sheet.Name()));
        }
        cells.clear();
        int colNumber = 0;
        for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element || !Is(c, "c"))
                continue;
            // The cell's attributes and parts, each looked at once.
            const char *ref = nullptr;
            const char *type = "";
            unsigned style = 0;
            for (pugi::xml_attribute attr = c.first_attribute(); attr; attr = attr.next_attribute()) {
                const char *name = attr.name();
                if (name[0] == 'r' && name[1] == '\0')
                    ref = attr.value();
                else if (name[0] == 't' && name[1] == '\0')
                    type = attr.value();
                else if (name[0] == 's' && name[1] == '\0')
                    style = attr.as_uint(0);
            }
            pugi::xml_node v;
            pugi::xml_node is;
            for (pugi::xml_node part = c.first_child(); part; part = part.next_sibling()) {
                if (part.type() != pugi::node_element)
                    continue;
                if (Is(part, "v"))
                    v = part;
                else if (Is(part, "is"))
                    is = part;
            }

            int cellRow = rowNumber;
            if (ref) {
                int refRow = 0;
                if (!ParseCellRef(ref, refRow, colNumber))
                    return Damaged(QStringLiteral("the worksheet '%1' has a cell outside the sheet").arg(sheet.Name()));
                if (refRow != 0)
                    cellRow = refRow;
            } else if (++colNumber > TXlWorksheet::MaxCols) {
                return Damaged(QStringLiteral("the worksheet '%1' has a cell outside the sheet").arg(sheet.Name()));
            }

            TXlSheetStore::TCell cell;
            cell.Col = uint16_t(colNumber);
            const char *value = v.child_value();
            if (type[0] == '\0' || std::strcmp(type, "n") == 0) {
                double number = 0;
                if (!v) {
                    continue;  // a styled empty cell, or a formula never calculated
                } else if (!ParseNumber(value, number)) {
                    // Not a number the spreadsheet would have written: kept as
                    // it stands rather than lost.
                    addText(XlClipCellText(value), TXlValue::xvText, cell);
                } else if (style < m_styleKinds.size() && m_styleKinds[style] == skDate) {
                    const QString dateText = XlDateSerialText(number, m_date1904, m_options);
                    if (dateText.isEmpty()) {
                        cell.Kind = TXlValue::xvNumber;
                        cell.Number = number;
                    } else {
                        addText(dateText.toStdString(), TXlValue::xvText, cell);
                    }
                } else {
                    cell.Kind = TXlValue::xvNumber;
                    cell.Number = number;
                }
            } else if (std::strcmp(type, "inlineStr") == 0) {
                if (is)
                    addText(StringItemText(is), TXlValue::xvText, cell);
                else if (v)
                    addText(XlDecodeCellText(value), TXlValue::xvText, cell);
            } else if (!v) {
                continue;
            } else if (std::strcmp(type, "s") == 0) {
                int64_t index = 0;
                if (ParseIndex(value, index) && size_t(index) < m_sharedStrings.size() &&
                    !m_sharedStrings[size_t(index)].empty()) {
                    uint32_t &local = sharedIndex[size_t(index)];
                    if (local == std::numeric_limits<uint32_t>::max())
                        local = store.AddText(m_sharedStrings[size_t(index)]);
                    cell.Kind = TXlValue::xvText;
                    cell.Text = local;
                }
            } else if (std::strcmp(type, "str") == 0) {
                addText(XlClipCellText(value), TXlValue::xvText, cell);
            } else if (std::strcmp(type, "b") == 0) {
                double number = 0;
                cell.Kind = TXlValue::xvBoolean;
                cell.Number = (ParseNumber(value, number) && number != 0) || std::strcmp(value, "true") == 0 ? 1 : 0;
            } else if (std::strcmp(type, "e") == 0) {
                addText(XlClipCellText(value), TXlValue::xvError, cell);
            } else if (std::strcmp(type, "d") == 0) {
                // An ISO 8601 date and time, shown as a date-styled number is.
                const QDateTime when = QDateTime::fromString(QString::fromUtf8(value).trimmed(), Qt::ISODate);
                QString text = QString::fromUtf8(value);
                if (when.isValid()) {
                    const double serial = double(QDate(1899, 12, 30).daysTo(when.date())) +
                                          when.time().msecsSinceStartOfDay() / 86400000.0;
                    const QString dateText = XlDateSerialText(serial, false, m_options);
                    if (!dateText.isEmpty())
                        text = dateText;
                }
                addText(XlClipCellText(text.toStdString()), TXlValue::xvText, cell);
            }
            if (cell.Kind == TXlValue::xvEmpty)
                continue;
            if (cellRow == rowNumber)
                cells.push_back(cell);
            else
                store.Put(cellRow, cell.Col, cell.Kind, cell.Number, cell.Text);
        }
        store.PutRow(rowNumber, cells);
    }
    return true;
}
