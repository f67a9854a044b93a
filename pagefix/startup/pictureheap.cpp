// Linked into the programs that call Pagefix: picture-size buffers come from
// the heap and a freed one is kept for the next picture.
//
// By default the C library maps every block above a threshold afresh and
// hands it back when it is freed, and it raises that threshold to the size
// of the last such block freed. A flattening allocates and frees many
// blocks of one photo's size, so whichever step comes after the last raise
// maps its buffers again and pays a page fault per 4 KiB of them, on every
// photo: most of a flattening's time on a virtual machine, where a fault is
// dear. Fixed limits end that: blocks up to 32 MiB (a 3264 x 2448 colour
// photo is 24 MiB) come from the heap, and up to 256 MiB freed at its top
// stay there for the next photo instead of going back to the system.
#include <malloc.h>

namespace {

const int kLargestHeapBlock = 32 * 1024 * 1024;
const int kKeptAtTop = 256 * 1024 * 1024;

__attribute__((constructor)) void keepPictureBuffers()
{
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, kKeptAtTop);
}

} // namespace
