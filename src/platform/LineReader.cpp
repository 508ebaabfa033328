#include "platform/LineReader.h"

#include "platform/Encoding.h"
#include "platform/MemoryPages.h"

#include <QByteArray>
#include <QStringDecoder>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {

std::atomic<qint64> g_lineByteLimit{MaxLineBytes};

QString SizeText(qint64 bytes)
{
    constexpr qint64 megabyte = qint64(1) << 20;
    if (bytes % megabyte == 0)
        return QStringLiteral("%1 MB").arg(bytes / megabyte);
    return QStringLiteral("%1 bytes").arg(bytes);
}

// The 1-based number of the line that holds the byte at `offset` (CR LF
// counts as one line end; in UTF-16 the units are counted). Only asked for
// when a line is refused, so one more pass over the file up to there costs
// nothing in a file that reads.
qint64 LineNumberAt(const TReadFile &file, qint64 offset)
{
    const size_t unit = file.Utf16() ? 2 : 1;
    qint64 line = 1;
    bool afterCr = false;
    std::vector<char> chunk(static_cast<size_t>(TLineReader::PieceSize));
    for (qint64 at = file.Utf16() ? 2 : 0; at < offset;) {
        const qint64 units = (offset - at + qint64(unit) - 1) / qint64(unit);
        const size_t want = size_t(std::min<qint64>(qint64(chunk.size()), units * qint64(unit)));
        const size_t got = file.ReadAt(chunk.data(), want, at) / unit * unit;
        if (got == 0)
            break;
        for (size_t i = 0; i < got; i += unit) {
            const uchar first = uchar(chunk[i]);
            const unsigned c = unit == 1          ? first
                               : file.BigEndian() ? unsigned(first) << 8 | uchar(chunk[i + 1])
                                                  : unsigned(uchar(chunk[i + 1])) << 8 | first;
            if (c == '\r')
                ++line;
            else if (c == '\n' && !afterCr)
                ++line;
            afterCr = c == '\r';
        }
        at += qint64(got);
    }
    return line;
}

bool IsAscii(QByteArrayView bytes)
{
    // Eight bytes at a time: none may have its high bit set.
    const char *data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, data + i, 8);
        if (word & 0x8080808080808080ULL)
            return false;
    }
    for (; i < size; ++i)
        if (uchar(data[i]) >= 0x80)
            return false;
    return true;
}

// Valid UTF-8 is ASCII between stretches of bytes with the high bit set, and
// each such stretch holds whole characters: the ASCII is passed over sixteen
// bytes at a time, and only the stretches are checked character by character.
bool IsValidUtf8Text(QByteArrayView bytes)
{
    const char *data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        for (; i + 16 <= size; i += 16) {
            quint64 words[2];
            std::memcpy(words, data + i, 16);
            if ((words[0] | words[1]) & 0x8080808080808080ULL)
                break;
        }
        while (i < size && uchar(data[i]) < 0x80)
            ++i;
        qsizetype stretch = i;
        while (stretch < size && uchar(data[stretch]) >= 0x80)
            ++stretch;
        if (!IsValidUtf8(bytes.sliced(i, stretch - i)))
            return false;
        i = stretch;
    }
    return true;
}

// Hands the text bytes of the file to onPiece in pieces of whole lines, each
// line ended by LF, 64 KB or a line at a time. A line end is never part of a
// UTF-8 sequence, so each piece can be checked and decoded on its own.
template <typename OnPiece>
void ForEachPiece(const TReadFile &file, qint64 limit, OnPiece &&onPiece)
{
    constexpr qsizetype pieceSize = 64 << 10;
    TLineReader lines(file, file.TextBegin(), file.Size(), limit);
    QByteArray piece;
    while (!lines.AtEnd()) {
        const std::string_view line = lines.ReadLine();
        piece.append(line.data(), qsizetype(line.size()));
        piece.append('\n');
        if (piece.size() >= pieceSize) {
            onPiece(QByteArrayView(piece));
            piece.resize(0);
        }
    }
    if (!piece.isEmpty())
        onPiece(QByteArrayView(piece));
}

}  // namespace

qint64 LineByteLimit()
{
    return g_lineByteLimit.load(std::memory_order_relaxed);
}

qint64 SetLineByteLimit(qint64 bytes)
{
    return g_lineByteLimit.exchange(bytes > 0 ? bytes : MaxLineBytes);
}

// ---------------------------------------------------------------------------
// TReadFile
// ---------------------------------------------------------------------------

TReadFile::TReadFile(const QString &fileName) : m_file(fileName), m_name(fileName)
{
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, m_file.errorString()));
    m_size = m_file.size();
    char head[4] = {};
    const ByteOrderMark mark = DetectByteOrderMark(QByteArrayView(head, qsizetype(ReadAt(head, sizeof head, 0))));
    if (mark.found && mark.encoding == TextEncoding::Utf8)
        m_textBegin = mark.length;
    m_utf16 = mark.found && mark.encoding != TextEncoding::Utf8;
    m_bigEndian = m_utf16 && mark.encoding == TextEncoding::Utf16BE;
}

