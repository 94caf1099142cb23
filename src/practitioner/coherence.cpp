#include "practitioner/coherence.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <utility>

#include "core/text/display.h"
#include "core/text/display_table.h"
#include "core/text/extractors.h"
#include "core/text/fold.h"
#include "core/text/phrase_groups.h"
#include "core/text/text_util.h"
#include "practitioner/coherence_contract.h"

namespace ombrivel {

OMBRIVEL_RECORD_DEFINE(CoherenceFinding)
OMBRIVEL_RECORD_DEFINE(CoherenceVerdict)

namespace {

constexpr std::size_t kMaxFindings = 6;
constexpr std::size_t kMaxExportedFindings = 5;

// The phrase lists a sentence or a document is tested with. On a long letter one search
// per phrase costs more than folding it, so one automaton answers every list in a
// single pass over the folded text.
enum PhraseList : std::size_t {
  kNoPain,
  kNoAid,
  kAidUse,
  kDrivingPossible,
  kDrivingImpossible,
  kUpperLimb,
  kHandsOrArms,
  kNeuropathicPain,
};

// A list as mentionsAny reads it: folded, without the empty phrases that mention nothing.
std::vector<std::string> foldedPhrases(const std::vector<std::string>& phrases) {
  std::vector<std::string> out;
  for (const std::string& p : phrases)
    if (std::string f = foldText(p); !f.empty()) out.push_back(std::move(f));
  return out;
}

const PhraseGroups& phraseLists() {
  static const PhraseGroups kLists({
      foldedPhrases(noPainPhrases()),
      foldedPhrases(noAidPhrases()),
      foldedPhrases(aidUsePhrases()),
      foldedPhrases(drivingPossiblePhrases()),
      foldedPhrases(drivingImpossiblePhrases()),
      foldedPhrases(upperLimbWords()),
      // Plain substrings, as the automaton finds them; readDocument keeps whole words.
      foldedPhrases({"main", "mains", "bras", "prehension"}),
      {"douleur neuropathique"},
  });
  return kLists;
}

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
  const std::string folded = foldText(sentence);
  const std::vector<bool> says = phraseLists().find(folded);
  SentenceFacts s;
  s.walking = extractWalkingDistance(folded, "dossier");
  s.pain = extractPainScoreFolded(folded);
  s.noPain = says[kNoPain];
  s.noAid = says[kNoAid];
  s.aidUse = says[kAidUse];
  s.drivingPossible = says[kDrivingPossible];
  s.drivingImpossible = says[kDrivingImpossible];
  s.upperLimb = says[kUpperLimb];
  return s;
}

// The texts joined in one allocation: a document's read text is its bulk, and copying it
// more than once would cost a good part of folding it.
std::string joinLines(const std::vector<const std::string*>& parts, const char* separator) {
  const std::size_t separatorSize = std::char_traits<char>::length(separator);
  std::size_t size = 0;
  for (const std::string* p : parts) size += p->size() + separatorSize;
  std::string out;
  out.reserve(size);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += separator;
    out += *parts[i];
  }
  return out;
}

std::vector<const std::string*> addressesOf(const std::vector<std::string>& texts) {
  std::vector<const std::string*> out;
  for (const std::string& t : texts) out.push_back(&t);
  return out;
}

// Everything the document's detectors read: its labels and its read text.
std::string documentText(const DossierDocument& d) {
  static const std::string kNoText;
  std::vector<const std::string*> parts{&d.name, &d.type, &d.organization};
  for (const std::string& n : d.notes) parts.push_back(&n);
  for (const std::string& a : d.suggestedActions) parts.push_back(&a);
  parts.push_back(d.ocrText ? &*d.ocrText : &kNoText);
  return joinLines(parts, "\n");
}

}  // namespace

struct CoherenceSources {
  // What one document says. Its passages are cut only for the findings kept, so what
  // they are cut from is kept too, without a second copy of the read text.
  struct Document {
    std::string name;
    std::string text;                       // documentText, which ends with the read text
    std::optional<std::size_t> readTextAt;  // where that read text starts, when there is one
    std::string notes;                      // the notes joined, when nothing was read

    // The passage shown with a finding comes from what the reader can open: the read
    // text, or the notes when nothing was read. The name leads so a keyword in it is
    // found first.
    std::string passageSource() const { return name + "\n" + (readTextAt ? text.substr(*readTextAt) : notes); }

