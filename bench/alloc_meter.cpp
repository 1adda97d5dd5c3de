/*
 * Wraps the malloc family around glibc's own allocator to keep a running total of held bytes and
 * its peak. Measure resets the peaks, runs one call and reports the growth, taking resident memory
 * from /proc/self. The counters are atomic because several threads may allocate at once.
 */
#include "alloc_meter.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <string>

extern "C" {
// The wrappers must use these glibc entry points, since calling malloc from malloc would recurse
// without end.
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace {
std::atomic<std::size_t> current{0};
std::atomic<std::size_t> peak{0};

// Counts the usable size of the block, which can exceed the request, because Remove can ask for
// the same figure later without a stored size.
void Add(void* p) {
    if (!p) return;
    const std::size_t now = current.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
    std::size_t seen = peak.load();
    // A failed exchange reloads `seen`, so the loop ends once another thread has set a peak at
    // least as high.
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
}
void Remove(void* p) {
    if (p) current.fetch_sub(malloc_usable_size(p));
}
} // namespace

namespace AllocMeter {
std::size_t Current() {
    return current.load();
}
std::size_t Peak() {
    return peak.load();
}
void ResetPeak() {
    peak.store(current.load());
}

namespace {

// The process's resident memory now (VmRSS) or at its peak (VmHWM), in bytes.
double Resident(const std::string& field) {
    std::ifstream status("/proc/self/status");
    // stod skips the padding and stops at the unit; the kernel gives kB, hence the factor 1024. A
    // missing field gives 0.
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0) return std::stod(line.substr(field.size())) * 1024;
    return 0;
}

// Starts the resident peak again from what is resident now.
void ResetResidentPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace

TMeasured Measure(const std::function<void()>& call) {
    ResetResidentPeak();
    const double residentBefore = Resident("VmRSS:");
    // Comes after the /proc reads, whose streams allocate and would otherwise raise the heap peak.
    ResetPeak();
    const std::size_t before = Current();
    const auto start = std::chrono::steady_clock::now();
    call();
    const auto end = std::chrono::steady_clock::now();
    // Braced initialisers run left to right, so Peak() is read before Resident opens another
    // stream.
    return {std::chrono::duration<double, std::milli>(end - start).count(), double(Peak() - before),
            Resident("VmHWM:") - residentBefore};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // An even count gives the upper middle value: 1, 2, 3, 4 gives 3. The list must not be empty.
    return values[values.size() / 2];
}
} // namespace AllocMeter

extern "C" {
void* malloc(std::size_t size) {
    void* p = __libc_malloc(size);
    Add(p);
    return p;
}
void free(void* p) {
    // Must precede the release, as the size is read from the live block.
    Remove(p);
    __libc_free(p);
}
void* calloc(std::size_t n, std::size_t size) {
    void* p = __libc_calloc(n, size);
    Add(p);
    return p;
}
void* realloc(void* old, std::size_t size) {
    // Subtracted first because a successful call may release the old block. Growing 100 bytes to
    // 200 thus counts as 200, never 300. A null result with size 0 means the block was freed, so
    // it is not added back.
    Remove(old);
    void* p = __libc_realloc(old, size);
    if (p)
        Add(p);
    else if (old && size)
        Add(old); // failed: the old block stays
    return p;
}
void* memalign(std::size_t alignment, std::size_t size) {
    void* p = __libc_memalign(alignment, size);
    Add(p);
    return p;
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    return memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    void* p = memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}