size_t TReadFile::ReadAt(char *to, size_t want, qint64 at) const
{
    ssize_t got = 0;
    do {
        got = ::pread(Handle(), to, want, at);
    } while (got < 0 && errno == EINTR);
    if (got < 0)
        throw Exception(
            QStringLiteral("Cannot read file \"%1\". %2").arg(m_name, QString::fromLocal8Bit(std::strerror(errno))));
    return size_t(got);
}

// ---------------------------------------------------------------------------
// TLineReader
// ---------------------------------------------------------------------------

TLineReader::TLineReader(const TReadFile &file, qint64 begin, qint64 end, qint64 limit)
    : m_file(file), m_fileAt(begin), m_end(std::max(begin, end)), m_limit(limit > 0 ? limit : LineByteLimit()),
      m_buffer(size_t(std::min<qint64>(PieceSize, m_end - begin) + 1))
{
}

std::string_view TLineReader::ReadLine()
{
    size_t known = 0;  // bytes after m_pos already seen to hold no line end
    for (;;) {
        const char *data = m_buffer.data();
        const size_t from = m_pos + known;
        // The next LF is remembered: in a file of lone CRs it lies far ahead.
        if (m_lfAt == Unknown || m_lfAt < from) {
            const void *lf = std::memchr(data + from, '\n', m_len - from);
            m_lfAt = lf ? size_t(static_cast<const char *>(lf) - data) : m_len;
        }
        const void *cr = std::memchr(data + from, '\r', m_lfAt - from);
        const size_t i = cr ? size_t(static_cast<const char *>(cr) - data) : m_lfAt;
        const bool crMayPairWithNext = i + 1 == m_len && data[i] == '\r' && m_fileAt < m_end;
        if (i < m_len && !crMayPairWithNext) {
            if (qint64(i - m_pos) > m_limit)
                Refuse(m_pos);
            const std::string_view line(data + m_pos, i - m_pos);
            size_t next = i + 1;
            if (data[i] == '\r' && next < m_len && data[next] == '\n')
                ++next;
            m_pos = next;
            return line;
        }
        if (i >= m_len && m_fileAt >= m_end) {
            if (qint64(m_len - m_pos) > m_limit)
                Refuse(m_pos);
            const std::string_view line(data + m_pos, m_len - m_pos);
            m_pos = m_len;
            return line;
        }
        known = i - m_pos;
        // Refused before the buffer grows past the limit.
        if (qint64(known) > m_limit)
            Refuse(m_pos);
        Fill();
    }
}

void TLineReader::Refuse(size_t lineStart) const
{
    const qint64 offset = m_fileAt - qint64(m_len - lineStart);
    throw ELineTooLong(QStringLiteral("Line %1 of \"%2\" is longer than %3; the file is not read.")
                           .arg(LineNumberAt(m_file, offset))
                           .arg(m_file.Name(), SizeText(m_limit)));
}

// Moves the unread bytes to the front, grows the buffer when a line fills it
// (never much past the limit, which refuses the line first), and reads the
// next piece of the range.
void TLineReader::Fill()
{
    m_lfAt = Unknown;  // to be looked for again
    if (m_pos > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_pos, m_len - m_pos);
        m_len -= m_pos;
        m_pos = 0;
    }
    if (m_len == m_buffer.size())
        m_buffer.resize(std::max(m_buffer.size() + 1, std::min(m_buffer.size() * 2, size_t(m_limit) + 2)));
    const size_t want = size_t(std::min<qint64>(qint64(m_buffer.size() - m_len), m_end - m_fileAt));
    const size_t got = m_file.ReadAt(m_buffer.data() + m_len, want, m_fileAt);
    if (got == 0) {  // the file is shorter than it was: its end is here
        m_end = m_fileAt;
        return;
    }
    m_fileAt += qint64(got);
    m_len += got;
}

// ---------------------------------------------------------------------------
// The text of a file
// ---------------------------------------------------------------------------

void CheckLineLengths(const QString &path, qint64 limit)
{
    const TReadFile file(path);
    TLineReader lines(file, 0, file.Size(), limit);
    while (!lines.AtEnd())
        lines.ReadLine();
}

namespace {

// The start the whole-text readers share: the limit settled, the file opened,
// and a line past the limit refused before any room is taken for the text (a
// file no longer than the limit cannot hold such a line).
struct TWholeTextFile {
    TWholeTextFile(const QString &path, qint64 limit) : Limit(limit > 0 ? limit : LineByteLimit()), File(path)
    {
        if (File.Size() > Limit)
            CheckLineLengths(path, Limit);
    }

    // The text's bytes after its mark, and some for the line end that a last
    // line without one gains.
    qsizetype Room() const { return qsizetype(std::max<qint64>(File.Size() - File.TextBegin(), 0)) + 16; }

