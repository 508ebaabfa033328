#pragma once
// Room for the filtered rows of a page picture while they are compressed
// (a PDF page's image, a PNG picture's image data). At 300 dots per inch
// that is tens of megabytes, and memory fresh for every page costs more in
// page faults (and in clearing it) than the filtering: a worker thread keeps
// its room from one encoding to the next, whichever kind of file it encodes
// for. The application's thread, which encodes the odd single picture, gets
// room of its own for each encoding, so that nothing of that size is kept
// for the program's lifetime.

#include <cstddef>
#include <span>

class TPageRowRoom {
public:
    // Room for bytes bytes, not cleared: every byte is to be written before
    // it is read. Raises Exception when there is not the memory.
    explicit TPageRowRoom(std::size_t bytes);
    ~TPageRowRoom();
    TPageRowRoom(const TPageRowRoom &) = delete;
    TPageRowRoom &operator=(const TPageRowRoom &) = delete;

    std::span<unsigned char> Bytes() const { return m_bytes; }

private:
    std::span<unsigned char> m_bytes;
    bool m_kept = false;  // the thread's kept room, not a block of its own
};
