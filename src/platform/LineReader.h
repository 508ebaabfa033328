#pragma once
// Outside text files read line by line through a bounded buffer. A line longer
// than the limit is refused, with a message naming the file and the line, as
// soon as the limit is passed: a file of one endless line costs the limit in
// memory and one pass up to that point, never the whole line.
//
// Lines end at CR LF, LF or a lone CR. The readers of LAS files, AGS files and
// delimited or tagged text all take their lines from here.

#include "platform/Compat.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <string_view>
#include <vector>

// The longest line an outside text file may hold.
inline constexpr qint64 MaxLineBytes = qint64(64) << 20;

// The limit line readers apply: MaxLineBytes unless a test lowered it.
qint64 LineByteLimit();
// Sets the limit (0 or less: MaxLineBytes again) and returns the one it
// replaces; tests use it to refuse long lines without writing huge files.
qint64 SetLineByteLimit(qint64 bytes);

// The limit set for as long as it lives, the one before put back after.
class TLineByteLimitScope {
public:
    explicit TLineByteLimitScope(qint64 bytes) : m_before(SetLineByteLimit(bytes)) {}
    ~TLineByteLimitScope() { SetLineByteLimit(m_before); }
    TLineByteLimitScope(const TLineByteLimitScope &) = delete;
    TLineByteLimitScope &operator=(const TLineByteLimitScope &) = delete;

private:
    qint64 m_before;
};

// A line longer than the limit; the message names the file and the line.
class ELineTooLong : public Exception {
public:
    using Exception::Exception;
};

// A file opened for reading at given offsets, so that several line readers,
// also on several threads, can read ranges of it at once.
class TReadFile {
public:
    // Raises Exception when the file cannot be opened.
    explicit TReadFile(const QString &fileName);

    int Handle() const { return m_file.handle(); }
    qint64 Size() const { return m_size; }
    // Where the text begins: after a UTF-8 byte-order mark, else 0.
    qint64 TextBegin() const { return m_textBegin; }
    // A byte-order mark says the text is UTF-16: lines are then read as bytes
    // all the same, every line end holding a byte that ends a line, and only
    // line numbers count in 16-bit units.
    bool Utf16() const { return m_utf16; }
    bool BigEndian() const { return m_bigEndian; }
    const QString &Name() const { return m_name; }

    // Up to `want` bytes from `at`; 0 at the end of the file. Raises
    // Exception when the system cannot read.
    size_t ReadAt(char *to, size_t want, qint64 at) const;

private:
    QFile m_file;
    QString m_name;
    qint64 m_size = 0;
    qint64 m_textBegin = 0;
    bool m_utf16 = false;
    bool m_bigEndian = false;
};

// A byte range of a file read line by line through a buffer of its own.
class TLineReader {
public:
    // `limit`: the longest line read (0: LineByteLimit()).
    TLineReader(const TReadFile &file, qint64 begin, qint64 end, qint64 limit = 0);

    // No byte left: the next read meets the end of the range.
    bool AtEnd() const { return m_pos == m_len && m_fileAt >= m_end; }
    // The file position of the next unread byte.
    qint64 Offset() const { return m_fileAt - qint64(m_len - m_pos); }

    // The next line without its line end, valid until the next call; at the
    // end of the range an empty line. Raises ELineTooLong for a line longer
    // than the limit.
    std::string_view ReadLine();

    static constexpr qint64 PieceSize = 256 * 1024;

private:
    void Fill();
    [[noreturn]] void Refuse(size_t lineStart) const;

    const TReadFile &m_file;
    qint64 m_fileAt;
    qint64 m_end;
    qint64 m_limit;
    std::vector<char> m_buffer;
    size_t m_pos = 0;
    size_t m_len = 0;
    static constexpr size_t Unknown = size_t(-1);
    size_t m_lfAt = Unknown;  // the next LF at or after m_pos (m_len: none); stale when below m_pos
};

// Reads every line of the file and keeps none: raises ELineTooLong for a line
// longer than the limit, before a reader that decodes the file whole does.
void CheckLineLengths(const QString &path, qint64 limit = 0);

// The whole text of an outside text file, decoded as ReadTextFile decodes it
// (a byte-order mark decides; without one UTF-8 when the bytes are valid
// UTF-8, else Windows-1252), with every line ended by LF. Read a line at a
// time, a small piece decoded at once, so the bytes are never held whole
// beside the text. Raises ELineTooLong for a line longer than the limit
// (`limit`, or LineByteLimit() when 0). A file that is not UTF-8 is read in
// `codePage` instead of Windows-1252 when one is given, and `inCodePage`, when
// given, tells whether it was.
QString ReadTextFileByLines(const QString &path, qint64 limit = 0, int codePage = 0, bool *inCodePage = nullptr);

// The same text as ReadTextFileByLines, every line ended by LF, kept as its
// UTF-8 bytes: a file in UTF-8 (most are) is taken as it stands, so the text
// costs the file's size rather than twice it. Other encodings are decoded as
// ReadTextFileByLines decodes them and given in UTF-8, so a character reads
// back the same whatever the file's encoding was.
QByteArray ReadTextFileByLinesUtf8(const QString &path, qint64 limit = 0);

// The bytes of an outside text file in UTF-8 (with a mark or, valid as
// UTF-8, without; an ASCII file is), after its mark and as they stand: line
// ends are not changed. Read at once, the text is walked in place rather than
// decoded first. False, with `bytes` empty, for a file in another encoding or
// marked as UTF-8 and not valid as such, which ReadTextFileByLines decodes.
// Raises ELineTooLong as ReadTextFileByLines does.
bool ReadUtf8TextBytes(const QString &path, QByteArray &bytes, qint64 limit = 0);
