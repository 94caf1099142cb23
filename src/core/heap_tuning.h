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

// Decides, from the allocator's free bytes seen at each look, when to give them back:
// when at least `threshold` bytes are free, that figure has not moved since the previous
// look (no analysis is running that would take the same pages again), and it differs
// from the figure of the last trim (something was freed since). Free bytes, not resident
// memory: a process that holds its memory while it waits is not idle in that sense.
class IdleHeapTrim {
 public:
  explicit IdleHeapTrim(std::size_t threshold) : threshold_(threshold) {}
  bool shouldTrim(std::size_t freeBytes) {
    const bool trim = freeBytes == previous_ && freeBytes >= threshold_ && freeBytes != atLastTrim_;
    previous_ = freeBytes;
    if (trim) atLastTrim_ = freeBytes;
    return trim;
  }

 private:
  std::size_t threshold_;
  std::size_t previous_ = 0;
  std::size_t atLastTrim_ = 0;
};

// Bytes the allocator holds free (its one heap: see keepLargeBlocksInHeap).
std::size_t freeHeapBytes();
// The process's resident bytes (0 when they cannot be read).
std::size_t residentBytes();
// Gives the free heap back to the system; true when some was.
bool trimHeap();

// A thread that looks every `period` and trims with IdleHeapTrim(threshold). Call once,
// after keepLargeBlocksInHeap; it lives as long as the process.
void startIdleHeapTrim(std::chrono::milliseconds period = std::chrono::seconds(3),
                       std::size_t threshold = 16 * 1024 * 1024);

}  // namespace ombrivel
