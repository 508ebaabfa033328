/*
 * Reads XML into pugixml trees, turns names and values into forgiving typed readings, and writes
 * documents back as text or as a compressed binary form. Loads from files, bytes and the binary
 * form end in one parse routine that works in place, so the tree's strings point into a text
 * buffer kept beside it. Elements and most values are therefore views that become invalid once the
 * document is cleared, reloaded or destroyed. The low-level parse calls return pugixml's result,
 * and the load methods turn a failure into an Exception with line and column.
 */
#include "platform/XmlDoc.h"

#include "platform/Compat.h"
#include "platform/Encoding.h"
#include "platform/Paths.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <zlib.h>

namespace {

// Changes ASCII letters only, whatever the locale, so the bytes of a multi-byte UTF-8 character
// pass through unchanged.
char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

std::string_view trimBlanks(std::string_view text)
{
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    // The size test comes first because std::equal gets no end for b and would otherwise run past
    // it.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

// "+5" becomes "5"; a lone "+" is left alone and then fails to parse as a number.
std::string_view withoutPlus(std::string_view text)
{
    // from_chars takes '-' but not '+'; "+-1" must stay unreadable.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+')
        text.remove_prefix(1);
    return text;
}

void trimTrailingZeros(std::string &digits)
{
    // Stops at one digit, so "500" becomes "5" but "0" stays "0". Callers must carry the magnitude
    // in a separate exponent.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
}

[[noreturn]] void throwNotValid(std::string_view text, const char *what)
{
    // Both arguments go into one arg() call, so a "%1" or "%2" inside the quoted text is not
    // replaced in its turn.
    throw EConvertError(QStringLiteral("'%1' is not a valid %2")
                            .arg(QString::fromUtf8(text.data(), qsizetype(text.size())), QLatin1String(what)));
}

bool isTextNode(pugi::xml_node node)
{
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

// pugixml writes '\n' between nodes; other line ends are made here. Only a '\n'
// not already preceded by '\r' is replaced, so CR LF inside CDATA stays as it is
// (an XML reader sees the same text either way).
class ByteArrayWriter final : public pugi::xml_writer {
public:
    // Keeps references to both arguments, so the output and the line end must outlive the writer.
    ByteArrayWriter(QByteArray &out, const std::string &lineEnd) : m_out(out), m_lineEnd(lineEnd) {}

    void write(const void *data, size_t size) override
    {
        const char *bytes = static_cast<const char *>(data);
        if (m_lineEnd == "\n") {
            m_out.append(bytes, qsizetype(size));
            return;
        }
        size_t start = 0;
        for (size_t i = 0; i < size; ++i) {
            if (bytes[i] != '\n')
                continue;
            // A chunk may begin with the '\n' of a CR LF pair whose '\r' ended the previous
            // write(), so the last byte is carried over in m_last.
            const char before = i > 0 ? bytes[i - 1] : m_last;
            if (before == '\r')
                continue;
            // Copies the run before the line end, then the replacement. For "a\nb" and CR LF this
            // appends "a" and CR LF and sets start to 2; the "b" follows after the loop.
            m_out.append(bytes + start, qsizetype(i - start));
            m_out.append(m_lineEnd.data(), qsizetype(m_lineEnd.size()));
            start = i + 1;
        }
        m_out.append(bytes + start, qsizetype(size - start));
        // An empty write leaves m_last alone, because the last byte really written is still the
        // one before the next chunk.
        if (size > 0)
            m_last = bytes[size - 1];
    }

private:
    QByteArray &m_out;
    const std::string &m_lineEnd;
    char m_last = 0;
};

QString describeSource(const QString &sourceName)
{
    return sourceName.isEmpty() ? QStringLiteral("Cannot read the XML document")
                                : QStringLiteral("Cannot read the XML document \"%1\"").arg(sourceName);
}

[[noreturn]] void throwParseError(const pugi::xml_parse_result &result, QByteArrayView original,
                                  const QString &sourceName)
{
    throw Exception(XmlParseErrorMessage(result, original, sourceName));
}

// The code page named by the declaration of a document without a byte-order
// mark, when that is an 8-bit or multi-byte Windows code page that the parser
// would otherwise misread as UTF-8; 0 otherwise.
int declaredLegacyCodePage(QByteArrayView text)
{
    if (!text.startsWith("<?xml"))
        return 0;
    // Looks at the first 512 bytes at most, which bounds the search in a large file; a declaration
    // not closed by then counts as naming no code page.
    const qsizetype end = text.first(std::min<qsizetype>(text.size(), 512)).indexOf("?>");
    if (end < 0)
        return 0;
    const QByteArrayView declaration = text.first(end);
    qsizetype at = declaration.indexOf("encoding");
    if (at < 0)
        return 0;
    // Steps over the 8 characters of "encoding".
    at += 8;
    const auto skipBlanks = [&] {
        // strchr also matches the terminating zero of its list, so a zero byte in the text has to
        // be ruled out separately.
        while (at < declaration.size() && std::strchr(" \t\r\n", declaration[at]) && declaration[at] != '\0')
            ++at;
    };
    skipBlanks();
    if (at >= declaration.size() || declaration[at] != '=')
        return 0;
    ++at;
    skipBlanks();
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\''))
        return 0;
    // The name ends at the same kind of quote that opened it.
    const char quote = declaration[at++];
    const qsizetype close = declaration.indexOf(quote, at);
    if (close < 0)
        return 0;
    const int codePage = CodePageFromName(declaration.sliced(at, close - at));
    // 65001 is UTF-8, 1200 and 1201 are the two byte orders of UTF-16. These, and a result of 0,
    // are left to the parser; other pages make parseInPlace convert the text first.
    const bool parserKnowsIt = codePage == 0 || codePage == 65001 || codePage == 1200 || codePage == 1201;
    return parserKnowsIt ? 0 : codePage;
}

// CDATA, escapes, attribute and line-end normalising; an element's text of
// blanks alone is kept (it is a value, written so), while the blanks between
// elements are still layout.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

// The binary form.
constexpr char kBinaryMagic[4] = {'Q', 'X', 'M', 'L'};
constexpr uint32_t kBinaryVersion = 1;
// 4 bytes of magic, 4 of version and 4 of unpacked text length; the zlib data follows.
constexpr qsizetype kBinaryHeaderSize = 12;
constexpr uint32_t kBinaryMaxText = 1u << 30;  // 1 GiB of XML text is far beyond any library
constexpr uint32_t kZlibMaxRatio = 1032;       // deflate cannot expand data more than this

// Lowest byte first on every machine, so stored documents can be exchanged: 258 is written as 02
// 01 00 00.
void putUInt32(QByteArray &out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

uint32_t getUInt32(const char *p)
{
    uint32_t value = 0;
    // Starts at the highest byte, the mirror of putUInt32. The cast to unsigned char keeps bytes
    // from 0x80 up from being sign-extended into the higher bits.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(p[i]);
    return value;
}

}  // namespace

QString XmlParseErrorMessage(const pugi::xml_parse_result &result, QByteArrayView parsed, const QString &sourceName,
                             XmlTextPosition start)
{
    // There is no useful position for something absent from the whole text, so none is given.
    if (result.status == pugi::status_no_document_element)
        return describeSource(sourceName) + QStringLiteral(": it has no root element");
    const qsizetype offset = std::clamp<qsizetype>(qsizetype(result.offset), 0, parsed.size());
    const QByteArrayView before = parsed.first(offset);
    const qsizetype breaks = before.count('\n');
    const qsizetype lineStart = before.lastIndexOf('\n') + 1;
    const qint64 column = breaks == 0 ? start.column + offset : offset - lineStart + 1;
    return QStringLiteral("%1: %2 at line %3, column %4")
        .arg(describeSource(sourceName), QString::fromUtf8(result.description()))
        .arg(start.line + breaks)
        .arg(column);
}

bool XmlIsPlainUtf8(QByteArrayView head)
{
    // What the parser would take for UTF-16 or UTF-32 (byte-order marks, or a
    // zero byte among the first characters), or a legacy code page declared.
    if (head.startsWith("\xFE\xFF") || head.startsWith("\xFF\xFE"))
        return false;
    // Without a mark, the ASCII '<' that opens a document has zero bytes beside it in UTF-16 and
    // UTF-32, so one shows up within the first four bytes.
    if (head.first(std::min<qsizetype>(head.size(), 4)).contains('\0'))
        return false;
    return declaredLegacyCodePage(head) == 0;
}

// ---------------------------------------------------------------------------
// Names and value forms
// ---------------------------------------------------------------------------
bool XmlNameIs(const char *name, std::string_view wanted)
{
    // A null name equals only the empty name.
    if (!name)
        return wanted.empty();
    size_t i = 0;
    // The test for the terminating zero stops the walk at the end of a shorter name. The check
    // after the loop refuses a longer one, so "rows" does not match "row".
    for (; i < wanted.size(); ++i)
        if (name[i] == '\0' || asciiLower(name[i]) != asciiLower(wanted[i]))
            return false;
    return name[i] == '\0';
}

std::optional<int64_t> XmlParseInt(std::string_view text)
{
    // The whole trimmed text must be one decimal number that fits: " +7 " gives 7, while "12.0",
    // "7x", an empty text or an overflow give no value.
    text = withoutPlus(trimBlanks(text));
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<double> XmlParseFloat(std::string_view text)
{
    text = withoutPlus(trimBlanks(text));
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also accepts spellings of infinity and NaN; isfinite turns them away, so a value
    // returned here is finite. The decimal separator is a point in every locale.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<bool> XmlParseBool(std::string_view text)
{
    const std::string_view trimmed = trimBlanks(text);
    if (equalsIgnoringCase(trimmed, "true"))
        return true;
    if (equalsIgnoringCase(trimmed, "false"))
        return false;
    // After the two words, any whole number counts, with all but zero being true: "-1" is true,
    // "0" is false, and "1.0" or "yes" has no value.
    if (const auto number = XmlParseInt(trimmed))
        return *number != 0;
    return std::nullopt;
}

std::string XmlIntText(int64_t value)
{
    // The longest int64_t text, the minimum, takes 20 characters. to_chars writes no terminating
    // zero, so the length comes from result.ptr.
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

const char *XmlBoolText(bool value)
{
    return value ? "true" : "false";
}

std::string XmlFloatText(double value, int significantDigits)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    // Negative zero compares equal to zero too, so it is written without a sign.
    if (value == 0)
        return "0";
    // 17 significant digits are enough to tell any two doubles apart; more would add nothing.
    const int digits = std::clamp(significantDigits, 1, 17);

    // The correctly rounded digits and decimal exponent of |value|.
    // to_chars, not printf: the digits never follow the user's locale.
    std::array<char, 40> buffer{};
    // One byte is held back from to_chars so the zero-filled buffer stays terminated, which the
    // atoi below relies on.
    std::to_chars(buffer.data(), buffer.data() + buffer.size() - 1, std::fabs(value), std::chars_format::scientific,
                  digits - 1);
    std::string mantissa(1, buffer[0]);
    const char *p = buffer.data() + 1;
    // With a single digit there is no point, and p already stands at the 'e'.
    if (*p == '.')
        for (++p; *p >= '0' && *p <= '9'; ++p)
            mantissa += *p;
    const int exponent = std::atoi(p + 1);  // p is at 'e'

    std::string text = value < 0 ? "-" : "";
    // Very small and very large values take the exponent form. Only negative exponents lose their
    // trailing zeros: with 3 digits, 0.001 becomes "1E-3", while 1e20 keeps its mantissa "100" and
    // becomes "1.00E20".
    if (exponent < -2 || exponent >= digits + 2) {
        if (exponent < 0)
            trimTrailingZeros(mantissa);
        text += mantissa[0];
        if (mantissa.size() > 1)
            text.append(".").append(mantissa, 1);
        return text + 'E' + std::to_string(exponent);
    }
    trimTrailingZeros(mantissa);
    // Values below 1 are written without a leading zero: 0.5 has exponent -1 and gives ".5"; 0.05
    // has exponent -2 and gives ".05".
    if (exponent < 0)
        return text + '.' + std::string(size_t(-exponent - 1), '0') + mantissa;
    const size_t integerDigits = size_t(exponent) + 1;
    // Trimming may have removed zeros of the integer part, which are put back here: 1500 has
    // mantissa "15" and 4 integer digits, so two zeros follow. For 1234.5 the mantissa "12345" is
    // longer and is split after its fourth digit.
    if (mantissa.size() <= integerDigits)
        return text + mantissa + std::string(integerDigits - mantissa.size(), '0');
    return text + mantissa.substr(0, integerDigits) + '.' + mantissa.substr(integerDigits);
}

QString XmlUnescape(const QString &text)
{
    // The text is decoded in a single pass and the output is not looked at again, so "&amp;lt;"
    // becomes "&lt;" and not "<".
    if (!text.contains(u'&'))
        return text;
    static constexpr std::array<std::pair<std::u16string_view, char16_t>, 5> kEntities = {{
        {u"amp", u'&'},
        {u"lt", u'<'},
        {u"gt", u'>'},
        {u"quot", u'"'},
        {u"apos", u'\''},
    }};
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype semicolon = text[i] == u'&' ? text.indexOf(u';', i + 1) : -1;
        // A semicolon more than 12 characters on does not belong to a reference, so the ampersand
        // is plain text. The longest form without leading zeros, "&#x10FFFF;", has its semicolon 9
        // characters on.
        if (semicolon < 0 || semicolon - i > 12) {
            out += text[i++];
            continue;
        }
        const QStringView name = QStringView(text).mid(i + 1, semicolon - i - 1);
        bool decoded = false;
        if (name.startsWith(u'#')) {
            const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
            const QStringView digits = name.mid(hex ? 2 : 1);
            // Digits are checked by hand because toUInt tolerates more, such as a leading plus
            // sign; such a reference must stay as written.
            const auto isDigit = [hex](QChar c) {
                const char16_t u = c.unicode();
                return (u >= u'0' && u <= u'9') || (hex && ((u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')));
            };
            bool ok = false;
            const uint code = digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), isDigit)
                                  ? 0
                                  : digits.toUInt(&ok, hex ? 16 : 10);
            // Zero, surrogate halves and values past the end of Unicode are no characters, so
            // these references stay in the text.
            if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
                const char32_t ucs4 = code;
                out += QString::fromUcs4(&ucs4, 1);
                decoded = true;
            }
        } else {
            for (const auto &[entity, character] : kEntities)
                if (name == QStringView(entity.data(), qsizetype(entity.size()))) {
                    out += QChar(character);
                    decoded = true;
                    break;
                }
        }
        if (decoded) {
            i = semicolon + 1;
        } else {
            // Copies just the ampersand and goes on behind it, so a real reference further along
            // is still found: "&x &lt;" becomes "&x <".
            out += text[i++];
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// XmlValue
// ---------------------------------------------------------------------------
XmlValue XmlValue::viewOf(const char *text)
{
    // The text is not copied and must outlive the value. A null pointer makes an absent value, an
    // empty string a present one.
    XmlValue value;
    value.m_text = text;
    value.m_present = text != nullptr;
    return value;
}

XmlValue XmlValue::owning(std::string text)
{
    XmlValue value;
    value.m_own = std::move(text);
    value.m_owned = true;
    value.m_present = true;
    return value;
}

std::string_view XmlValue::view() const
{
    // The view is built from m_own on each call rather than stored, so a copied or moved value
    // never refers to another object's string.
    if (m_owned)
        return m_own;
    return m_text ? std::string_view(m_text) : std::string_view();
}

QString XmlValue::toString(const QString &defaultValue) const
{
    // The default is for an absent value only; one that is present but empty does not get it.
    if (!m_present)
        return defaultValue;
    const std::string_view text = view();
    return Utf8Text(QByteArrayView(text.data(), qsizetype(text.size())));
}

int XmlValue::toInt(int defaultValue) const
{
    const auto value = XmlParseInt(view());
    // The range is checked on the 64-bit number before it is narrowed, so 3000000000 gives the
    // default instead of a wrapped value.
    if (!m_present || !value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return defaultValue;
    return int(*value);
}

int64_t XmlValue::toInt64(int64_t defaultValue) const
{
    // Absent and unreadable text both give the default, as in the other unchecked conversions.
    return m_present ? XmlParseInt(view()).value_or(defaultValue) : defaultValue;
}

double XmlValue::toDouble(double defaultValue) const
{
    return m_present ? XmlParseFloat(view()).value_or(defaultValue) : defaultValue;
}

bool XmlValue::toBool(bool defaultValue) const
{
    return m_present ? XmlParseBool(view()).value_or(defaultValue) : defaultValue;
}

int XmlValue::toIntChecked(int defaultValue) const
{
    // The checked conversions use the default only when the value is absent. Text that is present
    // but unreadable, the empty text included, raises EConvertError.
    if (!m_present)
        return defaultValue;
    const auto value = XmlParseInt(view());
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        throwNotValid(view(), "integer value");
    return int(*value);
}

double XmlValue::toDoubleChecked(double defaultValue) const
{
    if (!m_present)
        return defaultValue;
    const auto value = XmlParseFloat(view());
    if (!value)
        throwNotValid(view(), "floating point value");
    return *value;
}

bool XmlValue::toBoolChecked(bool defaultValue) const
{
    if (!m_present)
        return defaultValue;
    const auto value = XmlParseBool(view());
    if (!value)
        throwNotValid(view(), "boolean value");
    return *value;
}

// ---------------------------------------------------------------------------
// XmlChildren, XmlElement
// ---------------------------------------------------------------------------
void XmlChildren::iterator::skipOthers()
{
    // An empty m_name accepts every element; text, comments and other nodes are passed over. At
    // the end m_node becomes null and the loop stops.
    while (m_node && !(m_node.type() == pugi::node_element && (m_name.empty() || XmlNameIs(m_node.name(), m_name))))
        m_node = m_node.next_sibling();
}

int XmlChildren::count() const
{
    // Walks all the siblings on each call, so it should not serve as a loop condition.
    int n = 0;
    for (auto it = begin(); it != end(); ++it)
        ++n;
    return n;
}

XmlElement XmlElement::child(std::string_view name) const
{
    // A null node has no first child, so a lookup on a null element gives another null element and
    // lookups can be chained without a test in between.
    for (pugi::xml_node node = m_node.first_child(); node; node = node.next_sibling())
        if (node.type() == pugi::node_element && XmlNameIs(node.name(), name))
            return XmlElement(node);
    return {};
}

XmlElement XmlElement::firstChild() const
{
    for (pugi::xml_node node = m_node.first_child(); node; node = node.next_sibling())
        if (node.type() == pugi::node_element)
            return XmlElement(node);
    return {};
}

pugi::xml_attribute XmlElement::findAttr(std::string_view name) const
{
    // Names match in any ASCII case, and the first match in document order wins.
    for (pugi::xml_attribute attribute = m_node.first_attribute(); attribute; attribute = attribute.next_attribute())
        if (XmlNameIs(attribute.name(), name))
            return attribute;
    return {};
}

XmlValue XmlElement::attr(std::string_view name) const
{
    const pugi::xml_attribute attribute = findAttr(name);
    // A missing attribute gives an absent value, which the conversions tell apart from one written
    // as an empty string.
    return attribute ? XmlValue::viewOf(attribute.value()) : XmlValue();
}

XmlValue XmlElement::text() const
{
    if (isNull())
        return {};
    pugi::xml_node first;
    int pieces = 0;
    // Counts all the direct text pieces but remembers only the first. Text inside child elements
    // is not included.
    for (pugi::xml_node node = m_node.first_child(); node; node = node.next_sibling())
        if (isTextNode(node) && pieces++ == 0)
            first = node;
    // An existing element without text has an empty value, unlike a null element, whose value is
    // absent.
    if (pieces == 0)
        return XmlValue::viewOf("");
    // The usual single piece is returned as a view into the document, without a copy.
    if (pieces == 1)
        return XmlValue::viewOf(first.value());
    // A comment, a child element or a CDATA section splits text into pieces: "a<!-- -->b" is
    // joined to "ab". The joined string exists nowhere in the document, so the value must own it.
    std::string joined;
    for (pugi::xml_node node = first; node; node = node.next_sibling())
        if (isTextNode(node))
            joined += node.value();
    return XmlValue::owning(std::move(joined));
}

XmlValue XmlElement::childText(std::string_view name) const
{
    return child(name).text();
}

XmlValue XmlElement::value(std::string_view name) const
{
    // An attribute takes precedence over a child element of the same name.
    if (const pugi::xml_attribute attribute = findAttr(name))
        return XmlValue::viewOf(attribute.value());
    return childText(name);
}

XmlElement XmlElement::appendChild(const char *name)
{
    return XmlElement(m_node.append_child(name));
}

void XmlElement::setAttr(const char *name, const char *utf8)
{
    // The search ignores case, so an attribute already there under another spelling is changed and
    // keeps its name; no second one is added.
    pugi::xml_attribute attribute = findAttr(name);
    if (!attribute)
        attribute = m_node.append_attribute(name);
    attribute.set_value(utf8);
}

void XmlElement::removeTextChildren()
{
    for (pugi::xml_node node = m_node.first_child(); node;) {
        // The next sibling is fetched before the removal, since the removed node can no longer be
        // asked for it.
        const pugi::xml_node next = node.next_sibling();
        if (isTextNode(node))
            m_node.remove_child(node);
        node = next;
    }
}

void XmlElement::setText(const char *utf8)
{
    removeTextChildren();
    // The new text goes in front of any child elements, which stay in place.
    m_node.prepend_child(pugi::node_pcdata).set_value(utf8);
}

void XmlElement::setCData(const char *utf8)
{
    // pugixml writes "]]>" inside CDATA as two sections ("]]" then ">"), which
    // read back as one text through text().
    removeTextChildren();
    m_node.prepend_child(pugi::node_cdata).set_value(utf8);
}

XmlElement XmlElement::appendTextChild(const char *name, const QString &text)
{
    // The temporary UTF-8 bytes live until the call returns, and pugixml copies the string it is
    // given, so nothing points at them afterwards.
    return appendTextChild(name, text.toUtf8().constData());
}

XmlElement XmlElement::appendTextChild(const char *name, const char *utf8)
{
    XmlElement element = appendChild(name);
    element.setText(utf8);
    return element;
}

void XmlElement::removeChildren()
{
    // The attributes of the element stay.
    m_node.remove_children();
}

// ---------------------------------------------------------------------------
// XmlDoc
// ---------------------------------------------------------------------------
XmlDoc::XmlDoc() : m_doc(std::make_unique<pugi::xml_document>())
{
}
XmlDoc::~XmlDoc() = default;
XmlDoc::XmlDoc(XmlDoc &&other) noexcept
    : m_doc(std::exchange(other.m_doc, std::make_unique<pugi::xml_document>())), m_text(std::move(other.m_text))
{
}
XmlDoc &XmlDoc::operator=(XmlDoc &&other) noexcept
{
    if (this != &other) {
        // The source gets a fresh empty document and so remains usable. The tree moves together
        // with its text buffer, because its strings point into that buffer.
        m_doc = std::exchange(other.m_doc, std::make_unique<pugi::xml_document>());
        m_text = std::move(other.m_text);
    }
    return *this;
}

pugi::xml_parse_result XmlDoc::parseInPlace(QByteArray text)
{
    pugi::xml_encoding encoding = pugi::encoding_auto;
    // After the conversion the declaration still names the old code page, so the encoding is
    // stated outright and not left for the parser to detect.
    if (const int codePage = declaredLegacyCodePage(text)) {
        text = DecodeCodePage(text, codePage).toUtf8();
        encoding = pugi::encoding_utf8;
    }
    return parseRange(std::move(text), 0, -1, encoding);
}

pugi::xml_parse_result XmlDoc::parsePiece(QByteArray text, qsizetype begin, qsizetype end, bool fragment)
{
    // Pieces are always taken as UTF-8. As a fragment, a piece may hold several top-level elements
    // or none, which a whole document may not.
    return parseRange(std::move(text), begin, end, pugi::encoding_utf8, fragment ? pugi::parse_fragment : 0u);
}

pugi::xml_parse_result XmlDoc::parseRange(QByteArray text, qsizetype begin, qsizetype end, pugi::xml_encoding encoding,
                                          unsigned extraOptions)
{
    // The old tree goes before the buffer its strings point into is replaced.
    m_doc->reset();
    m_text = std::move(text);
    // The parser writes into the buffer, so it must not be shared with another QByteArray.
    m_text.detach();
    // begin is settled first because end is then held between it and the size; a negative end
    // means the end of the text.
    begin = std::clamp<qsizetype>(begin, 0, m_text.size());
    end = end < 0 ? m_text.size() : std::clamp<qsizetype>(end, begin, m_text.size());
    // In place: the document's names and values point into m_text, so a large
    // file is not copied a second time.
    pugi::xml_parse_result result =
        m_doc->load_buffer_inplace(m_text.data() + begin, size_t(end - begin), kParseOptions | extraOptions, encoding);
    // A failed parse leaves an empty document, not the part of the tree built before the error.
    if (!result) {
        m_doc->reset();
        m_text.clear();
    }
    return result;
}

void XmlDoc::loadFile(const QString &path)
{
    const pugi::xml_parse_result result = parseInPlace(ReadFileBytes(path));
    if (!result)
        throwParseError(result, ReadFileBytes(path), path);  // the parsed copy was changed in place
}

void XmlDoc::loadBytes(const QByteArray &bytes, const QString &sourceName)
{
    QByteArray copy = bytes;  // parsed in place; the caller's bytes stay untouched
    copy.detach();
    const pugi::xml_parse_result result = parseInPlace(std::move(copy));
    if (!result)
        throwParseError(result, bytes, sourceName);
}

XmlDoc XmlDoc::fromFile(const QString &path)
{
    XmlDoc doc;
    doc.loadFile(path);
    return doc;
}

XmlDoc XmlDoc::fromBytes(const QByteArray &bytes, const QString &sourceName)
{
    XmlDoc doc;
    doc.loadBytes(bytes, sourceName);
    return doc;
}

XmlElement XmlDoc::root() const
{
    // Null when the document is empty.
    return XmlElement(m_doc->document_element());
}

XmlElement XmlDoc::resetRoot(const char *name)
{
    // Everything read from the earlier content, elements and viewed values alike, is invalid from
    // here on.
    clear();
    return XmlElement(m_doc->append_child(name));
}

void XmlDoc::clear()
{
    m_doc->reset();
    m_text.clear();
}

QByteArray XmlDoc::toBytes(const XmlWriteOptions &options) const
{
    QByteArray out;
    if (options.declaration) {
        out += "<?xml version=\"1.0\"";
        // The label is only written into the declaration; the text itself is saved as UTF-8 below
        // whatever it says.
        if (!options.encodingLabel.empty())
            out += " encoding=\"" + QByteArray::fromStdString(options.encodingLabel) + '"';
        out += "?>";
        if (options.indent)
            out += QByteArray::fromStdString(options.lineEnd);
    }
    ByteArrayWriter writer(out, options.lineEnd);
    // pugixml would otherwise add a declaration of its own, even when the options ask for none.
    const unsigned flags = pugi::format_no_declaration | (options.indent ? pugi::format_indent : pugi::format_raw);
    m_doc->save(writer, options.indentText.c_str(), flags, pugi::encoding_utf8);
    return out;
}

void XmlDoc::saveFile(const QString &path, const XmlWriteOptions &options) const
{
    // The bytes are complete before the file is touched, so a failure while writing them out in
    // memory leaves it alone.
    SaveFileAtomic(path, toBytes(options));
}

QByteArray XmlDoc::toBinary() const
{
    XmlWriteOptions compact;
    compact.indent = false;
    const QByteArray text = toBytes(compact);
    // The same limit that loadBinary enforces, so no document is stored that would be refused for
    // its size on loading.
    if (quint64(text.size()) > kBinaryMaxText)
        throw Exception(QStringLiteral("The XML document is too large to be stored"));
    // The worst-case size, needed because compress2 does not grow its output. It then sets
    // packedSize to the real size, and the array is cut to that.
    uLongf packedSize = compressBound(uLong(text.size()));
    QByteArray out(kBinaryHeaderSize + qsizetype(packedSize), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(out.data() + kBinaryHeaderSize), &packedSize,
                  reinterpret_cast<const Bytef *>(text.constData()), uLong(text.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        throw Exception(QStringLiteral("The XML document could not be compressed"));
    out.resize(kBinaryHeaderSize + qsizetype(packedSize));
    QByteArray header(kBinaryMagic, 4);
    putUInt32(header, kBinaryVersion);
    putUInt32(header, uint32_t(text.size()));
    // Fills the 12 bytes left free in front of the compressed data.
    std::copy(header.begin(), header.end(), out.begin());
    return out;
}

void XmlDoc::loadBinary(const QByteArray &data, const QString &sourceName)
{
    const auto refuse = [&](const QString &reason) {
        throw Exception(describeSource(sourceName) + QStringLiteral(": ") + reason);
    };
    // The size test comes first; it also covers the reads of version and length below.
    if (data.size() < kBinaryHeaderSize || !std::equal(kBinaryMagic, kBinaryMagic + 4, data.constData()))
        refuse(QStringLiteral("it is not a stored XML document"));
    const uint32_t version = getUInt32(data.constData() + 4);
    if (version != kBinaryVersion)
        refuse(QStringLiteral("its version %1 is not supported").arg(version));
    const uint32_t textSize = getUInt32(data.constData() + 8);
    const quint64 packedSize = quint64(data.size() - kBinaryHeaderSize);
    // Checked before the buffer is allocated, so a damaged length cannot claim far more memory
    // than the data could fill: 100 packed bytes allow at most 103200 bytes of text.
    if (textSize > kBinaryMaxText || textSize > packedSize * kZlibMaxRatio)
        refuse(QStringLiteral("its length is damaged"));
    QByteArray text(qsizetype(textSize), Qt::Uninitialized);
    uLongf unpackedSize = textSize;
    // Data that unpacks to less than the stated length is refused as well, since the rest of the
    // buffer would be uninitialized.
    if (uncompress(reinterpret_cast<Bytef *>(text.data()), &unpackedSize,
                   reinterpret_cast<const Bytef *>(data.constData() + kBinaryHeaderSize), uLong(packedSize)) != Z_OK ||
        unpackedSize != textSize)
        refuse(QStringLiteral("the compressed data is damaged"));
    // From here the text is treated like any other input, so syntax errors in it are reported with
    // their position.
    loadBytes(text, sourceName);
}
