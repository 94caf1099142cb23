#include "practitioner/coherence.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

#include "core/text/display.h"
#include "core/text/extractors.h"
#include "core/text/fold.h"
#include "core/text/text_util.h"
#include "practitioner/coherence_contract.h"

namespace ombrivel {

namespace {

constexpr std::size_t kMaxFindings = 6;
constexpr std::size_t kMaxExportedFindings = 5;

// What the sentence says, read once for every document.
struct SentenceFacts {
  std::optional<int> walking;
  std::optional<int> pain;
  bool noPain = false;
  bool noAid = false;
  bool aidUse = false;
  bool drivingPossible = false;
  bool drivingImpossible = false;
  bool upperLimb = false;
};

SentenceFacts readSentence(const std::string& sentence) {
  SentenceFacts s;
  s.walking = extractWalkingDistance(foldText(sentence), "dossier");
  s.pain = extractPainScore(sentence);
  s.noPain = mentionsNoPain(sentence);
  s.noAid = mentionsNoAid(sentence);
  s.aidUse = mentionsAidUse(sentence);
  s.drivingPossible = mentionsDrivingPossible(sentence);
  s.drivingImpossible = mentionsDrivingImpossible(sentence);
  s.upperLimb = mentionsUpperLimb(sentence);
  return s;
}

std::string joinLines(const std::vector<std::string>& parts, const char* separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += separator;
    out += parts[i];
  }
  return out;
}

// Everything the document's detectors read: its labels and its read text.
std::string documentText(const DossierDocument& d) {
  std::vector<std::string> parts{d.name, d.type, d.organization};
  parts.insert(parts.end(), d.notes.begin(), d.notes.end());
  parts.insert(parts.end(), d.suggestedActions.begin(), d.suggestedActions.end());
  parts.push_back(d.ocrText.value_or(""));
  return joinLines(parts, "\n");
}

// The passage shown with a finding comes from what the reader can open: the read text,
// or the notes when nothing was read. The name leads so a keyword in it is found first.
std::string excerptSource(const DossierDocument& d) {
  const bool hasText = d.ocrText && !d.ocrText->empty();
  return d.name + "\n" + (hasText ? *d.ocrText : joinLines(d.notes, " "));
}

class FindingList {
 public:
  explicit FindingList(const DossierDocument& d) : d_(d), excerptSource_(excerptSource(d)) {}

  void add(std::vector<CoherenceFinding>& out, const char* id, CoherenceLevel level, std::string title,
           std::string message, const std::vector<std::string>& keywords) const {
    out.push_back({id, level, std::move(title), std::move(message), d_.name, excerptAround(excerptSource_, keywords),
                   coherenceActionLabels()});
  }

