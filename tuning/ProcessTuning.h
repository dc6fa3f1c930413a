#pragma once

#include <QtGlobal>

// Process-level tuning for the programs' main(); no library code calls these.

// Large imports allocate millions of small blocks. On Linux with glibc, the
// heap is much cheaper to grow in transparent huge pages, which glibc only
// enables from its environment at start-up. Call first thing in main():
// when the setting is absent it is added and the program starts itself
// anew (same arguments); otherwise, or when that is not possible, it returns.
// QUORVANE_NO_HUGEPAGES (any value) or an existing GLIBC_TUNABLES keeps the
// process as it is.
void UseHugePagesForHeap(char **argv);

// Installs the large-buffer hint (see common/LargeBuffer.h): a buffer of at
// least 8 MB about to be filled is backed with huge pages where the system
// offers them, which makes touching it the first time much cheaper.
void InstallLargeBufferAdvice();

// The hint itself; does nothing for small buffers or where the hint is not
// available.
void AdviseHugePages(void *data, qsizetype bytes);
