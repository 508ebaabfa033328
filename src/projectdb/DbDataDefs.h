#pragma once
// The enumerations of a transfer between a data file and the project
// database, and the optional columns that a transfer adds to a database table
// when they are missing.

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TDbConnection;
class TDbProfile;

// Value type of an optional column.
enum TLocFieldType { lfUnknown, lfBoolean, lfDateTime, lfFloat, lfInteger, lfString, lfList };
// What happens to a borehole that already exists in the database.
enum TLocReplaceOpts { lroSkip, lroCreate, lroReplace, lroUpdate };
// What becomes of the edit-text entries on a write.
enum TOptFieldMap { ofmIgnore, ofmComment, ofmMap };
// The track tables: none, interval data, interval text, point data, point text, time data.
enum TDataTrackType { dttUnknown, dttIData, dttIText, dttPData, dttPText, dttTData };
// The layer tables: none, aquifer, picture, lithology, stratigraphy, well construction.
enum TLayerTrackType { lttUnknown, lttAquifer, lttBitmap, lttLith, lttStrat, lttWellConst };

// One optional column.
struct TLcFieldQd {
    QString FieldName;
    QString Caption;
    TLocFieldType DataType = lfUnknown;
    int Size = 0;  // characters for text columns, bytes otherwise
    TDataTrackType TrackType = dttUnknown;
};

// The optional columns of one table.
class TLcFieldsQd : public std::vector<std::unique_ptr<TLcFieldQd>> {
public:
    TLcFieldQd &Add(const QString &fieldName, const QString &caption, TLocFieldType type, int size,
                    TDataTrackType track = dttUnknown);
    // Adds the listed columns the table lacks, in list order, in one
    // transaction; True when columns were added. A failing statement is
    // reported through the error reporter ("Error adding fields to 'T'"),
    // rolled back, and answers False. Columns of the types without a column
    // type of their own (unknown, Boolean, date-time, list) are passed over.
    bool AddFieldsToDB(TDbConnection &conn, const QString &tableName) const;
    // The statements (with the layer's escapes) that add the listed columns
    // missing from existingColumns (compared without regard to case), typed
    // for the engine of the profile.
    QStringList AddFieldStatements(const TDbProfile &profile, const QString &tableName,
                                   const QStringList &existingColumns) const;
};
