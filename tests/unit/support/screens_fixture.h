/*
 * Drives an App through JSON events for actions, field input and section changes, then lets a test
 * look at the drawn HTML, the recorded messages and the store. Launch opens the store inside the
 * directory it is given and starts the app in its constructor, so events can be sent at once. That
 * directory has to exist already and outlive the Launch, so a test declares its TempDir first.
 */
#pragma once
// An App over a real settings store in a throw-away directory, with a scripted person
// who records every message and answers questions from a queue.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "ui/frame/interface.h"
#include "ui/shell/app.h"
#include "ui/shell/ui_port.h"
#include "vault/settings_store.h"

namespace ombrivel::screens_testing {

class ScriptedUi : public UiPort {
 public:
  void alert(const std::string& message) override { messages.push_back(message); }
  // A question is a test failure here. ADD_FAILURE records it without leaving the function, so the
  // refusal returned lets the run go on to its other checks.
  bool confirm(const std::string& message) override {
    ADD_FAILURE() << "unexpected question: " << message;
    return false;
  }
  std::optional<std::string> prompt(const std::string& message, const std::string&) override {
    ADD_FAILURE() << "unexpected prompt: " << message;
    return std::nullopt;
  }
  // From here on the host answers nothing or false without failing the test, unlike the questions
  // above.
  std::optional<Json> chooseFile(const std::string&) override { return std::nullopt; }
  std::optional<std::string> readFileBytes(int) override { return std::nullopt; }
  bool writeClipboard(const std::string&) override { return false; }
  std::optional<Json> invokeHost(const std::string&, const Json&) override { return std::nullopt; }

  std::vector<std::string> messages;
};

class TempDir {
 public:
  TempDir() {
    // mkdtemp writes the chosen name over the X characters, so the pattern has to be a writable
    // array.
    char pattern[] = "/tmp/ombrivel-screens-XXXXXX";
    path_ = ::mkdtemp(pattern);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

struct Launch {
  explicit Launch(const std::string& dir) : store(dir + "/settings.sqlite3"), app(store, ui, ombrivelInterface()) { app.start(); }
  void action(const std::string& name, Json args = Json::object()) {
    app.handleEvent(Json{{"type", "action"}, {"action", name}, {"args", std::move(args)}});
  }
  void input(const std::string& field, const std::string& value) {
    app.handleEvent(Json{{"type", "input"}, {"field", field}, {"value", value}});
  }
  void section(const std::string& s) { app.handleEvent(Json{{"type", "section"}, {"section", s}}); }
  void createVault(const std::string& password = "correct horse") {
    action("unlockOrCreate", Json{{"password", password}});
  }
  bool htmlHas(const std::string& text) const { return app.html().find(text) != std::string::npos; }

  // Members are built in this order and destroyed in reverse: app is constructed from store and
  // ui, so it stays last.
  SettingsStore store;
  ScriptedUi ui;
  App app;
};

inline bool contains(const std::string& html, const std::string& text) { return html.find(text) != std::string::npos; }

inline std::size_t count(const std::string& html, const std::string& text) {
  std::size_t n = 0;
  // Moves past each match, so matches never overlap: "aa" is counted twice in "aaaa". The text
  // must not be empty, or the search would never advance.
  for (std::size_t at = html.find(text); at != std::string::npos; at = html.find(text, at + text.size())) ++n;
  return n;
}

}  // namespace ombrivel::screens_testing
