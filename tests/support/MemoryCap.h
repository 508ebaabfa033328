#pragma once
// Work run in a child process whose address space is capped a given number
// of bytes above what the process already holds: a reader that asks for
// memory out of proportion to its file fails there with std::bad_alloc,
// where in the test process it would take the machine's memory or be killed.

#include <functional>

enum class TCappedOutcome {
    Finished,     // the work ran to its end (a refusal it caught included)
    OutOfMemory,  // an allocation failed
    Failed,       // another exception, or a signal
    Unsupported,  // a sanitizer build: its shadow memory cannot be capped
};

TCappedOutcome RunWithMemoryCap(const std::function<void()> &work, long long extraBytes);

const char *CappedOutcomeName(TCappedOutcome outcome);
