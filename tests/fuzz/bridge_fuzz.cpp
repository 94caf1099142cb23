// Page messages, one per line as the page sends them (JSON.stringify never writes a
// raw line break), read as the host reads the bridge: parseUntrustedJson, objects only,
// then Session::post, whose interface thread runs the App. Each input starts a new
// session over a new settings file, so a reproducer replays on its own; the cost is
// one SQLite file and one thread per input, small beside the drawings an event makes.
//
// What every reply must be: an object with a drawing, a navigation log, a list of
// effects and "done"; a question names one of the kinds the page answers; its text is
// valid UTF-8 (the host writes it with replacement, which would garble it silently);
// the drawing never carries a script or an inline handler (the page only binds
// data-action attributes, so either would be text from the messages let through).
// When the messages run out, open questions are cancelled as a closed dialog would:
// the action must then end.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/json.h"
#include "fuzz_check.h"
#include "host/session.h"
#include "support/temp_dir.h"
#include "vault/settings_store.h"

namespace {

using ombrivel::Json;
using ombrivel::fuzz::check;

bool isAskKind(const std::string& kind) {
  return kind == "alert" || kind == "confirm" || kind == "prompt" || kind == "file" || kind == "readFile";
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A <script> element or an on...= attribute in any tag (quoted values skipped).
bool runsScript(const std::string& html) {
  for (std::size_t i = html.find('<'); i != std::string::npos; i = html.find('<', i + 1)) {
    std::size_t j = i + 1;
    std::string name;
    while (j < html.size() && std::isalpha(static_cast<unsigned char>(html[j]))) name += lower(html[j++]);
    if (name == "script") return true;
    if (name.empty()) continue;
    char quote = 0;
    for (; j < html.size() && (quote || html[j] != '>'); ++j) {
      char c = html[j];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (std::isspace(static_cast<unsigned char>(c)) && j + 3 < html.size() && lower(html[j + 1]) == 'o' &&
                 lower(html[j + 2]) == 'n') {
        std::size_t k = j + 3;
        while (k < html.size() && std::isalpha(static_cast<unsigned char>(html[k]))) ++k;
        while (k < html.size() && std::isspace(static_cast<unsigned char>(html[k]))) ++k;
        if (k < html.size() && html[k] == '=') return true;
      }
    }
  }
  return false;
}

// Returns whether the step still waits for an answer.
bool checkStep(const Json& step) {
  check(step.is_object(), "a reply is an object");
  check(step.contains("done") && step["done"].is_boolean(), "a reply says whether the event is done");
  check(step.contains("effects") && step["effects"].is_array(), "a reply carries a list of effects");
  for (const Json& effect : step["effects"])
    check(effect.is_object() && effect.contains("type") && effect["type"].is_string(), "an effect has a type");
  // The reply to a message that reached no event (a stray answer, a closing session)
  // carries no drawing; every other one carries the whole page.
  if (step.contains("html")) {
    check(step["html"].is_string() && step.contains("navLog") && step["navLog"].is_array(),
          "a drawing comes with the navigation log");
    check(step["navLog"].size() <= 40, "the navigation log keeps its last forty entries");
    check(!runsScript(step["html"].get_ref<const std::string&>()), "the drawing holds no script and no inline handler");
  }
  try {
    step.dump();
  } catch (const Json::type_error&) {
    ombrivel::fuzz::fail("a reply is valid UTF-8");
  }
  bool done = step["done"].get<bool>();
  if (!done) {
    check(step.contains("ask") && step["ask"].is_object(), "an unfinished event asks a question");
    check(isAskKind(ombrivel::jsonText(step["ask"], "kind")), "a question is of a kind the page answers");
  } else {
    check(!step.contains("ask"), "a finished event asks nothing");
  }
  return !done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static ombrivel::testing::TempDir dir;
  const std::string file = dir.file("settings.sqlite3");
  std::filesystem::remove(file);
  std::filesystem::remove(file + "-journal");

  auto store = std::make_unique<ombrivel::SettingsStore>(file);
  auto session = std::make_unique<ombrivel::Session>(*store);
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  bool asking = false;
  while (!rest.empty()) {
    std::size_t nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    Json message = ombrivel::parseUntrustedJson(line);
    // The host answers these itself: 400 for what is not an object, host commands
    // (files, network) outside the session.
    if (message.is_discarded() || !message.is_object()) continue;
    if (ombrivel::jsonText(message, "type") == "invoke") continue;
    asking = checkStep(session->post(message));
  }
  // A dialog closed without an answer: every question gets null, and the action ends.
  for (int i = 0; asking; ++i) {
    check(i < 64, "an action ends once its questions are cancelled");
    asking = checkStep(session->post(Json{{"type", "answer"}, {"value", nullptr}}));
  }
  session.reset();
  store.reset();
  return 0;
}
