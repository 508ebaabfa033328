#pragma once
// The lookup tables of the project database that hold a name per type id
// ("PointType" for "Point", "LithType" for "Lithology"...). A writer asks for
// the id of a name (the row is added when the name is new); a reader hands
// over every layer name it meets, so that the transfer keyword table and the
// database agree on each name's pattern (the user chooses on a conflict).

#include "projectdb/DbDataDefs.h"
#include "shell/TypeDefs.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class TDbConnection;
class TDbQuery;

inline const std::array<const char *, 6> TrackTableNames = {"Unknown", "Interval", "IText",
                                                            "Point",   "PText",    "TmInterval"};
inline const std::array<const char *, 6> LayerTableNames = {"Unknown",   "Aquifer",      "Bitmap",
                                                            "Lithology", "Stratigraphy", "WellConstruction"};
inline const std::array<const char *, 6> LayerTypeTableNames = {"Unknown",  "AquiferType", "BitmapType",
                                                                "LithType", "StratType",   "WellConstructionType"};

// What the user answered in the pattern choice.
enum class TPatternChoice { UseDatabase, UseQuendal, Cancel };

struct TPatternChoiceRequest {
    QString Caption;        // "Choose which value to use for: \"Lithology\""
    QString QuendalButton;  // the caption of the program's button
    QString KeywordName;
    Pattern_Rec DatabasePattern;
    Pattern_Rec QuendalPattern;
};

// The pattern-choice window (a form of the ui layer puts itself in place;
// without one, the database value is kept, for all further names).
class TPatternChooser {
public:
    virtual ~TPatternChooser() = default;
    // forAll: "Do this for all cases where the keyword already exists." ticked.
    virtual TPatternChoice Choose(const TPatternChoiceRequest &request, bool &forAll) = 0;
};
void SetPatternChooser(std::unique_ptr<TPatternChooser> chooser);
TPatternChooser *PatternChooser();
// Frees the shared window (the loader does it when it ends).
void FreePatternChooser();

class TDBTypeTbl {
public:
    TDBTypeTbl(TDbConnection &aConn, const QString &TableName);
    virtual ~TDBTypeTbl();
    virtual void SetKeyword(const QString &Keyword) = 0;
    virtual int GetTypeId(const QString &Keyword) = 0;
    const QString &TableName() const { return fTableName; }

protected:
    TDbConnection &fConn;
    QString fTableName;
    std::unique_ptr<TDbQuery> qryType;
};

class TDBTrackTbl : public TDBTypeTbl {
public:
    TDBTrackTbl(TDbConnection &aConn, const QString &TableName);
    void SetKeyword(const QString &) override {}
    int GetTypeId(const QString &Keyword) override;
    TDataTrackType TrackType() const { return fTrackType; }

private:
    TDataTrackType fTrackType = dttUnknown;
};

class TDBLayerTbl : public TDBTypeTbl {
public:
    TDBLayerTbl(TDbConnection &aConn, const QString &TableName);
    void SetKeyword(const QString &Keyword) override;
    int GetTypeId(const QString &Keyword) override;
    void ReadPattern(Pattern_Rec &Pattern) const;  // from the current row
    TLayerTrackType LayerType() const { return fLayerType; }

    bool CancelImport = false;

private:
    bool AskToReplace = true;
    bool UseCurrentVals = true;
    QStringList StayTheSame;
    TLayerTrackType fLayerType = lttUnknown;
};
