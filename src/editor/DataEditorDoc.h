#pragma once
// The document behind a data editor page: the borehole's header values and
// comments, the grid pages (the working copy of the tables), the data module
// they are built from and rebuilt into, the data source, the modified state,
// and the commands that open, save and close a data file.
//
// While the user edits, the grids hold the truth: LoadEditor writes a module
// into pages through the sheet loaders, SaveEditor reads the pages back into
// a new module whenever the data has to leave the page. The window shows the
// document and hands the user's edits to it; everything here runs without a
// window (questions and file choosers go through UiServices), and takes what
// it needs of the program's settings from the source it is given.
//
// The user's changes of the grids are steps of the page's undo history; the
// page is modified exactly while it differs from the state it was loaded or
// saved in as far as the history can tell (undoing back to that state leaves
// it unmodified).
//
// A large data file opens in two steps: its first part (the header and the
// first rows) fills the pages at once, while the whole file is read beside
// the window into a module of its own; when that is in, the pages are built
// again from it. Meanwhile nothing may take the pages for the file: every
// route that reads or changes the data (through this document or the
// window's) completes the reading first (CompleteRead), and the window
// offers no editing.
//
// Main thread only (the reading beside the window holds only its own data).

#include "data/BoreholeUnits.h"
#include "platform/FileStamp.h"
#include "data/DataDefs.h"
#include "editor/DataEditorSettings.h"
#include "editor/DataSource.h"
#include "editor/GridHistory.h"
#include "platform/Compat.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class TDataPages;
class TGroupNamer;
class TBaseDataList;
class TLoadBase;
class TQDDataModule;
class TStringGrid;

// The six number fields of the "BH Info" page, in the order shown.
enum TBhField { bfStart, bfEnd, bfEasting, bfNorthing, bfElevation, bfCollar };
inline constexpr int kBhFields = 6;
inline constexpr std::array<const char *, kBhFields> BhFieldCaptions = {"Start Depth", "End Depth", "Easting",
                                                                        "Northing",    "Elevation", "Collar Elevation"};

inline const QString kBhInfoCaption = QStringLiteral("BH Info");

// Which data files open in two steps, and how much the first step reads.
struct TTwoStepOpen {
    // Larger files only: below this, reading the whole file costs no more
    // than a screen's wait, and one read is simpler than two.
    qint64 FileSize = 4 * 1024 * 1024;
    // The first step's bytes: screens of rows of any kind (thousands of the
    // bulk kinds' short lines, a hundred or more described intervals), read
    // and shown in a few milliseconds; more would only delay the first
    // screen, and the rest follows in a fraction of a second.
    qint64 HeadSize = 32 * 1024;
    // Called on the reading's own thread before it reads (tests hold it there).
    std::function<void()> RestStarting;
};

class TDataEditorDoc {
public:
    // The settings are asked for at each use (see TDataEditorSettings).
    TDataEditorDoc(TDataPages &pages, TDataEditorSettingsSource settings);
    ~TDataEditorDoc();
    TDataEditorDoc(const TDataEditorDoc &) = delete;
    TDataEditorDoc &operator=(const TDataEditorDoc &) = delete;

    // ---- the data module -------------------------------------------------------
    // The page's own module, or null. Importers hand a module over here, then
    // set the source, call LoadEditor and set Modified.
    // The whole file's module: a reading under way is completed first.
    TQDDataModule *QdData()
    {
        CompleteRead();
        return m_data.get();
    }
    void SetQdData(std::unique_ptr<TQDDataModule> data);

    // ---- "BH Info" ---------------------------------------------------------------
    double BhValue(TBhField field) const { return m_bhValues[field]; }
    // A change of a field, as the user's edit: "BH Info" counts as modified.
    void SetBhValue(TBhField field, double value);
    // The user's edit of a field: as SetBhValue, and a step Undo takes back.
    void EditBhValue(TBhField field, double value);
    // The unit of the borehole's depths, as the data file keeps it (a
    // borehole-information entry). A unit the user chose here goes into
    // every module SaveEditor builds, over the entry of the pages.
    TUnits DepthUnit() const { return m_depthUnit; }
    void SetDepthUnit(TUnits unit);
    // "Last Modified: " with the module's date once data was loaded.
    QString LastModifiedText() const;
    bool LastModifiedShown() const { return m_lastModifiedShown; }
    // The comments are the page's own: they stay while the module is replaced
    // or freed, and go into every module SaveEditor builds.
    const QString &Comments() const { return m_comments; }
    // The comments as the rich-text editor returned them. A single line break
    // at the very end is dropped; a real change goes into the module (made
    // when there is none) and marks "BH Info" modified. True when changed.
    bool SetComments(QString edited);

