#include "core/heap_tuning.h"

#include <malloc.h>

namespace ombrivel {

void keepLargeBlocksInHeap() {
  // Blocks up to 256 MB come from the heap, and up to 512 MB of free heap stay with the
  // program instead of going back to the system after each analysis.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
}

}  // namespace ombrivel
