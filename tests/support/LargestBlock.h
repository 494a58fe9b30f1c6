#pragma once
// Under the address sanitizer, the allocator can say what was asked of it:
// the largest single block requested while a LargestBlock is watching.
#if defined(__SANITIZE_ADDRESS__)
#include <atomic>
#include <cstddef>

// From the sanitizer runtime; GCC installs no header that declares it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));

class LargestBlock {
public:
    // Watches from here on; false when the hooks cannot be installed.
    bool Watch() {
        static const bool hooked = __sanitizer_install_malloc_and_free_hooks(Note, Forget) != 0;
        largest_ = 0;
        watching_ = true;
        return hooked;
    }
    // Stops watching and gives the largest block seen.
    std::size_t Stop() {
        watching_ = false;
        return largest_;
    }

private:
    static void Note(const volatile void*, std::size_t size) {
        if (!watching_) return;
        std::size_t seen = largest_;
        while (size > seen && !largest_.compare_exchange_weak(seen, size)) {
        }
    }
    static void Forget(const volatile void*) {}

    static inline std::atomic<bool> watching_{false};
    static inline std::atomic<std::size_t> largest_{0};
};
#endif
