/*
 * Prepares cell values and texts for the compiled log and writes records into a byte stream.
 * TRecordWriter sizes the stream ahead, fills it through raw pointers and trims the unused tail in
 * its destructor, so the stream has its final size only once the writer is gone.
 */
#include "compile/CompileRecords.h"

#include "compile/CompileBuffers.h"

#include "shell/HXStrings.h"

#include <algorithm>
#include <cmath>
#include <cstring>

double BarValue(const TFloatValue &cell)
{
    double value = QDNull;
    if (cell.FloatKind() == fkReal)
        value = cell.Value();
    else if (cell.FloatKind() == fkString)
        value = StrToFloatLocal(cell.Text(), QDNull);
    return std::isfinite(value) ? value : QDNull;
}

QString OneLine(const QString &text)
{
    QString line = text;
    // Pairs go first, or one CRLF break would become two spaces.
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    return line;
}

TRecordWriter::TRecordWriter(QByteArray &Stream, qsizetype ExpectedRecords, int RecordSize, TCompileBuffers *Buffers)
    : m_stream(Stream)
{
    const qsizetype used = m_stream.size();
    const qsizetype expected = std::max<qsizetype>(ExpectedRecords, 0) * RecordSize;
    if (used == 0 && expected > m_stream.capacity())
        m_stream = Buffers ? Buffers->Take(expected) : StreamWithRoomFor(expected);
    m_stream.resize(used + expected);
    m_at = m_stream.data() + used;
    m_end = m_stream.data() + m_stream.size();
}

TRecordWriter::~TRecordWriter()
{
    m_stream.resize(m_at - m_stream.data());
}

void TRecordWriter::Bytes(const QByteArray &Bytes)
{
    Reserve(Bytes.size());
    std::memcpy(m_at, Bytes.constData(), size_t(Bytes.size()));
    m_at += Bytes.size();
}

void TRecordWriter::Grow(qsizetype count)
{
    // The offset is taken before the resize, which may move the data. With 100 of 120 bytes used
    // and 30 wanted, the stream grows to 240.
    const qsizetype used = m_at - m_stream.data();
    m_stream.resize(std::max(used + count, 2 * m_stream.size()));
    m_at = m_stream.data() + used;
    m_end = m_stream.data() + m_stream.size();
}
