#include "compile/CompileRecords.h"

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
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    return line;
}

void AutoScale(double &MinV, double &MaxV, bool Linear)
{
    if (!Linear && MaxV <= 0)
        return;
    const double a = MinV;
    const double b = MaxV;

    if (std::abs(MaxV) <= 1e-7)
        MaxV = 0;
    else if (MaxV < 0)
        MaxV = -std::pow(10.0, std::floor(std::log10(-MaxV)));
    else
        MaxV = std::pow(10.0, std::ceil(std::log10(MaxV)));

    if (!Linear && MinV <= 0) {
        MinV = MaxV / 1000;
    } else if (std::abs(MinV) <= 1e-7) {
        MinV = 0;
    } else if (MinV < 0) {
        MinV = -std::pow(10.0, std::ceil(std::log10(-MinV)));
    } else {
        MinV = std::pow(10.0, std::floor(std::log10(MinV)));
        if (Linear && MinV <= 1)
            MinV = 0;
    }

    if (!Linear)
        return;
    const double maxFactor = MaxV > 0 ? 0.5 : 2.0;
    for (int step = 0; step < 2 && MaxV > b / maxFactor; ++step)
        MaxV *= maxFactor;
    const double minFactor = MinV > 0 ? 2.0 : 0.5;
    for (int step = 0; step < 2 && a / minFactor > MinV; ++step)
        MinV *= minFactor;
}

void AutoScaleOrDesign(double &DataMin, double &DataMax, bool Linear, double DesignMin, double DesignMax)
{
    if (DataMax > DataMin) {
        AutoScale(DataMin, DataMax, Linear);
        if (DataMax > DataMin)
            return;
    }
    DataMin = DesignMin;
    DataMax = DesignMax;
}

void RoundRange(double &Min, double &Max, int Rounding)
{
    if (Rounding <= 0)
        return;
    Min = std::floor(Min / Rounding) * Rounding;
    Max = std::ceil(Max / Rounding) * Rounding;
}

TRecordWriter::TRecordWriter(QByteArray &Stream, qsizetype ExpectedRecords, int RecordSize) : m_stream(Stream)
{
    const qsizetype used = m_stream.size();
    m_stream.resize(used + std::max<qsizetype>(ExpectedRecords, 0) * RecordSize);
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
    const qsizetype used = m_at - m_stream.data();
    m_stream.resize(std::max(used + count, 2 * m_stream.size()));
    m_at = m_stream.data() + used;
    m_end = m_stream.data() + m_stream.size();
}
