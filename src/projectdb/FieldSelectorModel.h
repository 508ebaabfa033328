#pragma once
// What a field selector holds, without its window: one row per entity of the
// data (a data sheet or an edit-text entry), whether the row is transferred,
// and its database target (a track or a Location field) chosen from a list of
// offered targets. The transfer options keep one per mapping grid; the grid
// widget shows and edits it. A plain value, so the options can be copied and
// put back when the user cancels the options window.

#include "projectdb/DbDataDefs.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TFieldSelectorModel;

// The entries of a target list that name no target.
inline const QString NoneEntry = QStringLiteral("<none>");
inline const QString AddTrackEntry = QStringLiteral("<add a new track>");
inline const QString AddFieldEntry = QStringLiteral("<add a new field>");

// Asked when the user picks the add entry of a row: FieldName and Description
// both hold the row's entity; the handler may change FieldName (the grid then
// shows the changed name). True accepts the new target.
using TGetFieldEvent = std::function<bool(TFieldSelectorModel &Sender, QString &FieldName, QString &Description)>;

// One data row.
struct TSelectorRow {
    bool Include = false;  // the row is transferred
    QString QdField;       // the entity (a sheet's table name or an entry's name)
    QString HxField;       // the database target; empty for none
};

class TFieldSelectorModel {
public:
    explicit TFieldSelectorModel(TDataTrackType trackType = dttUnknown);

    TDataTrackType TrackType = dttUnknown;
    // The add entry of the target list: "<add a new track>", or
    // "<add a new field>" for the Edit-Text grid.
    QString fAddStr = AddTrackEntry;
    QStringList Items;               // the targets offered, add entry and "<none>" included
    std::vector<TSelectorRow> Rows;  // the data rows, counted from 0
    bool PageVisible = true;         // the grid's page is shown
    bool AddedField = false;         // an add handler accepted a new target

    // The number of grid rows, the caption row included (the grid's RowCount),
    // and the resize that keeps every row before the new count.
    int RowCount() const { return int(Rows.size()) + 1; }
    void SetRowCount(int count);

    // Puts a target into data row aRow (rows counted from 0, so grid row
    // aRow + 1); texts are compared without regard to case. "<none>" empties
    // the target and excludes the row; the add entry asks addField for a new
    // target named after the row's entity (refused when there is none); any
    // other value becomes the target when Include is set and is dropped when
    // not; the row is then included exactly when Include is set. A target
    // that another row already holds is refused: a warning names both rows'
    // entities and the target, and this row is left without a target and
    // excluded. False when the value was refused or aRow is no data row.
    bool SetRow(const QString &Value, int aRow, bool Include, const TGetFieldEvent &addField = {});
    // Toggles the include mark of data row aRow; unticking also empties its
    // target. Nothing for a row that does not exist.
    void ToggleInclude(int aRow);

    // Whether the entity is transferred and under which target: a blank
    // entity answers False (HxField untouched); the first row naming the
    // entity answers with its mark and its target (the entity's own name
    // when the target is empty); an entity no row names is transferred under
    // its own name.
    bool CheckIncludeField(const QString &QdField, QString &HxField) const;
    // Whether a target is transferred: the first row naming it answers with
    // its mark; a target no row names answers True.
    bool CheckIncludeField(const QString &HxField) const;

    // Empties every row and leaves one empty data row.
    void ClearGrd();
    // The first data row whose entity is QdField (without regard to case), or -1.
    int FindQdField(const QString &QdField) const;
    // The first data row other than exceptRow whose target is HxField
    // (without regard to case), or -1; an empty target is never found.
    int FindHxField(const QString &HxField, int exceptRow = -1) const;
    // True when the offered targets hold the text (without regard to case).
    bool Offers(const QString &text) const;
};
