/*
 * Turns a vault and its already computed score into pack numbers, guidance lines, cards, next
 * actions and the dossier map. The guidance, the cards and the next actions start from a
 * PlanContext, which pairs the chosen pack numbers with the pieces found in the dossier text;
 * guidanceLines and actionCards then look each pack up and word it. assistantPlan builds that
 * context and the checks once and hands them to the helpers behind packActionCards and
 * nextActions, which keeps the results equal. dossierMap takes its own path and searches the
 * document labels instead of the whole text.
 */
#include "analysis/action_plan.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "analysis/dossier_checks.h"
#include "core/text/display.h"
#include "core/text/fold.h"
#include "core/text/js_regex.h"
#include "core/text/ocr_repair.h"
#include "core/text/text_util.h"
#include "knowledge/pack_guidance.h"
#include "knowledge/search.h"

namespace ombrivel {

OMBRIVEL_RECORD_DEFINE(PackActionCard)
OMBRIVEL_RECORD_DEFINE(DossierMap)

namespace {

constexpr int kSearchLimit = 6;
constexpr int kMapSearchLimit = 5;
constexpr std::size_t kMaxPacks = 4;
constexpr std::size_t kMaxNextActions = 8;
constexpr std::size_t kMissingShown = 5;
constexpr std::size_t kAlertsShown = 4;
constexpr std::size_t kMapIntents = 8;

// The packs of the plan and which pieces the whole dossier text holds, each document
// read once while it stays unchanged: the text can hold megabytes.
struct PlanContext {
  std::vector<int> packs;
  // Set by planContext; guidanceLines and actionCards dereference it without a test, so a context
  // must be built there.
  std::shared_ptr<const PiecePresence> pieces;
};

// Reads the pack numbers back out of the strengths' wording: "Pack 12 mobilisé" gives 12. The
// accent is part of the pattern, so this relies on strengths that went through restoreAccents, as
// dossierScore does. Changing that wording silently loses the mobilised packs.
std::vector<int> mobilisedPacks(const DossierScore& score) {
  static const JsRegex pattern("Pack\\s+(\\d+)\\s+mobilisé", "i");
  std::vector<int> out;
  for (const std::string& strength : score.strengths) {
    std::optional<JsMatch> m = pattern.firstMatch(strength);
    if (!m || !m->groups.at(0)) continue;
    const std::string& digits = *m->groups[0];
    int n = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (ec == std::errc() && end == digits.data() + digits.size()) out.push_back(n);  // overflow: no pack
  }
  return out;
}

// Mobilised packs come before search results, so the cap drops search results first. With 3 and 7
// mobilised and a search giving 7, 1, 9, 2, the result is 3, 7, 1, 9: the second 7 is skipped and
// the loop stops before 2.
std::vector<int> packNumbersFor(const DossierScore& score, const std::vector<DossierDocument>& documents) {
  std::vector<int> numbers = mobilisedPacks(score);
  for (const PackSearchResult& r : searchWholeDossier(documents, kSearchLimit)) numbers.push_back(r.pack);
  std::vector<int> unique;
  for (int n : numbers) {
    if (unique.size() == kMaxPacks) break;
    if (std::find(unique.begin(), unique.end(), n) == unique.end()) unique.push_back(n);
  }
  return unique;
}

PlanContext planContext(const Vault& vault, const DossierScore& score) {
  PlanContext c;
  c.packs = packNumbersFor(score, vault.documents);
  c.pieces = std::make_shared<const PiecePresence>(wholeDossierPieces(vault.documents));
  return c;
}

// `pieces` holds at least the pack's own pieces.
std::string firstPieceIn(const PackView& pack, const PiecePresence& pieces) {
  for (const std::string& piece : pack.documentsRequired) {
    // A present piece is passed over unless it is a recent certificate, which stays to prepare
    // even when found.
    if (pieces.present(piece) && !isRecentCertificatePiece(piece)) continue;
    std::string wording = pieces.wording(piece);
    if (!wording.empty()) return wording;
    break;  // an empty piece name falls back like a pack with nothing left to prepare
  }
  // Reached when nothing is left to prepare or a name was empty. The fallback in the checklist is
  // its second entry, because the callers already show the first one as the point to verify.
  if (!pack.documentsRequired.empty() && !pack.documentsRequired[0].empty()) return pack.documentsRequired[0];
  if (pack.checklist.size() > 1 && !pack.checklist[1].empty()) return pack.checklist[1];
  return "Pièce utile à confirmer selon le dossier.";
}

// One line per pack that has a view; a number without one is skipped, so there can be fewer lines
// than numbers. A part whose list is empty is left out here, whereas actionCards puts a fixed
// sentence in its place.
std::vector<std::string> guidanceLines(const PlanContext& c) {
  std::vector<std::string> lines;
  for (int number : c.packs) {
    const PackView* pack = findPackView(number);
    if (!pack) continue;
    std::vector<std::string> parts;
    if (!pack->checklist.empty()) parts.push_back("À vérifier : " + shortenText(pack->checklist[0]));
    const std::string piece = firstPieceIn(*pack, *c.pieces);
    if (!piece.empty()) parts.push_back("À préparer : " + shortenText(piece));
    if (!pack->commonErrors.empty()) parts.push_back("À éviter : " + shortenText(pack->commonErrors[0]));
    lines.push_back(restoreAccents(pack->title) + " - " + joined(parts, " / ", 2));
  }
  return lines;
}

}  // namespace

std::vector<int> packNumbersForDossier(const Vault& vault, const DossierScore& score) {
  return packNumbersFor(score, vault.documents);
}

std::string firstPieceToPrepare(const PackView& pack, const Vault& vault) {
  // Any pack, not only the base's: its own pieces are read in the whole text.
  return firstPieceIn(pack,
                      PiecePresence(foldText(fullCorpus(vault.documents)), pack.documentsRequired, PieceUse::actionCards));
}

std::vector<std::string> packGuidanceLines(const Vault& vault, const DossierScore& score) {
  return guidanceLines(planContext(vault, score));
}

namespace {

// Cards keep the order of c.packs. Every field gets a text: a pack without checklist or common
// errors receives a general reminder, and firstPieceIn has its own last resort.
std::vector<PackActionCard> actionCards(const PlanContext& c) {
  std::vector<PackActionCard> cards;
  for (int number : c.packs) {
    const PackView* pack = findPackView(number);
    if (!pack) continue;
    PackActionCard card;
    card.title = shortenPackTitle(pack->title);
    card.verify = pack->checklist.empty() ? "Date, organisme, cohérence dossier." : shortenAdvice(pack->checklist[0]);
    card.prepare = shortenAdvice(firstPieceIn(*pack, *c.pieces));
    card.avoid = pack->commonErrors.empty() ? "Promesse ou conclusion automatique." : shortenAdvice(pack->commonErrors[0]);
    cards.push_back(std::move(card));
  }
  return cards;
}

std::vector<std::string> actionsFrom(const std::vector<DossierCheck>& checks, const PlanContext& c,
                                     const DossierScore& score) {
  // The order of the pushes is the priority, since the cut to kMaxNextActions falls on the end.
  // With 3 checks, 4 guidance lines and 5 missing points, all non-empty, only the first missing
  // point is kept and no alert is.
  std::vector<std::string> actions;
  for (const DossierCheck& check : checks) actions.push_back(check.detail);
  for (std::string& line : guidanceLines(c)) actions.push_back(std::move(line));
  for (std::size_t i = 0; i < score.missing.size() && i < kMissingShown; ++i) actions.push_back(score.missing[i]);
  // Counted apart from the loop so that a danger alert does not use up one of the places: with a
  // danger alert first and four others after it, all four are added.
  std::size_t alerts = 0;
  for (const DossierAlert& alert : score.alerts) {
    if (alerts == kAlertsShown) break;
    if (alert.level == AlertLevel::danger) continue;
    actions.push_back(alert.message);
    ++alerts;
  }
  std::vector<std::string> out;
  // Empty texts are dropped before they count towards the limit, so a later action can take their
  // place.
  for (std::string& a : actions) {
    if (out.size() == kMaxNextActions) break;
    if (!a.empty()) out.push_back(std::move(a));
  }
  return out;
}

}  // namespace

std::vector<PackActionCard> packActionCards(const Vault& vault, const DossierScore& score) {
  return actionCards(planContext(vault, score));
}

std::vector<std::string> nextActions(const Vault& vault, const DossierScore& score) {
  return actionsFrom(dossierChecks(vault), planContext(vault, score), score);
}

AssistantPlan assistantPlan(const Vault& vault, const DossierScore& score) {
  const PlanContext c = planContext(vault, score);
  AssistantPlan plan;
  // The checks must be filled before actionsFrom reads them below.
  plan.checks = dossierChecks(vault);
  plan.cards = actionCards(c);
  plan.nextActions = actionsFrom(plan.checks, c, score);
  return plan;
}

DossierMap dossierMap(const Vault& vault, const DossierScore& score) {
  DossierMap map;
  map.root = vault.role == Role::pro ? "Dossier patient" : "Dossier usager";
  // The limit applies to the intents as they are read, before duplicates are removed: A, A, B, B,
  // C, D, E, F fills the eight places and leaves six entries.
  std::vector<std::string> intents;
  for (const DossierDocument& d : vault.documents)
    for (const std::string& intent : d.intents)
      if (intents.size() < kMapIntents) intents.push_back(intent);
  map.limitations = uniqueNonEmpty(intents);
  if (map.limitations.empty()) map.limitations = {"documents à classer"};
  // A search result whose pack has no view is left out, so the map can show fewer than
  // kMapSearchLimit packs.
  for (const PackSearchResult& r : searchPacks(labelCorpus(vault.documents), kMapSearchLimit))
    if (findPackView(r.pack)) map.rights.push_back("Pack " + std::to_string(r.pack) + " - " + r.title);
  for (std::size_t i = 0; i < score.missing.size() && i < kMissingShown; ++i) map.missing.push_back(score.missing[i]);
  return map;
}

}  // namespace ombrivel
