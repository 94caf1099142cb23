/*
 * Copies a parsed JSON value into a MobilePacket, one section at a time. Key lookups go through
 * one function that answers null for a missing key or a non-object, and thin helpers over it
 * accept only the JSON kind they want. Section builders use those helpers to fill plain structs,
 * and mobilePacketFromJson puts the sections together. Texts are copied out, so the packet does
 * not depend on the JSON value staying alive.
 */
#include "mobile/packet.h"

#include <algorithm>
#include <cmath>

#include "mobile/mobile_text.h"

namespace ombrivel {

OMBRIVEL_RECORD_DEFINE(MobileCoherenceFinding)

namespace {

// The pointer refers into `object`, so it is valid only while that JSON value lives unchanged. A
// member holding JSON null still gives a non-null pointer; the kind checks of the callers turn it
// into absent.
const Json* member(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

const Json* objectMember(const Json& object, const char* key) {
  const Json* m = member(object, key);
  return m && m->is_object() ? m : nullptr;
}

const Json* listMember(const Json& object, const char* key) {
  const Json* m = member(object, key);
  return m && m->is_array() ? m : nullptr;
}

// An empty text is returned as set, not as absent; callers that want a fallback for "" must test
// for it themselves.
std::optional<std::string> text(const Json& object, const char* key) {
  const Json* m = member(object, key);
  if (!m || !m->is_string()) return std::nullopt;
  return m->get<std::string>();
}

// Depth first, in list order; numbers, objects and other kinds add nothing: ["a", ["b", 3]] gives
// "a", "b".
void walkTexts(const Json& value, std::vector<std::string>& out) {
  if (value.is_string()) {
    out.push_back(value.get<std::string>());
  } else if (value.is_array()) {
    for (const Json& item : value) walkTexts(item, out);
  }
}

MobileTextList textList(const Json& object, const char* key) {
  MobileTextList list;
  if (const Json* m = member(object, key)) {
    walkTexts(*m, list.texts);
    // A single text "x" gives one entry with isList false, which is how a reader tells it from
    // ["x"].
    list.isList = m->is_array();
  }
  return list;
}

// A finding's members are shown as text whatever their JSON kind; empty texts, zero,
// false and non-scalar values count as absent so the fallback names apply.
std::optional<std::string> scalarText(const Json& object, const char* key) {
  const Json* m = member(object, key);
  if (!m) return std::nullopt;
  if (m->is_string()) {
    std::string s = m->get<std::string>();
    return s.empty() ? std::nullopt : std::optional<std::string>(s);
  }
  if (m->is_boolean()) return m->get<bool>() ? std::optional<std::string>("true") : std::nullopt;
  if (m->is_number()) {
    double v = m->get<double>();
    // The test on zero comes before formatting, so 0 never shows as "0" and the next name or the
    // fallback is tried.
    return v == 0 || std::isnan(v) ? std::nullopt : std::optional<std::string>(jsNumberText(v));
  }
  return std::nullopt;
}

// `a` wins over `b`, and `b` may be null when there is no second name. With title "" and label "X"
// the result is "X", because an empty text counts as absent.
std::string firstScalar(const Json& object, const char* a, const char* b, const std::string& fallback) {
  if (auto v = scalarText(object, a)) return *v;
  if (b)
    if (auto v = scalarText(object, b)) return *v;
  return fallback;
}

std::vector<MobileCoherenceFinding> findings(const Json& list) {
  std::vector<MobileCoherenceFinding> out;
  for (const Json& f : list) {
    if (!f.is_object()) continue;
    MobileCoherenceFinding x;
    // The member's own default is passed as the fallback, so the defaults declared in the struct
    // are the ones that apply.
    x.id = firstScalar(f, "id", nullptr, x.id);
    x.level = firstScalar(f, "level", nullptr, x.level);
    x.title = firstScalar(f, "title", "label", x.title);
    x.message = firstScalar(f, "message", "summary", "");
    x.sourceDocument = firstScalar(f, "sourceDocument", "source", x.sourceDocument);
    x.sourceExcerpt = firstScalar(f, "sourceExcerpt", "excerpt", "");
    // A missing or empty title has already become the default, so this drops only findings whose
    // title is nothing but white space. A title of "  " is dropped even when a label is present,
    // since the label is not consulted.
    if (isBlank(x.title)) continue;
    out.push_back(std::move(x));
  }
  return out;
}

// Absent means there was no list; an empty list gives a set but empty vector.
std::optional<std::vector<MobileCoherenceFinding>> findingList(const Json& object, const char* key) {
  const Json* list = listMember(object, key);
  if (!list) return std::nullopt;
  return findings(*list);
}

std::optional<std::vector<MobileVoiceSignal>> signalList(const Json& object, const char* key) {
  const Json* list = listMember(object, key);
  if (!list) return std::nullopt;
  std::vector<MobileVoiceSignal> out;
  for (const Json& s : *list) {
    if (!s.is_object()) continue;
    MobileVoiceSignal x;
    // A missing label keeps the default and the signal; a label sent as "" or blank replaces the
    // default and the signal is then skipped.
    if (auto label = text(s, "label")) x.label = *label;
    if (isBlank(x.label)) continue;
    x.quote = text(s, "quote").value_or("");
    if (const Json* rights = listMember(s, "inferred_rights"))
      for (const Json& r : *rights)
        if (r.is_string()) x.inferredRights.push_back(r.get<std::string>());
    if (const Json* c = member(s, "confidence"); c && c->is_number()) {
      double v = c->get<double>();
      // 1.7 becomes 1 and -0.2 becomes 0. The finite test comes first because clamp would let a
      // NaN through and turn an infinity into 0 or 1 instead of leaving 0.5.
      if (std::isfinite(v)) x.confidence = std::clamp(v, 0.0, 1.0);
    }
    out.push_back(std::move(x));
  }
  return out;
}

MobileFunctionalReality functionalReality(const Json& o) {
  MobileFunctionalReality f;
  f.walking = text(o, "walking");
  f.shopping = text(o, "shopping");
  f.toiletingDressing = text(o, "toiletingDressing");
  f.homeTasks = text(o, "homeTasks");
  f.realTransportMode = text(o, "realTransportMode");
  if (const Json* lines = listMember(o, "summaryLines"))
    for (const Json& l : *lines)
      if (l.is_string()) f.summaryLines.push_back(l.get<std::string>());
  f.confidenceSignals = signalList(o, "confidenceSignals");
  return f;
}

MobileDocumentPart documentPart(const Json& o) {
  MobileDocumentPart d;
  d.name = text(o, "name");
  d.mimeType = text(o, "mimeType");
  d.ocrText = text(o, "ocr_text");
  d.text = text(o, "text");
  d.summary = text(o, "summary");
  d.type = text(o, "type");
  d.organization = text(o, "organization");
  // Zero and negative sizes are kept here; documentSize refuses them when the dossier document is
  // built.
  if (const Json* s = member(o, "size"); s && s->is_number() && std::isfinite(s->get<double>()))
    d.size = s->get<double>();
  d.tags = textList(o, "tags");
  return d;
}

MobileDictationPart dictationPart(const Json& o) {
  MobileDictationPart d;
  d.raw = text(o, "raw");
  d.cleaned = text(o, "cleaned");
  d.text = text(o, "text");
  d.context = text(o, "context");
  d.traceability = text(o, "traceability");
  return d;
}

}  // namespace

MobilePacket mobilePacketFromJson(const Json& value) {
  MobilePacket p;
  if (!value.is_object()) return p;
  p.schema = text(value, "schema");
  p.appVersion = text(value, "appVersion");
  p.mobileVersion = text(value, "mobileVersion");
  p.transferType = text(value, "transfer_type");
  p.source = text(value, "source");
  p.createdAt = text(value, "createdAt");
  if (const Json* d = objectMember(value, "document")) p.document = documentPart(*d);
  if (const Json* list = listMember(value, "documents"))
    for (const Json& d : *list) p.documents.push_back(documentPart(d));
  if (const Json* d = objectMember(value, "dictation")) p.dictation = dictationPart(*d);
  if (const Json* list = listMember(value, "dictations"))
    for (const Json& d : *list) p.dictations.push_back(dictationPart(d));
  if (const Json* f = objectMember(value, "functionalReality")) p.functionalReality = functionalReality(*f);
  if (const Json* v = objectMember(value, "voiceExtraction")) {
    MobileVoiceExtraction x;
    x.rawText = text(*v, "rawText");
    x.cleanedText = text(*v, "cleanedText");
    x.tags = textList(*v, "tags");
    if (const Json* domains = objectMember(*v, "domains")) {
      if (const Json* f = objectMember(*domains, "functionalReality")) x.functionalReality = functionalReality(*f);
      x.confidenceSignals = signalList(*domains, "confidenceSignals");
      x.alerts = findingList(*domains, "alerts");
      // The same list is read a second time for its texts: ["a", {"title": "b"}] puts "b" in
      // alerts and "a" in alertTexts, since each reader skips the other's elements.
      x.alertTexts = textList(*domains, "alerts");
    }
    // Set whenever the member is an object, even an empty one, so its presence does not mean it
    // holds any text.
    p.voiceExtraction = std::move(x);
  }
  if (const Json* c = objectMember(value, "coherence")) p.coherenceFindings = findingList(*c, "findings");
  // Kept apart from coherence.findings, neither replacing the other, so a reader has to look at
  // both.
  p.looseCoherenceFindings = findingList(value, "coherenceFindings");
  if (const Json* m = objectMember(value, "metadata")) {
    MobilePacketMetadata x;
    x.suspectedOrganism = text(*m, "suspected_organism");
    x.suspectedDocumentType = text(*m, "suspected_document_type");
    x.urgency = text(*m, "urgency");
    x.extractionEngine = text(*m, "extraction_engine");
    x.traceabilityLabel = text(*m, "traceability_label");
    x.tags = textList(*m, "tags");
    p.metadata = std::move(x);
  }
  return p;
}

// An appVersion of "" falls through to mobileVersion.
std::string mobilePacketVersion(const MobilePacket& packet) {
  if (packet.appVersion && !packet.appVersion->empty()) return *packet.appVersion;
  return packet.mobileVersion.value_or("");
}

// An absent transferType compares unequal to the text, so a packet without one is not a dictation.
bool isDictationTransfer(const MobilePacket& packet) { return packet.transferType == "mobile_dictation"; }

}  // namespace ombrivel
