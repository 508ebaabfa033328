#pragma once
// The conventions every record writer of the log compiler follows: which data
// cells count, the null value written for a missing one, the text lines that
// go with records, and the automatic value scale of curves, bar graphs and
// their legends.
//
// Records are written little-endian, the layout the drawing side reads back
// (log/QDBody.h).

#include "data/DataLists.h"
#include "data/DataObjects.h"
#include "log/QDBody.h"
#include "log/QDScaleRange.h"
#include "shell/HXMath.h"

#include <QtEndian>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <initializer_list>

// A cell is usable when it holds a real number; text, empty and
// below-detection cells count as missing.
inline bool Usable(const TFloatValue &cell)
{
    return cell.FloatKind() == fkReal;
}
// The cell's number, or the null value when the cell is not usable.
inline double ValueOrNull(const TFloatValue &cell)
{
    return Usable(cell) ? cell.Value() : QDNull;
}

// The number of a bar-graph cell: a real cell's own number, a text cell read
// in the user's number format, and the null value for everything else (empty
// and below-detection cells, texts that are no number, numbers that are not
// finite). Reading only text cells keeps a real 2.5 from ever being re-read
// through a locale that would make it 25.
double BarValue(const TFloatValue &cell);

// One record's text on one line: a line break inside it would split it into
// two lines of the compiled log's text list and shift the texts of every later
// record, so every break becomes a blank.
QString OneLine(const QString &text);
inline void AddLine(QStringList &lines, const QString &text)
{
    lines << OneLine(text);
}

// Calls take(row) for every row of the table's item class whose top and base
// are usable, in table order, after widening the column's depth range by both.
template <class Row, class Take>
void ForUsableIntervals(const TBaseDataList &table, TQDBodyRect &column, Take take)
{
    for (const TBaseData *base : table) {
        const auto *row = dynamic_cast<const Row *>(base);
        if (!row || !Usable(row->Top) || !Usable(row->Base))
            continue;
        UpdateMinMax(column.DataTop, column.DataBase, row->Top.Value());
        UpdateMinMax(column.DataTop, column.DataBase, row->Base.Value());
        take(*row);
    }
}

class TCompileBuffers;

// Appends fixed-size records to a column's stream. Room for the expected
// records is made once, and the stream is cut to what was written when the
// writer goes, so a column of a million records costs one allocation instead
// of a growing copy per field. An empty stream takes its room from the
// buffers an earlier compile left, when there are any.
class TRecordWriter {
public:
    TRecordWriter(QByteArray &Stream, qsizetype ExpectedRecords, int RecordSize, TCompileBuffers *Buffers = nullptr);
    ~TRecordWriter();
    TRecordWriter(const TRecordWriter &) = delete;
    TRecordWriter &operator=(const TRecordWriter &) = delete;

    void Double(double Value) { Put(Value); }
    void Doubles(std::initializer_list<double> Values)
    {
        for (double value : Values)
            Put(value);
    }
    void Int32(int32_t Value) { Put(Value); }
    void Bytes(const QByteArray &Bytes);

private:
    template <class T>
    void Put(T value)
    {
        Reserve(qsizetype(sizeof(T)));
        qToLittleEndian(value, m_at);
        m_at += sizeof(T);
    }
    // Makes room for count more bytes.
    void Reserve(qsizetype count)
    {
        if (m_at + count > m_end)
            Grow(count);
    }
    void Grow(qsizetype count);

    QByteArray &m_stream;
    char *m_at = nullptr;
    char *m_end = nullptr;
};
