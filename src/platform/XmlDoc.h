#pragma once
// A thin layer over pugixml for the program's XML files (data, design, pattern
// library, batch and option files).
//
// Reading follows the files' rules: element and attribute names are found
// without regard to (ASCII) case, the first match in document order wins, a
// missing value takes the caller's default, numbers use the invariant '.' form,
// and an element's text is all its text and CDATA children joined, so a CDATA
// block split into several sections reads whole. Values are views into the
// parsed document (no copy) until the caller asks for a QString, which keeps
// reading files of a hundred megabytes fast.
//
// Writing produces UTF-8 with the XML declaration, indented one TAB per level
// with CR LF line ends unless the caller asks otherwise, and is saved through
// the atomic save of Paths.h so a failed save never damages the old file.

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// ---------------------------------------------------------------------------
// Names and value text forms
// ---------------------------------------------------------------------------
// True when name equals wanted, ASCII letters compared without regard to case.
bool XmlNameIs(const char *name, std::string_view wanted);

// Invariant number forms; surrounding blanks are allowed, the rest must be the
// whole number. Integers are decimal with an optional sign; floats use '.' and
// an optional exponent and must be finite. A Boolean is "true" or "false" in any
// case, or an integer (0 false, anything else true).
std::optional<int64_t> XmlParseInt(std::string_view text);
std::optional<double> XmlParseFloat(std::string_view text);
std::optional<bool> XmlParseBool(std::string_view text);

std::string XmlIntText(int64_t value);
const char *XmlBoolText(bool value);  // "true" / "false"
// At most significantDigits significant digits, '.' as decimal point, trailing
// zeros dropped, no leading zero below 1 (".5", "-.25"); exponent form ("E" and
// the exponent, no '+') below 0.01 and from 10^(significantDigits + 2) up: a
// small value drops trailing zeros ("1E-3"), a large one keeps every digit
// ("2.5000000E12" with 8 digits). "0" for zero; "NAN", "INF", "-INF" for the
// values that are no number (never read back as numbers).
std::string XmlFloatText(double value, int significantDigits = 15);

// Where a piece of a larger text starts (1-based, columns in bytes), so an
// error in the piece is reported at its place in the whole.
struct XmlTextPosition {
    qint64 line = 1;
    qint64 column = 1;
};

// The message of a failed parse: the source, the reason, and the line and
// column of the error. parsed holds the parsed bytes as they were before
// parsing (at least up to the error), the first of them at start.
QString XmlParseErrorMessage(const pugi::xml_parse_result &result, QByteArrayView parsed, const QString &sourceName,
                             XmlTextPosition start = {});

// True when a document beginning with head is UTF-8 as it stands: no byte-order
// mark or zero bytes of UTF-16/32, and no legacy code page declared.
bool XmlIsPlainUtf8(QByteArrayView head);

// Character references (&#233; &#xE9;) and the five predefined entities
// (&amp; &lt; &gt; &quot; &apos;) turned into their characters; anything else
// is left as it is.
QString XmlUnescape(const QString &text);

// ---------------------------------------------------------------------------
// XmlValue: a text found in a document, or nothing
// ---------------------------------------------------------------------------
class XmlValue {
public:
    XmlValue() = default;                      // not present
    static XmlValue viewOf(const char *text);  // present unless text is null; not copied
    static XmlValue owning(std::string text);  // present, holds its text

    bool present() const { return m_present; }
    std::string_view view() const;  // empty when not present

    QString toString(const QString &defaultValue = {}) const;
    // Missing or unreadable: the default.
    int toInt(int defaultValue) const;
    int64_t toInt64(int64_t defaultValue) const;
    double toDouble(double defaultValue) const;
    bool toBool(bool defaultValue) const;
    // Missing: the default; present but unreadable (an empty text included):
    // EConvertError "'<text>' is not a valid integer value" (floating point value,
    // boolean value).
    int toIntChecked(int defaultValue) const;
    double toDoubleChecked(double defaultValue) const;
    bool toBoolChecked(bool defaultValue) const;

private:
    const char *m_text = nullptr;
    std::string m_own;
    bool m_present = false;
    bool m_owned = false;
};

// ---------------------------------------------------------------------------
// XmlElement: a cheap handle on one element (copy it freely)
// ---------------------------------------------------------------------------
class XmlElement;

// Element children, optionally only those of one name (ignoring case). The
// name is not copied: it must outlive the loop (literals always do).
class XmlChildren {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = XmlElement;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = XmlElement;

        iterator() = default;
        iterator(pugi::xml_node node, std::string_view name) : m_node(node), m_name(name) { skipOthers(); }
        XmlElement operator*() const;
        iterator &operator++()
        {
            m_node = m_node.next_sibling();
            skipOthers();
            return *this;
        }
        iterator operator++(int)
        {
            iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const iterator &other) const { return m_node == other.m_node; }

    private:
        void skipOthers();
        pugi::xml_node m_node;
        std::string_view m_name;
    };

    XmlChildren(pugi::xml_node parent, std::string_view name) : m_parent(parent), m_name(name) {}
    iterator begin() const { return iterator(m_parent.first_child(), m_name); }
    iterator end() const { return iterator(); }
    int count() const;

private:
    pugi::xml_node m_parent;
    std::string_view m_name;
};

class XmlElement {
public:
    XmlElement() = default;
    explicit XmlElement(pugi::xml_node node) : m_node(node) {}

    bool isNull() const { return m_node.type() != pugi::node_element; }
    explicit operator bool() const { return !isNull(); }
    pugi::xml_node node() const { return m_node; }
    bool operator==(const XmlElement &other) const { return m_node == other.m_node; }

