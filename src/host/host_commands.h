#pragma once
// The host commands the page may invoke over the bridge (the QR receiver, the updates'
// installer commands and the signed update service), with the bridge's own argument
// checks: a missing argument, null where a value is required, a wrong JSON type, or a
// negative or fractional whole number is refused before the command runs.
#include <string>

#include "core/json.h"

namespace ombrivel {

struct HostReply {
  bool ok = false;
  Json value;         // the command's result (a record or null) when ok
  std::string error;  // one French sentence otherwise
};

HostReply invokeHostCommand(const std::string& command, const Json& args);

// The same, as the interface reads it: {ok, value} or {ok: false, error}.
Json invokeHostCommandJson(const std::string& command, const Json& args);

}  // namespace ombrivel
