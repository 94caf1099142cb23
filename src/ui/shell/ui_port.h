#pragma once
// What an action may ask of the page. A question suspends the action until the
// person answers; in unit tests a scripted fake answers instead of the page.
#include <optional>
#include <string>

#include "core/json.h"

namespace ombrivel {

class UiPort {
 public:
  virtual ~UiPort() = default;
  virtual void alert(const std::string& message) = 0;
  virtual bool confirm(const std::string& message) = 0;
  // Empty optional when the person cancels.
  virtual std::optional<std::string> prompt(const std::string& message, const std::string& defaultValue) = 0;
  // Asks the page for a file: {name, type, size, text} or nothing when cancelled.
  virtual std::optional<Json> chooseFile(const std::string& accept) = 0;
  // The bytes of file `index` of the batch the page just dropped or chose. Files are
  // read one at a time, on request, so a refused file is never read at all.
  virtual std::optional<std::string> readFileBytes(int index) = 0;
  // Puts text on the clipboard; false when the page could not (no permission, no
  // clipboard), so the caller records nothing it did not do.
  virtual bool writeClipboard(const std::string& text) = 0;
  // Shows the page as drawn now while the action goes on (a long import's progress);
  // false when the person asked to stop it there. A port that cannot show it goes on.
  virtual bool showProgress() { return true; }
  // Runs one host command: {ok, value, error}. Nothing when this page has no host to
  // talk to (a browser opened with --no-host).
  virtual std::optional<Json> invokeHost(const std::string& command, const Json& args) = 0;
};

}  // namespace ombrivel
