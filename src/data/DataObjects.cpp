/*
 * Holds a table cell as a double plus a word of bits. The bits carry the cell's kind and its text,
 * either as a pointer to an owned string or as flags from which the text is rebuilt out of the
 * number. The setters parse local, invariant or UTF-8 text and pick one of the two, so a number
 * already in the written form needs no string. Code that changes the number but keeps the text has
 * to pin a rebuilt text first. The remaining functions describe columns with a bounds check and
 * take the memory of row items from a pool.
 */
#include "data/DataObjects.h"

#include "data/DataNumberText.h"
#include "data/ItemPool.h"
#include "data/ObjectList.h"
#include "platform/Encoding.h"
#include "shell/HXStrings.h"

#include <cmath>
#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Infinity = std::numeric_limits<double>::infinity();

// The text as Latin-1 bytes when it is short plain ASCII.
bool asciiBytes(QStringView text, char *buffer, size_t capacity, size_t &length)
{
    // Checked before the loop, so the buffer cannot overrun; no terminator is written, and length
    // is set only on success.
    if (size_t(text.size()) > capacity)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80)
            return false;
        buffer[i] = char(c);
    }
    length = size_t(text.size());
    return true;
}

QString withoutChar(const QString &text, QChar c)
{
    if (!text.contains(c))
        return text;
    QString result = text;
    result.remove(c);
    return result;
}

// Blanks and control characters around a cell's text are not part of its
// value: a number may have blanks around it, files write control characters
// as blanks, and the row form of a file drops both at the ends of a line.
// Treating them alike everywhere keeps a written cell reading back the same.
QStringView withoutSurroundings(QStringView text)
{
    auto outside = [](QChar c) { return c.unicode() < 0x20 || c.isSpace(); };
    while (!text.isEmpty() && outside(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && outside(text.back()))
        text.chop(1);
    return text;
}

// The number of a text once the separator is removed, parsed in the format.
bool parseCellNumber(const QString &text, QChar separator, const TFormatSettings &settings, double &number)
{
    // The separator goes wherever it stands, without a check of the groups: with a comma, "1,2,3"
    // reads as 123.
    const QString bare = withoutChar(text, separator);
    return TryStrToFloat(withoutSurroundings(bare).toString(), number, settings);
}

}  // namespace

// ---------------------------------------------------------------------------
// TFloatValue
// ---------------------------------------------------------------------------

TFloatValue::TFloatValue(const TFloatValue &other) : m_value(other.m_value), m_bits(other.m_bits)
{
    // The copied bits still hold the other cell's pointer; a string of its own replaces it, or
    // both destructors would free the same one.
    if (const QString *text = other.storedText())
        m_bits = (other.m_bits & ~PointerMask) | reinterpret_cast<uintptr_t>(new QString(*text));
}

TFloatValue::TFloatValue(TFloatValue &&other) noexcept : m_value(other.m_value), m_bits(other.m_bits)
{
    // The string now belongs to this cell; the source keeps its number and kind.
    other.m_bits &= ~PointerMask;
}

TFloatValue &TFloatValue::operator=(const TFloatValue &other)
{
    if (this != &other) {
        // Copying first means that a failed allocation leaves this cell as it was.
        TFloatValue copy(other);
        *this = std::move(copy);
    }
    return *this;
}

TFloatValue &TFloatValue::operator=(TFloatValue &&other) noexcept
{
    if (this != &other) {
        delete storedText();
        m_value = other.m_value;
        m_bits = other.m_bits;
        other.m_bits &= ~PointerMask;
    }
    return *this;
}

TFloatValue::~TFloatValue()
{
    delete storedText();
}

void TFloatValue::deleteText()
{
    // Leaves m_bits alone, so the caller must clear or replace the pointer bits.
    delete storedText();
}

void TFloatValue::setText(const QString &text)
{
    clearText();
    if (!text.isEmpty())
        m_bits |= reinterpret_cast<uintptr_t>(new QString(text));
}

void TFloatValue::pinText()
{
    // A rebuilt text follows m_value. Stored as a string, it survives a change of the number: a
    // cell read from "12.50" still has that text after SetNumber(13).
    if (m_bits & TextFromValue)
        setText(Text());
}

QString TFloatValue::Text() const
{
    if (const QString *text = storedText())
        return *text;
    if (m_bits & TextFromValue) {
        // "12.50" is kept as 12.5 with one zero, "3.000" as 3 with the added point and three
        // zeros.
        QString text = USFloatText(m_value);
        if (m_bits & PointAdded)
            text += u'.';
        if (const int zeros = int((m_bits & ZerosMask) >> ZerosShift))
            text += QString(zeros, u'0');
        return text;
    }
    return QString();
}

void TFloatValue::SetFloatKind(TFloatKind kind)
{
    setKind(kind);
}

void TFloatValue::SetNumber(double v)
{
    pinText();
    m_value = v;
}

void TFloatValue::SetValue(double v, TFloatKind kind)
{
    // Only the fkString case below replaces the text; the other kinds keep the earlier one.
    pinText();
    m_value = v;
    setKind(kind);
    switch (kind) {
    case fkReal:
    case fkBelowDetection:
        if (std::isnan(v))
            setKind(fkEmpty);
        break;
    case fkString:
        m_value = Infinity;
        setText(FloatToStr(v, LocalFormatSettings()));
        break;
    case fkEmpty:
        m_value = NaN;
        break;
    }
}

