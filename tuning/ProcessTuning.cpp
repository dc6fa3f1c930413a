#include "tuning/ProcessTuning.h"

#include "common/LargeBuffer.h"

#include <cstdint>
#include <cstdlib>  // defines __GLIBC__ on glibc systems

#include <algorithm>
#include <array>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

void PrepareHeapForLargeGrid(std::size_t expectedBytes)
{
#if defined(__linux__) && defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    constexpr std::size_t minimum = std::size_t(64) << 20;
    constexpr std::size_t maximum = std::size_t(1) << 30;
    if (expectedBytes < minimum || std::getenv("QUORVANE_NO_HUGEPAGES"))
        return;
    const int grow = int(std::min(expectedBytes, maximum));
    // The next growth of the heap takes all of it at once, and freeing never
    // gives it back.
    if (mallopt(M_TOP_PAD, grow) != 1 || mallopt(M_TRIM_THRESHOLD, grow) != 1)
        return;
    constexpr int defaultMmapThreshold = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, 8 << 20);
    char *const before = static_cast<char *>(sbrk(0));
    // Blocks below the mmap threshold come from the heap: a few of them make
    // it grow (the room left at its top is small).
    std::array<void *, 8> probes{};
    for (void *&probe : probes) {
        probe = std::malloc(std::size_t(4) << 20);
        if (static_cast<char *>(sbrk(0)) != before)
            break;
    }
    for (void *probe : probes)
        std::free(probe);
    // glibc's defaults for what follows.
    mallopt(M_TOP_PAD, 128 * 1024);
    mallopt(M_MMAP_THRESHOLD, defaultMmapThreshold);
    char *const after = static_cast<char *>(sbrk(0));
    if (after > before)
        AdviseHugePages(before, after - before);
#else
    (void)expectedBytes;
#endif
}

void AdviseHugePages(void *data, qsizetype bytes)
{
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t huge = std::uintptr_t(2) << 20;
    if (bytes < qsizetype(4 * huge))
        return;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + huge - 1) & ~(huge - 1);
    const std::uintptr_t last = (begin + std::uintptr_t(bytes)) & ~(huge - 1);
    if (last > first)
        madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(bytes);
#endif
}

void InstallLargeBufferAdvice()
{
    SetLargeBufferAdvice(&AdviseHugePages);
}
