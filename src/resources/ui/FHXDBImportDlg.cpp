/*
 * Asks for a project folder, the tables to read and a destination, and hands the answers back
 * through the reference arguments of ShowImportDBKeyDlg. Setup fills the controls first; showing
 * the window then runs CheckFolder, which probes the folder and decides which table boxes can be
 * used. ConnectionString is the link between the steps: CheckFolder empties it and sets it again
 * only for a database it found, and the caller gets true only when it is filled. OkClick probes
 * again when the folder text has changed since the last check.
 */
#include "resources/ui/FHXDBImportDlg.h"

#include "platform/Paths.h"
#include "platform/UiServices.h"
#include "platform/ui/DialogButtonRow.h"
#include "resources/ImportDBKeyWord.h"
#include "resources/ProjectDatabaseProbe.h"
#include "resources/ui/DialogRunner.h"
#include "shell/HXFiles_OS.h"
#include "shell/HelpTopic.h"
#include "shell/ui/DialogEdits.h"
#include "shell/ui/Font_Crud.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString ProjectPrompt = QStringLiteral("Select a Gantrelia Project");

// An edit with a browse button beside it; the edit shows its whole text as
// its hint, however narrow it is.
QHBoxLayout *BrowseRow(QLineEdit *&edit, QToolButton *&button, QWidget *parent)
{
    edit = new QLineEdit(parent);
    edit->setMinimumWidth(300);
    QObject::connect(edit, &QLineEdit::textChanged, edit, &QLineEdit::setToolTip);
    button = new QToolButton(parent);
    button->setText(QStringLiteral("..."));
    auto *row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(edit, 1);
    row->addWidget(button);
    return row;
}

// A box starts checked but greyed. ChosenTables skips greyed boxes, so it contributes nothing
// until CheckFolder has found a database and enabled it.
QCheckBox *TableCheckBox(const QString &caption, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setChecked(true);
    box->setEnabled(false);
    return box;
}

bool IsFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

}  // namespace

TdlgImportHXDBKey::TdlgImportHXDBKey(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Import Gantrelia Keywords"));
    BuildLayout();
    NormalizeFormFonts(this);
    m_src->clear();
    m_keyFile->clear();
}

void TdlgImportHXDBKey::BuildLayout()
{
    m_source = new QGroupBox(QStringLiteral("Source (Gantrelia Project Folder)"), this);
    // BrowseRow creates the edit and the button and stores them in the two members, so neither
    // pointer can be used before this call.
    QHBoxLayout *folderRow = BrowseRow(m_src, m_srcBrowse, m_source);
    m_srcBrowse->setToolTip(ProjectPrompt);
    m_lith = TableCheckBox(QStringLiteral("&Lithology"), m_source);
    m_strat = TableCheckBox(QStringLiteral("&Stratigraphy"), m_source);
    m_wellConst = TableCheckBox(QStringLiteral("Well Construction"), m_source);
    m_aquifer = TableCheckBox(QStringLiteral("Aquifers"), m_source);
    auto *tables = new QGridLayout;
    tables->addWidget(m_lith, 0, 0);
    tables->addWidget(m_strat, 0, 1);
    tables->addWidget(m_wellConst, 1, 0);
    tables->addWidget(m_aquifer, 1, 1);
    auto *source = new QVBoxLayout(m_source);
    source->addLayout(folderRow);
    source->addLayout(tables);

    m_dest = new QGroupBox(QStringLiteral("Destination"), this);
    m_new = new QRadioButton(QStringLiteral("&New Keyword File"), m_dest);
    // Checked before the toggled signal is connected below, so DestinationChanged does not run
    // here. The file edit and its button start enabled, which already fits this choice.
    m_new->setChecked(true);
    m_append = new QRadioButton(QStringLiteral("&Append to current Keyword File"), m_dest);
    QHBoxLayout *fileRow = BrowseRow(m_keyFile, m_keyFileBrowse, m_dest);
    m_keyFileBrowse->setToolTip(QStringLiteral("Browse"));
    auto *dest = new QVBoxLayout(m_dest);
    dest->addWidget(m_new);
    dest->addLayout(fileRow);
    dest->addWidget(m_append);

    m_help = new QPushButton(QStringLiteral("&Help"), this);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    QDialogButtonBox *buttons = NewDialogButtonRow(this, {{m_ok, QDialogButtonBox::AcceptRole},
                                                          {m_cancel, QDialogButtonBox::RejectRole},
                                                          {m_help, QDialogButtonBox::HelpRole}});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_source);
    layout->addWidget(m_dest);
    layout->addStretch(1);
    layout->addWidget(buttons);

    connect(m_srcBrowse, &QToolButton::clicked, this, &TdlgImportHXDBKey::BrowseFolder);
    connect(m_keyFileBrowse, &QToolButton::clicked, this, &TdlgImportHXDBKey::BrowseKeyFile);
    // Both radio buttons have the same parent and so exclude each other: choosing Append unchecks
    // New, and this one signal covers both directions.
    connect(m_new, &QRadioButton::toggled, this, &TdlgImportHXDBKey::DestinationChanged);
    connect(m_ok, &QPushButton::clicked, this, &TdlgImportHXDBKey::OkClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this, &TdlgImportHXDBKey::HelpClick);
}

