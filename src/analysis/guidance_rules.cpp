/*
 * Turns the rows of the guidance table into rules, finds which rules a text matches and scores a
 * whole dossier from those matches. Four constants are built on first use, each from the one
 * before: the packs, their folded phrases, the phrase groups and the searcher. They share one
 * numbering, rule i being the i-th rule across the packs, so a search result can be read back by
 * position. guidanceBonus matches the documents one at a time, then condenses the matches into
 * capped bonuses, a penalty, remarks and alerts.
 */
#include "analysis/guidance_rules.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "analysis/guidance_rules_table.h"
#include "core/text/fold.h"
#include "core/text/phrase_groups.h"
#include "core/text/text_util.h"

namespace ombrivel {

OMBRIVEL_RECORD_DEFINE(GuidanceScoreHints)
OMBRIVEL_RECORD_DEFINE(GuidanceRuleMatch)
OMBRIVEL_RECORD_DEFINE(GuidanceBonus)

namespace {

GuidanceRule buildRule(const GuidanceRuleRow& row) {
  GuidanceRule rule;
  rule.id = row.id;
  rule.label = row.label;
  rule.labels = row.phrases;
  rule.labels.push_back(row.label);
  rule.intents = {row.id};
  rule.notes.push_back(row.label);
  for (const std::string& g : row.guardrails) rule.notes.push_back("Garde-fou : " + g);
  rule.suggestedActions.push_back(row.advice);
  for (const std::string& q : row.questions) rule.suggestedActions.push_back("Question à poser : " + q);
  rule.guardrails = row.guardrails;
  rule.confidenceBoost = row.confidenceBoost;
  rule.urgency = row.urgency;
  return rule;
}

// Each rule's phrases folded once: the index is constant, and matching runs at
// every render of the assessment.
struct FoldedRule {
  // Both pointers lead into the static vector of guidancePacks(), which does not change once
  // built, so they hold for the whole program.
  const GuidancePack* pack;
  const GuidanceRule* rule;
  std::vector<std::string> phrases;
};

const std::vector<FoldedRule>& foldedIndex() {
  static const std::vector<FoldedRule> kIndex = [] {
    std::vector<FoldedRule> out;
    for (const GuidancePack& pack : guidancePacks())
      for (const GuidanceRule& rule : pack.rules) {
        FoldedRule f{&pack, &rule, {}};
        for (const std::string& phrase : rule.labels) {
          std::string folded = foldTextDashes(phrase);
          if (!folded.empty()) f.phrases.push_back(folded);
        }
        // Kept even when folding leaves no phrase: dropping a rule would shift those behind it and
        // break the numbering guidanceMatchesOf relies on.
        out.push_back(std::move(f));
      }
    return out;
  }();
  return kIndex;
}

// Every rule's phrases, searched in one pass over a text (rule i is group i).
const PhraseGroups& foldedPhrases() {
  static const PhraseGroups kPhrases(guidancePhraseGroups());
  return kPhrases;
}

}  // namespace

const std::vector<GuidancePack>& guidancePacks() {
  static const std::vector<GuidancePack> kPacks = [] {
    std::vector<GuidancePack> out;
    for (const GuidancePackRow& row : guidancePackRows()) {
      GuidancePack pack;
      pack.packId = row.packId;
      pack.title = row.title;
      pack.scoreHints = {row.scoreHints.completeness, row.scoreHints.defensibility};
      for (const GuidanceRuleRow& r : row.rules) pack.rules.push_back(buildRule(r));
      out.push_back(std::move(pack));
    }
    return out;
  }();
  return kPacks;
}

const std::vector<std::vector<std::string>>& guidancePhraseGroups() {
  static const std::vector<std::vector<std::string>> kGroups = [] {
    std::vector<std::vector<std::string>> groups;
    for (const FoldedRule& f : foldedIndex()) groups.push_back(f.phrases);
    return groups;
  }();
  return kGroups;
}

std::vector<GuidanceRuleMatch> matchGuidanceRules(const std::string& text) {
  const std::string folded = foldTextDashes(text);
  if (folded.empty()) return {};
  return guidanceMatchesOf(foldedPhrases().find(folded), 0);
}

// `found` is indexed unchecked, so it needs an entry for each rule beyond `offset`. With an offset
// of 40, rule 0 is read at found[40]; matchGuidanceRules passes 0 because it searches these groups
// alone.
std::vector<GuidanceRuleMatch> guidanceMatchesOf(const std::vector<bool>& found, std::size_t offset) {
  std::vector<GuidanceRuleMatch> matches;
  const std::vector<FoldedRule>& rules = foldedIndex();
  for (std::size_t i = 0; i < rules.size(); ++i) {
    if (!found[offset + i]) continue;
    const FoldedRule& f = rules[i];
    const GuidanceRule& r = *f.rule;
    // Filled by position, so the order must follow the fields of GuidanceRuleMatch. The score
    // hints come from the pack, not from the rule.
    matches.push_back({f.pack->packId, f.pack->title, r.id, r.label, r.urgency, r.intents, r.notes,
                       r.suggestedActions, r.guardrails, r.confidenceBoost, f.pack->scoreHints});
  }
  return matches;
}

GuidanceBonus guidanceBonus(const std::vector<DossierDocument>& documents) {
  std::vector<GuidanceRuleMatch> matches;
  bool organizationUnresolved = false;
  bool urgentDocument = false;
  for (const DossierDocument& d : documents) {
    // Intents read as words: MDPH_CASE folds to "mdph case".
    std::string text = d.name + " " + d.organization + " " + joined(d.intents, " ");
    // Repeats are kept: a rule matched by three documents stands here three times. The two sets
    // below count it once, the defensibility sum three times.
    for (GuidanceRuleMatch& m : matchGuidanceRules(text)) matches.push_back(std::move(m));
    if (foldTextDashes(d.organization).find("verifier") != std::string::npos) organizationUnresolved = true;
    if (d.urgency == Urgency::urgent) urgentDocument = true;
  }

  std::set<int> packs;
  std::set<std::string> rules;
  int defensibilitySum = 0;
  for (const GuidanceRuleMatch& m : matches) {
    packs.insert(m.packId);
    rules.insert(m.ruleId);
    defensibilitySum += m.scoreHints.defensibility;
  }
  auto packMatched = [&](int id) { return packs.count(id) > 0; };
  auto ruleMatched = [&](const char* id) { return rules.count(id) > 0; };

  GuidanceBonus bonus;
  std::vector<std::string> strengths, missing;
  if (packMatched(30)) strengths.push_back("Méthode de classement / preuve repérée");
  if (packMatched(31)) strengths.push_back("Courrier administratif à clarifier détecté");
  if (packMatched(10)) strengths.push_back("Logique dossier MDPH repérée");
  if (packMatched(11)) strengths.push_back("Préparation certificat médical repérée");
  if (packMatched(85)) strengths.push_back("Projet de vie ou récit personnel repéré");
  if (ruleMatched("PROOF_OF_SUBMISSION")) strengths.push_back("Preuve d'envoi à rechercher ou à classer");

  // The urgency and the unresolved organisation come from the documents' own fields, so this
  // remark and the next can appear when no rule matched at all.
  if (ruleMatched("LETTER_DEADLINE_RISK") || urgentDocument)
    missing.push_back("Date limite et conséquence du courrier à vérifier précisément");
  if (ruleMatched("ORGANISM_CONFUSION_LETTER") || organizationUnresolved)
    missing.push_back("Organisme exact à confirmer avant toute réponse");
  if (ruleMatched("MDPH_CERTIFICATE_TOO_EMPTY"))
    missing.push_back(
        "Certificat médical possiblement trop vague : préparer une synthèse, sans modifier le document signé");
  if (ruleMatched("LIFE_PROJECT_EMPTY_OR_TOO_SHORT"))
    missing.push_back("Projet de vie à enrichir avec des exemples concrets du quotidien");

  std::set<std::pair<std::string, std::string>> seenAlerts;
  for (const GuidanceRuleMatch& m : matches) {
    for (const std::string& g : m.guardrails) {
      // The pack title is part of the message, so one guardrail shared by two differently titled
      // packs gives two alerts, while a rule matched by several documents gives its guardrails
      // once.
      DossierAlert alert{"Garde-fou métier", g + " — " + m.packTitle, m.packId == 11 ? AlertLevel::warning : AlertLevel::info};
      if (seenAlerts.insert({alert.title, alert.message}).second) bonus.alerts.push_back(alert);
    }
  }

  // Two points for each distinct pack, two more for the proof of submission: packs 30 and 31 with
  // that rule give 2 * 2 + 2 = 6.
  int completeness = 2 * static_cast<int>(packs.size()) + (ruleMatched("PROOF_OF_SUBMISSION") ? 2 : 0);
  bonus.completenessBonus = std::min(12, completeness);
  // Math.round(min(14, sum / 4)): halves go up.
  bonus.defensibilityBonus = static_cast<int>(std::floor(std::min(14.0, defensibilitySum / 4.0) + 0.5));
  // Each cause costs five points once, however many documents show it. A match of
  // ORGANISM_CONFUSION_LETTER adds a remark above but no points here.
  bonus.defensibilityPenalty = (organizationUnresolved ? 5 : 0) + (ruleMatched("MDPH_CERTIFICATE_TOO_EMPTY") ? 5 : 0);
  bonus.strengths = uniqueNonEmpty(strengths);
  bonus.missing = uniqueNonEmpty(missing);
  return bonus;
}

}  // namespace ombrivel
