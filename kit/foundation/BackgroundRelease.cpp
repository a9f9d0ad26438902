/*
 * Hands freed heap pages back to the system and gives blocks of 256 KiB and up their own mappings.
 */
#include "kit/foundation/BackgroundRelease.h"

#include <malloc.h>

namespace kit {

namespace {
constexpr int kOwnMappingFromBytes = 256 * 1024;
}

void BackgroundRelease::returnFreedMemory() { malloc_trim(0); }

void BackgroundRelease::mapLargeBlocksApart() { mallopt(M_MMAP_THRESHOLD, kOwnMappingFromBytes); }

}  // namespace kit
