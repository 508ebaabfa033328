#pragma once
// Byte-level tools of the compiled-log stream tests: write with a TQDWriter into
// memory, read bytes back with a TQDReader, and compare bytes as hex text.

#include "log/QDReader.h"
#include "log/QDWriter.h"

#include <QBuffer>
#include <QByteArray>

#include <functional>
#include <string>

inline QByteArray WriteBytes(const std::function<void(TQDWriter &)> &write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        TQDWriter writer(buffer);
        write(writer);
        writer.FlushBuffer();
    }
    return bytes;
}

// "8A 8B 03" -> the bytes.
inline QByteArray Hex(const char *spaced)
{
    return QByteArray::fromHex(QByteArray(spaced).replace(' ', ""));
}

inline std::string Spaced(const QByteArray &bytes)
{
    return bytes.toHex(' ').toUpper().toStdString();
}

// Reads the bytes with one reader, handed to the callback.
template <class F>
auto ReadFrom(const QByteArray &bytes, F read)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    TQDReader reader(buffer);
    return read(reader);
}
