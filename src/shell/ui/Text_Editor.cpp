/*
 * Builds a text viewer around one QPlainTextEdit and wires a menu bar and a tool bar to it through
 * shared QAction objects. A triggered action runs a method that reads or changes Memo directly, so
 * Memo holds the only copy of the text. Modified ties loading, saving and closing together: an
 * edit raises it, Load, SetText and a finished save lower it, and FormCloseQuery reads it to
 * decide whether to ask. The search methods share m_lastFind. File choice, prompts and messages go
 * through uiServices(), while the font and printer dialogs sit behind replaceable functions.
 */
#include "shell/ui/Text_Editor.h"

#include "platform/Compat.h"
#include "platform/Encoding.h"
#include "platform/Paths.h"
#include "platform/UiServices.h"
#include "shell/MailTo.h"
#include "shell/SaveChgsDlg.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFontDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TTextEditorFrame::TTextEditorFrame(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TextEditorFrame"));
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);

    Save_Action_ =
        makeAction(QStringLiteral("Save"), QStringLiteral("Save to file"), &TTextEditorFrame::Save_Action_Execute);
    Print_Action_ =
        makeAction(QStringLiteral("Print"), QStringLiteral("Print the text"), &TTextEditorFrame::Print_Action_Execute);
    Mail_Action_ = makeAction(QStringLiteral("Mail To"), QStringLiteral("Send email message with text"),
                              &TTextEditorFrame::Mail_Action_Execute);
    Copy_Action_ = new QAction(QStringLiteral("Copy"), this);
    Copy_Action_->setToolTip(QStringLiteral("Copy the highlighted text to the clipboard"));
    connect(Copy_Action_, &QAction::triggered, Memo, &QPlainTextEdit::copy);
    Copy_All_Action_ = makeAction(QStringLiteral("Copy &All"), QStringLiteral("Copy all of the text to the clipboard"),
                                  &TTextEditorFrame::Copy_All_Action_Execute);
    SearchFind_Action_ = makeAction(QStringLiteral("&Find..."), QStringLiteral("Finds the specified text"),
                                    &TTextEditorFrame::SearchFind_Execute);
    SearchFindNext1 = makeAction(QStringLiteral("Find &Next"), QStringLiteral("Repeats the last find"),
                                 &TTextEditorFrame::SearchFindNext_Execute);
    Font_Action_ =
        makeAction(QStringLiteral("&Font"), QStringLiteral("Change the font"), &TTextEditorFrame::Font_Action_Execute);
    Larger_Action_ = makeAction(QStringLiteral("&Larger"), QStringLiteral("Increase the font size"),
                                &TTextEditorFrame::Larger_Action_Execute);
    Smaller_Action_ = makeAction(QStringLiteral("&Smaller"), QStringLiteral("Decrease the font size"),
                                 &TTextEditorFrame::Smaller_Action_Execute);
    Word_Wrap_ = makeAction(QStringLiteral("&Word Wrap"), QStringLiteral("Turn Word Wrap on or off"),
                            &TTextEditorFrame::Word_Wrap_Execute);
    Word_Wrap_->setCheckable(true);

    Save_Action_->setShortcut(QKeySequence::Save);
    Print_Action_->setShortcut(QKeySequence::Print);
    SearchFind_Action_->setShortcut(QKeySequence::Find);
    SearchFindNext1->setShortcut(QKeySequence::FindNext);
    const QStyle *style = QApplication::style();
    Save_Action_->setIcon(style->standardIcon(QStyle::SP_DialogSaveButton));
    Print_Action_->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
    Mail_Action_->setIcon(QIcon::fromTheme(QStringLiteral("mail-send")));
    Copy_Action_->setIcon(QIcon::fromTheme(QStringLiteral("edit-copy")));
    Copy_All_Action_->setIcon(QIcon::fromTheme(QStringLiteral("edit-select-all")));
    Font_Action_->setIcon(QIcon::fromTheme(QStringLiteral("preferences-desktop-font")));
    Larger_Action_->setIcon(QIcon::fromTheme(QStringLiteral("zoom-in")));
    Smaller_Action_->setIcon(QIcon::fromTheme(QStringLiteral("zoom-out")));

    // Copy is offered exactly when something is selected.
    Copy_Action_->setEnabled(false);
    connect(Memo, &QPlainTextEdit::copyAvailable, Copy_Action_, &QAction::setEnabled);
    // textChanged also fires when the program itself replaces the text, so Load and SetText must
    // lower Modified after setPlainText, not before it.
    connect(Memo, &QPlainTextEdit::textChanged, this, [this] { Modified = true; });

    MenuBar = new QMenuBar(this);
    // Keeps the menu inside the frame on platforms such as macOS, where a native menu bar would
    // leave the widget for the top of the screen.
    MenuBar->setNativeMenuBar(false);
    QMenu *file = MenuBar->addMenu(QStringLiteral("&File"));
    file->addAction(Save_Action_);
    file->addSeparator();
    file->addAction(Print_Action_);
    QMenu *edit = MenuBar->addMenu(QStringLiteral("&Edit"));
    edit->addAction(Copy_Action_);
    edit->addAction(Copy_All_Action_);
    edit->addSeparator();
    edit->addAction(SearchFind_Action_);
    edit->addAction(SearchFindNext1);
    QMenu *view = MenuBar->addMenu(QStringLiteral("&View"));
    for (QAction *action : {Font_Action_, Larger_Action_, Smaller_Action_, Word_Wrap_})
        view->addAction(action);

    ButtonToolBar = new QToolBar(this);
    // Text buttons: the desktop's icon theme may not have a picture for each.
    ButtonToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Both bars hold the same action objects, so disabling Copy greys out its menu entry and its
    // button together. Mail is offered here alone, find and word wrap in the menus alone.
    for (QAction *action : {Save_Action_, Print_Action_, Mail_Action_, Copy_Action_, Copy_All_Action_, Font_Action_,
                            Larger_Action_, Smaller_Action_})
        ButtonToolBar->addAction(action);
    auto *spacer = new QWidget(ButtonToolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ButtonToolBar->addWidget(spacer);
    CloseBtn = new QToolButton(ButtonToolBar);
    CloseBtn->setText(QStringLiteral("Close"));
    CloseBtn->setToolTip(QStringLiteral("Close this dialog"));
    // window() is the top-level host when the frame is embedded, so the whole window gets the
    // close request, not just this frame.
    connect(CloseBtn, &QToolButton::clicked, this, [this] { window()->close(); });
    // A widget inside a QToolBar is shown and hidden through the action that addWidget returns;
    // calling setVisible on the button itself would not work.
    m_closeButtonAction = ButtonToolBar->addWidget(CloseBtn);
    m_closeButtonAction->setVisible(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MenuBar);
    layout->addWidget(ButtonToolBar);
    layout->addWidget(Memo);

    ChooseFont = [this](const QFont &current) -> std::optional<QFont> {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, current, this);
        return ok ? std::optional<QFont>(font) : std::nullopt;
    };
    SetUpPrinter = [this](QPrinter &printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };
}

