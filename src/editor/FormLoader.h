#pragma once
// Sheet loaders: one per data kind, moving a data table between the data
// module and the grid pages of the data editor. A loader lays a page out for
// its kind, writes a table into a page, reads a page back into one or more
// tables, and adds the empty table a log design needs.
//
// A loader is made for one task (CreateSheetLoader) and dropped at once; it
// keeps nothing but its kind. Everything works on TStringGrid, so it runs
// without a window.

#include "data/DataDefs.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class TBaseDataList;
class TQDDataModule;
class TStringGrid;

// The data editor's page finder: the page of that caption and kind, added
// when there is none (isNew then true).
using TGetSheet = std::function<TStringGrid &(const QString &caption, TQDData kind, bool &isNew)>;

class TLoadBase {
public:
    explicit TLoadBase(TQDData kind) : fType(kind) {}
    virtual ~TLoadBase();
    TLoadBase(const TLoadBase &) = delete;
    TLoadBase &operator=(const TLoadBase &) = delete;

    TQDData Kind() const { return fType; }

    // The table's width list, padded with 80 to Count entries.
    static QList<int> &EnsureColumnWidths(TBaseDataList &List, int Count);
    // Writes a table into a page.
    virtual void FillDataSheet(TBaseDataList &BaseList, TStringGrid &Grid) = 0;
    // Reads a page into the module's tables; without CopyData only the tables,
    // their field names and widths are made.
    virtual void FillListDataSheet(const QString &Caption, TQDDataModule &List, TStringGrid &Grid,
                                   bool CopyData) = 0;
    // Adds the empty table a design needs.
    virtual void TemplateFromDesign(const QString &Name, const QString &Group, const QString &Value,
                                    TQDDataModule &List) = 0;
    // Lays a page out for the kind.
    virtual void InitializeGrid(TStringGrid &Grid);

    // The entity loaders (edit text and notes) find or add their pages through this.
    TGetSheet GetSheet;

protected:
    TQDData fType;
};

// The loader of a kind (the class table); nullptr for qdBase.
std::unique_ptr<TLoadBase> CreateSheetLoader(TQDData kind);

// The kinds whose tables share one page per group (point, interval, time
// interval, interval text, point text, vertical text).
bool IsGroupedKind(TQDData kind);
