/*
 * Converts between bytes and QString, and splits and joins lines. Text of unknown encoding is
 * judged by its byte order mark, then by whether it is valid UTF-8, and otherwise read as
 * Windows-1252, which accepts every byte, so detection always gives an answer. Numbered code pages
 * are either handled directly or looked up in a table of iconv names and converted with UTF-8 as
 * the step between; a page that is not in the table or that iconv cannot open throws an Exception.
 * Characters that Windows-1252 or an iconv page rejects are written as '?'.
 */
#include "platform/Encoding.h"

#include "platform/Compat.h"
#include "platform/Paths.h"

#include <QStringDecoder>

#include <array>
#include <cerrno>
#include <cstring>
#include <cstdint>
#include <string>

#include <iconv.h>

namespace {

// Windows-1252 0x80-0x9F. The five bytes Windows leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) decode to the C1 control of the same value, as Windows
// does, so that every byte decodes and encodes back unchanged.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

constexpr char kUnmappable = '?';
constexpr char16_t kReplacement = 0xFFFD;

// Code pages reached through iconv; 1252, UTF-8 and UTF-16 are decoded here.
struct CodePageName {
    int codePage;
    const char *iconvName;
};
// Two numbers may share one converter, as 51932 and 20932 do. The numbers 28591 to 28599 must stay
// listed, because CodePageFromName computes them without looking here.
constexpr std::array<CodePageName, 48> kIconvCodePages = {{
    {437, "CP437"},         {737, "CP737"},        {775, "CP775"},        {850, "CP850"},        {852, "CP852"},
    {855, "CP855"},         {857, "CP857"},        {860, "CP860"},        {861, "CP861"},        {862, "CP862"},
    {863, "CP863"},         {865, "CP865"},        {866, "CP866"},        {869, "CP869"},        {874, "CP874"},
    {932, "CP932"},         {936, "CP936"},        {949, "CP949"},        {950, "CP950"},        {1250, "CP1250"},
    {1251, "CP1251"},       {1253, "CP1253"},      {1254, "CP1254"},      {1255, "CP1255"},      {1256, "CP1256"},
    {1257, "CP1257"},       {1258, "CP1258"},      {10000, "MACINTOSH"},  {20127, "US-ASCII"},   {20866, "KOI8-R"},
    {21866, "KOI8-U"},      {28591, "ISO-8859-1"}, {28592, "ISO-8859-2"}, {28593, "ISO-8859-3"}, {28594, "ISO-8859-4"},
    {28595, "ISO-8859-5"},  {28596, "ISO-8859-6"}, {28597, "ISO-8859-7"}, {28598, "ISO-8859-8"}, {28599, "ISO-8859-9"},
    {28605, "ISO-8859-15"}, {51932, "EUC-JP"},     {51949, "EUC-KR"},     {54936, "GB18030"},    {50220, "ISO-2022-JP"},
    {52936, "HZ"},          {20932, "EUC-JP"},     {1361, "JOHAB"},
}};

constexpr int kCodePageUtf16LE = 1200;
constexpr int kCodePageUtf16BE = 1201;
constexpr int kCodePageWindows1252 = 1252;
constexpr int kCodePageUtf8 = 65001;

// A linear search; nullptr for a number not listed, 0 included, which CodePageFromName relies on.
const char *iconvNameOf(int codePage)
{
    for (const auto &entry : kIconvCodePages)
        if (entry.codePage == codePage)
            return entry.iconvName;
    return nullptr;
}

// One iconv conversion descriptor, closed on scope exit.
class IconvConverter {
public:
    // iconv_open takes the target encoding first, then the source.
    IconvConverter(const char *to, const char *from) : m_cd(iconv_open(to, from)) {}
    ~IconvConverter()
    {
        if (valid())
            iconv_close(m_cd);
    }
    // A copy would close the same descriptor twice.
    IconvConverter(const IconvConverter &) = delete;
    IconvConverter &operator=(const IconvConverter &) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts all of the input. An input sequence the converter rejects is
    // skipped by `skip(position, remaining)` bytes after `substitute` is written.
    template <class SkipFn>
    std::string convert(const char *data, size_t size, std::string_view substitute, SkipFn skip)
    {
        std::string out;
        // Only a first guess; the buffer doubles whenever iconv reports E2BIG.
        out.resize(size * 2 + 16);
        size_t written = 0;
        char *in = const_cast<char *>(data);
        size_t inLeft = size;
        while (inLeft > 0) {
            // Taken anew in each round, because a resize may move the buffer.
            char *outPtr = out.data() + written;
            size_t outLeft = out.size() - written;
            const size_t result = iconv(m_cd, &in, &inLeft, &outPtr, &outLeft);
            const int error = errno;
            // Counted even after an error, since iconv has already stored what it converted before
            // it stopped.
            written = out.size() - outLeft;
            if (result != static_cast<size_t>(-1))
                break;
            // The input pointer has moved past what was converted, so the next round resumes there
            // and repeats nothing.
            if (error == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            // EILSEQ (invalid or unmappable) or EINVAL (cut off at the end).
            if (out.size() - written < substitute.size() + 16)
                out.resize(out.size() * 2);
            // Overwrites in place: the replaced range and the substitute have the same length, so
            // the buffer size, and with it outLeft's meaning, stays right.
            out.replace(written, substitute.size(), substitute);
            written += substitute.size();
            // A sequence cut off at the end takes all that is left, giving one substitute for the
            // whole tail. Otherwise the step is held to inLeft, so the size_t cannot wrap below
            // zero.
            const size_t step = error == EINVAL ? inLeft : std::min(inLeft, skip(in, inLeft));
            in += step;
            inLeft -= step;
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);  // reset the shift state
        }
        // Flush a stateful encoder's final shift sequence.
        for (;;) {
            // Without this, a stateful target such as ISO-2022-JP could end while still shifted
            // into another character set.
            char *outPtr = out.data() + written;
            size_t outLeft = out.size() - written;
            if (iconv(m_cd, nullptr, nullptr, &outPtr, &outLeft) != static_cast<size_t>(-1)) {
                written = out.size() - outLeft;
                break;
            }
            if (errno != E2BIG)
                break;
            out.resize(out.size() * 2);
        }
        // Cuts off the unused part of the buffer.
        out.resize(written);
        return out;
    }

private:
    iconv_t m_cd;
};

// Length of the UTF-8 character starting at p (1 for a stray byte).
size_t utf8CharLength(const char *p, size_t left)
{
    // Lets a rejected character become one '?' rather than one per byte: the euro sign is E2 82
    // AC, its lead 0xE2 gives 3, and all three bytes are skipped together.
    const auto lead = static_cast<unsigned char>(*p);
    const size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return std::min(length, left);
}

// Marked noreturn, so callers can go on to use the name or converter they have just tested.
[[noreturn]] void throwUnsupported(int codePage)
{
    throw Exception(QStringLiteral("Code page %1 is not supported").arg(codePage));
}

}  // namespace

