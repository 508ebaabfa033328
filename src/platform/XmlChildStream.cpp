#include "platform/XmlChildStream.h"

#include "platform/Compat.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace {

// Enough of the file's start to see a byte-order mark and the declaration.
constexpr qsizetype HeadSize = 512;

// A piece is parsed as XmlDoc parses a document (its texts of blanks alone
// kept), as a fragment of the root's children.
constexpr unsigned PieceParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_fragment;

bool isNameEnd(char c)
{
    return c == '>' || c == '/' || static_cast<unsigned char>(c) <= ' ';
}

// The element name of a start or end tag ("<name ..." or "</name ...").
std::string_view tagName(std::string_view tag)
{
    size_t at = tag.size() > 1 && tag[1] == '/' ? 2 : 1;
    size_t end = at;
    while (end < tag.size() && !isNameEnd(tag[end]))
        ++end;
    return tag.substr(at, end - at);
}

// Just past the '>' that ends a tag, searched from `from`: the first one outside
// quoted values; npos when the text ends first.
size_t tagEnd(std::string_view text, size_t from)
{
    char quote = 0;
    for (size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

pugi::xml_node nextElementSibling(pugi::xml_node node)
{
    do
        node = node.next_sibling();
    while (node && node.type() != pugi::node_element);
    return node;
}

// Just past the "]]>" that ends an ignored section of a document type, searched
// from just inside its "<![" (such sections nest); npos when the text ends first.
size_t ignoredSectionEnd(std::string_view text, size_t from)
{
    int depth = 0;
    for (size_t i = from; i < text.size();) {
        if (text.substr(i).starts_with("<![")) {
            ++depth;
            i += 3;
        } else if (text.substr(i).starts_with("]]>")) {
            i += 3;
            if (depth-- == 0)
                return i;
        } else {
            ++i;
        }
    }
    return std::string_view::npos;
}

// Just past the '>' that ends a document type, searched from just after its
// "<!DOCTYPE", delimited as the parser delimits it: declarations ("<!ENTITY
// ...>") nest, while quoted values, comments, processing instructions and
// ignored sections are passed over whole, whatever brackets they hold. npos
// when the text ends first, or holds what the parser refuses there: the
// parser then names the fault.
size_t doctypeEnd(std::string_view text, size_t from)
{
    constexpr size_t npos = std::string_view::npos;
    const auto past = [text](size_t at, std::string_view terminator) {
        const size_t found = text.find(terminator, at);
        return found == npos ? npos : found + terminator.size();
    };
    int depth = 0;
    for (size_t i = from; i < text.size();) {
        const std::string_view rest = text.substr(i);
        if (rest[0] == '"' || rest[0] == '\'') {
            i = past(i + 1, rest.substr(0, 1));
        } else if (rest[0] == '>') {
            if (depth-- == 0)
                return i + 1;
            ++i;
        } else if (rest[0] != '<') {
            ++i;
        } else if (rest.size() < 4) {
            return npos;  // what the markup is shows further on
        } else if (rest.starts_with("<![")) {
            i = ignoredSectionEnd(text, i + 3);
        } else if (rest.starts_with("<!--")) {
            i = past(i + 4, "-->");
        } else if (rest.starts_with("<?")) {
            i = past(i + 2, "?>");
        } else if (rest.starts_with("<!") && rest[2] != '-') {
            ++depth;
            i += 2;
        } else {
            return npos;
        }
        if (i == npos)
            return npos;
    }
    return npos;
}

}  // namespace

XmlChildStream::XmlChildStream(const QString &path, qsizetype chunkSize)
    : m_path(path), m_file(path), m_device(&m_file), m_chunkSize(std::max<qsizetype>(chunkSize, 1))
{
    if (QFileInfo(path).isDir())
        throw Exception(QStringLiteral("Cannot read \"%1\": it is a folder").arg(path));
    if (!m_file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot read \"%1\": %2").arg(path, m_file.errorString()));
    start();
}

XmlChildStream::XmlChildStream(QIODevice &device, const QString &sourceName, qsizetype chunkSize)
    : m_path(sourceName), m_device(&device), m_chunkSize(std::max<qsizetype>(chunkSize, 1))
{
    start();
}

