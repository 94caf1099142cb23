#pragma once
// Carries page events to the interface thread and its answers back to the page.
//
// The interface thread runs one action at a time, like a page's event thread. When an
// action asks a question (alert, confirm, prompt, a chosen file), the thread hands a
// "step" carrying the question to the waiting transport and sleeps; the page shows
// its own blocking dialog and posts the answer, which wakes the action again. The
// final step of an event carries the new drawing and the page effects.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "core/inactivity_timer.h"
#include "ui/shell/app.h"
#include "ui/shell/ui_port.h"
#include "core/json.h"

namespace ombrivel {

class SettingsStore;

// Runs a host command for the interface; empty when the page has no host.
using HostInvoker = std::function<Json(const std::string& command, const Json& args)>;

// How the open vault locks itself when nobody is there. The interface thread keeps the
// time itself, so the lock happens in the program whether or not a page is open.
struct AutoLockOptions {
  // Test-only (--auto-lock-seconds): this delay in place of the setting's minutes;
  // "jamais" still never locks.
  std::optional<std::chrono::milliseconds> fixedDelay;
  InactivityTimer::Clock clock = wakefulNow;
};

struct Options;
// The auto-lock of the command line's options (--auto-lock-seconds).
AutoLockOptions autoLockOptions(const Options& options);

class Session : private UiPort {
 public:
  explicit Session(SettingsStore& store, HostInvoker host = nullptr, AutoLockOptions autoLock = {});
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // One message from the page: an event ({type: ...}) or an answer ({type: "answer",
  // value}). Blocks until the interface thread has the next step:
  // {html?, navLog, effects, ask?: {kind, message, ...}, done}. Taken by value: an
  // answer may carry a chosen file's whole text, which is moved on, not copied.
  Json post(Json message);
  //
  // Two messages never wait for the interface thread, nor cancel a question: {type:
  // "activity"} (the person moved, scrolled or typed without an event of their own)
  // and {type: "tick"} (the page asks for a drawing it has not seen: the locked
  // screen after a lock nobody asked for through it).

  // The computer's session locked or it is going to sleep ("screen", "sleep"): the
  // vault locks as soon as the interface is free. Any thread.
  void requestLock(const std::string& reason);

 private:
  // UiPort, called on the interface thread.
  void alert(const std::string& message) override;
  bool confirm(const std::string& message) override;
  std::optional<std::string> prompt(const std::string& message, const std::string& defaultValue) override;
  std::optional<Json> chooseFile(const std::string& accept) override;
  std::optional<std::string> readFileBytes(int index) override;
  bool writeClipboard(const std::string& text) override;
  bool showProgress() override;
  std::optional<Json> invokeHost(const std::string& command, const Json& args) override;

  Json ask(Json question);       // interface thread: publish a question, wait for its answer
  Json stepLocked(bool done);    // builds a step from the App's state (mu_ held)
  Json waitStep(std::unique_lock<std::mutex>& lock, std::uint64_t id);
  void run();
  // Interface thread, mu_ held: waits for an event or a lock to run; true for a lock.
  bool waitForWork(std::unique_lock<std::mutex>& lock);

  std::mutex postMu_;  // one page message in flight at a time
  std::mutex mu_;
  std::condition_variable cv_;
  std::deque<std::pair<std::uint64_t, Json>> events_;
  std::optional<Json> answer_;
  std::optional<Json> step_;  // carries "id": the event it belongs to
  bool awaitingAnswer_ = false;
  std::uint64_t nextId_ = 0;
  std::uint64_t currentId_ = 0;       // event being run
  std::uint64_t supersededBelow_ = 0;  // questions of older events are cancelled
  bool stopping_ = false;
  // Auto-lock, under mu_: the timer, whether the last event left a vault open, a lock
  // asked for from outside, whether the interface thread is running something, and
  // whether it drew something no step has carried to the page yet.
  AutoLockOptions autoLock_;
  InactivityTimer timer_;
  bool vaultOpen_ = false;
  std::string lockRequest_;
  bool running_ = false;
  bool runningOwnLock_ = false;
  bool drawingUnsent_ = false;
  HostInvoker host_;
  std::unique_ptr<App> app_;
  std::thread thread_;
};

}  // namespace ombrivel
