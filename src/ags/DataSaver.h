#pragma once
// Row converters of the AGS import: one per data kind, each turning one
// mapped row (program field name = transformed AGS cell) into one data item
// appended to a data list. Numbers are read in the import's number format;
// keywords the import's keyword table lacks are added to it.

#include "data/DataDefs.h"
#include "platform/Compat.h"

#include <QString>
#include <QStringList>

#include <memory>

class TBaseDataList;
class TFloatValue;
class TKeyList;

// One row: "name=value" lines, names unique, no empty values.
using TAgsRow = QStringList;

class TSaveCustom {
public:
    TSaveCustom() = default;
    virtual ~TSaveCustom() = default;
    TSaveCustom(const TSaveCustom &) = delete;
    TSaveCustom &operator=(const TSaveCustom &) = delete;

    // Appends exactly one item to WorkList (the header kind appends none).
    virtual void WriteData(const TAgsRow &LineData, TBaseDataList &WorkList, const TFormatSettings &FmtSettings);

protected:
    // S read as a number in fSettings; a text that is none is kept as the
    // cell's text (an empty one leaves the cell empty), never taken for 0.
    void SetFloat(TFloatValue &Value, const QString &S) const;
    // S, added to ImportKeyWords (when set) unless it holds the name already.
    QString CheckKeyword(const QString &S) const;
    // An ISO 8601 date, or date and time, as UTC: without a zone the time is
    // taken as it stands, with an offset it is moved to UTC. EConvertError for
    // any other text.
    static TDateTime ReadDate(const QString &S);

    TFormatSettings fSettings;
};

// The converter of a kind (SaveClasses[kind] made into an object). Each kind's
// converter is one row layout (row name, item member, how the value is read:
// number, whole number, keyword, text or date); whole-number fields ("Color",
// "Header", "Footer") keep their start value for a cell that is none and
// report it as a warning through ErrorObj(); an empty date stays empty.
std::unique_ptr<TSaveCustom> CreateSaveConverter(TQDData kind);

// The keyword table the converters extend (null when none is set: keywords
// are then taken as they are). The import dialog owns it.
TKeyList *ImportKeyWords();
void SetImportKeyWords(TKeyList *keys);
