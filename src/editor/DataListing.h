#pragma once
// The plain-text listing of a whole borehole: the header values of a data
// module, then every data table in module order, each written by the lister of
// its kind (ShowClasses). ShowDataModule writes the listing to a temporary
// ".txt" file and opens it in the desktop's program for text files.

#include "data/DataDefs.h"

#include <QString>
#include <QStringList>

#include <memory>

class TBaseData;
class TBaseDataList;
class TQDDataModule;

// The base of the listers: one lister writes the tables of one kind. Listers
// keep no state between calls.
class TShowBase {
public:
    TShowBase() = default;
    virtual ~TShowBase();
    TShowBase(const TShowBase &) = delete;
    TShowBase &operator=(const TShowBase &) = delete;

    TQDData Type() const { return fType; }
    // The lines of one table: the header line first, then the column titles
    // and one line per item.
    virtual QStringList ShowData(const TBaseDataList &BaseList) const = 0;
    // "Type: <kind> -- Table Name: "<name>"", with ", Group Name: "<group>""
    // when the table has a group.
    QString Header(const TBaseDataList &BaseList) const;

protected:
    explicit TShowBase(TQDData type) : fType(type) {}

    TQDData fType = qdBase;
};

// Makes the lister of a kind; the header kind, which has no tables, has none.
using TShowClass = std::unique_ptr<TShowBase> (*)();
extern const TQDDataArray<TShowClass> ShowClasses;

// The listing's lines: nine header lines, an empty line, then per table an
// empty line and the lines of its lister. Numbers and dates in the user's format.
QStringList DataModuleReport(const TQDDataModule &DataModule);

// The temporary listing files of one owner. The text editor a listing was
// handed to reads the file after ShowDataModule returns, so the file must
// outlive the call: the owner keeps its latest listing, a new listing replaces
// (removes) the previous file, and the destructor removes the last one.
// A data editor page holds one TListingFiles as a member, so its listing goes
// when the page closes; ProgramListingFiles() serves callers without a page
// and is removed when the program ends.
class TListingFiles {
public:
    TListingFiles() = default;
    ~TListingFiles();
    TListingFiles(const TListingFiles &) = delete;
    TListingFiles &operator=(const TListingFiles &) = delete;

    // Writes the lines (UTF-8, each ending in CR LF) to a new file of an
    // unpredictable name in the user's temporary folder and returns its path;
    // the previous file of this owner is removed. Raises Exception when the
    // file cannot be written, keeping the previous file.
    QString Write(const QStringList &lines);
    // The file of the latest listing; empty when there is none.
    const QString &CurrentFile() const { return m_file; }
    // Removes the latest listing's file.
    void Clear();

private:
    QString m_file;
};

// The owner of listings made without a data editor page.
TListingFiles &ProgramListingFiles();

// Writes the module's listing into a new file of the owner and opens it in the
// program for text files. A missing module shows the error box "No data" and
// writes nothing. A failure to write the file is raised to the caller.
void ShowDataModule(const TQDDataModule *DataModule, TListingFiles &files = ProgramListingFiles());
