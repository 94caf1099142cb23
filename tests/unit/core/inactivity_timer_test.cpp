/*
 * Runs an InactivityTimer through scripted timelines on a clock that the test sets by hand, so
 * nothing sleeps. Each case gives a starting delay and steps in time order; the runner moves the
 * clock to a step's moment, then either calls the timer or checks due(). The second test follows
 * deadline() through the same kinds of change and ties it to due().
 */
#include "core/inactivity_timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ombrivel {
namespace {

using std::chrono::milliseconds;
using Delay = InactivityTimer::Delay;

// A long long, because the year in the cases below is 365 * 24 * 60 * 60'000 = 31,536,000,000 ms,
// too much for a 32-bit int.
constexpr long long kMinute = 60'000;

// One thing that happens at a moment (ms after the start), or one thing checked then.
struct Step {
  // The first four kinds call the timer; the last two only check due().
  enum Kind { activity, workStarted, workEnded, setDelay, due, notDue } kind;
  // Counted from the start of the case, not from the previous step, and never decreasing within a
  // case.
  long long atMs;
  Delay delay = std::nullopt;  // for setDelay
};

struct Case {
  const char* name;
  Delay initial;
  std::vector<Step> steps;
};

const Delay tenMinutes = milliseconds(10 * kMinute);
const Delay never = std::nullopt;

// Expected moments are the last activity or end of work plus the delay in force: work ending at
// minute 61 with a ten-minute delay falls due at 71. Changing the delay does not restart the
// count.
std::vector<Case> cases() {
  return {
      {"locks after exactly the delay", tenMinutes, {{Step::notDue, 10 * kMinute - 1}, {Step::due, 10 * kMinute}}},
      {"activity starts the delay again",
       tenMinutes,
       {{Step::activity, 3 * kMinute}, {Step::notDue, 13 * kMinute - 1}, {Step::due, 13 * kMinute}}},
      {"an hour of reading holds the lock off, then the delay runs from its end",
       tenMinutes,
       {{Step::workStarted, 1 * kMinute},
        {Step::notDue, 60 * kMinute},
        {Step::workEnded, 61 * kMinute},
        {Step::notDue, 71 * kMinute - 1},
        {Step::due, 71 * kMinute}}},
      {"work started twice runs until both have ended",
       tenMinutes,
       {{Step::workStarted, 0},
        {Step::workStarted, kMinute},
        {Step::workEnded, 2 * kMinute},
        {Step::notDue, 30 * kMinute},
        {Step::workEnded, 31 * kMinute},
        {Step::due, 41 * kMinute}}},
      {"an end of work without a start neither blocks nor hides the lock",
       tenMinutes,
       {{Step::workEnded, 0}, {Step::workEnded, 0}, {Step::due, 10 * kMinute}}},
      {"never: no lock, even after a year", never, {{Step::notDue, 365 * 24 * 60 * kMinute}}},
      {"a shorter delay already exceeded locks at once",
       tenMinutes,
       {{Step::notDue, 2 * kMinute}, {Step::setDelay, 2 * kMinute, milliseconds(kMinute)}, {Step::due, 2 * kMinute}}},
      {"a longer delay postpones a lock that was due",
       milliseconds(kMinute),
       {{Step::due, kMinute}, {Step::setDelay, kMinute, tenMinutes}, {Step::notDue, kMinute},
        {Step::due, 10 * kMinute}}},
      {"never, chosen while the lock is due, cancels it",
       milliseconds(kMinute),
       {{Step::due, 2 * kMinute}, {Step::setDelay, 2 * kMinute, never}, {Step::notDue, 500 * kMinute}}},
      {"leaving never counts from the last activity, not from the change",
       never,
       {{Step::activity, kMinute}, {Step::setDelay, 5 * kMinute, milliseconds(2 * kMinute)}, {Step::due, 5 * kMinute}}},
  };
}

TEST(InactivityTimerTest, LocksOnlyAfterTheDelayWithoutActivity) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    std::chrono::steady_clock::time_point start{std::chrono::hours(1000)}, now = start;
    // The lambda reads now by reference, so each assignment to now below moves the timer's clock.
    // The timer is built while now equals start, which is where the first delay counts from.
    InactivityTimer timer([&] { return now; }, c.initial);
    for (const Step& step : c.steps) {
      // The clock must move before the step acts, since the timer reads the time during the call.
      now = start + milliseconds(step.atMs);
      const std::string at = "at " + std::to_string(step.atMs) + " ms";
      switch (step.kind) {
        case Step::activity: timer.activity(); break;
        case Step::workStarted: timer.workStarted(); break;
        case Step::workEnded: timer.workEnded(); break;
        case Step::setDelay: timer.setDelay(step.delay); break;
        case Step::due: EXPECT_TRUE(timer.due()) << at; break;
        case Step::notDue: EXPECT_FALSE(timer.due()) << at; break;
      }
    }
  }
}

// What the waiting thread sleeps until: the moment due() turns true, or nothing to wait for.
TEST(InactivityTimerTest, DeadlineIsWhenTheLockFallsDue) {
  std::chrono::steady_clock::time_point start{std::chrono::hours(5)}, now = start;
  InactivityTimer timer([&] { return now; }, milliseconds(3000));
  ASSERT_TRUE(timer.deadline());
  EXPECT_EQ(*timer.deadline(), start + milliseconds(3000));
  // The deadline itself already counts as due, so a thread that wakes exactly then need not wait
  // again.
  now = *timer.deadline();
  EXPECT_TRUE(timer.due());
  timer.workStarted();
  // Running work leaves no deadline, even though the lock was due just before.
  EXPECT_FALSE(timer.deadline());
  timer.workEnded();
  // The end of work starts a full delay again: now is start + 3000 ms, so the deadline is start +
  // 6000 ms.
  EXPECT_EQ(*timer.deadline(), now + milliseconds(3000));
  timer.setDelay(never);
  EXPECT_FALSE(timer.deadline());
}

}  // namespace
}  // namespace ombrivel