    // ---- source, caption, title ---------------------------------------------------------
    const TDataSource &Source() const { return m_source; }
    void SetSource(const TDataSource &source);
    // Data made here (an import) that is to become the new file path: the
    // page holds that file, and a file that appears there before the first
    // save is not overwritten without a question.
    void SetNewFile(const QString &path);
    // "Data - " and the source's title.
    QString Caption() const;
    // The name the module gets at the next SaveEditor (the borehole's name).
    const QString &Title() const { return m_title; }

    // ---- modified and undo ------------------------------------------------------------------
    bool Modified() const { return m_modified; }
    // Stores the flag; clearing it also clears the "BH Info" flag and makes
    // the page's state the one undoing comes back to unmodified. Setting it
    // outside the undo history puts that state out of reach.
    void SetModified(bool value);
    // A change: of "BH Info" when bhInfo, else of a grid or a page.
    void SetModifiedFlag(bool bhInfo);
    bool BhInfoModified() const { return m_bhInfoModified; }
    // The page the save question names: "BH Info" when it changed, else the
    // first grid page whose grid changed, else empty.
    QString ModifiedPageName();
    // The undo history of the grid pages.
    TGridHistory &History() { return m_history; }
    // Takes back the last step, or makes the last step taken back again.
    void Undo() { m_history.Undo(); }
    void Redo() { m_history.Redo(); }

    // ---- pages -----------------------------------------------------------------------------
    TDataPages &Pages() { return m_pages; }
    // A new page at the end, with its grid set up for the kind (title row,
    // rows added as the user moves past the last) and marked modified.
    TStringGrid &AddNewSheet(const QString &caption, TQDData kind);
    // The page of that caption and kind, added when there is none.
    TStringGrid &GetGrid(const QString &caption, TQDData kind, bool &isNew);
    int FindPage(const QString &caption, TQDData kind);
    // Frees every page of the kind.
    void RemoveKindPages(TQDData kind);
    // The kind's sheet loader (null for the header kind), laying pages out
    // with the project folder of this moment.
    std::unique_ptr<TLoadBase> SheetLoader(TQDData kind) const;

    // ---- between module and pages ------------------------------------------------------
    // Shows the module (which must be there): header values, title, date and
    // a page per table or group; the page is then not modified.
    void LoadEditor();
    // Adds the pages of the module's tables of one kind; those grids count as
    // modified. "BH Info" and the title stay.
    void LoadEditor(TQDData kind);
    // Rebuilds the module from "BH Info" and the pages (the old one goes).
    void SaveEditor();
    // A module built from "BH Info" and the pages as SaveEditor builds one,
    // which the caller owns: a compile beside the window reads it while the
    // page goes on being edited, or is closed. The page is not changed.
    std::unique_ptr<TQDDataModule> DataCopy();
    // The page's tables without rows, for a data template; the module stays.
    std::unique_ptr<TQDDataModule> BuildTemplateModule();
    // Frees the pages and resets "BH Info"; with freeData also the module,
    // the source, the title and the modified state.
    void ClearEditor(bool freeData);

    // ---- files -------------------------------------------------------------------------------
    // Opens a data file (a data template as untitled data); a file that cannot
    // be read is reported and leaves the page empty.
    bool OpenDataFile(const QString &fileName, bool isTemplate);
    // Imports a previous-version data file; the source becomes the ".ldat8"
    // beside it and the user is offered to save at once.
    bool OpenQD7(const QString &fileName);
    // Reads the borehole of the project database of the project folder; its
    // source becomes the folder, "$" and the name.
    bool OpenBhLog(const QString &BhName);
    // Writes the page as a borehole of a project database, named after the
    // source: a borehole goes back to its own project; a data file goes to the
    // project of its folder when that folder holds a project database, else to
    // the project folder the user chooses (the settings' one offered). The
    // source then names the borehole. True when it was written.
    bool SaveToDatabase();
    // Save: to the source's file, or through Save As when there is none.
    // True when the data was written.
    bool Save();
    // Asks for a file name and writes the data there; the source follows.
    bool SaveAs();
    // Asks for a template file name and writes the page's tables without
    // rows there; the source stays. True when the template was written.
    bool SaveAsTemplate();
    // The close question for a page with changes: Yes saves (the page may
    // close only when that save succeeded), No drops the changes, Cancel keeps
    // the page. bringToFront shows the page before it asks.
    bool CloseQuery(const std::function<void()> &bringToFront = {});

