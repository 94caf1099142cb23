#pragma once
// Turns one single mobile packet into reviewable material: what was received, what
// is missing, the alerts that came with it, the dossier rubrics found in what the
// person said, and the one composed text that becomes the imported document's
// ocrText. Everything is a pure function of the packet.
#include <string>
#include <vector>

#include "core/json.h"
#include "core/record_fields.h"
#include "mobile/digest_table.h"
#include "mobile/packet.h"

namespace ombrivel {

// The packet's main text: the captured document's text, else the dictation, else
// every text of its lists joined by empty lines. Trimmed; may be empty.
std::string mobileReadableText(const MobilePacket& packet);

// coherence.findings, else coherenceFindings, else voiceExtraction.domains.alerts
// (the first that is a list); at most 6.
std::vector<MobileCoherenceFinding> mobileCoherenceFindings(const MobilePacket& packet);
// "contradiction forte" for strong_contradiction, "divergence légère" otherwise.
std::string coherenceLevelLabel(const std::string& level);

// The phone's summary lines, else one line per filled member ("Marcher : …"); at most 8.
std::vector<std::string> mobileFunctionalLines(const MobilePacket& packet);

// voiceExtraction.domains.confidenceSignals, else the functional object's; at most 8.
std::vector<MobileVoiceSignal> mobileVoiceSignals(const MobilePacket& packet);

struct MobileDossierRubric {
  RubricKey key = RubricKey::limitations;
  std::string label;
  std::vector<std::string> items;  // one or two texts
};
OMBRIVEL_RECORD(MobileDossierRubric, key, label, items)
std::vector<MobileDossierRubric> mobileDossierRubrics(const MobilePacket& packet);
// label + " : " + items joined by " / ".
std::string rubricLine(const MobileDossierRubric& rubric);

struct MobileImportDigest {
  std::vector<std::string> received;
  std::vector<std::string> missing;
  std::vector<std::string> documents;
  std::vector<std::string> alerts;
  std::vector<std::string> voiceSignals;
  std::vector<std::string> dossierFields;
  std::vector<std::string> dictationLines;
};
OMBRIVEL_RECORD(MobileImportDigest, received, missing, documents, alerts, voiceSignals, dossierFields, dictationLines)
MobileImportDigest mobileImportDigest(const MobilePacket& packet);

// The "Résumé d'import mobile" block; every list is written, an empty one as its
// fixed empty-case item, so the readers always find something under each heading.
std::string mobileImportSummaryText(const MobileImportDigest& digest);

// Source text, import summary, dictation fields, tags, functional reality and
// coherence blocks, the non-empty ones joined by an empty line. Never empty.
std::string composeMobileText(const MobilePacket& packet);

// Both at once, reading the packet's text a single time: what an import needs.
struct MobilePacketReading {
  MobileImportDigest digest;
  std::string composedText;
};
MobilePacketReading readMobilePacket(const MobilePacket& packet);

// What the packet import adds to the document's notes and suggested actions when
// the packet carries functional-reality lines or coherence findings.
struct MobileReviewNotes {
  std::vector<std::string> functionalNotes;
  std::vector<std::string> functionalActions;
  std::vector<std::string> coherenceNotes;
  std::vector<std::string> coherenceActions;
};
MobileReviewNotes mobileReviewNotes(const MobilePacket& packet);

}  // namespace ombrivel
