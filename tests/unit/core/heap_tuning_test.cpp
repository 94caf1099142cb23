#include "core/heap_tuning.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace ombrivel {
namespace {

constexpr std::size_t kMiB = 1024 * 1024;

TEST(IdleHeapTrim, TrimsWhatWasFreedOnceTheHeapHasSettled) {
  struct Look {
    std::size_t freeBytes;
    bool trims;
  };
  const Look looks[] = {
      {1 * kMiB, false},   // too little to be worth a trim
      {1 * kMiB, false},   // settled, still too little
      {40 * kMiB, false},  // an analysis just freed this: it may take it again
      {30 * kMiB, false},  // still moving
      {30 * kMiB, true},   // unchanged since the last look: idle
      {30 * kMiB, false},  // nothing was freed since that trim
      {30 * kMiB, false},
      {5 * kMiB, false},   // the program took memory again
      {50 * kMiB, false},  // and freed more
      {50 * kMiB, true},
  };
  IdleHeapTrim policy(16 * kMiB);
  int i = 0;
  for (const Look& l : looks) EXPECT_EQ(policy.shouldTrim(l.freeBytes), l.trims) << "look " << i++;
}

// Blocks freed by another thread too: with an arena of its own, they would stay.
TEST(IdleHeapTrim, FreedHeapGoesBackToTheSystemOnceIdle) {
  keepLargeBlocksInHeap();  // as the program runs: up to 512 MB of free heap kept
  const std::size_t before = residentBytes();
  ASSERT_GT(before, 0u) << "no /proc/self/status to read";
  auto allocateAndFree = [] {
    std::vector<std::unique_ptr<char[]>> blocks;
    for (int i = 0; i < 2048; ++i) {
      blocks.emplace_back(new char[64 * 1024]);
      std::memset(blocks.back().get(), 1, 64 * 1024);
    }
  };
  allocateAndFree();
  std::thread(allocateAndFree).join();
  ASSERT_GT(residentBytes(), before + 100 * kMiB) << "the freed heap should still be held";
  startIdleHeapTrim(std::chrono::milliseconds(50), 16 * kMiB);
  std::size_t now = residentBytes();
  for (int tries = 0; tries < 100 && now > before + 30 * kMiB; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    now = residentBytes();
  }
  EXPECT_LE(now, before + 30 * kMiB) << (now - before) / kMiB << " MiB still held after the program went idle";
}

}  // namespace
}  // namespace ombrivel
