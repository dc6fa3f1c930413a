#include "engine/HeapTuning.h"

#include <cstdlib>  // defines __GLIBC__ on glibc systems

#if defined(__linux__) && defined(__GLIBC__)
#include <unistd.h>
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
