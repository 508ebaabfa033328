#pragma once
// The per-kind tables of the data model, indexed by TQDData: the item class of
// each kind, its display name and image, and the order of the editor's
// "New Data Page" menu.

#include "data/DataObjects.h"

#include <QString>

#include <array>
#include <memory>

// A "class reference" of an item class: makes an item of the class and answers
// its column definitions without an item.
struct TDataItemClass {
    const char *ClassName;
    std::unique_ptr<TBaseData> (*Create)();  // nullptr for the header, which has no items
    TDataDef (*FDef)(int index);             // EListError outside 0..FDefCnt()-1
    int (*FDefCnt)();

    // A new item in its start state; raises for the header kind.
    std::unique_ptr<TBaseData> NewItem() const;
};

extern const TQDDataArray<TDataItemClass> DataItemClasses;

// Page captions, menu captions and default table names of the data editor.
inline constexpr TQDDataArray<const char *> DataTypeNames = {
    "Header",          "Edit Note",    "Edit Text",    "Point Data",    "Interval Data", "Time Data",
    "Lithology",       "Water Levels", "Construction", "Interval Text", "Symbol",        "Point Symbol",
    "Percent",         "Orientation",  "Scale Table",  "Tadpole",       "Fracture",      "Fill Bar",
    "Horizontal Line", "Bitmap",       "Point Text",   "Interbed",      "Vertical Text"};

inline QString DataTypeName(TQDData kind)
{
    return QString::fromLatin1(DataTypeNames[kind]);
}

// Image-list index of each kind's page tab and menu entry; -1: no image.
inline constexpr TQDDataArray<int> DataTypeImages = {-1, 29, 27, 5,  8,  80, 2,  79, 15, 19, 88, 12,
                                                     7,  4,  62, 63, 87, 13, 16, 14, 10, 61, 11};

// The order of the "New Data Page" menu; qdBase stands for a separator.
inline constexpr std::array<TQDData, 26> NewDataPageOrder = {qdNote,         qdText,
                                                             qdIntervalText, qdPointText,
                                                             qdVerticalText, qdBase,
                                                             qdInterval,     qdPoint,
                                                             qdTmInterval,   qdBase,
                                                             qdLithology,    qdPercentage,
                                                             qdInterbed,     qdBase,
                                                             qdBitmap,       qdFill,
                                                             qdFracture,     qdPtSymbol,
                                                             qdSymbol,       qdTadpole,
                                                             qdWaterLevel,   qdWellConstruction,
                                                             qdBase,         qdHorzLine,
                                                             qdOrientation,  qdScales};
