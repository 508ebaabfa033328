/*
 * Plays the user from a queue of replies. Each UI call goes through take, which logs the request,
 * removes the front reply and checks its kind; ask then also checks the answer against what the
 * message offers. A mismatch throws with the request's description, so the failure shows which
 * question was unexpected.
 */
#include "support/ScriptedUiServices.h"

#include "platform/Compat.h"

#include <algorithm>

namespace {

// Left without a general definition: a new reply type needs its own specialization, or the build
// fails at link time.
template <class R>
const char *replyName();
template <>
const char *replyName<MessageAnswer>()
{
    return "a message answer";
}
template <>
const char *replyName<FileAnswer>()
{
    return "a file answer";
}
template <>
const char *replyName<TextAnswer>()
{
    return "a text answer";
}

}  // namespace

ScriptedUiServices &ScriptedUiServices::reply(Reply next)
{
    m_replies.push_back(std::move(next));
    return *this;
}

ScriptedUiServices &ScriptedUiServices::reply(ModalResult result)
{
    // Only the result is set here; script a full MessageAnswer to choose a radio button too.
    MessageAnswer answer;
    answer.result = result;
    return reply(Reply(answer));
}

QStringList ScriptedUiServices::asked() const
{
    QStringList lines;
    for (const Request &request : m_requests)
        lines << std::visit([](const auto &r) { return describe(r); }, request);
    return lines;
}

QStringList ScriptedUiServices::messages() const
{
    QStringList texts;
    for (const Request &request : m_requests)
        if (const auto *message = std::get_if<MessageRequest>(&request))
            texts << message->text;
    return texts;
}

template <class R, class Q>
R ScriptedUiServices::take(const Q &request)
{
    // Logged before any check, so a question that throws still appears in asked().
    m_requests.emplace_back(request);
    if (m_replies.empty())
        throw Exception(QStringLiteral("No scripted reply left for: ") + describe(request));
    // The reply is removed before its kind is checked, so one of the wrong kind is used up as
    // well.
    Reply next = std::move(m_replies.front());
    m_replies.pop_front();
    if (!std::holds_alternative<R>(next))
        throw Exception(QStringLiteral("The scripted reply is not ") + QLatin1String(replyName<R>()) +
                        QStringLiteral(" for: ") + describe(request));
    return std::get<R>(next);
}

MessageAnswer ScriptedUiServices::ask(const MessageRequest &request)
{
    const MessageAnswer answer = take<MessageAnswer>(request);
    if (!request.offers(answer.result))
        throw Exception(QStringLiteral("The scripted reply ") + resultCaption(request, answer.result) +
                        QStringLiteral(" is not a button of: ") + describe(request));
    // A radio of -1 passes whatever the message offers; otherwise the id must be among its radios,
    // so with ids 1 and 2 an answer of 3 throws.
    const bool radioOffered =
        answer.radio == -1 || std::any_of(request.radios.begin(), request.radios.end(),
                                          [&answer](const RadioChoice &radio) { return radio.id == answer.radio; });
    if (!radioOffered)
        throw Exception(QStringLiteral("The scripted radio button ") + QString::number(answer.radio) +
                        QStringLiteral(" is not offered by: ") + describe(request));
    return answer;
}

FileAnswer ScriptedUiServices::chooseFile(const FileRequest &request)
{
    return take<FileAnswer>(request);
}

FileAnswer ScriptedUiServices::chooseFolder(const FolderRequest &request)
{
    // Shares its reply kind with chooseFile, so the order of queued replies alone decides which
    // chooser gets which.
    return take<FileAnswer>(request);
}

TextAnswer ScriptedUiServices::inputQuery(const InputRequest &request)
{
    return take<TextAnswer>(request);
}

ModalResult ScriptedUiServices::runPropertyDialog(const PropertyDialogRequest &request)
{
    return take<MessageAnswer>(request).result;
}
