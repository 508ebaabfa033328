#pragma once
// The parameters of one transfer between a data module and the project
// database, and the state that the driver, type tables, readers and writers
// share while one borehole moves: the transfer keyword table, the two column
// names that depend on the database version, the delete flag of the shared
// tables, the writers' log formats and the check of one picture row.
// Only one transfer runs at a time.

#include "shell/TypeDefs.h"

#include <QString>
#include <QStringList>

#include <memory>

class TDbConnection;
class TKeyList;

class TLoaderSettings {
public:
    double Default_Symbol_Size = 0.5;
    int BhId = 0;
    QString BhName;
    QString FileFldr;  // the project folder, ending with a path delimiter
    bool CopyFile = false;
    TDbConnection *Conn = nullptr;  // borrowed; used by DB_ReadHX and DB_WriteHx only
    // What a read of the borehole warns its reader of (texts the driver
    // handed over only in part): whoever started the read shows them where
    // the user looks.
    QStringList Warnings;
};

// The transfer keyword table, or null; loaded on first need.
TKeyList *LoaderKeyList();
// Puts a table in place, freeing an earlier one (the driver frees it through
// FreeKeyWordFile, which takes it back with TakeLoaderKeyList).
void SetLoaderKeyList(std::unique_ptr<TKeyList> list);
std::unique_ptr<TKeyList> TakeLoaderKeyList();
// Loads the transfer keyword table from a file once; a file that cannot be
// read leaves no table.
void LoadKeyList(const QString &FileName);

// "GValue"/"SampleDate" above database version 16, "G-Value"/"Date" otherwise.
QString &GValueColumn();
QString &SampleDateColumn();
void SetColumnNamesForVersion(int dbVersion);
// While set, the symbol, point-symbol, fill and picture writers first delete
// the borehole's rows of their table.
bool &DeleteSharedRows();

// The writers' log formats.
extern const QString SkippedTrackFmt;  // "The %s track \"%s\" was skipped as requested."
extern const QString SavedTrackFmt;    // "The track \"%s\" saved to %s."
extern const QString SavedTableFmt;    // "Saving data from \"%s\" saved to the table \"%s\"."

// The transfer keyword table's pattern of a keyword (names compared without
// regard to case); the default pattern and False when the keyword is empty,
// unknown or no table could be loaded.
bool KeywordToPattern(const QString &Keyword, Pattern_Rec &Pattern);
// The first keyword, in table order, whose pattern equals the given one. The
// default pattern answers True with an empty keyword, without loading a table.
bool PatternToKeyword(const Pattern_Rec &Pattern, QString &Keyword);

// One picture row as the picture writer checks it.
struct bitmap_type {
    double d1 = 0;
    double d2 = 0;
    int header_base = 0;
    int footer_top = 0;
    QString file_name;
    bool ok = false;
    double d1_adjusted = 0;
    double d2_adjusted = 0;
    int width = 0;
    int height = 0;
};

// The size in pixels of a picture file; False when it holds no loadable picture.
bool GetPictureSize(const QString &FileName, int &Width, int &Height);
// Checks a picture row against its file in Folder and completes it: depths in
// top-to-base order, the picture's size, the footer row (0 or -1: the
// picture's height) and the depths of its first and last pixel rows. Msg gets
// one line per fault or change; the result is Rec.ok. A row whose header and
// footer rows are the same is refused, since its depth scale is undefined.
bool CheckBitmapRow(const QString &Folder, QString &Msg, bitmap_type &Rec);
