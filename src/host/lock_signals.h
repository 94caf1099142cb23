#pragma once
// The computer's own reasons to lock the vault: the screen saver turning on (the
// session is locked), logind locking this session, or the computer going to sleep.
// Each bus is joined on its own: without a session bus (a service) or a system bus (a
// container) the other still works, and the inactivity lock depends on neither.
#include <functional>
#include <memory>
#include <string>

namespace ombrivel {

class LockSignals {
 public:
  // Called on the listener's own thread with "screen" or "sleep".
  using OnLock = std::function<void(const std::string& reason)>;

  // Listens on a thread of its own (its own GLib main context), so the window's loop
  // and the browser mode's server alike are left alone.
  static std::unique_ptr<LockSignals> start(OnLock onLock);
  ~LockSignals();
  LockSignals(const LockSignals&) = delete;
  LockSignals& operator=(const LockSignals&) = delete;

  struct State;

 private:
  explicit LockSignals(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace ombrivel
