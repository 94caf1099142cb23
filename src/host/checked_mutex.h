#pragma once
// A mutex that remembers being released while an exception was unwinding: what it
// guards may then be half-changed, so every later holder is refused instead of reading
// it. The receiver's store and packet slot answer such a refusal with their own French
// sentence rather than hand out a packet that may be torn.
#include <exception>
#include <mutex>
#include <optional>

namespace ombrivel {

class CheckedMutex {
 public:
  class Hold {
   public:
    explicit Hold(CheckedMutex& m) : mutex_(&m), lock_(m.mutex_), exceptions_(std::uncaught_exceptions()) {}
    Hold(Hold&& other) noexcept
        : mutex_(other.mutex_), lock_(std::move(other.lock_)), exceptions_(other.exceptions_) {}
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    Hold& operator=(Hold&&) = delete;
    ~Hold() {
      if (lock_.owns_lock() && std::uncaught_exceptions() > exceptions_) mutex_->broken_ = true;
    }

   private:
    CheckedMutex* mutex_;
    std::unique_lock<std::mutex> lock_;
    int exceptions_;
  };

  // The lock, or nothing when an earlier holder let it go during an exception.
  std::optional<Hold> hold() {
    Hold h(*this);
    if (broken_) return std::nullopt;
    return std::optional<Hold>(std::move(h));
  }

 private:
  std::mutex mutex_;
  bool broken_ = false;  // read and written only while mutex_ is held
};

}  // namespace ombrivel
