#pragma once
// How the program asks the C allocator to treat large blocks. The analyses of a large
// dossier allocate and free texts of tens of megabytes on every change; by default each
// one is a fresh memory mapping whose pages fault in one by one, which costs more than
// the analysis itself. Kept in the heap, the same pages serve again. Freed blocks are
// still wiped (host/wipe_on_free.cpp), so keeping them holds no text.
namespace ombrivel {

// Call once, early in main (the benchmarks do the same, to measure what the program does).
void keepLargeBlocksInHeap();

}  // namespace ombrivel
