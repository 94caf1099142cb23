#include "core/heap_tuning.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

#include <system_error>
#include <thread>

namespace ombrivel {

void keepLargeBlocksInHeap() {
  // Blocks up to 256 MB come from the heap, and up to 512 MB of free heap stay with the
  // program instead of going back to the system after each analysis.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
  // Every thread allocates from the one main heap. A thread's own arena cannot give back
  // the free space at its end (malloc_trim leaves it), so a 50 MiB packet read by a
  // receiver thread would stay resident for good; the program's threads rarely allocate
  // at the same moment, so sharing one heap costs little.
  mallopt(M_ARENA_MAX, 1);
}

std::size_t residentBytes() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return 0;
  unsigned long size = 0, resident = 0;
  const bool read = std::fscanf(statm, "%lu %lu", &size, &resident) == 2;
  std::fclose(statm);
  return read ? resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) : 0;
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
