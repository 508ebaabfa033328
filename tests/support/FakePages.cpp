#include "support/FakePages.h"
#include "shell/CloseQuestion.h"

#include "data/DataLoader.h"
#include "data/QD7Import.h"
#include "data/QDDataModule.h"
#include "design/ldBaseList.h"
#include "log/LogLibraries.h"
#include "log/QDBaseList.h"
#include "platform/UiServices.h"
#include "shell/QdDna.h"
#include "shell/ZardozFrm.h"
#include "shell/ui/PageFactory.h"

#include <QFileInfo>

#include <exception>

namespace {

QString FileNameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

// Runs a load; an exception becomes an error notice naming the file, as the
// real pages report it.
template <class Load>
bool Guarded(const QString &fileName, Load load)
{
    // A load that returns false passes through without a notice; only an exception is reported
    // here. Anything not derived from std::exception goes on to the caller.
    try {
        return load();
    } catch (const std::exception &e) {
        // Both values are given to one arg call, so a %2 inside a file name is not taken for a
        // placeholder.
        ZardozError(QStringLiteral("Unable to open [%1] - %2").arg(FileNameOf(fileName), QString::fromUtf8(e.what())),
                    0);
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------

TFakeEditor::TFakeEditor() : m_caption(QStringLiteral("Untitled Data"))
{
}

TFakeEditor::~TFakeEditor() = default;

// The one place where the editor's document changes. The page takes ownership and counts as
// unmodified, and an empty source means an untitled document. The signal comes last, so listeners
// see the new state.
void TFakeEditor::Take(std::unique_ptr<TQDDataModule> data, const QString &source, bool inMemory)
{
    m_data = std::move(data);
    m_source = source;
    m_inMemory = inMemory;
    m_modified = false;
    m_caption = source.isEmpty() ? QStringLiteral("Untitled Data") : FileNameOf(source);
    setWindowTitle(m_caption);
    emit CaptionChanged();
}

bool TFakeEditor::OpenDataFile(const QString &fileName, bool isTemplate)
{
    return Guarded(fileName, [&] {
        std::unique_ptr<TQDDataModule> data;
        // Success with no module delivered counts as a failure too, so Take never gets a null
        // pointer from here.
        if (!LoadDataFile(fileName, data) || !data)
            return false;
        // A template opens as an untitled document made from it.
        Take(std::move(data), isTemplate ? QString() : fileName, true);
        return true;
    });
}

bool TFakeEditor::OpenQD7(const QString &fileName)
{
    return Guarded(fileName, [&] {
        auto data = std::make_unique<TQDDataModule>();
        TQD7Import importer(data.get());
        // A failed import drops the half-filled module, and the document shown before stays.
        if (!importer.BuildDataLists(fileName))
            return false;
        Take(std::move(data), fileName, true);
        return true;
    });
}

// The module is still stored, so ShownTables can count its tables; the false flag is what marks it
// as not held in memory.
void TFakeEditor::LoadEditor(std::unique_ptr<TQDDataModule> data)
{
    // Like the editor's grids: the tables are shown, no module is kept.
    Take(std::move(data), QString(), false);
}

// Creates an empty module on first use, so the caller always gets a valid reference. It holds
// until the next Take replaces the module.
TQDDataModule &TFakeEditor::EditData()
{
    if (!m_data)
        m_data = std::make_unique<TQDDataModule>();
    return *m_data;
}

int TFakeEditor::ShownTables() const
{
    return m_data ? m_data->Count() : 0;
}

// True lets the page close. The question is asked only when there are changes, and only Cancel
// keeps the page open.
bool TFakeEditor::CloseQuery()
{
    if (!m_modified)
        return true;
    // Saving is beyond a fake: Save and Discard both let it close.
    return AskSaveBeforeClosing(QStringLiteral("Save the changes to %1?").arg(Caption())) != TCloseAnswer::Cancel;
}

// The result tells whether the command is known here, not whether a file was opened: cancelling
// the dialog or a failing load still gives true.
bool TFakeEditor::ExecuteCommand(const QString &name)
{
    if (name != QLatin1String("cmdTemplateOpen"))
        return false;
    FileRequest request;
    request.title = QStringLiteral("Open a Data Template");
    request.filter = QStringLiteral("Data Templates (*.ldat8x)|*.ldat8x|All Files (*.*)|*.*");
    request.mustExist = true;
    request.initialDir = DNA().ProjectFolder;
    const FileAnswer answer = uiServices().chooseFile(request);
    if (answer.accepted && !answer.path.isEmpty())
        OpenDataFile(answer.path, true);
    return true;
}

// ---------------------------------------------------------------------------

TFakeDesigner::TFakeDesigner(TPage kind) : m_kind(kind), m_design(std::make_unique<TldBaseList>(true))
{
    // An empty name loads nothing and gives the page its untitled caption and a blank design.
    OpenLogDesign(QString());
}

TFakeDesigner::~TFakeDesigner() = default;

std::unique_ptr<TldBaseList> TFakeDesigner::DesignCopy()
{
    // The fake's design is its file's, unchanged.
    auto copy = std::make_unique<TldBaseList>(true);
    if (!m_fileName.isEmpty())
        copy->LoadFromXMLFile(m_fileName);
    return copy;
}

bool TFakeDesigner::OpenLogDesign(const QString &fileName)
{
    auto design = std::make_unique<TldBaseList>(true);
    if (!fileName.isEmpty() && !Guarded(fileName, [&] { return design->LoadFromXMLFile(fileName); }))
        return false;
    // The page size becomes program-wide only with a design read from a file; an untitled one
    // leaves the current size alone.
    if (!fileName.isEmpty()) {
        DNA().PageWidth = design->PageWidth;
        DNA().PageHeight = design->PageHeight;
    }
    m_design = std::move(design);
    m_fileName = fileName;
    m_caption = fileName.isEmpty() ? QStringLiteral("Untitled Design") : FileNameOf(fileName);
    setWindowTitle(m_caption);
    emit CaptionChanged();
    return true;
}

// ---------------------------------------------------------------------------

TFakeLogView::TFakeLogView()
{
    SetCaption(QStringLiteral("Log View"));
}

TFakeLogView::~TFakeLogView() = default;

void TFakeLogView::SetCaption(const QString &caption)
{
    m_caption = caption;
    setWindowTitle(caption);
    emit CaptionChanged();
}

bool TFakeLogView::LoadFromFile(const QString &fileName)
{
    SetCaption(FileNameOf(fileName));
    auto log = std::make_unique<TQDBaseList>(true);
    const bool loaded = Guarded(fileName, [&] {
        return log->LoadFromFile(fileName, LogLibraryFilesWhenNeeded(DNA()), DNA().QdLogHistory.get());
    });
    // The log and its file name change together, and only after a full load, so a failure keeps
    // the earlier log.
    if (loaded) {
        m_log = std::move(log);
        m_fileName = fileName;
    }
    return loaded;
}

void TFakeLogView::LoadFromList(std::unique_ptr<TQDBaseList> &list)
{
    if (!list)
        return;
    // A swap, not a move: the caller's pointer comes back holding the log shown before, or null if
    // there was none. An empty list is turned away above, so it can't clear the page.
    std::swap(m_log, list);
    const QString source = m_log ? m_log->Header().DataSource : QString();
    SetCaption(source.isEmpty() ? QStringLiteral("Log View") : QStringLiteral("Log - ") + FileNameOf(source));
}

// ---------------------------------------------------------------------------

void RegisterFakePages()
{
    // Each call of a factory makes a new page. Both designer kinds share one class and differ only
    // in the kind passed in.
    RegisterPageFactory(pEditor, [] { return new TFakeEditor; });
    RegisterPageFactory(pVertDesigner, [] { return new TFakeDesigner(pVertDesigner); });
    RegisterPageFactory(pHorzDesigner, [] { return new TFakeDesigner(pHorzDesigner); });
    RegisterPageFactory(pLogview, [] { return new TFakeLogView; });
}
