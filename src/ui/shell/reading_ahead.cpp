/*
 * Runs at most one background read for the whole process. Start, stop and wait take the same
 * mutex, and a start first joins the previous thread, so two reads never overlap.
 */
#include "ui/shell/reading_ahead.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>


namespace ombrivel {

namespace {

class Reader {
 public:
  ~Reader() { stop(); }

  void start(Vault vault, ReadAheadFn read) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Comes before the flag is cleared, or the old thread could miss its stop; assigning over a
    // joinable std::thread would also end the program.
    stopLocked();
    stop_ = false;
    // The thread owns its vault, so the caller's may change or go meanwhile.
    thread_ = std::thread([this, read, v = std::move(vault)] {
      try {
        read(v, stop_);
      } catch (...) {
        // Reading ahead only saves time: a failure shows when the section reads again.
      }
    });
  }

  void stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    stopLocked();
  }

  void wait() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (thread_.joinable()) thread_.join();
  }

 private:
  void stopLocked() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }

  std::mutex mutex_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
};

Reader& reader() {
  static Reader r;
  return r;
}

}  // namespace

void startReadingAhead(Vault vault, ReadAheadFn read) { reader().start(std::move(vault), read); }
void stopReadingAhead() { reader().stop(); }
void waitForReadingAhead() { reader().wait(); }

}  // namespace ombrivel
