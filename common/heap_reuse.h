// Large query results are built and thrown away over and over: a 100 000-row list is a packet of
// some 30 MB and a reply of some 17 MB. With the C library's defaults such blocks are mapped fresh
// for each query and handed back when freed, so every query pays a page fault for each 4 KiB it
// touches, which costs more than encoding the rows. Both programs call this first thing in main()
// so that freed blocks of that size stay with the process and are used again.
//
// Threads share one heap for the same reason: a thread of its own would get its own arena, and an
// arena other than the main one hands a heap back to the system as soon as it is wholly free,
// whatever the trim threshold says. A server whose queries run on a pool of threads then faulted
// in every reply's pages afresh. Small blocks come from each thread's cache without the lock.
#pragma once

namespace heap_reuse {

// Blocks up to 64 MiB come from the heap instead of their own mappings, up to 128 MiB of freed
// heap stays mapped for the next allocation, and every thread allocates from that one heap.
// Must run before the program starts threads.
void keepFreedBlocksForReuse();

} // namespace heap_reuse
