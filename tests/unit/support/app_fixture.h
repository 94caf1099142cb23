#pragma once
// An App over a real settings store in a fresh directory, with a scripted person
// answering its questions in place of the page.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/frame/interface.h"
#include "ui/shell/app.h"
#include "ui/shell/ui_port.h"
#include "vault/settings_store.h"

#include "support/temp_dir.h"

namespace ombrivel::testing {

class ScriptedUi : public UiPort {
 public:
  void alert(const std::string& message) override { messages.push_back(message); }
  bool confirm(const std::string& message) override {
    questions.push_back(message);
    if (confirmAnswers.empty()) ADD_FAILURE() << "unexpected question: " << message;
    bool answer = !confirmAnswers.empty() && confirmAnswers.front();
    if (!confirmAnswers.empty()) confirmAnswers.pop_front();
    return answer;
  }
  std::optional<std::string> prompt(const std::string& message, const std::string&) override {
    questions.push_back(message);
    if (promptAnswers.empty()) return std::nullopt;
    auto answer = promptAnswers.front();
    promptAnswers.pop_front();
    return answer;
  }
  std::optional<Json> chooseFile(const std::string&) override {
    if (files.empty()) return std::nullopt;
    Json f = files.front();
    files.pop_front();
    return f;
  }

  std::optional<std::string> readFileBytes(int index) override {
    if (whileReading) whileReading(index);
    if (index < 0 || index >= static_cast<int>(fileBytes.size())) return std::nullopt;
    ++bytesRead;
    return fileBytes[static_cast<size_t>(index)];
  }

  bool writeClipboard(const std::string& text) override {
    if (!clipboardWorks) return false;
    clipboard.push_back(text);
    return true;
  }
  // No host unless the test scripts one (a browser opened with --no-host).
  std::optional<Json> invokeHost(const std::string& command, const Json& args) override {
    hostCalls.push_back(Json{{"command", command}, {"args", args}});
    if (!host) return std::nullopt;
    return host(command, args);
  }

  std::vector<std::string> clipboard;
  bool clipboardWorks = true;
  std::function<Json(const std::string&, const Json&)> host;
  std::vector<Json> hostCalls;
  std::vector<std::string> fileBytes;  // the dropped batch's contents, by index
  std::function<void(int)> whileReading;  // what the person does while a file is read
  int bytesRead = 0;
  // A long import showing its progress: the answer is whether to go on (default: yes).
  bool showProgress() override { return whileProgress ? whileProgress() : true; }
  std::function<bool()> whileProgress;
  std::vector<std::string> messages;
  std::vector<std::string> questions;
  std::deque<bool> confirmAnswers;
  std::deque<std::optional<std::string>> promptAnswers;
  std::deque<Json> files;
};

// One launch of the application on a data directory that survives relaunches.
struct Launch {
  explicit Launch(const std::string& dir) : store(dir + "/settings.sqlite3"), app(store, ui, ombrivelInterface()) { app.start(); }
  void event(const Json& e) { app.handleEvent(e); }
  void action(const std::string& name, Json args = Json::object()) {
    event(Json{{"type", "action"}, {"action", name}, {"args", std::move(args)}});
  }
  void section(const std::string& s) { event(Json{{"type", "section"}, {"section", s}}); }
  void input(const std::string& field, const std::string& value) {
    event(Json{{"type", "input"}, {"field", field}, {"value", value}});
  }
  bool htmlHas(const std::string& text) const { return app.html().find(text) != std::string::npos; }

  SettingsStore store;
  ScriptedUi ui;
  App app;
};

}  // namespace ombrivel::testing
