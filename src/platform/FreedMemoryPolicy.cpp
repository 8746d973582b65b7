#include "FreedMemoryPolicy.h"

#include <malloc.h>

namespace kinoru {

namespace {
// Blocks at least this large come from the system on their own and go back when freed.
constexpr int kOwnMappingBytes = 256 * 1024;
} // namespace

void returnFreedMemoryToTheSystem()
{
    // libmpv decodes on many short-lived threads, and while the next file opens
    // behind the current one more of them run at once, so the C library makes
    // new allocation arenas as the session goes on. By default its threshold for
    // blocks of their own rises with the largest block freed, and each arena then
    // keeps that many megabytes of freed memory: resident memory grew by about
    // 10 MB an arena for as long as files played. A fixed threshold turns that
    // rise off, so every arena gives back what it frees above its trim threshold.
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
}

} // namespace kinoru
