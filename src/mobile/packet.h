#pragma once
// A mobile packet as the desktop reads it: the JSON text the companion phone
// application hands over (schema "ombrivel.mobile-transfer.v1"). Every member is
// optional and the phone's versions differ, so reading is tolerant: a member of the
// wrong JSON kind reads as absent, list elements of the wrong kind are skipped, and
// nothing here throws. Unknown members are ignored.
//
// Some members are read two ways, because the readers downstream need both: tag lists
// are kept as "every text found, nested lists walked into" (the rubric candidates
// accept a single text as well as a list) together with whether the member was a list.
#include <optional>
#include <string>
#include <vector>

#include "core/json.h"
#include "core/record_fields.h"

namespace ombrivel {

inline constexpr const char* kMobilePacketSchema = "ombrivel.mobile-transfer.v1";

// One confidence signal of the phone's speech structuring.
struct MobileVoiceSignal {
  std::string label = "Signal mobile à relire";
  std::string quote;
  std::vector<std::string> inferredRights;
  double confidence = 0.5;  // finite, clamped to 0..1; 0.5 when not a number
};

// One coherence alert sent by the phone; levels other than strong_contradiction
// read as a light divergence.
struct MobileCoherenceFinding {
  std::string id = "mobile-coherence";
  std::string level = "light_divergence";
  std::string title = "Point mobile à relire";
  std::string message;
  std::string sourceDocument = "Ombrivel Mobile";
  std::string sourceExcerpt;
};
OMBRIVEL_RECORD(MobileCoherenceFinding, id, level, title, message, sourceDocument, sourceExcerpt)

// Texts found under a member that may be a text or a (nested) list of texts.
struct MobileTextList {
  std::vector<std::string> texts;
  bool isList = false;
};

struct MobileDocumentPart {
  std::optional<std::string> name, mimeType, ocrText, text, summary, type, organization;
  std::optional<double> size;
  MobileTextList tags;
};

struct MobileDictationPart {
  std::optional<std::string> raw, cleaned, text, context, traceability;
};

struct MobileFunctionalReality {
  std::optional<std::string> walking, shopping, toiletingDressing, homeTasks, realTransportMode;
  std::vector<std::string> summaryLines;  // text elements only
  std::optional<std::vector<MobileVoiceSignal>> confidenceSignals;  // set when a list
};

struct MobileVoiceExtraction {
  std::optional<std::string> rawText, cleanedText;
  MobileTextList tags;
  std::optional<MobileFunctionalReality> functionalReality;        // domains.functionalReality
  std::optional<std::vector<MobileVoiceSignal>> confidenceSignals;  // domains.confidenceSignals
  std::optional<std::vector<MobileCoherenceFinding>> alerts;       // object elements of domains.alerts
  MobileTextList alertTexts;                                       // text elements of domains.alerts
};

struct MobilePacketMetadata {
  std::optional<std::string> suspectedOrganism, suspectedDocumentType, urgency, extractionEngine,
      traceabilityLabel;
  MobileTextList tags;
};

struct MobilePacket {
  std::optional<std::string> schema, appVersion, mobileVersion, transferType, source, createdAt;
  std::optional<MobileDocumentPart> document;
  // One part per element of `documents` / `dictations`; an element that is not an
  // object reads as an empty part, so counts still match the list.
  std::vector<MobileDocumentPart> documents;
  std::optional<MobileDictationPart> dictation;
  std::vector<MobileDictationPart> dictations;
  std::optional<MobileFunctionalReality> functionalReality;
  std::optional<MobileVoiceExtraction> voiceExtraction;
  std::optional<std::vector<MobileCoherenceFinding>> coherenceFindings;       // coherence.findings
  std::optional<std::vector<MobileCoherenceFinding>> looseCoherenceFindings;  // coherenceFindings
  std::optional<MobilePacketMetadata> metadata;
};

// Any JSON value; a value that is not an object gives an empty packet.
MobilePacket mobilePacketFromJson(const Json& value);

// "appVersion", else "mobileVersion", else empty.
std::string mobilePacketVersion(const MobilePacket& packet);
bool isDictationTransfer(const MobilePacket& packet);  // transfer_type "mobile_dictation"

}  // namespace ombrivel