ByteOrderMark DetectByteOrderMark(QByteArrayView bytes)
{
    // The cast matters where char is signed: 0xEF would otherwise compare as a negative number.
    // Each test checks the size first, so short input is never read past its end.
    const auto at = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF)
        return {true, TextEncoding::Utf8, 3};
    if (bytes.size() >= 2 && at(0) == 0xFF && at(1) == 0xFE)
        return {true, TextEncoding::Utf16LE, 2};
    if (bytes.size() >= 2 && at(0) == 0xFE && at(1) == 0xFF)
        return {true, TextEncoding::Utf16BE, 2};
    return {};
}

// A strict check, since DecodeText and DecodeAnsi choose the encoding by it. Empty input and plain
// ASCII count as valid; one bad or cut-off sequence anywhere makes the whole input invalid.
bool IsValidUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int trail;
        uint32_t code;
        uint32_t minimum;
        // The lead byte gives the number of trail bytes, its own share of the code point, and the
        // smallest code that needs this length.
        if (c >= 0xC2 && c <= 0xDF) {
            trail = 1, code = c & 0x1F, minimum = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            trail = 2, code = c & 0x0F, minimum = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            trail = 3, code = c & 0x07, minimum = 0x10000;
        } else {
            return false;  // a stray trail byte, C0/C1 overlong leads, or F5-FF
        }
        // A character needs trail + 1 bytes: with trail 2 and only 2 bytes left, it is cut off.
        if (end - p <= trail)
            return false;
        for (int i = 1; i <= trail; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        // Rejects overlong forms, values beyond Unicode and surrogates: E0 80 80 gives 0, below
        // the minimum of 0x800, and ED A0 80 gives 0xD800.
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        p += trail + 1;
    }
    return true;
}

QString DecodeWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        // Outside 0x80-0x9F the byte is the code point: 0xE9 gives U+00E9, while 0x80 takes entry
        // 0, U+20AC.
        out[i] = (c >= 0x80 && c <= 0x9F) ? kWindows1252High[c - 0x80] : char16_t(c);
    }
    return text;
}

