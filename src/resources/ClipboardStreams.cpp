/*
 * Reads and writes byte arrays on the system clipboard under a caller's format name, reporting
 * failure through the return value when no clipboard can be had.
 */
#include "resources/ClipboardStreams.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

QClipboard *Clipboard()
{
    // Qt's clipboard needs a GUI application, so a console program or a missing application object
    // gives null.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

}  // namespace

bool ClipboardHasFormat(const QString &format)
{
    QClipboard *clipboard = Clipboard();
    const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasFormat(format);
}

bool StreamToClipboard(const QString &format, const QByteArray &stream)
{
    QClipboard *clipboard = Clipboard();
    if (!clipboard)
        return false;
    auto data = new QMimeData;  // the clipboard takes it over
    data->setData(format, stream);
    clipboard->setMimeData(data);
    return true;
}

std::optional<QByteArray> ClipboardToStream(const QString &format)
{
    if (!ClipboardHasFormat(format))
        return std::nullopt;
    // No null check is needed: the format test above fails without a clipboard.
    return Clipboard()->mimeData()->data(format);
}
