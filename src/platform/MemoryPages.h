#pragma once
// Fresh memory is mapped in by the system a page at a time, on the first
// write to each page; a buffer of a hundred megabytes so costs tens of
// thousands of faults, which on a virtual machine take longer than filling
// the buffer itself. A buffer that is about to be filled whole can have its
// pages mapped in one call instead.

#include <cstddef>
#include <cstdint>

// The machine's memory in bytes, or 0 where the system does not tell.
std::int64_t PhysicalMemoryBytes() noexcept;

// Hands the memory the program has freed back to the system where the
// allocator keeps it for later (after a large structure failed to load and
// was freed): the system shows the program's size fall again.
void ReturnFreedMemory() noexcept;

// Maps in the whole pages of [begin, begin + bytes) for writing, ahead of
// the writes. Only speed depends on it: where the system cannot, nothing
// happens and the pages are mapped as they are first written.
void PrefaultPages(void *begin, std::size_t bytes) noexcept;

// Asks the system to map the large pages wholly inside [begin, begin +
// bytes) as large pages when they are first written: for room made ahead
// that may be filled only in part (a result's rows, as many as its table
// could give), which PrefaultPages would map whole. Where the system cannot,
// the pages are mapped one by one as usual.
void AdviseLargePages(void *begin, std::size_t bytes) noexcept;

// Memory for a large buffer that is filled whole as soon as it is made (a
// page picture, a page's rows): aligned to, and on Linux advised to be
// mapped in, the system's large pages, and mapped before it is answered.
// A buffer of tens of megabytes so costs a few dozen faults instead of
// thousands, which on a virtual machine is most of the time a fresh page
// picture takes. Answers nullptr when there is not the memory. The memory
// is not cleared. Freed with FreeMappedBlock.
//
// A block given back is kept a while for the next that asks for no more,
// nor less than half as much: the system clears every fresh page before it
// hands it out, and page runs that come one after the other (the entries of
// a batch) would have it clear the pictures and rows of every worker again
// for every run. A block not asked for again within two seconds goes back to
// the system then, whoever used it and whether or not the program runs an
// event loop, and never more than kMaxKeptBlockBytes are kept.
void *AllocateMappedBlock(std::size_t bytes) noexcept;
void FreeMappedBlock(void *block) noexcept;

inline constexpr std::size_t kMaxKeptBlockBytes = std::size_t(1) << 30;

// Gives back to the system every block kept for reuse; answers how many
// bytes that was.
std::size_t ReleaseKeptMappedBlocks() noexcept;
// How many bytes of blocks are kept for reuse now.
std::size_t KeptMappedBlockBytes() noexcept;