// The lambda drops the checked flag that triggered carries, since the Execute methods take no
// argument. With the frame as context and parent, connection and action both end with it.
QAction *TTextEditorFrame::makeAction(const QString &caption, const QString &hint, void (TTextEditorFrame::*execute)())
{
    auto *action = new QAction(caption, this);
    action->setToolTip(hint);
    action->setStatusTip(hint);
    connect(action, &QAction::triggered, this, [this, execute] { (this->*execute)(); });
    return action;
}

void TTextEditorFrame::Load(const QString &Input_File_Name)
{
    Filename = Input_File_Name;
    QFile file(Input_File_Name);
    // Opening comes before any change to Memo, so a failure leaves the displayed text and Modified
    // as they were.
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(Input_File_Name, file.errorString()));
    Memo->setPlainText(DecodeText(file.readAll()).text);
    Modified = false;
}

void TTextEditorFrame::Add(const QString &line)
{
    Memo->appendPlainText(line);
    Memo->moveCursor(QTextCursor::End);
    Modified = true;
}

void TTextEditorFrame::Clear()
{
    // Unlike SetText, this does not lower Modified after the change, so removing an existing text
    // counts as an edit.
    Memo->clear();
}

QString TTextEditorFrame::Text() const
{
    return Memo->toPlainText();
}

void TTextEditorFrame::SetText(const QString &text)
{
    Memo->setPlainText(text);
    Modified = false;
}

// Shared by both save commands. The outcome is told only through Modified: it falls to false after
// commit has returned, and stays as it was when the user cancels or writing throws. FormCloseQuery
// depends on that.
void TTextEditorFrame::saveAs(const QString &title, const QString &proposedName)
{
    FileRequest request;
    request.mode = FileDialogMode::Save;
    request.title = title;
    request.defaultExt = QStringLiteral("txt");
    request.filter = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
    request.fileName = proposedName;
    request.initialDir = InitialDir;
    request.overwritePrompt = true;
    const FileAnswer answer = uiServices().chooseFile(request);
    if (!answer.accepted || answer.path.isEmpty())
        return;
    try {
        AtomicFileWriter writer(answer.path);
        // Works on a copy, so the added newline goes to the file and not into Memo. "a\nb" is
        // written as "a\nb\n", "a\n" stays as it is, and an empty text gives no bytes at all. The
        // output is UTF-8 whatever encoding Load decoded.
        QString text = Memo->toPlainText();
        if (!text.isEmpty() && !text.endsWith(u'\n'))
            text += u'\n';
        writer.write(text.toUtf8());
        writer.commit();
        Modified = false;
    } catch (const Exception &e) {
        // The text stays as it is, and still counts as changed.
        uiServices().message(MessageKind::Error, QString(), e.Message());
    }
}