 private:
  const DossierDocument& d_;
  std::string excerptSource_;
};

void addDocumentFindings(const SentenceFacts& s, const DossierDocument& d, std::vector<CoherenceFinding>& out) {
  const std::string text = documentText(d);
  const std::string folded = foldText(text);
  const std::optional<int> walking = extractWalkingDistance(folded, "dossier");
  const std::optional<int> pain = extractPainScore(text);
  const FindingList f(d);
  using L = CoherenceLevel;

  // A distance of 0 reads as "not said", never as a contradiction.
  if (s.walking && walking && *s.walking != 0 && *walking != 0) {
    const int w = *s.walking, wd = *walking;
    const int gap = std::abs(w - wd);
    const double ratio = double(std::max(w, wd)) / std::max(std::min(w, wd), 1);
    const std::vector<std::string> keywords{"marche", std::to_string(wd)};
    if (gap >= 150 && ratio >= 2.5) {
      f.add(out, "walk-strong", L::strong_contradiction, "Distance de marche contradictoire",
            "Saisie : environ " + std::to_string(w) + " m. Pièce source : environ " + std::to_string(wd) +
                " m. À relire avant export.",
            keywords);
    } else if (gap >= 80) {
      f.add(out, "walk-light", L::light_divergence, "Distance de marche différente",
            "La distance saisie (" + std::to_string(w) + " m) diffère de la pièce source (" + std::to_string(wd) +
                " m). Préciser la date ou le contexte.",
            keywords);
    }
  }

  if (s.pain && pain && std::abs(*s.pain - *pain) >= 3) {
    const int p = *s.pain, pd = *pain;
    f.add(out, "pain-gap", std::abs(p - pd) >= 5 ? L::strong_contradiction : L::light_divergence,
          "Douleur chiffrée différente",
          "Saisie : douleur " + std::to_string(p) + "/10. Pièce source : douleur " + std::to_string(pd) +
              "/10. Vérifier période, traitement ou aggravation.",
          {"douleur", std::to_string(pd) + "/10"});
  }

  if (s.noPain && ((pain && *pain >= 6) || folded.find("douleur neuropathique") != std::string::npos)) {
    f.add(out, "pain-none", L::strong_contradiction,
          "Douleur absente dans la saisie, douleur présente dans les pièces",
          "La saisie minimise peut-être une douleur déjà documentée. Corriger ou expliquer la différence.",
          {"douleur", "neuropathique"});
  }

  if (s.drivingPossible && mentionsDrivingImpossible(text)) {
    f.add(out, "driving", L::strong_contradiction, "Conduite déclarée possible alors qu'une pièce indique l'inverse",
          "Vérifier conduite manuelle, adaptation véhicule, date de la pièce et contexte réel.",
          {"conduite", "impossible", "véhicule"});
  }

  if (s.drivingImpossible && mentionsDrivingPossible(text)) {
    f.add(out, "driving-evolution", L::light_divergence, "Évolution possible sur la conduite",
          "La saisie indique une conduite impossible alors qu'une pièce antérieure semble moins restrictive. "
          "Dater l'aggravation.",
          {"conduite", "conduire"});
  }

  if (s.noAid && mentionsAidUse(text)) {
    f.add(out, "aid", L::light_divergence, "Autonomie déclarée sans aide, aide mentionnée ailleurs",
          "Préciser si l'aide est ponctuelle, humaine, technique ou liée à certaines activités seulement.",
          {"aide", "aidant", "canne", "fauteuil"});
  }

  if (s.aidUse && mentionsNoAid(text)) {
    f.add(out, "aid-evolution", L::light_divergence, "Besoin d'aide nouveau ou différent",
          "Une autre pièce semble évoquer l'absence d'aide. Dater l'évolution ou préciser le contexte.",
          {"sans aide", "autonome"});
  }

  // Plain substrings on purpose: "humaine" holds "main", and the check stays as broad
  // as the phone's.
  if (!s.upperLimb && mentionsUpperLimb(text) &&
      mentionsAny(folded, {"main", "mains", "bras", "prehension"}, foldText)) {
    f.add(out, "upper-limb-missing", L::light_divergence, "Atteinte mains / bras absente de la saisie",
          "Une pièce mentionne les mains ou les bras. Ajouter ce point si cela concerne le formulaire ou le "
          "certificat.",
          {"main", "bras", "préhension"});
  }
}

// Two documents of the same name would repeat the same alert: keep the first.
std::vector<CoherenceFinding> firstOfEachKind(std::vector<CoherenceFinding> findings) {
  std::set<std::pair<std::string, std::string>> seen;
  std::vector<CoherenceFinding> kept;
  for (CoherenceFinding& f : findings) {
    if (!seen.insert({f.id, f.sourceDocument.value_or("")}).second) continue;
    kept.push_back(std::move(f));
    if (kept.size() == kMaxFindings) break;
  }
  return kept;
}

const char* verdictLabel(CoherenceLevel level) {
  switch (level) {
    case CoherenceLevel::strong_contradiction: return "Contradiction forte à traiter";
    case CoherenceLevel::light_divergence: return "Divergence légère à relire";
    case CoherenceLevel::coherent: break;
  }
  return "Cohérent avec les pièces lues";
}

const char* verdictHelper(CoherenceLevel level) {
  switch (level) {
    case CoherenceLevel::strong_contradiction:
      return "La saisie semble contredire une pièce importée sur un point important. Ne pas envoyer sans relecture.";
    case CoherenceLevel::light_divergence:
      return "La saisie semble partiellement différente d'une pièce importée. Il faut préciser, justifier ou "
             "corriger.";
    case CoherenceLevel::coherent: break;
  }
  return "Aucun écart simple n'est détecté dans les règles locales. Une relecture humaine reste nécessaire.";
}

}  // namespace

