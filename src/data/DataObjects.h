#pragma once
// The numeric cell of every data table, column definitions, the value row of
// percentage items and the base class of every data item.

#include "data/BaseGridDefs.h"
#include "data/DataDefs.h"
#include "data/DataNumberText.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One numeric cell: a real number, a text typed into a numeric column, no value,
// or a value below the detection limit (which keeps its number but has no text
// form). Text cells hold +Infinity and empty cells NaN in Value, which keeps them
// out of numeric comparisons and depth ranges; code that draws or exports tests
// FloatKind first.
//
// Text is "the text the cell was last set from". Tables hold millions of cells,
// so a cell is 16 bytes: a real cell whose text is exactly the file form of its
// number keeps no copy of the text and gives it back from the number; only other
// texts are stored.
class TFloatValue {
public:
    // A zero-filled cell, as a new object or a new row has it: fkReal, 0, no text.
    TFloatValue() noexcept = default;
    TFloatValue(const TFloatValue &other);
    TFloatValue(TFloatValue &&other) noexcept;
    TFloatValue &operator=(const TFloatValue &other);
    TFloatValue &operator=(TFloatValue &&other) noexcept;
    ~TFloatValue();

    TFloatKind FloatKind() const { return TFloatKind(m_bits & KindMask); }
    double Value() const { return m_value; }
    QString Text() const;
    bool IsReal() const { return FloatKind() == fkReal; }

    // Stores v and the kind. A NaN real or below-detection number becomes an
    // empty cell; fkString stores +Infinity and the number as the user sees it
    // (general format) as Text; fkEmpty stores NaN. Text is left as it was for
    // the other kinds.
    void SetValue(double v, TFloatKind kind);
    // The cell as typed by a user: the user's format first (thousands separators
    // removed), then the invariant one ("," removed). A non-number gives a text
    // cell, an empty text an empty cell. Blanks and control characters around
    // the text count for nothing: a number cell keeps the text as given, a text
    // cell keeps it without them (files cannot carry them), and a text of
    // nothing else gives an empty cell.
    void SetValue(const QString &v);
    // The cell as read from a file: "," removed, the invariant format only;
    // surrounding blanks and control characters as for SetValue.
    void USSetValue(const QString &v);
    // The same from UTF-8 bytes, without building a QString for plain numbers.
    void USSetValue(std::string_view utf8);

    // The text shown to a user: the number in the user's format, the text of a
    // text cell, nothing for empty and below-detection cells.
    QString AsText() const;
    // The text written to files: the number in the invariant general form.
    QString AsUSText() const;
    // AsUSText appended as UTF-8.
    void AppendUSText(std::string &out) const;

    // Low-level changes that keep everything else of the cell as it is.
    void SetFloatKind(TFloatKind kind);
    void SetNumber(double v);

    // Same kind, same number (NaN equal to NaN) and same text.
    bool operator==(const TFloatValue &other) const;

    // Tables kept as columns (TPointColumns) hold a cell as its number and 16
    // bits. Only a cell without a text of its own (no text, or the file form
    // of its number) can be held so: false for any other.
    bool CompactBits(uint16_t &bits) const
    {
        if (!(m_bits & TextFromValue) && (m_bits & PointerMask))
            return false;
        bits = uint16_t(m_bits);
        return true;
    }
    // The cell given by its number and CompactBits.
    void SetCompact(double value, uint16_t bits)
    {
        clearText();
        m_value = value;
        m_bits = bits;
    }
    // The number and compact bits of the cell USSetValue(utf8) makes; false
    // when that cell keeps a text of its own.
    static bool ReadCompact(std::string_view utf8, double &value, uint16_t &bits);
    // The compact bits of a number cell whose text stands in `form` to the
    // file form of its number; form.written must hold.
    static uint16_t WrittenCompactBits(const TWrittenForm &form)
    {
        return uint16_t(fkReal | TextFromValue | (form.pointAdded ? PointAdded : 0) |
                        (uintptr_t(form.zeros) << ZerosShift));
    }

private:
    // m_bits: bits 0-1 the kind, bit 2 "Text is the file form of Value". With
    // bit 2, bit 3 adds a "." to that form and bits 4-9 that many zeros (the
    // fixed decimals of other writers); without it, the rest is a QString*
    // holding any other non-empty text.
    static constexpr uintptr_t KindMask = 3;
    static constexpr uintptr_t TextFromValue = 4;
    static constexpr uintptr_t PointerMask = ~uintptr_t(7);
    static constexpr uintptr_t PointAdded = 8;
    static constexpr int ZerosShift = 4;
    static constexpr uintptr_t ZerosMask = uintptr_t(63) << ZerosShift;
    static_assert((KindMask | TextFromValue | PointAdded | ZerosMask) <= 0xFFFF, "the compact form is 16 bits");

