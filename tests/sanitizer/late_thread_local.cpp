// Loads the library named by the first argument and has glibc allocate its thread-local block 16
// bytes into a page of the heap. There the sanitizer runtime of GCC 12 and clang 14, intercepting
// __tls_get_addr, takes the block for one of glibc 2.19's and the heap block's header before it for
// that block's place and size, and at the process's end LeakSanitizer's tracer scans that range
// and crashes ("Tracer caught signal 11 ... LeakSanitizer has encountered a fatal error"). Mesa's
// driver and LLVM are such libraries, and so the block of a test or of the program landed there in
// one run out of dozens. With the tests' sanitizer settings the leak check ends cleanly and the
// process with 0. Ends with 77 (skipped) when the block could not be put at that place. With a
// second argument "leak" it also loses a block of its own, which the leak check must report.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::uintptr_t kPage = 4096;
constexpr std::uintptr_t kPlace = 16;  // where glibc 2.19 put its blocks, after a 16-byte header
constexpr int kMostBlocks = 8192;
void* keptBlocks[kMostBlocks];  // reachable to the leak check: kept, not leaked
void* volatile lostBlock = nullptr;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 3 && std::strcmp(argv[2], "leak") == 0)) {
        std::fprintf(stderr, "usage: %s MODULE [leak]\n", argv[0]);
        return 2;
    }
    void* module = dlopen(argv[1], RTLD_NOW);
    if (module == nullptr) {
        std::fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
        return 2;
    }
    auto touch = reinterpret_cast<std::uintptr_t (*)()>(dlsym(module, "TouchThreadLocalBlock"));
    if (touch == nullptr) {
        std::fprintf(stderr, "no TouchThreadLocalBlock in %s\n", argv[1]);
        return 2;
    }
    // Blocks of the thread-local block's size follow one another in the allocator: take them until
    // the next one starts kPlace bytes into a page.
    const std::size_t size = 2 * sizeof(std::uintptr_t);
    keptBlocks[0] = std::malloc(size);
    keptBlocks[1] = std::malloc(size);
    const std::uintptr_t stride =
        reinterpret_cast<std::uintptr_t>(keptBlocks[1]) - reinterpret_cast<std::uintptr_t>(keptBlocks[0]);
    for (int i = 2; i < kMostBlocks; ++i) {
        const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(keptBlocks[i - 1]);
        if ((last + stride) % kPage == kPlace) break;
        keptBlocks[i] = std::malloc(size);
    }
    const std::uintptr_t block = touch();
    if (block % kPage != kPlace) {
        std::printf("the thread-local block is at 0x%jx, not %ju bytes into a page: nothing to check\n",
                    static_cast<std::uintmax_t>(block), static_cast<std::uintmax_t>(kPlace));
        return 77;
    }
    std::printf("the thread-local block is at 0x%jx\n", static_cast<std::uintmax_t>(block));
    if (argc == 3) {
        lostBlock = std::malloc(64);
        lostBlock = nullptr;
    }
    return 0;
}
