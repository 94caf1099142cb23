#pragma once
// A broken property stops the fuzzer like a crash does, with one line saying which
// property it was, so a reproducer is kept and its report reads without a debugger.
#include <cstdio>
#include <cstdlib>

namespace ombrivel::fuzz {

[[noreturn]] inline void fail(const char* property) {
  std::fprintf(stderr, "==fuzz== property broken: %s\n", property);
  std::abort();
}

inline void check(bool holds, const char* property) {
  if (!holds) fail(property);
}

}  // namespace ombrivel::fuzz
