/*
 * Explains a document in plain words from the keywords it mentions. Its fields are folded and
 * scanned against the keyword lists, the findings become flags, and the first flag test that holds
 * gives the letter kind whose prepared text fills the explanation. Key signals are added next,
 * with a short synthesis when there are at least two. The reading of the scanned text comes last
 * and changes neither level nor domain, so chooseExplanations can sort and pick first, then attach
 * readings only to the explanations it returns.
 */
#include "analysis/letter_reading.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <unordered_map>

#include "analysis/letter_reading_table.h"
#include "core/read_text_folds.h"
#include "core/text/fold.h"
#include "core/text/ocr_repair.h"
#include "core/text/phrase_groups.h"
#include "core/text/text_util.h"

namespace ombrivel {

OMBRIVEL_RECORD_DEFINE(DocumentExplanation)

using namespace letter_reading;

namespace {

// Direct search for the domain lists, which collect() leaves out of the automaton; asking Found
// for one of them would throw.
bool has(const std::string& folded, const Words& words) { return mentionsAny(folded, words, foldText); }

// Every keyword list a document is read through, folded once and compiled into one
// automaton: each of a document's texts is then read once for all the lists, where a
// search per keyword read a long letter a few hundred times.
class KeywordLists {
 public:
  static const KeywordLists& get() {
    static const KeywordLists kLists;
    return kLists;
  }
  // What one text mentions, list by list.
  class Found {
   public:
    bool has(const Words& words) const { return found_[KeywordLists::get().groupOf(words)]; }

   private:
    friend class KeywordLists;
    std::vector<bool> found_;
  };
  Found scan(std::string_view folded) const {
    Found f;
    f.found_ = automaton_.find(folded);
    return f;
  }

  // A folded piece of a document and what it mentions, read once.
  struct Piece {
    std::string text;
    Found found;
  };

  // What the pieces joined by single blanks (empty ones left out) mention, without
  // reading the joined text: a phrase lies inside one piece, or across a blank and then
  // within the longest phrase's length of it, in the window read around each blank.
  Found joined(std::initializer_list<const Piece*> pieces) const {
    Found out;
    out.found_.assign(automaton_.size(), false);
    // A phrase that crosses a blank has at most longest - 1 bytes on either side of it. With a
    // longest phrase of 10 bytes, a window of 9 + 1 + 9 bytes around the blank holds it whole.
    const std::size_t reach = automaton_.longest() > 0 ? automaton_.longest() - 1 : 0;
    std::string tail;  // the last `reach` bytes of the joined text so far
    bool first = true;
    for (const Piece* p : pieces) {
      if (p->text.empty()) continue;
      if (!first && reach > 0) {
        std::string window = tail + ' ' + p->text.substr(0, reach);
        orInto(out, scan(window));
      }
      orInto(out, p->found);
      // The old tail is carried on, not replaced, so a phrase can span several short pieces: after
      // "a" and "b" the tail is "a b", and the window before "c" reads "a b c".
      tail = first ? std::string() : tail + ' ';
      tail += p->text.size() >= reach ? p->text.substr(p->text.size() - reach) : p->text;
      if (tail.size() > reach) tail.erase(0, tail.size() - reach);
      first = false;
    }
    return out;
  }

 private:
  // collect() also fills groups_, so by the time the automaton exists each list's group number is
  // known.
  KeywordLists() : automaton_(collect()) {}

  std::vector<std::vector<std::string>> collect() {
    std::vector<const Words*> lists;
    const FlagWords& w = flagWords();
    for (const Words* l : {&w.mdphContext, &w.refusal, &w.pieces, &w.certificateName, &w.medicalReport,
                           &w.painQuestionnaire, &w.recourse, &w.decisionName, &w.dictationName, &w.cpamName,
                           &w.cafName, &w.cpamText, &w.cafText})
      lists.push_back(l);
    for (LetterKind kind : {LetterKind::kRefusal, LetterKind::kPiecesRequest, LetterKind::kAppealDeadline,
                            LetterKind::kCpamLetter, LetterKind::kCafLetter, LetterKind::kCertificate,
                            LetterKind::kMedicalReport, LetterKind::kPainQuestionnaire, LetterKind::kStory,
                            LetterKind::kAdministrative}) {
      const KindText& k = kindText(kind);
      lists.push_back(&k.warningWords);
      for (const WhyAddition& a : k.additions) lists.push_back(&a.words);
    }
    lists.push_back(&refusalMotive().words);
    for (const NamedWords& n : keySignalTable()) lists.push_back(&n.words);
    std::vector<std::vector<std::string>> groups;
    for (const Words* l : lists) {
      // Keyed by the address of the list, so the tables must hand out references to objects that
      // stay in place; a copy with the same words would not be found.
      groups_.emplace(l, groups.size());
      // As mentionsAny reads a list: folded, without the empty keywords that say nothing.
      std::vector<std::string> folded;
      for (const std::string& word : *l)
        if (std::string f = foldText(word); !f.empty()) folded.push_back(std::move(f));
      // Pushed even when empty, so that the group number stored above stays the position in the
      // automaton.
      groups.push_back(std::move(folded));
    }
    return groups;
  }

