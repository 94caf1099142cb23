#include "core/engine_registry.h"

#include "core/clock.h"

namespace ombrivel {

const Json& requireArg(const Json& args, const char* name) {
  if (!args.is_object() || !args.contains(name) || args[name].is_null())
    throw EngineInputError(std::string("argument manquant : ") + name);
  return args[name];
}

std::string requireText(const Json& args, const char* name) {
  const Json& v = requireArg(args, name);
  if (!v.is_string()) throw EngineInputError(std::string("argument texte attendu : ") + name);
  return v.get<std::string>();
}

std::string optionalText(const Json& args, const char* name, const std::string& fallback) {
  if (!args.is_object() || !args.contains(name) || args[name].is_null()) return fallback;
  if (!args[name].is_string()) throw EngineInputError(std::string("argument texte attendu : ") + name);
  return args[name].get<std::string>();
}

double requireNumber(const Json& args, const char* name) {
  const Json& v = requireArg(args, name);
  if (!v.is_number()) throw EngineInputError(std::string("argument nombre attendu : ") + name);
  return v.get<double>();
}

std::string nowArg(const Json& args) {
  if (!args.is_object() || !args.contains("now")) return nowIso();
  std::string now = requireText(args, "now");
  TimePoint parsed;
  if (!parseIsoTime(now, parsed)) throw EngineInputError("argument date ISO attendu : now");
  return now;
}

std::vector<DossierDocument> documentsArg(const Json& args) {
  const Json& documents = requireArg(args, "documents");
  if (!documents.is_array()) throw EngineInputError("argument liste attendu : documents");
  return listFromJson<DossierDocument>(documents);
}

Vault vaultArg(const Json& args) {
  const Json& vault = requireArg(args, "vault");
  if (!vault.is_object()) throw EngineInputError("argument objet attendu : vault");
  return vaultFromJson(vault);
}

}  // namespace ombrivel
