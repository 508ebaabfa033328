#include "platform/ScreenMetrics.h"

#include "platform/AppContext.h"
#include "platform/Compat.h"

int ScreenMetrics::screenPpi()
{
    return AppContext::instance().service<ScreenMetrics>().m_ppi;
}

void ScreenMetrics::setScreenPpi(int ppi)
{
    // A zero or negative resolution would later divide by zero or mirror every view.
    if (ppi <= 0)
        throw Exception(QStringLiteral("Invalid screen resolution: ") + QString::number(ppi) +
                        QStringLiteral(" pixels per inch."));
    AppContext::instance().service<ScreenMetrics>().m_ppi = ppi;
}
