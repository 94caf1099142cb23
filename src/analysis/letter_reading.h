#pragma once
// "Explique-moi ce courrier": plain-French explanations of the difficult documents
// of a dossier. Each document is given one of ten kinds (refusal, request for
// pieces, appeal or deadline, CPAM letter, CAF letter, certificate, medical report,
// pain questionnaire, phone dictation, administrative letter) by the first of
// fourteen rules that applies, up to five key signals, a short synthesis, and, when
// its text looks mis-read, a repaired reading beside the raw excerpt. The selection
// then favours one explanation per domain so that a short list covers the dossier.
//
// Every test is a plain substring test on foldText (no word boundaries). Pure: the
// result is never stored with the dossier (the dossier screen only remembers it
// between drawings, under the document's content: explanation_memo.h).
#include <optional>
#include <string>
#include <vector>

#include "core/json.h"
#include "core/records.h"

namespace ombrivel {

// How pressing an explanation is; enumerators in display order, most pressing first.
enum class LetterLevel { urgent, warning, info };
OMBRIVEL_ENUM_TEXT(LetterLevel, urgent, warning, info)

struct DocumentExplanation {
  std::string sourceName;
  std::string title;
  std::string simpleMeaning;
  std::vector<std::string> why;
  std::vector<std::string> actions;
  std::string guardrail;
  LetterLevel level = LetterLevel::info;
  std::optional<std::vector<std::string>> keySignals;  // only when one was found
  std::optional<std::string> shortSynthesis;           // only with two signals or more
  std::optional<std::string> sourceExcerpt;
  std::optional<std::string> normalizedReading;
  std::optional<std::string> readingConfidence;  // prudente | bonne, with normalizedReading
};
OMBRIVEL_RECORD(DocumentExplanation, sourceName, title, simpleMeaning, why, actions, guardrail, level, keySignals,
                shortSynthesis, sourceExcerpt, normalizedReading, readingConfidence)

enum class LetterKind {
  kRefusal,
  kPiecesRequest,
  kAppealDeadline,
  kCpamLetter,
  kCafLetter,
  kCertificate,
  kMedicalReport,
  kPainQuestionnaire,
  kStory,
  kAdministrative,
};

// The kind chosen by the first of the fourteen rules that applies to the document.
LetterKind chooseLetterKind(const DossierDocument& document);

// The explanation of one document: its kind's texts, key signals, synthesis and
// reading attachment.
DocumentExplanation explainDocument(const DossierDocument& document);

// explainDocument without the reading (attachReading): everything the ordering and the
// choice of explanations read. Reading a letter's excerpt costs as much as the rest, and
// only the few explanations shown need it.
DocumentExplanation explainWithoutReading(const DossierDocument& document);

// The first five signals ("Refus / rejet", "Motif à relire"…) found in the document,
// in table order.
std::vector<std::string> detectKeySignals(const DossierDocument& document);

// "cpam", "mdph", "caf", "recours", "certificat", "douleur", "examen",
// "recit-mobile", "pieces" or "administratif", read from the explanation's own texts
// (its file name included).
std::string explanationDomain(const DocumentExplanation& explanation);

// Adds the raw excerpt and, when the reading is doubtful, the repaired reading with
// its confidence. An empty excerpt adds nothing.
void attachReading(DocumentExplanation& explanation, const DossierDocument& document);

// At most `count` explanations: urgent first, then one per domain in the fixed domain
// order, then the rest in their order.
std::vector<DocumentExplanation> explainDocuments(const std::vector<DossierDocument>& documents,
                                                  int count = 4);
// The same from each document's explanation without its reading (explainWithoutReading
// or a memo of it), one per document in order: the reading is attached to the chosen ones.
std::vector<DocumentExplanation> chooseExplanations(const std::vector<DossierDocument>& documents,
                                                    const std::vector<const DocumentExplanation*>& unread,
                                                    int count);

}  // namespace ombrivel
