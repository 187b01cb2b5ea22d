// A preloaded probe that measures the real program without changing it: frames presented (each
// SDL_GL_SwapWindow), the time from process start to the first one, frame durations, heap
// allocations per frame on the main thread (all of them, and those called from the program's own
// executable, i.e. the program and the platform stand-in), the frame that writes a screenshot, and
// the peak resident memory. Writes its report to the file named by LUMAVETH_PROBE_OUT at exit.
// With LUMAVETH_PROBE_WINDOW="WARMUP LENGTH" it also measures one window of LENGTH seconds that
// opens WARMUP seconds after the first frame: the frames presented in it and the CPU time the whole
// process (all its threads, the driver's included) spent meanwhile, from /proc/self/stat's utime and
// stime, and the CPU time of the main thread alone (the one that presents; the driver's rasterizer
// threads wait for its part of each frame). The same probe measures the yardstick, so both are
// counted alike.
#include <dlfcn.h>
#include <link.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void __libc_free(void*);

namespace {

constexpr int maxFrames = 200000;

struct Frame {
    double end;                    // seconds since process start, when the frame was presented
    std::uint32_t allocations;     // main thread, any caller
    std::uint32_t ownAllocations;  // called from the program's executable
    bool screenshot;
};

Frame frames[maxFrames];
int frameCount = 0;
std::uint32_t allocationsNow = 0;
std::uint32_t ownAllocationsNow = 0;
bool screenshotNow = false;
double startTime = 0;
pid_t mainThread = 0;
std::uintptr_t exeBegin = 0, exeEnd = 0;
thread_local int insideProbe = 0;

// The measured window.
double windowWarmup = -1, windowLength = 0;
struct WindowMark {
    bool taken = false;
    double time = 0;
    int frame = 0;
    unsigned long long cpuTicks = 0;
    double mainThreadCpu = 0;  // seconds of CPU the main thread has used (it presents the frames)
};
WindowMark windowOpen, windowClose;

double MainThreadCpu() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

double Now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// Process start in CLOCK_MONOTONIC seconds: /proc/self/stat's start time is in clock ticks since
// boot, and CLOCK_BOOTTIME - CLOCK_MONOTONIC is the time spent suspended (0 here).
double ProcessStart() {
    FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f) return Now();
    char buffer[2048];
    size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
    std::fclose(f);
    buffer[n] = 0;
    const char* p = std::strrchr(buffer, ')');
    unsigned long long start = 0;
    if (p) {
        // fields after the command: state(3) ... starttime is field 22
        int field = 2;
        for (const char* q = p + 1; *q; ++q) {
            if (*q == ' ' && ++field == 22) {
                start = std::strtoull(q + 1, nullptr, 10);
                break;
            }
        }
    }
    timespec boot, mono;
    clock_gettime(CLOCK_BOOTTIME, &boot);
    clock_gettime(CLOCK_MONOTONIC, &mono);
    double offset = (boot.tv_sec + boot.tv_nsec * 1e-9) - (mono.tv_sec + mono.tv_nsec * 1e-9);
    return static_cast<double>(start) / sysconf(_SC_CLK_TCK) - offset;
}

// utime + stime of all the process's threads, in clock ticks (fields 14 and 15).
unsigned long long ProcessCpuTicks() {
    FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f) return 0;
    char buffer[2048];
    size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
    std::fclose(f);
    buffer[n] = 0;
    const char* p = std::strrchr(buffer, ')');
    if (!p) return 0;
    int field = 2;
    unsigned long long ticks = 0;
    for (const char* q = p + 1; *q; ++q) {
        if (*q == ' ') {
            ++field;
            if (field == 14 || field == 15) ticks += std::strtoull(q + 1, nullptr, 10);
            if (field == 15) break;
        }
    }
    return ticks;
}

void Mark(WindowMark& mark, double now) {
    ++insideProbe;
    mark.cpuTicks = ProcessCpuTicks();
    --insideProbe;
    mark.mainThreadCpu = MainThreadCpu();
    mark.time = now;
    mark.frame = frameCount;
    mark.taken = true;
}

int FindExecutable(dl_phdr_info* info, size_t, void*) {
    // The first object is the executable itself.
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const auto& ph = info->dlpi_phdr[i];
        if (ph.p_type == PT_LOAD && (ph.p_flags & PF_X)) {
            exeBegin = info->dlpi_addr + ph.p_vaddr;
            exeEnd = exeBegin + ph.p_memsz;
        }
    }
    return 1;
}

void Count(void* caller) {
    if (insideProbe || mainThread == 0 || syscall(SYS_gettid) != mainThread) return;
    ++allocationsNow;
    auto address = reinterpret_cast<std::uintptr_t>(caller);
    if (address >= exeBegin && address < exeEnd) ++ownAllocationsNow;
}

void Report();

