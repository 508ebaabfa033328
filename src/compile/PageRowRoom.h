#pragma once
// Room for the filtered rows of a page picture while they are compressed
// (a PDF page's image, a PNG picture's image data). At 300 dots per inch
// that is tens of megabytes, and memory fresh for every page costs more in
// page faults and in its clearing by the system than the filtering: the
// room is a mapped block (platform/MemoryPages), which the next encoding of
// a page, for whichever kind of file, gets again already mapped.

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
};
