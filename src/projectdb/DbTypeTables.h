#pragma once
// The lookup tables of the project database that hold a name per type id
// ("PointType" for "Point", "LithType" for "Lithology"...). A writer asks for
// the id of a name (the row is added when the name is new); a reader hands
// over every layer name it meets, so that the transfer keyword table and the
// database agree on each name's pattern (the user chooses on a conflict).

#include "platform/db/DbSelect.h"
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
    // Frees the window the chooser keeps between questions (it is made again
    // on the next question).
    virtual void FreeWindow() {}
};
void SetPatternChooser(std::unique_ptr<TPatternChooser> chooser);
// The chooser in place, or the headless one.
TPatternChooser *PatternChooser();
// Frees the shared window (the loader does it when it ends); the chooser
// stays in place.
void FreePatternChooser();

// One lookup table for the time of one transfer. Its query is opened on first
// use and stays open; a failing statement (a table the database lacks) raises
// EDbError for the reader or writer to handle.
class TDBTypeTbl {
public:
    TDBTypeTbl(TDbConnection &aConn, const QString &TableName);
    virtual ~TDBTypeTbl();
    TDBTypeTbl(const TDBTypeTbl &) = delete;
    TDBTypeTbl &operator=(const TDBTypeTbl &) = delete;
    virtual void SetKeyword(const QString &Keyword) = 0;
    // The id of a name, its row added when it is new; -1 when the name cannot
    // be found even after adding.
    virtual int GetTypeId(const QString &Keyword) = 0;
    const QString &TableName() const { return fTableName; }
    const QString &LookupTable() const { return fLookupTable; }

protected:
    // Sets the lookup table and its statement (the subclasses' choice).
    void SetLookup(const QString &lookupTable, TDbSelect select);
    void OpenIfNeeded();
    void Refresh();
    // Moves to the row of that name (without regard to case).
    bool LocateName(const QString &name);
    int CurrentId() const;
    // The id of the row of that name, or -1.
    int FindId(const QString &name);

    TDbConnection &fConn;
    QString fTableName;
    QString fLookupTable;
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
    // From the current row; pattern columns the table lacks keep the
    // default pattern's values.
    void ReadPattern(Pattern_Rec &Pattern) const;
    TLayerTrackType LayerType() const { return fLayerType; }

    bool CancelImport = false;

private:
    bool IsPictureTable() const;
    bool IsSettled(const QString &name) const;
    // Asks the pattern chooser; false when the window was closed without a
    // choice (CancelImport is then set).
    bool AskUser(const QString &name, const QString &quendalButton, const Pattern_Rec &dbPattern,
                 const Pattern_Rec &qdPattern, TPatternChoice &choice);
    // Writes a pattern into the row of an id (pattern columns the table has).
    void WritePattern(int id, const Pattern_Rec &Pattern);
    int InsertRow(const QString &name, const Pattern_Rec &Pattern);

    bool AskToReplace = true;
    bool UseCurrentVals = true;
    QStringList StayTheSame;
    TLayerTrackType fLayerType = lttUnknown;
};
