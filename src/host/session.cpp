#include "host/session.h"

#include <openssl/evp.h>

#include <algorithm>

#include "core/secure_memory.h"
#include "host/options.h"
#include "ui/frame/interface.h"

namespace ombrivel {

namespace {
struct Stopping {};  // unwinds an action whose session is closing

Json nothingNew() { return Json{{"done", true}, {"effects", Json::array()}}; }

// What the person did, as opposed to what runs by itself (the page's timers: the QR
// collection, the update poll, the splash) or a reload of the page: only the former
// keeps the vault open, and its work holds the lock off while it runs.
bool isPersonsEvent(const std::string& type) { return type != "timer" && type != "start"; }
}  // namespace

AutoLockOptions autoLockOptions(const Options& options) {
  AutoLockOptions out;
  if (options.autoLockSeconds > 0) out.fixedDelay = std::chrono::seconds(options.autoLockSeconds);
  return out;
}

Session::Session(SettingsStore& store, HostInvoker host, AutoLockOptions autoLock)
    : autoLock_(std::move(autoLock)),
      timer_(autoLock_.clock, autoLock_.fixedDelay ? autoLock_.fixedDelay : InactivityTimer::Delay(std::chrono::minutes(10))),
      host_(std::move(host)),
      app_(std::make_unique<App>(store, static_cast<UiPort&>(*this), ombrivelInterface())) {
  app_->readDocumentsAhead();
  // Both wait until each answer is out (run()).
  app_->deferReadingAhead(true);
  app_->deferNavigationLogFlush(true);
  thread_ = std::thread([this] { run(); });
}

Session::~Session() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    stopping_ = true;
  }
  cv_.notify_all();
  // Waits for a transport thread still inside post() to leave it.
  { std::lock_guard<std::mutex> one(postMu_); }
  if (thread_.joinable()) thread_.join();
}

void Session::requestLock(const std::string& reason) {
  std::lock_guard<std::mutex> lock(mu_);
  lockRequest_ = reason;
  cv_.notify_all();
}

Json Session::post(Json message) {
  const std::string type = jsonText(message, "type");
  // Neither waits behind an event in flight (a long reading) nor cancels its question.
  if (type == "activity") {
    std::lock_guard<std::mutex> lock(mu_);
    timer_.activity();
    cv_.notify_all();
    return nothingNew();
  }
  if (type == "tick") {
    std::lock_guard<std::mutex> lock(mu_);
    // The App is only read while the interface thread leaves it alone.
    if (stopping_ || running_ || !drawingUnsent_) return nothingNew();
    drawingUnsent_ = false;
    return stepLocked(true);
  }
  std::lock_guard<std::mutex> one(postMu_);
  std::unique_lock<std::mutex> lock(mu_);
  if (stopping_) return nothingNew();
  if (type == "answer") {
    if (!awaitingAnswer_) return nothingNew();
    timer_.activity();
    answer_ = message.contains("value") ? std::move(message["value"]) : Json();
    cv_.notify_all();
    return waitStep(lock, currentId_);
  }
  std::uint64_t id = ++nextId_;
  if (awaitingAnswer_) {
    // The page moved on (reload, another event) while a question was open: that
    // question, and any later one of the same action, counts as cancelled.
    supersededBelow_ = id;
    answer_ = Json();
  }
  events_.emplace_back(id, std::move(message));
  cv_.notify_all();
  return waitStep(lock, id);
}

Json Session::waitStep(std::unique_lock<std::mutex>& lock, std::uint64_t id) {
  cv_.wait(lock, [&] {
    if (step_ && (*step_)["id"].get<std::uint64_t>() != id) step_.reset();  // a superseded action's end
    return step_.has_value() || stopping_;
  });
  if (!step_) return Json{{"done", true}, {"effects", Json::array()}};
  Json out = std::move(*step_);
  step_.reset();
  out.erase("id");
  return out;
}

Json Session::stepLocked(bool done) {
  Json step = Json::object();
  if (app_->takeDrawn()) step["html"] = app_->html();
  Json log = Json::array();
  for (const auto& line : app_->state().navDebug) log.push_back(line);
  step["navLog"] = log;
  step["effects"] = app_->takeEffects();
  step["done"] = done;
  return step;
}

Json Session::ask(Json question) {
  std::unique_lock<std::mutex> lock(mu_);
  // A lock nobody asked for through the page has no page waiting for its questions.
  if (runningOwnLock_ || currentId_ < supersededBelow_) return Json();
  Json step = stepLocked(false);
  step["id"] = currentId_;
  step["ask"] = std::move(question);
  awaitingAnswer_ = true;
  answer_.reset();
  step_ = std::move(step);
  cv_.notify_all();
  cv_.wait(lock, [this] { return answer_.has_value() || stopping_; });
  awaitingAnswer_ = false;
  if (stopping_) throw Stopping{};
  Json value = std::move(*answer_);
  answer_.reset();
  return value;
}

void Session::alert(const std::string& message) { ask(Json{{"kind", "alert"}, {"message", message}}); }

bool Session::confirm(const std::string& message) {
  Json v = ask(Json{{"kind", "confirm"}, {"message", message}});
  return v.is_boolean() && v.get<bool>();
}

