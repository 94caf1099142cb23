#include "core/heap_tuning.h"

#include <malloc.h>

#include <system_error>
#include <thread>

namespace ombrivel {

void keepLargeBlocksInHeap() {
  // Blocks up to 256 MB come from the heap, and up to 512 MB of free heap stay with the
  // program instead of going back to the system after each analysis.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
}

std::size_t freeHeapBytes() { return mallinfo2().fordblks; }

bool trimHeap() { return malloc_trim(0) != 0; }

void startIdleHeapTrim(std::chrono::milliseconds period, std::size_t threshold) {
  try {
    std::thread([period, threshold] {
      IdleHeapTrim policy(threshold);
      for (;;) {
        std::this_thread::sleep_for(period);
        if (policy.shouldTrim(freeHeapBytes())) trimHeap();
      }
    }).detach();
  } catch (const std::system_error&) {
    // No thread: memory is kept as before, nothing else changes.
  }
}

}  // namespace ombrivel
