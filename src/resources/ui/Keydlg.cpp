/*
 * Edits a keyword table: the list, the preview, the fill width and the border show one entry of
 * m_model, and the commands change that entry, the table or the file behind it. The model holds
 * the table and the selection; the widgets mirror it, through RefreshList for the rows and LoadKey
 * for the entry. The path of the current file lives in the settings, where LoadStep reads it and
 * SaveStep writes it. Opening, merging, replacing and closing ask SaveQuestion first. SaveStep can
 * throw, so it runs inside RunCommand, which turns an Exception into a message.
 */
#include "resources/ui/Keydlg.h"

#include "platform/AppContext.h"
#include "platform/PainterCanvas.h"
#include "platform/Paths.h"
#include "platform/UiServices.h"
#include "platform/db/DbConnection.h"
#include "platform/ui/DialogButtonRow.h"
#include "platform/ui/PathTitle.h"
#include "platform/ui/WaitCursor.h"
#include "resources/ImportDBKeyWord.h"
#include "resources/PatternXML.h"
#include "resources/ui/DialogRunner.h"
#include "resources/ui/FHXDBImportDlg.h"
#include "resources/ui/PatPicker.h"
#include "shell/HXFiles_OS.h"
#include "shell/HXStrings.h"
#include "shell/HelpTopic.h"
#include "shell/QdDna.h"
#include "shell/ZardozFrm.h"
#include "shell/ui/CommandButtons.h"
#include "shell/ui/Font_Crud.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// The list box holds no strings of its own: it asks the table for each name.
class TKeyListItemModel : public QAbstractListModel {
public:
    // Keeps a reference to the dialog's model, so names are read live and nothing has to be copied
    // after a change.
    TKeyListItemModel(TKeyEditModel &model, QObject *parent) : QAbstractListModel(parent), m_model(model) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // The list is flat: only the invisible root has rows, and a row has no children.
        return parent.isValid() ? 0 : m_model.Count();
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Roles other than the text get an empty value, which leaves font, colours and alignment
        // to the view's defaults.
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_model.Count())
            return {};
        QString name;
        m_model.Keys().Data(index.row(), name);
        return name;
    }
    void TableChanged()
    {
        // A full reset, because a load or a merge can change all rows at once. The view forgets
        // its current row without a currentChanged signal, so RefreshList has to set it again from
        // the model.
        beginResetModel();
        endResetModel();
    }

private:
    TKeyEditModel &m_model;
};

namespace {

const QString KeywordFilter = QStringLiteral("Quendal Keyword File (*.qdkey)|*.qdkey|All Files (*.*)|*.*");
const QString KeywordExt = QStringLiteral("qdkey");
// Side of the square preview in pixels, shared by the image and the label that shows it.
constexpr int PreviewSize = 150;

// An open dialog takes existing files only; a save dialog asks before replacing one.
FileRequest MakeFileRequest(FileDialogMode mode, const QString &title, const QString &filter, const QString &defaultExt,
                            const QString &folder)
{
    FileRequest request;
    request.mode = mode;
    request.title = title;
    request.filter = filter;
    request.defaultExt = defaultExt;
    request.initialDir = folder;
    request.mustExist = mode == FileDialogMode::Open;
    request.overwritePrompt = mode == FileDialogMode::Save;
    return request;
}

FileRequest KeywordFileRequest(FileDialogMode mode, const QString &title, const QString &folder)
{
    return MakeFileRequest(mode, title, KeywordFilter, KeywordExt, folder);
}

// The path the user chose; empty when the dialog was cancelled.
QString ChosenFile(const FileRequest &request)
{
    const FileAnswer answer = uiServices().chooseFile(request);
    return answer.accepted ? answer.path : QString();
}

void Warn(const QString &text)
{
    uiServices().message(MessageKind::Warning, QString(), text);
}

// Deletes a temporary file however the work with it ends.
class TempFileRemover {
public:
    explicit TempFileRemover(QString fileName) : m_fileName(std::move(fileName)) {}
    ~TempFileRemover() { QFile::remove(m_fileName); }
    // With two copies, the first to go out of scope would delete the file while the other still
    // stands for it.
    TempFileRemover(const TempFileRemover &) = delete;
    TempFileRemover &operator=(const TempFileRemover &) = delete;

private:
    QString m_fileName;
};

}  // namespace

