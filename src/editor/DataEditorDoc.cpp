#include "editor/DataEditorDoc.h"

#include "data/BoreholeUnits.h"
#include "data/DataLists.h"
#include "data/DataLoader.h"
#include "data/QD7Import.h"
#include "data/QDDataModule.h"
#include "editor/BoreholeDatabase.h"
#include "editor/DataPages.h"
#include "editor/FormLoader.h"
#include "editor/GroupNamer.h"
#include "editor/StringGrid.h"
#include "platform/AppContext.h"
#include "platform/FileStamp.h"
#include "platform/PathComponent.h"
#include "platform/Paths.h"
#include "platform/UiServices.h"
#include "shell/CloseQuestion.h"
#include "shell/FileHistory.h"
#include "shell/HXStrings.h"
#include "shell/ZardozCapture.h"
#include "shell/ZardozFrm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

namespace {

const QString kDataFilter = QStringLiteral("Data Files (*.ldat8)|*.ldat8|All Files (*.*)|*.*");
const QString kTemplateFilter = QStringLiteral("Template Files(*.ldat8x)|*.ldat8x|All Files (*.*)|*.*");

void ShowFailure(const QString &caption, const QString &verb, const QString &fileName, const QString &message)
{
    MessageRequest notice;
    notice.kind = MessageKind::Error;
    notice.caption = caption;
    notice.text = QStringLiteral("%1 the file \"%2\" failed.\r\n%3").arg(verb, fileName, message);
    notice.buttons = DialogButton::OK;
    uiServices().ask(notice);
}

QString MessageOf(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

// The save chooser, starting in the folder; empty when cancelled, and when no
// name was given, which is told as a save failure of "untitled".
QString AskSaveName(const QString &folder, const QString &filter, const QString &defaultExt, const QString &proposed,
                    const QString &noNameMessage)
{
    FileRequest request;
    request.mode = FileDialogMode::Save;
    request.filter = filter;
    request.defaultExt = defaultExt;
    request.initialDir = folder;
    request.fileName = proposed;
    request.overwritePrompt = true;
    const FileAnswer answer = uiServices().chooseFile(request);
    if (answer.accepted && answer.path.isEmpty())
        ShowSaveFailure(QStringLiteral("untitled"), noNameMessage);
    return answer.accepted ? answer.path : QString();
}

}  // namespace

void ShowLoadFailure(const QString &fileName, const QString &message)
{
    ShowFailure(QStringLiteral("Data Load Failure"), QStringLiteral("Loading"), fileName, message);
}

void ShowSaveFailure(const QString &fileName, const QString &message)
{
    ShowFailure(QStringLiteral("Data Save Failure"), QStringLiteral("Saving"), fileName, message);
}

bool HoldsProjectDatabase(const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    if (BoreholeDatabaseInstalled() && InstalledBoreholeDatabase()->HoldsDatabase(folder))
        return true;
    const QDir system(JoinPath(folder, QStringLiteral("System")));
    // Without QDir::CaseSensitive the name is matched in any case.
    return !system.entryList({QStringLiteral("*_Menus.Ini")}, QDir::Files).isEmpty();
}

// ---------------------------------------------------------------------------

// The end of a reading, told on the window's thread: a signal of an object
// the window's thread made, so that the hand-over rests on nothing the
// reading thread made.
class TRestEvents : public QObject {
    Q_OBJECT
signals:
    void Ended(int serial);
};

// The whole file read beside the window. The thread writes the results and
// ends; they are read once it is joined.
struct TDataEditorDoc::TRestRead {
    QString FileName;  // as the page was asked to open it
    TDataFileReader Reader;
    QByteArray HeadBytes;  // the file's first bytes, which its head was cut from
    qsizetype HeadWarnings = 0;
    std::thread Thread;

    TDataFileRead Read;
    TFileStamp Stamp;

    TRestRead(const QString &fileName, QByteArray headBytes)
        : FileName(fileName), Reader(fileName), HeadBytes(std::move(headBytes))
    {
    }

