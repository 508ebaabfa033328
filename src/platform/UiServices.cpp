/*
 * Supplies the parts of user interaction that do not depend on how a question is shown: the button
 * tables, filter parsing, one-line descriptions and the choice of an answer when nobody is there.
 * The shorthands message() and confirm() build a MessageRequest and hand it to the virtual ask().
 * MessageRequest::offers() decides which results are possible, and unattendedAnswer() relies on it
 * for both the default and the fallback. The implementation in use is owned by a slot in
 * AppContext, which uiServices() fills on demand and installUiServices() replaces.
 */
#include "platform/UiServices.h"

#include "platform/AppContext.h"
#include "platform/HeadlessUiServices.h"

#include <algorithm>

namespace {

// The order is the order of display. offers() and resultCaption() search this table too, so a new
// button needs a row here and a place in kCautiousOrder, or an unattended run would not pick it as
// a fallback.
constexpr std::array<DialogButtonInfo, 11> kButtons = {{
    {DialogButton::Yes, mrYes, "&Yes"},
    {DialogButton::No, mrNo, "&No"},
    {DialogButton::OK, mrOk, "OK"},
    {DialogButton::Cancel, mrCancel, "Cancel"},
    {DialogButton::Abort, mrAbort, "&Abort"},
    {DialogButton::Retry, mrRetry, "&Retry"},
    {DialogButton::Ignore, mrIgnore, "&Ignore"},
    {DialogButton::All, mrAll, "&All"},
    {DialogButton::NoToAll, mrNoToAll, "N&o to All"},
    {DialogButton::YesToAll, mrYesToAll, "Yes to &All"},
    {DialogButton::Close, mrClose, "&Close"},
}};

// Unattended answers, most cautious first: backing out changes nothing, and
// Retry comes last because answering it without a person would loop.
constexpr std::array<ModalResult, 11> kCautiousOrder = {
    mrCancel, mrNo, mrNoToAll, mrAbort, mrClose, mrOk, mrIgnore, mrAll, mrYesToAll, mrYes, mrRetry,
};

// Indexed by the numeric value of MessageKind, so the order must follow that enum.
constexpr std::array<const char *, 5> kStandardCaptions = {"Warning", "Error", "Information", "Confirm", ""};

QString withoutAccessKeys(const QString &caption)
{
    // A doubled "&&" stands for a real ampersand, so it is parked as a control character while the
    // single marks are removed: "Save && E&xit" becomes "Save & Exit".
    QString plain = caption;
    plain.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    plain.remove(u'&');
    plain.replace(u'\x01', u'&');
    return plain;
}

// The text without its rules (lines of underscores, dashes or equal signs
// only), which set parts of a notice apart on the screen.
QString withoutRules(const QString &text)
{
    QStringList lines = text.split(u'\n');
    lines.removeIf([](const QString &line) {
        const QString trimmed = line.trimmed();
        // Blank lines stay, since all_of would also be true for an empty one. Blanks between the
        // marks are allowed, so "- - -" counts as a rule.
        return !trimmed.isEmpty() && std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) {
            return c == u'_' || c == u'-' || c == u'=' || c.isSpace();
        });
    });
    return lines.join(u'\n');
}

// Joins the non-empty parts with ": ", each part on one line.
QString joinParts(std::initializer_list<QString> parts)
{
    QStringList kept;
    for (const QString &part : parts) {
        // simplified() turns line breaks and runs of blanks into single blanks, and a part that
        // ends up empty brings no stray separator.
        const QString line = part.simplified();
        if (!line.isEmpty())
            kept << line;
    }
    return kept.join(QStringLiteral(": "));
}

// The slot in AppContext that owns the implementation in use.
struct InstalledUiServices {
    // Null until the first uiServices() call or an installation.
    std::unique_ptr<UiServices> current;
};

}  // namespace

const std::array<DialogButtonInfo, 11> &dialogButtonTable()
{
    return kButtons;
}

QString standardCaption(MessageKind kind)
{
    return QString::fromLatin1(kStandardCaptions[static_cast<size_t>(kind)]);
}

bool MessageRequest::offers(ModalResult result) const
{
    // mrNone means no answer, so it is refused before a command left at its default id could match
    // it.
    if (result == mrNone)
        return false;
    for (const DialogButtonInfo &info : kButtons)
        if (info.result == result && buttons.testFlag(info.button))
            return true;
    return std::any_of(commands.begin(), commands.end(),
                       [result](const CommandButton &command) { return command.id == result; });
}

std::vector<FileFilter> parseFileFilter(const QString &filter)
{
    std::vector<FileFilter> entries;
    const QStringList fields = filter.split(u'|');
    // Fields are taken in pairs, and a last description without its mask field is ignored.
    // "Text|*.txt; *.md|All|" gives one entry, "Text" with the masks "*.txt" and "*.md"; "All" has
    // an empty mask field and is dropped.
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
        FileFilter entry{fields[i].trimmed(), {}};
        for (const QString &mask : fields[i + 1].split(u';'))
            if (!mask.trimmed().isEmpty())
                entry.masks << mask.trimmed();
        if (!entry.masks.isEmpty())
            entries.push_back(std::move(entry));
    }
    return entries;
}

