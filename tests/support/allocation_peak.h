/*
 * Measures the peak of heap memory during some work, through allocator hooks that count only while
 * it runs. Without the address sanitizer neither the class nor DIZUR_COUNTS_ALLOCATIONS exists, so
 * callers must test for the macro.
 */
#pragma once

#include <gtest/gtest.h>

#include <QtGlobal>

#include <atomic>
#include <functional>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
#define DIZUR_COUNTS_ALLOCATIONS
#endif
#endif

namespace dizur {

#ifdef DIZUR_COUNTS_ALLOCATIONS
/// The most bytes held at once, on any thread, by what was allocated while the work ran.
class AllocationPeak {
public:
    static qint64 of(const std::function<void()>& work)
    {
        // Being static, this installs the hooks once per process, however often of() is called.
        static const int installed = __sanitizer_install_malloc_and_free_hooks(allocated, freed);
        EXPECT_TRUE(installed);
        s_held = 0;
        s_peak = 0;
        s_counting = true;
        work();
        s_counting = false;
        return s_peak;
    }

private:
    static void allocated(const volatile void*, size_t size)
    {
        if (!s_counting)
            return;
        const qint64 held = s_held += qint64(size);
        // Another thread may raise the peak in between. The failed exchange then reloads peak, and
        // the loop ends once held is no longer above it.
        for (qint64 peak = s_peak; held > peak && !s_peak.compare_exchange_weak(peak, held);) {
        }
    }
    static void freed(const volatile void* pointer)
    {
        if (s_counting)
            s_held -= qint64(__sanitizer_get_allocated_size(pointer));
    }

    static inline std::atomic<bool> s_counting = false;
    static inline std::atomic<qint64> s_held = 0;
    static inline std::atomic<qint64> s_peak = 0;
};
#endif

} // namespace dizur
