#include "core/secure_memory.h"

#include <string.h>

namespace ombrivel {

void wipeString(std::string& text) {
  explicit_bzero(text.data(), text.capacity());
  text.clear();
}

// Deep enough for the frames of a parse or of one page event (drawing included);
// far below any thread's stack size.
constexpr std::size_t kScrubBytes = 256 * 1024;

__attribute__((noinline)) void scrubStack() {
  char frame[kScrubBytes];
  explicit_bzero(frame, sizeof frame);
  // Keeps the compiler from treating the array as dead.
  __asm__ __volatile__("" : : "r"(frame) : "memory");
}

}  // namespace ombrivel
