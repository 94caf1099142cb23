// Every block the program frees through C++ (strings, JSON values, vectors) is wiped
// before it returns to the allocator, as password managers do: the master password and
// the dossier's text pass through many temporaries (the page's message, the parsed
// event, the drawings), and none of them may stay readable in freed memory.
//
// Linked into the executable and the test programs, never into a library, so that it
// replaces the standard operators for the whole process and nothing else.
#include <malloc.h>
#include <string.h>

#include <cstdlib>
#include <new>

namespace {

void wipeAndFree(void* block) noexcept {
  if (!block) return;
  explicit_bzero(block, malloc_usable_size(block));
  std::free(block);
}

}  // namespace

void operator delete(void* p) noexcept { wipeAndFree(p); }
void operator delete[](void* p) noexcept { wipeAndFree(p); }
void operator delete(void* p, std::size_t) noexcept { wipeAndFree(p); }
void operator delete[](void* p, std::size_t) noexcept { wipeAndFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { wipeAndFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { wipeAndFree(p); }
// Aligned blocks come from aligned_alloc, which malloc_usable_size and free accept.
void operator delete(void* p, std::align_val_t) noexcept { wipeAndFree(p); }
void operator delete[](void* p, std::align_val_t) noexcept { wipeAndFree(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { wipeAndFree(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { wipeAndFree(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { wipeAndFree(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { wipeAndFree(p); }
