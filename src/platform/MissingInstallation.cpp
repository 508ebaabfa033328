/*
 * Routes each report to a single handler shared by the whole process, or, while that is empty, to
 * Qt's message log, fatally unless NDEBUG is defined.
 */
#include "platform/MissingInstallation.h"

#include <QDebug>
#include <QtGlobal>

#include <utility>

namespace {

// Set once by a test runner or a test, never while another thread reports.
TMissingInstallationHandler &Handler()
{
    static TMissingInstallationHandler handler;
    return handler;
}

QString ReportText(const QString &lacking)
{
    return QStringLiteral("Not installed: %1; the main window installs it when it starts.").arg(lacking);
}

}  // namespace

void ReportMissingInstallation(const QString &lacking)
{
    // A handler that returns lets the caller carry on, even in a debug build.
    if (const TMissingInstallationHandler &handler = Handler()) {
        handler(lacking);
        return;
    }
#ifdef NDEBUG
    qWarning().noquote() << ReportText(lacking);
#else
    // Passed as an argument, so a percent sign in the text is not read as a format.
    qFatal("%s", qPrintable(ReportText(lacking)));
#endif
}

TMissingInstallationHandler SetMissingInstallationHandler(TMissingInstallationHandler handler)
{
    return std::exchange(Handler(), std::move(handler));
}
