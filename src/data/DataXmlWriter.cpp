/*
 * Builds XML text in one growing buffer and hands it to a sink in large pieces. A stack of open
 * element names gives both the indentation and the closing tags. Leaf elements are written whole,
 * while a CDATA section lends the buffer itself to the caller until it is closed. The size test
 * runs only after a closing tag, so automatic flushes do not split a section. Calls must be
 * balanced, and a last Flush must follow the last Close.
 */
#include "data/DataXmlWriter.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

namespace {

constexpr std::string_view LineEnd = "\r\n";

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

void AppendOneLine(std::string &out, std::string_view utf8)
{
    // Only the bytes added here are changed; line ends already in the buffer must stay.
    const size_t start = out.size();
    out.append(utf8);
    for (size_t i = start; i < out.size(); ++i)
        if (static_cast<unsigned char>(out[i]) < 0x20)
            out[i] = ' ';
}

TDataXmlWriter::TDataXmlWriter(TSink sink) : m_sink(std::move(sink))
{
    m_buffer.reserve(FlushSize + 4096);
}

// Does not flush: text still in the buffer is lost unless Flush was called before.
TDataXmlWriter::~TDataXmlWriter() = default;

void TDataXmlWriter::Declaration()
{
    m_buffer += "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
}

void TDataXmlWriter::newLine()
{
    if (!m_buffer.empty())
        m_buffer += LineEnd;
}

void TDataXmlWriter::indent()
{
    m_buffer.append(m_open.size(), '\t');
}

void TDataXmlWriter::Open(const char *name, std::initializer_list<std::pair<const char *, const char *>> attributes)
{
    newLine();
    indent();
    m_buffer += '<';
    m_buffer += name;
    for (const auto &[attrName, attrValue] : attributes) {
        m_buffer += ' ';
        m_buffer += attrName;
        m_buffer += "=\"";
        m_buffer += attrValue;
        m_buffer += '"';
    }
    m_buffer += '>';
    // Pushed after indent, so the tag stands at its parent's depth. Only the pointer is kept, so
    // the name must live until Close.
    m_open.push_back(name);
}

void TDataXmlWriter::Close()
{
    // Needs an open element, since back() on an empty vector is undefined. Popping before indent
    // lines the closing tag up with its opening tag.
    const char *name = m_open.back();
    m_open.pop_back();
    newLine();
    indent();
    m_buffer += "</";
    m_buffer += name;
    m_buffer += '>';
    maybeFlush();
}

void TDataXmlWriter::appendEscaped(std::string_view utf8)
{
    // Blank-only text would be dropped by readers as layout white space.
    // Control characters are written as blanks, so they count as blanks here.
    const bool onlyBlanks = std::all_of(utf8.begin(), utf8.end(),
                                        [](char c) { return isBlank(c) || static_cast<unsigned char>(c) < 0x20; });
    for (const char c : utf8) {
        switch (c) {
        case '&':
            m_buffer += "&amp;";
            break;
        case '<':
            m_buffer += "&lt;";
            break;
        case '>':
            m_buffer += "&gt;";
            break;
        case '\r':
            m_buffer += "&#13;";
            break;
        case '\n':
            m_buffer += onlyBlanks ? "&#10;" : "\n";
            break;
        case '\t':
            m_buffer += onlyBlanks ? "&#9;" : "\t";
            break;
        case ' ':
            m_buffer += onlyBlanks ? "&#32;" : " ";
            break;
        default:
            // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative
            // and turn into blanks.
            if (static_cast<unsigned char>(c) < 0x20)
                m_buffer += onlyBlanks ? "&#32;" : " ";
            else
                m_buffer += c;
            break;
        }
    }
}

void TDataXmlWriter::TextElement(const char *name, std::string_view utf8)
{
    newLine();
    indent();
    m_buffer += '<';
    m_buffer += name;
    m_buffer += '>';
    appendEscaped(utf8);
    m_buffer += "</";
    m_buffer += name;
    m_buffer += '>';
    maybeFlush();
}

void TDataXmlWriter::TextElement(const char *name, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    TextElement(name, std::string_view(utf8.constData(), size_t(utf8.size())));
}

// Until EndCData, append only through the returned reference: a Flush in between would empty the
// buffer and leave m_cdataStart pointing past its end.
std::string &TDataXmlWriter::BeginCData(const char *name)
{
    newLine();
    indent();
    m_buffer += '<';
    m_buffer += name;
    m_buffer += "><![CDATA[";
    m_cdataName = name;
    m_cdataStart = m_buffer.size();
    return m_buffer;
}

void TDataXmlWriter::EndCData()
{
    // Searching in place first spares the usual section, which has no "]]>", a copy of its text.
    size_t end = m_buffer.find("]]>", m_cdataStart);
    if (end != std::string::npos) {
        // "]]" closes one section and ">" starts the next.
        const std::string text = m_buffer.substr(m_cdataStart);
        m_buffer.resize(m_cdataStart);
        size_t start = 0;
        // For "a]]>b" the first pass writes "a]]" and the section break, then start is 3 and the
        // rest, ">b", follows.
        for (end = text.find("]]>"); end != std::string::npos; end = text.find("]]>", start)) {
            m_buffer.append(text, start, end + 2 - start);
            m_buffer += "]]><![CDATA[";
            start = end + 2;
        }
        m_buffer.append(text, start);
    }
    m_buffer += "]]></";
    m_buffer += m_cdataName;
    m_buffer += '>';
    m_cdataName = nullptr;
    maybeFlush();
}

void TDataXmlWriter::maybeFlush()
{
    if (m_buffer.size() >= FlushSize)
        Flush();
}

void TDataXmlWriter::Flush()
{
    if (m_buffer.empty())
        return;
    // The sink must use or copy the bytes during the call, as the buffer is cleared right after
    // it.
    m_sink(m_buffer.data(), m_buffer.size());
    m_buffer.clear();
}
