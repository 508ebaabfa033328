/*
 * Copies each error notice, flattened to one line, into every capture alive when it is raised. A
 * capture enters itself in the service's list when constructed and takes itself out when
 * destroyed. The list holds plain pointers, so the service has to outlive its captures.
 */
#include "compile/BatchNotices.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// The notice as one report line: its lines joined, rules of dashes or
// underscores dropped.
QString OneLine(const QString &text)
{
    // Blanks belong to the set, so a broken rule such as "--- ---" is dropped too.
    static const QRegularExpression rule(QStringLiteral("^[-_=\\s]*$"));
    QStringList parts;
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n")))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !rule.match(trimmed).hasMatch())
            parts.append(trimmed);
    }
    return parts.join(u' ');
}

}  // namespace

MessageAnswer TBatchUiServices::ask(const MessageRequest &request)
{
    if (request.kind == MessageKind::Error) {
        const QString text =
            OneLine(request.instruction.isEmpty() ? request.text : request.instruction + u'\n' + request.text);
        // Captures may be nested; the inner and the outer one both receive the text.
        for (TNoticeCapture *capture : m_captures)
            capture->m_errors.append(text);
    }
    return HeadlessUiServices::ask(request);
}

TNoticeCapture::TNoticeCapture() : m_services(dynamic_cast<TBatchUiServices *>(&uiServices()))
{
    if (m_services)
        m_services->m_captures.push_back(this);
}

TNoticeCapture::~TNoticeCapture()
{
    if (!m_services)
        return;
    auto &captures = m_services->m_captures;
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

QStringList TNoticeCapture::Take()
{
    QStringList taken = m_errors;
    m_errors.clear();
    return taken;
}