// A real cell set from a text; keeps the text or marks it as the number's own form.
void TFloatValue::setReal(double v, QStringView text)
{
    m_value = v;
    setKind(fkReal);
    char bytes[32];
    size_t length = 0;
    double check = 0;
    TWrittenForm form;
    // The check against v matters where the local format reads the text differently: with "." as
    // thousands separator "1.234" gives 1234, but the file form gives 1.234, so the text has to be
    // stored.
    if (asciiBytes(text, bytes, sizeof bytes, length) && ParseFileNumber({bytes, length}, check, form) &&
        form.written && check == v)
        setTextFromValue(form);
    else
        setText(text.toString());
}

void TFloatValue::setEmptyFromText()
{
    clearText();
    m_value = NaN;
    setKind(fkEmpty);
}

void TFloatValue::setTextCell(const QString &v)
{
    const QStringView text = withoutSurroundings(v);
    if (text.isEmpty()) {
        setEmptyFromText();
        return;
    }
    setText(text.size() == v.size() ? v : text.toString());
    m_value = Infinity;
    setKind(fkString);
}

void TFloatValue::SetValue(const QString &v)
{
    // Every new row clears its cells this way: no format needs to be asked.
    if (v.isEmpty()) {
        setEmptyFromText();
        return;
    }
    const TFormatSettings &local = LocalFormatSettings();
    double number = 0;
    // The local format goes first: where the comma is the decimal separator, "1,5" is 1.5, while
    // the second reading would drop the comma and give 15.
    if (parseCellNumber(v, local.ThousandSeparator, local, number) ||
        parseCellNumber(v, u',', USFormatSettings(), number)) {
        setReal(number, v);
        return;
    }
    setTextCell(v);
}

void TFloatValue::USSetValue(const QString &v)
{
    double number = 0;
    if (parseCellNumber(v, u',', USFormatSettings(), number)) {
        setReal(number, v);
        return;
    }
    setTextCell(v);
}

bool TFloatValue::ReadCompact(std::string_view utf8, double &value, uint16_t &bits)
{
    if (utf8.empty()) {
        value = NaN;
        bits = fkEmpty;
        return true;
    }
    TWrittenForm form;
    // On false, value may already be overwritten, while bits is untouched.
    if (!ParseFileNumber(utf8, value, form) || !form.written)
        return false;
    bits = WrittenCompactBits(form);
    return true;
}

void TFloatValue::USSetValue(std::string_view utf8)
{
    double number = 0;
    uint16_t bits = 0;
    if (ReadCompact(utf8, number, bits)) {
        SetCompact(number, bits);
        return;
    }
    TWrittenForm form;
    // Reached by numbers not in the written form, such as "007": the value is 7 and the text is
    // kept. "1,234" fails here too and goes to the QString overload, which drops the comma.
    if (ParseFileNumber(utf8, number, form)) {
        m_value = number;
        setKind(fkReal);
        setText(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
        return;
    }
    USSetValue(Utf8Text(QByteArrayView(utf8.data(), qsizetype(utf8.size()))));
}

QString TFloatValue::AsText() const
{
    switch (FloatKind()) {
    case fkReal:
        // Formatted from the number, not from the kept text, so "12.50" loses its last zero here.
        return FloatToStr(m_value, LocalFormatSettings());
    case fkString:
        return Text();
    case fkEmpty:
    case fkBelowDetection:
        break;
    }
    return QString();
}

QString TFloatValue::AsUSText() const
{
    switch (FloatKind()) {
    case fkReal:
        return USFloatText(m_value);
    case fkString:
        return Text();
    case fkEmpty:
    case fkBelowDetection:
        break;
    }
    return QString();
}

void TFloatValue::AppendUSText(std::string &out) const
{
    switch (FloatKind()) {
    case fkReal:
        AppendUSFloat(out, m_value);
        break;
    case fkString:
        out += Text().toStdString();
        break;
    case fkEmpty:
    case fkBelowDetection:
        break;
    }
}

bool TFloatValue::operator==(const TFloatValue &other) const
{
    if (FloatKind() != other.FloatKind())
        return false;
    // NaN differs from itself, so without this test two empty cells would never be equal. The
    // texts count as well: "12.5" and "12.50" are different cells.
    const bool sameNumber = (std::isnan(m_value) && std::isnan(other.m_value)) || m_value == other.m_value;
    return sameNumber && Text() == other.Text();
}

// ---------------------------------------------------------------------------
// Columns and the item base
// ---------------------------------------------------------------------------

TDataDef ColumnDef(const TColumnSpec *columns, int count, int index)
{
    if (index < 0 || index >= count)
        throw EListError::OutOfBounds(index);
    const TColumnSpec &spec = columns[index];
    return TDataDef{spec.GrpField, QString::fromLatin1(spec.Title), spec.ColType};
}

void TBaseData::Reset()
{
    xID = -1;
}

void *TBaseData::operator new(std::size_t size)
{
    // Derived items inherit this pair, so size is that of the whole object, and Release is given
    // the size along with the block.
    return ItemPool::Allocate(size);
}

void TBaseData::operator delete(void *block, std::size_t size) noexcept
{
    ItemPool::Release(block, size);
}

TDataDef TBaseData::FDef(int index)
{
    // The base has no columns, so every index is out of bounds.
    throw EListError::OutOfBounds(index);
}