std::optional<std::string> Session::prompt(const std::string& message, const std::string& defaultValue) {
  Json v = ask(Json{{"kind", "prompt"}, {"message", message}, {"defaultValue", defaultValue}});
  if (!v.is_string()) return std::nullopt;
  return v.get<std::string>();
}

std::optional<Json> Session::chooseFile(const std::string& accept) {
  Json v = ask(Json{{"kind", "file"}, {"accept", accept}});
  if (!v.is_object()) return std::nullopt;
  return v;
}

bool Session::writeClipboard(const std::string& text) {
  Json v = ask(Json{{"kind", "clipboard"}, {"text", text}});
  return v.is_boolean() && v.get<bool>();
}

bool Session::showProgress() {
  // Any answer but "go on" stops: a page that moved on (another event, a reload) has no
  // one watching the import any more.
  Json v = ask(Json{{"kind", "progress"}});
  return v.is_boolean() && v.get<bool>();
}

std::optional<Json> Session::invokeHost(const std::string& command, const Json& args) {
  if (!host_) return std::nullopt;
  return host_(command, args);
}

std::optional<std::string> Session::readFileBytes(int index) {
  Json v = ask(Json{{"kind", "readFile"}, {"index", index}});
  if (!v.is_string()) return std::nullopt;
  std::string encoded = v.get<std::string>();
  // Base64 from the page; EVP_DecodeBlock pads its output, so trim by the '=' count.
  std::string out((encoded.size() / 4) * 3 + 3, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(encoded.data()), static_cast<int>(encoded.size()));
  if (n < 0) return std::nullopt;
  size_t len = static_cast<size_t>(n);
  if (!encoded.empty() && encoded.back() == '=') --len;
  if (encoded.size() > 1 && encoded[encoded.size() - 2] == '=') --len;
  out.resize(len);
  return out;
}

bool Session::waitForWork(std::unique_lock<std::mutex>& lock) {
  for (;;) {
    if (stopping_) return false;
    // A request that finds no vault open has nothing to lock (checked before the next
    // event, which may open one); one that came while an event was opening the vault
    // still applies to it.
    if (!vaultOpen_) lockRequest_.clear();
    if (!events_.empty()) return false;
    if (vaultOpen_ && (!lockRequest_.empty() || timer_.due())) return true;
    std::optional<std::chrono::steady_clock::time_point> deadline = vaultOpen_ ? timer_.deadline() : std::nullopt;
    if (deadline) {
      // A relative wait: the timer's clock goes on during sleep, the condition's does not.
      cv_.wait_for(lock, std::max(*deadline - autoLock_.clock(), std::chrono::steady_clock::duration(0)) +
                             std::chrono::milliseconds(1));
    } else {
      cv_.wait(lock);
    }
  }
}

void Session::run() {
  for (;;) {
    Json event;
    bool personsEvent = false;
    bool ownLock = false;
    {
      std::unique_lock<std::mutex> lock(mu_);
      ownLock = waitForWork(lock);
      if (stopping_) return;
      if (ownLock) {
        const std::string reason = lockRequest_.empty() ? "inactivity" : lockRequest_;
        Json args{{"reason", reason}};
        if (reason == "inactivity" && timer_.delay())
          args["seconds"] = std::chrono::duration_cast<std::chrono::seconds>(*timer_.delay()).count();
        event = Json{{"type", "action"}, {"action", "lockVault"}, {"args", std::move(args)}};
        lockRequest_.clear();
        runningOwnLock_ = true;
      } else {
        currentId_ = events_.front().first;
        event = std::move(events_.front().second);
        events_.pop_front();
        personsEvent = isPersonsEvent(jsonText(event, "type"));
        if (personsEvent) timer_.workStarted();
      }
      running_ = true;
    }
    try {
      app_->handleEvent(event);
    } catch (const Stopping&) {
      return;
    }
    // An event may have carried the master password, and its handling the dossier's
    // text: neither stays in the message nor in the frames the action used.
    event = Json();
    scrubStack();
    const bool open = app_->state().hasVault();
    const int minutes = app_->state().autoLockMinutes;
    std::unique_lock<std::mutex> lock(mu_);
    vaultOpen_ = open;
    if (minutes <= 0) timer_.setDelay(std::nullopt);
    else timer_.setDelay(autoLock_.fixedDelay ? autoLock_.fixedDelay : InactivityTimer::Delay(std::chrono::minutes(minutes)));
    if (personsEvent) timer_.workEnded();
    running_ = false;
    if (ownLock) {
      runningOwnLock_ = false;
      // Its drawing waits for the page's next message; a lock put off (the vault could
      // not be saved) is tried again after another delay, not at once.
      drawingUnsent_ = true;
      if (open) timer_.activity();
    } else {
      drawingUnsent_ = false;
      step_ = stepLocked(true);
      (*step_)["id"] = currentId_;
    }
    cv_.notify_all();
    lock.unlock();
    // The answer is on its way; neither the log's durable write nor the reading ahead
    // of a vault just opened delays it any more. The next event waits for this
    // thread, so the App is still used by one thread at a time.
    app_->flushNavigationLog();
    app_->startReadingAheadIfDue();
  }
}

}  // namespace ombrivel