CoherenceLevel coherenceLevelOf(const std::vector<CoherenceFinding>& findings) {
  CoherenceLevel level = CoherenceLevel::coherent;
  for (const CoherenceFinding& f : findings) level = std::max(level, f.level);
  return level;
}

CoherenceVerdict evaluateCoherence(const std::string& sentence, const Vault& vault) {
  const std::string trimmed = trimJs(sentence);
  if (trimmed.empty()) {
    return {CoherenceLevel::coherent, "En attente de saisie",
            "Saisissez une phrase du certificat, du projet de vie ou du formulaire pour comparer avec les documents "
            "lus.",
            {}};
  }
  const SentenceFacts facts = readSentence(trimmed);
  std::vector<CoherenceFinding> findings;
  for (const DossierDocument& d : vault.documents) addDocumentFindings(facts, d, findings);
  if (findings.empty()) {
    findings.push_back({"coherent-basic", CoherenceLevel::coherent, "Aucun écart simple détecté",
                        "La saisie ne contredit pas les signaux simples déjà lus par le moteur local.", std::nullopt,
                        std::nullopt, coherenceActionLabels()});
  }
  CoherenceVerdict verdict;
  verdict.findings = firstOfEachKind(std::move(findings));
  verdict.level = coherenceLevelOf(verdict.findings);
  verdict.label = verdictLabel(verdict.level);
  verdict.helper = verdictHelper(verdict.level);
  return verdict;
}

Json coherenceSummary(const Vault& vault, const std::string& liveCoherenceDraft, const std::string& now) {
  const CoherenceVerdict verdict = evaluateCoherence(liveCoherenceDraft, vault);
  std::vector<CoherenceFinding> exported;
  for (const CoherenceFinding& f : verdict.findings) {
    if (f.level == CoherenceLevel::coherent) continue;
    exported.push_back(f);
    if (exported.size() == kMaxExportedFindings) break;
  }

  Json findings = Json::array();
  for (const CoherenceFinding& f : exported) {
    // The phone reads whole action records, not the labels the panel shows.
    findings.push_back(Json{{"id", f.id},
                            {"level", toString(f.level)},
                            {"title", f.title},
                            {"message", f.message},
                            {"sourceDocument", f.sourceDocument.value_or("")},
                            {"sourceExcerpt", f.sourceExcerpt.value_or("")},
                            {"actions", coherenceActionRecords()}});
  }
  const bool any = !exported.empty();
  return Json{
      {"schema", coherenceContractSchema()},
      {"status", "lab"},
      {"context", "desktop-mobile-summary"},
      {"checkedAt", now},
      {"level", toString(coherenceLevelOf(exported))},
      // The label is the whole verdict's, even when the alert that set it was not among
      // the five exported.
      {"label", any ? verdict.label : "Aucune alerte de cohérence exportée"},
      {"helper", any ? "Alertes non bloquantes transmises au telephone pour relecture, correction, justification ou "
                       "ignore temporaire."
                     : "Aucune divergence simple n'est transmise dans ce résumé. Une relecture humaine reste "
                       "nécessaire."},
      {"nonBlocking", true},
      {"actions", coherenceActionRecords()},
      {"findings", std::move(findings)},
  };
}

}  // namespace ombrivel
