#pragma once
// How the program asks the C allocator to treat large blocks. The analyses of a large
// dossier allocate and free texts of tens of megabytes on every change; by default each
// one is a fresh memory mapping whose pages fault in one by one, which costs more than
// the analysis itself. Kept in the heap, the same pages serve again. Freed blocks are
// still wiped (host/wipe_on_free.cpp), so keeping them holds no text.
//
// Kept free memory is given back once the program goes idle: a large packet refused or
// imported, or an analysis of a thick dossier, should not leave the process hundreds of
// megabytes larger for the rest of the day.
#include <chrono>
#include <cstddef>

namespace ombrivel {

// Call once, early in main (the benchmarks do the same, to measure what the program does).
void keepLargeBlocksInHeap();

// Decides, from the free heap seen at each look, when to give it back: when at least
// `threshold` bytes are free and that amount has not moved since the previous look (no
// analysis is running that would take the same pages again).
class IdleHeapTrim {
 public:
  explicit IdleHeapTrim(std::size_t threshold) : threshold_(threshold) {}
  bool shouldTrim(std::size_t freeBytes) {
    const bool settled = freeBytes >= threshold_ && freeBytes == previous_;
    previous_ = settled ? 0 : freeBytes;  // after a trim, wait for the heap to change again
    return settled;
  }

 private:
  std::size_t threshold_;
  std::size_t previous_ = 0;
};

// Bytes the allocator holds free in its heaps.
std::size_t freeHeapBytes();
// Gives the free heap back to the system; true when some was.
bool trimHeap();

// A thread that looks every `period` and trims with IdleHeapTrim(threshold). Call once,
// after keepLargeBlocksInHeap; it lives as long as the process.
void startIdleHeapTrim(std::chrono::milliseconds period = std::chrono::seconds(3),
                       std::size_t threshold = 16 * 1024 * 1024);

}  // namespace ombrivel