void XmlChildStream::start()
{
    if (reading(&m_file)) {
        while (m_buffer.size() < HeadSize && readMore()) {
        }
    } else {
        // The head as it is, zero bytes and all, to tell the encoding by.
        m_buffer.resize(HeadSize);
        m_buffer.resize(readDevice(m_buffer.data(), HeadSize));
    }
    if (!XmlIsPlainUtf8(m_buffer)) {
        m_readWhole = true;
        if (reading(&m_file)) {
            m_file.close();
            m_buffer.clear();
            m_rootDoc.loadFile(m_path);
        } else {
            for (qsizetype held = m_buffer.size(), got = 1; got > 0; held = m_buffer.size()) {
                m_buffer.resize(held + std::max(m_chunkSize, held));
                got = readDevice(m_buffer.data() + held, m_buffer.size() - held);
                m_buffer.resize(held + got);
            }
            m_rootDoc.loadBytes(std::exchange(m_buffer, QByteArray()), m_path);
        }
        m_wholeNext = m_rootDoc.root().children().begin();
        return;
    }
    if (!reading(&m_file))
        cutAtZero(0);
    openRoot();
}

XmlChildStream::~XmlChildStream() = default;

XmlElement XmlChildStream::root() const
{
    return m_rootDoc.root();
}

// ---------------------------------------------------------------------------
// Tokens
// ---------------------------------------------------------------------------

// The token starting at text[at]: where it ends, or Incomplete when the text
// ends first. Only what delimits elements is told apart; whether a token is
// well formed is for the parser to say when its piece is parsed.
XmlChildStream::Token XmlChildStream::scanToken(std::string_view text, qsizetype at, qsizetype &searched)
{
    const Token incomplete;
    const size_t start = size_t(at);
    if (start >= text.size())
        return incomplete;
    // The search for a terminator goes on where the last look at this token
    // stopped, less what could be the start of a terminator cut off at the
    // end: a CDATA section of a whole table is read in many pieces, and
    // searching it from its start for each would go over it again and again.
    auto through = [&](size_t from, std::string_view terminator, TokenKind kind) {
        from = std::max(from, start + size_t(searched));
        const size_t found = text.find(terminator, from);
        if (found != std::string_view::npos)
            return Token{kind, qsizetype(found + terminator.size())};
        searched = qsizetype(std::max(from, text.size() - std::min(text.size(), terminator.size() - 1)) - start);
        return incomplete;
    };
    if (text[start] != '<') {
        const Token toMarkup = through(start, "<", TokenKind::Text);
        return toMarkup.kind == TokenKind::Incomplete ? incomplete : Token{TokenKind::Text, toMarkup.end - 1};
    }
    const std::string_view rest = text.substr(start);
    if (rest.size() < 2)
        return incomplete;
    switch (rest[1]) {
    case '?':
        return through(start + 2, "?>", TokenKind::Markup);
    case '/':
        return through(start + 2, ">", TokenKind::EndTag);
    case '!': {
        const std::string_view comment = "<!--", cdata = "<![CDATA[", doctype = "<!DOCTYPE";
        if (rest.starts_with(comment))
            return through(start + comment.size(), "-->", TokenKind::Markup);
        if (rest.starts_with(cdata))
            return through(start + cdata.size(), "]]>", TokenKind::Markup);
        if (rest.starts_with(doctype)) {
            const size_t end = doctypeEnd(text, start + doctype.size());
            return end == std::string_view::npos ? incomplete : Token{TokenKind::Markup, qsizetype(end)};
        }
        for (std::string_view known : {comment, cdata, doctype})
            if (known.starts_with(rest))
                return incomplete;
        return {TokenKind::Unknown, qsizetype(start + 2)};
    }
    default: {
        const size_t end = tagEnd(text, start + 1);
        if (end == std::string_view::npos)
            return incomplete;
        return {text[end - 2] == '/' ? TokenKind::EmptyTag : TokenKind::StartTag, qsizetype(end)};
    }
    }
}

XmlChildStream::Token XmlChildStream::nextToken()
{
    // Reading more moves the token's start in the buffer, never the bytes
    // after it that were searched already.
    qsizetype searched = 0;
    for (;;) {
        const Token token = scanToken(std::string_view(m_buffer.constData(), size_t(m_buffer.size())), m_pos, searched);
        if (token.kind != TokenKind::Incomplete || !readMore())
            return token;
    }
}