    const char *name() const { return m_node.name(); }
    QString nameString() const { return QString::fromUtf8(m_node.name()); }
    bool nameIs(std::string_view wanted) const { return XmlNameIs(m_node.name(), wanted); }
    XmlElement parent() const { return XmlElement(m_node.parent()); }

    // --- reading: names ignore ASCII case, the first match wins ---
    XmlElement child(std::string_view name) const;
    XmlElement firstChild() const;  // the first element child of any name
    XmlChildren children(std::string_view name = {}) const { return XmlChildren(m_node, name); }
    bool hasAttr(std::string_view name) const { return bool(findAttr(name)); }
    XmlValue attr(std::string_view name) const;
    // The element's own text: its text and CDATA children joined (present and
    // empty for an element without text).
    XmlValue text() const;
    // The text of the first child element of that name.
    XmlValue childText(std::string_view name) const;
    // A named value: an attribute of that name, else the first child element of
    // that name (attributes come first in document order).
    XmlValue value(std::string_view name) const;

    // --- writing ---
    XmlElement appendChild(const char *name);
    // Sets an attribute, replacing one whose name matches ignoring case (so a
    // later read sees the new value); a new one goes after the others.
    void setAttr(const char *name, const char *utf8);
    void setAttr(const char *name, const std::string &utf8) { setAttr(name, utf8.c_str()); }
    void setAttr(const char *name, const QString &text) { setAttr(name, text.toUtf8().constData()); }
    void setAttrInt(const char *name, int64_t value) { setAttr(name, XmlIntText(value)); }
    void setAttrFloat(const char *name, double value, int significantDigits = 15)
    {
        setAttr(name, XmlFloatText(value, significantDigits));
    }
    void setAttrBool(const char *name, bool value) { setAttr(name, XmlBoolText(value)); }
    // Replaces the element's text and CDATA children with one text node.
    void setText(const char *utf8);
    void setText(const std::string &utf8) { setText(utf8.c_str()); }
    void setText(const QString &text) { setText(text.toUtf8().constData()); }
    // Replaces the element's text and CDATA children with a CDATA section; text
    // holding "]]>" is written as consecutive sections that read back whole.
    void setCData(const char *utf8);
    void setCData(const QString &text) { setCData(text.toUtf8().constData()); }
    // A new child element holding a text.
    XmlElement appendTextChild(const char *name, const QString &text);
    XmlElement appendTextChild(const char *name, const char *utf8);
    XmlElement appendTextChild(const char *name, const std::string &utf8)
    {
        return appendTextChild(name, utf8.c_str());
    }
    void removeChildren();

private:
    pugi::xml_attribute findAttr(std::string_view name) const;
    void removeTextChildren();

    pugi::xml_node m_node;
};

inline XmlElement XmlChildren::iterator::operator*() const
{
    return XmlElement(m_node);
}

// ---------------------------------------------------------------------------
// XmlDoc: one document
// ---------------------------------------------------------------------------
struct XmlWriteOptions {
    bool declaration = true;              // <?xml version="1.0" encoding="..."?>
    std::string encodingLabel = "utf-8";  // empty: a declaration without encoding
    bool indent = true;                   // false: everything on one line
    std::string indentText = "\t";
    std::string lineEnd = "\r\n";
};

class XmlDoc {
public:
    XmlDoc();
    ~XmlDoc();
    XmlDoc(XmlDoc &&other) noexcept;
    XmlDoc &operator=(XmlDoc &&other) noexcept;

    // Parse a whole document, replacing the current one. Errors raise Exception
    // naming the source, the reason, and its line and column. A document
    // without a root element is an error.
    void loadFile(const QString &path);
    void loadBytes(const QByteArray &bytes, const QString &sourceName = {});
    static XmlDoc fromFile(const QString &path);
    static XmlDoc fromBytes(const QByteArray &bytes, const QString &sourceName = {});

    XmlElement root() const;
    // Empties the document and gives it a new root element.
    XmlElement resetRoot(const char *name);
    void clear();

    QByteArray toBytes(const XmlWriteOptions &options = {}) const;
    // Through SaveFileAtomic: the old file survives any failure.
    void saveFile(const QString &path, const XmlWriteOptions &options = {}) const;

    // The compact binary form kept inside other files (libraries embedded in
    // compiled logs): the magic "QXML", a version number, the text's length and
    // the zlib-compressed UTF-8 text. Damaged or foreign data raises Exception.
    QByteArray toBinary() const;
    void loadBinary(const QByteArray &data, const QString &sourceName = {});

    // Takes text over and parses its UTF-8 bytes [begin, end) in place, for a
    // reader that hands over one piece of a large file at a time. A syntax error
    // leaves the document empty and is returned, not raised (the text, changed in
    // place, can no longer tell where the error is). A fragment may hold
    // several elements side by side, the first of them the root.
    pugi::xml_parse_result parsePiece(QByteArray text, qsizetype begin, qsizetype end, bool fragment = false);

    pugi::xml_document &document() { return *m_doc; }
    const pugi::xml_document &document() const { return *m_doc; }

private:
    pugi::xml_parse_result parseInPlace(QByteArray text);
    pugi::xml_parse_result parseRange(QByteArray text, qsizetype begin, qsizetype end, pugi::xml_encoding encoding,
                                      unsigned extraOptions = 0);

    std::unique_ptr<pugi::xml_document> m_doc;
    QByteArray m_text;  // the parsed text; the document points into it
};
