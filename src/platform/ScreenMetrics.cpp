#include "platform/ScreenMetrics.h"

#include "platform/AppContext.h"
#include "platform/Compat.h"

#include <utility>

namespace {
thread_local int t_threadPpi = 0;  // none
}  // namespace

int ScreenMetrics::screenPpi()
{
    if (t_threadPpi > 0)
        return t_threadPpi;
    return AppContext::instance().service<ScreenMetrics>().m_ppi;
}

ScreenMetrics::ThreadPpi::ThreadPpi(int ppi) : m_before(std::exchange(t_threadPpi, ppi))
{
}

ScreenMetrics::ThreadPpi::~ThreadPpi()
{
    t_threadPpi = m_before;
}

void ScreenMetrics::setScreenPpi(int ppi)
{
    // A zero or negative resolution would later divide by zero or mirror every view.
    if (ppi <= 0)
        throw Exception(QStringLiteral("Invalid screen resolution: ") + QString::number(ppi) +
                        QStringLiteral(" pixels per inch."));
    AppContext::instance().service<ScreenMetrics>().m_ppi = ppi;
}