TKeyEditDlg::TKeyEditDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Manage Keywords"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    // The menu comes before the layout, because BuildLayout hangs it on the File button.
    BuildFileMenu();
    BuildLayout();
    NormalizeFormFonts(this);

    m_previewImage = QImage(PreviewSize, PreviewSize, QImage::Format_RGB32);
    m_previewImage.fill(Qt::white);
    m_openDir = DNA().PrgData;
    m_saveDir = DNA().PrgData;
    // Comes last, since it fills the list, the labels and the preview image made above. If the
    // table cannot be read, an error notice appears and the dialog still opens.
    LoadStep();
}

TKeyEditDlg::~TKeyEditDlg() = default;

void TKeyEditDlg::BuildFileMenu()
{
    m_fileMenu = new QMenu(this);
    // Pairs a caption with the member function it runs; the loop below turns each pair into a menu
    // entry.
    const struct {
        const char *caption;
        void (TKeyEditDlg::*command)();
    } items[] = {
        {"&Open", &TKeyEditDlg::OpenClick},
        {"&Save", &TKeyEditDlg::SaveClick},
        {"Save &As", &TKeyEditDlg::SaveAsClick},
        {"&Append To Current File", &TKeyEditDlg::AppendToCurrentFileClick},
    };
    for (const auto &item : items) {
        QAction *action = m_fileMenu->addAction(QString::fromUtf8(item.caption));
        connect(action, &QAction::triggered, this, item.command);
    }
    m_fileMenu->addSeparator();
    QMenu *import = m_fileMenu->addMenu(QStringLiteral("&Import"));
    connect(import->addAction(QStringLiteral("&Quendal 7")), &QAction::triggered, this,
            &TKeyEditDlg::ImportQuendal7Click);
    m_importProject = import->addAction(QStringLiteral("&Gantrelia Project"));
    connect(m_importProject, &QAction::triggered, this, &TKeyEditDlg::miImpGantreliaDbClick);
    m_fileMenu->addSeparator();
    connect(m_fileMenu->addAction(QStringLiteral("&View as text...")), &QAction::triggered, this,
            &TKeyEditDlg::ViewAsTextClick);
}

