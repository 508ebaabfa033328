#pragma once
// What every writer of the log compiler takes from its design item the same
// way: the section and place of the new compiled object, and a design pen
// turned into the object's pen.

#include "design/ldBaseObj.h"
#include "log/QDGraphics.h"
#include "resources/XmlHelpers.h"

#include <memory>

// The pen's style, colour and width; the wave amplitude is a column setting
// of its own where a column has one.
TPen PenOf(const TldPen &Pen);

// Gives an object its item's section and its item's Location as the bound
// rectangle, unchanged (a header line keeps its direction in it).
void PlaceLikeItem(TQDBase &Object, const TldBase &Item);

// A new compiled object of the class, placed like its item.
template <class Object>
std::unique_ptr<Object> PlacedObject(const TldBase &Item)
{
    auto object = std::make_unique<Object>();
    PlaceLikeItem(*object, Item);
    return object;
}

// A new compiled text column placed like its item, with the frame, font and
// text margin of its item: the settings every text column takes as they are.
template <class Object, class Item>
std::unique_ptr<Object> PlacedTextColumn(const Item &TextItem)
{
    auto column = PlacedObject<Object>(TextItem);
    column->Border = TextItem.Border;
    column->Font = TextItem.Font;
    column->Margin = TextItem.Margin;
    return column;
}
