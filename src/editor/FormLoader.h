#pragma once
// Sheet loaders: one per data kind, moving a data table between the data
// module and the grid pages of the data editor. A loader lays a page out for
// its kind, writes a table into a page, reads a page back into one or more
// tables, and adds the empty table a log design needs.
//
// A loader is made for one task (CreateSheetLoader) and dropped at once; it
// keeps nothing but its kind. Everything works on TStringGrid, so it runs
// without a window.
//
// Three families share the work (FormLoaderMerge, FormLoaderSingle,
// FormLoaderEntity): the grouped kinds merge the tables of one group into one
// page keyed by depth; most other kinds put one table on a page of their own,
// column by column as the kind's item class defines them; edit texts and notes
// spread their one table over a page per group.

#include "data/DataDefs.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class TBaseData;
class TBaseDataList;
class TQDDataModule;
class TStringGrid;

// The data editor's page finder: the page of that caption and kind, added
// when there is none (isNew then true).
using TGetSheet = std::function<TStringGrid &(const QString &caption, TQDData kind, bool &isNew)>;

class TLoadBase {
public:
    virtual ~TLoadBase();
    TLoadBase(const TLoadBase &) = delete;
    TLoadBase &operator=(const TLoadBase &) = delete;

    TQDData Kind() const { return fType; }

    // The table's width list, padded with 80 to Count entries.
    static QList<int> &EnsureColumnWidths(TBaseDataList &List, int Count);
    // Writes a table into a page. The base puts a single table on a page of
    // its own, one column per column definition of the kind.
    virtual void FillDataSheet(TBaseDataList &BaseList, TStringGrid &Grid);
    // Reads a page into the module's tables; without CopyData only the tables,
    // their field names and widths are made.
    virtual void FillListDataSheet(const QString &Caption, TQDDataModule &List, TStringGrid &Grid, bool CopyData);
    // Adds the empty table a design needs (the data template's rule of the kind).
    virtual void TemplateFromDesign(const QString &Name, const QString &Group, const QString &Value,
                                    TQDDataModule &List);
    // Lays a page out for the kind: default width 80, one column per column
    // definition of the kind's item class, with its title in row 0 and its kind.
    virtual void InitializeGrid(TStringGrid &Grid);

    // The entity loaders (edit text and notes) find or add their pages through this.
    TGetSheet GetSheet;
    // The project folder, which the picture loader's pages keep files in by
    // name alone.
    QString ProjectFolder;

protected:
    // Only the kinds' loaders are made; the base serves no kind of its own.
    explicit TLoadBase(TQDData kind) : fType(kind) {}

    TQDData fType;
};

// --- entity kinds (FormLoaderEntity) ------------------------------------------

class TLoadText : public TLoadBase {
public:
    TLoadText() : TLoadText(qdText) {}
    void FillDataSheet(TBaseDataList &BaseList, TStringGrid &Grid) override;
    void FillListDataSheet(const QString &Caption, TQDDataModule &List, TStringGrid &Grid, bool CopyData) override;
    void InitializeGrid(TStringGrid &Grid) override;

protected:
    explicit TLoadText(TQDData kind) : TLoadBase(kind) {}
};

class TLoadNote : public TLoadText {
public:
    TLoadNote() : TLoadText(qdNote) {}
    void InitializeGrid(TStringGrid &Grid) override;
};

// --- merging kinds (FormLoaderMerge) ---------------------------------------------

class TLoadPoint : public TLoadBase {
public:
    TLoadPoint() : TLoadBase(qdPoint) {}
    void FillDataSheet(TBaseDataList &BaseList, TStringGrid &Grid) override;
    void FillListDataSheet(const QString &Caption, TQDDataModule &List, TStringGrid &Grid, bool CopyData) override;
    void InitializeGrid(TStringGrid &Grid) override;
};

class TLoadPointText : public TLoadBase {
public:
    TLoadPointText() : TLoadBase(qdPointText) {}
    void FillDataSheet(TBaseDataList &BaseList, TStringGrid &Grid) override;
    void FillListDataSheet(const QString &Caption, TQDDataModule &List, TStringGrid &Grid, bool CopyData) override;
};

class TLoadInterval : public TLoadBase {
public:
    TLoadInterval() : TLoadBase(qdInterval) {}
    void FillDataSheet(TBaseDataList &BaseList, TStringGrid &Grid) override;
    void FillListDataSheet(const QString &Caption, TQDDataModule &List, TStringGrid &Grid, bool CopyData) override;
};

