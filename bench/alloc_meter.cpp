#include "alloc_meter.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstring>

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace {
std::atomic<std::size_t> current{0};
std::atomic<std::size_t> peak{0};

void Add(void* p) {
    if (!p) return;
    const std::size_t now = current.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
    std::size_t seen = peak.load();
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
} // namespace AllocMeter

extern "C" {
void* malloc(std::size_t size) {
    void* p = __libc_malloc(size);
    Add(p);
    return p;
}
void free(void* p) {
    Remove(p);
    __libc_free(p);
}
void* calloc(std::size_t n, std::size_t size) {
    void* p = __libc_calloc(n, size);
    Add(p);
    return p;
}
void* realloc(void* old, std::size_t size) {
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
