#pragma once
// The table behind `ombrivel engine NAME`: each pure engine function is reachable by
// its own name, taking one JSON object of named arguments and returning JSON.
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "core/json.h"
#include "core/records.h"

namespace ombrivel {

// Thrown by an engine adapter when its arguments are missing or of the wrong type.
struct EngineInputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

using EngineFunction = std::function<Json(const Json& args)>;

class EngineRegistry {
 public:
  void add(const std::string& name, EngineFunction fn) { functions_[name] = std::move(fn); }
  const EngineFunction* find(const std::string& name) const {
    auto it = functions_.find(name);
    return it == functions_.end() ? nullptr : &it->second;
  }
  const std::map<std::string, EngineFunction>& all() const { return functions_; }

 private:
  std::map<std::string, EngineFunction> functions_;
};

// Argument helpers for adapters: they throw EngineInputError with a clear message.
const Json& requireArg(const Json& args, const char* name);
std::string requireText(const Json& args, const char* name);
std::string optionalText(const Json& args, const char* name, const std::string& fallback = "");
double requireNumber(const Json& args, const char* name);
// `now`: the caller's ISO time, so that two runs give the same result, else the clock.
std::string nowArg(const Json& args);
// The dossier arguments most engines take: `documents` (a list) and `vault` (an object),
// read with the records' tolerant readers.
std::vector<DossierDocument> documentsArg(const Json& args);
Vault vaultArg(const Json& args);

// Every subsystem lists its engine functions in its own engine_commands.cpp; the full
// registry is assembled in one place (src/host/engine_command.cpp).
EngineRegistry buildEngineRegistry();

}  // namespace ombrivel
