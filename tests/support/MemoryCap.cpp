/*
 * Forks a child that lowers its own address-space limit, runs the work and reports through its
 * exit code, which the parent turns into an outcome. Whatever the work changes in memory stays in
 * the child, so the caller learns nothing but that outcome.
 */
#include "support/MemoryCap.h"

#include <exception>
#include <fstream>
#include <new>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// The bytes of address space the process holds now.
long long AddressSpaceNow()
{
    // The first number in statm is the total program size in pages, hence the page size factor
    // below.
    std::ifstream statm("/proc/self/statm");
    long long pages = 0;
    statm >> pages;
    return pages * ::sysconf(_SC_PAGESIZE);
}

}  // namespace

TCappedOutcome RunWithMemoryCap(const std::function<void()> &work, long long extraBytes)
{
    if (kSanitized)
        return TCappedOutcome::Unsupported;
    const pid_t child = ::fork();
    if (child < 0)
        return TCappedOutcome::Failed;
    if (child == 0) {
        // Measured after the fork, so the cap starts from what the child itself has mapped.
        const rlim_t cap = rlim_t(AddressSpaceNow() + extraBytes);
        const rlimit limit{cap, cap};
        if (::setrlimit(RLIMIT_AS, &limit) != 0)
            ::_exit(3);
        // Exit code 2 stands for a failed allocation and 3 for another failure. Using _exit skips
        // the exit handlers and stream buffers inherited from the parent, which would otherwise
        // run or be written twice.
        try {
            work();
        } catch (const std::bad_alloc &) {
            ::_exit(2);
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    // A child ended by a signal has no exit code to read.
    if (!WIFEXITED(status))
        return TCappedOutcome::Failed;
    switch (WEXITSTATUS(status)) {
    case 0:
        return TCappedOutcome::Finished;
    case 2:
        return TCappedOutcome::OutOfMemory;
    default:
        return TCappedOutcome::Failed;
    }
}

const char *CappedOutcomeName(TCappedOutcome outcome)
{
    switch (outcome) {
    case TCappedOutcome::Finished:
        return "finished";
    case TCappedOutcome::OutOfMemory:
        return "out of memory";
    case TCappedOutcome::Failed:
        return "failed";
    case TCappedOutcome::Unsupported:
        return "unsupported";
    }
    return "?";
}