    QString *storedText() const
    {
        return m_bits & TextFromValue ? nullptr : reinterpret_cast<QString *>(m_bits & PointerMask);
    }
    void setKind(TFloatKind kind) { m_bits = (m_bits & ~KindMask) | uintptr_t(kind); }
    // Inline: tables set millions of cells, almost all without a text of their own.
    void clearText()
    {
        if ((m_bits & PointerMask) && !(m_bits & TextFromValue))
            deleteText();
        m_bits &= KindMask;
    }
    void deleteText();
    void setText(const QString &text);
    void setTextFromValue(const TWrittenForm &form = {})
    {
        clearText();
        m_bits |= TextFromValue | (form.pointAdded ? PointAdded : 0) | (uintptr_t(form.zeros) << ZerosShift);
    }
    void setEmptyFromText();
    // A text cell of v without its surroundings, or an empty cell.
    void setTextCell(const QString &v);
    // Before the number changes under a text that is derived from it.
    void pinText();
    void setReal(double v, QStringView text);

    double m_value = 0.0;
    uintptr_t m_bits = 0;
};

// The definition of one column of a data kind.
struct TDataDef {
    bool GrpField = false;  // the column holding each table's own values
    QString Title;
    TColType ColType = ctNumber;
};

// The value cells of one percentage item.
class TRow {
public:
    // Count zero-filled cells (real 0, no text).
    explicit TRow(int count = 0) : Values(size_t(count > 0 ? count : 0)) {}
    int Count() const { return int(Values.size()); }
    TFloatValue &operator[](int index) { return Values.at(size_t(index)); }
    const TFloatValue &operator[](int index) const { return Values.at(size_t(index)); }

    std::vector<TFloatValue> Values;
};

// A column of a kind's table: the title, its cell kind and whether it is the
// table's own value column.
struct TColumnSpec {
    const char *Title;
    TColType ColType = ctNumber;
    bool GrpField = false;
};

// The definition at index of a column table; EListError outside it.
TDataDef ColumnDef(const TColumnSpec *columns, int count, int index);
template <size_t N>
TDataDef ColumnDef(const TColumnSpec (&columns)[N], int index)
{
    return ColumnDef(columns, int(N), index);
}
template <size_t N>
constexpr int ColumnCount(const TColumnSpec (&)[N])
{
    return int(N);
}

// Every data item: one row of a table.
class TBaseData {
public:
    TBaseData() = default;
    virtual ~TBaseData() = default;
    TBaseData(const TBaseData &) = default;
    TBaseData &operator=(const TBaseData &) = default;

    // Gives every field its start value.
    virtual void Reset();
    // IsEmpty is set when the row holds nothing worth keeping; callers drop such rows.
    virtual void Validate(bool &IsEmpty) const = 0;
    bool IsEmpty() const
    {
        bool empty = false;
        Validate(empty);
        return empty;
    }
    // Multiplies the item's depths by the factor.
    virtual void ConvertDepth(double ConversionFactor) = 0;

    // Class-level column definitions; the base has none.
    static TDataDef FDef(int index);
    static int FDefCnt() { return 0; }

    // Tables hold millions of items: they come from pools of small blocks.
    static void *operator new(std::size_t size);
    static void operator delete(void *block, std::size_t size) noexcept;

    // The item's identity within its table, given by AddData; -1 until then.
    int64_t xID = -1;
};
