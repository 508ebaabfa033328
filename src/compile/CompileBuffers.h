#pragma once
// The record streams of compiled logs their owner is done with, kept for the
// owner's next compile.
//
// A compile writes every curve's samples into a stream of its own, tens of
// megabytes for a long log. Whether the allocator gives that memory back to
// the system when the log is destroyed depends on the sizes and order of its
// blocks; memory given back comes back as fresh pages that each fault in,
// zeroed, on the next compile's first write, and for a large log that costs
// as much as writing the records. An owner that compiles again and again
// (one borehole after the other, or the same one after each edit) keeps one
// of these, hands it every log it is done with and passes it to each
// compiler: the streams are then written where the previous log's were.
//
// At most one log's streams are kept: those the next compile does not take
// are let go when the following log comes back. Small streams are left to the
// allocator, which reuses them without asking the system. A window keeps its
// buffers beside the log it shows for as long as it is open, so what is kept
// is bounded: past MostKeptBytes the streams of a very large log are let go,
// as their memory held for minutes would cost more than faulting it in again.
//
// Not shared between threads; a compile runs on its owner's thread.

#include <QByteArray>

#include <memory>
#include <vector>

class TQDBaseList;

class TCompileBuffers {
public:
    // Streams smaller than this are not worth keeping.
    static constexpr qsizetype SmallestKept = 64 * 1024;
    // The room kept at most, over all streams.
    static constexpr qsizetype DefaultMostKeptBytes = qsizetype(128) << 20;

    explicit TCompileBuffers(qsizetype MostKeptBytes = DefaultMostKeptBytes) : m_mostKeptBytes(MostKeptBytes) {}

    // Takes the record streams of a log no one needs any more, up to the
    // room kept at most, and destroys the log. A stream shared with a copy
    // elsewhere is not kept, as writing into it would change the copy; nor
    // are those of a list that does not own its objects.
    void Reclaim(std::unique_ptr<TQDBaseList> Log);

    // An empty stream with room for at least Bytes bytes: a kept stream of
    // the closest fitting room (never more than twice what is asked for, so
    // a small column does not hold a large one's memory), else a new one
    // of exactly that room.
    QByteArray Take(qsizetype Bytes);

    // How many streams are kept, and their room together in bytes.
    size_t KeptCount() const { return m_kept.size(); }
    qsizetype KeptBytes() const;

private:
    qsizetype m_mostKeptBytes;
    std::vector<QByteArray> m_kept;
};

// The room a stream for Bytes bytes gets when there is nothing to reuse:
// exactly that, not the growth margin an append would add.
QByteArray StreamWithRoomFor(qsizetype Bytes);