class TLoadTmInterval : public TLoadBase {
public:
    TLoadTmInterval() : TLoadBase(qdTmInterval) {}
    void FillDataSheet(TBaseDataList &BaseList, TStringGrid &Grid) override;
    void FillListDataSheet(const QString &Caption, TQDDataModule &List, TStringGrid &Grid, bool CopyData) override;
};

class TLoadIntervalText : public TLoadBase {
public:
    TLoadIntervalText() : TLoadIntervalText(qdIntervalText) {}
    void FillDataSheet(TBaseDataList &BaseList, TStringGrid &Grid) override;
    void FillListDataSheet(const QString &Caption, TQDDataModule &List, TStringGrid &Grid, bool CopyData) override;
    // Stores a cell text in the item's text field.
    virtual void SetItemText(const QString &Text, TBaseData &Item) const;
    // The item's text field for a cell.
    virtual QString GetItemText(const TBaseData &Item) const;

protected:
    explicit TLoadIntervalText(TQDData kind) : TLoadBase(kind) {}
};

class TLoadVertText : public TLoadIntervalText {
public:
    TLoadVertText() : TLoadIntervalText(qdVerticalText) {}
};

// One fill table per page; the text is the item's keyword.
class TLoadFill : public TLoadIntervalText {
public:
    TLoadFill() : TLoadIntervalText(qdFill) {}
    void SetItemText(const QString &Text, TBaseData &Item) const override;
    QString GetItemText(const TBaseData &Item) const override;
};

// A single table (Top, Base, Lithology) whose text is the item's keyword.
class TLoadInterbed : public TLoadIntervalText {
public:
    TLoadInterbed() : TLoadIntervalText(qdInterbed) {}
    void FillDataSheet(TBaseDataList &BaseList, TStringGrid &Grid) override;
    void FillListDataSheet(const QString &Caption, TQDDataModule &List, TStringGrid &Grid, bool CopyData) override;
    void SetItemText(const QString &Text, TBaseData &Item) const override;
    QString GetItemText(const TBaseData &Item) const override;
};

// --- single-table kinds (FormLoaderSingle): the base's single-table work ---------

class TLoadLithology : public TLoadBase {
public:
    TLoadLithology() : TLoadBase(qdLithology) {}
};

class TLoadWaterLevel : public TLoadBase {
public:
    TLoadWaterLevel() : TLoadBase(qdWaterLevel) {}
};

class TLoadWellConstruction : public TLoadBase {
public:
    TLoadWellConstruction() : TLoadBase(qdWellConstruction) {}
};

class TLoadSymbol : public TLoadBase {
public:
    TLoadSymbol() : TLoadBase(qdSymbol) {}
};

class TLoadPtSymbol : public TLoadBase {
public:
    TLoadPtSymbol() : TLoadBase(qdPtSymbol) {}
};

class TLoadOrientation : public TLoadBase {
public:
    TLoadOrientation() : TLoadBase(qdOrientation) {}
};

class TLoadScales : public TLoadBase {
public:
    TLoadScales() : TLoadBase(qdScales) {}
};

class TLoadTadpole : public TLoadBase {
public:
    TLoadTadpole() : TLoadTadpole(qdTadpole) {}

protected:
    explicit TLoadTadpole(TQDData kind) : TLoadBase(kind) {}
};

class TLoadFracture : public TLoadTadpole {
public:
    TLoadFracture() : TLoadTadpole(qdFracture) {}
};

class TLoadHorzLine : public TLoadBase {
public:
    TLoadHorzLine() : TLoadBase(qdHorzLine) {}
};

// Picture files in the project folder are kept by name alone.
class TLoadBitmap : public TLoadBase {
public:
    TLoadBitmap() : TLoadBase(qdBitmap) {}
    void InitializeGrid(TStringGrid &Grid) override;
};

// Top, Base, then one column per percentage field of the table.
class TLoadPercentage : public TLoadBase {
public:
    TLoadPercentage() : TLoadBase(qdPercentage) {}
    void FillDataSheet(TBaseDataList &BaseList, TStringGrid &Grid) override;
    void FillListDataSheet(const QString &Caption, TQDDataModule &List, TStringGrid &Grid, bool CopyData) override;
};

// The loader class of each kind; nullptr for the header kind, which has none.
using TSheetLoaderClass = std::unique_ptr<TLoadBase> (*)();
extern const TQDDataArray<TSheetLoaderClass> SheetLoaderClasses;

// The loader of a kind (the class table); nullptr for qdBase.
std::unique_ptr<TLoadBase> CreateSheetLoader(TQDData kind);
