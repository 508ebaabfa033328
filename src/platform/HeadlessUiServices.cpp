/*
 * Each request takes the same path: it is described as one line of text, the outcome is added
 * where there is one to tell, and log() passes the line to stderr and then to the sinks before the
 * answer is returned. The sink list and its handle counter are the only state kept between calls.
 */
#include "platform/HeadlessUiServices.h"

#include <cstdio>

namespace {

const QString kArrow = QStringLiteral(" -> ");

// A notice with a single button needs no reply in the log; a question does.
bool isQuestion(const MessageRequest &request)
{
    // Commands and standard buttons count together: two commands plus Cancel make three choices,
    // so a question, while a lone button makes one.
    qsizetype choices = qsizetype(request.commands.size());
    for (const DialogButtonInfo &info : dialogButtonTable())
        choices += request.buttons.testFlag(info.button) ? 1 : 0;
    return choices > 1 || !request.radios.empty();
}

QString radioCaption(const MessageRequest &request, int id)
{
    for (const RadioChoice &radio : request.radios)
        if (radio.id == id)
            return radio.caption;
    return QStringLiteral("none");
}

}  // namespace

int HeadlessUiServices::addLogSink(LogSink sink)
{
    // Handles only count up, so an old handle does not match a sink added later.
    const int handle = m_nextHandle++;
    m_sinks.emplace_back(handle, std::move(sink));
    return handle;
}

void HeadlessUiServices::removeLogSink(int handle)
{
    std::erase_if(m_sinks, [handle](const auto &entry) { return entry.first == handle; });
}

void HeadlessUiServices::log(const QString &line)
{
    std::fputs(line.toLocal8Bit().append('\n').constData(), stderr);
    // A copy: a sink may add or remove sinks while it runs.
    const auto sinks = m_sinks;
    // A sink removed during this loop still gets the current line; one added gets its first line
    // at the next call. Empty functions are skipped because calling one throws.
    for (const auto &entry : sinks)
        if (entry.second)
            entry.second(line);
}

MessageAnswer HeadlessUiServices::ask(const MessageRequest &request)
{
    const MessageAnswer answer = unattendedAnswer(request);
    QString line = describe(request);
    if (isQuestion(request))
        line += kArrow + resultCaption(request, answer.result);
    if (!request.radios.empty())
        line += QStringLiteral(" (") + radioCaption(request, answer.radio) + u')';
    log(line);
    return answer;
}

FileAnswer HeadlessUiServices::chooseFile(const FileRequest &request)
{
    log(describe(request) + kArrow + QStringLiteral("no file chosen"));
    FileAnswer answer;
    // The caller gets its own filter index back, not a default.
    answer.filterIndex = request.filterIndex;
    return answer;
}

FileAnswer HeadlessUiServices::chooseFolder(const FolderRequest &request)
{
    log(describe(request) + kArrow + QStringLiteral("no folder chosen"));
    return FileAnswer{};
}

TextAnswer HeadlessUiServices::inputQuery(const InputRequest &request)
{
    log(describe(request) + kArrow + QStringLiteral("cancelled"));
    return TextAnswer{false, request.text};
}

ModalResult HeadlessUiServices::runPropertyDialog(const PropertyDialogRequest &request)
{
    log(describe(request) + kArrow + QStringLiteral("cancelled"));
    return mrCancel;
}