    // A UTF-16 text is decoded whole (its line ends are no single bytes to
    // cut pieces at), then given the same line ends as any other text.
    QString Utf16Text() const
    {
        QString text = ReadTextFile(File.Name());
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        if (!text.isEmpty() && !text.endsWith(u'\n'))
            text += u'\n';
        return text;
    }

    const qint64 Limit;
    const TReadFile File;
};

}  // namespace

QString ReadTextFileByLines(const QString &path, qint64 limit, int codePage, bool *inCodePage)
{
    if (inCodePage)
        *inCodePage = false;
    const TWholeTextFile opened(path, limit);
    const TReadFile &file = opened.File;
    if (file.Utf16())
        return opened.Utf16Text();
    const bool markedUtf8 = file.TextBegin() > 0;
    // Neither UTF-8 nor Windows-1252 gives more characters than bytes.
    QString text(opened.Room(), Qt::Uninitialized);
    PrefaultPages(text.data(), size_t(text.size()) * sizeof(QChar));  // filled whole, or nearly
    qsizetype length = 0;
    const auto room = [&text, &length](qsizetype needed) -> QChar * {
        if (length + needed > text.size())
            text.resize(length + needed + (4 << 20));
        return text.data() + length;
    };
    QStringDecoder utf8(QStringDecoder::Utf8);
    bool valid = true;
    ForEachPiece(file, opened.Limit, [&](QByteArrayView piece) {
        if (!valid)
            return;
        if (IsAscii(piece)) {  // most files: every byte is its character
            std::copy(piece.begin(), piece.end(), reinterpret_cast<char16_t *>(room(piece.size())));
            length += piece.size();
            return;
        }
        valid = markedUtf8 || IsValidUtf8(piece);
        if (valid)
            length = utf8.appendToBuffer(room(utf8.requiredSpace(piece.size())), piece) - text.constData();
    });
    if (!valid) {
        length = 0;
        if (inCodePage)
            *inCodePage = true;
        // Pieces end at line ends, and no code page offered has a line-end
        // byte inside a character, so each piece decodes on its own.
        ForEachPiece(file, opened.Limit, [&](QByteArrayView piece) {
            const QString decoded = codePage > 0 ? DecodeCodePage(piece, codePage) : DecodeWindows1252(piece);
            std::copy(decoded.cbegin(), decoded.cend(), room(decoded.size()));
            length += decoded.size();
        });
    }
    text.truncate(length);
    return text;
}

bool ReadUtf8TextBytes(const QString &path, QByteArray &bytes, qint64 limit)
{
    bytes.clear();
    const TWholeTextFile opened(path, limit);
    const TReadFile &file = opened.File;
    if (file.Utf16())
        return false;
    bytes.resize(qsizetype(std::max<qint64>(file.Size() - file.TextBegin(), 0)));
    // Read a piece at a time, each piece checked while it is still in the
    // processor's cache. A stretch of non-ASCII bytes at a piece's end may go
    // on in the next piece: it is checked with that one.
    constexpr qsizetype pieceSize = qsizetype(1) << 20;
    qsizetype length = 0;
    qsizetype checked = 0;
    for (bool atEnd = false; !atEnd;) {
        const size_t want = size_t(std::min(pieceSize, bytes.size() - length));
        const size_t got = want == 0 ? 0 : file.ReadAt(bytes.data() + length, want, file.TextBegin() + qint64(length));
        length += qsizetype(got);
        atEnd = got == 0;  // all read, or the file is shorter than it was: its end is here
        qsizetype upTo = length;
        while (!atEnd && upTo > checked && uchar(bytes.at(upTo - 1)) >= 0x80)
            --upTo;
        if (!IsValidUtf8Text(QByteArrayView(bytes).sliced(checked, upTo - checked))) {
            bytes.clear();
            return false;
        }
        checked = upTo;
    }
    bytes.truncate(length);
    return true;
}

QByteArray ReadTextFileByLinesUtf8(const QString &path, qint64 limit)
{
    const TWholeTextFile opened(path, limit);
    const TReadFile &file = opened.File;
    if (file.Utf16())
        return opened.Utf16Text().toUtf8();
    const bool markedUtf8 = file.TextBegin() > 0;
    // Valid UTF-8 is kept byte for byte, so the room is the file's size;
    // other encodings may grow.
    QByteArray text;
    text.reserve(opened.Room());
    PrefaultPages(text.data(), size_t(text.capacity()));
    bool valid = true;
    ForEachPiece(file, opened.Limit, [&](QByteArrayView piece) {
        if (!valid)
            return;
        if (IsAscii(piece) || IsValidUtf8(piece))
            text.append(piece);
        else if (markedUtf8)  // marked as UTF-8: what is no UTF-8 is replaced as it is decoded
            text.append(Utf8Text(piece).toUtf8());
        else
            valid = false;
    });
    if (!valid) {
        text.resize(0);
        ForEachPiece(file, opened.Limit, [&](QByteArrayView piece) { text.append(DecodeWindows1252(piece).toUtf8()); });
    }
    return text;
}
