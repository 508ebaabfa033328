#pragma once
// Streams the data file's XML straight into its file, so that saving a module of
// millions of rows needs no document tree and no second copy of the text.
//
// What it writes reads back identically in any XML reader: text escapes "&",
// "<" and ">", writes CR as a character reference (a literal CR would be read as
// part of a line end and lost), writes a text made only of blanks with character
// references (readers drop blank-only text between elements), and replaces the
// control characters XML 1.0 cannot carry with a blank. A CDATA section holding
// "]]>" is split across consecutive sections that read back as one text.

#include <QString>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TDataXmlWriter {
public:
    // The sink receives the text in pieces; it is called when the buffer is full
    // and by Flush.
    using TSink = std::function<void(const char *data, size_t size)>;

    explicit TDataXmlWriter(TSink sink);
    ~TDataXmlWriter();
    TDataXmlWriter(const TDataXmlWriter &) = delete;
    TDataXmlWriter &operator=(const TDataXmlWriter &) = delete;

    // <?xml version="1.0" encoding="utf-8"?>
    void Declaration();
    // Opens an element; attributes are name/value pairs, already valid XML text.
    void Open(const char *name, std::initializer_list<std::pair<const char *, const char *>> attributes = {});
    void Close();
    // <name>text</name>
    void TextElement(const char *name, std::string_view utf8);
    void TextElement(const char *name, const QString &text);
    // <name><![CDATA[text]]></name> written in place: BeginCData opens the
    // element and the section and hands out the buffer the section's text is
    // appended to; EndCData closes them.
    std::string &BeginCData(const char *name);
    void EndCData();
    // Hands everything written so far to the sink.
    void Flush();

    static constexpr size_t FlushSize = 1 << 22;

private:
    void newLine();
    void indent();
    void appendEscaped(std::string_view utf8);
    void maybeFlush();

    TSink m_sink;
    std::string m_buffer;
    std::vector<const char *> m_open;  // names of the open elements
    const char *m_cdataName = nullptr;
    size_t m_cdataStart = 0;
};

// The text with every character below a blank (TAB, CR and LF included)
// replaced by a blank: cells of row data, whose lines and fields those
// characters delimit.
void AppendOneLine(std::string &out, std::string_view utf8);