    std::optional<int> walking;
    std::optional<int> pain;
    bool neuropathicPain = false;
    bool drivingPossible = false;
    bool drivingImpossible = false;
    bool aidUse = false;
    bool noAid = false;
    bool handsOrArms = false;  // an upper-limb word, and among them the hands or the arms
  };
  std::vector<Document> documents;
};

namespace {

using SourceDocument = CoherenceSources::Document;

SourceDocument readDocument(const DossierDocument& d) {
  SourceDocument s;
  s.name = d.name;
  s.text = documentText(d);
  if (d.ocrText && !d.ocrText->empty()) s.readTextAt = s.text.size() - d.ocrText->size();
  else s.notes = joinLines(addressesOf(d.notes), " ");
  const std::string folded = foldText(s.text);
  const std::vector<bool> says = phraseLists().find(folded);
  s.walking = extractWalkingDistance(folded, "dossier");
  s.pain = extractPainScoreFolded(folded);
  s.neuropathicPain = says[kNeuropathicPain];
  s.drivingPossible = says[kDrivingPossible];
  s.drivingImpossible = says[kDrivingImpossible];
  s.aidUse = says[kAidUse];
  s.noAid = says[kNoAid];
  // The automaton finds "main" inside "humaine" too: only a word of its own speaks of
  // the hands or the arms.
  static const std::vector<std::string> kHandsOrArmsWords = {"main", "mains", "bras", "prehension"};
  s.handsOrArms = says[kUpperLimb] && says[kHandsOrArms] && holdsWholeWord(folded, kHandsOrArmsWords);
  return s;
}

// A finding whose passage is not cut yet: cutting it means folding the document's text,
// which only the few findings kept are worth.
struct PendingFinding {
  CoherenceFinding finding;
  const SourceDocument* source;
  std::vector<std::string> keywords;
};

class FindingList {
 public:
  FindingList(const SourceDocument& d, std::vector<PendingFinding>& out) : d_(d), out_(out) {}

  void add(const char* id, CoherenceLevel level, std::string title, std::string message,
           std::vector<std::string> keywords) const {
    out_.push_back({{id, level, std::move(title), std::move(message), d_.name, std::nullopt, {}}, &d_,
                    std::move(keywords)});
  }

