#pragma once
// The guidance packs: a read-only base compiled into the program (data/packs/packs.json),
// one pack per administrative situation, numbered with gaps (there is no pack 6, 9...).
//
// Consumers read a pack through its PackView. Only the local search reads the raw
// KnowledgePack, because it also scores fields the view leaves out (ai tags, criteria).
// Packs may name packs that are not in the base (in recommended next packs, related
// packs and relation targets); findPackView answers nothing for those.
#include <string>
#include <vector>

#include "core/json.h"
#include "core/records.h"

namespace ombrivel {

// A typed link to another pack; `relation` is free text, shown as written.
struct PackRelation {
  int target = 0;
  std::string relation;
  std::string reason;
};
OMBRIVEL_RECORD(PackRelation, target, relation, reason)

// How much is at stake in a pack's situation. A pack that states no risk, or one
// outside the set, reads as `none`, stored as an empty text.
enum class PackRisk { none, low, medium, high, critical };
template <>
struct EnumText<PackRisk> {
  static constexpr std::array names{
      std::pair<PackRisk, const char*>{PackRisk::none, ""}, std::pair<PackRisk, const char*>{PackRisk::low, "low"},
      std::pair<PackRisk, const char*>{PackRisk::medium, "medium"},
      std::pair<PackRisk, const char*>{PackRisk::high, "high"},
      std::pair<PackRisk, const char*>{PackRisk::critical, "critical"}};
};

// The fields of a pack that some operation reads. The document carries more (slug,
// ocr hints, advice for assistants...), which no operation interprets.
struct KnowledgePack {
  int pack = 0;
  std::string level;
  std::string title;
  std::string typeDossier;  // metadata.type_dossier
  std::string category;     // metadata.category
  std::vector<std::string> organismes;
  std::vector<std::string> tags;
  std::vector<std::string> aiTags;
  std::vector<std::string> publicTarget;
  std::string purpose;
  std::vector<std::string> criteria;
  std::vector<std::string> documentsRequired;
  std::vector<std::string> commonErrors;
  std::vector<std::string> checklist;
  std::vector<std::string> guardrails;
  std::vector<int> relatedPacks;
  // The four lists below are optional in the document; absent reads as empty.
  std::vector<std::string> prerequisites;
  std::vector<int> recommendedNext;
  std::vector<std::string> scoringDimensions;
  std::vector<PackRelation> relationMap;
  PackRisk risk = PackRisk::none;
};

// A pack as every consumer sees it. JSON member names and order are the view's.
struct PackView {
  int pack = 0;
  std::string title;
  std::string category;
  std::string type;
  std::vector<std::string> organisms;
  std::vector<std::string> tags;
  std::vector<std::string> publicTarget;
  std::string purpose;
  std::vector<std::string> documentsRequired;
  std::vector<std::string> commonErrors;
  std::vector<std::string> checklist;
  std::vector<std::string> guardrails;
  std::vector<int> relatedPacks;
  std::vector<std::string> prerequisites;
  std::vector<int> recommendedNext;
  std::vector<std::string> scoringDimensions;
  std::vector<PackRelation> relationMap;
  PackRisk risk = PackRisk::none;
};
OMBRIVEL_RECORD(PackView, pack, title, category, type, organisms, tags, publicTarget, purpose, documentsRequired,
                commonErrors, checklist, guardrails, relatedPacks, prerequisites, recommendedNext, scoringDimensions,
                relationMap, risk)

// The raw packs, in base order (ascending pack number). Parsed once, on first use.
const std::vector<KnowledgePack>& knowledgePacks();

// Every pack's view, in base order. No side effect; cheap enough for every render.
const std::vector<PackView>& listPackViews();
// The view of pack `pack`, or null when the base has no such pack. The view lives as
// long as the program, so callers may keep the pointer.
const PackView* findPackView(int pack);

PackView packViewOf(const KnowledgePack& pack);

// Reads a pack base document. Tolerant: a missing list reads as empty, a member of
// the wrong type as absent; entries that are not objects, or lack a whole-number
// `pack`, are skipped. Exposed so a test can feed a hand-made base.
std::vector<KnowledgePack> packsFromDocument(const Json& document);

// How consumers map a pack's risk: as the urgency of a dossier marker
// (critical → urgent, high → attention, else normal) and as an alert level
// (critical → danger, high → warning, else info).
Urgency packUrgency(PackRisk risk);
AlertLevel packAlertLevel(PackRisk risk);

}  // namespace ombrivel
