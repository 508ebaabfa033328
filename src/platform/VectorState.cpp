#include "platform/VectorState.h"

void ClearWideVectorState() noexcept
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    // The instruction exists only where the processor has the wide registers.
    static const bool hasWideRegisters = __builtin_cpu_supports("avx");
    if (hasWideRegisters)
        asm volatile("vzeroupper");
#endif
}