// Keeps a leading byte order mark as U+FEFF; DecodeText cuts it off before calling.
QString DecodeUtf16(QByteArrayView bytes, bool bigEndian)
{
    const qsizetype units = bytes.size() / 2;
    // One unit more for an odd last byte, which becomes the replacement character instead of
    // vanishing.
    QString text(units + (bytes.size() % 2), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    for (qsizetype i = 0; i < units; ++i) {
        const unsigned first = p[2 * i], second = p[2 * i + 1];
        // The bytes 41 00 give 0x0041 as little endian and 0x4100 as big endian.
        out[i] = char16_t(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    if (bytes.size() % 2)
        out[units] = kReplacement;
    return text;
}

QString Utf8Text(QByteArrayView bytes)
{
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes);
    // QString::fromUtf8 drops a leading mark; this decoder is told to convert it, so the text
    // begins with U+FEFF and no byte of the input is lost.
    QStringDecoder keepingMark(QStringDecoder::Utf8,
                               QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return keepingMark.decode(bytes);
}

// Looks for no UTF-16 mark, unlike DecodeText. The bytes C3 A9 are valid UTF-8 and give one é; a
// lone E9 is not and gives é through Windows-1252.
QString DecodeAnsi(QByteArrayView bytes)
{
    if (IsValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    return DecodeWindows1252(bytes);
}

DecodedText DecodeText(QByteArrayView bytes)
{
    const ByteOrderMark bom = DetectByteOrderMark(bytes);
    // The UTF-8 test runs first because the Windows-1252 fallback would accept anything. Plain
    // ASCII is therefore reported as Utf8.
    if (!bom.found) {
        if (IsValidUtf8(bytes))
            return {QString::fromUtf8(bytes), TextEncoding::Utf8, false};
        return {DecodeWindows1252(bytes), TextEncoding::Windows1252, false};
    }
    const QByteArrayView body = bytes.sliced(bom.length);
    switch (bom.encoding) {
    case TextEncoding::Utf16LE:
        return {DecodeUtf16(body, false), bom.encoding, true};
    case TextEncoding::Utf16BE:
        return {DecodeUtf16(body, true), bom.encoding, true};
    default:
        // A mark settles the matter: invalid bytes after it become replacement characters and do
        // not switch the text to Windows-1252.
        return {QString::fromUtf8(body), TextEncoding::Utf8, true};
    }
}

QByteArray EncodeWindows1252(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // U+0080 to U+009F are left to the table, whose slots mostly hold other characters.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            bytes.append(char(c));
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;  // one character outside the BMP gives one '?'
        // The slot's index gives the byte: U+20AC is found at 0 and becomes 0x80. A character in
        // no slot, such as the high half of a surrogate pair, stays '?'.
        char mapped = kUnmappable;
        for (size_t k = 0; k < kWindows1252High.size(); ++k)
            if (kWindows1252High[k] == c) {
                mapped = char(0x80 + k);
                break;
            }
        bytes.append(mapped);
    }
    return bytes;
}

QByteArray EncodeText(const QString &text, TextEncoding encoding, bool withByteOrderMark)
{
    QByteArray bytes;
    switch (encoding) {
    case TextEncoding::Windows1252:
        // Windows-1252 has no byte order mark, so the flag has no effect here.
        return EncodeWindows1252(text);
    case TextEncoding::Utf8:
        if (withByteOrderMark)
            bytes = QByteArray("\xEF\xBB\xBF", 3);
        return bytes + text.toUtf8();
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        const bool bigEndian = encoding == TextEncoding::Utf16BE;
        bytes.reserve(2 * text.size() + 2);
        // Writes one UTF-16 unit in the chosen byte order. The mark goes through it as well, so
        // 0xFEFF comes out as FF FE or FE FF to match the text.
        const auto put = [&](char16_t unit) {
            const char high = char(unit >> 8), low = char(unit & 0xFF);
            bytes.append(bigEndian ? high : low);
            bytes.append(bigEndian ? low : high);
        };
        if (withByteOrderMark)
            put(0xFEFF);
        for (QChar c : text)
            put(c.unicode());
        return bytes;
    }
    }
    return bytes;
}

bool IsCodePageSupported(int codePage)
{
    if (codePage == kCodePageWindows1252 || codePage == kCodePageUtf8 || codePage == kCodePageUtf16LE ||
        codePage == kCodePageUtf16BE)
        return true;
    const char *name = iconvNameOf(codePage);
    // Being listed is not enough: the system's iconv may lack the converter, so one is opened to
    // find out.
    return name && IconvConverter("UTF-8", name).valid();
}

QString DecodeCodePage(QByteArrayView bytes, int codePage)
{
    switch (codePage) {
    case kCodePageWindows1252:
        return DecodeWindows1252(bytes);
    case kCodePageUtf8:
        return QString::fromUtf8(bytes);
    case kCodePageUtf16LE:
        return DecodeUtf16(bytes, false);
    case kCodePageUtf16BE:
        return DecodeUtf16(bytes, true);
    default:
        break;
    }
    const char *name = iconvNameOf(codePage);
    if (!name)
        throwUnsupported(codePage);
    IconvConverter converter("UTF-8", name);
    if (!converter.valid())
        throwUnsupported(codePage);
    // Each rejected byte becomes U+FFFD, written here as UTF-8, and decoding tries again at the
    // very next byte, so damage costs as little text as possible.
    const std::string utf8 = converter.convert(bytes.data(), size_t(bytes.size()), "\xEF\xBF\xBD",
                                               [](const char *, size_t) { return size_t(1); });
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

QByteArray EncodeCodePage(const QString &text, int codePage)
{
    switch (codePage) {
    case kCodePageWindows1252:
        return EncodeWindows1252(text);
    case kCodePageUtf8:
        return text.toUtf8();
    case kCodePageUtf16LE:
        return EncodeText(text, TextEncoding::Utf16LE);
    case kCodePageUtf16BE:
        return EncodeText(text, TextEncoding::Utf16BE);
    default:
        break;
    }
    const char *name = iconvNameOf(codePage);
    if (!name)
        throwUnsupported(codePage);
    IconvConverter converter(name, "UTF-8");
    if (!converter.valid())
        throwUnsupported(codePage);
    const QByteArray utf8 = text.toUtf8();
    // The input is UTF-8, so a rejected character is skipped by its full length.
    const std::string bytes = converter.convert(utf8.constData(), size_t(utf8.size()), "?", utf8CharLength);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// Finds the number for an encoding label, ignoring case and surrounding blanks; 0 means unknown.
// Exact names are tried first, then a prefix followed by a number.
int CodePageFromName(QByteArrayView label)
{
    static constexpr std::array<CodePageName, 16> kNamedCodePages = {{
        {65001, "utf-8"},
        {1200, "utf-16le"},
        {1201, "utf-16be"},
        {1200, "utf-16"},
        {20127, "us-ascii"},
        {20127, "ascii"},
        {28591, "latin1"},
        {28605, "iso-8859-15"},
        {932, "shift_jis"},
        {932, "windows-31j"},
        {936, "gb2312"},
        {936, "gbk"},
        {950, "big5"},
        {949, "euc-kr"},
        {949, "ks_c_5601-1987"},
        {20866, "koi8-r"},
    }};
    const QByteArray name = label.toByteArray().trimmed().toLower();
    for (const auto &entry : kNamedCodePages)
        if (name == entry.iconvName)
            return entry.codePage;
    // windows-1250 .. windows-1258, cp1252, cp437, ibm850, iso-8859-1 .. iso-8859-9
    const auto numberAfter = [&](const char *prefix) {
        if (!name.startsWith(prefix))
            return 0;
        // A rest that is not wholly a number gives 0, which no later test accepts.
        bool ok = false;
        const int number = name.mid(qsizetype(std::strlen(prefix))).toInt(&ok);
        return ok ? number : 0;
    };
    // Windows-1252 is tested by itself because it is not in the iconv table. "cp1251" gives 1251,
    // while "cp9999" is in neither and falls through.
    for (const char *prefix : {"windows-", "cp", "ibm"})
        if (const int codePage = numberAfter(prefix); codePage == kCodePageWindows1252 || iconvNameOf(codePage))
            return codePage;
    // "iso-8859-2" gives 28592. Part 15 breaks this pattern of names and is matched in the table
    // above.
    if (const int part = numberAfter("iso-8859-"); part >= 1 && part <= 9)
        return 28590 + part;
    return 0;
}

// Takes CR LF, CR and LF as line ends, even mixed. "a\n\nb" gives "a", "" and "b"; a line end at
// the very end adds no empty line, and empty text gives an empty list.
QStringList SplitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        // CR LF is one line end; without the extra step it would yield an empty line in between.
        if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

// Puts lineEnd after the last line too, so text that was split without a final line end gains one
// when joined.
QString JoinLines(const QStringList &lines, const QString &lineEnd)
{
    QString text;
    // Summed up first so that the text is allocated once.
    qsizetype total = 0;
    for (const QString &line : lines)
        total += line.size() + lineEnd.size();
    text.reserve(total);
    for (const QString &line : lines) {
        text += line;
        text += lineEnd;
    }
    return text;
}

DecodedText ReadTextFileDetect(const QString &path)
{
    // The result also carries the encoding and whether a mark was found, which EncodeText needs to
    // write the text back in the same form.
    return DecodeText(ReadFileBytes(path));
}

QString ReadTextFile(const QString &path)
{
    return ReadTextFileDetect(path).text;
}

QStringList ReadTextFileLines(const QString &path)
{
    // The kind of line end and the encoding are both lost here; a caller that must keep the
    // encoding starts from ReadTextFileDetect.
    return SplitLines(ReadTextFile(path));
}