void TTextEditorFrame::Save_Action_Execute()
{
    saveAs(QStringLiteral("Save report as ..."), QStringLiteral("Report.txt"));
}

void TTextEditorFrame::Save_File()
{
    saveAs(QStringLiteral("Save file as ..."), Filename);
}

void TTextEditorFrame::Print_Action_Execute()
{
    QPrinter printer;
    if (SetUpPrinter && SetUpPrinter(printer))
        PrintText(printer);
}

void TTextEditorFrame::PrintText(QPrinter &printer) const
{
    // Printing from a separate document leaves Memo's layout, selection and undo history
    // untouched, and takes its font along so the paper matches the screen.
    QTextDocument document;
    document.setDefaultFont(Memo->font());
    document.setPlainText(Memo->toPlainText());
    document.print(&printer);
}

void TTextEditorFrame::Mail_Action_Execute()
{
    SendMail(QString(), window()->windowTitle(), Memo->toPlainText());
}

void TTextEditorFrame::Copy_All_Action_Execute()
{
    Memo->selectAll();
    Memo->copy();
}

void TTextEditorFrame::Font_Action_Execute()
{
    if (!ChooseFont)
        return;
    if (const std::optional<QFont> font = ChooseFont(Memo->font()))
        Memo->setFont(*font);
}

void TTextEditorFrame::setFontSize(int size)
{
    QFont font = Memo->font();
    font.setPointSize(size);
    Memo->setFont(font);
}

void TTextEditorFrame::Larger_Action_Execute()
{
    setFontSize(Memo->font().pointSize() + 1);
}

void TTextEditorFrame::Smaller_Action_Execute()
{
    // QFont needs a point size above zero, so size 2 goes down to 1 and 1 stays where it is.
    if (Memo->font().pointSize() > 1)
        setFontSize(Memo->font().pointSize() - 1);
}

void TTextEditorFrame::Word_Wrap_Execute()
{
    // The new state is derived from Memo, not from the check mark, because triggering a checkable
    // action has already flipped the mark, while a direct call has not. setChecked then aligns it
    // in both cases without emitting triggered again.
    const bool wrap = Memo->lineWrapMode() == QPlainTextEdit::NoWrap;
    Memo->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    Memo->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    Word_Wrap_->setChecked(wrap);
}

// Searches forward from the caret without regard to case and does not wrap round. A hit becomes
// the selection, and the next search starts behind it: in "ab ab" with the caret at the start,
// searching "ab" selects characters 0 to 2, then 3 to 5, and the third call shows the message and
// returns false.
bool TTextEditorFrame::FindText(const QString &text)
{
    // Stored before the search, so a text that was not found is still proposed next time. An empty
    // text clears the memory and makes Find Next ask again.
    m_lastFind = text;
    if (text.isEmpty())
        return false;
    if (Memo->find(text))
        return true;
    uiServices().message(MessageKind::Information, QStringLiteral("Find"),
                         QStringLiteral("Cannot find \"%1\"").arg(text));
    return false;
}

void TTextEditorFrame::SearchFind_Execute()
{
    InputRequest request;
    request.caption = QStringLiteral("Find");
    request.prompt = QStringLiteral("Find what:");
    // A selection wins over the last searched text as the proposal. Cancelling the prompt leaves
    // m_lastFind as it was.
    request.text = Memo->textCursor().hasSelection() ? Memo->textCursor().selectedText() : m_lastFind;
    const TextAnswer answer = uiServices().inputQuery(request);
    if (answer.accepted)
        FindText(answer.text);
}

void TTextEditorFrame::SearchFindNext_Execute()
{
    if (m_lastFind.isEmpty())
        SearchFind_Execute();
    else
        FindText(m_lastFind);
}

void TTextEditorFrame::FormCloseQuery(bool &CanClose)
{
    CanClose = true;
    if (!Modified)
        return;
    const QString name = ReportName.isEmpty() ? QStringLiteral("untitled") : ReportName;
    switch (AskSaveChanges(name, ReportDescriptor, 0, ShowReminders)) {
    case mrYes:
        Save_Action_Execute();
        // A failed write leaves Modified set just like a cancelled dialog, so either way the
        // window stays open with the text.
        CanClose = !Modified;  // the save dialog may have been cancelled
        break;
    case mrNo:
        break;
    default:
        CanClose = false;
        break;
    }
}

void TTextEditorFrame::ShowCloseButton(bool visible)
{
    m_closeButtonAction->setVisible(visible);
}

void TTextEditorFrame::FrmActivate()
{
    Memo->setFocus();
}

void TTextEditorFrame::FrmEdit(TEditCommand Command)
{
    // Of the edit commands only copying is acted on here; the others are ignored without notice.
    if (Command == ecCopy)
        Memo->copy();
}