__attribute__((constructor)) void Start() {
    startTime = ProcessStart();
    mainThread = static_cast<pid_t>(syscall(SYS_gettid));
    dl_iterate_phdr(FindExecutable, nullptr);
    if (const char* window = std::getenv("LUMAVETH_PROBE_WINDOW")) {
        if (std::sscanf(window, "%lf %lf", &windowWarmup, &windowLength) != 2) windowWarmup = -1;
    }
    std::atexit(Report);
}

long PeakResidentKb() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
    }
    std::fclose(f);
    return kb;
}

void Report() {
    insideProbe = 1;
    const char* path = std::getenv("LUMAVETH_PROBE_OUT");
    FILE* out = path ? std::fopen(path, "w") : stderr;
    if (!out) return;
    std::fprintf(out, "frames %d\n", frameCount);
    std::fprintf(out, "peak_rss_kb %ld\n", PeakResidentKb());
    // Frame times count from here (CLOCK_MONOTONIC seconds), for tools that measure from outside.
    std::fprintf(out, "start_time %.6f\n", startTime);
    if (windowOpen.taken && windowClose.taken) {
        std::fprintf(out, "window frames %d seconds %.6f cpu_seconds %.3f main_thread_cpu_seconds %.6f\n",
                     windowClose.frame - windowOpen.frame, windowClose.time - windowOpen.time,
                     static_cast<double>(windowClose.cpuTicks - windowOpen.cpuTicks) / sysconf(_SC_CLK_TCK),
                     windowClose.mainThreadCpu - windowOpen.mainThreadCpu);
    }
    for (int i = 0; i < frameCount; ++i) {
        std::fprintf(out, "frame %.6f %u %u %d\n", frames[i].end, frames[i].allocations,
                     frames[i].ownAllocations, frames[i].screenshot ? 1 : 0);
    }
    if (out != stderr) std::fclose(out);
}

template <typename F>
F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

void SDL_GL_SwapWindow(void* window) {
    static auto real = Next<void (*)(void*)>("SDL_GL_SwapWindow");
    real(window);
    const double now = Now() - startTime;
    if (frameCount < maxFrames) {
        frames[frameCount++] = Frame{now, allocationsNow, ownAllocationsNow, screenshotNow};
    }
    if (windowWarmup >= 0 && frameCount > 0) {
        const double sinceFirst = now - frames[0].end;
        if (!windowOpen.taken && sinceFirst >= windowWarmup) Mark(windowOpen, now);
        if (windowOpen.taken && !windowClose.taken && now - windowOpen.time >= windowLength)
            Mark(windowClose, now);
    }
    allocationsNow = 0;
    ownAllocationsNow = 0;
    screenshotNow = false;
}

// A screenshot is a file named screen*: opened by that name for writing, or written without a
// name (O_TMPFILE) or under a temporary one and then given its name by a link or a rename.
static void MarkIfScreenshot(const char* name) {
    if (name == nullptr) return;
    const char* base = std::strrchr(name, '/');
    base = base ? base + 1 : name;
    if (std::strncmp(base, "screen", 6) == 0) screenshotNow = true;
}

FILE* fopen(const char* name, const char* mode) {
    static auto real = Next<FILE* (*)(const char*, const char*)>("fopen");
    if (mode && mode[0] == 'w') MarkIfScreenshot(name);
    return real(name, mode);
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    static auto real = Next<int (*)(int, const char*, int, const char*, int)>("linkat");
    const int result = real(fromDir, from, toDir, to, flags);
    if (result == 0) MarkIfScreenshot(to);
    return result;
}

int link(const char* from, const char* to) {
    static auto real = Next<int (*)(const char*, const char*)>("link");
    const int result = real(from, to);
    if (result == 0) MarkIfScreenshot(to);
    return result;
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
    static auto real = Next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    const int result = real(fromDir, from, toDir, to, flags);
    if (result == 0) MarkIfScreenshot(to);
    return result;
}

int rename(const char* from, const char* to) {
    static auto real = Next<int (*)(const char*, const char*)>("rename");
    const int result = real(from, to);
    if (result == 0) MarkIfScreenshot(to);
    return result;
}

void* malloc(size_t size) {
    Count(__builtin_return_address(0));
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    Count(__builtin_return_address(0));
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, size_t size) {
    Count(__builtin_return_address(0));
    return __libc_realloc(pointer, size);
}
void free(void* pointer) { __libc_free(pointer); }

}  // extern "C"

// operator new is called from the program's code; its own call of malloc comes from libstdc++.
void* operator new(size_t size) {
    Count(__builtin_return_address(0));
    ++insideProbe;
    void* p = __libc_malloc(size ? size : 1);
    --insideProbe;
    if (!p) throw std::bad_alloc();
    return p;
}
void* operator new[](size_t size) {
    Count(__builtin_return_address(0));
    ++insideProbe;
    void* p = __libc_malloc(size ? size : 1);
    --insideProbe;
    if (!p) throw std::bad_alloc();
    return p;
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    Count(__builtin_return_address(0));
    return __libc_malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    Count(__builtin_return_address(0));
    return __libc_malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, size_t) noexcept { __libc_free(p); }