 private:
  const SourceDocument& d_;
  std::vector<PendingFinding>& out_;
};

void addDocumentFindings(const SentenceFacts& s, const SourceDocument& d, std::vector<PendingFinding>& out) {
  const FindingList f(d, out);
  using L = CoherenceLevel;

  // A distance of 0 reads as "not said", never as a contradiction.
  if (s.walking && d.walking && *s.walking != 0 && *d.walking != 0) {
    const int w = *s.walking, wd = *d.walking;
    const int gap = std::abs(w - wd);
    const double ratio = double(std::max(w, wd)) / std::max(std::min(w, wd), 1);
    if (gap >= 150 && ratio >= 2.5) {
      f.add("walk-strong", L::strong_contradiction, "Distance de marche contradictoire",
            "Saisie : environ " + std::to_string(w) + " m. Pièce source : environ " + std::to_string(wd) +
                " m. À relire avant export.",
            {"marche", std::to_string(wd)});
    } else if (gap >= 80) {
      f.add("walk-light", L::light_divergence, "Distance de marche différente",
            "La distance saisie (" + std::to_string(w) + " m) diffère de la pièce source (" + std::to_string(wd) +
                " m). Préciser la date ou le contexte.",
            {"marche", std::to_string(wd)});
    }
  }

  if (s.pain && d.pain && std::abs(*s.pain - *d.pain) >= 3) {
    const int p = *s.pain, pd = *d.pain;
    f.add("pain-gap", std::abs(p - pd) >= 5 ? L::strong_contradiction : L::light_divergence,
          "Douleur chiffrée différente",
          "Saisie : douleur " + std::to_string(p) + "/10. Pièce source : douleur " + std::to_string(pd) +
              "/10. Vérifier période, traitement ou aggravation.",
          {"douleur", std::to_string(pd) + "/10"});
  }

  if (s.noPain && ((d.pain && *d.pain >= 6) || d.neuropathicPain)) {
    f.add("pain-none", L::strong_contradiction, "Douleur absente dans la saisie, douleur présente dans les pièces",
          "La saisie minimise peut-être une douleur déjà documentée. Corriger ou expliquer la différence.",
          {"douleur", "neuropathique"});
  }

  if (s.drivingPossible && d.drivingImpossible) {
    f.add("driving", L::strong_contradiction, "Conduite déclarée possible alors qu'une pièce indique l'inverse",
          "Vérifier conduite manuelle, adaptation véhicule, date de la pièce et contexte réel.",
          {"conduite", "impossible", "véhicule"});
  }

  if (s.drivingImpossible && d.drivingPossible) {
    f.add("driving-evolution", L::light_divergence, "Évolution possible sur la conduite",
          "La saisie indique une conduite impossible alors qu'une pièce antérieure semble moins restrictive. "
          "Dater l'aggravation.",
          {"conduite", "conduire"});
  }

  if (s.noAid && d.aidUse) {
    f.add("aid", L::light_divergence, "Autonomie déclarée sans aide, aide mentionnée ailleurs",
          "Préciser si l'aide est ponctuelle, humaine, technique ou liée à certaines activités seulement.",
          {"aide", "aidant", "canne", "fauteuil"});
  }

  if (s.aidUse && d.noAid) {
    f.add("aid-evolution", L::light_divergence, "Besoin d'aide nouveau ou différent",
          "Une autre pièce semble évoquer l'absence d'aide. Dater l'évolution ou préciser le contexte.",
          {"sans aide", "autonome"});
  }

  if (!s.upperLimb && d.handsOrArms) {
    f.add("upper-limb-missing", L::light_divergence, "Atteinte mains / bras absente de la saisie",
          "Une pièce mentionne les mains ou les bras. Ajouter ce point si cela concerne le formulaire ou le "
          "certificat.",
          {"main", "bras", "préhension"});
  }
}

// Two documents of the same name would repeat the same alert: keep the first. Only the
// findings kept get their passage and actions.
std::vector<CoherenceFinding> firstOfEachKind(std::vector<PendingFinding> pending) {
  std::set<std::pair<std::string, std::string>> seen;
  std::vector<CoherenceFinding> kept;
  for (PendingFinding& p : pending) {
    if (!seen.insert({p.finding.id, p.source->name}).second) continue;
    p.finding.sourceExcerpt = excerptAround(p.source->passageSource(), p.keywords);
    p.finding.actions = coherenceActionLabels();
    kept.push_back(std::move(p.finding));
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

CoherenceVerdict waitingVerdict() {
  return {CoherenceLevel::coherent, "En attente de saisie",
          "Saisissez une phrase du certificat, du projet de vie ou du formulaire pour comparer avec les documents "
          "lus.",
          {}};
}

}  // namespace

CoherenceLevel coherenceLevelOf(const std::vector<CoherenceFinding>& findings) {
  CoherenceLevel level = CoherenceLevel::coherent;
  for (const CoherenceFinding& f : findings) level = std::max(level, f.level);
  return level;
}

std::shared_ptr<const CoherenceSources> readCoherenceSources(const Vault& vault) {
  auto sources = std::make_shared<CoherenceSources>();
  sources->documents.reserve(vault.documents.size());
  for (const DossierDocument& d : vault.documents) sources->documents.push_back(readDocument(d));
  return sources;
}

CoherenceVerdict evaluateCoherence(const std::string& sentence, const Vault& vault) {
  // Nothing typed yet: no document needs reading.
  if (trimJs(sentence).empty()) return waitingVerdict();
  return evaluateCoherence(sentence, *readCoherenceSources(vault));
}

CoherenceVerdict evaluateCoherence(const std::string& sentence, const CoherenceSources& sources) {
  const std::string trimmed = trimJs(sentence);
  if (trimmed.empty()) return waitingVerdict();
  const SentenceFacts facts = readSentence(trimmed);
  std::vector<PendingFinding> pending;
  for (const SourceDocument& d : sources.documents) addDocumentFindings(facts, d, pending);
  CoherenceVerdict verdict;
  if (pending.empty()) {
    verdict.findings.push_back({"coherent-basic", CoherenceLevel::coherent, "Aucun écart simple détecté",
                                "La saisie ne contredit pas les signaux simples déjà lus par le moteur local.",
                                std::nullopt, std::nullopt, coherenceActionLabels()});
  } else {
    verdict.findings = firstOfEachKind(std::move(pending));
  }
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