    // ---- a file opened in two steps -----------------------------------------------------
    void SetTwoStepOpen(TTwoStepOpen twoStep) { m_twoStep = std::move(twoStep); }
    // The rest of the file is being read beside the window; the pages show its first part.
    bool Reading() const { return m_rest != nullptr; }
    // Waits for the reading under way, if any, and builds the pages from the
    // whole file; the window keeps what the user sees (ShowRest). A reading
    // that failed is told (the file and why, as a failed open) and leaves an
    // empty, untitled, unmodified page: false then.
    bool CompleteRead();

    // ---- the window's side ---------------------------------------------------------------
    std::function<void()> OnModifiedChanged;
    std::function<void()> OnSourceChanged;
    // "BH Info" changed from here (load, clear, comments).
    std::function<void()> OnBhInfoChanged;
    // A borehole was written to the project database of this folder.
    std::function<void(const QString &folder)> OnProjectChanged;
    // Undo or Redo became possible or impossible.
    std::function<void()> OnHistoryChanged;
    // An undo or redo changed this grid.
    std::function<void(TStringGrid &grid)> OnGridReplayed;
    // The other pages' files: a save under a name another page holds is
    // refused (told, true), and a proposed name is one no other page holds
    // (the name in the folder, or a numbered one).
    std::function<bool(const QString &path)> SaveNameRefused;
    std::function<QString(const QString &folder, const QString &name)> FreeSaveName;
    // A reading beside the window started or ended.
    std::function<void()> OnReadingChanged;
    // The whole file's pages replace those of its first part: fill does it,
    // and the window keeps the page, the cell and the scrolling around it.
    std::function<void(const std::function<void()> &fill)> ShowRest;

private:
    TDataEditorSettings Settings() const;
    // The module of "BH Info" and the pages; entered is the depth unit the
    // pages hold.
    std::unique_ptr<TQDDataModule> BuildModule(TUnits &entered);
    struct TRestRead;
    // The first step of a two-step open: true or false when it opened or
    // refused the file, nothing when the file opens in one step.
    std::optional<bool> OpenInTwoSteps(const QString &fileName);
    // Ends a reading under way without taking what it read.
    void DropRest();
    // The reading of this serial number ended beside the window.
    void RestArrived(int serial);
    void LoadList(TBaseDataList &list, TGroupNamer &namer, bool markModified);
    void ResetBhInfo();
    void ShowDepthUnitEntry();
    bool WriteFile(const QString &fileName);
    // "Last Modified" shows the time the data just written carries.
    void ShowWrittenTime();
    // The project folder a borehole of this source is written to; empty when
    // the user declined to choose one.
    QString DatabaseFolder() const;
    void AddToRecentFiles(const QString &fileName);
    void Notify(const std::function<void()> &handler);
    void ShowModified(bool value);
    void StepReplayed(TStringGrid &grid);
    // An undo or redo set a field of "BH Info".
    void BhValueReplayed(TBhField field, double value);
    // Clears every grid's own flag; the page's state stays as it is.
    void ClearGridFlags();

    TDataPages &m_pages;
    TDataEditorSettingsSource m_settings;
    std::unique_ptr<TQDDataModule> m_data;
    std::array<double, kBhFields> m_bhValues{};
    TUnits m_depthUnit = tuUnknown;
    bool m_depthUnitChosen = false;
    bool m_lastModifiedShown = false;
    TDateTime m_lastModified = 0;
    TFileStamp m_fileStamp;  // the file as this page last read or wrote it
    TDataSource m_source;
    QString m_title;
    QString m_comments;
    bool m_modified = false;
    bool m_bhInfoModified = false;
    bool m_clearingGridFlags = false;
    TGridHistory m_history;
    TTwoStepOpen m_twoStep;
    std::unique_ptr<TRestRead> m_rest;
    int m_restSerial = 0;
    // Receives the end of a reading on this thread; gone with the document,
    // so an end still on its way is dropped.
    std::unique_ptr<QObject> m_restEvents;
};

// The failure notices of opening and saving: a task dialog titled "Data Load
// Failure" or "Data Save Failure" naming the file, with the reason below.
void ShowLoadFailure(const QString &fileName, const QString &message);
void ShowSaveFailure(const QString &fileName, const QString &message);

// The folder holds a project database: a database file of its own, or a
// project INI in its "System" folder that names one.
bool HoldsProjectDatabase(const QString &folder);
