#pragma once
// Moving bytes to and from the system clipboard under a private format (a MIME
// type), for data only this program reads, such as pattern elements copied
// between designer windows.

#include <QByteArray>
#include <QString>

#include <optional>

// True when the clipboard offers the format.
bool ClipboardHasFormat(const QString &format);
// Replaces the clipboard's content with the bytes under the format; false when
// there is no clipboard (no GUI application).
bool StreamToClipboard(const QString &format, const QByteArray &stream);
// The clipboard's bytes of the format; nothing when the format is absent.
std::optional<QByteArray> ClipboardToStream(const QString &format);
