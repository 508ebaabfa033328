/*
 * Decides whether a written file may be shown to the user, hands it on and words the notice when
 * it cannot be shown. One table, searched by file suffix, drives both the decision and the
 * wording. OpenOutputFile prefers an opener held in a function-local static, which the scoped
 * classes swap in and put back, and turns to the desktop only when that is empty and there is a
 * display.
 */
#include "compile/OutputViewer.h"

#include "platform/UiServices.h"
#include "shell/HXFiles_OS.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <array>
#include <utility>

namespace {

// Returned by reference so that the scoped classes can exchange the function itself; an empty one
// means the desktop is used.
std::function<TShowResult(const QString &)> &InstalledOpener()
{
    static std::function<TShowResult(const QString &)> opener;
    return opener;
}

// How the notices name a written file and the files its program shows.
struct TOutputKind {
    const char *Suffix;
    const char *Written;  // "The PDF was written to ..."
    const char *Shows;    // "no program to show PDF files"
};

constexpr std::array<TOutputKind, 9> kOutputKinds{{
    {"pdf", "PDF", "PDF files"},
    {"bmp", "picture", "BMP pictures"},
    {"jpg", "picture", "JPEG pictures"},
    {"jpeg", "picture", "JPEG pictures"},
    {"png", "picture", "PNG pictures"},
    {"tif", "picture", "TIFF pictures"},
    {"tiff", "picture", "TIFF pictures"},
    {"html", "HTML page", "web pages"},
    {"htm", "HTML page", "web pages"},
}};

TOutputKind OutputKindOf(const QString &fileName)
{
    // Only the part after the last dot counts: "plot.pdf.exe" gives "exe" and matches no kind.
    const QString suffix = QFileInfo(fileName).suffix();
    for (const TOutputKind &kind : kOutputKinds)
        if (suffix.compare(QLatin1String(kind.Suffix), Qt::CaseInsensitive) == 0)
            return kind;
    // The empty suffix marks an unknown kind, which IsViewableOutput tests for; the other words
    // still make a readable notice.
    return {"", "file", "such files"};
}

}  // namespace

bool HasDisplay()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

bool IsViewableOutput(const QString &fileName)
{
    return *OutputKindOf(fileName).Suffix != 0;
}

QString MissingViewer(const QString &fileName)
{
    if (HasViewerFor(fileName))
        return QString();
    return QStringLiteral("No program to show %1 is installed.").arg(QLatin1String(OutputKindOf(fileName).Shows));
}

QString OutputNotShownText(const QString &fileName, TShowResult result)
{
    const TOutputKind kind = OutputKindOf(fileName);
    // Both values go in with one arg call, and the later arg calls work on their own literals, so
    // a "%1" inside the file name stays as it is.
    const QString written = QStringLiteral("The %1 was written to %2; ").arg(QLatin1String(kind.Written), fileName);
    if (result == TShowResult::NoViewer)
        return written + QStringLiteral("no program to show %1 is installed.").arg(QLatin1String(kind.Shows));
    return written + QStringLiteral("the program to show %1 could not be started.").arg(QLatin1String(kind.Shows));
}

bool OpenOutputFile(const QString &fileName)
{
    // This holds for an installed opener too: an unknown kind or a missing file returns false
    // without a notice.
    if (!IsViewableOutput(fileName) || !QFileInfo(fileName).isFile())
        return false;
    TShowResult result = TShowResult::Shown;
    if (const auto &opener = InstalledOpener())
        result = opener(fileName);
    else if (HasDisplay())
        result = ShowWithDesktop(fileName, [fileName](const QString &reason) {
            // Runs when a start fails with a reason to tell; it holds its own copy of the name.
            QString text = OutputNotShownText(fileName, TShowResult::NotStarted);
            if (!reason.isEmpty())
                text += QStringLiteral("\r\n") + reason;
            uiServices().message(MessageKind::Information, QString(), text);
        });
    else
        return false;  // a run without a display names its outputs instead
    if (result != TShowResult::Shown)
        uiServices().message(MessageKind::Information, QString(), OutputNotShownText(fileName, result));
    return result == TShowResult::Shown;
}

ScopedOutputOpener::ScopedOutputOpener(std::function<void(const QString &)> opener)
    : ScopedOutputShow([opener = std::move(opener)](const QString &file) {
          // Answering Shown keeps OpenOutputFile from giving a notice.
          opener(file);
          return TShowResult::Shown;
      })
{
}

// The opener found here is kept for the destructor, so nested scopes must end in reverse order.
ScopedOutputShow::ScopedOutputShow(std::function<TShowResult(const QString &)> show)
    : m_previous(std::exchange(InstalledOpener(), std::move(show)))
{
}

ScopedOutputShow::~ScopedOutputShow()
{
    InstalledOpener() = std::move(m_previous);
}

void OpenReportFile(const QString &fileName)
{
    if (HasDisplay() && QFileInfo(fileName).isFile())
        OpenInTextEditor(fileName);
}