// Fills the controls without probing the folder; that waits for the show event. The table mask is
// read bit by bit: tables = 5 has bits 0 and 2 set, so Aquifers and Stratigraphy become checked
// and the other two unchecked.
void TdlgImportHXDBKey::Setup(const QString &folder, const QString &keywordFile, int tables)
{
    m_keyFileFolder = ExtractFilePath(keywordFile);
    SetPathText(*m_src, folder);
    SetPathText(*m_keyFile, keywordFile);
    for (int bit = 0; bit < int(AllKeyTypes.size()); ++bit)
        TableBox(bit)->setChecked((tables & (1 << bit)) != 0);
}

// The array follows the bit numbers, not the places in the window: bit 0 is Aquifers although that
// box stands last in the grid. A new key type needs an entry at its own index, since at() throws
// for a bit outside 0 to 3.
QCheckBox *TdlgImportHXDBKey::TableBox(int bit) const
{
    const std::array<QCheckBox *, 4> boxes{m_aquifer, m_lith, m_strat, m_wellConst};
    return boxes.at(size_t(bit));
}

int TdlgImportHXDBKey::ChosenTables() const
{
    int tables = 0;
    for (const TKeyType type : AllKeyTypes) {
        const QCheckBox *box = TableBox(int(type));
        if (box->isEnabled() && box->isChecked())
            tables |= KeyTypeBit(type);
    }
    return tables;
}

// Leaves the well-construction box alone on purpose of its callers: CheckFolder sets that box
// itself where its state has to change.
void TdlgImportHXDBKey::SetTableBoxesEnabled(bool aquifer, bool others)
{
    m_aquifer->setEnabled(aquifer);
    m_lith->setEnabled(others);
    m_strat->setEnabled(others);
}

void TdlgImportHXDBKey::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored. Skipping them avoids a second probe, and a possible second error message, for a
    // folder already checked.
    if (!event->spontaneous())
        CheckFolder();
}

void TdlgImportHXDBKey::CheckFolder()
{
    const QString folder = m_src->text();
    // Noted before the probe, so a folder that fails or has no database also counts as checked and
    // OkClick does not probe the same text again. The old connection string is dropped at once, so
    // it cannot outlive a change of folder.
    m_checkedFolder = folder;
    ConnectionString.clear();
    try {
        // A folder that is not there has no database; searching an empty
        // path would look in the working folder instead.
        const TProjectDatabaseProbe *probe = InstalledProjectDatabaseProbe();
        // No installed probe, a missing folder and a probe that finds nothing all end in the same
        // empty result.
        const std::optional<TProjectDatabaseFacts> database =
            probe && IsFolder(folder) ? probe->Probe(folder) : std::nullopt;
        if (!database) {
            // The well-construction box keeps its state.
            SetTableBoxesEnabled(false, false);
            // The connection string stays empty on this path, which makes ShowImportDBKeyDlg
            // answer false even after OK.
            return;
        }
        ConnectionString = database->ConnectionString;
        m_lith->setEnabled(true);
        m_strat->setEnabled(true);
        m_wellConst->setEnabled(true);
        const int version = database->Version;
        // Databases before version 15 have no aquifer types.
        m_aquifer->setEnabled(version >= 15);
        // OkClick looks at the check marks and not at whether a box is enabled, so a greyed
        // Aquifers box must not stay checked. Version 14 greys and unchecks it; version 15 enables
        // it and keeps its mark. Nothing checks it again when a newer database is picked later.
        if (version < 15)
            m_aquifer->setChecked(false);
        sGValue = GValueColumnOfVersion(version);
    } catch (const Exception &e) {
        // The exception may come after the string was stored, for example from the G-value lookup,
        // so it is cleared again. Here all four boxes are greyed, the well-construction box
        // included.
        ConnectionString.clear();
        SetTableBoxesEnabled(false, false);
        m_wellConst->setEnabled(false);
        uiServices().message(MessageKind::Error, QString(), e.Message());
    }
}

