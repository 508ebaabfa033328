/*
 * Unpacks an .xlsx package and fills a workbook with its sheets. The package's relationships lead
 * to the workbook part, whose own relationships give the sheets, shared texts and styles. Shared
 * texts and styles are read before the sheets, because cells refer to them by index. Those parts
 * and the sheets are streamed element by element; the workbook and relationship parts are loaded
 * whole. The bytes unpacked and the cells kept are each totalled over the whole workbook, and
 * passing either limit ends the read. A failing step records its message through Refuse and passes
 * false up.
 */
#include "platform/XlsxReader.h"

#include "platform/Compat.h"
#include "platform/XlsxDates.h"
#include "platform/XlsxSheetStore.h"
#include "platform/XlsxText.h"
#include "platform/XmlChildStream.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <pugixml.hpp>
#include <zip.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <map>

namespace {

// ---- XML helpers --------------------------------------------------------------

// Parts may use a namespace prefix ("x:row"); names are compared without it.
const char *LocalName(const char *name)
{
    // Without a colon the same pointer comes back, which Attribute relies on to tell whether a
    // name had a prefix.
    const char *colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

bool Is(const pugi::xml_node &node, const char *localName)
{
    const char *name = node.name();
    return std::strcmp(name, localName) == 0 || std::strcmp(LocalName(name), localName) == 0;
}

// Gives a null node when there is no such child. pugixml answers queries on a null node with empty
// values, so calls can be chained on the result without a test.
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

// Keeps a text made only of blanks when it is all its element holds, as in "<t> </t>"; pugixml's
// default drops it.
constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_ws_pcdata_single;

// strtod as the "C" locale reads: the file's numbers never follow the
// user's locale, which under a comma-decimal one would stop at the point.
double StrToDoubleC(const char *text)
{
    // Made once, on the first call, and kept for the life of the process.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return strtod_l(text, nullptr, c);
}

// Whole-text numbers as the file writes them; blanks around them allowed.
bool ParseNumber(const char *text, double &value)
{
    // Blanks and a leading '+' are taken off by hand because from_chars accepts neither. It does
    // accept "inf" and "nan", which the last line refuses, as it does an empty text and anything
    // left over after the number.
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
        value = StrToDoubleC(std::string(text, end).c_str());
        // For example, "1.79769313486232E+308" lies just above the largest double, so strtod_l
        // gives infinity and the largest double is kept in its place. A number too small for a
        // double also comes this way and keeps what strtod_l makes of it.
        if (std::isinf(value))
            value = std::copysign(std::numeric_limits<double>::max(), value);
        ec = std::errc();
    }
    return ec == std::errc() && stop == end && text < end && std::isfinite(value);
}

bool ParseIndex(const char *text, int64_t &value)
{
    // Read as a number first, so "12.0" and "1e3" are also whole numbers. The upper bound lets
    // callers narrow the result to int; on false, value is left as it was.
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
        // Letters are digits of base 26 that start at 1: "AB" is 1 * 26 + 2 = 28. The limit is
        // tested at each letter, and at each digit below, so a long reference cannot overflow.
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
    // Written only once the whole reference has been accepted, so a refused one leaves the
    // caller's row and column alone.
    row = int(r);
    col = int(c);
    return true;
}

// A cell's text as the file has it, whole: a cell of a file may hold more
// than the characters a workbook program lets it hold, and what it holds is
// read, never cut. No text is longer than the part that holds it, whose size
// the reader bounds (MaxUnpackedBytes, named when a workbook passes it).
std::string_view WholeCellText(const char *text)
{
    return std::string_view(text);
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
            text += WholeCellText(child.child_value());
        else if (Is(child, "r"))
            text += WholeCellText(Child(child, "t").child_value());
    }
    // The runs are joined first and decoded as one text.
    return XlDecodeCellText(text);
}

