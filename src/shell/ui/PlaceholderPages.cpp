/*
 * Shows data, log designs and compiled logs as plain text on simple pages, each built on one
 * shared frame of icon, heading and description. An opener reads into a fresh object inside
 * Guarded, and only a successful read replaces the model the page holds. The page then rebuilds
 * its caption and description from its source and model, so the model has to be in place before
 * the text is made. In the editor, changes made through EditData become visible only once
 * DataChanged is called.
 */
#include "shell/ui/PlaceholderPages.h"

#include "data/ClassDefs.h"
#include "data/DataLoader.h"
#include "data/DataLists.h"
#include "data/QD7Import.h"
#include "data/QDDataModule.h"
#include "design/ldBaseList.h"
#include "log/QDBaseList.h"
#include "platform/UiServices.h"
#include "shell/QdDna.h"
#include "shell/ZardozFrm.h"
#include "shell/ui/ShellIcons.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <exception>

namespace {

QString FileNameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

// Runs a load; an exception becomes an error notice naming the file.
template <class Load>
bool Guarded(const QString &fileName, Load load)
{
    // A load that merely returns false gets no notice from here. Only a std::exception is
    // reported, and the caller sees false in both cases.
    try {
        return load();
    } catch (const std::exception &e) {
        ZardozError(QStringLiteral("Unable to open [%1] - %2").arg(FileNameOf(fileName), QString::fromUtf8(e.what())),
                    0);
    }
    return false;
}

QString TablesText(const TQDDataModule &data)
{
    if (data.Count() == 0)
        return QStringLiteral("It holds no tables yet.");
    QStringList lines;
    for (int i = 0; i < data.Count(); ++i) {
        const TBaseDataList *table = data[i];
        // Edit-text and note tables have no name of their own.
        const QString rows = QStringLiteral("%1 rows").arg(table->Count());
        // The arg call with several arguments fills all places in one pass, so a table name that
        // itself contains "%2" is not substituted again. A table named Samples with 12 rows reads
        // "Samples (type, 12 rows)".
        lines << (table->TableName.isEmpty()
                      ? QStringLiteral("  %1 (%2)").arg(DataTypeName(table->TableType()), rows)
                      : QStringLiteral("  %1 (%2, %3)").arg(table->TableName, DataTypeName(table->TableType()), rows));
    }
    return QStringLiteral("Tables:\n") + lines.join(u'\n');
}

}  // namespace

// ---------------------------------------------------------------------------

TPlaceholderWindow::TPlaceholderWindow(TPage kind, const QString &heading)
    : m_description(new QLabel(this))
{
    auto *icon = new QLabel(this);
    icon->setPixmap(PageKindIcon(kind).pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);
    auto *title = new QLabel(heading, this);
    QFont big = title->font();
    // A font sized in pixels reports a point size of -1; it is left unscaled and only becomes
    // bold. A 10 point font becomes 14 points.
    if (big.pointSizeF() > 0)
        big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    title->setFont(big);
    m_description->setWordWrap(true);
    m_description->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Lets the user copy file paths and counts out of the text, which a label does not allow by
    // default.
    m_description->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *text = new QVBoxLayout;
    text->addWidget(title);
    text->addWidget(m_description, 1);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addLayout(text, 1);
}

QString TPlaceholderWindow::Description() const
{
    return m_description->text();
}

void TPlaceholderWindow::SetDescription(const QString &text)
{
    m_description->setText(text);
}

void TPlaceholderWindow::SetCaption(const QString &caption)
{
    m_caption = caption;
    setWindowTitle(caption);
    // Emitted last, so a listener that asks the page for its caption already gets the new one.
    emit CaptionChanged();
}

// ---------------------------------------------------------------------------

TPlaceholderEditor::TPlaceholderEditor() : TPlaceholderWindow(pEditor, QStringLiteral("Data editor"))
{
    // With no source and no data yet, this gives the caption "Untitled Data" and a description
    // without a table list.
    Show(QString(), QString());
}