    void Run(const std::function<void()> &starting)
    {
        if (starting)
            starting();
        // Taken before the reading, as a one-step open takes it: a change
        // made meanwhile is found at the save.
        Stamp = TFileStamp::Of(Reader.FullName());
        QFile file(Reader.FullName());
        if (file.open(QIODevice::ReadOnly) && file.read(HeadBytes.size()) != HeadBytes) {
            // The pages show a beginning this file no longer has.
            Read.Failure = QStringLiteral("The file changed while it was being read.");
            return;
        }
        file.close();
        Read = Reader.Read();
    }
};

TDataEditorDoc::TDataEditorDoc(TDataPages &pages, TDataEditorSettingsSource settings)
    : m_pages(pages), m_settings(std::move(settings)), m_restEvents(std::make_unique<TRestEvents>())
{
    QObject::connect(
        static_cast<TRestEvents *>(m_restEvents.get()), &TRestEvents::Ended, m_restEvents.get(),
        [this](int serial) { RestArrived(serial); }, Qt::QueuedConnection);
    // New data has no depths of its own yet; the last file's are not its.
    m_history.OnChanged = [this] { Notify(OnHistoryChanged); };
    m_history.OnStep = [this] { ShowModified(true); };
    m_history.OnReplayed = [this](TStringGrid &grid) { StepReplayed(grid); };
    m_history.OnChangeReplayed = [this] {
        if (m_history.IsClean()) {
            ClearGridFlags();
            ShowModified(false);
        } else {
            m_bhInfoModified = true;
            ShowModified(true);
        }
    };
}

TDataEditorDoc::~TDataEditorDoc()
{
    // A reading under way ends before what it reports to goes.
    if (m_rest)
        m_rest->Thread.join();
    // The grids outlive nothing of ours: they stop reporting to this document.
    for (int i = 0; i < m_pages.PageCount(); ++i)
        m_pages.PageGrid(i).OnModified = nullptr;
    m_history.OnChanged = nullptr;
}

void TDataEditorDoc::Notify(const std::function<void()> &handler)
{
    if (handler)
        handler();
}

void TDataEditorDoc::SetQdData(std::unique_ptr<TQDDataModule> data)
{
    CompleteRead();
    m_data = std::move(data);
}

// ---------------------------------------------------------------------------
// "BH Info"
// ---------------------------------------------------------------------------

void TDataEditorDoc::SetBhValue(TBhField field, double value)
{
    CompleteRead();
    m_bhValues[field] = value;
    SetModifiedFlag(true);
}

void TDataEditorDoc::EditBhValue(TBhField field, double value)
{
    CompleteRead();
    const double before = m_bhValues[field];
    if (before == value)
        return;
    m_bhValues[field] = value;
    m_bhInfoModified = true;
    m_history.RecordChange(
        int(field), [this, field, before] { BhValueReplayed(field, before); },
        [this, field, value] { BhValueReplayed(field, value); });
    ShowModified(true);
}

void TDataEditorDoc::BhValueReplayed(TBhField field, double value)
{
    m_bhValues[field] = value;
    Notify(OnBhInfoChanged);
}

void TDataEditorDoc::SetDepthUnit(TUnits unit)
{
    CompleteRead();
    m_depthUnit = unit;
    m_depthUnitChosen = true;
    ShowDepthUnitEntry();
    SetModifiedFlag(true);
}

void TDataEditorDoc::ShowDepthUnitEntry()
{
    // The entry that holds the unit is also shown on its own page: both
    // tell the unit chosen here.
    for (int i = 0; i < m_pages.PageCount(); ++i) {
        TStringGrid &grid = m_pages.PageGrid(i);
        if (grid.Tag != qdText || !SameText(m_pages.PageCaption(i), kDepthUnitGroup))
            continue;
        for (int row = grid.FixedRows(); row < grid.RowCount(); ++row)
            if (SameText(grid.Cell(0, row).trimmed(), kDepthUnitEntry))
                grid.SetCell(1, row, DepthUnitWord(m_depthUnit));
    }
}

void TDataEditorDoc::ResetBhInfo()
{
    m_bhValues = {};
    SetModifiedFlag(true);
}

QString TDataEditorDoc::LastModifiedText() const
{
    const QString label = QStringLiteral("Last Modified: ");
    return m_lastModifiedShown ? label + DateTimeToStr(m_lastModified, LocalFormatSettings()) : label;
}

bool TDataEditorDoc::SetComments(QString edited)
{
    CompleteRead();
    // The editor ends a text with a line break of its own; one at the very
    // end is dropped, breaks the user typed earlier stay.
    const qsizetype firstBreak = edited.indexOf(QStringLiteral("<br>"));
    if (firstBreak >= 0 && firstBreak >= edited.size() - 5)
        edited.remove(firstBreak, 4);
    if (edited == m_comments)
        return false;
    // A page with comments is not an empty page: it gets a module.
    if (!m_data)
        m_data = std::make_unique<TQDDataModule>();
    SetModifiedFlag(true);
    m_comments = edited;
    m_data->Comments = edited;
    Notify(OnBhInfoChanged);
    return true;
}

// ---------------------------------------------------------------------------
// Source and modified state
// ---------------------------------------------------------------------------

void TDataEditorDoc::SetSource(const TDataSource &source)
{
    m_source = source;
    Notify(OnSourceChanged);
}

void TDataEditorDoc::SetNewFile(const QString &path)
{
    SetSource(TDataSource::File(path));
    m_fileStamp = TFileStamp::Of(m_source.FileName());
}

QString TDataEditorDoc::Caption() const
{
    return QStringLiteral("Data - ") + m_source.Title();
}

void TDataEditorDoc::SetModified(bool value)
{
    if (!value)
        m_history.SetClean();
    else if (!m_history.Busy() && !m_clearingGridFlags)
        m_history.LoseClean();
    ShowModified(value);
}

void TDataEditorDoc::ShowModified(bool value)
{
    m_modified = value;
    if (!value)
        m_bhInfoModified = false;
    Notify(OnModifiedChanged);
}

void TDataEditorDoc::ClearGridFlags()
{
    // A grid tells the page of its flag in either direction; that is no change of the data.
    m_clearingGridFlags = true;
    for (int i = 0; i < m_pages.PageCount(); ++i)
        m_pages.PageGrid(i).SetModified(false);
    m_clearingGridFlags = false;
}

void TDataEditorDoc::StepReplayed(TStringGrid &grid)
{
    if (m_history.IsClean()) {
        ClearGridFlags();
        ShowModified(false);
    } else {
        grid.SetModified(true);
        ShowModified(true);
    }
    if (OnGridReplayed)
        OnGridReplayed(grid);
}

void TDataEditorDoc::SetModifiedFlag(bool bhInfo)
{
    if (bhInfo)
        m_bhInfoModified = true;
    SetModified(true);
}

QString TDataEditorDoc::ModifiedPageName()
{
    if (m_bhInfoModified)
        return kBhInfoCaption;
    for (int i = 0; i < m_pages.PageCount(); ++i)
        if (m_pages.PageGrid(i).Modified())
            return m_pages.PageCaption(i);
    return {};
}

// ---------------------------------------------------------------------------
// Pages
// ---------------------------------------------------------------------------

TStringGrid &TDataEditorDoc::AddNewSheet(const QString &caption, TQDData kind)
{
    CompleteRead();
    TStringGrid &grid = m_pages.AppendPage(caption, kind);
    grid.Tag = kind;
    grid.SetFixedRows(1);
    grid.SetFixedCols(0);
    grid.AutoRowAdd = !EntityDataTypes.Contains(kind);
    grid.AutoColAdd = false;
    // Whoever listened before (the grid's view) still hears of it.
    grid.OnModified = [this, before = std::move(grid.OnModified)](TStringGrid &changed) {
        if (before)
            before(changed);
        SetModifiedFlag(false);
    };
    grid.SetModified(true);
    m_history.Attach(grid);
    return grid;
}

TStringGrid &TDataEditorDoc::GetGrid(const QString &caption, TQDData kind, bool &isNew)
{
    CompleteRead();
    const int index = m_pages.FindPage(caption, kind);
    isNew = index < 0;
    return isNew ? AddNewSheet(caption, kind) : m_pages.PageGrid(index);
}

int TDataEditorDoc::FindPage(const QString &caption, TQDData kind)
{
    CompleteRead();
    return m_pages.FindPage(caption, kind);
}

void TDataEditorDoc::RemoveKindPages(TQDData kind)
{
    CompleteRead();
    for (int i = m_pages.PageCount() - 1; i >= 0; --i)
        if (m_pages.PageKind(i) == kind)
            m_pages.DeletePage(i);
}

// ---------------------------------------------------------------------------
// Between module and pages
// ---------------------------------------------------------------------------

TDataEditorSettings TDataEditorDoc::Settings() const
{
    return m_settings ? m_settings() : TDataEditorSettings();
}

std::unique_ptr<TLoadBase> TDataEditorDoc::SheetLoader(TQDData kind) const
{
    std::unique_ptr<TLoadBase> loader = CreateSheetLoader(kind);
    if (loader)
        loader->ProjectFolder = Settings().ProjectFolder;
    return loader;
}

void TDataEditorDoc::LoadList(TBaseDataList &list, TGroupNamer &namer, bool markModified)
{
    const TQDData kind = list.TableType();
    std::unique_ptr<TLoadBase> loader = SheetLoader(kind);
    if (!loader)
        return;
    std::vector<TStringGrid *> filled;
    const TGridHistory::TRebuild rebuild(m_history);
    // The cells' numbers and dates are written in the user's format, taken
    // once for the table instead of looked up among the program's services
    // for every cell.
    FormatSettingsService formats;
    formats.Local = LocalFormatSettings();
    formats.US = USFormatSettings();
    const TThreadFormatSettings tableFormats(formats);
    // A page's view is told of its filled cells once, when the table is in:
    // told of each cell as it is written, a table of a million rows would
    // cost the view more than the filling.
    std::vector<std::unique_ptr<TGridUpdate>> updates;
    const auto filling = [&](TStringGrid &grid) {
        if (std::find(filled.begin(), filled.end(), &grid) == filled.end())
            updates.push_back(std::make_unique<TGridUpdate>(grid));
        filled.push_back(&grid);
    };
    if (EntityDataTypes.Contains(kind)) {
        // The entries of one table may belong to several groups: the loader
        // finds or adds the page of each group itself.
        loader->GetSheet = [this, &filling](const QString &caption, TQDData sheetKind, bool &isNew) -> TStringGrid & {
            TStringGrid &grid = GetGrid(caption, sheetKind, isNew);
            filling(grid);
            return grid;
        };
        TStringGrid unused;
        loader->FillDataSheet(list, unused);
    } else {
        TStringGrid *grid = nullptr;
        if (GroupedDataTypes.Contains(kind)) {
            // Tables of one kind and group share a page.
            namer.CheckGroupName(list.GroupName, kind);
            bool isNew = false;
            grid = &GetGrid(list.GroupName, kind, isNew);
        } else {
            grid = &AddNewSheet(list.TableName, kind);
        }
        filling(*grid);
        loader->FillDataSheet(list, *grid);
    }
    updates.clear();
    if (markModified)
        for (TStringGrid *grid : filled)
            grid->SetModified(true);
}

void TDataEditorDoc::LoadEditor()
{
    if (!m_data)
        return;
    const TQDDataModule &data = *m_data;
    const double values[kBhFields] = {data.TopDepth, data.BaseDepth, data.Easting,
                                      data.Northing, data.Elevation, data.Collar};
    for (int field = 0; field < kBhFields; ++field)
        SetBhValue(TBhField(field), values[field]);
    m_depthUnit = ModuleDepthUnit(data);
    m_depthUnitChosen = false;
    m_title = data.Name;
    m_comments = data.Comments;
    m_lastModifiedShown = true;
    m_lastModified = data.LastModified;

    TGroupNamer namer;
    for (int i = 0; i < m_data->Count(); ++i)
        LoadList(*(*m_data)[i], namer, false);
    SetModified(false);
    Notify(OnBhInfoChanged);
}

void TDataEditorDoc::LoadEditor(TQDData kind)
{
    CompleteRead();
    if (!m_data)
        return;
    TGroupNamer namer;
    for (int i = 0; i < m_data->Count(); ++i)
        if ((*m_data)[i]->TableType() == kind)
            LoadList(*(*m_data)[i], namer, true);
}

std::unique_ptr<TQDDataModule> TDataEditorDoc::BuildModule(TUnits &entered)
{
    CompleteRead();
    auto data = std::make_unique<TQDDataModule>();
    data->Name = m_title;
    data->TopDepth = m_bhValues[bfStart];
    data->BaseDepth = m_bhValues[bfEnd];
    data->Easting = m_bhValues[bfEasting];
    data->Northing = m_bhValues[bfNorthing];
    data->Elevation = m_bhValues[bfElevation];
    data->Collar = m_bhValues[bfCollar];
    data->Comments = m_comments;
    data->LastModified = Now();
    for (int i = 0; i < m_pages.PageCount(); ++i) {
        TStringGrid &grid = m_pages.PageGrid(i);
        if (std::unique_ptr<TLoadBase> loader = CreateSheetLoader(grid.Tag))
            loader->FillListDataSheet(m_pages.PageCaption(i), *data, grid, true);
    }
    // A unit chosen on "BH Info" is written into its entry's page when one
    // shows it, so that page holds the latest choice of either; without
    // such a page the choice goes into the data here.
    entered = ModuleDepthUnit(*data);
    if (m_depthUnitChosen && entered == tuUnknown)
        SetModuleDepthUnit(*data, m_depthUnit);
    data->UpdateMinMaxDepth();
    return data;
}

void TDataEditorDoc::SaveEditor()
{
    TUnits entered = tuUnknown;
    std::unique_ptr<TQDDataModule> data = BuildModule(entered);
    if (!(m_depthUnitChosen && entered == tuUnknown) && entered != m_depthUnit) {
        m_depthUnit = entered;
        Notify(OnBhInfoChanged);
    }
    // The page still counts as modified until the command that saved says otherwise.
    ClearGridFlags();
    m_data = std::move(data);
}

std::unique_ptr<TQDDataModule> TDataEditorDoc::DataCopy()
{
    TUnits entered = tuUnknown;
    return BuildModule(entered);
}

std::unique_ptr<TQDDataModule> TDataEditorDoc::BuildTemplateModule()
{
    CompleteRead();
    auto data = std::make_unique<TQDDataModule>();
    const TDataEditorSettings settings = Settings();
    data->TopDepth = settings.StartDepth;
    data->BaseDepth = settings.EndDepth;
    data->LastModified = Now();
    for (int i = 0; i < m_pages.PageCount(); ++i) {
        TStringGrid &grid = m_pages.PageGrid(i);
        if (std::unique_ptr<TLoadBase> loader = CreateSheetLoader(grid.Tag))
            loader->FillListDataSheet(m_pages.PageCaption(i), *data, grid, false);
    }
    ClearGridFlags();
    return data;
}

void TDataEditorDoc::ClearEditor(bool freeData)
{
    // What the reading under way would bring is of the page being cleared.
    DropRest();
    for (int i = m_pages.PageCount() - 1; i >= 0; --i)
        m_pages.DeletePage(i);
    ResetBhInfo();
    if (freeData) {
        m_source = TDataSource();
        m_title.clear();
        m_comments.clear();
        m_lastModifiedShown = false;
        m_data.reset();
        SetModified(false);
        Notify(OnSourceChanged);
    }
    Notify(OnBhInfoChanged);
}

// ---------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------

void TDataEditorDoc::AddToRecentFiles(const QString &fileName)
{
    if (THistoryList *recent = Settings().RecentFiles)
        recent->AddFile(fileName);
}

bool TDataEditorDoc::OpenDataFile(const QString &fileName, bool isTemplate)
{
    // A template is small and opens as new data: only data files are large.
    if (!isTemplate)
        if (const std::optional<bool> opened = OpenInTwoSteps(fileName))
            return *opened;
    // Read aside first: a file that cannot be read leaves the pages as they were.
    std::unique_ptr<TQDDataModule> data;
    // Taken before the reading: a change made meanwhile is found at the save.
    const TFileStamp stamp = TFileStamp::Of(fileName);
    try {
        if (!LoadDataFile(fileName, data) || !data)
            return false;  // the reader has told the user
    } catch (const std::exception &error) {
        ShowLoadFailure(fileName, MessageOf(error));
        return false;
    }
    ClearEditor(true);
    try {
        m_data = std::move(data);
        LoadEditor();
        // The title stays the borehole's name from the file; a template
        // gives new, untitled data.
        if (isTemplate) {
            m_title.clear();
            SetSource(TDataSource());
            m_fileStamp = TFileStamp();
        } else {
            SetSource(TDataSource::File(fileName));
            m_fileStamp = stamp;
        }
        AddToRecentFiles(fileName);
        return true;
    } catch (const std::exception &error) {
        ClearEditor(true);
        ShowLoadFailure(fileName, MessageOf(error));
    }
    return false;
}

// ---------------------------------------------------------------------------
// A file opened in two steps
// ---------------------------------------------------------------------------

std::optional<bool> TDataEditorDoc::OpenInTwoSteps(const QString &fileName)
{
    const QString fullName = DataFileFullName(fileName);
    const QFileInfo info(fullName);
    if (!info.isFile() || info.size() <= m_twoStep.FileSize)
        return std::nullopt;
    QFile file(fullName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.read(m_twoStep.HeadSize);
    file.close();
    const QByteArray head = DataFileHead(bytes);
    if (head.isEmpty())
        return std::nullopt;
    auto rest = std::make_unique<TRestRead>(fileName, std::move(bytes));
    TDataFileRead first = rest->Reader.ReadText(head);
    // A first part that cannot be read is left to the one-step open, which
    // tells the user why as it always has.
    if (!first.Module)
        return std::nullopt;

    ClearEditor(true);
    try {
        m_data = std::move(first.Module);
        LoadEditor();
        SetSource(TDataSource::File(fileName));
        // Unknown until the whole file is read: a save waits for that.
        m_fileStamp = TFileStamp();
        AddToRecentFiles(fileName);
    } catch (const std::exception &error) {
        ClearEditor(true);
        ShowLoadFailure(fileName, MessageOf(error));
        return false;
    }
    rest->HeadWarnings = first.Warnings.size();
    const int serial = ++m_restSerial;
    TRestRead *reading = rest.get();
    auto *events = static_cast<TRestEvents *>(m_restEvents.get());
    rest->Thread = std::thread([reading, events, serial, starting = m_twoStep.RestStarting] {
        {
            // Nothing here is shown: what the reading meets goes back in its results.
            const AppContext::WorkerThreadMark worker;
            const TZardozCapture capture;
            reading->Run(starting);
        }
        // The document joins this thread before its receiver goes.
        emit events->Ended(serial);
    });
    m_rest = std::move(rest);
    Notify(OnReadingChanged);
    ShowDataFileWarnings(first.Warnings);
    return true;
}

void TDataEditorDoc::RestArrived(int serial)
{
    if (m_rest && serial == m_restSerial)
        CompleteRead();
}

void TDataEditorDoc::DropRest()
{
    if (!m_rest)
        return;
    const std::unique_ptr<TRestRead> rest = std::move(m_rest);
    rest->Thread.join();
    Notify(OnReadingChanged);
}

bool TDataEditorDoc::CompleteRead()
{
    if (!m_rest)
        return true;
    // Taken first: whatever the filling calls finds no reading under way.
    const std::unique_ptr<TRestRead> rest = std::move(m_rest);
    rest->Thread.join();
    TDataFileRead &read = rest->Read;
    // The first part's warnings were told already; the rest's follow.
    ShowDataFileWarnings(read.Warnings.mid(rest->HeadWarnings));
    if (read.Module) {
        try {
            const auto fill = [&] {
                ClearEditor(false);
                m_data = std::move(read.Module);
                LoadEditor();
                m_fileStamp = rest->Stamp;
            };
            if (ShowRest)
                ShowRest(fill);
            else
                fill();
            Notify(OnReadingChanged);
            return true;
        } catch (const std::exception &error) {
            read.Failure = MessageOf(error);
        }
    }
    // The pages hold only the file's beginning: nothing may save that over it.
    ClearEditor(true);
    Notify(OnReadingChanged);
    ShowLoadFailure(rest->FileName, read.Failure);
    return false;
}

bool TDataEditorDoc::OpenQD7(const QString &fileName)
{
    auto data = std::make_unique<TQDDataModule>();
    try {
        TQD7Import importer(data.get());
        if (!importer.BuildDataLists(fileName))
            return false;
    } catch (const std::exception &error) {
        ShowLoadFailure(fileName, MessageOf(error));
        return false;
    }
    ClearEditor(true);
    try {
        m_data = std::move(data);
        LoadEditor();
        SetModified(true);
        SetSource(TDataSource::File(fileName));
        m_fileStamp = TFileStamp::Of(m_source.FileName());
        AddToRecentFiles(fileName);
    } catch (const std::exception &error) {
        ClearEditor(true);
        ShowLoadFailure(fileName, MessageOf(error));
        return false;
    }
    if (ZardozConfirm(
            QStringLiteral("This file has been converted to a Quendal 8 format. Do you want to save it now?")))
        Save();
    return true;
}

bool TDataEditorDoc::OpenBhLog(const QString &BhName)
{
    const QString folder = Settings().ProjectFolder;
    std::unique_ptr<TQDDataModule> data;
    try {
        if (TBoreholeDatabase *database = InstalledBoreholeDatabase())
            data = database->ReadBorehole(folder, BhName);
        if (!data) {
            ShowLoadFailure(BhName, QStringLiteral("No Gantrelia project database was found in \"") + folder +
                                        QStringLiteral("\"."));
            return false;
        }
    } catch (const std::exception &error) {
        ShowLoadFailure(BhName, MessageOf(error));
        return false;
    }
    ClearEditor(true);
    try {
        m_data = std::move(data);
        LoadEditor();
        SetSource(TDataSource::Borehole(ExcludeTrailingPathDelimiter(folder), BhName));
        m_fileStamp = TFileStamp();
        return true;
    } catch (const std::exception &error) {
        ClearEditor(true);
        ShowLoadFailure(BhName, MessageOf(error));
    }
    return false;
}

QString TDataEditorDoc::DatabaseFolder() const
{
    // A borehole's and a project file's data belong to their own project,
    // whichever project folder the program shows at the moment.
    const QString own = ExtractFileDir(m_source.FileName());
    if (m_source.Kind() == TDataSourceKind::Borehole || HoldsProjectDatabase(own))
        return own;
    FolderRequest request;
    request.title = QStringLiteral("Select the Project Folder of the Borehole");
    request.folder = Settings().ProjectFolder;
    request.allowNewFolder = false;
    const FileAnswer answer = uiServices().chooseFolder(request);
    return answer.accepted ? answer.path : QString();
}

bool TDataEditorDoc::SaveToDatabase()
{
    // A file whose rest could not be read leaves nothing to save.
    if (!CompleteRead())
        return false;
    if (m_source.IsUntitled())
        return false;
    if (m_source.Kind() == TDataSourceKind::File && !m_source.HasFolder())
        return false;
    // A file's borehole name is its name up to the first "."; a borehole
    // source keeps its own name.
    const QString name = m_source.Title();
    const QString folder = DatabaseFolder();
    if (folder.isEmpty())
        return false;
    bool written = false;
    try {
        SaveEditor();
        QString storedName = name;
        TBoreholeDatabase *database = InstalledBoreholeDatabase();
        written = database && database->WriteBorehole(folder, storedName, *m_data);
        if (written) {
            ShowWrittenTime();
            SetSource(TDataSource::Borehole(ExcludeTrailingPathDelimiter(folder), storedName));
            if (OnProjectChanged)
                OnProjectChanged(folder);
            SetModified(false);
        }
    } catch (const std::exception &error) {
        ShowSaveFailure(m_source.PanelText(), MessageOf(error));
        written = false;
    }
    // The write converts the module (depths, name, lists): the page's data is
    // built afresh from its grids; the comments are the page's own and stay.
    if (m_data)
        SaveEditor();
    return written;
}

bool TDataEditorDoc::WriteFile(const QString &fileName)
{
    SaveEditor();
    SaveDataFile(fileName, m_data.get());
    ShowWrittenTime();
    m_fileStamp = TFileStamp::Of(fileName);
    return true;
}

void TDataEditorDoc::ShowWrittenTime()
{
    m_lastModifiedShown = true;
    m_lastModified = m_data->LastModified;
    Notify(OnBhInfoChanged);
}

bool TDataEditorDoc::Save()
{
    // A file whose rest could not be read leaves nothing to save.
    if (!CompleteRead())
        return false;
    if (m_source.IsUntitled() || !m_source.HasFolder())
        return SaveAs();
    if (m_source.Kind() == TDataSourceKind::Borehole)
        return SaveToDatabase();
    const QString fileName = m_source.FileName();
    // Another program may have changed the file since this page read it.
    bool saveElsewhere = false;
    if (!MayOverwrite(fileName, m_fileStamp, saveElsewhere))
        return saveElsewhere && SaveAs();
    try {
        WriteFile(fileName);
        SetModified(false);
        return true;
    } catch (const std::exception &error) {
        ShowSaveFailure(fileName, MessageOf(error));
    }
    return false;
}

bool TDataEditorDoc::SaveAs()
{
    // A file whose rest could not be read leaves nothing to save.
    if (!CompleteRead())
        return false;
    // An untitled page starts from its borehole's name (a LAS import's well).
    QString proposed = ExtractFileName(m_source.FileName());
    if (m_source.IsUntitled() && !m_title.trimmed().isEmpty())
        proposed = OnePathComponent(m_title.trimmed()) + QStringLiteral(".ldat8");
    const QString folder = Settings().ProjectFolder;
    if (FreeSaveName)
        proposed = FreeSaveName(folder, proposed);
    const QString fileName = AskSaveName(folder, kDataFilter, QStringLiteral("ldat8"), proposed,
                                         QStringLiteral("The file must have a name"));
    if (fileName.isEmpty() || (SaveNameRefused && SaveNameRefused(fileName)))
        return false;
    try {
        WriteFile(fileName);
        SetSource(TDataSource::File(fileName));
        SetModified(false);
        return true;
    } catch (const std::exception &error) {
        ShowSaveFailure(fileName, MessageOf(error));
    }
    return false;
}

bool TDataEditorDoc::SaveAsTemplate()
{
    // A file whose rest could not be read leaves nothing to save.
    if (!CompleteRead())
        return false;
    const QString fileName =
        AskSaveName(Settings().ProjectFolder, kTemplateFilter, QStringLiteral("ldat8x"), QStringLiteral("untitled"),
                    QStringLiteral("The template file must have a name"));
    if (fileName.isEmpty())
        return false;
    try {
        const std::unique_ptr<TQDDataModule> tables = BuildTemplateModule();
        SaveDataFile(fileName, tables.get());
        return true;
    } catch (const std::exception &error) {
        ShowSaveFailure(fileName, MessageOf(error));
    }
    return false;
}

bool TDataEditorDoc::CloseQuery(const std::function<void()> &bringToFront)
{
    if (!m_modified)
        return true;
    const QString page = ModifiedPageName();
    if (bringToFront)
        bringToFront();
    // The document is named by its file (the tab's caption is no file name);
    // the page that changed says where.
    const QString name = m_source.DocumentName();
    const QString where = page.isEmpty() ? QString() : QStringLiteral(" (page \"%1\")").arg(page);
    const QString question =
        (m_source.Kind() == TDataSourceKind::File ? QStringLiteral("The data file %1 has been modified%2. ")
                                                  : QStringLiteral("The data of %1 has been modified%2. "))
            .arg(name, where) +
        QStringLiteral("Would you like to save it before closing?");
    switch (AskSaveBeforeClosing(question)) {
    case TCloseAnswer::Save:
        // Only data that reached its file may be closed.
        return Save();
    case TCloseAnswer::Discard:
        return true;
    case TCloseAnswer::Cancel:
        break;
    }
    return false;
}

#include "DataEditorDoc.moc"