void TdlgImportHXDBKey::BrowseFolder()
{
    FolderRequest request;
    request.title = ProjectPrompt;
    // The chooser starts in the folder now in the edit if it exists, otherwise on the desktop.
    request.folder =
        IsFolder(m_src->text()) ? m_src->text() : QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const FileAnswer answer = uiServices().chooseFolder(request);
    if (!answer.accepted || answer.path.isEmpty())
        return;
    SetPathText(*m_src, answer.path);
    // Setting the text does not start a check, because textChanged is connected only to the
    // tooltip; the new folder has to be probed explicitly.
    CheckFolder();
}

void TdlgImportHXDBKey::BrowseKeyFile()
{
    FileRequest request;
    request.mode = FileDialogMode::Save;
    request.title = QStringLiteral("Browse");
    request.filter = QStringLiteral("Quendal Keyword (*.qdkey)|*.qdkey");
    request.defaultExt = QStringLiteral("qdkey");
    // The start folder is kept apart from the edit: Setup sets it first and each accepted pick
    // moves it, while typing another path into the edit leaves it as it was.
    request.initialDir = m_keyFileFolder;
    request.fileName = m_keyFile->text();
    request.overwritePrompt = true;
    const FileAnswer answer = uiServices().chooseFile(request);
    if (!answer.accepted || answer.path.isEmpty())
        return;
    SetPathText(*m_keyFile, answer.path);
    m_keyFileFolder = ExtractFilePath(answer.path);
}

void TdlgImportHXDBKey::DestinationChanged()
{
    // The file name matters only for a new file, so both controls follow the New button. The text
    // is kept while they are disabled and is there again when the user switches back.
    m_keyFile->setEnabled(m_new->isChecked());
    m_keyFileBrowse->setEnabled(m_new->isChecked());
}

void TdlgImportHXDBKey::Warn(const QString &text)
{
    uiServices().message(MessageKind::Warning, QString(), text);
}

// Tests the folder, then the tables, then the file name. The first test that fails warns, moves
// the focus to the control concerned and returns with the window still open; accept() is reached
// only when all three pass.
void TdlgImportHXDBKey::OkClick()
{
    // A folder typed after the last check would otherwise import the
    // keywords of the folder checked before.
    if (m_src->text() != m_checkedFolder)
        CheckFolder();
    if (!IsFolder(m_src->text())) {
        Warn(QStringLiteral("No Gantrelia's projects have been found."));
        m_src->setFocus();
        m_src->selectAll();
        return;
    }
    if (!m_lith->isChecked() && !m_strat->isChecked() && !m_aquifer->isChecked() && !m_wellConst->isChecked()) {
        Warn(QStringLiteral("At least one table must be selected."));
        m_lith->setFocus();
        return;
    }
    // Appending needs no output file, so an empty name is allowed then.
    if (m_new->isChecked() && m_keyFile->text().isEmpty()) {
        Warn(QStringLiteral("Select an output file name."));
        m_keyFile->setFocus();
        m_keyFile->selectAll();
        return;
    }
    accept();
}

void TdlgImportHXDBKey::HelpClick()
{
    ShowHelpTopic(QStringLiteral("construction.htm"));
}

bool ShowImportDBKeyDlg(QString &source, QString &keywordFile, QString &gValue, int &tables, bool &append)
{
    TdlgImportHXDBKey dialog;
    dialog.Setup(source, keywordFile, tables);
    // Setup has already put the folder into the edit, so source can be emptied now. Each false
    // return then leaves it empty, while the other arguments keep the values they came with.
    source.clear();
    // Accepted alone is not enough: OkClick also lets through an existing folder in which no
    // database was found, and then there is nothing to import from.
    if (RunPickerDialog(dialog) != QDialog::Accepted || dialog.ConnectionString.isEmpty())
        return false;
    source = dialog.ConnectionString;
    // The closed dialog still holds its controls, so the answers are read from them. The key file
    // text is handed back for both destinations; the append flag tells the caller which one was
    // chosen.
    tables = dialog.ChosenTables();
    append = dialog.rbAppend()->isChecked();
    keywordFile = dialog.edtKeyFile()->text();
    gValue = dialog.sGValue;
    return true;
}
