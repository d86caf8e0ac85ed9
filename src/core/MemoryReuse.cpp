#include "core/MemoryReuse.h"

#include <cstdlib> // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void keepFreedMemoryForReuse()
{
#if defined(__GLIBC__)
    // Blocks below 64 MiB come from the heap rather than from mappings of their own that free()
    // would unmap, and up to 128 MiB free at the heap's top stays there: a 5 MB report and its
    // pane text are about 15 MB, and both are freed and taken again at every compile.
    constexpr int blockSize = 64 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, blockSize);
    mallopt(M_TRIM_THRESHOLD, 2 * blockSize);
#endif
}
