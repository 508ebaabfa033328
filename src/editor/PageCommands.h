#pragma once
// What the data editor's page commands decide without a window: the
// statistics of a grid column, the report that compares the data with the
// tables a log design needs, where the value columns of a page start, and
// whether a page, entry or column may take the name the user typed.

#include "data/DataDefs.h"

#include <QString>
#include <QStringList>

class TDataPages;
class TQDDataModule;
class TStringGrid;

enum class TNameCmd { Add, Delete, Rename };

// ---- statistics --------------------------------------------------------------------

struct TColumnStatistics {
    int Samples = 0;
    double Minimum = 0;
    double Maximum = 0;
    double Sum = 0;
    double Mean = 0;
    // The sample standard deviation; 0 for a single value, which has no spread.
    double StandardDeviation = 0;
};

// The cells of the column below the title row that read as numbers in the
// user's format; the others (blank, text) are left out.
TColumnStatistics ColumnStatistics(const TStringGrid &grid, int col);
// The report lines for the column titled title, numbers with 4 decimals in
// the user's format. Needs at least one sample.
QStringList ColumnStatisticsLines(const QString &title, const TColumnStatistics &stats);

// ---- rows ------------------------------------------------------------------------------

// The most rows the row commands let a grid grow to.
inline constexpr int MaxRowsOfPage = 10'000'000;

// True when the grid may grow by count rows without passing MaxRowsOfPage.
bool RowsFit(const TStringGrid &grid, int count);
// Removes count rows from startRow (never the title row, never past the
// end), then leaves one empty row at the end; the current row stays near the
// removed block. The number of rows removed.
int DeletePageRows(TStringGrid &grid, int startRow, int count);
// Makes row the current row, kept between the first data row and the last row.
void GoToPageRow(TStringGrid &grid, int row);

// ---- the data against a design -----------------------------------------------------------

// Two sections, each headed by a framed title and listing the tables (and for
// edit notes and texts the entries) that one module has and the other lacks,
// or " -- none --": first what the data has beyond the design's template,
// then what the template asks for that the data lacks. A design's text list
// is met by a value list of the data with the same name.
QStringList CheckDataReport(const TQDDataModule &data, const TQDDataModule &designTemplate);
// How many of the design's data columns (the tables of its template that are
// not header texts) find rows in the data; columns, when given, receives how
// many there are.
int ColumnsFindingData(const TQDDataModule &data, const TQDDataModule &designTemplate, int *columns = nullptr);

// ---- pages, entries and columns ------------------------------------------------------------

// The first value column of a page of a grouped kind or a percentage page:
// after Depth (point kinds), after Top and Base, or after Top, Base and
// Sample Date (time data). -1 for the other kinds.
int FirstValueColumn(TQDData kind);

// A name the user typed refused, with the box that says why; an empty Text
// lets the name pass.
struct TNameRefusal {
    QString Caption;
    QString Text;
    explicit operator bool() const { return !Text.isEmpty(); }
};

// How the name questions and messages speak of a page's members: the
// entries of an edit-note or edit-text page (the first cell of their row) or
// the value columns of a grouped page (their title).
struct TMemberNaming {
    bool Columns = false;
    QString Noun;  // names the member in the duplicate message
    QString Label;
    QString AddCaption;
    QString RenameCaption;
};
TMemberNaming EntryNaming(TQDData kind);
TMemberNaming ColumnNaming(TQDData kind);

// The member names (value-column titles, or edit-note and edit-text entry
// names) of every page of the kind, leaving out the member at index `own`
// (a column, or an entry's row) of the grid `own` belongs to.
QStringList MemberNamesInUse(TDataPages &pages, TQDData kind, const TStringGrid *ownGrid = nullptr, int own = -1);

// Whether a member may be added (Add) or renamed (Rename) to name, given the
// names other members use; column names are also checked against the
// reserved key-column names.
TNameRefusal MemberNameRefusal(TNameCmd cmd, const TMemberNaming &naming, const QString &name,
                               const QStringList &inUse);

// A page of the kind may not take the caption of another page of that kind
// (their tables would merge when the data is saved).
TNameRefusal PageNameRefusal(TDataPages &pages, TQDData kind, const QString &name, int ownPage);

// A name as box titles quote it: in single quotes, inner ones doubled.
QString QuotedName(const QString &name);
