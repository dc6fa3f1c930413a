#pragma once

#include <QtGlobal>

#include <cstddef>

// Process-level tuning for the programs' main(); no library code calls these.

// Large imports allocate millions of small blocks (one per grid cell), and
// touching their pages the first time is a good part of the run. On Linux
// with glibc this grows the heap once, ahead of the grid, by about
// expectedBytes (at most 1 GiB; nothing below 64 MB) and asks for
// transparent huge pages on the grown part, so the blocks that follow land on
// huge pages. No restart, no change to the environment; where malloc is not
// glibc's (a sanitizer, valgrind) the heap does not move and nothing is asked.
// QUORVANE_NO_HUGEPAGES (any value) leaves the heap as it is.
void PrepareHeapForLargeGrid(std::size_t expectedBytes);

// Installs the large-buffer hint (see common/LargeBuffer.h): a buffer of at
// least 8 MB about to be filled is backed with huge pages where the system
// offers them, which makes touching it the first time much cheaper.
void InstallLargeBufferAdvice();

// The hint itself; does nothing for small buffers or where the hint is not
// available.
void AdviseHugePages(void *data, qsizetype bytes);