// Drops what is no longer needed and reads on: at least a chunk, and at least
// half of what is held, so a long token is rescanned only a few times.
bool XmlChildStream::readMore()
{
    if (m_atEnd)
        return false;
    const qsizetype keep = std::min(m_pieceStart, m_pos);
    if (keep > 0) {
        dropFront(keep);
        m_pos -= keep;
        m_pieceStart -= keep;
    }
    const qsizetype held = m_buffer.size();
    const qsizetype wanted = std::max(m_chunkSize, held / 2);
    m_buffer.resize(held + wanted);
    const qint64 got = readDevice(m_buffer.data() + held, wanted);
    m_buffer.resize(held + qsizetype(got));
    if (cutAtZero(held))
        return m_buffer.size() > held;
    if (got == 0)
        m_atEnd = true;
    return got > 0;
}

qint64 XmlChildStream::readDevice(char *to, qint64 size)
{
    qint64 total = 0;
    while (total < size) {
        const qint64 got = m_device->read(to + total, size - total);
        if (got < 0)
            throw Exception(QStringLiteral("Cannot read \"%1\": %2").arg(m_path, m_device->errorString()));
        if (got == 0)
            break;
        total += got;
        if (reading(&m_file))
            break;  // a file gives what it has at once
    }
    return total;
}

// The parser takes a zero byte for the end of the text, so the text ends
// there for this reader as well.
bool XmlChildStream::cutAtZero(qsizetype from)
{
    const void *zero = std::memchr(m_buffer.constData() + from, '\0', size_t(m_buffer.size() - from));
    if (!zero)
        return false;
    m_buffer.resize(static_cast<const char *>(zero) - m_buffer.constData());
    m_atEnd = true;
    return true;
}

void XmlChildStream::dropFront(qsizetype bytes)
{
    if (!reading(&m_file) && bytes > m_counted)
        m_bufferPosition =
            advancedOver(m_bufferPosition, QByteArrayView(m_buffer).sliced(m_counted, bytes - m_counted));
    m_counted = std::max<qsizetype>(m_counted - bytes, 0);
    // The rest moves to the front of the same memory: removed from the front,
    // it would leave the room before it, and the buffer's next growth would
    // copy it all into fresh memory.
    const qsizetype rest = m_buffer.size() - bytes;
    char *data = m_buffer.data();
    std::memmove(data, data + bytes, size_t(rest));
    m_buffer.truncate(rest);
    m_bufferFileOffset += bytes;
}

// The position after text that starts at `from`.
XmlTextPosition XmlChildStream::advancedOver(XmlTextPosition from, QByteArrayView text)
{
    const char *begin = text.data();
    const size_t length = size_t(text.size());
    const auto *lastBreak = length ? static_cast<const char *>(memrchr(begin, '\n', length)) : nullptr;
    if (lastBreak) {
        from.line += std::count(begin, lastBreak + 1, '\n');
        from.column = 1 + (begin + length - (lastBreak + 1));
    } else {
        from.column += qint64(length);
    }
    return from;
}

void XmlChildStream::lineBreaksOf(QByteArrayView text, std::vector<qsizetype> &breaks)
{
    breaks.clear();
    const char *begin = text.data();
    const char *end = begin + text.size();
    for (const char *at = begin; at < end; ++at) {
        at = static_cast<const char *>(std::memchr(at, '\n', size_t(end - at)));
        if (!at)
            break;
        breaks.push_back(at - begin);
    }
}

XmlTextPosition XmlChildStream::positionInPiece(XmlTextPosition start, const std::vector<qsizetype> &breaks,
                                                qsizetype offset)
{
    const auto after = std::lower_bound(breaks.begin(), breaks.end(), offset);
    const qsizetype lines = after - breaks.begin();
    if (lines == 0) {
        start.column += offset;
    } else {
        start.line += lines;
        start.column = offset - *(after - 1);
    }
    return start;
}

// Lines are counted only for a message: a file is read again from its start
// up to the offset, so that reading the children counts nothing. A device
// cannot be read again; its lines are counted as its bytes are handed out.
XmlTextPosition XmlChildStream::positionOf(qsizetype offset) const
{
    if (!reading(&m_file)) {
        const qsizetype to = std::clamp<qsizetype>(offset, m_counted, m_buffer.size());
        return advancedOver(m_bufferPosition, QByteArrayView(m_buffer).sliced(m_counted, to - m_counted));
    }
    XmlTextPosition position;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return position;
    qint64 remaining = m_bufferFileOffset + offset;
    QByteArray piece;
    while (remaining > 0) {
        piece = file.read(std::min<qint64>(remaining, 1 << 20));
        if (piece.isEmpty())
            break;
        remaining -= piece.size();
        position = advancedOver(position, piece);
    }
    return position;
}

