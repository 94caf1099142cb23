#include "core/inactivity_timer.h"

#include <time.h>

#include <utility>

namespace ombrivel {

InactivityTimer::InactivityTimer(Clock clock, Delay delay)
    : clock_(std::move(clock)), delay_(delay), last_(clock_()) {}

void InactivityTimer::setDelay(Delay delay) { delay_ = delay; }

void InactivityTimer::activity() { last_ = clock_(); }

void InactivityTimer::workStarted() {
  ++working_;
  last_ = clock_();
}

void InactivityTimer::workEnded() {
  if (working_ > 0) --working_;
  last_ = clock_();
}

std::optional<std::chrono::steady_clock::time_point> InactivityTimer::deadline() const {
  if (!delay_ || working_ > 0) return std::nullopt;
  return last_ + *delay_;
}

bool InactivityTimer::due() const {
  auto at = deadline();
  return at && clock_() >= *at;
}

std::chrono::steady_clock::time_point wakefulNow() {
  timespec ts{};
  if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0) return std::chrono::steady_clock::now();
  return std::chrono::steady_clock::time_point(std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec));
}

}  // namespace ombrivel
