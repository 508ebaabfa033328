#pragma once
// Reads a large XML file one child element of its root at a time.
//
// A data file holds tables of hundreds of thousands of rows. Keeping its whole
// text, and a document over it, next to the tables read from it costs more
// memory than the tables themselves. This reader holds only the piece being
// read: the root element's start tag, then each element child of the root in
// turn, each parsed on its own into a small document. Syntax errors are
// reported in XmlDoc's words, at their line and column in the whole file, whether it
// is read from a file or from a device.
//
// A file that is not UTF-8 as it stands (UTF-16 or UTF-32, or a legacy code
// page declared) is read whole through XmlDoc and handed out child by child all
// the same.
//
// Small children are parsed a chunk's worth at a time, so a root with millions
// of small children costs a parse per chunk, not per child. A child named for
// it is entered instead of handed out whole: its own children are handed out
// in its place, so a document whose bulk sits in one child of the root (a
// worksheet's rows inside its sheet data) is read piece by piece as well.

#include "platform/XmlDoc.h"

#include <QFile>

#include <string>
#include <string_view>
#include <vector>

class XmlChildStream {
public:
    static constexpr qsizetype DefaultChunkSize = 256 * 1024;

    // Opens the file and reads it up to the end of the root element's start tag.
    // An unreadable file, a file without a root element or a syntax error before
    // it raise Exception. chunkSize is how much is read at a time.
    explicit XmlChildStream(const QString &path, qsizetype chunkSize = DefaultChunkSize);
    // Reads from an open device (which may be sequential); sourceName names it
    // in messages. A failed read of the device raises Exception with the
    // device's error text. Syntax errors are reported at their own line and
    // column.
    XmlChildStream(QIODevice &device, const QString &sourceName, qsizetype chunkSize = DefaultChunkSize);
    ~XmlChildStream();
    XmlChildStream(const XmlChildStream &) = delete;
    XmlChildStream &operator=(const XmlChildStream &) = delete;

    // The root element: its name and attributes (children only when the file
    // was read whole).
    XmlElement root() const;

    // The next element child of the root, as the root element of a document of
    // its own that lives until the next call; a null element after the last.
    // A syntax error anywhere in the file raises Exception.
    XmlElement next();

    // Children of the root with this local name (the part after any prefix,
    // compared as written) are entered rather than handed out; set before the
    // first next().
    void enterChildrenNamed(std::string_view localName) { m_enterNames.emplace_back(localName); }
    // The local name of the entered child whose children next() hands out
    // now; empty while it hands out children of the root.
    std::string_view enteredName() const;

private:
    enum class TokenKind { Text, StartTag, EmptyTag, EndTag, Markup, Unknown, Incomplete };
    struct Token {
        TokenKind kind = TokenKind::Incomplete;
        qsizetype end = 0;
    };

    // searched: how many bytes from `at` on need no new search for the
    // token's end (0 at first); kept up to date while the token is incomplete.
    static Token scanToken(std::string_view text, qsizetype at, qsizetype &searched);
    void start();
    void openRoot();
    XmlElement nextOfWhole();
    Token nextToken();
    bool readMore();
    // Reads up to size bytes (a device until it ends); a failed read raises.
    qint64 readDevice(char *to, qint64 size);
    // Ends the buffer at its first zero byte from `from` on; true when there was one.
    bool cutAtZero(qsizetype from);
    static XmlTextPosition advancedOver(XmlTextPosition from, QByteArrayView text);
    // The offsets of the line ends of text, into breaks.
    static void lineBreaksOf(QByteArrayView text, std::vector<qsizetype> &breaks);
    // The position offset bytes into a piece that starts at start and has
    // its line ends at breaks.
    static XmlTextPosition positionInPiece(XmlTextPosition start, const std::vector<qsizetype> &breaks,
                                           qsizetype offset);
    void checkEndTag(qsizetype begin, qsizetype end, const QByteArray &expectedName);
    XmlElement takeChild(qsizetype begin, qsizetype end);
    void gatherElement(const Token &first);
    bool isEntered(const Token &token) const;
    void enter(const Token &token);
    // Drops the first bytes of the buffer, counting their lines for a device.
    void dropFront(qsizetype bytes);
    bool reading(const QIODevice *device) const { return m_device == device; }
    void checkMarkup(qsizetype begin, qsizetype end);
    void checkTail();
    // The line and column of an offset of the buffer (before its start too).
    XmlTextPosition positionOf(qsizetype offset) const;
    [[noreturn]] void failPiece(qsizetype begin, qsizetype end);
    [[noreturn]] void failAt(pugi::xml_parse_status status, XmlTextPosition position);
    XmlTextPosition lastBytePosition();

    QString m_path;
    QFile m_file;
    QIODevice *m_device;  // m_file, or the device read from
    qsizetype m_chunkSize;
    bool m_atEnd = false;

    // The text read and not yet handed out; m_buffer[0] is at m_bufferFileOffset.
    QByteArray m_buffer;
    qint64 m_bufferFileOffset = 0;
    XmlTextPosition m_bufferPosition;  // where m_buffer[m_counted] stands, for a device
    qsizetype m_pos = 0;               // where the next token starts
    qsizetype m_pieceStart = 0;        // the start of the child being gathered (else m_pos)
    // The buffer's first bytes already handed out in a piece (parsed in
    // place, so no longer the text as read): m_bufferPosition stands after them.
    qsizetype m_counted = 0;
    // The line ends of the last piece read from a device, from its start.
    std::vector<qsizetype> m_pieceBreaks;

    QByteArray m_rootName;
    bool m_rootClosed = false;
    bool m_tailChecked = false;
    XmlDoc m_rootDoc;
    XmlDoc m_childDoc;
    pugi::xml_node m_nextOfPiece;  // the next child parsed with the last piece

    std::vector<std::string> m_enterNames;
    QByteArray m_enteredTag;  // the qualified name of the entered child; empty at the root's level

    // A file read whole, and its next child.
    bool m_readWhole = false;
    XmlChildren::iterator m_wholeNext;
};
