#include "compile/CompileBuffers.h"

#include "log/QDBaseList.h"
#include "log/QDBody.h"
#include "log/QDBodyCross.h"

#include <algorithm>

namespace {

// Every record stream an object of a compiled log holds.
std::vector<QByteArray *> StreamsOf(TQDBase &object)
{
    std::vector<QByteArray *> streams;
    if (auto *column = dynamic_cast<TQDBodyRect *>(&object))
        streams.push_back(&column->Data);
    if (auto *cross = dynamic_cast<TQDCrossFill *>(&object)) {
        streams.push_back(&cross->Data1);
        streams.push_back(&cross->Data2);
    }
    return streams;
}

}  // namespace

QByteArray StreamWithRoomFor(qsizetype Bytes)
{
    QByteArray stream;
    stream.reserve(Bytes);
    return stream;
}

void TCompileBuffers::Reclaim(std::unique_ptr<TQDBaseList> Log)
{
    // What the last compile did not take is not what the next one needs.
    m_kept.clear();
    // A list that does not own its objects holds streams still in use elsewhere.
    if (!Log || !Log->OwnsObjects())
        return;
    qsizetype keptBytes = 0;
    for (int i = 0; i < Log->Count(); ++i)
        for (QByteArray *stream : StreamsOf(*Log->Items(i))) {
            if (!stream->isDetached() || stream->capacity() < SmallestKept ||
                keptBytes + stream->capacity() > m_mostKeptBytes)
                continue;
            keptBytes += stream->capacity();
            QByteArray kept = std::move(*stream);
            kept.resize(0);  // keeps the room
            m_kept.push_back(std::move(kept));
        }
    Log.reset();
}

QByteArray TCompileBuffers::Take(qsizetype Bytes)
{
    if (Bytes < SmallestKept)
        return StreamWithRoomFor(Bytes);
    auto best = m_kept.end();
    for (auto it = m_kept.begin(); it != m_kept.end(); ++it) {
        const qsizetype room = it->capacity();
        if (room >= Bytes && room / 2 <= Bytes && (best == m_kept.end() || room < best->capacity()))
            best = it;
    }
    if (best == m_kept.end())
        return StreamWithRoomFor(Bytes);
    QByteArray stream = std::move(*best);
    m_kept.erase(best);
    return stream;
}

qsizetype TCompileBuffers::KeptBytes() const
{
    qsizetype bytes = 0;
    for (const QByteArray &stream : m_kept)
        bytes += stream.capacity();
    return bytes;
}
