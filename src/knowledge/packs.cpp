/*
 * Turns the embedded JSON base into raw packs, then into the views that consumers read. Both lists
 * are built lazily, once: the first request for a view parses the base through knowledgePacks, and
 * later calls reuse the result. Parsing skips malformed entries one by one, so a bad item costs
 * only itself. The risk mappings at the end are pure functions with no shared state.
 */
#include "knowledge/packs.h"

#include <cmath>

#include "core/embedded.h"
#include "core/records.h"

namespace ombrivel {

OMBRIVEL_RECORD_DEFINE(PackRelation)
OMBRIVEL_RECORD_DEFINE(PackView)

namespace {

// Items that are not strings are dropped, so an index here may differ from the one in the
// document.
std::vector<std::string> textList(const Json& object, const char* key) {
  std::vector<std::string> out;
  for (const Json& item : jsonList(object, key))
    if (item.is_string()) out.push_back(item.get<std::string>());
  return out;
}

// Accepts 12 and 12.0, refuses 12.5 and the text "12". The 1e9 bound stays below the 32-bit int
// maximum, so the cast cannot overflow. On refusal `out` keeps its earlier value, so callers must
// test the result.
bool wholeNumber(const Json& value, int& out) {
  if (!value.is_number()) return false;
  double d = value.get<double>();
  if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 1e9) return false;
  out = static_cast<int>(d);
  return true;
}

std::vector<int> numberList(const Json& object, const char* key) {
  std::vector<int> out;
  int n = 0;
  for (const Json& item : jsonList(object, key))
    if (wholeNumber(item, n)) out.push_back(n);
  return out;
}

KnowledgePack packFromJson(const Json& j, int number) {
  static const Json kNoMetadata = Json::object();
  auto metaIt = j.find("metadata");
  // Both branches are const lvalues, so this binds without copying; absent or non-object metadata
  // reads as an empty object.
  const Json& meta = metaIt != j.end() && metaIt->is_object() ? *metaIt : kNoMetadata;
  KnowledgePack p;
  p.pack = number;
  p.level = jsonText(j, "level");
  p.title = jsonText(j, "title");
  p.typeDossier = jsonText(meta, "type_dossier");
  p.category = jsonText(meta, "category");
  p.organismes = textList(meta, "organismes");
  p.tags = textList(meta, "tags");
  p.aiTags = textList(meta, "ai_tags");
  p.publicTarget = textList(j, "public_target");
  p.purpose = jsonText(j, "purpose");
  p.criteria = textList(j, "criteria");
  p.documentsRequired = textList(j, "documents_required");
  p.commonErrors = textList(j, "common_errors");
  p.checklist = textList(j, "checklist");
  p.guardrails = textList(j, "guardrails");
  p.relatedPacks = numberList(j, "related_packs");
  p.prerequisites = textList(j, "prerequisites");
  p.recommendedNext = numberList(j, "recommended_next");
  p.scoringDimensions = textList(j, "scoring_dimensions");
  for (const Json& r : jsonList(j, "relation_map")) {
    if (!r.is_object()) continue;
    PackRelation rel;
    auto target = r.find("target");
    // Whether the target pack exists is not checked here.
    if (target == r.end() || !wholeNumber(*target, rel.target)) continue;
    rel.relation = jsonText(r, "relation");
    rel.reason = jsonText(r, "reason");
    p.relationMap.push_back(std::move(rel));
  }
  p.risk = enumFromText(jsonText(j, "risk"), PackRisk::none);
  return p;
}

}  // namespace

std::vector<KnowledgePack> packsFromDocument(const Json& document) {
  std::vector<KnowledgePack> packs;
  if (!document.is_object()) return packs;
  for (const Json& j : jsonList(document, "packs")) {
    if (!j.is_object()) continue;
    auto number = j.find("pack");
    int n = 0;
    // Repeated numbers are not merged: of two entries numbered 12, both are listed and
    // findPackView returns the first.
    if (number == j.end() || !wholeNumber(*number, n)) continue;
    packs.push_back(packFromJson(j, n));
  }
  return packs;
}

const std::vector<KnowledgePack>& knowledgePacks() {
  // The base is part of the build: a broken file is a build fault, which the unit
  // tests catch. At run time it reads as an empty base rather than aborting.
  static const std::vector<KnowledgePack> packs = [] {
    auto text = readEmbeddedData("/packs/packs.json");
    if (!text) return std::vector<KnowledgePack>{};
    // With exceptions off, a syntax error yields a discarded value, which is not an object, so
    // packsFromDocument returns an empty list.
    return packsFromDocument(Json::parse(*text, nullptr, false));
  }();
  return packs;
}

// A new pack field reaches consumers only once it is copied here.
PackView packViewOf(const KnowledgePack& p) {
  PackView v;
  v.pack = p.pack;
  v.title = p.title;
  v.category = p.category;
  v.type = p.typeDossier;
  v.organisms = p.organismes;
  v.tags = p.tags;
  v.publicTarget = p.publicTarget;
  v.purpose = p.purpose;
  v.documentsRequired = p.documentsRequired;
  v.commonErrors = p.commonErrors;
  v.checklist = p.checklist;
  v.guardrails = p.guardrails;
  v.relatedPacks = p.relatedPacks;
  v.prerequisites = p.prerequisites;
  v.recommendedNext = p.recommendedNext;
  v.scoringDimensions = p.scoringDimensions;
  v.relationMap = p.relationMap;
  v.risk = p.risk;
  return v;
}

const std::vector<PackView>& listPackViews() {
  // The vector never changes after this, which keeps the pointers from findPackView valid.
  static const std::vector<PackView> views = [] {
    std::vector<PackView> out;
    for (const KnowledgePack& p : knowledgePacks()) out.push_back(packViewOf(p));
    return out;
  }();
  return views;
}

const PackView* findPackView(int pack) {
  for (const PackView& v : listPackViews())
    if (v.pack == pack) return &v;
  return nullptr;
}

Urgency packUrgency(PackRisk risk) {
  if (risk == PackRisk::critical) return Urgency::urgent;
  if (risk == PackRisk::high) return Urgency::attention;
  return Urgency::normal;
}

AlertLevel packAlertLevel(PackRisk risk) {
  if (risk == PackRisk::critical) return AlertLevel::danger;
  if (risk == PackRisk::high) return AlertLevel::warning;
  return AlertLevel::info;
}

}  // namespace ombrivel
