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
    void SetFloat(TFloatValue &Value, const QString &S) const;
    QString CheckKeyword(const QString &S) const;
    static TDateTime ReadDate(const QString &S);

    TFormatSettings fSettings;
};

// The converter of a kind (SaveClasses[kind] made into an object).
std::unique_ptr<TSaveCustom> CreateSaveConverter(TQDData kind);

// The keyword table the converters extend (null when none is set: keywords
// are then taken as they are). The import dialog owns it.
TKeyList *ImportKeyWords();
void SetImportKeyWords(TKeyList *keys);
