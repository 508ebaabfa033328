#pragma once
// Reads the tagged byte stream of compiled-log files (see TQDWriter).
//
// Every length and count is checked against the bytes that are really left in
// the stream before anything is allocated, and every stored ordinal against
// its enumeration, so a damaged file gives a clear error instead of a crash,
// a hang or a huge allocation. Errors are EQDReadError with the stream offset
// at which the bad value starts.

#include "log/QDTypes.h"
#include "log/QDWriter.h"
#include "platform/Canvas.h"
#include "shell/TypeDefs.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

class QIODevice;

class EQDReadError : public Exception {
public:
    EQDReadError(const QString &text, qint64 offset);
    // The message without the offset ("Stream read error").
    const QString &Text() const { return m_text; }
    qint64 Offset() const { return m_offset; }

private:
    QString m_text;
    qint64 m_offset;
};

class TQDReader {
public:
    static constexpr int BufferSize = 4096;
    static inline const QString StreamReadError = QStringLiteral("Stream read error");
    static inline const QString InvalidPropertyValue = QStringLiteral("Invalid property value");

    // Reads from the device's current position to its end; the device must be
    // random-access (a file or a buffer) so that its size is known.
    explicit TQDReader(QIODevice &stream);
    TQDReader(const TQDReader &) = delete;
    TQDReader &operator=(const TQDReader &) = delete;

    // The stream offset of the next unread byte (the device itself reads ahead).
    qint64 Position() const { return m_bufferStart + m_bufferPos; }
    qint64 Size() const { return m_size; }
    qint64 Remaining() const { return m_size - Position(); }

    // --- raw values -----------------------------------------------------------
    TQDFlag ReadFlag();  // any byte, 0 to 255
    uint8_t ReadByte();
    TBrushStyle ReadBrushStyle();
    TLocId ReadLocID();
    // The four options every reader knows, and the opaque flag of bit 0x10
    // (files of older versions never set it; other bits are ignored).
    TNoteOptionsSet ReadNoteOptions();
    TRect ReadRect();
    // Exactly count bytes (a block's contents).
    QByteArray ReadRawBytes(qint64 count);

    // --- typed values ---------------------------------------------------------
    int32_t ReadInteger();
    int64_t ReadInt64();
    double ReadFloat();
    bool ReadBoolean();
    QString ReadString();
    // A block: a 64-bit byte count, then that many bytes.
    QByteArray ReadBlock();

    // --- composites -------------------------------------------------------------
    TPoint ReadVertice();
    void ReadPen(TPen &pen);
    void ReadFont(TFont &font);  // without its tag byte
    Pattern_Rec ReadPattern();
    TSymbolRec ReadSymbol();
    // The inner tag bytes of these are read and not tested.
    TPatLegend ReadPatternItem();
    TSymLegend ReadSymbolItem();
    void ReadHorzGrid(THorzGrid &grid);
    void ReadVertGrid(TVertGrid &grid);
    void ReadCurveLegend(TCurveLegend &legend);

    // An integer that must be an ordinal below count (a stored enumeration).
    int ReadOrdinal(int count);

    // Raises EQDReadError at the given offset (the start of the bad value).
    [[noreturn]] void Fail(const QString &text, qint64 offset) const;

private:
    void Take(void *out, qint64 count);
    template <class T>
    T TakeLittleEndian();
    TQDValueType ReadValueType();
    int64_t ReadIntegerOfType(TQDValueType type, qint64 start);
    void Refill();
    void ReadGridPen(TldPen &pen);

    QIODevice &m_stream;
    qint64 m_size = 0;         // offset of the stream's end
    qint64 m_bufferStart = 0;  // offset of m_buffer[0]
    qint64 m_bufferPos = 0;
    QByteArray m_buffer;
};
