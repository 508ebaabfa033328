#pragma once
// The jobs done on every control of the transfer options: offering the
// database's tracks, filling from the data module, filling from the options
// file, applying the choices to the module, writing the options file and
// summarising. Each visitor does one job on each of the three kinds of
// control (a mapping grid, a check list, a drop-down list); the options walk
// their controls in one fixed order and hand each to the visitor.

#include "data/DataDefs.h"
#include "projectdb/GantreliaOptions.h"

#include <QString>
#include <QStringList>

#include "platform/XmlDoc.h"

#include <set>

class TBaseDataList;
class TDbConnection;

class IOptsVisitor {
public:
    virtual ~IOptsVisitor() = default;
    virtual void Visit(TFieldSelectorModel &Grid) = 0;
    virtual void Visit(TOptsCheckList &List) = 0;
    virtual void Visit(TOptsChoice &Box) = 0;
};

class TAbstractOptsVisitor : public IOptsVisitor {
public:
    explicit TAbstractOptsVisitor(TGantreliaOptions &Options) : Opts(Options) {}

    int ClbEnabedCntr = 0;  // check lists shown
    int CbxEnabedCntr = 0;  // drop-down lists shown

    // The data kinds a track grid lists (none for the Edit-Text grid).
    static TQDDataSet TrackDataKinds(TDataTrackType TrackType);

protected:
    // "<none>" then the names; chooses Preferred (when it is found past
    // "<none>") or the first name; hides the group when only "<none>" is left.
    void LoadComboItems(TOptsChoice &Box, const QStringList &Names, const QString &Preferred);
    // Every name, checked; hides the group (and the "Default Pattern" group
    // with WithDefaultPattern) when there is none.
    void LoadCheckListItems(TOptsCheckList &List, const QStringList &Names, bool WithDefaultPattern);

    TGantreliaOptions &Opts;
};

// Offers the track names the database holds in each track grid.
class TInitCtrlOptsVisitor : public TAbstractOptsVisitor {
public:
    using TAbstractOptsVisitor::TAbstractOptsVisitor;
    void Visit(TFieldSelectorModel &Grid) override;
    void Visit(TOptsCheckList &) override {}
    void Visit(TOptsChoice &) override {}
    TDbConnection *Connection = nullptr;
};

// Fills the controls from the data module.
class TReadQdDataOptsVisitor : public TAbstractOptsVisitor {
public:
    using TAbstractOptsVisitor::TAbstractOptsVisitor;
    void Visit(TFieldSelectorModel &Grid) override;
    void Visit(TOptsCheckList &List) override;
    void Visit(TOptsChoice &Box) override;
    TQDDataModule *WrkList = nullptr;
};

// Fills the controls from the root element of an options file.
class TReadNodeOptsVisitor : public TAbstractOptsVisitor {
public:
    using TAbstractOptsVisitor::TAbstractOptsVisitor;
    void Visit(TFieldSelectorModel &Grid) override;
    void Visit(TOptsCheckList &List) override;
    void Visit(TOptsChoice &Box) override;
    XmlElement WrkNode;
    QString StratDefault;  // the stratigraphy sheet the file chose
};

// Applies the choices to the module before it is written.
class TConvertOptsVisitor : public TAbstractOptsVisitor {
public:
    using TAbstractOptsVisitor::TAbstractOptsVisitor;
    void Visit(TFieldSelectorModel &Grid) override;
    void Visit(TOptsCheckList &List) override;
    void Visit(TOptsChoice &Box) override;
    TQDDataModule *WrkList = nullptr;
    int CurrInclination = 0;
    int NewInclination = 0;
    double ZConvFactor = 1;
    // The lists the controls kept (their depths converted), so none is
    // converted twice and the rest can be converted afterwards.
    std::set<const TBaseDataList *> Converted;

private:
    // A kept list goes to the named table or track, in the new units.
    void Keep(TBaseDataList &List, const QString &GroupName);
    // A dropped list leaves the module and is freed.
    void Drop(TBaseDataList &List);
};

// Writes the controls into the root element of an options file.
class TWriteOptsVisitor : public TAbstractOptsVisitor {
public:
    using TAbstractOptsVisitor::TAbstractOptsVisitor;
    void Visit(TFieldSelectorModel &Grid) override;
    void Visit(TOptsCheckList &List) override;
    void Visit(TOptsChoice &Box) override;
    XmlElement WrkNode;
};

// Writes the summary lines; Finish adds the closing line of 40 "~".
class TSummarizeOptsVisitor : public TAbstractOptsVisitor {
public:
    using TAbstractOptsVisitor::TAbstractOptsVisitor;
    void Visit(TFieldSelectorModel &Grid) override;
    void Visit(TOptsCheckList &List) override;
    void Visit(TOptsChoice &Box) override;
    void Finish();
    int CurrInclination = 0;
    int NewInclination = 0;
    QStringList *Status = nullptr;
};
