/*
 * Holds the table that describes each kind of data item by its class name, a function that creates
 * one and the addresses of its field definitions and their count. NewItem goes through the row's
 * creator, so callers can make an item without naming its class.
 */
#include "data/ClassDefs.h"

#include "data/FieldData.h"
#include "data/IntervalData.h"
#include "data/IntervalText.h"
#include "data/PointData.h"

namespace {

template <class T>
std::unique_ptr<TBaseData> createItem()
{
    return std::make_unique<T>();
}

template <class T>
constexpr TDataItemClass itemClass(const char *name)
{
    return {name, &createItem<T>, &T::FDef, &T::FDefCnt};
}

}  // namespace

// Rows are found by position, so their order must follow the index of TQDDataArray; a class that
// serves two positions is listed twice.
const TQDDataArray<TDataItemClass> DataItemClasses = {
    TDataItemClass{"TBaseData", nullptr, &TBaseData::FDef, &TBaseData::FDefCnt},
    itemClass<TEditData>("TEditData"),
    itemClass<TEditData>("TEditData"),
    itemClass<TPointData>("TPointData"),
    itemClass<TIntervalData>("TIntervalData"),
    itemClass<TTmIntervalData>("TTmIntervalData"),
    itemClass<TLithologyData>("TLithologyData"),
    itemClass<TWaterLevelData>("TWaterLevelData"),
    itemClass<TWellConstructionData>("TWellConstructionData"),
    itemClass<TIntervalTextData>("TIntervalTextData"),
    itemClass<TSymbolData>("TSymbolData"),
    itemClass<TPtSymbolData>("TPtSymbolData"),
    itemClass<TPercentData>("TPercentData"),
    itemClass<TOrientationData>("TOrientationData"),
    itemClass<TScaleData>("TScaleData"),
    itemClass<TTadpoleData>("TTadpoleData"),
    itemClass<TFractureData>("TFractureData"),
    itemClass<TFillData>("TFillData"),
    itemClass<THorizLineData>("THorizLineData"),
    itemClass<TBitmapData>("TBitmapData"),
    itemClass<TPointTextData>("TPointTextData"),
    itemClass<TInterbedData>("TInterbedData"),
    itemClass<TIntervalTextData>("TIntervalTextData"),
};

std::unique_ptr<TBaseData> TDataItemClass::NewItem() const
{
    // The first row, TBaseData, has a null creator, so asking it for an item throws instead of
    // calling through null.
    if (!Create)
        throw Exception(QStringLiteral("The header has no data items"));
    return Create();
}
