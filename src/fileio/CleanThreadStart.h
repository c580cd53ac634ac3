#pragma once
// A new thread starts with its parent's vector registers. Where the parent had just used 256-bit
// AVX instructions without clearing their upper halves (a window's drawing code may), every SSE
// instruction of the new thread waits on those halves on Intel processors, for as long as the
// thread runs: the flight analysis of a log then takes three times as long. Each worker thread
// calls this first.

namespace vx {

inline void ClearInheritedVectorState() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    if (__builtin_cpu_supports("avx"))
        __asm__ volatile("vzeroupper");
#endif
}

} // namespace vx