TPlaceholderEditor::~TPlaceholderEditor() = default;

// Callers set m_data first, because the table list is read from it here. An empty source means an
// untitled document, and what is an optional extra paragraph.
void TPlaceholderEditor::Show(const QString &source, const QString &what)
{
    m_source = source;
    SetCaption(source.isEmpty() ? QStringLiteral("Untitled Data") : FileNameOf(source));
    QString text = QStringLiteral(
        "This page will hold the data editor: the borehole's header values and one grid per data table, "
        "with the data tools and the commands that compile the data into a log.");
    if (!what.isEmpty())
        text += QStringLiteral("\n\n") + what;
    if (m_data)
        text += QStringLiteral("\n\n") + TablesText(*m_data);
    SetDescription(text);
}

bool TPlaceholderEditor::OpenDataFile(const QString &fileName, bool isTemplate)
{
    return Guarded(fileName, [&] {
        std::unique_ptr<TQDDataModule> data;
        // A loader that reports success but delivers no module counts as a failure too. The page's
        // earlier data stays untouched up to this point.
        if (!LoadDataFile(fileName, data) || !data)
            return false;
        m_data = std::move(data);
        m_inMemory = true;
        m_modified = false;
        m_template = isTemplate;
        // A template opens as an untitled document made from it.
        Show(isTemplate ? QString() : fileName,
             (isTemplate ? QStringLiteral("Made from the data template ") : QStringLiteral("Data file ")) + fileName);
        return true;
    });
}

bool TPlaceholderEditor::OpenQD7(const QString &fileName)
{
    return Guarded(fileName, [&] {
        auto data = std::make_unique<TQDDataModule>();
        // The importer fills the module through a plain pointer; ownership stays with data and
        // passes to the page only after the import has succeeded.
        TQD7Import importer(data.get());
        if (!importer.BuildDataLists(fileName))
            return false;
        m_data = std::move(data);
        m_inMemory = true;
        m_modified = false;
        Show(fileName, QStringLiteral("Previous-version data file ") + fileName);
        return true;
    });
}

void TPlaceholderEditor::LoadEditor(std::unique_ptr<TQDDataModule> data)
{
    // Like the editor's grids: the tables are shown, no module is kept.
    m_data = std::move(data);
    // DataModule() now returns null although the tables are still listed in the description. As
    // the source is empty too, IsEmpty() answers true.
    m_inMemory = false;
    m_modified = false;
    Show(QString(), QStringLiteral("New data made from the log design."));
}

// Creates an empty module on first use, so the caller can add tables to a page that has none. It
// neither marks the page modified nor refreshes the text; DataChanged does both. The reference
// holds only until the next load replaces the module.
TQDDataModule &TPlaceholderEditor::EditData()
{
    if (!m_data)
        m_data = std::make_unique<TQDDataModule>();
    return *m_data;
}

void TPlaceholderEditor::DataChanged()
{
    m_modified = true;
    Show(m_source, QStringLiteral("Tables were added from the log design; they cannot be saved from this page."));
}

// Only DataChanged sets m_modified and each successful load clears it, so a page that just shows a
// file closes without a question.
bool TPlaceholderEditor::CloseQuery()
{
    if (!m_modified)
        return true;
    return uiServices().confirm(QStringLiteral("Close"),
                                QStringLiteral("The changes to %1 cannot be saved from this page and will be lost. "
                                               "Close it anyway?")
                                    .arg(Caption()));
}

// The result tells whether the command belongs to this page, not whether it succeeded: a cancelled
// file dialog or a failed load still returns true.
bool TPlaceholderEditor::ExecuteCommand(const QString &name)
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

TPlaceholderDesigner::TPlaceholderDesigner(TPage kind)
    : TPlaceholderWindow(kind, kind == pHorzDesigner ? QStringLiteral("Horizontal log design")
                                                     : QStringLiteral("Log design")),
      m_kind(kind), m_design(std::make_unique<TldBaseList>(true))
{
    // An empty name skips the read, so this cannot fail on a file; it only sets the caption and
    // description of a new design. Being called from the constructor, it runs this class's own
    // version.
    OpenLogDesign(QString());
}