  // at() throws std::out_of_range for a list that collect() did not register: a new keyword list
  // must be added there before a Found is asked about it.
  std::size_t groupOf(const Words& words) const { return groups_.at(&words); }
  static void orInto(Found& into, const Found& from) {
    for (std::size_t g = 0; g < into.found_.size(); ++g)
      if (from.found_[g]) into.found_[g] = true;
  }

  // Must stay declared before automaton_: members are built in declaration order, and collect()
  // writes here while automaton_ is being initialised.
  std::unordered_map<const Words*, std::size_t> groups_;
  PhraseGroups automaton_;
};

// What a document's texts mention. Each piece (name, type, body, intents, notes, actions,
// read text, repaired text) is folded and read once; the texts the rules test are
// joins of pieces, whose mentions follow from their pieces'.
struct DocumentTexts {
  KeywordLists::Found inFull;    // everything known of the document, OCR repair included
  KeywordLists::Found inKind;    // what names it: name, type, body, intents
  KeywordLists::Found inName;    // name, type, body only
  KeywordLists::Found inPain;    // kind text, OCR text and notes
  KeywordLists::Found inSignal;  // full text followed by the naming fields and the OCR text
};

DocumentTexts documentTexts(const DossierDocument& d) {
  const KeywordLists& lists = KeywordLists::get();
  auto piece = [&](std::string folded) {
    KeywordLists::Piece p{std::move(folded), {}};
    p.found = lists.scan(p.text);
    return p;
  };
  const std::string ocr = d.ocrText.value_or("");
  const KeywordLists::Piece name = piece(foldText(d.name)), type = piece(foldText(d.type)),
                            org = piece(foldText(d.organization)), intents = piece(foldText(joined(d.intents, " "))),
                            notes = piece(foldText(joined(d.notes, " "))),
                            actions = piece(foldText(joined(d.suggestedActions, " "))), text = piece(*foldedOnce(ocr, foldText)),
                            repaired = piece(ocr.empty() ? std::string() : foldText(repairOcrText(ocr)));
  DocumentTexts t;
  t.inFull = lists.joined({&name, &type, &org, &intents, &notes, &actions, &text, &repaired});
  t.inKind = lists.joined({&name, &type, &org, &intents});
  t.inName = lists.joined({&name, &type, &org});
  // Suggested actions and repaired text are left out, so pain words found only there do not make
  // the document a pain questionnaire.
  t.inPain = lists.joined({&name, &type, &org, &intents, &text, &notes});
  // The repeated pieces bring no new phrase by themselves. What they add is new neighbours: a
  // phrase may begin at the end of the intents and finish at the start of the OCR text.
  t.inSignal = lists.joined({&name, &type, &org, &intents, &notes, &actions, &text, &repaired, &name, &type, &org,
                             &intents, &text});
  return t;
}

struct Flags {
  bool mdphContext, refusal, pieces, certificate, medicalReport, painQuestionnaire, recourse, decision,
      certificateByName, decisionByName, dictation, cpamByName, cafByName, cpamText, cafText;
};

Flags documentFlags(const DossierDocument& d, const DocumentTexts& t) {
  const FlagWords& w = flagWords();
  Flags f{};
  f.mdphContext = t.inFull.has(w.mdphContext);
  f.refusal = t.inFull.has(w.refusal);
  f.pieces = t.inFull.has(w.pieces);
  // The ByName flags read inName, without the intents, so an intent code alone cannot set them.
  // That lets kindFromFlags rank a document's own name above the codes attached to it.
  f.certificateByName = t.inName.has(w.certificateName);
  f.certificate = d.hasIntent("MEDICAL_CERTIFICATE") || f.certificateByName;
  f.medicalReport = d.hasIntent("MEDICAL_REPORT") || t.inKind.has(w.medicalReport);
  f.painQuestionnaire = t.inPain.has(w.painQuestionnaire);
  f.recourse = t.inFull.has(w.recourse);
  f.decision = d.hasIntent("REFUSAL_DECISION") || d.hasIntent("APPEAL_DEADLINE") || t.inKind.has(w.decisionName);
  f.decisionByName = t.inName.has(w.decisionName);
  f.dictation = t.inName.has(w.dictationName);
  f.cpamByName = t.inName.has(w.cpamName);
  f.cafByName = t.inName.has(w.cafName);
  f.cpamText = t.inFull.has(w.cpamText);
  f.cafText = t.inFull.has(w.cafText);
  return f;
}

// The order of the tests is the rule, as several flags are often set together. With MDPH context,
// refusal, decision and recourse, the result is kRefusal; without the decision, the same document
// becomes kAppealDeadline.
LetterKind kindFromFlags(const Flags& f) {
  if (f.dictation) return LetterKind::kStory;
  // CPAM words in the text count this early only if nothing points to an MDPH file or a
  // certificate; a CPAM name is enough by itself. The CAF test works alike.
  if (f.cpamByName || (f.cpamText && !f.mdphContext && !f.certificate)) return LetterKind::kCpamLetter;
  if (f.cafByName || (f.cafText && !f.mdphContext && !f.certificate)) return LetterKind::kCafLetter;
  if (f.certificateByName && !f.decisionByName) return LetterKind::kCertificate;
  if (f.painQuestionnaire) return LetterKind::kPainQuestionnaire;
  if (f.mdphContext && f.refusal && f.decision) return LetterKind::kRefusal;
  if (f.recourse) return LetterKind::kAppealDeadline;
  if (f.certificate) return LetterKind::kCertificate;
  if (f.medicalReport) return LetterKind::kMedicalReport;
  // Reached with CPAM or CAF words only when MDPH context held them back above and no more
  // specific kind was found since.
  if (f.cpamText) return LetterKind::kCpamLetter;
  if (f.cafText) return LetterKind::kCafLetter;
  if (f.pieces) return LetterKind::kPiecesRequest;
  // The weaker refusal, where neither an intent nor the naming fields speak of a decision; it
  // yields to a request for documents.
  if (f.mdphContext && f.refusal) return LetterKind::kRefusal;
  return LetterKind::kAdministrative;
}

DocumentExplanation kindExplanation(LetterKind kind, const DossierDocument& d, const KeywordLists::Found& full) {
  const KindText& k = kindText(kind);
  DocumentExplanation e;
  e.sourceName = d.name;
  e.title = k.title;
  e.simpleMeaning = k.simpleMeaning;
  e.why = k.why;
  e.actions = k.actions;
  e.guardrail = k.guardrail;
  e.level = !k.warningWords.empty() && full.has(k.warningWords) ? LetterLevel::warning : k.level;

  if (kind == LetterKind::kRefusal && full.has(refusalMotive().words)) {
    const RefusalMotive& m = refusalMotive();
    e.why.insert(e.why.end(), m.why.begin(), m.why.end());
    e.simpleMeaning = m.simpleMeaning;
    // Placed before the last action, so that one stays the closing step: A, B, C becomes A, B,
    // motive, C. The refusal kind must have at least one action, or end() - 1 is not a valid
    // position.
    e.actions.insert(e.actions.end() - 1, m.action);
  }
  // With whenAbsent false the sentence is added when its words are found; with whenAbsent true,
  // when none of them is.
  for (const WhyAddition& a : k.additions)
    if (full.has(a.words) != a.whenAbsent) e.why.push_back(a.text);

  if (kind == LetterKind::kAdministrative) {
    // The fallback kind knows nothing of the content, so the document's own urgency sets the level
    // and its type and organisation replace the reasons gathered above, additions included.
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
    // At most five signals, the earliest in the table, whatever their order in the document.
    if (found.size() == 5) break;
    if (t.inSignal.has(s.words)) found.push_back(s.name);
  }
  return found;
}

}  // namespace

LetterKind chooseLetterKind(const DossierDocument& document) {
  DocumentTexts t = documentTexts(document);
  return kindFromFlags(documentFlags(document, t));
}

std::vector<std::string> detectKeySignals(const DossierDocument& d) { return keySignals(documentTexts(d)); }

// Reads the explanation, not the document. The first domain in table order with a word in the
// title, name, meaning or reasons wins; attachReading changes none of these, so the domain is the
// same before and after it.
std::string explanationDomain(const DocumentExplanation& e) {
  std::string text = foldText(joined({e.title, e.sourceName, e.simpleMeaning, joined(e.why, " ")}, " "));
  for (const NamedWords& d : domainTable())
    if (has(text, d.words)) return d.name;
  return "administratif";
}

// Without an excerpt the reading fields stay as they were. A clean-looking excerpt is attached
// alone; the repaired text and a confidence are added only when there is some doubt.
void attachReading(DocumentExplanation& e, const DossierDocument& d) {
  std::string excerpt = selectOcrExcerpt(d);
  if (excerpt.empty()) return;
  std::string repaired = repairOcrText(excerpt);
  // Compared after folding, so a repair that changes only what foldText evens out does not count
  // as a change.
  bool changed = foldText(excerpt) != foldText(repaired);
  bool doubtful = changed || looksOcrDamaged(excerpt) || d.ocrStatus == OcrStatus::partial ||
                  d.readingQuality == ReadingQuality::partial || d.readingQuality == ReadingQuality::uncertain;
  e.sourceExcerpt = excerpt;
  if (!doubtful) return;
  e.normalizedReading = repaired;
  // "bonne" here means doubtful by status or appearance, yet left unchanged by the repair.
  e.readingConfidence = changed ? "prudente" : "bonne";
}

DocumentExplanation explainWithoutReading(const DossierDocument& d) {
  DocumentTexts t = documentTexts(d);
  LetterKind kind = kindFromFlags(documentFlags(d, t));
  DocumentExplanation e = kindExplanation(kind, d, t.inFull);
  std::vector<std::string> signals = keySignals(t);
  if (!signals.empty()) e.keySignals = signals;
  // The domain is read from the title, meaning and reasons, so this has to follow kindExplanation.
  if (signals.size() >= 2) e.shortSynthesis = synthesisFor(explanationDomain(e));
  return e;
}

DocumentExplanation explainDocument(const DossierDocument& d) {
  DocumentExplanation e = explainWithoutReading(d);
  attachReading(e, d);
  return e;
}

namespace {

// The places in `sorted` of the explanations chosen: one per domain in the fixed domain
// order, then the rest in their order, up to `count`.
std::vector<std::size_t> pickDiverse(const std::vector<const DocumentExplanation*>& sorted, int count) {
  std::vector<std::size_t> picked;
  // Tested before the cast, as -1 turned into a std::size_t would become a huge limit.
  if (count <= 0) return picked;
  const std::size_t limit = static_cast<std::size_t>(count);
  std::vector<std::string> domains;
  domains.reserve(sorted.size());
  for (const DocumentExplanation* e : sorted) domains.push_back(explanationDomain(*e));
  std::vector<bool> taken(sorted.size(), false);

  // Takes the first place of each domain, the most pressing since the input is sorted. With
  // domains A, A, B, a pick order of B, A and a count of 3, the places are 2, 0, then 1 from the
  // second loop. The order must name a domain once only, because `taken` is not checked here.
  for (const std::string& domain : domainPickOrder()) {
    if (picked.size() >= limit) break;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
      if (domains[i] != domain) continue;
      taken[i] = true;
      picked.push_back(i);
      break;
    }
  }
  for (std::size_t i = 0; i < sorted.size() && picked.size() < limit; ++i)
    if (!taken[i]) picked.push_back(i);
  return picked;
}

}  // namespace

