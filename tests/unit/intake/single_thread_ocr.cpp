// Tesseract's OpenMP threads spin on the machine's few shared cores. libgomp reads
// OMP_THREAD_LIMIT when it is loaded, before any test code runs, so the limit must
// be in the environment at start: when it is missing the test program starts itself
// again with it.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

[[maybe_unused]] const bool kSingleThreaded = [] {
  if (std::getenv("OMP_THREAD_LIMIT")) return true;
  setenv("OMP_THREAD_LIMIT", "1", 1);
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  for (std::size_t start = 0; start < all.size();) {
    std::size_t end = all.find('\0', start);
    if (end == std::string::npos) end = all.size();
    args.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  execv("/proc/self/exe", argv.data());
  return false;  // exec failed: run multi-threaded rather than not at all
}();

}  // namespace
