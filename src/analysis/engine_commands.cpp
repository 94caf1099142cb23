// Engine functions of the document analysis: classifier and guidance rule index.
#include "analysis/classifier.h"
#include "analysis/guidance_rules.h"
#include "core/engine_registry.h"
#include "core/records.h"

namespace ombrivel {

namespace {

// Absent and null both pass, since the arguments are optional. `is` is the Json type test to
// apply, and `what` names the expected type in the error message.
void requireTypeIfPresent(const Json& a, const char* name, bool (Json::*is)() const noexcept, const char* what) {
  if (a.contains(name) && !a[name].is_null() && !(a[name].*is)())
    throw EngineInputError(std::string("argument ") + what + " attendu : " + name);
}

}  // namespace

void registerAnalysisEngines(EngineRegistry& r) {
  r.add("classifyDocument", [](const Json& a) {
    // These tests must precede the conversion: classifierInputFromJson reads a wrong-typed member
    // as empty or absent, so the caller would get a result instead of an error.
    requireTypeIfPresent(a, "name", &Json::is_string, "texte");
    requireTypeIfPresent(a, "mimeType", &Json::is_string, "texte");
    requireTypeIfPresent(a, "textContent", &Json::is_string, "texte");
    requireTypeIfPresent(a, "size", &Json::is_number, "nombre");
    return toJson(classifyDocument(classifierInputFromJson(a)));
  });
  r.add("matchGuidanceRules", [](const Json& a) { return toJson(matchGuidanceRules(optionalText(a, "text"))); });
  r.add("guidanceBonus", [](const Json& a) {
    const Json& docs = requireArg(a, "documents");
    if (!docs.is_array()) throw EngineInputError("liste de documents attendue : documents");
    // Each entry is checked before any is converted, so one non-object rejects the whole list. An
    // empty list passes.
    for (const Json& d : docs)
      if (!d.is_object()) throw EngineInputError("chaque document doit être un objet : documents");
    return toJson(guidanceBonus(listFromJson<DossierDocument>(docs)));
  });
}

}  // namespace ombrivel