// ---------------------------------------------------------------------------
// The root and its children
// ---------------------------------------------------------------------------

// The prolog (declaration, comments, document type) is parsed together with
// the root's start tag, so the parser judges it as in a whole-file read.
void XmlChildStream::openRoot()
{
    if (m_buffer.startsWith("\xEF\xBB\xBF"))
        m_pos = m_pieceStart = 3;
    for (;;) {
        const Token token = nextToken();
        switch (token.kind) {
        case TokenKind::Text:
        case TokenKind::Markup:
            m_pos = token.end;
            continue;
        case TokenKind::Incomplete:
        case TokenKind::Unknown:
        case TokenKind::EndTag:
            // The parser names what is wrong: a broken declaration or comment,
            // or no root element at all.
            failPiece(m_pieceStart, m_buffer.size());
        case TokenKind::StartTag:
        case TokenKind::EmptyTag:
            break;
        }
        const std::string_view tag(m_buffer.constData() + m_pos, size_t(token.end - m_pos));
        m_rootName = QByteArray(tagName(tag).data(), qsizetype(tagName(tag).size()));
        m_rootClosed = token.kind == TokenKind::EmptyTag;
        // The prolog and the start tag alone, closed, make the root's document.
        QByteArray rootText = m_buffer.sliced(m_pieceStart, token.end - m_pieceStart);
        if (!m_rootClosed)
            rootText += "</" + m_rootName + '>';
        const QByteArray original = rootText;
        const pugi::xml_parse_result result = m_rootDoc.parsePiece(std::move(rootText), 0, -1);
        if (!result)
            throw Exception(XmlParseErrorMessage(result, original, m_path, positionOf(m_pieceStart)));
        m_pos = m_pieceStart = token.end;
        return;
    }
}

XmlElement XmlChildStream::next()
{
    if (m_readWhole)
        return nextOfWhole();
    if (m_nextOfPiece) {
        const XmlElement child(m_nextOfPiece);
        m_nextOfPiece = nextElementSibling(m_nextOfPiece);
        return child;
    }
    // The previous piece was parsed in the buffer itself: it is let go
    // before more is read into the buffer.
    m_childDoc.clear();
    while (!m_rootClosed) {
        m_pieceStart = m_pos;
        const Token token = nextToken();
        switch (token.kind) {
        case TokenKind::Text:
            m_pos = token.end;
            continue;
        case TokenKind::Markup:
            checkMarkup(m_pos, token.end);
            m_pos = token.end;
            continue;
        case TokenKind::Incomplete:
            // Cut short inside markup, or the root's end tag is missing (which the
            // parser reports at the last byte).
            if (m_pos < m_buffer.size() && m_buffer[m_pos] == '<')
                failPiece(m_pos, m_buffer.size());
            failAt(pugi::status_end_element_mismatch, lastBytePosition());
        case TokenKind::Unknown:
            failPiece(m_pos, m_buffer.size());
        case TokenKind::EndTag:
            if (!m_enteredTag.isEmpty()) {
                checkEndTag(m_pos, token.end, m_enteredTag);
                m_enteredTag.clear();
                m_pos = token.end;
                continue;
            }
            // The root's end tag is not parsed with a child: its form is checked here.
            checkEndTag(m_pos, token.end, m_rootName);
            m_rootClosed = true;
            m_pos = m_pieceStart = token.end;
            checkTail();
            return XmlElement();
        case TokenKind::EmptyTag:
        case TokenKind::StartTag:
            if (isEntered(token)) {
                enter(token);
                continue;
            }
            break;
        }
        gatherElement(token);
        // Further small siblings join the piece, up to a chunk's worth.
        while (m_pos - m_pieceStart < m_chunkSize) {
            const Token more = nextToken();
            if (more.kind == TokenKind::Text || more.kind == TokenKind::Markup)
                m_pos = more.end;
            else if ((more.kind == TokenKind::StartTag || more.kind == TokenKind::EmptyTag) && !isEntered(more))
                gatherElement(more);
            else
                break;
        }
        return takeChild(m_pieceStart, m_pos);
    }
    checkTail();
    return XmlElement();
}