std::vector<DocumentExplanation> explainDocuments(const std::vector<DossierDocument>& documents, int count) {
  std::vector<DocumentExplanation> unread;
  unread.reserve(documents.size());
  for (const DossierDocument& d : documents) unread.push_back(explainWithoutReading(d));
  std::vector<const DocumentExplanation*> pointers;
  pointers.reserve(unread.size());
  for (const DocumentExplanation& e : unread) pointers.push_back(&e);
  return chooseExplanations(documents, pointers, count);
}

// unread[i] must be the explanation of documents[i] and not null. The pointers are needed only
// during the call, as the results are copies.
std::vector<DocumentExplanation> chooseExplanations(const std::vector<DossierDocument>& documents,
                                                    const std::vector<const DocumentExplanation*>& unread,
                                                    int count) {
  // Sorted by place, not by copy: only the chosen few are copied and read.
  std::vector<std::size_t> order(documents.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Stable, so documents of equal level keep their dossier order and the choice does not vary
  // between calls.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return unread[a]->level < unread[b]->level;  // declared most pressing first
  });
  std::vector<const DocumentExplanation*> sorted;
  sorted.reserve(order.size());
  for (std::size_t i : order) sorted.push_back(unread[i]);
  std::vector<DocumentExplanation> picked;
  for (std::size_t k : pickDiverse(sorted, count)) {
    picked.push_back(*sorted[k]);
    // `k` is a place in the sorted list; order[k] leads back to the document that explanation came
    // from.
    attachReading(picked.back(), documents[order[k]]);
  }
  return picked;
}

}  // namespace ombrivel