QString describe(const MessageRequest &request)
{
    const QString kind =
        request.kind == MessageKind::Custom ? QStringLiteral("Message") : standardCaption(request.kind);
    // A line says its kind once: "Error:" as the caption, or "Error: " at
    // the head of the text, says nothing more.
    const auto isKind = [&kind](QString words) {
        // Trailing colons and exclamation marks do not count, so "Error!" and "error:" both match
        // the kind "Error".
        words = words.trimmed();
        while (words.endsWith(u':') || words.endsWith(u'!'))
            words.chop(1);
        return words.compare(kind, Qt::CaseInsensitive) == 0;
    };
    const QString caption = isKind(request.caption) ? QString() : request.caption;
    QString text = withoutRules(request.text);
    // Only the part before the first colon is compared. An Error with the caption "Error" and the
    // text "Error: Disk full" becomes "Error: Disk full", while "Cannot open: a.txt" keeps its
    // whole text. Rules are removed beforehand so that one at the top does not hide the repeated
    // word.
    if (const qsizetype colon = text.indexOf(u':'); colon > 0 && isKind(text.left(colon)))
        text = text.mid(colon + 1);
    return joinParts({kind, caption, request.instruction, text});
}

QString describe(const FileRequest &request)
{
    const QString what =
        request.mode == FileDialogMode::Open ? QStringLiteral("Open file") : QStringLiteral("Save file");
    return joinParts({what, request.title, request.fileName});
}

QString describe(const FolderRequest &request)
{
    return joinParts({QStringLiteral("Choose folder"), request.title, request.folder});
}

QString describe(const InputRequest &request)
{
    return joinParts({QStringLiteral("Input"), request.caption, request.prompt});
}

QString describe(const PropertyDialogRequest &request)
{
    return joinParts({QStringLiteral("Dialog"), request.name});
}

QString resultCaption(const MessageRequest &request, ModalResult result)
{
    // The asker's commands come first, so a command that reuses a standard id is named by its own
    // caption. The standard table is searched whether or not the request offers the button; an
    // unknown id such as 150 gives "150".
    for (const CommandButton &command : request.commands)
        if (command.id == result)
            return withoutAccessKeys(command.caption);
    for (const DialogButtonInfo &info : kButtons)
        if (info.result == result)
            return withoutAccessKeys(QString::fromLatin1(info.caption));
    return result == mrNone ? QStringLiteral("none") : QString::number(result);
}

MessageAnswer unattendedAnswer(const MessageRequest &request)
{
    MessageAnswer answer;
    // The preset radio and check box are passed back unchanged, as if the user had left them
    // alone.
    answer.radio = request.defaultRadio;
    answer.checkBoxChecked = request.checkBoxChecked;
    if (request.offers(request.defaultResult)) {
        answer.result = request.defaultResult;
        return answer;
    }
    // Reached when the default is mrNone or is not offered. With Yes and No on offer, mrCancel
    // fails the test and mrNo is taken. Commands with a standard id can match here too.
    const auto cautious = std::find_if(kCautiousOrder.begin(), kCautiousOrder.end(),
                                       [&request](ModalResult result) { return request.offers(result); });
    // Only the asker's own buttons and no default: nobody chose any of them.
    answer.result = cautious != kCautiousOrder.end() ? *cautious : mrCancel;
    return answer;
}

UiServices::~UiServices() = default;

ModalResult UiServices::message(MessageKind kind, const QString &caption, const QString &text, DialogButtons buttons)
{
    MessageRequest request;
    request.kind = kind;
    request.caption = caption;
    request.text = text;
    request.buttons = buttons;
    // The request carries no default result, so an unattended reply falls to the most cautious of
    // the buttons.
    return ask(request).result;
}

bool UiServices::confirm(const QString &caption, const QString &text)
{
    // Any other result, such as a cancelled dialog, counts as a refusal.
    return message(MessageKind::Confirmation, caption, text, DialogButton::Yes | DialogButton::No) == mrYes;
}

UiServices &uiServices()
{
    InstalledUiServices &slot = AppContext::instance().service<InstalledUiServices>();
    // Created on first use, so callers get a working implementation even before one is installed.
    if (!slot.current)
        slot.current = std::make_unique<HeadlessUiServices>();
    return *slot.current;
}

UiServices &installUiServices(std::unique_ptr<UiServices> services)
{
    // The previous implementation is destroyed here, so references to it must not be kept. After a
    // nullptr the slot is empty, and the call below fills it with a new headless one.
    AppContext::instance().service<InstalledUiServices>().current = std::move(services);
    return uiServices();
}