// Defined here because the header only forward-declares TldBaseList, and unique_ptr needs the
// complete type to delete it.
TPlaceholderDesigner::~TPlaceholderDesigner() = default;

bool TPlaceholderDesigner::OpenLogDesign(const QString &fileName)
{
    auto design = std::make_unique<TldBaseList>(true);
    // On a failed read the new list is dropped, and the page keeps its design, source and caption.
    if (!fileName.isEmpty() && !Guarded(fileName, [&] { return design->LoadFromXMLFile(fileName); }))
        return false;
    m_design = std::move(design);
    m_source = fileName;
    SetCaption(fileName.isEmpty() ? QStringLiteral("Untitled Design") : FileNameOf(fileName));
    QString text = QStringLiteral(
        "This page will hold the design window: the title page, headers, footers and body of the log with "
        "their items, the tools, rulers and snap grid.");
    text += fileName.isEmpty() ? QStringLiteral("\n\nAn empty design.")
                               : QStringLiteral("\n\nLog design %1 with %2 items.").arg(fileName).arg(m_design->Count());
    SetDescription(text);
    return true;
}

// ---------------------------------------------------------------------------

TPlaceholderLogView::TPlaceholderLogView() : TPlaceholderWindow(pLogview, QStringLiteral("Log viewer"))
{
    SetCaption(QStringLiteral("Log View"));
    Describe();
}

TPlaceholderLogView::~TPlaceholderLogView() = default;

// Has three outcomes: a held log is described with its object count, a source without a log is
// reported as unreadable, and with neither only the general text appears. The data source in the
// log's header takes precedence over m_source.
void TPlaceholderLogView::Describe()
{
    QString text = QStringLiteral(
        "This page will show a compiled log page by page, with zoom, printing and the picture, PDF and HTML "
        "exports.");
    if (m_log)
        text += QStringLiteral("\n\nCompiled log of %1 with %2 objects.")
                    .arg(m_log->Header().DataSource.isEmpty() ? m_source : m_log->Header().DataSource)
                    .arg(m_log->Count());
    else if (!m_source.isEmpty())
        text += QStringLiteral("\n\nThe compiled log %1 could not be read.").arg(m_source);
    SetDescription(text);
}

bool TPlaceholderLogView::LoadFromFile(const QString &fileName)
{
    // Source and caption are set before the read, so that a page without a log can still name the
    // file when the read fails.
    m_source = fileName;
    SetCaption(FileNameOf(fileName));
    auto log = std::make_unique<TQDBaseList>(true);
    const bool loaded = Guarded(fileName, [&] { return log->LoadFromFile(fileName); });
    if (loaded)
        m_log = std::move(log);
    Describe();
    return loaded;
}

// Takes the log out of the caller's pointer, which is null afterwards. A null list is accepted and
// leaves the page without log or source, captioned "Log View".
void TPlaceholderLogView::LoadFromList(std::unique_ptr<TQDBaseList> &list)
{
    m_log = std::move(list);
    // Has to test m_log, since list has just been emptied by the move. A data source of
    // "jobs/B1.dat" leads to the caption "Log - B1.dat".
    m_source = m_log ? m_log->Header().DataSource : QString();
    SetCaption(m_source.isEmpty() ? QStringLiteral("Log View") : QStringLiteral("Log - ") + FileNameOf(m_source));
    Describe();
}

// ---------------------------------------------------------------------------

TDocumentWindow *MakePlaceholderPage(TPage kind)
{
    switch (kind) {
    case pEditor:
        return new TPlaceholderEditor;
    case pVertDesigner:
    case pHorzDesigner:
        return new TPlaceholderDesigner(kind);
    case pLogview:
        return new TPlaceholderLogView;
    }
    return nullptr;
}
