#pragma once
// When the vault locks itself: after a delay with no activity from the person. Work the
// person started (an import, a reading) holds the lock off while it runs, and its end
// counts as activity, so a long reading finishes and its result is seen first. Pure:
// the clock is given, so tests drive time by hand.
#include <chrono>
#include <functional>
#include <optional>

namespace ombrivel {

class InactivityTimer {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  using Delay = std::optional<std::chrono::milliseconds>;  // none: never locks

  InactivityTimer(Clock clock, Delay delay);

  // Takes effect at once, counted from the last activity: a shorter delay already
  // exceeded makes the lock due now.
  void setDelay(Delay delay);
  Delay delay() const { return delay_; }

  void activity();
  // Nested: work is running while more have started than ended.
  void workStarted();
  void workEnded();

  bool due() const;
  // When the lock becomes due if nothing happens meanwhile; none while work runs or
  // with no delay.
  std::optional<std::chrono::steady_clock::time_point> deadline() const;

 private:
  Clock clock_;
  Delay delay_;
  std::chrono::steady_clock::time_point last_;
  int working_ = 0;
};

// A monotonic clock that goes on counting while the computer sleeps, so time spent
// asleep counts as time without activity.
std::chrono::steady_clock::time_point wakefulNow();

}  // namespace ombrivel