void TKeyEditDlg::BuildLayout()
{
    m_items = new TKeyListItemModel(m_model, this);
    m_list = new QListView(this);
    m_list->setModel(m_items);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setUniformItemSizes(true);
    m_list->setMinimumWidth(200);
    // The Delete key in the list, like a click on the preview, has no signal of its own and is
    // caught in eventFilter.
    m_list->installEventFilter(this);
    m_search = new QLineEdit(this);
    m_search->setToolTip(QStringLiteral("Start typing a keyword"));
    auto *findLabel = new QLabel(QStringLiteral("Find"), this);
    findLabel->setBuddy(m_search);

    m_preview = new QLabel(this);
    m_preview->setFixedSize(PreviewSize, PreviewSize);
    m_preview->setFrameShape(QFrame::Box);
    m_preview->setToolTip(QStringLiteral("Change the Pattern"));
    m_preview->installEventFilter(this);
    m_patternText = new QLabel(this);
    m_fill = new QSpinBox(this);
    m_fill->setRange(0, 1000);
    m_fill->setValue(100);
    m_fill->setToolTip(QStringLiteral("Percent of column"));
    auto *fillLabel = new QLabel(QStringLiteral("Fill Width %:"), this);
    fillLabel->setBuddy(m_fill);
    m_border = new QCheckBox(QStringLiteral("Plot Border"), this);

    m_add = HintedButton(QStringLiteral("&Add"), QStringLiteral("Add a new Keyword"), this);
    m_delete = HintedButton(QStringLiteral("&Delete"), QStringLiteral("Delete a Keyword"), this);
    m_pattern = HintedButton(QStringLiteral("&Pattern"), QStringLiteral("Change the Pattern"), this);
    m_edit = HintedButton(QStringLiteral("&Edit"), QStringLiteral("Edit a Keyword"), this);
    m_file = HintedButton(QStringLiteral("File"), QString(), this);
    // A button with a menu opens it when pressed, so File needs no clicked connection below.
    m_file->setMenu(m_fileMenu);
    m_help = HintedButton(QStringLiteral("&Help"), QString(), this);
    m_ok = HintedButton(QStringLiteral("OK"), QString(), this);
    m_ok->setDefault(true);
    m_cancel = HintedButton(QStringLiteral("Cancel"), QString(), this);

    auto *listColumn = new QVBoxLayout;
    listColumn->addWidget(m_list, 1);
    auto *findRow = new QHBoxLayout;
    findRow->addWidget(findLabel);
    findRow->addWidget(m_search, 1);
    listColumn->addLayout(findRow);

    auto *entryColumn = new QVBoxLayout;
    entryColumn->addWidget(m_preview, 0, Qt::AlignHCenter);
    entryColumn->addWidget(m_patternText);
    auto *fillRow = new QHBoxLayout;
    fillRow->addWidget(fillLabel);
    fillRow->addWidget(m_fill);
    entryColumn->addLayout(fillRow);
    entryColumn->addWidget(m_border);
    entryColumn->addStretch(1);

    auto *buttonColumn = new QVBoxLayout;
    for (QPushButton *button : {m_add, m_delete, m_pattern, m_edit, m_file})
        buttonColumn->addWidget(button);
    buttonColumn->addStretch(1);

    auto *columns = new QHBoxLayout;
    columns->addLayout(listColumn, 1);
    columns->addLayout(entryColumn);
    columns->addLayout(buttonColumn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addWidget(NewDialogButtonRow(this, {{m_ok, QDialogButtonBox::AcceptRole},
                                                {m_cancel, QDialogButtonBox::RejectRole},
                                                {m_help, QDialogButtonBox::HelpRole}}));
    resize(560, 380);

    // The connections follow once the controls have their starting values, so the 100 put into the
    // spin box does not reach the model. The selection model used here came with setModel; setting
    // another model on the list would call for this connection again.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, &TKeyEditDlg::ListSelectionChanged);
    connect(m_list, &QListView::doubleClicked, this, &TKeyEditDlg::EditClick);
    connect(m_search, &QLineEdit::textChanged, this, &TKeyEditDlg::FindChange);
    connect(m_fill, &QSpinBox::valueChanged, this, &TKeyEditDlg::FillWidthChange);
    // clicked reports what the user does and, unlike toggled, stays silent when setChecked is
    // called.
    connect(m_border, &QCheckBox::clicked, this, &TKeyEditDlg::BorderClick);
    connect(m_add, &QPushButton::clicked, this, &TKeyEditDlg::AddClick);
    connect(m_delete, &QPushButton::clicked, this, &TKeyEditDlg::DeleteClick);
    connect(m_pattern, &QPushButton::clicked, this, &TKeyEditDlg::PatternClick);
    connect(m_edit, &QPushButton::clicked, this, &TKeyEditDlg::EditClick);
    connect(m_help, &QPushButton::clicked, this, &TKeyEditDlg::HelpClick);
    // OK and Cancel both end in done(), which asks about unsaved changes before the window closes.
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TKeyEditDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        DeleteClick();
        // The key press is used up here and does not reach the list.
        return true;
    }
    // The release of any mouse button counts, not just the left one.
    if (watched == m_preview && event->type() == QEvent::MouseButtonRelease) {
        PatternClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Steps shared by the commands
// ---------------------------------------------------------------------------
bool TKeyEditDlg::LoadStep()
{
    const QString fileName = DNA().QdKeyWords();
    if (!m_model.Load(fileName)) {
        ZardozError(QStringLiteral("Unable to load keyword file: ") + fileName, 0);
        // The widgets are refreshed after a failure too, so that they match whatever the model
        // then holds. The title keeps the earlier path, and the false result lets OpenClick go
        // back to the previous file.
        RefreshList();
        LoadKey();
        return false;
    }
    RefreshList();
    ShowFileCaption(fileName);
    LoadKey();
    return true;
}

void TKeyEditDlg::SaveStep(QString fileName)
{
    // Answering No keeps the name as it was given. Yes changes the name for the save, the settings
    // and the title alike.
    if (!HasStandardKeywordExtension(fileName)) {
        MessageRequest question;
        question.kind = MessageKind::Information;
        question.text =
            QStringLiteral("Would you like to change the file extension to the standard for Quendal (*.qdkey)?");
        question.buttons = DialogButton::Yes | DialogButton::No;
        if (uiServices().ask(question).result == mrYes)
            fileName = WithStandardKeywordExtension(fileName);
    }
    // Saving comes before the other two: if it throws, the settings and the title still name the
    // old file.
    m_model.Save(fileName);
    DNA().SetQdKeyWords(fileName);
    ShowFileCaption(fileName);
}

bool TKeyEditDlg::SaveQuestion()
{
    // Stays mrNone when nothing is modified, as no question is asked then.
    ModalResult answer = mrNone;
    if (m_model.Modified()) {
        MessageRequest question;
        question.kind = MessageKind::Confirmation;
        question.text = QStringLiteral("Save modifications to the current Keyword file?");
        question.buttons = DialogButton::Yes | DialogButton::No | DialogButton::Cancel;
        answer = uiServices().ask(question).result;
    }
    // Proceed lets the caller go on without saving and Stop ends its action; only SaveThenProceed
    // leaves the switch for the save below.
    switch (DecideOnSave(m_model.Modified(), answer)) {
    case TSaveDecision::Proceed:
        return true;
    case TSaveDecision::Stop:
        return false;
    case TSaveDecision::SaveThenProceed:
        break;
    }
    // A table that could not be saved is not given up: the action stops.
    bool saved = false;
    RunCommand([&] {
        // The flag is set after SaveStep, so an Exception caught by RunCommand leaves it false and
        // the caller stops.
        SaveStep(DNA().StoredQdKeyWords());
        saved = true;
    });
    return saved;
}

void TKeyEditDlg::MergeStep(const QString &fileName, const QString &saveName, bool append)
{
    // The merge works on the table that holds the pending edits, so they are settled first; when
    // SaveQuestion says no, nothing has been touched.
    if (!SaveQuestion())
        return;
    if (m_model.Merge(fileName, append)) {
        RefreshList();
        // Only the Quendal 7 import passes a name and has its result written at once. The two
        // appends pass an empty name, and their merged table is not written here.
        if (!saveName.isEmpty())
            RunCommand([&] { SaveStep(saveName); });
    } else {
        ZardozError(QStringLiteral("Unable to load keyword file: ") + fileName, 0);
    }
    // Runs after a failed merge as well, so that the fields show the entry the model has selected.
    LoadKey();
}

void TKeyEditDlg::RunCommand(const std::function<void()> &command)
{
    // The caller is not told that the command failed. Where that matters, the command sets a flag
    // as its last step, such as saved in SaveQuestion or written in ViewAsTextClick.
    try {
        command();
    } catch (const Exception &e) {
        uiServices().message(MessageKind::Error, QString(), e.Message());
    }
}

void TKeyEditDlg::ShowFileCaption(const QString &fileName)
{
    SetTitleWithPath(*this, QStringLiteral("Keyword/Attribute Editor"), fileName);
}

QString TKeyEditDlg::KeywordFolder() const
{
    return ExtractFilePath(DNA().StoredQdKeyWords());
}

void TKeyEditDlg::RefreshList()
{
    m_items->TableChanged();
    ShowSelection();
}

void TKeyEditDlg::ShowSelection()
{
    // Setting the current row emits currentChanged, which leads to ListSelectionChanged. The flag
    // keeps that from selecting the row in the model again and from loading the entry a second
    // time.
    m_showingSelection = true;
    // Without a selection the model's row gives an invalid index, and the list is then left with
    // neither a selected nor a current row.
    const QModelIndex index = m_items->index(m_model.Selected(), 0);
    if (index.isValid()) {
        m_list->setCurrentIndex(index);
        m_list->scrollTo(index);
    } else {
        m_list->clearSelection();
        m_list->setCurrentIndex(QModelIndex());
    }
    m_showingSelection = false;
}

void TKeyEditDlg::ListSelectionChanged()
{
    // Only a change made in the list itself goes on to the model; one that came from the model
    // stops here.
    if (m_showingSelection)
        return;
    // -1 stands for no selection, and LoadKey then shows the nil text.
    m_model.Select(m_list->currentIndex().isValid() ? m_list->currentIndex().row() : -1);
    LoadKey();
}

// ---------------------------------------------------------------------------
// Showing the entry
// ---------------------------------------------------------------------------
void TKeyEditDlg::DrawPreview()
{
    const TWaitCursor wait;
    // With nothing selected, a default entry is drawn in place of the one shown before.
    const TKeyPattern fallback;
    const TKeyPattern *entry = m_model.SelectedEntry();
    if (!entry)
        entry = &fallback;
    m_previewImage.fill(Qt::white);
    try {
        // The canvas ends with the try block, so painting on the image is finished before the
        // pixmap is made from it.
        PainterCanvas canvas(m_previewImage);
        DrawPattern(canvas, entry->GetPatternRec(), 0, 0, m_previewImage.width(), m_previewImage.height(),
                    entry->Border, false);
    } catch (const Exception &e) {
        // Without a pattern library the preview stays blank; the status line says why.
        ZardozStatus(e.Message());
    }
    m_preview->setPixmap(QPixmap::fromImage(m_previewImage));
}

void TKeyEditDlg::LoadKey()
{
    DrawPreview();
    const TKeyPattern *entry = m_model.SelectedEntry();
    // Without an entry the fill width and the border box keep what they last showed; only the
    // preview and the text change.
    if (!entry) {
        m_patternText->setText(QStringLiteral("Index: nil, Density: nil"));
        return;
    }
    // An entry with index 12 and density 2.5 reads "Index: 12, Density: 2.5", with the decimal
    // sign of the local settings.
    m_patternText->setText(Format("Index: %d, Density: %2.1f", {entry->Index, entry->Density}, LocalFormatSettings()));
    // Without the blockers, showing a value would send it back to the model through
    // FillWidthChange. That matters for a width outside the spin box's range: 1200 shows as 1000,
    // but the entry keeps its 1200 until the user changes the box.
    const QSignalBlocker fillQuiet(m_fill);
    const QSignalBlocker borderQuiet(m_border);
    m_fill->setValue(entry->PercentWidth);
    m_border->setChecked(entry->Border);
}

bool TKeyEditDlg::AddKey(const QString &Key)
{
    if (m_model.AddKey(Key) != TKeyNameResult::Accepted) {
        Warn(KeywordExistsMessage(Key));
        return false;
    }
    // The rows are reset first, as the new keyword has no row in the view until then; LoadKey
    // follows with the entry the model has selected.
    RefreshList();
    LoadKey();
    return true;
}

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------
void TKeyEditDlg::AddClick()
{
    const TextAnswer answer = uiServices().inputQuery(
        InputRequest{QStringLiteral("New Keyword"), QStringLiteral("Enter a new keyword"), QString()});
    if (answer.accepted)
        AddKey(answer.text);
}

void TKeyEditDlg::EditClick()
{
    const TKeyPattern *entry = m_model.SelectedEntry();
    if (!entry) {
        Warn(QStringLiteral("Please select a Keyword"));
        return;
    }
    const TextAnswer answer = uiServices().inputQuery(
        InputRequest{QStringLiteral("Edit Keyword"), QStringLiteral("Edit the keyword"), entry->Name});
    // A cancelled input leaves the entry alone, whatever was typed.
    if (!answer.accepted)
        return;
    switch (m_model.RenameSelected(answer.text)) {
    case TKeyNameResult::Exists:
        Warn(KeywordExistsMessage(answer.text));
        break;
    case TKeyNameResult::Accepted:
        // Only the name has changed, so the preview and the fields need no reload.
        RefreshList();
        break;
    case TKeyNameResult::Unchanged:
    case TKeyNameResult::NoSelection:
        break;
    }
}

void TKeyEditDlg::DeleteClick()
{
    const TKeyPattern *entry = m_model.SelectedEntry();
    // The Delete key can arrive here with nothing selected; then no question is asked and no
    // warning shown.
    if (!entry)
        return;
    MessageRequest question;
    question.kind = MessageKind::Confirmation;
    question.caption = QStringLiteral("Confirm Deletion");
    question.text = Format("Delete the keyword \"%s\"?", {entry->Name});
    question.buttons = DialogButton::OK | DialogButton::Cancel;
    if (uiServices().ask(question).result != mrOk)
        return;
    // The entry pointer must not be used from here on, since its entry is being removed.
    // RefreshList and LoadKey ask the model afresh for what is selected now.
    m_model.DeleteSelected();
    RefreshList();
    LoadKey();
}

void TKeyEditDlg::PatternClick()
{
    const TKeyPattern *entry = m_model.SelectedEntry();
    if (!entry)
        return;
    // The user works on a copy, so a cancelled choice leaves the entry as it was.
    Pattern_Rec pattern = entry->GetPatternRec();
    bool chosen = false;
    {
        // The inner block ends the canvas before LoadKey runs: DrawPreview opens a canvas on the
        // same image, and Qt allows one active painter per image.
        PainterCanvas canvas(m_previewImage);
        chosen = SelectPatternAndDraw(pattern, &canvas, 0, 0, m_previewImage.width() - 1, m_previewImage.height() - 1);
    }
    if (!chosen)
        return;
    m_model.SetSelectedPattern(pattern);
    LoadKey();
}

void TKeyEditDlg::BorderClick()
{
    // Redraws only when the model reports a change, as the border is part of the preview.
    if (m_model.SetSelectedBorder(m_border->isChecked()))
        DrawPreview();
}

void TKeyEditDlg::FillWidthChange()
{
    // The spin box reports while the user types, so entering 250 over a selected value stores 2,
    // then 25, then 250.
    m_model.SetSelectedPercentWidth(m_fill->value());
}

void TKeyEditDlg::FindChange()
{
    // Runs on every change of the find text, also when code such as the keyword picker sets it.
    // Without a match the current selection stays.
    if (!m_model.Find(m_search->text()))
        return;
    ShowSelection();
    // ShowSelection silences the list's own signal, so the entry has to be loaded here.
    LoadKey();
}

void TKeyEditDlg::HelpClick()
{
    ShowHelpTopic(QStringLiteral("keyword_editor_intro"));
}

void TKeyEditDlg::OpenClick()
{
    // Asked before the file dialog opens, so pending edits are settled even if the user then
    // cancels the choice of a file.
    if (!SaveQuestion())
        return;
    FileRequest request =
        KeywordFileRequest(FileDialogMode::Open, QStringLiteral("Open a Keyword File"), KeywordFolder());
    // The append and Quendal 7 import dialogs start in this folder from now on.
    m_openDir = request.initialDir;
    const QString chosen = ChosenFile(request);
    if (chosen.isEmpty())
        return;
    // LoadStep takes its path from the settings, so the chosen file has to be entered there before
    // the load. The old path is kept to put back, and loaded again, when the new file cannot be
    // read.
    const QString previous = DNA().StoredQdKeyWords();
    DNA().SetQdKeyWords(chosen);
    if (!LoadStep()) {
        DNA().SetQdKeyWords(previous);
        LoadStep();
    }
}

void TKeyEditDlg::SaveClick()
{
    RunCommand([&] { SaveStep(DNA().StoredQdKeyWords()); });
}

void TKeyEditDlg::SaveAsClick()
{
    const QString chosen =
        ChosenFile(KeywordFileRequest(FileDialogMode::Save, QStringLiteral("Save Keyword File As"), m_saveDir));
    if (!chosen.isEmpty())
        RunCommand([&] { SaveStep(chosen); });
}

void TKeyEditDlg::AppendToCurrentFileClick()
{
    const QString chosen = ChosenFile(
        KeywordFileRequest(FileDialogMode::Open, QStringLiteral("Select File to Append Keywords From"), m_openDir));
    // The empty name leaves the current file as it is on disk until the user saves.
    if (!chosen.isEmpty())
        MergeStep(chosen, QString(), true);
}

void TKeyEditDlg::ImportQuendal7Click()
{
    const QString source =
        ChosenFile(MakeFileRequest(FileDialogMode::Open, QStringLiteral("Import a Quendal7 Keyword File"),
                                   QStringLiteral("Quendal7 Keyword File (*.key)|*.key|All Files (*.*)|*.*"),
                                   QStringLiteral("key"), m_openDir));
    // Cancelling either of the two file dialogs ends the import before the table is touched.
    if (source.isEmpty())
        return;
    FileRequest save = KeywordFileRequest(FileDialogMode::Save, QStringLiteral("Save the Imported File As"), m_saveDir);
    // Proposes the source's own name with the standard extension in the program data folder; the
    // user can still choose another.
    save.fileName = IncludeTrailingPathDelimiter(DNA().PrgData) + WithStandardKeywordExtension(ExtractFileName(source));
    const QString target = ChosenFile(save);
    // false makes this a replacement and not an append, and the target becomes the current file
    // through SaveStep.
    if (!target.isEmpty())
        MergeStep(source, target, false);
}

void TKeyEditDlg::miImpGantreliaDbClick()
{
    QString source = DNA().ProjectFolder;
    QString keywordFile = DNA().QdKeyWords();
    QString gValue;
    // A set of bits, one for each kind of keyword; all are on to begin with, and the dialog hands
    // back the user's choice.
    int tables = AllKeyTypeBits;
    bool append = false;
    if (!ShowImportDBKeyDlg(source, keywordFile, gValue, tables, append))
        return;
    // Connecting, reading and writing can all throw; the whole import runs as one command, so that
    // the first Exception ends it with a single message.
    RunCommand([&] {
        TDBKeyWordReader reader(source);
        reader.fGValue = gValue;
        {
            // The wait cursor covers only the reading and is gone before a message or question
            // appears.
            const TWaitCursor wait;
            for (const TKeyType type : AllKeyTypes)
                if ((tables & KeyTypeBit(type)) != 0)
                    reader.ReadKeys(type);
        }
        if (!reader.HasKeywords()) {
            // The connection string may hold a password: it is shown masked.
            Warn(QStringLiteral("No keywords found in database.\r\n") +
                 TDbParams::FromConnectionString(source).MaskedConnectionString());
            // Leaves only the command, with the table and the settings unchanged.
            return;
        }
        if (append)
            AppendImportedKeywords(reader);
        else
            ReplaceByImportedKeywords(reader, keywordFile);
    });
}

void TKeyEditDlg::AppendImportedKeywords(const TDBKeyWordReader &reader)
{
    // Pending edits go to disk before the merge. If that fails, the Exception ends the import in
    // miImpGantreliaDbClick before a temporary file exists.
    SaveStep(DNA().StoredQdKeyWords());
    const QString temporary = TempFileName(QStringLiteral("Key8"));
    if (temporary.isEmpty())
        throw Exception(QStringLiteral("Unable to create a temporary file for the imported keywords."));
    // Set up before the file is written, so that a failing write cleans up too, and alive until
    // MergeStep has read the file.
    const TempFileRemover remover(temporary);
    reader.SaveToFile(temporary);
    // Goes through a file because MergeStep takes its keywords from one; the import then follows
    // the same path as appending a file by hand.
    MergeStep(temporary, QString(), true);
}

void TKeyEditDlg::ReplaceByImportedKeywords(const TDBKeyWordReader &reader, const QString &keywordFile)
{
    if (!SaveQuestion())
        return;
    // If writing fails, the Exception leaves the settings, the title and the table as they were.
    reader.SaveToFile(keywordFile);
    DNA().SetQdKeyWords(keywordFile);
    ShowFileCaption(keywordFile);
    // The table becomes the file just written, so no changes are pending.
    if (!m_model.Load(keywordFile))
        ZardozError(QStringLiteral("Unable to load keyword file: ") + keywordFile, 0);
    RefreshList();
    LoadKey();
}

void TKeyEditDlg::ViewAsTextClick()
{
    FileRequest request = MakeFileRequest(FileDialogMode::Save, QStringLiteral("Export Keyword File"),
                                          QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*"),
                                          QStringLiteral("txt"), DNA().ProjectFolder);
    request.fileName = QStringLiteral("Keyword.txt");
    const QString chosen = ChosenFile(request);
    if (chosen.isEmpty())
        return;
    bool written = false;
    RunCommand([&] {
        // Lists the table as it stands in the editor, including changes not yet saved.
        WriteKeywordListing(m_model.Keys(), chosen, LocalFormatSettings());
        written = true;
    });
    m_saveDir = DNA().PrgData;
    // The listing is opened only when it was written in full, not after an error message.
    if (written)
        OpenHyperlink(chosen);
}

void TKeyEditDlg::done(int result)
{
    // accept(), reject() and the window's close button all arrive here. Returning without the base
    // call keeps the dialog open, so a Cancel or a failed save loses no edits.
    if (!SaveQuestion())
        return;
    QDialog::done(result);
}

bool ExecuteKeywordEditor(QWidget *parent)
{
    TKeyEditDlg dialog(parent);
    const bool accepted = RunPickerDialog(dialog) == QDialog::Accepted;
    // Sent whatever the result, since the dialog can have saved or switched files before it was
    // cancelled.
    emit KeywordEditorNotifier().Closed();
    return accepted;
}

TKeywordEditorNotifier &KeywordEditorNotifier()
{
    // The notifier comes from the application context, so it does not depend on an open editor and
    // can be connected to beforehand.
    return AppContext::instance().service<TKeywordEditorNotifier>();
}