std::string_view XmlChildStream::enteredName() const
{
    const std::string_view name(m_enteredTag.constData(), size_t(m_enteredTag.size()));
    const size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The token at m_pos: a start tag of a child of the root to enter.
bool XmlChildStream::isEntered(const Token &token) const
{
    if (!m_enteredTag.isEmpty() || m_enterNames.empty())
        return false;
    std::string_view name = tagName(std::string_view(m_buffer.constData() + m_pos, size_t(token.end - m_pos)));
    if (const size_t colon = name.find(':'); colon != std::string_view::npos)
        name.remove_prefix(colon + 1);
    return std::find(m_enterNames.begin(), m_enterNames.end(), name) != m_enterNames.end();
}

// The start tag is parsed on its own, closed, so its form is judged as the
// parser judges every other tag; an empty element has nothing to enter.
void XmlChildStream::enter(const Token &token)
{
    const std::string_view tag(m_buffer.constData() + m_pos, size_t(token.end - m_pos));
    const QByteArray name(tagName(tag).data(), qsizetype(tagName(tag).size()));
    QByteArray closed = m_buffer.sliced(m_pos, token.end - m_pos);
    if (token.kind == TokenKind::StartTag)
        closed += "</" + name + '>';
    const QByteArray original = closed;
    XmlDoc probe;
    const pugi::xml_parse_result result = probe.parsePiece(std::move(closed), 0, -1);
    if (!result)
        throw Exception(XmlParseErrorMessage(result, original, m_path, positionOf(m_pos)));
    if (token.kind == TokenKind::StartTag)
        m_enteredTag = name;
    m_pos = m_pieceStart = token.end;
}

// An end tag handled here rather than by the parser: its form, and that it
// closes the element it should.
void XmlChildStream::checkEndTag(qsizetype begin, qsizetype end, const QByteArray &expectedName)
{
    const std::string_view tag(m_buffer.constData() + begin, size_t(end - begin));
    const std::string_view name = tagName(tag);
    size_t after = 2 + name.size();
    while (after < tag.size() && std::strchr(" \t\r\n", tag[after]) && tag[after] != '\0')
        ++after;
    if (after != tag.size() - 1)
        failAt(pugi::status_bad_end_element, positionOf(begin + qsizetype(after)));
    if (name != std::string_view(expectedName.constData(), size_t(expectedName.size())))
        failAt(pugi::status_end_element_mismatch, positionOf(begin + 2));
}

// Takes the element whose first tag is the token at m_pos into the piece:
// tokens up to its own end tag.
void XmlChildStream::gatherElement(const Token &first)
{
    m_pos = first.end;
    if (first.kind == TokenKind::EmptyTag)
        return;
    for (int depth = 1; depth > 0;) {
        const Token inner = nextToken();
        if (inner.kind == TokenKind::Incomplete || inner.kind == TokenKind::Unknown)
            failPiece(m_pieceStart, m_buffer.size());
        if (inner.kind == TokenKind::StartTag)
            ++depth;
        else if (inner.kind == TokenKind::EndTag)
            --depth;
        m_pos = inner.end;
    }
}

// A comment, processing instruction or CDATA section between the children is
// parsed as it stands inside the root, so what the parser refuses there is
// refused here too.
void XmlChildStream::checkMarkup(qsizetype begin, qsizetype end)
{
    static constexpr char Open[] = "<r>";
    QByteArray wrapped = Open + m_buffer.sliced(begin, end - begin) + "</r>";
    XmlDoc probe;
    pugi::xml_parse_result result = probe.parsePiece(std::move(wrapped), 0, -1);
    if (result)
        return;
    const QByteArray original = m_buffer.sliced(begin, end - begin);
    result.offset = std::clamp<ptrdiff_t>(result.offset - ptrdiff_t(sizeof(Open) - 1), 0, original.size());
    throw Exception(XmlParseErrorMessage(result, original, m_path, positionOf(begin)));
}

// What follows the root must be sound as well (comments, processing
// instructions, more elements), as the parser of a whole file would have it;
// it is almost always a line end, so it is read at once.
void XmlChildStream::checkTail()
{
    if (m_tailChecked)
        return;
    m_tailChecked = true;
    QByteArray original;
    if (reading(&m_file)) {
        // Read from the file as it stands: after the root the parser reads on
        // past a zero byte, where inside the root it stops.
        if (!m_file.seek(m_bufferFileOffset + m_pos))
            throw Exception(QStringLiteral("Cannot read \"%1\": %2").arg(m_path, m_file.errorString()));
        original = m_file.readAll();
    } else {
        while (readMore()) {
        }
        original = m_buffer.sliced(m_pos);
    }
    XmlDoc probe;
    const pugi::xml_parse_result result = probe.parsePiece(original, 0, -1);
    if (!result && result.status != pugi::status_no_document_element)
        throw Exception(XmlParseErrorMessage(result, original, m_path, positionOf(m_pos)));
    m_bufferFileOffset += m_buffer.size();
    m_buffer.clear();
    m_pos = m_pieceStart = m_counted = 0;
    m_atEnd = true;
}

XmlElement XmlChildStream::nextOfWhole()
{
    if (m_wholeNext == XmlChildren::iterator())
        return XmlElement();
    return *m_wholeNext++;
}

// The piece's document is parsed in place in the buffer, which keeps what
// follows the piece as it is; the next call reads on after the piece once the
// document is let go. Nothing is copied, and a large file is read piece after
// piece in the same memory.
XmlElement XmlChildStream::takeChild(qsizetype begin, qsizetype end)
{
    const qint64 fileOffset = m_bufferFileOffset + begin;
    // The piece's line ends are found before the parse changes its text; a
    // device's are kept, to place an error in the piece.
    const XmlTextPosition deviceStart = reading(&m_file) ? XmlTextPosition() : positionOf(begin);
    if (!reading(&m_file)) {
        lineBreaksOf(QByteArrayView(m_buffer).sliced(begin, end - begin), m_pieceBreaks);
        m_bufferPosition = positionInPiece(deviceStart, m_pieceBreaks, end - begin);
    }
    m_counted = end;
    m_pos = m_pieceStart = end;
    const pugi::xml_parse_result result =
        m_childDoc.document().load_buffer_inplace(m_buffer.data() + begin, size_t(end - begin), PieceParseOptions,
                                                  pugi::encoding_utf8);
    if (!result) {
        // Parsed in place, the piece no longer holds the text as it was: the
        // line of the error is counted in the file, or found among the
        // device's line ends kept before the parse.
        m_childDoc.clear();
        if (!reading(&m_file)) {
            const qsizetype at = std::clamp<qsizetype>(qsizetype(result.offset), 0, end - begin);
            pugi::xml_parse_result there = result;
            there.offset = 0;
            throw Exception(XmlParseErrorMessage(there, {}, m_path, positionInPiece(deviceStart, m_pieceBreaks, at)));
        }
        m_counted = 0;
        const XmlTextPosition start = positionOf(begin);
        m_file.seek(fileOffset);
        const QByteArray original = m_file.read(qint64(result.offset));
        throw Exception(XmlParseErrorMessage(result, original, m_path, start));
    }
    m_nextOfPiece = nextElementSibling(m_childDoc.root().node());
    return m_childDoc.root();
}

// The parser's own verdict on a piece that cannot be delimited (cut short, or
// holding markup no XML has); when it finds the piece itself sound, what is
// missing is the end of an enclosing element.
void XmlChildStream::failPiece(qsizetype begin, qsizetype end)
{
    const QByteArray original = m_buffer.sliced(begin, end - begin);
    XmlDoc probe;
    pugi::xml_parse_result result = probe.parsePiece(original, 0, -1);
    if (result) {
        result.status = pugi::status_end_element_mismatch;
        result.offset = ptrdiff_t(original.size());
    }
    throw Exception(XmlParseErrorMessage(result, original, m_path, positionOf(begin)));
}

void XmlChildStream::failAt(pugi::xml_parse_status status, XmlTextPosition position)
{
    pugi::xml_parse_result result;
    result.status = status;
    result.offset = 0;
    throw Exception(XmlParseErrorMessage(result, {}, m_path, position));
}

XmlTextPosition XmlChildStream::lastBytePosition()
{
    if (m_buffer.size() > m_counted)
        return positionOf(m_buffer.size() - 1);
    // The last byte went out with the last child; unless it ended a line, it
    // stands just before the end.
    XmlTextPosition end = positionOf(m_buffer.size());
    if (end.column > 1)
        --end.column;
    return end;
}
