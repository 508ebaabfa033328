#pragma once
// How every design item reads and writes its element of the design file.
//
// Reading visits the element's children in document order and compares each
// name without regard to case with the names the item knows; other children
// are ignored and a repeated child overwrites the earlier value. "LOCATION"
// is read into Location and LocID (integer design units, or decimal inches
// when the item's QD8 is false); an element without it is not loaded.
//
// Writing adds one element named by the item's tag, "LOCATION" first, then
// the item's children in its table order. An Exception raised while writing
// is raised again with ": saving " and the tag appended to its message.
//
// Value forms: Booleans "true"/"false" (read in any case, or as a number;
// other text raises EConvertError); integers as decimal text (other text
// raises EConvertError); reals with up to nine decimals in the invariant
// format with thousands separators ("1,500.0"), read with the separators
// dropped, and UnreadableReal for text that is no number (kept as read:
// every use of such a value neutralises it); texts as the element's text.

#include "design/ldBaseObj.h"
#include "platform/XmlDoc.h"
#include "resources/XmlHelpers.h"

#include <QString>

#include <array>

// The value a real takes when its text is no number.
inline constexpr double UnreadableReal = -1.7e308;

void WriteTextChild(XmlElement parent, const char *name, const QString &value);
QString ReadText(XmlElement child);
void WriteBoolChild(XmlElement parent, const char *name, bool value);
bool ReadBool(XmlElement child);
void WriteIntChild(XmlElement parent, const char *name, int value);
int ReadInt(XmlElement child);
void WriteRealChild(XmlElement parent, const char *name, double value);
double ReadReal(XmlElement child);
void WriteColorChild(XmlElement parent, const char *name, TColor value);
void WritePenChild(XmlElement parent, const char *name, const TldPen &pen);
void WriteFontChild(XmlElement parent, const char *name, const TFont &font);
// A rectangle in the form of LOCATION (margins), with the item's section number.
void WriteRectChild(XmlElement parent, const char *name, const TRect &rect, TLocId loc);
// Reads a LOCATION-form rectangle; its LOCID is ignored.
TRect ReadRect(XmlElement child, bool QD8);

// One child of an item element: its name, how it is read (nullptr: recognised
// and ignored) and how it is appended to the item's element (nullptr: never written).
template <class Item>
struct TldChildForm {
    const char *Name;
    void (*Read)(Item &item, XmlElement child);
    void (*Write)(const Item &item, XmlElement element);
};

// The children of a kind that writes some children before those it shares with another.
template <class Item, size_t A, size_t B>
constexpr std::array<TldChildForm<Item>, A + B> ConcatForms(const std::array<TldChildForm<Item>, A> &first,
                                                            const std::array<TldChildForm<Item>, B> &second)
{
    std::array<TldChildForm<Item>, A + B> result{};
    for (size_t i = 0; i < A; ++i)
        result[i] = first[i];
    for (size_t i = 0; i < B; ++i)
        result[A + i] = second[i];
    return result;
}

// LOCATION into the item.
void ReadItemLocation(TldBase &item, XmlElement child);
void WriteItemLocation(const TldBase &item, XmlElement element);
// Raises the exception again with ": saving <tag>" appended.
[[noreturn]] void RaiseSavingError(const std::exception &e, const char *tag);

template <class Item, size_t N>
bool LoadItemElement(Item &item, XmlElement node, const std::array<TldChildForm<Item>, N> &children)
{
    bool located = false;
    for (XmlElement child : node.children()) {
        if (child.nameIs("LOCATION")) {
            ReadItemLocation(item, child);
            item.LocationRead();
            located = true;
            continue;
        }
        for (const TldChildForm<Item> &form : children) {
            if (child.nameIs(form.Name)) {
                if (form.Read)
                    form.Read(item, child);
                break;
            }
        }
    }
    return located;
}

template <class Item, size_t N>
bool SaveItemElement(const Item &item, XmlElement node, const char *tag,
                     const std::array<TldChildForm<Item>, N> &children)
{
    try {
        XmlElement element = node.appendChild(tag);
        WriteItemLocation(item, element);
        for (const TldChildForm<Item> &form : children) {
            if (form.Write)
                form.Write(item, element);
        }
    } catch (const Exception &e) {
        RaiseSavingError(e, tag);
    }
    return true;
}
