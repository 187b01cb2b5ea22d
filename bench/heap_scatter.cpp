// A preloaded library for bench/handicap.sh --scatter: before the program's own code runs it
// allocates many small blocks of varied sizes and frees every other one, so that what the program and its
// libraries allocate afterwards (the OpenGL driver's objects among them) lands scattered among the
// blocks kept, instead of side by side at the end of a tidy heap. It changes nothing else.
#include <cstdint>
#include <cstdlib>

namespace {

__attribute__((constructor)) void ScatterHeap() {
    const char* setting = std::getenv("LUMAVETH_SCATTER_BLOCKS");
    const int count = setting != nullptr ? std::atoi(setting) : 20000;
    if (count <= 0) return;
    void** blocks = static_cast<void**>(std::malloc(sizeof(void*) * static_cast<std::size_t>(count)));
    if (blocks == nullptr) return;
    std::uint32_t state = 12345;
    for (int i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;  // the same sizes in every run
        blocks[i] = std::malloc(16 + (state >> 16) % 4096);
    }
    for (int i = 0; i < count; i += 2) std::free(blocks[i]);
    // The other half, and the list, stay allocated to the end: they are what scatters the heap.
}

}  // namespace
