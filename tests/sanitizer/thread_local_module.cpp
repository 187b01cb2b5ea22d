// A library loaded at run time with thread-local data of its own: glibc gives each thread its block
// from the heap at the first use.
#include <cstdint>

namespace {
thread_local std::uintptr_t counters[2];
}

// The address of this thread's block, after using it.
extern "C" std::uintptr_t TouchThreadLocalBlock() {
    ++counters[0];
    return reinterpret_cast<std::uintptr_t>(&counters[0]);
}
