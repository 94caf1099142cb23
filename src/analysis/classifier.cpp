#include "analysis/classifier.h"

#include <algorithm>
#include <cmath>

#include "analysis/guidance_rules.h"
#include "core/text/fold.h"
#include "core/text/phrase_groups.h"
#include "core/text/text_util.h"

namespace ombrivel {

OMBRIVEL_RECORD_DEFINE(Classification)

namespace {

const char* const kUnresolved = "À vérifier";

bool endsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void append(std::vector<std::string>& to, const std::vector<std::string>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

// Urgent always wins; attention only raises a normal document.
void raiseUrgency(Urgency& current, Urgency rule) {
  if (rule == Urgency::urgent) current = Urgency::urgent;
  else if (rule == Urgency::attention && current == Urgency::normal) current = Urgency::attention;
}

// The table's phrases folded once: classification runs on every import and paste.
const std::vector<std::vector<std::string>>& foldedRuleLabels() {
  static const std::vector<std::vector<std::string>> kLabels = [] {
    std::vector<std::vector<std::string>> out;
    for (const ClassifierRule& rule : classifierRules()) {
      std::vector<std::string> folded;
      for (const std::string& label : rule.labels)
        if (std::string f = foldTextDashes(label); !f.empty()) folded.push_back(f);
      out.push_back(std::move(folded));
    }
    return out;
  }();
  return kLabels;
}

// Every rule's labels, then every guidance rule's phrases, searched in one pass over a
// text: rule i is group i, guidance rule j group rules + j. Both read the same fold.
const PhraseGroups& ruleAndGuidancePhrases() {
  static const PhraseGroups kPhrases = [] {
    std::vector<std::vector<std::string>> groups = foldedRuleLabels();
    const std::vector<std::vector<std::string>>& guidance = guidancePhraseGroups();
    groups.insert(groups.end(), guidance.begin(), guidance.end());
    return PhraseGroups(groups);
  }();
  return kPhrases;
}

bool hasIntent(const std::vector<std::string>& intents, const char* code) {
  return std::find(intents.begin(), intents.end(), code) != intents.end();
}

}  // namespace

Classification classifyDocument(const ClassifierInput& input) {
  static const std::string kNoText;
  const std::string foldedName = foldTextDashes(input.name);
  const std::string& text = input.textContent ? *input.textContent : kNoText;
  // The name and the text joined by a line break, folded: what the rule labels and the
  // guidance phrases are both looked for in. A recognised text is folded only once.
  const std::string matchText = joinFolded(foldedName, foldTextDashes(text));

  Classification c;
  c.organization = kUnresolved;
  if (input.mimeType.find("image") != std::string::npos) c.type = "Image / scan";
  else if (input.mimeType.find("pdf") != std::string::npos || endsWith(foldedName, ".pdf")) c.type = "PDF";
  else c.type = "Document";
  c.urgency = Urgency::normal;
  double confidence = 0.28;

  const std::vector<ClassifierRule>& rules = classifierRules();
  const std::vector<bool> mentioned = ruleAndGuidancePhrases().find(matchText);
  for (std::size_t i = 0; i < rules.size(); ++i) {
    const ClassifierRule& rule = rules[i];
    if (!mentioned[i]) continue;
    if (!rule.organization.empty() && c.organization == kUnresolved) c.organization = rule.organization;
    if (!rule.type.empty()) c.type = rule.type;
    raiseUrgency(c.urgency, rule.urgency);
    append(c.intents, rule.intents);
    append(c.notes, rule.notes);
    append(c.suggestedActions, rule.suggestedActions);
    confidence += rule.boost;
  }

  for (const GuidanceRuleMatch& m : guidanceMatchesOf(mentioned, rules.size())) {
    raiseUrgency(c.urgency, m.urgency);
    append(c.intents, m.intents);
    c.notes.push_back("[Pack " + std::to_string(m.packId) + "] " + m.label);
    append(c.notes, m.notes);
    for (const std::string& g : m.guardrails) c.notes.push_back("Garde-fou : " + g);
    append(c.suggestedActions, m.suggestedActions);
    confidence += m.confidenceBoost;
  }

  if (c.organization == kUnresolved) {
    c.notes.push_back("Organisme non détecté automatiquement");
    c.suggestedActions.push_back("Ouvrir le document pour identifier l'organisme avant classement définitif");
  }
  if (c.urgency != Urgency::normal) c.notes.push_back("Action à vérifier rapidement");
  if (hasIntent(c.intents, "INVALIDITY_CPAM") && hasIntent(c.intents, "INSURANCE_CLAIM")) {
    c.organization = "CPAM / assurance à vérifier";
    c.notes.push_back("Le document peut concerner la CPAM ou une assurance : ne pas conclure trop vite");
  }

  c.intents = uniqueNonEmpty(c.intents);
  if (c.intents.empty()) c.intents = {"DOCUMENT_TO_CLASSIFY"};
  c.notes = uniqueNonEmpty(c.notes);
  c.suggestedActions = uniqueNonEmpty(c.suggestedActions);
  // Math.round(x * 100) / 100: the sum of boosts carries binary noise (0.84 is
  // 0.8400000000000001), which rounding to two decimals removes.
  c.confidence = std::min(0.95, std::floor(confidence * 100 + 0.5) / 100);
  return c;
}

ClassifierInput classifierInputFromJson(const Json& j) {
  ClassifierInput in;
  in.name = jsonText(j, "name");
  in.mimeType = jsonText(j, "mimeType");
  double size = jsonNumber(j, "size");
  // Out-of-range sizes (hand-made input) must not reach an undefined conversion.
  in.size = std::isfinite(size) && std::fabs(size) < 9e15 ? static_cast<std::int64_t>(size) : 0;
  if (j.is_object() && j.contains("textContent") && j["textContent"].is_string())
    in.textContent = j["textContent"].get<std::string>();
  return in;
}

}  // namespace ombrivel
