// Large query results are built and thrown away over and over: a 100 000-row list is a packet of
// some 30 MB and a reply of some 17 MB. With the C library's defaults such blocks are mapped fresh
// for each query and handed back when freed, so every query pays a page fault for each 4 KiB it
// touches, which costs more than encoding the rows. Both programs call this first thing in main()
// so that freed blocks of that size stay with the process and are used again.
#pragma once

namespace heap_reuse {

// Blocks up to 64 MiB come from the heap instead of their own mappings, and up to 128 MiB of
// freed heap stays mapped for the next allocation.
void keepFreedBlocksForReuse();

} // namespace heap_reuse
