// Engine functions of the knowledge base: the pack views, the local search and its
// scenarios, and the packs applied to a dossier.
#include <algorithm>
#include <cmath>

#include "core/engine_registry.h"
#include "core/text/fold.h"
#include "knowledge/pack_guidance.h"
#include "knowledge/packs.h"
#include "knowledge/search.h"

namespace ombrivel {

void registerKnowledgeEngines(EngineRegistry& r) {
  r.add("listPackViews", [](const Json&) {
    Json out = Json::array();
    for (const PackView& v : listPackViews()) out.push_back(toJson(v));
    return out;
  });
  r.add("findPackView", [](const Json& a) {
    double n = requireNumber(a, "pack");
    // A fractional number names no pack; it is not an input error.
    if (n != std::floor(n) || std::fabs(n) > 1e9) return Json(nullptr);
    const PackView* view = findPackView(static_cast<int>(n));
    return view ? toJson(*view) : Json(nullptr);
  });
  r.add("searchPacks", [](const Json& a) {
    std::string query = requireText(a, "query");
    int limit = 5;
    if (a.contains("limit") && !a["limit"].is_null()) {
      double l = requireNumber(a, "limit");
      limit = std::isfinite(l) ? static_cast<int>(std::clamp(std::trunc(l), -1.0, 1e6)) : 0;
    }
    Json out = Json::array();
    for (const PackSearchResult& res : searchPacks(query, limit)) {
      Json j = toJson(res);
      j["score"] = res.score;
      out.push_back(std::move(j));
    }
    return out;
  });
  r.add("matchScenarios", [](const Json& a) {
    Json out = Json::array();
    for (const ScenarioMatch& m : matchScenarios(foldTextDashes(requireText(a, "query")))) {
      Json j = Json::object();
      j["id"] = m.scenario->id;
      j["matchedGroupCount"] = m.matchedGroupCount;
      out.push_back(std::move(j));
    }
    return out;
  });
  r.add("packsForDossier", [](const Json& a) { return toJson(packsForDossier(documentsArg(a))); });
}

}  // namespace ombrivel
