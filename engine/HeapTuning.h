#pragma once

// Large imports allocate millions of small blocks. On Linux with glibc, the
// heap is much cheaper to grow in transparent huge pages, which glibc only
// enables from its environment at start-up. Call first thing in main():
// when the setting is absent it is added and the program starts itself
// anew (same arguments); otherwise, or when that is not possible, it returns.
void UseHugePagesForHeap(char **argv);
