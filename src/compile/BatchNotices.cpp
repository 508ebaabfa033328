#include "compile/BatchNotices.h"

#include <algorithm>

MessageAnswer TBatchUiServices::ask(const MessageRequest &request)
{
    if (request.kind == MessageKind::Error) {
        QString text = request.text.trimmed();
        if (!request.instruction.isEmpty())
            text = request.instruction.trimmed() + (text.isEmpty() ? QString() : QStringLiteral(" - ") + text);
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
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
