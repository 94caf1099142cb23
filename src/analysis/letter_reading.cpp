#include "analysis/letter_reading.h"

#include <algorithm>
#include <initializer_list>

#include "analysis/letter_reading_table.h"
#include "core/text/fold.h"
#include "core/text/ocr_repair.h"
#include "core/text/text_util.h"

namespace ombrivel {

OMBRIVEL_RECORD_DEFINE(DocumentExplanation)

using namespace letter_reading;

namespace {

bool has(const std::string& folded, const Words& words) { return mentionsAny(folded, words, foldText); }

// Folded pieces joined by one blank: the same text as folding the joined pieces, since
// a fold collapses white space and trims, but each long piece is folded only once.
std::string joinFolded(std::initializer_list<const std::string*> pieces) {
  std::string out;
  for (const std::string* p : pieces) {
    if (p->empty()) continue;
    if (!out.empty()) out += ' ';
    out += *p;
  }
  return out;
}

// The texts a document is read through, folded once.
struct DocumentTexts {
  std::string full;    // everything known of the document, OCR repair included
  std::string kind;    // what names it: name, type, body, intents
  std::string name;    // name, type, body only
  std::string pain;    // kind text, OCR text and notes
  std::string signal;  // full text followed by the naming fields and the OCR text
};

DocumentTexts documentTexts(const DossierDocument& d) {
  const std::string ocr = d.ocrText.value_or("");
  const std::string name = foldText(d.name), type = foldText(d.type), org = foldText(d.organization),
                    intents = foldText(joined(d.intents, " ")), notes = foldText(joined(d.notes, " ")),
                    actions = foldText(joined(d.suggestedActions, " ")), text = foldText(ocr),
                    repaired = ocr.empty() ? std::string() : foldText(repairOcrText(ocr));
  DocumentTexts t;
  t.full = joinFolded({&name, &type, &org, &intents, &notes, &actions, &text, &repaired});
  t.kind = joinFolded({&name, &type, &org, &intents});
  t.name = joinFolded({&name, &type, &org});
  t.pain = joinFolded({&t.kind, &text, &notes});
  t.signal = joinFolded({&t.full, &name, &type, &org, &intents, &text});
  return t;
}

struct Flags {
  bool mdphContext, refusal, pieces, certificate, medicalReport, painQuestionnaire, recourse, decision,
      certificateByName, decisionByName, dictation, cpamByName, cafByName, cpamText, cafText;
};

Flags documentFlags(const DossierDocument& d, const DocumentTexts& t) {
  const FlagWords& w = flagWords();
  Flags f{};
  f.mdphContext = has(t.full, w.mdphContext);
  f.refusal = has(t.full, w.refusal);
  f.pieces = has(t.full, w.pieces);
  f.certificateByName = has(t.name, w.certificateName);
  f.certificate = d.hasIntent("MEDICAL_CERTIFICATE") || f.certificateByName;
  f.medicalReport = d.hasIntent("MEDICAL_REPORT") || has(t.kind, w.medicalReport);
  f.painQuestionnaire = has(t.pain, w.painQuestionnaire);
  f.recourse = has(t.full, w.recourse);
  f.decision = d.hasIntent("REFUSAL_DECISION") || d.hasIntent("APPEAL_DEADLINE") || has(t.kind, w.decisionName);
  f.decisionByName = has(t.name, w.decisionName);
  f.dictation = has(t.name, w.dictationName);
  f.cpamByName = has(t.name, w.cpamName);
  f.cafByName = has(t.name, w.cafName);
  f.cpamText = has(t.full, w.cpamText);
  f.cafText = has(t.full, w.cafText);
  return f;
}

LetterKind kindFromFlags(const Flags& f) {
  if (f.dictation) return LetterKind::kStory;
  if (f.cpamByName || (f.cpamText && !f.mdphContext && !f.certificate)) return LetterKind::kCpamLetter;
  if (f.cafByName || (f.cafText && !f.mdphContext && !f.certificate)) return LetterKind::kCafLetter;
  if (f.certificateByName && !f.decisionByName) return LetterKind::kCertificate;
  if (f.painQuestionnaire) return LetterKind::kPainQuestionnaire;
  if (f.mdphContext && f.refusal && f.decision) return LetterKind::kRefusal;
  if (f.recourse) return LetterKind::kAppealDeadline;
  if (f.certificate) return LetterKind::kCertificate;
  if (f.medicalReport) return LetterKind::kMedicalReport;
  if (f.cpamText) return LetterKind::kCpamLetter;
  if (f.cafText) return LetterKind::kCafLetter;
  if (f.pieces) return LetterKind::kPiecesRequest;
  if (f.mdphContext && f.refusal) return LetterKind::kRefusal;
  return LetterKind::kAdministrative;
}

DocumentExplanation kindExplanation(LetterKind kind, const DossierDocument& d, const std::string& full) {
  const KindText& k = kindText(kind);
  DocumentExplanation e;
  e.sourceName = d.name;
  e.title = k.title;
  e.simpleMeaning = k.simpleMeaning;
  e.why = k.why;
  e.actions = k.actions;
  e.guardrail = k.guardrail;
  e.level = !k.warningWords.empty() && has(full, k.warningWords) ? LetterLevel::warning : k.level;

  if (kind == LetterKind::kRefusal && has(full, refusalMotive().words)) {
    const RefusalMotive& m = refusalMotive();
    e.why.insert(e.why.end(), m.why.begin(), m.why.end());
    e.simpleMeaning = m.simpleMeaning;
    e.actions.insert(e.actions.end() - 1, m.action);
  }
  for (const WhyAddition& a : k.additions)
    if (has(full, a.words) != a.whenAbsent) e.why.push_back(a.text);

  if (kind == LetterKind::kAdministrative) {
    e.level = d.urgency == Urgency::urgent      ? LetterLevel::urgent
              : d.urgency == Urgency::attention ? LetterLevel::warning
                                                : LetterLevel::info;
    e.why = {"Type détecté : " + (d.type.empty() ? std::string("document à classer") : d.type) + ".",
             "Organisme détecté : " + (d.organization.empty() ? std::string("à vérifier") : d.organization) + "."};
  }
  return e;
}

std::vector<std::string> keySignals(const DocumentTexts& t) {
  std::vector<std::string> found;
  for (const NamedWords& s : keySignalTable()) {
    if (found.size() == 5) break;
    if (has(t.signal, s.words)) found.push_back(s.name);
  }
  return found;
}

}  // namespace

LetterKind chooseLetterKind(const DossierDocument& document) {
  DocumentTexts t = documentTexts(document);
  return kindFromFlags(documentFlags(document, t));
}

std::vector<std::string> detectKeySignals(const DossierDocument& d) { return keySignals(documentTexts(d)); }

std::string explanationDomain(const DocumentExplanation& e) {
  std::string text = foldText(joined({e.title, e.sourceName, e.simpleMeaning, joined(e.why, " ")}, " "));
  for (const NamedWords& d : domainTable())
    if (has(text, d.words)) return d.name;
  return "administratif";
}

void attachReading(DocumentExplanation& e, const DossierDocument& d) {
  std::string excerpt = selectOcrExcerpt(d);
  if (excerpt.empty()) return;
  std::string repaired = repairOcrText(excerpt);
  bool changed = foldText(excerpt) != foldText(repaired);
  bool doubtful = changed || looksOcrDamaged(excerpt) || d.ocrStatus == OcrStatus::partial ||
                  d.readingQuality == ReadingQuality::partial || d.readingQuality == ReadingQuality::uncertain;
  e.sourceExcerpt = excerpt;
  if (!doubtful) return;
  e.normalizedReading = repaired;
  e.readingConfidence = changed ? "prudente" : "bonne";
}

DocumentExplanation explainDocument(const DossierDocument& d) {
  DocumentTexts t = documentTexts(d);
  LetterKind kind = kindFromFlags(documentFlags(d, t));
  DocumentExplanation e = kindExplanation(kind, d, t.full);
  std::vector<std::string> signals = keySignals(t);
  if (!signals.empty()) e.keySignals = signals;
  if (signals.size() >= 2) e.shortSynthesis = synthesisFor(explanationDomain(e));
  attachReading(e, d);
  return e;
}

std::vector<DocumentExplanation> pickDiverseExplanations(const std::vector<DocumentExplanation>& sorted,
                                                         int count) {
  std::vector<DocumentExplanation> picked;
  if (count <= 0) return picked;
  const std::size_t limit = static_cast<std::size_t>(count);
  std::vector<std::string> domains;
  domains.reserve(sorted.size());
  for (const DocumentExplanation& e : sorted) domains.push_back(explanationDomain(e));
  std::vector<bool> taken(sorted.size(), false);

  for (const std::string& domain : domainPickOrder()) {
    if (picked.size() >= limit) break;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
      if (domains[i] != domain) continue;
      taken[i] = true;
      picked.push_back(sorted[i]);
      break;
    }
  }
  for (std::size_t i = 0; i < sorted.size() && picked.size() < limit; ++i)
    if (!taken[i]) picked.push_back(sorted[i]);
  return picked;
}

std::vector<DocumentExplanation> explainDocuments(const std::vector<DossierDocument>& documents, int count) {
  return explainDocuments(documents, count, [](const DossierDocument& d) { return explainDocument(d); });
}

std::vector<DocumentExplanation> explainDocuments(
    const std::vector<DossierDocument>& documents, int count,
    const std::function<DocumentExplanation(const DossierDocument&)>& explain) {
  std::vector<DocumentExplanation> all;
  all.reserve(documents.size());
  for (const DossierDocument& d : documents) all.push_back(explain(d));
  std::stable_sort(all.begin(), all.end(), [](const DocumentExplanation& a, const DocumentExplanation& b) {
    return a.level < b.level;  // declared most pressing first
  });
  return pickDiverseExplanations(all, count);
}

}  // namespace ombrivel
