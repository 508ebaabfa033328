#pragma once
// The one way deep code talks to the user: notices, questions, task dialogs,
// file and folder choosers, text input and (through a hook) property dialogs.
//
// Every question is a value (a request) and every reply is a value (an answer),
// so the same call works with real dialogs, unattended (headless runs, which
// must never block) and in tests (scripted replies). The implementation in use
// is installed in AppContext; without one, questions are answered unattended
// by HeadlessUiServices.
//
// An unattended run takes a request's defaultResult when it is one of the
// offered buttons, else the most cautious button offered (Cancel before No
// before Abort ... before Yes). So never make a destructive answer the default.

#include <QFlags>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

// ---------------------------------------------------------------------------
// Modal results: what a dialog answers. Custom buttons of a task dialog answer
// with their own ids (use 100 and above).
// ---------------------------------------------------------------------------
using ModalResult = int;
inline constexpr ModalResult mrNone = 0;
inline constexpr ModalResult mrOk = 1;
inline constexpr ModalResult mrCancel = 2;
inline constexpr ModalResult mrAbort = 3;
inline constexpr ModalResult mrRetry = 4;
inline constexpr ModalResult mrIgnore = 5;
inline constexpr ModalResult mrYes = 6;
inline constexpr ModalResult mrNo = 7;
inline constexpr ModalResult mrClose = 8;
inline constexpr ModalResult mrAll = 12;
inline constexpr ModalResult mrNoToAll = 13;
inline constexpr ModalResult mrYesToAll = 14;

// The kind of a message: picks its icon and its standard window caption.
enum class MessageKind { Warning, Error, Information, Confirmation, Custom };

// The standard buttons a message can offer.
enum class DialogButton : unsigned {
    Yes = 0x001,
    No = 0x002,
    OK = 0x004,
    Cancel = 0x008,
    Abort = 0x010,
    Retry = 0x020,
    Ignore = 0x040,
    All = 0x080,
    NoToAll = 0x100,
    YesToAll = 0x200,
    Close = 0x400,
};
Q_DECLARE_FLAGS(DialogButtons, DialogButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(DialogButtons)

// One standard button: its modal result and its caption ('&' marks the access key).
struct DialogButtonInfo {
    DialogButton button;
    ModalResult result;
    const char *caption;
};
// Every standard button, in the order a message shows them.
const std::array<DialogButtonInfo, 11> &dialogButtonTable();

// The standard window caption of a kind ("Warning", "Error", "Information",
// "Confirm"; empty for Custom, which shows the application's name).
QString standardCaption(MessageKind kind);

// ---------------------------------------------------------------------------
// Messages and task dialogs
// ---------------------------------------------------------------------------

// A button of the asker's own; `note` is the second line of a command link.
struct CommandButton {
    ModalResult id = mrNone;
    QString caption;
    QString note;
};

// One radio button of a task dialog.
struct RadioChoice {
    int id = 0;
    QString caption;
};

struct MessageRequest {
    MessageKind kind = MessageKind::Information;
    QString caption;      // window caption; empty gives the kind's standard caption
    QString instruction;  // main instruction above the text; may be empty
    QString text;
    QString details;  // shown only on demand; may be empty
    DialogButtons buttons = DialogButton::OK;
    std::vector<CommandButton> commands;  // shown before the standard buttons
    bool commandLinks = false;            // commands as large links with their notes
    std::vector<RadioChoice> radios;
    int defaultRadio = -1;  // id of the preselected radio; -1 none
    QString checkBoxText;   // a check box under the buttons ("Hide warnings."); empty for none
    bool checkBoxChecked = false;
    // The focused button, and the answer when nobody can be asked; mrNone picks
    // the first button shown, or the most cautious one when unattended.
    ModalResult defaultResult = mrNone;

    // True when the message has a button (standard or command) answering `result`.
    bool offers(ModalResult result) const;
};

struct MessageAnswer {
    ModalResult result = mrNone;
    int radio = -1;  // id of the chosen radio; -1 none
    bool checkBoxChecked = false;
};

// ---------------------------------------------------------------------------
// File and folder choosers, text input, property dialogs
// ---------------------------------------------------------------------------
enum class FileDialogMode { Open, Save };

struct FileRequest {
    FileDialogMode mode = FileDialogMode::Open;
    QString title;
    QString filter;       // "Text Files (*.txt)|*.txt|All Files (*.*)|*.*"
    int filterIndex = 1;  // the filter shown first, counted from 1
    QString defaultExt;   // added to a name given without extension ("txt" or ".txt")
    QString initialDir;
    QString fileName;              // proposed name
    bool mustExist = false;        // Open: only an existing file is accepted
    bool overwritePrompt = false;  // Save: ask before replacing an existing file
};

struct FolderRequest {
    QString title;
    QString folder;  // start folder
    bool allowNewFolder = true;
};

// The reply of a file or folder chooser; `path` is empty when nothing was chosen.
struct FileAnswer {
    bool accepted = false;
    QString path;
    int filterIndex = 1;  // the filter in use when the file was chosen, from 1
};

struct InputRequest {
    QString caption;
    QString prompt;
    QString text;  // the value proposed
};

struct TextAnswer {
    bool accepted = false;
    QString text;
};

// Hook for a window's modal property dialog: `show` runs it and returns its
// modal result. Only the interactive implementation calls it.
struct PropertyDialogRequest {
    QString name;  // the dialog's caption, for logs and tests
    std::function<ModalResult()> show;
};

// One entry of a file filter: "Text Files (*.txt)" with the masks {"*.txt"}.
struct FileFilter {
    QString description;
    QStringList masks;
};
// Splits a "description|mask;mask|..." filter; entries without a mask are dropped.
std::vector<FileFilter> parseFileFilter(const QString &filter);

// One-line descriptions for logs and test failures.
QString describe(const MessageRequest &request);
QString describe(const FileRequest &request);
QString describe(const FolderRequest &request);
QString describe(const InputRequest &request);
QString describe(const PropertyDialogRequest &request);
// The caption of the button answering `result` in `request` (without '&'), or the number.
QString resultCaption(const MessageRequest &request, ModalResult result);

// The answer given when nobody can be asked: the request's default button when
// it offers it, else the most cautious button offered, else mrCancel.
MessageAnswer unattendedAnswer(const MessageRequest &request);

// ---------------------------------------------------------------------------
// The interface
// ---------------------------------------------------------------------------
class UiServices {
public:
    UiServices() = default;
    UiServices(const UiServices &) = delete;
    UiServices &operator=(const UiServices &) = delete;
    virtual ~UiServices();

    virtual MessageAnswer ask(const MessageRequest &request) = 0;
    virtual FileAnswer chooseFile(const FileRequest &request) = 0;
    virtual FileAnswer chooseFolder(const FolderRequest &request) = 0;
    virtual TextAnswer inputQuery(const InputRequest &request) = 0;
    virtual ModalResult runPropertyDialog(const PropertyDialogRequest &request) = 0;

    // Shorthands over ask().
    ModalResult message(MessageKind kind, const QString &caption, const QString &text,
                        DialogButtons buttons = DialogButton::OK);
    // A Yes/No question; true only for Yes (unattended: No).
    bool confirm(const QString &caption, const QString &text);
};

// The implementation in use (HeadlessUiServices until another is installed).
UiServices &uiServices();
// Installs an implementation, destroying the previous one; nullptr goes back to headless.
UiServices &installUiServices(std::unique_ptr<UiServices> services);
