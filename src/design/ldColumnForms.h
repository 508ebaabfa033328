#pragma once
// Child forms of design-file elements made from a field and a value form, so
// that an item's element is described by one table line per child:
//
//     Child<TldCurve, "MIN", &TldCurve::MinVal>(),
//     Child<TldCurve, "COLOR", &TldCurve::Symbol_color, ColorForm>(),
//
// The value form follows from the field's type (Boolean, integer, real, text,
// pen, brush, font, grid, curve legend, byte, enumeration ordinal); colours,
// which are integers too, name theirs: ColorForm (RED, GREEN and BLUE
// attributes) or ColorNumberForm (the colour value as decimal text).
// A byte or an enumeration is read as an integer of which the low byte is
// kept. A font is read into the field's font, so what the element does not
// hold stays as it was.

#include "design/ldItemElement.h"
#include "resources/GridSettings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// A child name as a template argument.
template <size_t N>
struct ChildName {
    constexpr ChildName(const char (&text)[N]) { std::copy_n(text, N, Text); }
    char Text[N];
};

struct BoolForm {
    static void Read(XmlElement c, bool &v) { v = ReadBool(c); }
    static void Write(XmlElement e, const char *n, bool v) { WriteBoolChild(e, n, v); }
};

struct IntForm {
    static void Read(XmlElement c, int &v) { v = ReadInt(c); }
    static void Write(XmlElement e, const char *n, int v) { WriteIntChild(e, n, v); }
};

// An unsigned integer (text-drawing flags) kept as decimal text.
struct CardinalForm {
    static void Read(XmlElement c, unsigned &v) { v = unsigned(ReadInt(c)); }
    static void Write(XmlElement e, const char *n, unsigned v) { WriteIntChild(e, n, int(v)); }
};

struct RealForm {
    static void Read(XmlElement c, double &v) { v = ReadReal(c); }
    static void Write(XmlElement e, const char *n, double v) { WriteRealChild(e, n, v); }
};

struct TextForm {
    static void Read(XmlElement c, QString &v) { v = ReadText(c); }
    static void Write(XmlElement e, const char *n, const QString &v) { WriteTextChild(e, n, v); }
};

// The name of a data table: blanks around it would name no table, so they are
// dropped on reading, as every dialog drops them from a typed name.
struct TableNameForm {
    static void Read(XmlElement c, QString &v) { v = ReadText(c).trimmed(); }
    static void Write(XmlElement e, const char *n, const QString &v) { WriteTextChild(e, n, v); }
};

struct ColorForm {
    static void Read(XmlElement c, TColor &v) { v = LoadColorFromXML(c); }
    static void Write(XmlElement e, const char *n, TColor v) { WriteColorChild(e, n, v); }
};

// A colour kept as its plain number ("16777215" for white).
struct ColorNumberForm {
    static void Read(XmlElement c, TColor &v) { v = ReadInt(c); }
    static void Write(XmlElement e, const char *n, TColor v) { WriteIntChild(e, n, v); }
};

struct PenForm {
    static void Read(XmlElement c, TldPen &v) { v = LoadPenFromXML(c); }
    static void Write(XmlElement e, const char *n, const TldPen &v) { WritePenChild(e, n, v); }
};

struct BrushForm {
    static void Read(XmlElement c, TldBrush &v) { v = LoadBrushFromXML(c); }
    static void Write(XmlElement e, const char *n, const TldBrush &v) { SaveBrushToXML(e.appendChild(n), v); }
};

struct FontForm {
    static void Read(XmlElement c, TFont &v) { LoadFontFromXML(c, v); }
    static void Write(XmlElement e, const char *n, const TFont &v) { WriteFontChild(e, n, v); }
};

// The grids and the curve legend write their own element (HORZGRID, VERTGRID, LEGEND).
struct HorzGridForm {
    static void Read(XmlElement c, THorzGrid &v) { v.LoadFromXML(c); }
    static void Write(XmlElement e, const char *, const THorzGrid &v) { v.SaveToXML(e); }
};

struct VertGridForm {
    static void Read(XmlElement c, TVertGrid &v) { v.LoadFromXML(c); }
    static void Write(XmlElement e, const char *, const TVertGrid &v) { v.SaveToXML(e); }
};

struct CurveLegendForm {
    static void Read(XmlElement c, TCurveLegend &v) { v.LoadFromXML(c); }
    static void Write(XmlElement e, const char *, const TCurveLegend &v) { v.SaveToXML(e); }
};

// A byte or an enumeration stored as its ordinal; the low byte of the integer read is kept.
template <class T>
struct OrdinalForm {
    static void Read(XmlElement c, T &v) { v = static_cast<T>(uint8_t(ReadInt(c))); }
    static void Write(XmlElement e, const char *n, T v) { WriteIntChild(e, n, int(v)); }
};

template <class T>
struct DefaultForm;
template <>
struct DefaultForm<bool> {
    using type = BoolForm;
};
template <>
struct DefaultForm<int> {
    using type = IntForm;
};
template <>
struct DefaultForm<unsigned> {
    using type = CardinalForm;
};
template <>
struct DefaultForm<double> {
    using type = RealForm;
};
template <>
struct DefaultForm<QString> {
    using type = TextForm;
};
template <>
struct DefaultForm<TldPen> {
    using type = PenForm;
};
template <>
struct DefaultForm<TldBrush> {
    using type = BrushForm;
};
template <>
struct DefaultForm<TFont> {
    using type = FontForm;
};
template <>
struct DefaultForm<THorzGrid> {
    using type = HorzGridForm;
};
template <>
struct DefaultForm<TVertGrid> {
    using type = VertGridForm;
};
template <>
struct DefaultForm<TCurveLegend> {
    using type = CurveLegendForm;
};
template <>
struct DefaultForm<uint8_t> {
    using type = OrdinalForm<uint8_t>;
};

template <class T>
struct FieldOf;
template <class C, class T>
struct FieldOf<T C::*> {
    using type = T;
};

template <auto Member>
using FieldType = typename FieldOf<decltype(Member)>::type;

template <auto Member>
using DefaultFormOf =
    typename std::conditional_t<std::is_enum_v<FieldType<Member>>, std::type_identity<OrdinalForm<FieldType<Member>>>,
                                DefaultForm<FieldType<Member>>>::type;

// The child Name of an item element, read into and written from one field.
template <class Item, ChildName Name, auto Member, class Form = DefaultFormOf<Member>>
constexpr TldChildForm<Item> Child()
{
    return {Name.Text, [](Item &item, XmlElement c) { Form::Read(c, item.*Member); },
            [](const Item &item, XmlElement e) { Form::Write(e, Name.Text, item.*Member); }};
}

// A child that is read into the field but never written (names of older versions).
template <class Item, ChildName Name, auto Member, class Form = DefaultFormOf<Member>>
constexpr TldChildForm<Item> ReadOnlyChild()
{
    return {Name.Text, [](Item &item, XmlElement c) { Form::Read(c, item.*Member); }, nullptr};
}

// A child that is written from the field but not read.
template <class Item, ChildName Name, auto Member, class Form = DefaultFormOf<Member>>
constexpr TldChildForm<Item> WriteOnlyChild()
{
    return {Name.Text, nullptr, [](const Item &item, XmlElement e) { Form::Write(e, Name.Text, item.*Member); }};
}

// The children most columns share.
template <class Item>
constexpr TldChildForm<Item> EntNameChild()
{
    return Child<Item, "ENTNAME", &TldBase::EntName>();
}
template <class Item>
constexpr TldChildForm<Item> GroupChild()
{
    return Child<Item, "GROUP", &TldBase::Group>();
}
