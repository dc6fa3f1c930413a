#include "tuning/ProcessTuning.h"

#include "common/LargeBuffer.h"

#include <cstdint>
#include <cstdlib>  // defines __GLIBC__ on glibc systems

#if defined(__linux__) && defined(__GLIBC__)
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

void UseHugePagesForHeap(char **argv)
{
#if defined(__linux__) && defined(__GLIBC__)
    if (std::getenv("GLIBC_TUNABLES") || std::getenv("QUORVANE_NO_HUGEPAGES"))
        return;
    if (setenv("GLIBC_TUNABLES", "glibc.malloc.hugetlb=1", 0) != 0)
        return;
    execv("/proc/self/exe", argv);
    // Still here: starting anew failed; go on as we are.
    unsetenv("GLIBC_TUNABLES");
#else
    (void)argv;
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
