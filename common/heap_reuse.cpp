/*
 * Sets three process-wide glibc malloc parameters; fixing either threshold also stops glibc from
 * adjusting the mmap threshold by itself.
 */
#include "heap_reuse.h"

#include <malloc.h>

namespace heap_reuse {

namespace {

constexpr int ownMappingAboveBytes = 64 * 1024 * 1024;
constexpr int keepFreedUpToBytes = 128 * 1024 * 1024;

} // namespace

void keepFreedBlocksForReuse()
{
    mallopt(M_MMAP_THRESHOLD, ownMappingAboveBytes);
    mallopt(M_TRIM_THRESHOLD, keepFreedUpToBytes);
    mallopt(M_ARENA_MAX, 1);
}

} // namespace heap_reuse