// Part names: "/xl/a.xml" and "xl/b/../a.xml" are both "xl/a.xml".
std::string NormalizePart(const std::string &path)
{
    std::vector<std::string> segments;
    size_t start = 0;
    // An empty segment, from a leading, doubled or trailing '/', is dropped, and a ".." with
    // nothing before it is ignored, so the result cannot climb above the package's root.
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
    // The slash stays with the folder, so a name can be appended as it is; a part at the root has
    // the empty folder.
    const size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

std::string ResolveTarget(const std::string &sourcePart, const char *target)
{
    // Targets are URIs, so percent escapes are undone before the path is looked at. One with a
    // leading '/' counts from the package's root, any other from the folder of the source part:
    // "worksheets/sheet1.xml" in "xl/workbook.xml" is "xl/worksheets/sheet1.xml".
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

// Relationship types are matched by their ending, since the strict and the transitional form of
// the format begin these URIs differently.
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

// Keyed by Id, which is how the sheets name their parts; when an Id occurs twice, the later entry
// replaces the earlier.
std::map<std::string, TRelationship> Relationships(const pugi::xml_document &rels, const std::string &sourcePart)
{
    std::map<std::string, TRelationship> found;
    for (pugi::xml_node rel = rels.document_element().first_child(); rel; rel = rel.next_sibling()) {
        if (rel.type() != pugi::node_element || !Is(rel, "Relationship"))
            continue;
        // An external target is no part of the package, so there is nothing to unpack for it.
        if (std::strcmp(rel.attribute("TargetMode").value(), "External") == 0)
            continue;
        found[rel.attribute("Id").value()] = {rel.attribute("Type").value(),
                                              ResolveTarget(sourcePart, rel.attribute("Target").value())};
    }
    return found;
}

// How a cell format makes its numbers appear. skText matters for whole columns in ReadSheet; a
// number in a cell of that kind is still kept as a number.
enum TStyleKind : uint8_t { skPlain, skDate, skText, skDuration, skTime };

constexpr int kTextFormatId = 49;          // the built-in "@"
constexpr int kElapsedHoursFormatId = 46;  // the built-in "[h]:mm:ss"

// Marks a shared text that the current sheet has not copied yet.
constexpr uint32_t kNoText = std::numeric_limits<uint32_t>::max();
// The most cells a sheet's stated extent reserves room for up front.
constexpr int64_t kMostCellsReserved = int64_t(1) << 24;

QString SizeInMegabytes(int64_t bytes)
{
    // Rounded up, so a limit that is not a whole number of megabytes is not named too small:
    // 1048577 bytes are 2 MB.
    return QString::number((bytes + (1 << 20) - 1) >> 20);
}

}  // namespace

// ---- the zip container ------------------------------------------------------------

// One part as it unpacks. Its stated size is not trusted: the bytes actually
// unpacked are counted against the workbook's budget as they come, and a part
// that unpacks to another size than its zip entry states is damaged.
class TXlsxReader::TPartDevice : public QIODevice {
public:
    TPartDevice(zip_file_t *file, const zip_stat_t &stat, int64_t &budget)
        : m_file(file), m_stated(stat.size), m_statedKnown(stat.valid & ZIP_STAT_SIZE), m_budget(budget)
    {
        // Unbuffered, so Qt does not read ahead into a buffer of its own and the counts follow
        // what the caller asked for.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    ~TPartDevice() override { zip_fclose(m_file); }

    bool isSequential() const override { return true; }
    TPartFault Fault() const { return m_fault; }
    zip_uint64_t Unpacked() const { return m_unpacked; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // A fault is final: once one is recorded, no later read can deliver bytes or replace the
        // reason.
        if (m_fault != pfNone)
            return -1;
        const zip_int64_t got = zip_fread(m_file, data, zip_uint64_t(std::max<qint64>(maxSize, 0)));
        if (got < 0)
            return Fail(pfBroken);
        // Compared before the subtraction, so the budget never falls below zero; TZipParts::Open
        // relies on that when it casts it to unsigned.
        if (got > m_budget)
            return Fail(pfTooBig);
        m_budget -= got;
        m_unpacked += zip_uint64_t(got);
        // Too many bytes show at once, too few only at the end, when a read returns 0. With 1000
        // stated, byte 1001 fails, and so does an end after 999.
        if (m_statedKnown && (m_unpacked > m_stated || (got == 0 && m_unpacked != m_stated)))
            return Fail(pfSizeMismatch);
        return qint64(got);
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    // Returns -1, the failure value of QIODevice, and keeps the reason for PartFault to turn into
    // a message.
    qint64 Fail(TPartFault fault)
    {
        m_fault = fault;
        setErrorString(QStringLiteral("the part cannot be unpacked"));
        return -1;
    }

    zip_file_t *m_file;
    zip_uint64_t m_stated;
    bool m_statedKnown;
    // Refers to the one budget in TZipParts, so that object must outlive the device. What a part
    // has used is not given back when the device is closed.
    int64_t &m_budget;
    zip_uint64_t m_unpacked = 0;
    TPartFault m_fault = pfNone;
};

// Owns the open archive and the unpacking budget that its parts share. The archive is discarded
// rather than closed, since nothing is ever written to it.
class TXlsxReader::TZipParts {
public:
    TZipParts(zip_t *zip, int64_t budget) : m_zip(zip), m_budget(budget) {}
    ~TZipParts() { zip_discard(m_zip); }

    // Names are matched without regard to case, here and in Open, so a part that is found here can
    // be opened there too.
    bool Has(const std::string &name) const { return zip_name_locate(m_zip, name.c_str(), ZIP_FL_NOCASE) >= 0; }

    // Opens a part for unpacking; `stated` is its size as the zip states it
    // (0 when unknown). A part stated larger than what is left of the budget
    // is refused at once.
    TPartFault Open(const std::string &name, std::unique_ptr<TPartDevice> &device, zip_uint64_t &stated)
    {
        device.reset();
        stated = 0;
        const zip_int64_t index = zip_name_locate(m_zip, name.c_str(), ZIP_FL_NOCASE);
        if (index < 0)
            return pfMissing;
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &stat) != 0)
            return pfBroken;
        if (stat.valid & ZIP_STAT_SIZE) {
            // Refusing by the stated size spares the unpacking; a part that states less than it
            // holds is caught by the device as it reads.
            if (stat.size > zip_uint64_t(m_budget))
                return pfTooBig;
            // Only what the packed bytes could really give sizes a buffer.
            if (!(stat.valid & ZIP_STAT_COMP_SIZE) || stat.size <= stat.comp_size * 1100 + 65536)
                stated = stat.size;
        }
        zip_file_t *file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
        if (!file)
            return pfBroken;
        device = std::make_unique<TPartDevice>(file, stat, m_budget);
        return pfNone;
    }

private:
    zip_t *m_zip;
    int64_t m_budget;
};

void TXlsxReader::TPartBytes::Reserve(size_t capacity)
{
    // Only ever grows. The new block is left uninitialised, as just the first m_size bytes carry
    // meaning, and pointers into the old block are void afterwards.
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

// Defined here because destroying m_zip needs the full type of TZipParts, which only this file
// has.
TXlsxReader::~TXlsxReader() = default;

// Always returns false, so a failing step can record its message and return in one statement.
bool TXlsxReader::Refuse(const QString &message)
{
    m_error = message;
    return false;
}

bool TXlsxReader::Damaged(const QString &detail)
{
    // Both values go in with one call, so a "%2" within the file name is not taken for a place to
    // fill.
    return Refuse(QStringLiteral("The workbook '%1' is damaged: %2.").arg(m_fileName, detail));
}

bool TXlsxReader::CheckSignature()
{
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        return Refuse(QStringLiteral("The file '%1' cannot be opened: %2.").arg(m_fileName, file.errorString()));
    const QByteArray head = file.read(8);
    // The second signature is that of an archive without entries. It passes here and is refused in
    // Read for want of a content types part.
    if (head.startsWith("PK\x03\x04") || head.startsWith("PK\x05\x06"))
        return true;
    // The suffix changes the wording only; the file is refused either way.
    if (QFileInfo(m_fileName).suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0)
        return Refuse(QStringLiteral("The file '%1' is not an Excel workbook (.xls or .xlsx).").arg(m_fileName));
    return Refuse(QStringLiteral("The file '%1' is not an Excel workbook (.xlsx).").arg(m_fileName));
}

// Turns the outcome of opening or reading a part into the caller's result. A missing optional part
// counts as success with nothing read, while any other fault refuses the workbook, even in an
// optional part.
bool TXlsxReader::PartFault(TPartFault fault, const std::string &name, bool required)
{
    const QString part = QString::fromStdString(name);
    switch (fault) {
    case pfNone:
        return true;
    case pfMissing:
        return required ? Damaged(QStringLiteral("the part '%1' is missing").arg(part)) : true;
    case pfTooBig:
        return Refuse(QStringLiteral("The workbook '%1' is not read: its parts unpack to more than %2 MB, "
                                     "more than a workbook of data holds.")
                          .arg(m_fileName, SizeInMegabytes(m_options.MaxUnpackedBytes)));
    case pfSizeMismatch:
        return Damaged(QStringLiteral("the part '%1' unpacks to another size than the file states").arg(part));
    case pfBroken:
        break;
    }
    return Damaged(QStringLiteral("the part '%1' cannot be unpacked").arg(part));
}

bool TXlsxReader::ReadPart(const std::string &name, TPartBytes &data, bool required)
{
    data.Clear();
    std::unique_ptr<TPartDevice> device;
    zip_uint64_t stated = 0;
    if (const TPartFault fault = m_zip->Open(name, device, stated); fault != pfNone)
        return PartFault(fault, name, required);
    // One byte more than stated, so that the end is seen without growing.
    if (stated > 0)
        data.Reserve(size_t(stated) + 1);
    for (;;) {
        // Without a believable stated size the buffer starts at 65536 bytes and doubles each time
        // it is full.
        if (data.Room() == 0)
            data.Reserve(std::max<size_t>(data.size() * 2, 1 << 16));
        const qint64 got = device->read(data.data() + data.size(), qint64(data.Room()));
        // A part that fails midway leaves no half-read bytes behind.
        if (got < 0) {
            data.Clear();
            return PartFault(device->Fault(), name, required);
        }
        if (got == 0)
            return true;
        data.Grew(size_t(got));
    }
}

// Passes the children of the root, and those of each element named in entered, to visit one at a
// time, so a large part never stands in memory as a whole document. When visit returns false it
// must have set the error itself, as nothing is added here. What was visited before a failure
// stays with the caller.
template <class Visit>
bool TXlsxReader::StreamXmlPart(const std::string &name, bool required, const QString &what,
                                std::initializer_list<const char *> entered, Visit visit)
{
    std::unique_ptr<TPartDevice> device;
    zip_uint64_t stated = 0;
    if (const TPartFault fault = m_zip->Open(name, device, stated); fault != pfNone)
        return PartFault(fault, name, required);
    try {
        XmlChildStream stream(*device, QString::fromStdString(name));
        for (const char *localName : entered)
            stream.enterChildrenNamed(localName);
        for (XmlElement child = stream.next(); child; child = stream.next())
            if (!visit(stream.enteredName(), child.node()))
                return false;
    } catch (const Exception &) {
        // The device is asked first: when unpacking breaks off, the XML ends early as well, and
        // calling it badly formed would hide the real cause.
        if (device->Fault() != pfNone)
            return PartFault(device->Fault(), name, required);
        // An optional part left empty holds nothing.
        if (!required && device->Unpacked() == 0)
            return true;
        return Damaged(what + QStringLiteral(" not well-formed XML"));
    }
    return true;
}

// Parses in place, so the document points into data. The caller must keep data alive and unchanged
// for as long as it uses the document, which is why callers declare data before the document.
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
    // libzip takes the path as bytes, here in the encoding Qt uses for file names.
    zip_t *zip = zip_open(QFile::encodeName(m_fileName).constData(), ZIP_RDONLY, &zipError);
    if (!zip)
        return Refuse(QStringLiteral("The file '%1' is not an Excel workbook (.xlsx).").arg(m_fileName));
    // From here on m_zip owns the archive, so the early returns below need not close it.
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
    // Without a relationships part the document is empty and the usual path stands.
    if (rels.document_element()) {
        for (const auto &[id, rel] : Relationships(rels, std::string()))
            if (EndsWith(rel.Type.c_str(), "/officeDocument"))
                workbookPart = rel.Target;
    }
    // Checked here so that a zip file of another kind is called no workbook instead of a damaged
    // one.
    if (!m_zip->Has(workbookPart))
        return Refuse(QStringLiteral("The file '%1' is not an Excel workbook (.xlsx).").arg(m_fileName));

    std::vector<TSheetEntry> sheets;
    std::string sharedStringsPart;
    std::string stylesPart;
    if (!ReadWorkbookPart(workbookPart, sheets, sharedStringsPart, stylesPart))
        return false;
    // Also reached when the workbook has chart or dialog sheets alone, as those are left out of
    // the list.
    if (sheets.empty())
        return Damaged(QStringLiteral("it holds no worksheet"));
    if (!ReadSharedStrings(sharedStringsPart) || !ReadStyles(stylesPart))
        return false;
    // Each sheet is added before it is read, so after a failure the workbook holds the sheets read
    // so far and the one that failed.
    for (const TSheetEntry &entry : sheets)
        if (!ReadSheet(entry.Part, workbook.AddSheet(entry.Name)))
            return false;
    // No longer needed: each sheet has its own copy of the shared texts it uses.
    m_sharedBytes = std::string();
    m_sharedEnds = std::vector<size_t>();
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
    // A workbook may have neither part. The name then stays empty, and ReadSharedStrings and
    // ReadStyles take that as nothing to read.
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
    // Without the element or the attribute this is an empty text, which leaves the 1900 system.
    const char *date1904 = Child(root, "workbookPr").attribute("date1904").value();
    m_date1904 = std::strcmp(date1904, "1") == 0 || std::strcmp(date1904, "true") == 0;
    for (pugi::xml_node sheet = Child(root, "sheets").first_child(); sheet; sheet = sheet.next_sibling()) {
        if (sheet.type() != pugi::node_element || !Is(sheet, "sheet"))
            continue;
        // The prefixed id ("r:id") is the link to the relationship; the plain sheetId does not
        // lead to a part.
        const auto rel = rels.find(Attribute(sheet, "id", true).value());
        // Chart and dialog sheets are no worksheets: they hold no cells.
        if (rel == rels.end() || !EndsWith(rel->second.Type.c_str(), "/worksheet"))
            continue;
        sheets.push_back({QString::fromUtf8(sheet.attribute("name").value()), rel->second.Target});
    }
    return true;
}

// Keeps all the texts in one string and, for each, the position where it ends, which spares an
// allocation per text. For "ab", "" and "c" the bytes are "abc" and the ends 2, 2 and 3. Empty
// texts are stored too, since leaving one out would shift the index of those after it.
bool TXlsxReader::ReadSharedStrings(const std::string &part)
{
    if (part.empty())
        return true;
    return StreamXmlPart(part, false, QStringLiteral("the shared texts are"), {},
                         [this](std::string_view entered, const pugi::xml_node &item) {
                             if (!entered.empty() || !Is(item, "si"))
                                 return true;
                             if (int64_t(m_sharedEnds.size()) >= m_options.MaxSharedStrings)
                                 return Refuse(QStringLiteral("The workbook '%1' is not read: it holds more than %2 "
                                                              "shared texts, more than the memory of this computer "
                                                              "holds.")
                                                   .arg(m_fileName)
                                                   .arg(m_options.MaxSharedStrings));
                             m_sharedBytes += StringItemText(item);
                             m_sharedEnds.push_back(m_sharedBytes.size());
                             return true;
                         });
}

std::string_view TXlsxReader::SharedString(size_t index) const
{
    // A text begins where the one before it ends. The index must be below the size of
    // m_sharedEnds, and the view holds only while m_sharedBytes is unchanged.
    const size_t begin = index == 0 ? 0 : m_sharedEnds[index - 1];
    return std::string_view(m_sharedBytes).substr(begin, m_sharedEnds[index] - begin);
}

// Fills m_styleKinds and m_styleCodes with one entry per cell format, in file order, because a
// cell names its style by that position. Both must grow together for every xf, whatever its
// format.
bool TXlsxReader::ReadStyles(const std::string &part)
{
    if (part.empty())
        return true;
    // The number formats come before the cell formats that use them.
    std::map<int, QString> formatCodes;
    return StreamXmlPart(part, false, QStringLiteral("the styles are"), {"numFmts", "cellXfs"},
                         [this, &formatCodes](std::string_view entered, const pugi::xml_node &node) {
                             if (entered == "numFmts" && Is(node, "numFmt")) {
                                 formatCodes[node.attribute("numFmtId").as_int(-1)] =
                                     QString::fromUtf8(node.attribute("formatCode").value());
                             } else if (entered == "cellXfs" && Is(node, "xf")) {
                                 const int id = node.attribute("numFmtId").as_int(0);
                                 // A code given in the file wins over the built-in meaning of its
                                 // id; without one, the date and time tests go by the id.
                                 const auto code = formatCodes.find(id);
                                 // Built-in format 46 is the elapsed hours "[h]:mm:ss".
                                 const QString formatCode = code != formatCodes.end()     ? code->second
                                                            : id == kElapsedHoursFormatId ? QStringLiteral("[h]:mm:ss")
                                                                                          : QString();
                                 // The order matters. "[h]:mm:ss" also passes the time and date
                                 // tests, and "h:mm" also the date test, so the narrower kinds are
                                 // asked first.
                                 if (id == kTextFormatId || formatCode == QLatin1String("@"))
                                     m_styleKinds.push_back(skText);
                                 else if (XlIsDurationFormat(formatCode))
                                     m_styleKinds.push_back(skDuration);
                                 else if (XlIsTimeFormat(id, formatCode))
                                     m_styleKinds.push_back(skTime);
                                 else if (XlIsDateFormat(id, formatCode))
                                     m_styleKinds.push_back(skDate);
                                 else
                                     m_styleKinds.push_back(skPlain);
                                 // Only durations are written by their own code; the others get an
                                 // empty entry that keeps the two lists in step.
                                 m_styleCodes.push_back(m_styleKinds.back() == skDuration ? formatCode : QString());
                             }
                             return true;
                         });
}

bool TXlsxReader::KeepCells(size_t count)
{
    // The total runs on over all sheets of the workbook; a count of exactly MaxCells is still
    // accepted.
    m_cellCount += int64_t(count);
    if (m_cellCount <= m_options.MaxCells)
        return true;
    return Refuse(QStringLiteral("The workbook '%1' is not read: it holds more than %2 cells, more than the memory "
                                 "of this computer holds.")
                      .arg(m_fileName)
                      .arg(m_options.MaxCells));
}

// What reading one sheet carries from row to row.
struct TXlsxReader::TSheetReading {
    TXlWorksheet &Sheet;
    TXlSheetStore &Store;
    // Shared texts are copied into the sheet's pool once each.
    std::vector<uint32_t> SharedIndex;
    // The row read last; a row that states no number is the one after it.
    int RowNumber = 0;
    std::vector<TXlSheetStore::TCell> Cells;  // one row's cells, the buffer reused
    // Text-formatted column ranges as steps: +1 where one begins, -1 past its
    // end, so overlapping ranges cost no more than their ends.
    std::vector<int> TextColumnSteps;
};

bool TXlsxReader::ReadSheet(const std::string &part, TXlWorksheet &sheet)
{
    TSheetReading reading{sheet, *sheet.m_store, std::vector<uint32_t>(m_sharedEnds.size(), kNoText), 0, {}, {}};
    const auto styleKind = [this](const pugi::xml_node &node, const char *attribute) {
        // A missing style is style 0, and one past the list counts as plain.
        const unsigned style = node.attribute(attribute).as_uint(0);
        return style < m_styleKinds.size() ? TStyleKind(m_styleKinds[style]) : skPlain;
    };
    const bool read =
        StreamXmlPart(part, true, QStringLiteral("the worksheet '%1' is").arg(sheet.Name()), {"sheetData", "cols"},
                      [&](std::string_view entered, const pugi::xml_node &node) {
                          // Anything but a row is passed over, while a row that fails ends the
                          // sheet.
                          if (entered == "sheetData")
                              return !Is(node, "row") || ReadRow(node, reading);
                          if (entered == "cols" && Is(node, "col") && styleKind(node, "style") == skText) {
                              // Clamped to the sheet, so a range that runs past the last column
                              // still marks the columns it covers; one without a max is empty.
                              const int first = std::max(node.attribute("min").as_int(0), 1);
                              const int last = std::min(node.attribute("max").as_int(0), TXlWorksheet::MaxCols);
                              if (first <= last) {
                                  // Two more than the columns, because index 0 is unused and a
                                  // range ending at the last column puts its -1 one past it.
                                  reading.TextColumnSteps.resize(TXlWorksheet::MaxCols + 2);
                                  ++reading.TextColumnSteps[size_t(first)];
                                  --reading.TextColumnSteps[size_t(last) + 1];
                              }
                          } else if (entered.empty() && Is(node, "dimension")) {
                              // The stated extent sizes the cells up front when it is within
                              // the cap and modest, which spares growing them; it is no limit,
                              // and a hostile claim reserves no more than a usual sheet.
                              const char *ref = node.attribute("ref").value();
                              const char *colon = std::strchr(ref, ':');
                              int row = 0;
                              int col = 0;
                              // Only the far corner counts, as if the extent began at A1: "B2:D20"
                              // reserves 20 * 4 = 80 cells. An extent of a single cell has no
                              // colon and reserves nothing.
                              if (colon && ParseCellRef(colon + 1, row, col) && row > 0 &&
                                  int64_t(row) * col <= std::min(m_options.MaxCells - m_cellCount, kMostCellsReserved))
                                  reading.Store.Reserve(size_t(row) * size_t(col));
                          }
                          return true;
                      });
    // Adds up the steps: ranges 2-4 and 3-5 give depths 1, 2, 2, 1 for columns 2 to 5 and 0 at
    // column 6. The cast to int matters when no range was seen, since an unsigned 0 - 2 would wrap
    // to a huge bound.
    for (int col = 1, depth = 0; col <= int(reading.TextColumnSteps.size()) - 2; ++col)
        if ((depth += reading.TextColumnSteps[size_t(col)]) > 0)
            reading.Store.SetTextColumn(col);
    reading.Store.FitCapacity();
    return read;
}

// Turns one row element into stored cells. Cells of the row itself are gathered and stored
// together at the end, while a cell whose reference names another row is put there on its own.
// Cells without content are not stored and do not count towards the limit.
bool TXlsxReader::ReadRow(const pugi::xml_node &row, TSheetReading &reading)
{
    TXlSheetStore &store = reading.Store;
    const TXlWorksheet &sheet = reading.Sheet;
    const auto addText = [&store](std::string_view text, TXlValue::TKind kind, TXlSheetStore::TCell &cell) {
        // An empty text leaves the cell's kind at xvEmpty, and such cells are skipped further
        // down.
        if (text.empty())
            return;
        cell.Kind = kind;
        cell.Text = store.AddText(text);
    };
    int &rowNumber = reading.RowNumber;
    // A stated number also moves the count on: after a row "7", one without a number is row 8.
    if (const pugi::xml_attribute r = row.attribute("r")) {
        int64_t number = 0;
        if (!ParseIndex(r.value(), number) || number < 1 || number > TXlWorksheet::MaxRows)
            return Damaged(QStringLiteral("the worksheet '%1' has a row outside the sheet").arg(sheet.Name()));
        rowNumber = int(number);
    } else if (++rowNumber > TXlWorksheet::MaxRows) {
        return Damaged(QStringLiteral("the worksheet '%1' has a row outside the sheet").arg(sheet.Name()));
    }
    std::vector<TXlSheetStore::TCell> &cells = reading.Cells;
    cells.clear();
    size_t elsewhere = 0;  // cells naming another row
    // The column of the cell before. A cell without a reference takes the next one, so after "C5"
    // it lands in column D.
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
            // A reference without a row, such as "AB", stays in the current row.
            if (refRow != 0)
                cellRow = refRow;
        } else if (++colNumber > TXlWorksheet::MaxCols) {
            return Damaged(QStringLiteral("the worksheet '%1' has a cell outside the sheet").arg(sheet.Name()));
        }

        TXlSheetStore::TCell cell;
        cell.Col = uint16_t(colNumber);
        // An empty text, not a null pointer, when the cell has no value, so it can be compared
        // below.
        const char *value = v.child_value();
        // A cell that states no type holds a number.
        if (type[0] == '\0' || std::strcmp(type, "n") == 0) {
            double number = 0;
            if (!v) {
                // The column was counted above, so leaving the cell out does not move the ones
                // after it.
                continue;  // a styled empty cell, or a formula never calculated
            } else if (!ParseNumber(value, number)) {
                // Not a number the spreadsheet would have written: kept as
                // it stands rather than lost.
                addText(std::string(WholeCellText(value)), TXlValue::xvText, cell);
            } else if (style < m_styleKinds.size() && m_styleKinds[style] == skDuration) {
                // Elapsed time, not a date: shown as the format shows it.
                addText(XlDurationText(number, m_styleCodes[style]).toStdString(), TXlValue::xvText, cell);
            } else if (style < m_styleKinds.size() &&
                       (m_styleKinds[style] == skDate || m_styleKinds[style] == skTime)) {
                // The time of day needs no date system, so only the date text is given m_date1904.
                const QString dateText = m_styleKinds[style] == skTime
                                             ? XlTimeOfDayText(number, m_options)
                                             : XlDateSerialText(number, m_date1904, m_options);
                // A serial outside the calendar, a negative one for example, is kept as a plain
                // number.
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
                addText(XlDecodeCellText(WholeCellText(value)), TXlValue::xvText, cell);
        } else if (!v) {
            continue;
        } else if (std::strcmp(type, "s") == 0) {
            int64_t index = 0;
            // An index past the list, or one of an empty text, leaves the cell empty rather than
            // failing the sheet.
            if (ParseIndex(value, index) && size_t(index) < m_sharedEnds.size() &&
                !SharedString(size_t(index)).empty()) {
                uint32_t &local = reading.SharedIndex[size_t(index)];
                // Copied at its first use in this sheet; later cells with the same text share that
                // entry of the pool.
                if (local == kNoText)
                    local = store.AddText(SharedString(size_t(index)));
                cell.Kind = TXlValue::xvText;
                cell.Text = local;
            }
        } else if (std::strcmp(type, "str") == 0) {
            addText(std::string(WholeCellText(value)), TXlValue::xvText, cell);
        } else if (std::strcmp(type, "b") == 0) {
            double number = 0;
            cell.Kind = TXlValue::xvBoolean;
            // Any number but zero and the word "true" are true, everything else is false.
            cell.Number = (ParseNumber(value, number) && number != 0) || std::strcmp(value, "true") == 0 ? 1 : 0;
        } else if (std::strcmp(type, "e") == 0) {
            addText(std::string(WholeCellText(value)), TXlValue::xvError, cell);
        } else if (std::strcmp(type, "d") == 0) {
            // An ISO 8601 date and time, shown as a date-styled number is.
            const QDateTime when = QDateTime::fromString(QString::fromUtf8(value).trimmed(), Qt::ISODate);
            QString text = QString::fromUtf8(value);
            if (when.isValid()) {
                const double serial =
                    double(QDate(1899, 12, 30).daysTo(when.date())) + when.time().msecsSinceStartOfDay() / 86400000.0;
                // The serial was counted from the 1900 system's epoch just above, so false is
                // passed whatever system the workbook uses. 2024-01-01T12:00 is 45292.5 and shows
                // its date and time. A text that is no valid date is kept as written.
                const QString dateText = XlDateSerialText(serial, false, m_options);
                if (!dateText.isEmpty())
                    text = dateText;
            }
            addText(text.toStdString(), TXlValue::xvText, cell);
        }
        // Reached with an empty text, a shared text that is not there, or a type not known above.
        if (cell.Kind == TXlValue::xvEmpty)
            continue;
        if (cellRow == rowNumber) {
            cells.push_back(cell);
        } else {
            store.Put(cellRow, cell.Col, cell.Kind, cell.Number, cell.Text);
            ++elsewhere;
        }
    }
    // Counted once per row and before PutRow, with the cells already put in other rows included.
    if (!KeepCells(cells.size() + elsewhere))
        return false;
    store.PutRow(rowNumber, cells);
    return true;
}
